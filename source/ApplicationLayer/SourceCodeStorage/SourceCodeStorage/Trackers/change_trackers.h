#pragma once
// Operations that change units or types as a side effect (reading a project updates library
// references, editor commands create types) record what they changed in one of two process-wide
// trackers; at the operation's end the tracker reserves and writes what it recorded, inside one
// transaction of the central storage.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <atomic>
#include <mutex>
#include <set>

class FileOrganizationUnit;
class ObjType;

namespace TavSourceCodeStorage {

class ISourceStorageCore;

class SCFOUChangeTracker {
public:
    static SCFOUChangeTracker& Instance();
    virtual ~SCFOUChangeTracker();

    void Start();
    // Only while tracking; the system library is never recorded.
    void Track(FileOrganizationUnit* unit);
    void Stop();
    bool IsTracking() const { return m_tracking.load() != 0; }
    // Writes every recorded unit the user may change and holds as the reservation test asks; the
    // first failure is shown and ends the loop. Returns 0, the commit's result or the failure's code.
    HRESULT WriteChanged(bool asking);
    size_t RecordedCount();

    // The engine that writes; tests give their own (null: the program's).
    static void SetStorageCore(ISourceStorageCore* core);

private:
    SCFOUChangeTracker() = default;
    std::atomic<uint8_t> m_tracking{0};
    std::set<FileOrganizationUnit*> m_units;
    std::mutex m_lock;
};

class ISCTypeChangeTracker {
public:
    virtual ~ISCTypeChangeTracker();
    virtual void TrackType(ObjType* type) = 0;
    virtual bool UntrackType(ObjType* type) = 0;
    virtual HRESULT WriteChanged(bool asking) = 0;
    virtual HRESULT WriteChangedAsked() = 0;
    virtual void Start() = 0;
    virtual void Suspend() = 0;
    virtual void Stop() = 0;
    virtual bool IsTracking() = 0;
    virtual CString GetMessage() = 0;
    // False when the user cancelled the reservation dialog.
    virtual bool ReserveChanged() = 0;
    virtual bool HasChanges() = 0;
};

class SCTypeChangeTracker final : public ISCTypeChangeTracker {
public:
    static SCTypeChangeTracker& Instance();
    ~SCTypeChangeTracker() override;

    void TrackType(ObjType* type) override;
    bool UntrackType(ObjType* type) override;
    HRESULT WriteChanged(bool asking) override;
    HRESULT WriteChangedAsked() override { return WriteChanged(true); }
    void Start() override;
    void Suspend() override { m_tracking.store(0); }
    void Stop() override;
    bool IsTracking() override { return m_tracking.load() != 0; }
    CString GetMessage() override;
    bool ReserveChanged() override;
    bool HasChanges() override { return m_hasChanges.load() != 0; }
    size_t RecordedCount();

private:
    SCTypeChangeTracker() = default;
    std::atomic<uint8_t> m_tracking{0};
    std::set<ObjType*> m_types;
    std::atomic<uint8_t> m_hasChanges{0};
    CString m_message;
    std::mutex m_lock;
};

// The hosted function-diagram editor reaches the type tracker here.
class SCTypeChangeTrackerWrapper {
public:
    static ISCTypeChangeTracker* GetSCTypeChangeTracker();
};

} // namespace TavSourceCodeStorage
