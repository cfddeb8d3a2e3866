#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <cstdio>

namespace {

CMInst* gActiveRootModule = nullptr;
ProgInst* gCurrentProgram = nullptr;
bool gResolutionSuppressed = false;
void (*gRootModuleResolver)(CMInst*) = nullptr;

// The active unit, or null after the log line that names the caller.
SourceCodeUnit* ActiveOrComplain(const char* operation) {
    SourceCodeUnit* unit = GetActiveProgramUnit();
    if (unit == nullptr)
        mPrint(2, "%s(): ActiveProgramUnit = NULL", operation);
    return unit;
}

ApplicationUnit* ActiveApplication(const char* assertion) {
    SourceCodeUnit* unit = GetActiveProgramUnit();
    Assertion(unit != nullptr && unit->IsApplicationUnit(), assertion);
    return static_cast<ApplicationUnit*>(unit);
}

} // namespace

SourceCodeUnit* GetActiveProgramUnit() {
    return CurrentProject != nullptr ? CurrentProject->GetActiveUnit() : nullptr;
}

CMInst* GetActiveRootModule() {
    return gActiveRootModule;
}

void SetActiveProgramUnit(SourceCodeUnit* unit) {
    if (CurrentProject != nullptr)
        CurrentProject->SetActiveUnit(unit);
    if (unit != nullptr && unit->IsApplicationUnit()) {
        CMInst* root = static_cast<ApplicationUnit*>(unit)->GetRootModule();
        Assertion(root != nullptr, "No root module");
        gActiveRootModule = root;
    } else {
        gActiveRootModule = nullptr;
    }
}

void SetActiveProgramUnitAndInstance(SourceCodeUnit* unit) {
    SetActiveProgramUnit(unit);
    gCurrentProgram = unit != nullptr && unit->IsApplicationUnit()
                          ? static_cast<ApplicationUnit*>(unit)->GetCurrentProgram()
                          : nullptr;
}

ProgInst* GetCurrentProgramInstance() {
    return gCurrentProgram;
}

void SetCurrentProgramInstance(ProgInst* instance) {
    gCurrentProgram = instance;
}

ActiveProgramUnitScope::ActiveProgramUnitScope(SourceCodeUnit* unit) : previous_(GetActiveProgramUnit()) {
    SetActiveProgramUnit(unit);
}

ActiveProgramUnitScope::~ActiveProgramUnitScope() {
    SetActiveProgramUnit(previous_);
}

void IncResolveErrorCount(bool counted) {
    if (SourceCodeUnit* unit = ActiveOrComplain("IncResolveErrorCount"))
        unit->IncResolveErrors(counted);
}

void IncResolveWarningCount(bool counted) {
    if (SourceCodeUnit* unit = ActiveOrComplain("IncResolveWarningCount"))
        unit->IncResolveWarnings(counted);
}

void IncMismatchWarningCount() {
    if (SourceCodeUnit* unit = ActiveOrComplain("IncMismatchWarningCount"))
        unit->IncMismatchWarnings();
}

int32_t GetCompileWarningCount() {
    SourceCodeUnit* unit = ActiveOrComplain("GetCompileWarningCount");
    return unit != nullptr ? unit->GetResolveWarningCount() : 0;
}

int32_t GetMismatchWarningCount() {
    SourceCodeUnit* unit = ActiveOrComplain("GetMismatchWarningCount");
    return unit != nullptr ? unit->GetMismatchWarningCount() : 0;
}

int32_t GetResolveErrorCount() {
    SourceCodeUnit* unit = GetActiveProgramUnit();
    return unit != nullptr ? unit->GetResolveErrorCount() : 0;
}

int32_t GetResolveWarningCount() {
    SourceCodeUnit* unit = GetActiveProgramUnit();
    return unit != nullptr ? unit->GetResolveWarningCount() : 0;
}

int32_t GetResolveMessageCount() {
    return GetResolveErrorCount() + GetResolveWarningCount();
}

void ResetResolveCounters() {
    if (SourceCodeUnit* unit = GetActiveProgramUnit())
        unit->ResetResolveCounters();
}

void ResetCountedResolveErrors(SourceCodeUnit* unit) {
    if (unit != nullptr)
        unit->ResetCountedResolveErrors();
}

void ResetCountedResolveWarnings(SourceCodeUnit* unit) {
    if (unit != nullptr)
        unit->ResetCountedResolveWarnings();
}

void RecordTypeChangeCount() {
    if (SourceCodeUnit* unit = GetActiveProgramUnit())
        unit->SetRecordedChangeCount(GetTypeChangeCount());
}

int32_t GetApplicState() {
    return ActiveApplication("GetApplicState : Illegal library operation")->GetApplicState();
}

void SetApplicState(int32_t state) {
    ActiveApplication("SetApplicState : Illegal library operation")->SetApplicState(state);
}

void NormaliseApplicState() {
    ApplicationUnit* application = ActiveApplication("GetApplicState : Illegal library operation");
    const int32_t state = application->GetApplicState();
    application->SetApplicState(state <= 1 ? 1 : state <= 3 ? 2 : 4);
}

void EnsureIdentifiersResolved(ApplicationUnit* application) {
    if (application == nullptr || gResolutionSuppressed)
        return;
    ActiveProgramUnitScope active(application);
    if (application->GetApplicState() != 0)
        return;
    ProjectViewServices().ShowStatusText("RESOLVEIDENT");
    if (gRootModuleResolver != nullptr)
        gRootModuleResolver(application->GetRootModule());
    application->SetApplicState(1);
}

void SetIdentifierResolutionSuppressed(bool on) {
    gResolutionSuppressed = on;
}

void* GetStartValuesControl(ApplicationUnit* application) {
    void* control = application->GetStartValuesControlObject();
    if (control != nullptr && ElemType(control) != vStartValuesControl) {
        char text[80];
        std::snprintf(text, sizeof text, "Startvaluescontrol pointer %X is corrupted in get",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(control)));
        mPrint(2, "%s", text);
        Assertion(false, text);
    }
    return control;
}

void SetRootModuleResolver(void (*resolve)(CMInst* rootModule)) {
    NoteHookSlot("SetRootModuleResolver", resolve != nullptr);
    gRootModuleResolver = resolve;
}
