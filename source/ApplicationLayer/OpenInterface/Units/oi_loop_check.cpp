#include "source/ApplicationLayer/OpenInterface/Units/oi_loop_check.h"

#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

bool ListHasName(ObjInst* first, const CString& name) {
    for (ObjInst* member = first; member != nullptr; member = static_cast<ObjInst*>(SuccElem(member)))
        if (member->GetName().CompareNoCase(name) == 0)
            return true;
    return false;
}

} // namespace

HRESULT LoopCheckDownloadAndGoOnline(OpenIF* scope, bool* isOnline, std::u16string* messages) {
    return RunOIOperation<OIModeChange>(scope, [&](OIModeChange& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        messages->clear();
        if (isOnline != nullptr)
            *isOnline = false;
        ControlSystem* chosen = nullptr;
        if (CurrentProject != nullptr)
            for (FileOrganizationUnit* unit = CurrentProject->FirstControlSystem(); unit != nullptr;
                 unit = unit->NextInList())
                if (IsLoopCheckController(*static_cast<ControlSystem*>(unit)))
                    chosen = static_cast<ControlSystem*>(unit);
        if (chosen == nullptr) {
            component.SetError(kOIMsgNoLoopCheckController);
            return OI_E_DOESNTEXIST;
        }
        mPrint(0, "Programmatically downloading and going online with Loop Check controller %s\n",
               chosen->GetName().GetString());
        OIProjectModel& model = GetOIProjectModel();
        OIProjectServices& projectServices = GetOIProjectServices();
        model.SetAutomationCallActive(true);
        CString error;
        result = GetOISettingsServices().DownloadLoopCheckController(chosen, error);
        ReportOIUnitChange(CurrentProject);
        projectServices.UpdateMainWindowTitle();
        if (isOnline != nullptr)
            *isOnline = projectServices.IsOnline();
        model.SetAutomationCallActive(false);
        if (FAILED(result)) {
            component.SetResult(E_FAIL);
            component.SetMessage(error);
            return result;
        }
        MessageBucket empty;
        const MessageBucket* bucket = projectServices.GetMessagesBucket();
        *messages = OIMessageDocument(bucket != nullptr ? *bucket : empty, component.GetNamespace());
        return S_OK;
    });
}

bool HasDeclarationNamed(const POUType& type, const CString& name) {
    return ListHasName(type.FirstParameter(), name) || ListHasName(type.FirstVariable(), name) ||
           ListHasName(type.FirstGlobalVariable(), name) || ListHasName(type.FirstExternalVariable(), name);
}

bool IsPlatformStorageAttached() {
    return GetOIStoredUnits().IsAttached();
}
