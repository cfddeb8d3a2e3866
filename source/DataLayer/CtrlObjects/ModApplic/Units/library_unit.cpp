#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include "platform/os/guid_source.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_folders.h"

namespace {

LibraryUnit* gSystemLibrary = nullptr;

} // namespace

LibraryUnit::LibraryUnit(const char* name, const char* folder)
    : SourceCodeUnit(name, folder), secondaryGuid_(platform::os::NewGuid()), secondaryTime_(GetTimeValue()) {}

LibraryUnit::LibraryUnit(const LibraryUnit& other)
    : SourceCodeUnit(other), word_(other.word_), secondaryGuid_(platform::os::NewGuid()),
      secondaryTime_(GetTimeValue()), flags_(other.flags_), internal_(other.internal_) {
    ProjectMemberServices().CopyLibraryConstants(other, *this);
}

LibraryUnit::~LibraryUnit() {
    if (gSystemLibrary == this)
        gSystemLibrary = nullptr;
}

CString LibraryUnit::GetFileExtension() const {
    return FileExtensions().library;
}

void LibraryUnit::Accept(IFOUVisitor& visitor) {
    visitor.VisitLibrary(this);
}

void LibraryUnit::AcceptProjectConstants(IFOUVisitor& visitor) {
    visitor.VisitLibraryProjectConstants(this);
}

bool LibraryUnit::SymbolicLibraryPath(CString& path) const {
    return ReplaceLibraryFolder(path, "Libraries", "Libraries:");
}

void LibraryUnit::NewSecondaryGUID() {
    secondaryGuid_ = platform::os::NewGuid();
}

LibraryUnit* GetSystemLib() {
    return gSystemLibrary;
}

void SetSystemLib(LibraryUnit* library) {
    gSystemLibrary = library;
}

bool IsSystemLib(const SourceCodeUnit* unit) {
    return unit != nullptr && unit == gSystemLibrary;
}
