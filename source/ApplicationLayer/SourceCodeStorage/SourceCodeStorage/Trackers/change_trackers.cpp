#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"

#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservation_dialog.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <cstring>
#include <vector>

namespace TavSourceCodeStorage {

namespace {

ISourceStorageCore* gWritingCore = nullptr;

ISourceStorageCore& WritingCore() {
    return gWritingCore != nullptr ? *gWritingCore : SourceStorageCore::Instance();
}

// In the open modes 1 and 2 nothing of the project can be reserved, so nothing is written.
bool ProjectIsReadOnly() {
    return CurrentProject != nullptr &&
           (CurrentProject->GetAccessMode() == 1 || CurrentProject->GetAccessMode() == 2);
}

// The strict test (reserved by this user) when the caller asks and no automation client works
// unreserved; else the lenient one (nobody else holds it).
bool StrictReservationTest(bool asking) {
    if (!asking)
        return false;
    if (!SourceStorageServices::IsAutomationUpdateActive())
        return true;
    const char* setting = GetEnvRef("OpenIFReadOnlyIfNotReserved");
    return setting != nullptr && (std::strcmp(setting, "1") == 0 || std::strcmp(setting, "yes") == 0 ||
                                  std::strcmp(setting, "true") == 0);
}

bool PassesReservationTest(IReservable& unit, bool strict) {
    return strict ? unit.IsReservedByMe() : !unit.IsReservedByOther();
}

bool IsLive(const void* element) {
    return element != nullptr && ElemStatus(element) == 0;
}

HRESULT Finish(HRESULT status) {
    if (status < 0) {
        SourceStorageServices::CancelStorageTransaction();
        return status;
    }
    return SourceStorageServices::CommitStorageTransaction();
}

} // namespace

// ---- Units ----

SCFOUChangeTracker& SCFOUChangeTracker::Instance() {
    static SCFOUChangeTracker tracker;
    return tracker;
}

SCFOUChangeTracker::~SCFOUChangeTracker() = default;

void SCFOUChangeTracker::SetStorageCore(ISourceStorageCore* core) {
    NoteHookSlot("SCFOUChangeTracker::SetStorageCore", core != nullptr);
    gWritingCore = core;
}

void SCFOUChangeTracker::Start() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_units.clear();
    m_tracking.store(1);
}

void SCFOUChangeTracker::Track(FileOrganizationUnit* unit) {
    if (unit == nullptr)
        return;
    if (unit->IsLibraryUnit() && static_cast<LibraryUnit*>(unit)->IsSystemLibrary())
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_tracking.load() != 0)
        m_units.insert(unit);
}

void SCFOUChangeTracker::Stop() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_tracking.store(0);
    m_units.clear();
}

size_t SCFOUChangeTracker::RecordedCount() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_units.size();
}

HRESULT SCFOUChangeTracker::WriteChanged(bool asking) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_tracking.store(0);
    if (ProjectIsReadOnly() || m_units.empty()) {
        m_units.clear();
        return S_OK;
    }
    SourceStorageServices::CreateTransaction();
    const bool strict = StrictReservationTest(asking);
    HRESULT status = S_OK;
    for (FileOrganizationUnit* unit : m_units) {
        if (!IsLive(unit) || !IsUnitElement(unit))
            continue;
        if (!unit->UserAllowed(0) || !unit->IsOpen())
            continue;
        SourceStorageServices::RefreshReservationState(*unit);
        if (!PassesReservationTest(*unit, strict))
            continue;
        try {
            WritingCore().Write(unit, false);
        } catch (const SourceError& error) {
            error.ShowMessage();
            status = error.GetCode();
            break;
        }
    }
    m_units.clear();
    return Finish(status);
}

// ---- Types ----

ISCTypeChangeTracker::~ISCTypeChangeTracker() = default;

SCTypeChangeTracker& SCTypeChangeTracker::Instance() {
    static SCTypeChangeTracker tracker;
    return tracker;
}

SCTypeChangeTracker::~SCTypeChangeTracker() = default;

void SCTypeChangeTracker::Start() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_types.clear();
    m_tracking.store(1);
    m_hasChanges.store(0);
    m_message = CString();
}

void SCTypeChangeTracker::Stop() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_tracking.store(0);
    m_types.clear();
    m_message = CString();
}

void SCTypeChangeTracker::TrackType(ObjType* type) {
    if (m_tracking.load() == 0 || type == nullptr)
        return;
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    if (unit == nullptr || IsSystemLib(unit))
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_types.insert(type);
    m_hasChanges.store(1);
}

bool SCTypeChangeTracker::UntrackType(ObjType* type) {
    if (type == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(m_lock);
    const bool removed = m_types.erase(type) != 0;
    m_hasChanges.store(m_types.empty() ? 0 : 1);
    return removed;
}

CString SCTypeChangeTracker::GetMessage() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_message;
}

size_t SCTypeChangeTracker::RecordedCount() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_types.size();
}

HRESULT SCTypeChangeTracker::WriteChanged(bool asking) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_tracking.store(0);
    if (ProjectIsReadOnly() || m_types.empty()) {
        m_types.clear();
        return S_OK;
    }
    SourceStorageServices::CreateTransaction();
    const bool strict = StrictReservationTest(asking);
    HRESULT status = S_OK;
    for (ObjType* type : m_types) {
        if (!IsLive(type) || ElemType(type) < vObjType || ElemType(type) >= vObjTypeEnd)
            continue;
        try {
            WritingCore().RefreshPOUType(type);
            // A type is locked for editing while its unit fails the reservation test.
            SourceCodeUnit* unit = type->GetSourceCodeUnit();
            auto* owner = static_cast<FileOrganizationUnit*>(unit);
            if (owner != nullptr && !PassesReservationTest(*owner, strict))
                continue;
            WritingCore().Write(type);
        } catch (const SourceError& error) {
            error.ShowMessage();
            status = error.GetCode();
            m_message = CString(error.what());
            break;
        }
    }
    m_types.clear();
    m_hasChanges.store(0);
    return Finish(status);
}

bool SCTypeChangeTracker::ReserveChanged() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_types.empty() || ProjectIsReadOnly())
        return true;
    std::vector<IReservable*> owners;
    bool allMine = true;
    for (ObjType* type : m_types) {
        auto* owner = static_cast<FileOrganizationUnit*>(type->GetSourceCodeUnit());
        if (owner == nullptr)
            continue;
        bool listed = false;
        for (IReservable* known : owners)
            listed = listed || known == owner;
        if (listed)
            continue;
        SourceStorageServices::RefreshReservationState(*owner);
        owners.push_back(owner);
        allMine = allMine && owner->IsReservedByMe();
    }
    if (allMine)
        return true;
    return SCUtility::ShowReservationDialog(owners, false);
}

ISCTypeChangeTracker* SCTypeChangeTrackerWrapper::GetSCTypeChangeTracker() {
    return &SCTypeChangeTracker::Instance();
}

} // namespace TavSourceCodeStorage
