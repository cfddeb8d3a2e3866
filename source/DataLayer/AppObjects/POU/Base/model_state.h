#pragma once
// Model-wide state of the POU and type model: the counters that caches and change stamps read, the
// revision bookkeeping, the settings read at the moment of use and the object whose operation is
// running. The model runs on the user-interface thread; nothing here is locked.

#include <cstdint>

// Counts every construction, copy and destruction of a type, so that caches notice a changed set of
// types.
uint32_t GetTypePopulation();
void BumpTypePopulation();

// The model's revision number. It only grows; a pending step is counted by the next operation that
// needs the current revision.
uint32_t GetTypeChangeCount();
void SetPendingRevision();
bool IsRevisionPending();
void CommitPendingRevision();
// Module set-up: the count at least 1, nothing pending; a count already above it stays.
void ResetRevisionCounters();

// Whether reported changes move the change stamps of types (the project model switches it off around
// an application compile).
bool IsChangeTrackingOn();
void SetChangeTracking(bool on);

// The member count from which a type keeps a by-name member index (setting "SymTableMinLimit"). Until
// module set-up points at the setting, the default 12 holds.
int32_t SymTableMinLimit();
void SetSymTableMinLimitSource(const int32_t* value);

// The active object: the POU type or instance that is the current scope of the editor or the
// compiler; a code block makes its owner active while it compiles.
void* GetActiveObject();
void SetActiveObject(void* object);

// The object whose operation is running; operations save the previous one and put it back.
void* GetObjectUnderOperation();
void SetObjectUnderOperation(void* object);

// Passes of the recursive-type breaker: a type marked with the current pass was already walked in
// it. The application compile starts a pass before it breaks the cycles of its types.
void StartReplacePass();
uint32_t CurrentReplacePass();
