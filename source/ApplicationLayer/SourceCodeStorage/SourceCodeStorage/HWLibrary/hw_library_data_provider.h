#pragma once
// Where the content of a hardware library comes from: the loaded library of the model, or a parsed
// hardware library document. The reader takes the document's, the writer the model's, the refresher
// both, and compares them record by record.

#include "runtime/system/xml/xml_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_xml_translator.h"

#include <cstdint>

class CVersion;
class HWLibraryUnit;

namespace TavSourceCodeStorage {

class FOURootProperties;

class IHWLibraryDataProvider {
public:
    virtual ~IHWLibraryDataProvider() = default;
    virtual void GetRootProperties(FOURootProperties& properties) = 0;
    virtual void GetAdminInfo(HWLibraryAdminInfo& info) = 0;
    virtual void GetVersionInfo(CVersion& version) = 0;
    virtual void GetAccessInfo(AccessRecord& access) = 0;
    // library: the library's identity, under which the storage lists its types.
    virtual void GetHardwareTypes(const GUID& library, HardwareTypeReferenceList& types) = 0;
    virtual void GetDIWImportFiles(DIWImportFileReferenceList& files) = 0;
    virtual void GetHardwareHelpFiles(HardwareFile& file) = 0;
    virtual void GetHardwareIconFiles(HardwareFileList& files) = 0;
};

// Answers from a loaded hardware library, afresh on every call.
class HWLibraryDataProvider final : public IHWLibraryDataProvider {
public:
    explicit HWLibraryDataProvider(HWLibraryUnit& unit) : m_unit(unit) {}
    ~HWLibraryDataProvider() override;

    // The current product version and the workstation's code page; SyntaxVersion stays as it is.
    void GetRootProperties(FOURootProperties& properties) override;
    void GetAdminInfo(HWLibraryAdminInfo& info) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(AccessRecord& access) override;
    void GetHardwareTypes(const GUID& library, HardwareTypeReferenceList& types) override;
    void GetDIWImportFiles(DIWImportFileReferenceList& files) override;
    // Without a help file the record stays as it is.
    void GetHardwareHelpFiles(HardwareFile& file) override;
    void GetHardwareIconFiles(HardwareFileList& files) override;

private:
    HWLibraryUnit& m_unit;
};

// Answers from a parsed document. A partly readable element logs the storage's warning with the
// getter's name and gives what was read; without a root element every getter but GetRootProperties
// raises E_POINTER (the type list too while it comes from the document).
class HWLibraryXMLDataProvider final : public IHWLibraryDataProvider {
public:
    // documentLists: the hardware types come from the document; clear, from the storage's listing
    // under the library's identity, sorted by name (exactly) and identity.
    HWLibraryXMLDataProvider(const XMLNode& root, bool documentLists);
    ~HWLibraryXMLDataProvider() override;

    void GetRootProperties(FOURootProperties& properties) override;
    void GetAdminInfo(HWLibraryAdminInfo& info) override;
    void GetVersionInfo(CVersion& version) override;
    void GetAccessInfo(AccessRecord& access) override;
    void GetHardwareTypes(const GUID& library, HardwareTypeReferenceList& types) override;
    void GetDIWImportFiles(DIWImportFileReferenceList& files) override;
    void GetHardwareHelpFiles(HardwareFile& file) override;
    void GetHardwareIconFiles(HardwareFileList& files) override;

private:
    XMLNode Select(const char* xpath, const char* method) const;

    XMLNode m_root;
    uint8_t m_documentLists;
    HWLibraryXMLTranslator m_translator;
};

// Name order of the exact texts, then identity order; entries equal in both keep their order.
void SortHardwareTypeReferences(HardwareTypeReferenceList& types);

} // namespace TavSourceCodeStorage
