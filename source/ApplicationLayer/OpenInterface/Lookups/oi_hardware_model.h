#pragma once
// What the look-ups of the open interface ask of the hardware side: hardware libraries and their
// types, the units of a controller's hardware tree, the moves of units with their variable
// connections, and the access-variable data of a controller. The hardware configuration model and the
// linker register their implementation once they exist; the built-in one knows no hardware.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hw_address.h"

#include <cstdint>
#include <vector>

class CCO_HWUnit;
class HWLibraryUnit;
class HWType;
class Reservable;

class OIHardwareModel {
public:
    virtual ~OIHardwareModel();

    // ---- Hardware libraries ----
    // By name, versioned or plain.
    virtual HWLibraryUnit* FindHWLibraryByName(const CString& name) = 0;
    virtual HWType* FindHWTypeByBinaryGUID(HWLibraryUnit* library, const GUID& guid) = 0;
    // Without regard to case.
    virtual HWType* FindHWTypeByName(HWLibraryUnit* library, const CString& name) = 0;

    // ---- Units of a hardware tree ----
    // A controller name, a full stop and the unit's hardware address.
    virtual CCO_HWUnit* FindHWUnitByPath(const CString& path) = 0;
    virtual Reservable* GetReservationOwner(CCO_HWUnit* unit) = 0;
    virtual int32_t GetSubUnitCount(CCO_HWUnit* unit) = 0;
    virtual CCO_HWUnit* GetSubUnit(CCO_HWUnit* unit, int32_t index) = 0;
    virtual CString GetUnitName(CCO_HWUnit* unit) = 0;
    virtual int32_t GetPosition(CCO_HWUnit* unit) = 0;
    virtual CHWAddress GetAddress(CCO_HWUnit* unit) = 0;

    // ---- Moving units ----
    virtual bool MoveToPositionIsValid(CCO_HWUnit* unit, int32_t position) = 0;
    // The variable connections of the unit's channels, and the move of one to another address.
    virtual std::vector<void*> CollectVariableConnections(CCO_HWUnit* unit) = 0;
    virtual void SetConnectionAddress(void* connection, const CHWAddress& address) = 0;
    // Around a move of units the storage is told before and after.
    virtual void BeginUnitsChange(CCO_HWUnit* a, CCO_HWUnit* b) = 0;
    virtual void EndUnitsChange(CCO_HWUnit* a, CCO_HWUnit* b) = 0;
    virtual void CutHWUnits(CCO_HWUnit* a, CCO_HWUnit* b) = 0;
    // The model's status of pasting a cut unit at a position (0 done).
    virtual int32_t PasteHWUnit(void* context, CCO_HWUnit* unit, int32_t position) = 0;
    // The code the open interface reports for a status of the hardware model.
    virtual int32_t MapHWResultCode(int32_t status) = 0;

    // ---- Access variables (the linker's data of a controller) ----
    virtual void* FindAccessVariableData(const CString& controllerName) = 0;
    virtual void CollectAccessVariablesOfKind(void* data, std::vector<void*>& entries, int32_t kind) = 0;

    // ---- Variable references of a renamed instance (none without hardware) ----
    // The controllers and hardware units whose connections or link tables refer to variables below the
    // instance (its dotted path inside the unit), each followed by its controller's name; false when
    // they cannot be collected.
    virtual bool CollectVariableReferences(const CString& unitName, const CString& instancePath,
                                           std::vector<CString>& names);
    // The unit's hardware connections and link-table entries whose variable begins with the old prefix
    // take the new one.
    virtual void RenameVariableReferences(const CString& unitName, const CString& oldPrefix,
                                          const CString& newPrefix);
};

void SetOIHardwareModel(OIHardwareModel* model);
OIHardwareModel& GetOIHardwareModel();
