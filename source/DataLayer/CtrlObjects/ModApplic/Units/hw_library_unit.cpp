#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_folders.h"

HWLibraryUnit::HWLibraryUnit(const char* name, const char* folder) : FileOrganizationUnit(name, folder) {}

HWLibraryUnit::~HWLibraryUnit() {
    DeleteObjectList(&hwTypes_);
    DeleteObjectList(&deviceImports_);
    DeleteObjectList(&iconFiles_);
    DeleteHeapObject(firmwareFunctions_);
    firmwareFunctions_ = nullptr;
    DeleteHeapObject(helpFile_);
    helpFile_ = nullptr;
    DeleteHeapObject(copyRoutines_);
    copyRoutines_ = nullptr;
}

CString HWLibraryUnit::GetFileExtension() const {
    return FileExtensions().hwLibrary;
}

void HWLibraryUnit::Accept(IFOUVisitor& visitor) {
    visitor.VisitHWLibrary(this);
}

bool HWLibraryUnit::SymbolicLibraryPath(CString& path) const {
    return ReplaceLibraryFolder(path, "HWLibraries", "HWLibraries:");
}
