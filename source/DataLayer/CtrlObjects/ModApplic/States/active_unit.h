#pragma once
// The active program unit (the application or library that the compiler and the checks work on),
// the active root module beside it, the resolve counters the compiler raises on the active unit,
// and the application state that records how far identifiers were resolved.

#include <cstdint>

class ApplicationUnit;
class CMInst;
class ProgInst;
class SourceCodeUnit;

SourceCodeUnit* GetActiveProgramUnit();
// The root module instance of the active unit when it is an application, else null.
CMInst* GetActiveRootModule();
// Stores the unit as the current project's active program unit; an application must have its root
// module, which becomes the active root module.
void SetActiveProgramUnit(SourceCodeUnit* unit);
// As SetActiveProgramUnit, and the application's current program instance becomes the current one;
// null clears all three.
void SetActiveProgramUnitAndInstance(SourceCodeUnit* unit);
ProgInst* GetCurrentProgramInstance();
void SetCurrentProgramInstance(ProgInst* instance);

// Makes a unit active for the life of the object and restores the one before.
class ActiveProgramUnitScope {
public:
    explicit ActiveProgramUnitScope(SourceCodeUnit* unit);
    ~ActiveProgramUnitScope();
    ActiveProgramUnitScope(const ActiveProgramUnitScope&) = delete;
    ActiveProgramUnitScope& operator=(const ActiveProgramUnitScope&) = delete;

private:
    SourceCodeUnit* previous_;
};

// Counters of the active unit; without one the session log says so and nothing changes.
void IncResolveErrorCount(bool counted);
void IncResolveWarningCount(bool counted);
void IncMismatchWarningCount();
int32_t GetCompileWarningCount();
int32_t GetMismatchWarningCount();
int32_t GetResolveErrorCount();
int32_t GetResolveWarningCount();
int32_t GetResolveMessageCount();
void ResetResolveCounters();
void ResetCountedResolveErrors(SourceCodeUnit* unit);
void ResetCountedResolveWarnings(SourceCodeUnit* unit);
// The active unit records the model's current type change count.
void RecordTypeChangeCount();

// The active application's state word (the active unit must be an application).
int32_t GetApplicState();
void SetApplicState(int32_t state);
// 0 and 1 become 1, 2 and 3 become 2, 4 and 5 become 4.
void NormaliseApplicState();
// Resolves the application's identifiers once (state 0 to 1), with the application active for the
// time; skipped for null and while suppressed.
void EnsureIdentifiersResolved(ApplicationUnit* application);
void SetIdentifierResolutionSuppressed(bool on);
// The application's start-values control, checked by its element type.
void* GetStartValuesControl(ApplicationUnit* application);

// The resolution of a root module's identifiers belongs to the compiler, which registers it.
void SetRootModuleResolver(void (*resolve)(CMInst* rootModule));
