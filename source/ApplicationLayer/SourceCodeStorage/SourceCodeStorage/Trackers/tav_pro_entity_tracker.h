#pragma once
// The entity tracker over the tracking service of the central storage. The service is fetched anew
// by every operation and released at its end; a lost connection switches the tracker off until it is
// set up again, a failed dirty query until then too, a failed refresh until a full one was done.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"

#include "runtime/base/hresult.h"

#include <cstdint>

class INyEntityTracker;

namespace TavSourceCodeStorage {

// Where the tracker gets the service: the storage interface's, or a test's.
using EntityTrackingSource = HRESULT (*)(INyEntityTracker** out);

class TavProEntityTracker final : public ISCEntityTracker {
public:
    explicit TavProEntityTracker(EntityTrackingSource source = nullptr);
    ~TavProEntityTracker() override;

    void SetupTracker() override;
    void TrackEntity(IReservable* entity) override;
    void AssociateSingleControlModule(IReservable*, IReservable*) override {}
    void AssociateSingleControlModule(const CString&, const CString&) override {}
    void AssociateSingleControlModules(IReservable*) override {}
    void DisassociateSingleControlModule(IReservable*, IReservable*) override {}
    void DisassociateSingleControlModule(const CString&, const CString&) override {}
    void DisassociateSingleControlModules(IReservable*) override {}
    void RemoveTracking(const CString&) override {}
    void RemoveTracking(IReservable* entity) override;
    void Rename(IReservable*, const CString&) override {}
    void Rename(const CString&, const CString&) override {}
    void IsDirty(IReservable* entity, bool& changed, bool& removed) override;
    bool IsAnythingDirty() override;
    void SetClean(IReservable* entity) override;
    void SetAllClean() override;
    void SetCleanAndTrackEntity(IReservable* entity) override;
    void SetCleanConditionally(const CString&, const CString&, uint64_t) override {}
    bool IsConnectionFailure() override { return m_connectionFailure; }
    void Enable() override { m_enabled = true; }
    void Disable() override { m_enabled = false; }
    bool IsEnabled() override { return m_enabled; }
    void SetTrackEntityEnabled(bool on) override { m_trackEntityEnabled = on; }
    void ForceFullProjectRefresh() override;
    void FullRefreshPerformed() override;
    void DumpDirtyTable(const CString& fileName) override;
    CString GetEntityName(const GUID&, CString&) override { return CString(); }
    CString GetEntityName(const CString&, CString&) override { return CString(); }
    CString GetEntityName(uint32_t, CString&) override { return CString(); }
    CString GetEntityName(IReservable*, CString&) override { return CString(); }

private:
    class Service;
    // The dirty checks and clean marks are to be trusted.
    bool Trusted() const {
        return !m_connectionFailure && m_enabled && !m_errorOccurred && !m_fullRefreshRequired;
    }
    // Notes a lost connection; logs with the entity's name where the format has one.
    void Failed(HRESULT code, const char* format, IReservable* entity, bool setsError, bool quiet);

    EntityTrackingSource m_source;
    uint8_t m_connectionFailure = true;
    uint8_t m_enabled = false;
    uint8_t m_errorOccurred = false;
    uint8_t m_trackEntityEnabled = true;
    uint8_t m_fullRefreshRequired = false;
};

// The central storage's codes for a lost connection to its tracking service.
bool IsLostTrackingConnection(HRESULT code);

} // namespace TavSourceCodeStorage
