#pragma once
// Where the content of an application comes from: the loaded application of the model, or a parsed
// application document. Readers take the document's, the writer the model's, a refresher both, and
// compare them record by record.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_xml_translator.h"

#include <memory>

class ApplicationUnit;
class CSourceCodeParser;
class CVersion;

namespace TavSourceCodeStorage {

class IApplicationDataProvider {
public:
    virtual ~IApplicationDataProvider() = default;
    virtual void GetRootProperties(ApplicationRootProperties& properties) = 0;
    virtual void GetAdminInfo(ApplicationAdminInfo& info) = 0;
    virtual void GetVersionInfo(CVersion& version) = 0;
    virtual void GetAccessInfo(AccessRecord& access) = 0;
    virtual void GetConnectedLibraries(UnitReferenceList& libraries) = 0;
    virtual void GetRootModType(XMLNode& node) = 0;
    // application: the application's identity, under which the storage lists its units.
    virtual void GetDataTypes(const GUID& application, TypeReferenceList& references) = 0;
    virtual void GetFunctionBlockTypes(const GUID& application, TypeReferenceList& references) = 0;
    virtual void GetControlModuleTypes(const GUID& application, TypeReferenceList& references) = 0;
    virtual void GetDiagramTypes(const GUID& application, TypeReferenceList& references) = 0;
    virtual void GetDiagrams(const GUID& application, TypeReferenceList& references) = 0;
    virtual void GetPrograms(const GUID& application, TypeReferenceList& references) = 0;
};

// Answers from a loaded application.
class ApplicationDataProvider final : public IApplicationDataProvider {
public:
    explicit ApplicationDataProvider(ApplicationUnit& unit);
    ~ApplicationDataProvider() override;

    void GetRootProperties(ApplicationRootProperties& properties) override;
    void GetAdminInfo(ApplicationAdminInfo& info) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(AccessRecord& access) override;
    // A reference resolved to a library of the project gives that library's identity.
    void GetConnectedLibraries(UnitReferenceList& libraries) override;
    // The root module type written by the object XML translation and parsed again; SourceStorageError
    // (23000) when the translation fails.
    void GetRootModType(XMLNode& node) override;
    void GetDataTypes(const GUID& application, TypeReferenceList& references) override;
    void GetFunctionBlockTypes(const GUID& application, TypeReferenceList& references) override;
    void GetControlModuleTypes(const GUID& application, TypeReferenceList& references) override;
    void GetDiagramTypes(const GUID& application, TypeReferenceList& references) override;
    void GetDiagrams(const GUID& application, TypeReferenceList& references) override;
    void GetPrograms(const GUID& application, TypeReferenceList& references) override;

private:
    ApplicationUnit& m_unit;
    std::unique_ptr<CSourceCodeParser> m_parser;
};

// Answers from a parsed document. A partly readable element logs the storage's warning with the
// getter's name and gives what was read; without a root element every getter but GetRootProperties
// raises E_POINTER.
class ApplicationXMLDataProvider final : public IApplicationDataProvider {
public:
    // documentLists: the six unit lists come from the document; clear, from the storage's listing
    // under the application's identity (the units of the central storage).
    ApplicationXMLDataProvider(const XMLNode& root, bool documentLists);
    ~ApplicationXMLDataProvider() override;

    void GetRootProperties(ApplicationRootProperties& properties) override;
    void GetAdminInfo(ApplicationAdminInfo& info) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(AccessRecord& access) override;
    void GetConnectedLibraries(UnitReferenceList& libraries) override;
    void GetRootModType(XMLNode& node) override;
    void GetDataTypes(const GUID& application, TypeReferenceList& references) override;
    void GetFunctionBlockTypes(const GUID& application, TypeReferenceList& references) override;
    void GetControlModuleTypes(const GUID& application, TypeReferenceList& references) override;
    void GetDiagramTypes(const GUID& application, TypeReferenceList& references) override;
    void GetDiagrams(const GUID& application, TypeReferenceList& references) override;
    void GetPrograms(const GUID& application, TypeReferenceList& references) override;

private:
    XMLNode Select(const char* xpath, const char* method) const;
    void GetList(SourceBlockList list, const GUID& application, TypeReferenceList& references);

    XMLNode m_root;
    uint8_t m_documentLists;
    ApplicationXMLTranslator m_translator{true};
};

// Identifier order regardless of case, then by identity (first word, the two half-words, the eight
// bytes, each unsigned): the order of the lists the storage gives.
void SortTypeReferences(TypeReferenceList& references);

} // namespace TavSourceCodeStorage
