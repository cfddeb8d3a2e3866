#pragma once
// Writes the hardware library document from the loaded hardware library, always as a document of its
// own. The write visitor leaves the hardware types to the central storage's listing; the export
// lists them. The types' own documents and the library's files are the visitor's.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_data_director.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_data_provider.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_xml_translator.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_writer.h"

#include <cstdint>
#include <memory>

class FileOrganizationUnit;
class HWLibraryUnit;

namespace TavSourceCodeStorage {

class HWLibraryWriter : public FOUWriter, public HWLibraryDataDirector {
public:
    // omitHardwareTypes: HardwareTypes is written empty and the provider is not asked for them.
    HWLibraryWriter(HWLibraryUnit* unit, bool omitHardwareTypes);
    ~HWLibraryWriter() override;

    const char* GetRootNodeName() override { return "HardwareLibrary"; }
    void WriteContent() override { Direct(); }

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    // Inside HardwareLibrarySourceBlocks.
    void ProcessSourceBlocks() override;
    void ProcessHardwareTypes() override;
    void ProcessDIWImportFiles() override;
    void ProcessHardwareHelpFiles() override;
    void ProcessHardwareIconFiles() override;

    // The write visitor's maker of hardware library writers.
    static std::unique_ptr<FOUWriter> Make(FileOrganizationUnit* unit, bool omitHardwareTypes);

private:
    HWLibraryUnit* m_unit;
    HWLibraryDataProvider m_provider;
    HWLibraryXMLTranslator m_translator;
    uint8_t m_omitHardwareTypes;
};

} // namespace TavSourceCodeStorage
