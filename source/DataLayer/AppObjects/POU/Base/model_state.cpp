#include "source/DataLayer/AppObjects/POU/Base/model_state.h"

namespace {

constexpr int32_t kDefaultSymTableMinLimit = 12;

uint32_t gTypePopulation = 0;
uint32_t gTypeChangeCount = 1;
bool gRevisionPending = false;
bool gChangeTracking = true;
const int32_t* gSymTableMinLimit = &kDefaultSymTableMinLimit;
void* gObjectUnderOperation = nullptr;
void* gActiveObject = nullptr;
uint32_t gReplacePass = 1; // types start marked with 0: not walked in any pass

} // namespace

uint32_t GetTypePopulation() {
    return gTypePopulation;
}

void BumpTypePopulation() {
    ++gTypePopulation;
}

uint32_t GetTypeChangeCount() {
    return gTypeChangeCount;
}

void SetPendingRevision() {
    gRevisionPending = true;
}

bool IsRevisionPending() {
    return gRevisionPending;
}

void CommitPendingRevision() {
    if (gRevisionPending) {
        ++gTypeChangeCount;
        gRevisionPending = false;
    }
}

void ResetRevisionCounters() {
    // Stamps made before keep their counts, so the count is never set back below them.
    if (gTypeChangeCount < 1)
        gTypeChangeCount = 1;
    gRevisionPending = false;
}

bool IsChangeTrackingOn() {
    return gChangeTracking;
}

void SetChangeTracking(bool on) {
    gChangeTracking = on;
}

int32_t SymTableMinLimit() {
    return *gSymTableMinLimit;
}

void SetSymTableMinLimitSource(const int32_t* value) {
    gSymTableMinLimit = value != nullptr ? value : &kDefaultSymTableMinLimit;
}

void* GetActiveObject() {
    return gActiveObject;
}

void SetActiveObject(void* object) {
    gActiveObject = object;
}

void* GetObjectUnderOperation() {
    return gObjectUnderOperation;
}

void SetObjectUnderOperation(void* object) {
    gObjectUnderOperation = object;
}

void StartReplacePass() {
    ++gReplacePass;
}

uint32_t CurrentReplacePass() {
    return gReplacePass;
}
