#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/tav_pro_entity_tracker.h"

#include <atomic>

namespace TavSourceCodeStorage {

namespace {

std::atomic<ISCEntityTracker*> gTrackerInPlace{nullptr};

} // namespace

ISCEntityTracker& SCEntityTracker::Instance() {
    static TavProEntityTracker tracker;
    ISCEntityTracker* inPlace = gTrackerInPlace.load();
    return inPlace ? *inPlace : tracker;
}

void SCEntityTracker::SetInstance(ISCEntityTracker* tracker) {
    NoteHookSlot("SCEntityTracker::SetInstance", tracker != nullptr);
    gTrackerInPlace = tracker;
}

} // namespace TavSourceCodeStorage
