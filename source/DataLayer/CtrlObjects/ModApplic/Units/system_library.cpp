#include "source/DataLayer/CtrlObjects/ModApplic/Units/system_library.h"

#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace {

constexpr int32_t kStateReleased = 2;
constexpr int32_t kLoadedCompletely = 1;

} // namespace

void CreateSystemLibrary() {
    if (GetSystemLib() != nullptr)
        return;
    auto* library = new LibraryUnit("System", "");
    library->CreateContents();
    library->SetSystemLibrary(true);
    library->SetDirectory("SystemPath");
    SetSystemLib(library);
}

void OpenSystemLibrary() {
    LibraryUnit* library = GetSystemLib();
    if (library == nullptr || library->GetTypeDefs() == nullptr)
        return;
    // A row that fails is logged by the loader; the rows before a failing conversion stay loaded.
    (void)LoadBuiltInTypes();
    CreateSystemFunctionTypesByText(*library->GetTypeDefs(), library->GetName());
    library->SetState(kStateReleased);
    library->SetLoadState(kLoadedCompletely);
}

void SystemLibraryShutdown(int32_t phase) {
    if (phase != 3)
        return;
    LibraryUnit* library = GetSystemLib();
    SetSystemLib(nullptr);
    delete library;
}
