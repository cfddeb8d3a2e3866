#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"

#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/controller_task_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include <strings.h>

namespace TavSourceCodeStorage {

ApplicationUnit* ApplicationOfRoot(ObjType* type) {
    if (type == nullptr || !type->IsRootModType())
        return nullptr;
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    return unit != nullptr && unit->IsApplication() ? static_cast<ApplicationUnit*>(unit) : nullptr;
}

ControlSystem* FindControllerByName(const CString& text) {
    if (CurrentProject == nullptr)
        return nullptr;
    ControlSystem* controller = CurrentProject->GetControlSystem(text.GetString());
    const int blank = text.Find(' ');
    if (controller == nullptr && blank > 0)
        controller = CurrentProject->GetControlSystem(text.Left(blank).GetString());
    return controller;
}

ControlSystem& TaskControllerOrThrow(Task* task, const char* method, uint32_t messageId, int line) {
    ControlSystem* controller = ControllerTaskServices().GetTaskController(task);
    if (controller == nullptr)
        throw SourceError(E_FAIL, messageId, __FILE__, method, line, CString(),
                          CString("The task belongs to no controller the storage knows"), true);
    return *controller;
}

// Depth first, children in index order.
CCO_HWUnit* FindHWUnitAtPath(CCO_HWUnit* unit, const CString& path) {
    if (GetHWUnitPath(*unit) == path)
        return unit;
    const uint32_t count = unit->GetNumberOfChildUnits();
    for (uint32_t index = 0; index < count; ++index) {
        auto* child = static_cast<CCO_HWUnit*>(unit->GetChildUnitAtIndex(index));
        if (CCO_HWUnit* found = child != nullptr ? FindHWUnitAtPath(child, path) : nullptr)
            return found;
    }
    return nullptr;
}

CString ResolvedHWLibraryFolder(const HWLibraryUnit* library, const char* method, int line,
                                const CString& subject, uint32_t messageId) {
    constexpr HRESULT kPathNotFound = static_cast<HRESULT>(0x80070003);
    constexpr char kPrefix[] = "HWLibraries:";
    CString folder = HWLibraryFolder(library);
    FileUtility::substituteLibrariesPath(folder);
    if (strncasecmp(folder.GetString(), kPrefix, sizeof(kPrefix) - 1) == 0) {
        SourceStorageError error(kPathNotFound, messageId, __FILE__, method, line, subject,
                                 "The folder of the hardware libraries is not set.");
        error.Report();
        throw error;
    }
    return AbsoluteHWFolder(folder);
}

} // namespace TavSourceCodeStorage
