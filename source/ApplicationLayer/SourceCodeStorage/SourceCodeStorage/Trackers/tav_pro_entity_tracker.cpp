#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/tav_pro_entity_tracker.h"

#include "platform/os/file_system.h"
#include "platform/storage/ny_storage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

namespace TavSourceCodeStorage {

namespace {

HRESULT FetchFromStorage(INyEntityTracker** out) {
    return CStorageInterface::Instance().GetEntityTracker(out);
}

GUID EntityGuid(IReservable* entity) {
    GUID guid{};
    if (entity != nullptr)
        entity->GetGUID(guid);
    return guid;
}

void MarkTracked(IReservable* entity, bool tracked) {
    if (auto* part = dynamic_cast<Reservable*>(entity))
        part->SetTracked(tracked);
}

} // namespace

bool IsLostTrackingConnection(HRESULT code) {
    const auto value = static_cast<uint32_t>(code);
    // The last one is our storage server's form of the same loss.
    return value == 0x8ABB45C3u || value == 0x8ABB45C4u || code == NY_E_DISCONNECTED;
}

// The tracking service for one operation, released when the operation ends.
class TavProEntityTracker::Service {
public:
    explicit Service(TavProEntityTracker& tracker) {
        const HRESULT hr = (tracker.m_source ? tracker.m_source : FetchFromStorage)(&m_service);
        if (FAILED(hr) || m_service == nullptr) {
            m_service = nullptr;
            mPrint(2,
                   "Failed to retreive reference to Entity Tracker interface. Error code: %X. Native "
                   "message: %s",
                   static_cast<unsigned>(hr), CStorageInterface::Instance().GetLastErrorText().GetString());
            tracker.m_errorOccurred = true;
        }
    }
    ~Service() {
        if (m_service != nullptr)
            m_service->Release();
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    explicit operator bool() const { return m_service != nullptr; }
    INyEntityTracker* operator->() const { return m_service; }

private:
    INyEntityTracker* m_service = nullptr;
};

TavProEntityTracker::TavProEntityTracker(EntityTrackingSource source) : m_source(source) {}

TavProEntityTracker::~TavProEntityTracker() = default;

void TavProEntityTracker::Failed(HRESULT code, const char* format, IReservable* entity, bool setsError,
                                 bool quiet) {
    CString message = NyErrorDescription();
    if (message.IsEmpty())
        CStorageInterface::Instance().HrToString(code, message);
    if (IsLostTrackingConnection(code))
        m_connectionFailure = true;
    // One broken connection must not fill the log: the marking operations stay quiet after an error.
    const bool log = !(quiet && m_errorOccurred);
    if (setsError)
        m_errorOccurred = true;
    if (!log)
        return;
    if (entity != nullptr) {
        CString name;
        entity->GetReservationName(name);
        mPrint(2, format, name.GetString(), static_cast<unsigned>(code), message.GetString());
    } else {
        mPrint(2, format, static_cast<unsigned>(code), message.GetString());
    }
}

void TavProEntityTracker::SetupTracker() {
    m_connectionFailure = true;
    Service service(*this);
    if (!service)
        return;
    m_enabled = false;
    m_errorOccurred = false;
    m_fullRefreshRequired = false;
    const HRESULT hr = service->SetupTracker();
    if (SUCCEEDED(hr))
        m_connectionFailure = false;
    else
        Failed(hr, "Error in TavProEntityTracker::SetupTracker. Error code: %X. Native message: %s", nullptr,
               true, false);
}

void TavProEntityTracker::TrackEntity(IReservable* entity) {
    if (m_connectionFailure || !m_trackEntityEnabled || entity == nullptr)
        return;
    Service service(*this);
    if (!service)
        return;
    const GUID guid = EntityGuid(entity);
    MarkTracked(entity, true);
    const HRESULT hr = service->Track(guid);
    if (FAILED(hr))
        Failed(hr,
               "Error in TavProEntityTracker::TrackEntity for entity %s. Error code: %X. Native message: %s",
               entity, false, false);
}

void TavProEntityTracker::RemoveTracking(IReservable* entity) {
    MarkTracked(entity, false);
}

void TavProEntityTracker::IsDirty(IReservable* entity, bool& changed, bool& removed) {
    changed = removed = true;
    if (!Trusted() || entity == nullptr)
        return;
    Service service(*this);
    if (!service)
        return;
    int32_t first = 1, second = 1;
    const HRESULT hr = service->IsDirty(EntityGuid(entity), &first, &second);
    if (FAILED(hr)) {
        Failed(hr, "Error in TavProEntityTracker::IsDirty for entity %s. Error code: %X. Native message: %s",
               entity, true, false);
        return;
    }
    changed = first != 0;
    removed = second != 0;
}

bool TavProEntityTracker::IsAnythingDirty() {
    if (!Trusted())
        return true;
    Service service(*this);
    if (!service)
        return true;
    int32_t dirty = 1;
    const HRESULT hr = service->IsAnythingDirty(&dirty);
    if (FAILED(hr)) {
        Failed(hr, "Error in TavProEntityTracker::IsAnythingDirty. Error code: %X. Native message: %s",
               nullptr, true, false);
        return true;
    }
    return dirty != 0;
}

void TavProEntityTracker::SetClean(IReservable* entity) {
    if (m_connectionFailure || !m_enabled || entity == nullptr)
        return;
    Service service(*this);
    if (!service)
        return;
    const HRESULT hr = service->SetClean(EntityGuid(entity));
    if (FAILED(hr))
        Failed(hr, "Error in TavProEntityTracker::SetClean for entity %s. Error code: %X. Native message: %s",
               entity, false, true);
}

void TavProEntityTracker::SetAllClean() {
    if (m_connectionFailure)
        return;
    Service service(*this);
    if (!service)
        return;
    const HRESULT hr = service->SetAllClean();
    if (FAILED(hr))
        Failed(hr, "Error in TavProEntityTracker::SetAllClean. Error code: %X. Native message: %s", nullptr,
               false, true);
}

void TavProEntityTracker::SetCleanAndTrackEntity(IReservable* entity) {
    if (m_connectionFailure || entity == nullptr)
        return;
    Service service(*this);
    if (!service)
        return;
    const GUID guid = EntityGuid(entity);
    HRESULT hr = S_OK;
    if (m_enabled)
        hr = service->SetClean(guid);
    if (SUCCEEDED(hr) && m_trackEntityEnabled) {
        MarkTracked(entity, true);
        hr = service->Track(guid);
    }
    if (FAILED(hr))
        Failed(hr,
               "Error in SCEntityTracker::SetCleanAndTrackEntity for entity %s. Error code: %X. Native "
               "message: %s",
               entity, false, true);
}

void TavProEntityTracker::ForceFullProjectRefresh() {
    m_fullRefreshRequired = true;
    mPrint(1, "Entity Tracker temporarily disabled due to a failed refresh. Full project referesh required.");
}

void TavProEntityTracker::FullRefreshPerformed() {
    if (m_fullRefreshRequired)
        mPrint(0, "Entity Tracker enabled after forced full project refresh.");
    m_fullRefreshRequired = false;
}

void TavProEntityTracker::DumpDirtyTable(const CString& fileName) {
    if (m_connectionFailure)
        return;
    Service service(*this);
    if (!service)
        return;
    const char* logs = GetEnvRef("LogFilesDir");
    const CString path = FileUtility::mergePaths(logs != nullptr ? CString(logs) : CString(), fileName);
    // The storage writes the file itself: it takes the path in the machine's own form.
    const HRESULT hr = service->PrintDirtyList(AnsiToUtf16(platform::os::NativePath(path.str())));
    if (FAILED(hr))
        Failed(hr, "Error in TavProEntityTracker::PrintDirtyList. Error code: %X. Native message: %s",
               nullptr, false, true);
}

} // namespace TavSourceCodeStorage
