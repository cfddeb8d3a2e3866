#pragma once
// The storage's view of the central storage's entity tracking: which stored units the workstation
// has loaded, and which of them another engineer has changed since, so that a refresh reads only
// those. Whenever the tracking cannot answer, the tracker answers "dirty": the caller then reads
// everything.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>

class IReservable;

namespace TavSourceCodeStorage {

class ISCEntityTracker {
public:
    virtual ~ISCEntityTracker() = default;
    virtual void SetupTracker() = 0;
    virtual void TrackEntity(IReservable* entity) = 0;
    virtual void AssociateSingleControlModule(IReservable* module, IReservable* owner) = 0;
    virtual void AssociateSingleControlModule(const CString& module, const CString& owner) = 0;
    virtual void AssociateSingleControlModules(IReservable* owner) = 0;
    virtual void DisassociateSingleControlModule(IReservable* module, IReservable* owner) = 0;
    virtual void DisassociateSingleControlModule(const CString& module, const CString& owner) = 0;
    virtual void DisassociateSingleControlModules(IReservable* owner) = 0;
    virtual void RemoveTracking(const CString& entityName) = 0;
    virtual void RemoveTracking(IReservable* entity) = 0;
    virtual void Rename(IReservable* entity, const CString& oldName) = 0;
    virtual void Rename(const CString& newName, const CString& oldName) = 0;
    // Both answers true means: read the entity again.
    virtual void IsDirty(IReservable* entity, bool& changed, bool& removed) = 0;
    virtual bool IsAnythingDirty() = 0;
    virtual void SetClean(IReservable* entity) = 0;
    virtual void SetAllClean() = 0;
    virtual void SetCleanAndTrackEntity(IReservable* entity) = 0;
    virtual void SetCleanConditionally(const CString& folder, const CString& name,
                                       uint64_t lastWriteTime) = 0;
    virtual bool IsConnectionFailure() = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetTrackEntityEnabled(bool on) = 0;
    // Dirty checks answer dirty until FullRefreshPerformed.
    virtual void ForceFullProjectRefresh() = 0;
    virtual void FullRefreshPerformed() = 0;
    // Into the file of that name in the log-files folder.
    virtual void DumpDirtyTable(const CString& fileName) = 0;
    virtual CString GetEntityName(const GUID& entity, CString& name) = 0;
    virtual CString GetEntityName(const CString& path, CString& name) = 0;
    virtual CString GetEntityName(uint32_t handle, CString& name) = 0;
    virtual CString GetEntityName(IReservable* entity, CString& name) = 0;
};

// The single tracker: the one over the central storage's tracking service, made on the first call.
class SCEntityTracker {
public:
    static ISCEntityTracker& Instance();
    // Tests put a tracker of their own in place (null: the program's own again); not owned.
    static void SetInstance(ISCEntityTracker* tracker);
};

} // namespace TavSourceCodeStorage
