#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"

namespace {

IModelResolveServices* gResolveServices = nullptr;
CompiledPOUSource gCompiledPOU = nullptr;
AutomationActiveQuery gAutomationActive = nullptr;
IResolveProblemDialog* gResolveDialog = nullptr;
ReferenceMessageMaker gReferenceMessageMaker = nullptr;

} // namespace

void SetModelResolveServices(IModelResolveServices* services) {
    gResolveServices = services;
}

IModelResolveServices* ModelResolveServices() {
    return gResolveServices;
}

void SetCompiledPOUSource(CompiledPOUSource source) {
    gCompiledPOU = source;
}

ObjType* CompiledPOU() {
    return gCompiledPOU != nullptr ? gCompiledPOU() : nullptr;
}

void SetAutomationActiveQuery(AutomationActiveQuery query) {
    gAutomationActive = query;
}

bool IsAutomationActive() {
    return gAutomationActive != nullptr && gAutomationActive();
}

void SetResolveProblemDialog(IResolveProblemDialog* dialog) {
    gResolveDialog = dialog;
}

IResolveProblemDialog* ResolveProblemDialog() {
    return gResolveDialog;
}

void SetReferenceMessageMaker(ReferenceMessageMaker maker) {
    gReferenceMessageMaker = maker;
}

ReferenceMessageMaker GetReferenceMessageMaker() {
    return gReferenceMessageMaker;
}
