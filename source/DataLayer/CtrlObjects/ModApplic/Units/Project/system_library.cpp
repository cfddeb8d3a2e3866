#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/system_library.h"

#include "platform/os/guid_source.h"
#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace {

constexpr int32_t kStateReleased = 2;
constexpr int32_t kLoadedCompletely = 1;

bool gSystemLibraryFromFile = false;
bool gCompilingSystemLibrary = false;
SystemLibraryFileReader gSystemLibraryFileReader = nullptr;

void ProtectSystemLibrary(LibraryUnit& library) {
    const char* configured = GetEnvRef(kSystemLibraryPasswordSetting);
    CString password = configured != nullptr && *configured != '\0'
                           ? CString(configured)
                           : CString(GuidToString(platform::os::NewGuid()));
    library.SetPassword(password, false);
}

// The library's types compiled once, with no resolve dialog and the library as the active unit.
void CompileSystemLibraryTypes(LibraryUnit& library) {
    gCompilingSystemLibrary = true;
    const bool requested = ResolveDialogBytes().requested;
    ResolveDialogBytes().requested = false;
    {
        ActiveProgramUnitScope active(&library);
        CompileContainerTypes(*library.GetTypeDefs());
    }
    ResolveDialogBytes().requested = requested;
    gCompilingSystemLibrary = false;
}

} // namespace

void CreateSystemLibrary() {
    if (GetSystemLib() != nullptr)
        return;
    auto* library = new LibraryUnit("System", "");
    library->CreateContents();
    library->SetSystemLibrary(true);
    const char* folder = GetEnvRef(kSystemLibraryFolderSetting);
    gSystemLibraryFromFile = folder != nullptr && *folder != '\0' &&
                             FileUtility::existsIn(folder, library->GetFileName() + ".lbr");
    library->SetDirectory(gSystemLibraryFromFile ? CString(folder) : CString("SystemPath"));
    SetSystemLib(library);
}

bool IsSystemLibraryUnit(const FileOrganizationUnit* unit) {
    return unit != nullptr && unit->IsLibraryUnit() &&
           static_cast<const LibraryUnit*>(unit)->IsSystemLibrary();
}

bool IsSystemLibraryFromFile() {
    return gSystemLibraryFromFile;
}

void OpenSystemLibrary() {
    LibraryUnit* library = GetSystemLib();
    if (library == nullptr || library->GetTypeDefs() == nullptr)
        return;
    XMLUtility::UpdateCheckSumSwitch();
    if (gSystemLibraryFromFile) {
        if (gSystemLibraryFileReader == nullptr || gSystemLibraryFileReader(*library) < 0) {
            mPrint(2, "System library was not opened\n");
            return;
        }
    } else {
        // A row that fails is logged by the loader; the rows before a failing conversion stay loaded.
        (void)LoadBuiltInTypes();
        CreateSystemFunctionTypesByText(*library->GetTypeDefs(), library->GetName());
        ProtectSystemLibrary(*library);
        library->SetState(kStateReleased);
        library->SetLoadState(kLoadedCompletely);
    }
    if (library->IsContentLoaded())
        library->BuildObjectStruct(0);
    CompileSystemLibraryTypes(*library);
}

void SystemLibraryShutdown(int32_t phase) {
    if (phase != 3)
        return;
    LibraryUnit* library = GetSystemLib();
    SetSystemLib(nullptr);
    delete library;
}

bool IsCompilingSystemLibrary() {
    return gCompilingSystemLibrary;
}

void SetSystemLibraryFileReader(SystemLibraryFileReader reader) {
    NoteHookSlot("SetSystemLibraryFileReader", reader != nullptr);
    gSystemLibraryFileReader = reader;
}
