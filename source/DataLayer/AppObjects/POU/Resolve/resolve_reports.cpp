#include "source/DataLayer/AppObjects/POU/Resolve/resolve_reports.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/start_log.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

constexpr int32_t kMessageLogLength = 100;

ResolveHeaderText gHeaderText = nullptr;

void CountProblem(int32_t level) {
    IModelResolveServices* services = ModelResolveServices();
    if (services == nullptr)
        return;
    if (level == kResolveWarning)
        services->IncResolveWarningCount();
    else if (level == kResolveError)
        services->IncResolveErrorCount();
}

CString HeaderText(int32_t level) {
    return gHeaderText != nullptr ? gHeaderText(level) : CString(ResolveLevelText(level));
}

const char* DialogDescription(const ResolveDialogState& bytes) {
    if (!bytes.checkPass)
        return "RESERRORBOX";
    if (bytes.checkSuppression)
        return bytes.declarationReport ? "CHKERRORBDCL" : "CHKERRORBOX";
    return bytes.declarationReport ? "INTRESERRDCL" : "INTRESERRBOX";
}

// The control-module type under edit, when the active object is one.
ObjType* ObjectConcerned() {
    auto* object = static_cast<HeapObj*>(GetActiveObject());
    if (object == nullptr || !IsTypeElement(object))
        return nullptr;
    auto* type = static_cast<ObjType*>(object);
    return type->IsCMType() ? type : nullptr;
}

} // namespace

ResolveDialogState& ResolveDialogBytes() {
    static ResolveDialogState state;
    return state;
}

void BeginResolvePass(int32_t mode) {
    ResolveDialogState& bytes = ResolveDialogBytes();
    bytes.requested = mode != 0;
    bytes.noMoreWarnings = false;
    bytes.checkPass = true;
}

void EndResolvePass() {
    ResolveDialogState& bytes = ResolveDialogBytes();
    bytes.requested = false;
    bytes.checkPass = false;
}

bool IsResolveDialogRequested() {
    return ResolveDialogBytes().requested;
}

bool IsResolveDialogClosed() {
    return ResolveDialogBytes().dialogClosed;
}

bool IsResolveStopRequested() {
    return ResolveDialogBytes().stopRequested;
}

const char* ResolveLevelText(int32_t level) {
    switch (level) {
    case kResolveWarning:
        return "Resolve warning.";
    case kResolveError:
        return "Resolve error.";
    default:
        return "Resolve information.";
    }
}

void SetResolveHeaderText(ResolveHeaderText source) {
    NoteHookSlot("SetResolveHeaderText", source != nullptr);
    gHeaderText = source;
}

void PrintResolveMessage(const MessageBase& message) {
    const int32_t level = message.GetLevel();
    IModelResolveServices* services = ModelResolveServices();
    if (level == 0) {
        StartLogWrite("Resolve", "Resolve information.");
    } else if (level == 1 || level == 2) {
        StartLogWrite("Resolve", "Resolve warning.");
        if (services != nullptr)
            services->IncResolveWarningCount();
    } else if (level >= 3 && level <= 5) {
        StartLogWrite("Resolve", "Resolve error.");
        if (services != nullptr)
            services->IncResolveErrorCount();
    } else if (services != nullptr) {
        services->IncResolveErrorCount();
    }
    CString text;
    if (message.GetText(text))
        StartLogIndentedText(text.Left(kMessageLogLength).GetString(), false);
}

void PrintResolveMessages(MessageBucket& bucket) {
    for (MessageBase* message = bucket.First(); message != nullptr; message = bucket.Next())
        PrintResolveMessage(*message);
}

void ShowResolveProblem(const CString& text1, const CString& text2, const CString& text3, int32_t level) {
    ResolveDialogState& bytes = ResolveDialogBytes();
    bytes.stopRequested = false;
    bytes.dialogClosed = false;
    if (bytes.suppressDialogs) {
        bytes.declarationReport = false;
        return;
    }
    CountProblem(level);
    if (!bytes.requested) {
        bytes.declarationReport = false;
        return;
    }
    StartLogWrite("Resolve", ResolveLevelText(level));
    CString pouText;
    if (ObjType* pou = CompiledPOU()) {
        pouText = CString(pou->GetKindAbbreviation()) + " " + pou->GetQualifiedFullName();
        StartLogIndentedText(pouText.GetString(), false);
    }
    CString problem = text1 + text2 + text3;
    StartLogIndentedText(problem.GetString(), false);
    if (!bytes.requested || (level == kResolveWarning && bytes.noMoreWarnings) || IsAutomationActive()) {
        bytes.declarationReport = false;
        return;
    }
    ObjType* object = ObjectConcerned();
    if (level == kResolveInformation) {
        ShowSystemMessageBox(problem.GetString(), HeaderText(level).GetString(), MessageBoxIcon::Information);
        bytes.declarationReport = false;
        return;
    }
    IResolveProblemDialog* dialog = ResolveProblemDialog();
    if (dialog != nullptr) {
        ResolveDialogRequest request;
        request.description = DialogDescription(bytes);
        request.title = HeaderText(level);
        request.text = pouText.IsEmpty() ? problem : pouText + ": " + problem;
        request.object = object;
        IModelResolveServices* services = ModelResolveServices();
        request.item5Enabled = object != nullptr && services != nullptr &&
                               object->GetSourceCodeUnit() == services->ActiveProgramUnit();
        for (bool open = true; open;) {
            switch (dialog->Run(request)) {
            case 2:
                if (object != nullptr)
                    dialog->ShowObject(object);
                continue; // the dialog stays open
            case 4:
                bytes.noMoreWarnings = true;
                break;
            case 5:
                bytes.stopRequested = true;
                break;
            case 6:
                bytes.dialogClosed = true;
                if (request.doNotAskAgain)
                    bytes.suppressDialogs = true;
                break;
            default:
                break;
            }
            open = false;
        }
    }
    bytes.declarationReport = false;
}
