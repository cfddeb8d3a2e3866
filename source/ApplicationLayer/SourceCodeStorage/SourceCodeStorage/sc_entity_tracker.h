#pragma once
// The storage engine's entity tracker as the storage services switch it: whether it is used, a full
// refresh after a failed one, the dump of its dirty table, and forgetting a unit.

#include "runtime/base/cstring.h"

class IReservable;

namespace TavSourceCodeStorage {

class ISCEntityTracker {
public:
    virtual ~ISCEntityTracker() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual bool IsEnabled() = 0;
    // The next refresh reads the whole project.
    virtual void ForceFullProjectRefresh() = 0;
    // Into the file of that name in the log-files folder.
    virtual void DumpDirtyTable(const CString& fileName) = 0;
    virtual void RemoveTracking(IReservable* entity) = 0;
};

// The single tracker. Until the tracker over the platform's tracking service is set, one that tracks
// nothing answers: disabled, and every switch does nothing.
class SCEntityTracker {
public:
    static ISCEntityTracker& Instance();
    // The tracker the program uses (null: the one that tracks nothing); not owned.
    static void SetInstance(ISCEntityTracker* tracker);
};

} // namespace TavSourceCodeStorage
