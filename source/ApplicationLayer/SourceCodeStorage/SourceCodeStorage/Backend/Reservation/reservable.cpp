#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"



#include "platform/os/hook_ledger.h"

#include <atomic>
#include <chrono>

namespace {

constexpr int32_t kOutdatedMs = 10000;
constexpr int32_t kMsPerDay = 86400000;
// The runtime's day 0, 1979-12-31, in days after 1970-01-01.
constexpr int64_t kDayZero = 3651;

std::atomic<IReservationService*> gService{nullptr};

// The storage services, or null with the text that says they are missing.
IReservationService* Service(CString& errorText) {
    IReservationService* service = gService.load();
    if (service == nullptr)
        errorText = "The storage services are not available.";
    return service;
}

} // namespace

ReservationState ToReservationState(int32_t platformBits) {
    if (platformBits & 1)
        return ReservedByMe;
    if (platformBits & 2)
        return ReservedByOther;
    return NotReserved;
}

const char* ReservationStateText(ReservationState state) {
    switch (state) {
    case ReservedByMe:
        return "ReservedByMe";
    case ReservedByOther:
        return "ReservedByOther";
    default:
        return "NotReserved";
    }
}

void SetReservationService(IReservationService* service) {
    NoteHookSlot("SetReservationService", service != nullptr);
    gService = service;
}

IReservationService* GetReservationService() {
    return gService.load();
}

IReservable::~IReservable() = default;

Reservable::Reservable() = default;

Reservable::~Reservable() = default;

ReservationTime Reservable::Now() {
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    return ReservationTime{static_cast<int32_t>(ms / kMsPerDay - kDayZero),
                           static_cast<int32_t>(ms % kMsPerDay)};
}

ReservationState Reservable::GetReservationState() {
    return m_reservation.state;
}

ReservationState Reservable::UpdateReservationState() {
    if (IReservationService* service = gService.load())
        service->RefreshReservationState(*this);
    return m_reservation.state;
}

ReservationState Reservable::SetReservationState(ReservationState state) {
    m_stateTime = Now();
    m_reservation.state = state;
    return state;
}

bool Reservable::Claim(const CString& reason, bool flag, CString& errorText, ReservationState after,
                       bool (*call)(IReservationService&, const GUID&, const CString&, bool, CString&)) {
    IReservationService* service = Service(errorText);
    if (service == nullptr)
        return false;
    GUID guid;
    GetGUID(guid);
    if (!call(*service, guid, reason, flag, errorText))
        return false;
    SetReservationState(after);
    return true;
}

bool Reservable::Reserve(const CString& reason, bool flag, CString& errorText) {
    return Claim(reason, flag, errorText, ReservedByMe,
                 [](IReservationService& s, const GUID& g, const CString& r, bool f, CString& e) {
                     return SUCCEEDED(s.ReserveUnit(g, r, f, e));
                 });
}

bool Reservable::ReleaseReservation(const CString& reason, bool flag, CString& errorText) {
    return Claim(reason, flag, errorText, NotReserved,
                 [](IReservationService& s, const GUID& g, const CString& r, bool f, CString& e) {
                     return s.ReleaseUnit(g, r, f, e);
                 });
}

bool Reservable::TakeOverReservation(const CString& reason, bool flag, CString& errorText) {
    return Claim(reason, flag, errorText, ReservedByMe,
                 [](IReservationService& s, const GUID& g, const CString& r, bool f, CString& e) {
                     return s.TakeOverUnit(g, r, f, e);
                 });
}

bool Reservable::IsNotReserved() {
    return m_reservation.state == NotReserved;
}

bool Reservable::IsReservedByMe() {
    return m_reservation.state == ReservedByMe;
}

bool Reservable::IsReservedByOther() {
    return m_reservation.state == ReservedByOther;
}

ReservationTime* Reservable::GetStateTime() {
    return &m_stateTime;
}

bool Reservable::IsStateOutdated() {
    ReservationTime now = Now();
    return now.day > m_stateTime.day || now.ms > m_stateTime.ms + kOutdatedMs;
}

int Reservable::GetEntryCount() {
    return static_cast<int>(m_columns[0].size());
}

void Reservable::GetEntry(int row, CString& c0, CString& c1, CString& c2, CString& c3) {
    if (row < 0 || row >= GetEntryCount()) {
        c0.Empty();
        c1.Empty();
        c2.Empty();
        c3.Empty();
        return;
    }
    const size_t r = static_cast<size_t>(row);
    c0 = m_columns[0][r];
    c1 = m_columns[1][r];
    c2 = m_columns[2][r];
    c3 = m_columns[3][r];
}

void Reservable::GetEntry(int row, CString& c0, CString& c1, CString& c2) {
    CString dropped;
    GetEntry(row, c0, c1, c2, dropped);
}

void Reservable::ClearEntries() {
    for (std::vector<CString>& column : m_columns)
        column.clear();
}

void Reservable::AddEntry(const CString& c0, const CString& c1, const CString& c2, const CString& c3) {
    m_columns[0].push_back(c0);
    m_columns[1].push_back(c1);
    m_columns[2].push_back(c2);
    m_columns[3].push_back(c3);
}

void Reservable::LookupEntry(const CString& key, CString& value) {
    for (size_t row = 0; row < m_columns[0].size(); ++row) {
        if (m_columns[0][row].Compare(key) == 0)
            value = m_columns[1][row];
    }
}

bool Reservable::InvokeStorageOperation(CString& errorText) {
    IReservationService* service = Service(errorText);
    if (service == nullptr)
        return false;
    GUID guid;
    GetGUID(guid);
    return service->InvokeUnitOperation(guid, errorText);
}

bool Reservable::GetMark() {
    return m_mark;
}

void Reservable::SetMark(bool mark) {
    m_mark = mark;
}

ReservationInfo* Reservable::GetReservationInfo() {
    return &m_reservation;
}

void Reservable::SetReservationInfo(const ReservationInfo& info, unsigned int) {
    if (&info != &m_reservation)
        m_reservation = info;
}

void Reservable::SetReservationInfo(const ReservationInfo& info) {
    SetReservationInfo(info, 0);
}
