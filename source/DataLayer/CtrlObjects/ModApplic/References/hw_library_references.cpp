#include "source/DataLayer/CtrlObjects/ModApplic/References/hw_library_references.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

int UpdateHWLibraryReferences(Project& project, const CString& oldName, const CVersion& oldVersion,
                              const CString& newName, const CVersion& newVersion) {
    int changed = 0;
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = static_cast<ControlSystem*>(controller->NextInList())) {
        bool controllerChanged = false;
        for (HWLibraryRef* reference = controller->FirstHWLibraryRef(); reference != nullptr;
             reference = static_cast<HWLibraryRef*>(SuccElem(reference))) {
            if (reference->GetName().CompareNoCase(oldName.GetString()) != 0 ||
                !(reference->GetVersion() == oldVersion))
                continue;
            reference->SetName(newName);
            reference->SetVersion(newVersion, true);
            controllerChanged = true;
            ++changed;
        }
        if (controllerChanged)
            controller->MarkChanged();
    }
    return changed;
}
