#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operations.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Operations/module_operations.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/online_selection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/unit_paths.h"

#include <initializer_list>

namespace {

uint32_t gBuildGeneration = 0;
uint16_t gUnitCounter = 0;
// Change sampling of the graphical editors' interaction step.
uint32_t gSampleCalls = 0;
bool gSamplePending = false;
bool gSampleStopped = false;

bool IsOneOf(int32_t code, std::initializer_list<int32_t> codes) {
    for (int32_t c : codes)
        if (c == code)
            return true;
    return false;
}

bool InRange(int32_t code, int32_t first, int32_t last) {
    return code >= first && code <= last;
}

void Propagate(SourceCodeUnit* unit, int32_t code, uint32_t& result, bool* complete = nullptr) {
    UnitPropagation context{unit, code, &result, true};
    PropagateUnitOperation(context);
    if (complete != nullptr)
        *complete = context.complete;
}

ApplicationUnit* AsApplication(SourceCodeUnit* unit) {
    return unit != nullptr && unit->IsApplicationUnit() ? static_cast<ApplicationUnit*>(unit) : nullptr;
}

// The latest-download files follow an application's new name.
void RenameKeepFilesOp(SourceCodeUnit* unit, uint32_t& result) {
    Assertion(!unit->IsLibraryUnit(), "RenameKeepFilesOp : Illegal library operation");
    if (ApplicationUnit* application = AsApplication(unit))
        if (!UnitRuntimeServices().RenameKeepFiles(*application))
            result = kUnitOpFailed;
}

// A pass of code 9: every visited mark of the project cleared.
void ClearVisitedMarks() {
    if (CurrentProject == nullptr)
        return;
    uint32_t result = 0;
    CurrentProject->ApplyUnitOperationToAll(9, result);
}

// Code applied to every application (libraries are skipped), in the walk of the change sampling.
void ApplyToApplications(int32_t code) {
    if (CurrentProject == nullptr)
        return;
    for (ApplicationUnit* application = CurrentProject->FirstApplication(); application != nullptr;
         application = static_cast<ApplicationUnit*>(application->NextInList())) {
        uint32_t result = 0;
        ApplyUnitOperation(application, code, result);
        if (result == kUnitOpStop)
            return;
    }
}

// Makes the unit active for the life of the object; the one before comes back as it was.
class ActiveUnitSwitch {
public:
    explicit ActiveUnitSwitch(SourceCodeUnit* unit) : previous_(GetActiveProgramUnit()) {
        SetActiveProgramUnit(unit);
    }
    ~ActiveUnitSwitch() {
        if (previous_ != nullptr && previous_->IsApplicationUnit())
            SetActiveProgramUnitAndInstance(previous_);
        else
            SetActiveProgramUnit(previous_);
    }
    ActiveUnitSwitch(const ActiveUnitSwitch&) = delete;
    ActiveUnitSwitch& operator=(const ActiveUnitSwitch&) = delete;

private:
    SourceCodeUnit* previous_;
};

// Codes run with the current online instance handle at 0.
bool RunsWithoutOnlineHandle(int32_t code) {
    return IsOneOf(code, {1, 2, 3, 6, 9, 11, 12, 15, 16, 35, 36, 38, 74});
}

bool IsSafetyOutputCode(int32_t code) {
    return InRange(code, 45, 47) || InRange(code, 49, 55) || InRange(code, 57, 59) || InRange(code, 61, 73) ||
           IsOneOf(code, {84, 103, 136});
}

void ApplicationOperationOn(ApplicationUnit& application, int32_t code, void* argument, uint32_t& result) {
    IUnitRuntimeServices& runtime = UnitRuntimeServices();
    if (IsOneOf(code, {21, 114, 115}))
        return;
    if (IsSafetyOutputCode(code) || code == 48) {
        if (code != 48 && !application.IsContentLoaded())
            return;
        {
            ActiveUnitSwitch active(&application);
            runtime.SafetyApplicationOperation(application, code, argument, &result);
        }
        if (code == 48)
            RenameKeepFiles(&application);
        return;
    }
    if (IsOneOf(code, {81, 82, 83, 137})) {
        ActiveUnitSwitch active(&application);
        const CString path = GetUnitPathBuffer2(application);
        if (code == 83 && !runtime.RuntimeFileOperation(application, path))
            result = kUnitOpFailed;
        else if (code == 137 && !runtime.BuildFileOperation(application, path))
            result = kUnitOpFailed;
        else if (code == 81 || code == 82)
            WriteApplicationDomain(&application, path, code == 81 ? 0 : 1, result);
        return;
    }
    if (InRange(code, 85, 90)) {
        Assertion(code >= 88, "ApplicationObjectOperation");
        ActiveUnitSwitch active(&application);
        if (code == 88)
            WriteApplicationDomain(
                &application, argument != nullptr ? *static_cast<CString*>(argument) : CString(), 4, result);
        else
            WriteApplicationDomain(&application, GetUnitPathBuffer2(application), code == 89 ? 3 : 2, result);
        return;
    }
    ActiveUnitSwitch active(nullptr);
    const bool loaded = application.IsContentLoaded();
    runtime.MakeProgramInstanceCurrent(application, code == 9 && loaded);
    Assertion(application.GetRootModule() != nullptr, "No root module");
    SetActiveProgramUnitAndInstance(&application);
    if (!loaded)
        return;
    ModInstOperation(application.GetRootModule(), code, argument, &result);
    if (result == kUnitOpStop)
        gSampleStopped = true;
}

} // namespace

uint32_t GetBuildGeneration() {
    return gBuildGeneration;
}

uint16_t GetUnitCounter() {
    return gUnitCounter;
}

void PropagateUnitOperation(UnitPropagation& context) {
    context.complete = true;
    for (LibraryRef* reference = context.unit->FirstLibraryReference(); reference != nullptr;
         reference = static_cast<LibraryRef*>(SuccElem(reference))) {
        LibraryUnit* target = reference->GetTarget();
        if (target == nullptr) {
            context.complete = false;
            continue;
        }
        if (target->GetVisitedMark())
            continue;
        target->SetVisitedMark(true);
        ApplyUnitOperation(target, context.code, *context.result);
    }
}

void ApplyUnitOperation(SourceCodeUnit* unit, int32_t code, uint32_t& result) {
    if (unit == nullptr)
        return;
    ApplicationUnit* application = AsApplication(unit);
    switch (code) {
    case 0:
        if (IsChangeTrackingOn())
            unit->MarkChanged();
        break;
    case 1:
        Propagate(unit, code, result);
        break;
    case 2: {
        bool complete = true;
        Propagate(unit, code, result, &complete);
        if (!complete)
            result = kUnitOpLibraryMissing;
        break;
    }
    case 5:
        if (application != nullptr)
            UnitRuntimeServices().ClearProgramChangeMark(*application);
        break;
    case 6:
        if (application != nullptr)
            UnitRuntimeServices().SaveProgramChangeMark(*application);
        break;
    case 8:
        Assertion(false, "Obsolete");
        break;
    case 9:
        unit->SetVisitedMark(false);
        break;
    case 10:
        unit->SetBuildMark(false);
        break;
    case 11:
        unit->SetBuildMark(true);
        if (unit->GetBuildGeneration() != static_cast<int32_t>(gBuildGeneration)) {
            Propagate(unit, code, result);
            unit->SetBuildGeneration(static_cast<int32_t>(gBuildGeneration));
        }
        break;
    case 12:
        ++gUnitCounter;
        Propagate(unit, code, result);
        break;
    case 13:
        if (!UnitRuntimeServices().WriteDomainUnit(unit->GetName()))
            result = kUnitOpFailed;
        Propagate(unit, code, result);
        break;
    case 14:
        RenameKeepFilesOp(unit, result);
        break;
    case 18:
        Assertion(false, "Not implemented");
        break;
    case 20: {
        const unsigned char blank[1] = {0};
        unit->SetMMSIdentifier(blank);
        break;
    }
    case 23:
        unit->SetSecondFlag(0);
        break;
    default:
        break;
    }
}

void Project::ApplyUnitOperationToAll(int32_t code, uint32_t& result) {
    result = 0;
    const bool applicationsOnly = IsOneOf(code, {0, 5, 6, 7, 14, 19, 20});
    const bool everyUnit = IsOneOf(code, {8, 9, 10, 15, 18, 23});
    SourceCodeUnit* unit = FirstApplication();
    if (unit == nullptr)
        unit = FirstLibrary();
    while (unit != nullptr && result != kUnitOpStop) {
        SourceCodeUnit* next = static_cast<SourceCodeUnit*>(unit->NextInList());
        if (next == nullptr && unit->IsApplicationUnit())
            next = FirstLibrary();
        const bool library = unit->IsLibraryUnit();
        if (everyUnit || (applicationsOnly && !library)) {
            result = 0;
            ApplyUnitOperation(unit, code, result);
        }
        unit = next;
    }
}

void Project::StartChangeSample() {
    if (gSampleCalls >= 4) {
        gSampleCalls = 0;
        ApplyToApplications(5);
        gSamplePending = true;
    } else {
        ++gSampleCalls;
    }
    gSampleStopped = false;
}

void Project::FinishChangeSample() {
    if (!gSamplePending || gSampleStopped)
        return;
    gSamplePending = false;
    ApplyToApplications(6);
}

void RenameKeepFiles(ApplicationUnit* application) {
    uint32_t result = 0;
    ApplyUnitOperation(application, 14, result);
}

void MarkUnitsForBuild(SourceCodeUnit* unit) {
    ++gBuildGeneration;
    ClearVisitedMarks();
    uint32_t result = 0;
    ApplyUnitOperation(unit, 11, result);
    ClearVisitedMarks();
}

bool CheckApplicationLibraries(SourceCodeUnit* unit) {
    ApplicationUnit* application = AsApplication(unit);
    if (application == nullptr)
        return false;
    if (OnlineHandleServices().IsOnline())
        return IsOnlineSelected(*application);
    ClearVisitedMarks();
    uint32_t result = 0;
    ApplyUnitOperation(application, 2, result);
    ClearVisitedMarks();
    return result == kUnitOpSuccess;
}

void ApplicationObjectOperation(SourceCodeUnit* unit, int32_t code, void* argument, uint32_t& result) {
    result = 0;
    ApplicationUnit* application = AsApplication(unit);
    if (application == nullptr)
        return;
    const bool saveHandle = RunsWithoutOnlineHandle(code);
    const uint16_t handle = saveHandle ? OnlineHandleServices().GetCurrentInstanceHandle() : 0;
    if (saveHandle)
        OnlineHandleServices().SetCurrentInstanceHandle(0, __FILE__, __LINE__);
    ApplicationOperationOn(*application, code, argument, result);
    if (saveHandle)
        OnlineHandleServices().SetCurrentInstanceHandle(handle, __FILE__, __LINE__);
}

void WriteApplicationDomain(ApplicationUnit* application, const CString& path, int32_t mode,
                            uint32_t& result) {
    result = 0;
    if (application == nullptr)
        return;
    IUnitRuntimeServices& runtime = UnitRuntimeServices();
    runtime.PrepareForDistribution(*application);
    const CString name = application->GetName();

    gUnitCounter = 0;
    ClearVisitedMarks();
    uint32_t counted = 0;
    ApplyUnitOperation(application, 12, counted);
    ClearVisitedMarks();

    bool succeeded = runtime.OpenDomainWriter(path, gUnitCounter + 1, mode, name);
    if (succeeded) {
        LibraryUnit* system = GetSystemLib();
        succeeded = runtime.WriteDomainUnit(system != nullptr ? system->GetName() : CString());
        if (succeeded) {
            ClearVisitedMarks();
            ApplyUnitOperation(application, 13, result);
            ClearVisitedMarks();
            succeeded = result == kUnitOpSuccess;
        }
        runtime.CloseDomainWriter(succeeded);
    }
    if (!succeeded) {
        result = kUnitOpFailed;
        runtime.HandleFailedOutput(path, mode);
        return;
    }
    if (mode == 1)
        runtime.TransferRuntimeSystemFile(*application, path);
}
