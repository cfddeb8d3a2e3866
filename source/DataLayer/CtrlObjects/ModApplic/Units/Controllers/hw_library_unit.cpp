#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_folders.h"

namespace {

HWLibraryContentCopier gHWLibraryContentCopier = nullptr;

} // namespace

void SetHWLibraryContentCopier(HWLibraryContentCopier copier) {
    NoteHookSlot("SetHWLibraryContentCopier", copier != nullptr);
    gHWLibraryContentCopier = copier;
}

HWLibraryUnit::HWLibraryUnit(const char* name, const char* folder) : FileOrganizationUnit(name, folder) {}

HWLibraryUnit::HWLibraryUnit(const HWLibraryUnit& other)
    : FileOrganizationUnit(other), installation_(other.installation_), basic_(other.basic_),
      stamp_(other.stamp_) {
    if (gHWLibraryContentCopier != nullptr)
        gHWLibraryContentCopier(other, *this);
    firmwareFunctions_ = CopyHeapObject(other.firmwareFunctions_);
    copyRoutines_ = CopyHeapObject(other.copyRoutines_);
}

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
