#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/HWLibrary/hw_library_data_director.h"

namespace TavSourceCodeStorage {

HWLibraryDataDirector::~HWLibraryDataDirector() = default;

void HWLibraryDataDirector::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessVersionInfo();
    ProcessAccessInfo();
    ProcessSourceBlocks();
}

void HWLibraryDataDirector::ProcessSourceBlocks() {
    ProcessHardwareTypes();
    ProcessDIWImportFiles();
    ProcessHardwareHelpFiles();
    ProcessHardwareIconFiles();
}

} // namespace TavSourceCodeStorage
