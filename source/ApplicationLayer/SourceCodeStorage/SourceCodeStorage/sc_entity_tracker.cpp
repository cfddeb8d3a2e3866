#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/sc_entity_tracker.h"

#include <atomic>

namespace TavSourceCodeStorage {

namespace {

class NoEntityTracker final : public ISCEntityTracker {
public:
    void Enable() override {}
    void Disable() override {}
    bool IsEnabled() override { return false; }
    void ForceFullProjectRefresh() override {}
    void DumpDirtyTable(const CString&) override {}
    void RemoveTracking(IReservable*) override {}
};

std::atomic<ISCEntityTracker*> gTracker{nullptr};

} // namespace

ISCEntityTracker& SCEntityTracker::Instance() {
    static NoEntityTracker none;
    ISCEntityTracker* tracker = gTracker.load();
    return tracker ? *tracker : none;
}

void SCEntityTracker::SetInstance(ISCEntityTracker* tracker) {
    gTracker = tracker;
}

} // namespace TavSourceCodeStorage
