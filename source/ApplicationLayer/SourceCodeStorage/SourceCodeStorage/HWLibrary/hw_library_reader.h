#pragma once
// Reads a stored hardware library document into a library read for the first time: its own values,
// one hardware type per listed type (whose documents the hardware type reader reads) and its file
// objects. A hardware library document is never refused for its build version.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

#include <memory>

class HWLibraryUnit;
class SourceError;

namespace TavSourceCodeStorage {

class HWLibraryReader : public FOUReader, public HWLibraryDataDirector {
public:
    explicit HWLibraryReader(HWLibraryUnit* unit);
    ~HWLibraryReader() override;

    // The whole document into the unit; the unit's status good, or bad and the walk's error raised
    // again under the unit's name and version.
    void ReadContent() override;
    void ReleaseDataProvider() override;
    const char* GetRootNodeName() override { return "HardwareLibrary"; }
    CString GetUnitName() override;

    void Direct() override { HWLibraryDataDirector::Direct(); }
    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessHardwareTypes() override;
    void ProcessDIWImportFiles() override;
    void ProcessHardwareHelpFiles() override;
    void ProcessHardwareIconFiles() override;

    // The last walk made or deleted hardware types.
    bool AreTypesChanged() const { return m_typesChanged != 0; }

protected:
    void CreateXMLDataProvider(const XMLNode& root, bool fromCentralStorage) override;
    IHWLibraryDataProvider& Provider() { return *m_provider; }
    // The walk's error raised again under the unit's name, the unit's status bad.
    [[noreturn]] void RaiseForUnit(const SourceError& error);
    // The document's admin record applied to the unit.
    void ApplyAdminInfo(const HWLibraryAdminInfo& info);
    // One hardware type per entry, its GUID given.
    void CreateHardwareTypes(const HardwareTypeReferenceList& types);

    HWLibraryUnit& m_unit;
    std::unique_ptr<IHWLibraryDataProvider> m_provider;
    uint8_t m_typesChanged = false;
};

// Brings a loaded hardware library up to date with its changed document, changing only what differs,
// and renames or re-versions the controllers' references to it when its name or version changed.
class HWLibraryRefresher : public HWLibraryReader {
public:
    explicit HWLibraryRefresher(HWLibraryUnit* unit);
    ~HWLibraryRefresher() override;

    // Only what changed since the unit was read, when it was read well; in full otherwise.
    void ReadDocument() override;
    // The hardware types listed again by the storage (the document itself unchanged).
    virtual void RefreshHardwareTypes();

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessHardwareTypes() override;
    void ProcessDIWImportFiles() override;
    void ProcessHardwareHelpFiles() override;
    void ProcessHardwareIconFiles() override;

    bool IsContentChanged() const { return m_contentChanged != 0; }
    // The library's name or version changed: references elsewhere now carry the new ones.
    bool IsIdentityChanged() const { return m_identityChanged != 0; }

private:
    HWLibraryDataProvider m_modelProvider;
    uint8_t m_contentChanged = false;
    uint8_t m_identityChanged = false;
};

} // namespace TavSourceCodeStorage
