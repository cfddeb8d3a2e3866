#pragma once
// The multi-user reservation part that POU types, file organisation units and hardware units carry as
// their second base. The model needs only the questions that decide who holds a reservation and who
// may change an object; the reservation state kept with the platform storage is added by the storage
// back end on top of this part.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>

class Reservable {
public:
    Reservable() = default;
    virtual ~Reservable();
    Reservable& operator=(const Reservable&) = delete;

    // The name under which the object appears in reservation messages.
    virtual void GetReservationName(CString& name) const = 0;
    // The object that really holds this object's reservation (itself or a container); null when none.
    virtual Reservable* GetReservationOwner() = 0;
    // Whether the current user may perform the operation (0 to 6) on the object.
    virtual bool HasPermission(int32_t operation) = 0;
    // The identity under which the storage keeps the reservation.
    virtual void GetGUID(GUID& guid) const = 0;
    // Whether the object's kind takes part in reservation at all.
    virtual bool IsReservable() const = 0;
    // Whether the object is reserved by itself rather than through its container.
    virtual bool HasOwnReservation() const = 0;

    void SetReservationFlag(bool flag) { reservationFlag_ = flag; }
    bool GetReservationFlag() const { return reservationFlag_; }

protected:
    // A copied object starts with a reservation part of its own.
    Reservable(const Reservable&) {}

private:
    bool reservationFlag_ = false;
};
