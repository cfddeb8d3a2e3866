#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"



#include "platform/os/hook_ledger.h"

namespace {

IModelResolveServices* gResolveServices = nullptr;
CompiledPOUSource gCompiledPOU = nullptr;
AutomationActiveQuery gAutomationActive = nullptr;
IResolveProblemDialog* gResolveDialog = nullptr;
ReferenceMessageMaker gReferenceMessageMaker = nullptr;

} // namespace

void SetModelResolveServices(IModelResolveServices* services) {
    NoteHookSlot("SetModelResolveServices", services != nullptr);
    gResolveServices = services;
}

IModelResolveServices* ModelResolveServices() {
    return gResolveServices;
}

void SetCompiledPOUSource(CompiledPOUSource source) {
    NoteHookSlot("SetCompiledPOUSource", source != nullptr);
    gCompiledPOU = source;
}

ObjType* CompiledPOU() {
    return gCompiledPOU != nullptr ? gCompiledPOU() : nullptr;
}

void SetAutomationActiveQuery(AutomationActiveQuery query) {
    NoteHookSlot("SetAutomationActiveQuery", query != nullptr);
    gAutomationActive = query;
}

bool IsAutomationActive() {
    return gAutomationActive != nullptr && gAutomationActive();
}

void SetResolveProblemDialog(IResolveProblemDialog* dialog) {
    NoteHookSlot("SetResolveProblemDialog", dialog != nullptr);
    gResolveDialog = dialog;
}

IResolveProblemDialog* ResolveProblemDialog() {
    return gResolveDialog;
}

void SetReferenceMessageMaker(ReferenceMessageMaker maker) {
    NoteHookSlot("SetReferenceMessageMaker", maker != nullptr);
    gReferenceMessageMaker = maker;
}

ReferenceMessageMaker GetReferenceMessageMaker() {
    return gReferenceMessageMaker;
}
