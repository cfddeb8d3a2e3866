#pragma once
// The multi-user reservation that every stored unit carries: POU types, project units and hardware
// units hold a Reservable part beside their model part. The platform storage keeps the reservations;
// the part keeps this workplace's view of one (its state, when that was last learnt, who holds it) and
// asks the storage services, through IReservationService, to reserve, release, take over and refresh.
//
// Convert a unit pointer to IReservable* to reach its part: the part is a second base, never the start
// of the object.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <vector>

enum ReservationState : int32_t {
    NotReserved = 0,
    ReservedByMe = 1,
    ReservedByOther = 2,
};

// The state of a platform answer: bit 0 by me, else bit 1 by another, else not reserved.
ReservationState ToReservationState(int32_t platformBits);
// "NotReserved", "ReservedByMe", "ReservedByOther": the open interface's attribute texts.
const char* ReservationStateText(ReservationState state);

struct ReservationInfo {
    ReservationState state = NotReserved;
    CString workplace;
    CString user;
    CString time;
    CString fourth; // carried along, never read here

    void Clear() { *this = ReservationInfo(); }
};

// A UTC instant as a day number and the millisecond of that day.
struct ReservationTime {
    int32_t day = 0;
    int32_t ms = 0;
};

class IReservable;

// What the storage services do for a reservable part; they register themselves at start-up.
class IReservationService {
public:
    virtual HRESULT ReserveUnit(const GUID& unit, const CString& comment, bool flag, CString& message) = 0;
    virtual bool ReleaseUnit(const GUID& unit, const CString& comment, bool flag, CString& message) = 0;
    virtual bool TakeOverUnit(const GUID& unit, const CString& comment, bool flag, CString& message) = 0;
    // Sets the unit's state from the platform's answer; leaves it, and logs, when there is none.
    virtual void RefreshReservationState(IReservable& unit) = 0;
    // The platform's request on one unit; false with the storage's last error text when it fails.
    virtual bool InvokeUnitOperation(const GUID& unit, CString& message) = 0;

protected:
    ~IReservationService() = default;
};
void SetReservationService(IReservationService* service);
IReservationService* GetReservationService();

class IReservable {
public:
    virtual ~IReservable();
    virtual ReservationState GetReservationState() = 0;
    virtual ReservationState UpdateReservationState() = 0;
    virtual ReservationState SetReservationState(ReservationState state) = 0;
    virtual bool Reserve(const CString& reason, bool flag, CString& errorText) = 0;
    virtual bool ReleaseReservation(const CString& reason, bool flag, CString& errorText) = 0;
    virtual bool TakeOverReservation(const CString& reason, bool flag, CString& errorText) = 0;
    virtual bool IsNotReserved() = 0;
    virtual bool IsReservedByMe() = 0;
    virtual bool IsReservedByOther() = 0;
    virtual ReservationTime* GetStateTime() = 0;
    virtual bool IsStateOutdated() = 0;
    virtual int GetEntryCount() = 0;
    virtual void GetEntry(int row, CString& c0, CString& c1, CString& c2, CString& c3) = 0;
    virtual void GetEntry(int row, CString& c0, CString& c1, CString& c2) = 0;
    virtual void ClearEntries() = 0;
    virtual void AddEntry(const CString& c0, const CString& c1, const CString& c2, const CString& c3) = 0;
    virtual void LookupEntry(const CString& key, CString& value) = 0;
    virtual void GetReservationName(CString& name) const = 0;
    virtual bool InvokeStorageOperation(CString& errorText) = 0;
    virtual IReservable* GetReservationOwner() = 0;
    virtual bool GetMark() = 0;
    virtual void SetMark(bool mark) = 0;
    virtual ReservationInfo* GetReservationInfo() = 0;
    virtual void SetReservationInfo(const ReservationInfo& info, unsigned int unused) = 0;
    virtual void SetReservationInfo(const ReservationInfo& info) = 0;
    virtual bool HasPermission(int operation) = 0;
    virtual void GetGUID(GUID& guid) const = 0;
    virtual bool IsReservable() const = 0;
    virtual bool HasOwnReservation() const = 0;
};

// The part itself; each unit class adds the operations that depend on what it is.
class Reservable : public IReservable {
public:
    Reservable();
    ~Reservable() override;
    Reservable& operator=(const Reservable&) = delete;

    ReservationState GetReservationState() override;
    ReservationState UpdateReservationState() override;
    // Stamps the state time with the current UTC time, then stores the state.
    ReservationState SetReservationState(ReservationState state) override;
    bool Reserve(const CString& reason, bool flag, CString& errorText) override;
    bool ReleaseReservation(const CString& reason, bool flag, CString& errorText) override;
    bool TakeOverReservation(const CString& reason, bool flag, CString& errorText) override;
    bool IsNotReserved() override;
    bool IsReservedByMe() override;
    bool IsReservedByOther() override;
    ReservationTime* GetStateTime() override;
    // Set on an earlier UTC day, or more than 10000 ms ago.
    bool IsStateOutdated() override;
    int GetEntryCount() override;
    // A row outside the table empties the outputs.
    void GetEntry(int row, CString& c0, CString& c1, CString& c2, CString& c3) override;
    void GetEntry(int row, CString& c0, CString& c1, CString& c2) override;
    void ClearEntries() override;
    void AddEntry(const CString& c0, const CString& c1, const CString& c2, const CString& c3) override;
    // The second text of the last row whose first text is the key (case-sensitive); value unchanged
    // when none is.
    void LookupEntry(const CString& key, CString& value) override;
    bool InvokeStorageOperation(CString& errorText) override;
    bool GetMark() override;
    void SetMark(bool mark) override;
    ReservationInfo* GetReservationInfo() override;
    // Copies state and texts, not the state time.
    void SetReservationInfo(const ReservationInfo& info, unsigned int unused) override;
    void SetReservationInfo(const ReservationInfo& info) override;

    // Whether the storage's entity tracker follows the unit.
    bool IsTracked() const { return m_tracked; }
    void SetTracked(bool tracked) { m_tracked = tracked; }

    // The current UTC time as the part stamps it.
    static ReservationTime Now();

protected:
    // A copied object starts with a reservation part of its own.
    Reservable(const Reservable&) : Reservable() {}

private:
    // A request to the storage services; on success the state becomes after.
    bool Claim(const CString& reason, bool flag, CString& errorText, ReservationState after,
               bool (*call)(IReservationService&, const GUID&, const CString&, bool, CString&));

    ReservationInfo m_reservation;
    ReservationTime m_stateTime;
    bool m_mark = false;
    bool m_tracked = false;
    std::vector<CString> m_columns[4];
};
