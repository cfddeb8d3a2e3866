#pragma once
// Whether the user may change a type: built-in, function and protected types never; then the unit's
// password and state, the user's permission, the lock text, the reservation and the project state
// decide, and last the type's edit-permitted flag.

#include <cstdint>

class ObjType;
class SourceCodeUnit;

// Flag bits of IsLockedForEditing.
inline constexpr uint32_t kLockIgnoreLockText = 0x01;    // bit 0
inline constexpr uint32_t kLockReservationTest = 0x02;   // bit 1: the storage's reservation test decides
inline constexpr uint32_t kLockIgnoreReservation = 0x04; // bit 2
inline constexpr uint32_t kLockIgnoreClosed = 0x30;      // bits 4 and 5 together
inline constexpr uint32_t kLockEditAllowed = 0x40;       // bit 6

// What the project model and the storage answer about a type's unit.
class ITypeLockServices {
public:
    virtual ~ITypeLockServices() = default;
    virtual bool IsProtectedAndNotOverridden(const ObjType& type) = 0;
    virtual bool HasPassword(SourceCodeUnit* unit) = 0;
    // 0 while the protection has not been overridden.
    virtual int32_t GetProtectionState(SourceCodeUnit* unit) = 0;
    virtual bool IsClosedOrReleased(SourceCodeUnit* unit) = 0;
    // The current user may change the type.
    virtual bool UserAllowed(const ObjType& type) = 0;
    // The project model's permission setting ("ReadOnlyIfNotReserved").
    virtual bool IsPermissionSettingOn() = 0;
    // The storage's reservation test of the unit: true when it may be changed.
    virtual bool ReservationAllowsChange(SourceCodeUnit* unit) = 0;
    virtual bool IsReservedByCurrentUser(SourceCodeUnit* unit) = 0;
    virtual int32_t GetProjectState() = 0;
};
void SetTypeLockServices(ITypeLockServices* services);

// Without registered services, past the tests that need none, the edit-permitted flag decides.
bool IsLockedForEditing(const ObjType& type, uint32_t flags);
