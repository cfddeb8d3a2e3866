#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_data_director.h"

namespace TavSourceCodeStorage {

LibraryDataDirector::~LibraryDataDirector() = default;

void LibraryDataDirector::Direct() {
    ProcessRootProperties();
    ProcessAdminInfo();
    ProcessVersionInfo();
    ProcessAccessInfo();
    ProcessConnectedLibraries();
    ProcessSourceBlocks();
}

void LibraryDataDirector::ProcessSourceBlockLists() {
    ProcessDataTypes();
    ProcessFunctionBlockTypes();
    ProcessControlModuleTypes();
    ProcessDiagramTypes();
}

void LibraryDataDirector::ProcessSourceBlocks() {
    ProcessSourceBlockLists();
    ProcessProjectConstants();
}

} // namespace TavSourceCodeStorage
