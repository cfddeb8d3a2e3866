#pragma once
// Tests only: an entity tracker that does nothing, for tests to derive the operations they watch.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"

#include <string>
#include <vector>

namespace engine_testing {

class StubEntityTracker : public TavSourceCodeStorage::ISCEntityTracker {
public:
    void SetupTracker() override {}
    void TrackEntity(IReservable*) override {}
    void AssociateSingleControlModule(IReservable*, IReservable*) override {}
    void AssociateSingleControlModule(const CString&, const CString&) override {}
    void AssociateSingleControlModules(IReservable*) override {}
    void DisassociateSingleControlModule(IReservable*, IReservable*) override {}
    void DisassociateSingleControlModule(const CString&, const CString&) override {}
    void DisassociateSingleControlModules(IReservable*) override {}
    void RemoveTracking(const CString&) override {}
    void RemoveTracking(IReservable*) override {}
    void Rename(IReservable*, const CString&) override {}
    void Rename(const CString&, const CString&) override {}
    void IsDirty(IReservable*, bool& changed, bool& removed) override { changed = removed = true; }
    bool IsAnythingDirty() override { return true; }
    void SetClean(IReservable*) override {}
    void SetAllClean() override {}
    void SetCleanAndTrackEntity(IReservable*) override {}
    void SetCleanConditionally(const CString&, const CString&, uint64_t) override {}
    bool IsConnectionFailure() override { return true; }
    void Enable() override {}
    void Disable() override {}
    bool IsEnabled() override { return false; }
    void SetTrackEntityEnabled(bool) override {}
    void ForceFullProjectRefresh() override {}
    void FullRefreshPerformed() override {}
    void DumpDirtyTable(const CString&) override {}
    CString GetEntityName(const GUID&, CString&) override { return CString(); }
    CString GetEntityName(const CString&, CString&) override { return CString(); }
    CString GetEntityName(uint32_t, CString&) override { return CString(); }
    CString GetEntityName(IReservable*, CString&) override { return CString(); }
};

// The units handed to the tracker, in order, and whether it is enabled.
class TrackedUnits final : public StubEntityTracker {
public:
    using StubEntityTracker::RemoveTracking;
    void TrackEntity(IReservable* entity) override { tracked.push_back(entity); }
    void RemoveTracking(const CString& name) override { untracked.push_back(name.str()); }
    void Enable() override { enabled = true; }
    void Disable() override { enabled = false; }
    bool IsEnabled() override { return enabled; }
    std::vector<IReservable*> tracked;
    std::vector<std::string> untracked; // by name
    bool enabled = false;
};

} // namespace engine_testing
