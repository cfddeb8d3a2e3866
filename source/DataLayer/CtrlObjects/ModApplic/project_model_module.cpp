#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include "runtime/system/files/file_utility.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/objects/program_context.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_model_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_settings.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/common_file.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/system_library.h"

namespace {

// Units and references answer the delete operation; their owners copy them by class.
void UnitOperation(void** ref, int32_t operation, uint32_t*, void*) {
    if (operation != kObjOpDelete)
        return;
    delete static_cast<HeapObj*>(*ref);
    *ref = nullptr;
}

// Applications and libraries route the other codes to the application object operation; the heap's
// own codes (initialise, pack, unpack, dispose) are not theirs.
void SourceCodeUnitOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (operation == kObjOpDelete) {
        UnitOperation(ref, operation, status, argument);
        return;
    }
    if (operation == 34 || operation == 76 || operation == 77 || operation == 158)
        return;
    uint32_t result = 0;
    ApplicationObjectOperation(static_cast<SourceCodeUnit*>(*ref), operation, argument, result);
    if (status != nullptr)
        *status = result;
}

CString OpenProjectDirectory() {
    return CurrentProject != nullptr ? CurrentProject->GetDirectory() : CString();
}

} // namespace

void InitProjectModel() {
    // The project object first: the model's services and the texts below may ask for it.
    if (CurrentProject == nullptr)
        CurrentProject = new Project("", "");
    SetChangeTracking(true);
    ReadProjectModelTexts();
    DefineProjectModelFolderSettings();
    ReadProjectVersionText();
    DefineProjectModelTraceSettings();
    DefineProjectModelSettings();
    if (GetCommonFile() == nullptr)
        SetCommonFile(new CommonFile("wsp"));
    DefineProjectModelLogSetting();
    CreateSystemLibrary();
    SetSystemLibraryTypesSource([]() -> TypeDefs* {
        LibraryUnit* library = GetSystemLib();
        return library != nullptr ? library->GetTypeDefs() : nullptr;
    });
    ReadProjectDialogTexts();

    RegisterProjectModelServices();
    SetObjectOperationHandlers(vFileOrganizationUnit, vHWLibraryUnit, UnitOperation);
    SetObjectOperationHandler(vApplicationUnit, SourceCodeUnitOperation);
    SetObjectOperationHandler(vLibraryUnit, SourceCodeUnitOperation);
    SetObjectOperationHandler(vFOURef, UnitOperation);
    SetObjectOperationHandler(vLibraryRef, UnitOperation);
    SetObjectOperationHandler(vHWLibraryRef, UnitOperation);
    SetObjectOperationHandler(vProjConstLibraryRef, UnitOperation);
    RegisterBuiltInTypeDocuments();
    FileUtility::SetProjectDirectoryQuery(OpenProjectDirectory);
    SetProgramUnitAccess([] { return static_cast<void*>(GetActiveProgramUnit()); },
                         [](void* unit) { SetActiveProgramUnit(static_cast<SourceCodeUnit*>(unit)); });
}

void ShutdownProjectModel(int32_t phase) {
    if (phase != 3)
        return;
    SystemLibraryShutdown(phase);
    delete CurrentProject;
    CurrentProject = nullptr;
}
