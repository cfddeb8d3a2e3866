#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_close_and_download.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/clock/utc.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_storage.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstdint>

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
constexpr int64_t kPermissionMilliseconds = 4 * 60 * 60 * 1000;
constexpr int32_t kChangeProjectOperation = 1;

OIDownloadCommand gDownloadCommand = nullptr;
OIDownloadPermissionAudit gPermissionAudit = nullptr;

} // namespace

void SetOIDownloadAndGoOnlineCommand(OIDownloadCommand command) {
    NoteHookSlot("SetOIDownloadAndGoOnlineCommand", command != nullptr);
    gDownloadCommand = command;
}

void SetOIDownloadPermissionAudit(OIDownloadPermissionAudit audit) {
    NoteHookSlot("SetOIDownloadPermissionAudit", audit != nullptr);
    gPermissionAudit = audit;
}

HRESULT CloseProject(OpenIF* scope) {
    return RunOIOperation<OIProject>(scope, [](OIProject&) -> HRESULT {
        GetOIProjectServices().ReloadSystemParts();
        return S_OK;
    });
}

bool IsDownloadPermitted(OpenIF& scope, const TimeValue& now) {
    uint32_t day = 0;
    uint32_t millisecond = 0;
    scope.GetDownloadAllowedTime(day, millisecond);
    if (day == 0 && millisecond == 0)
        return false;
    const int64_t elapsed = (static_cast<int64_t>(now.day) - day) * kMillisecondsPerDay +
                            (static_cast<int64_t>(now.ms) - millisecond);
    if (elapsed >= 1 && elapsed < kPermissionMilliseconds)
        return true;
    if (gPermissionAudit != nullptr)
        gPermissionAudit(false);
    scope.SetDownloadAllowedTime(0, 0);
    return false;
}

HRESULT DownloadAndGoOnline(OpenIF* scope, bool* isOnline, std::u16string* messages) {
    if (scope == nullptr)
        return E_NOTIMPL;
    TimeValue now{};
    UTChandl::Instance()->GetUTCTime(now);
    if (!IsDownloadPermitted(*scope, now) || gDownloadCommand == nullptr)
        return E_NOTIMPL;
    OIProjectModel& model = GetOIProjectModel();
    if (model.HasAccessControl() && !model.UserAllowed(model.GetProject(), kChangeProjectOperation)) {
        CString text;
        LoadOIText(kOIMsgNoPermission, text);
        scope->SetMessage(text);
        return E_ACCESSDENIED;
    }
    return RunOIOperation<OIModeChange>(scope, [&](OIModeChange& component) -> HRESULT {
        const HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        OIProjectServices& services = GetOIProjectServices();
        model.ClearSystemOperationError();
        model.SetAutomationCallActive(true);
        gDownloadCommand();
        if (CurrentProject != nullptr)
            ReportOIUnitChange(CurrentProject);
        services.UpdateMainWindowTitle();
        if (isOnline != nullptr)
            *isOnline = services.IsOnline();
        model.SetAutomationCallActive(false);
        const MessageBucket empty;
        const MessageBucket* bucket = services.GetMessagesBucket();
        *messages = OIMessageDocument(bucket != nullptr ? *bucket : empty, component.GetNamespace());
        return S_OK;
    });
}
