#pragma once
// Where the content of a library comes from: the loaded library of the model, or a parsed library
// document. Readers take the document's, the writer the model's, a refresher both, and compare them
// record by record.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_xml_translator.h"

class CVersion;
class LibraryUnit;

namespace TavSourceCodeStorage {

class ILibraryDataProvider {
public:
    virtual ~ILibraryDataProvider() = default;
    virtual void GetRootProperties(LibraryRootProperties& properties) = 0;
    virtual void GetAdminInfo(LibraryAdminInfo& info) = 0;
    virtual void GetVersionInfo(CVersion& version) = 0;
    virtual void GetAccessInfo(AccessRecord& access) = 0;
    virtual void GetConnectedLibraries(UnitReferenceList& libraries) = 0;
    // library: the library's identity, under which the storage lists its types.
    virtual void GetDataTypes(const GUID& library, TypeReferenceList& references) = 0;
    virtual void GetFunctionBlockTypes(const GUID& library, TypeReferenceList& references) = 0;
    virtual void GetControlModuleTypes(const GUID& library, TypeReferenceList& references) = 0;
    virtual void GetDiagramTypes(const GUID& library, TypeReferenceList& references) = 0;
    virtual void GetProjectConstants(GUID& guid) = 0;
};

// Answers from a loaded library, afresh on every call.
class LibraryDataProvider final : public ILibraryDataProvider {
public:
    explicit LibraryDataProvider(LibraryUnit& unit) : m_unit(unit) {}
    ~LibraryDataProvider() override;

    // The current syntax and product versions and the workstation's code page.
    void GetRootProperties(LibraryRootProperties& properties) override;
    void GetAdminInfo(LibraryAdminInfo& info) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(AccessRecord& access) override;
    // A reference resolved to a library of the project gives that library's identity.
    void GetConnectedLibraries(UnitReferenceList& libraries) override;
    // The library's types of a kind in its order, built-in types left out.
    void GetDataTypes(const GUID& library, TypeReferenceList& references) override;
    void GetFunctionBlockTypes(const GUID& library, TypeReferenceList& references) override;
    void GetControlModuleTypes(const GUID& library, TypeReferenceList& references) override;
    void GetDiagramTypes(const GUID& library, TypeReferenceList& references) override;
    void GetProjectConstants(GUID& guid) override;

private:
    LibraryUnit& m_unit;
};

// Answers from a parsed document. A partly readable element logs the storage's warning with the
// getter's name and gives what was read; without a root element every getter but GetRootProperties
// raises E_POINTER (the type lists too while they come from the document).
class LibraryXMLDataProvider final : public ILibraryDataProvider {
public:
    // documentLists: the four type lists come from the document; clear, from the storage's listing
    // under the library's identity, sorted by name and identity.
    LibraryXMLDataProvider(const XMLNode& root, bool documentLists);
    ~LibraryXMLDataProvider() override;

    void GetRootProperties(LibraryRootProperties& properties) override;
    void GetAdminInfo(LibraryAdminInfo& info) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(AccessRecord& access) override;
    void GetConnectedLibraries(UnitReferenceList& libraries) override;
    void GetDataTypes(const GUID& library, TypeReferenceList& references) override;
    void GetFunctionBlockTypes(const GUID& library, TypeReferenceList& references) override;
    void GetControlModuleTypes(const GUID& library, TypeReferenceList& references) override;
    void GetDiagramTypes(const GUID& library, TypeReferenceList& references) override;
    // A PRCRef without a child or without Guid leaves the identity as passed in.
    void GetProjectConstants(GUID& guid) override;

private:
    XMLNode Select(const char* xpath, const char* method) const;
    void GetList(SourceBlockList list, const GUID& library, TypeReferenceList& references);

    XMLNode m_root;
    uint8_t m_documentLists;
    LibraryXMLTranslator m_translator{true};
};

} // namespace TavSourceCodeStorage
