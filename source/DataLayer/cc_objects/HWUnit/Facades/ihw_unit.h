#pragma once
// The interface of one unit of a controller's hardware tree. Everything outside the hardware model
// reaches units through it; the order of its operations is fixed (other subsystems rely on it), so new
// operations are never inserted between existing ones.
//
// Positions are 16-bit. Result codes are unit results (hw_unit_result_codes.h). A unit is bound to the
// type information of its hardware type, which it never owns.

#include "runtime/base/clock_values.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/pstring.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

#include <cstdint>
#include <cstdio>

class CHWAddress;
class ControlSystem;
class CPhConfigTav_Facade;
class CPhExternalConfigTav_Facade;
class CPhIOAccessTav_Facade;
class HWTypeIdentifier;
class IHWTypeInfo;
class Reservable;
struct HWChannelInfo;
struct HWParamInfo;

namespace CC_Objects {

class IHWConfiguration;
class IHWUnitVisitor;
class IHWUserDataValue;

class IHWUnit : public IUnknown {
public:
    // ---- Placement and addresses ----
    // The parent's type prescribes the unit's position for the unit's type.
    virtual bool IsOnPrescribedPosition() = 0;
    virtual bool HasSubUnitCreationMode() = 0;
    // Fills the user-defined values from the type when there are none.
    virtual void InitializeUserDataValues() = 0;
    // The positions from below the top unit down to this unit.
    virtual CHWAddress& GetHWAddress(CHWAddress& address) = 0;
    // The same made of logical numbers; a failing level empties it and gives its status.
    virtual CHWAddress& GetLogicalHWAddress(CHWAddress& address, uint32_t& status) = 0;
    // The unit's address followed by the channel's number.
    virtual void GetChannelLogicalHWAddress(HWChannelInfo* channel, CHWAddress& address) = 0;
    virtual IHWUnit* GetTopHWUnit() = 0;
    virtual IHWUnit* FindHWUnitByAddress(const CHWAddress& address) = 0;
    virtual IHWUnit* FindHWUnitByLogicalAddress(const CHWAddress& address) = 0;
    virtual bool CanHoldChildType(IHWTypeInfo* childType, uint16_t position) = 0;
    virtual bool ChildrenAcceptListedPosition(uint16_t value) = 0;
    // The other unit is this unit or one of its ancestors (at most five levels up).
    virtual bool IsSubUnitOf(IHWUnit* other) = 0;
    virtual bool CanAddHWUnitOfType(IHWTypeInfo* type, uint16_t position) = 0;
    virtual bool IsPositionAllowedByParent(uint16_t position) = 0;
    virtual bool IsPositionValid(uint16_t position) = 0;
    virtual bool IsChildPositionValid(IHWTypeInfo* childType, uint16_t position) = 0;
    virtual bool IsPositionDisplayed() = 0;
    virtual uint16_t GetLogicalPosition(uint32_t& status) = 0;
    // 0 without a parent.
    virtual uint16_t GetPosition() = 0;
    // Ignored without a parent.
    virtual void SetPosition(uint16_t position) = 0;
    // -1 unless the unit is one of a redundant pair.
    virtual int32_t GetHWUnitBackupPosition() = 0;
    virtual uint16_t GetLogicalChildPosition(uint16_t position, uint32_t& result) = 0;
    // -1 for none; 2015 without a parent.
    virtual uint32_t SetHWUnitBackupPosition(int32_t logicalBackupPosition) = 0;

    // ---- Channels and parameters ----
    // False (and the default item's values) when the channel has no range setting.
    virtual bool GetRangeValues(uint16_t channel, float& max, float& min, CString& unit, int32_t& fraction,
                                bool& reversed) = 0;
    virtual void SetChannelRange(uint16_t channel, float max, float min, const CString& unit,
                                 int32_t fraction, bool reversed) = 0;
    virtual bool IsChannelInverted(uint32_t channel) = 0;
    virtual void SetChannelInverted(uint32_t channel, bool inverted, uint32_t& result) = 0;
    virtual HWChannelInfo* GetFirstChannel() = 0;
    virtual uint32_t GetConfigurationData(const uint8_t* selector, uint8_t cigioIndex, uint8_t** bytes,
                                          uint8_t* count) = 0;
    virtual uint32_t CheckParamValue(HWParamInfo* param, uint32_t value) = 0;
    virtual uint32_t& GetConfigValueByNumber(uint32_t& value, uint32_t number, uint32_t& result) = 0;
    virtual int32_t GetUserValueTypeByNumber(uint32_t number, uint32_t& result) = 0;
    virtual HWParamInfo* GetFirstUserParameter() = 0;
    virtual HWParamInfo* GetNextUserParameter(HWParamInfo* previous) = 0;
    virtual HWParamInfo* FindCorrespondingParam(HWParamInfo* other) = 0;
    virtual bool MapEnumSelection(uint32_t& index, HWParamInfo* oldParam, HWParamInfo* newParam) = 0;
    virtual uint32_t SetParamValue(HWParamInfo* param, uint32_t* value, bool notify, bool skipLimits) = 0;
    virtual uint32_t SetUserDataValue(uint32_t index, uint32_t* value) = 0;
    virtual uint32_t GetNumberOfUserDataValues() = 0;
    // Null when the index is not below the number of values.
    virtual IHWUserDataValue* GetUserDataValue(uint32_t index) = 0;
    virtual bool HasDistinctProtocolHandler() = 0;
    virtual bool RecreateFacades() = 0;
    virtual uint32_t GetParameter1000Selection() = 0;
    virtual uint32_t GetFacadeStatus() = 0;
    virtual uint16_t GetFirstPosition(uint32_t& status) = 0;
    virtual uint16_t GetNextPosition(uint16_t position, uint32_t& status) = 0;
    virtual uint16_t GetPreviousPosition(uint16_t position, uint32_t& status) = 0;
    virtual uint16_t GetLastPosition(uint32_t& status) = 0;
    virtual bool HasParametersOrChannels() = 0;

    // ---- Type ----
    virtual bool HasUndefinedType() = 0;
    virtual bool HasAncestorWithUndefinedType() = 0;
    virtual bool HasDescendantWithUndefinedType() = 0;
    virtual IHWTypeInfo* GetSavedHWTypeInfo() = 0;
    // The controller of the configuration of the unit's tree; null without one.
    virtual ControlSystem* GetControlSystem() = 0;
    virtual bool IsRedundant() = 0;
    virtual bool IsRedundancyType() = 0;
    virtual bool GetSimulationFlag() = 0;
    virtual uint16_t GetStorageShort() = 0;
    virtual uint32_t GetStorageValue() = 0;
    virtual IHWUnit* GetClassControlRoot() = 0;

    // ---- Protocol-handler facades (inherited from the parent where shared) ----
    virtual CPhConfigTav_Facade* GetConfigurationFacade() = 0;
    virtual CPhIOAccessTav_Facade* GetIOAccessFacade() = 0;
    virtual CPhExternalConfigTav_Facade* GetExternalConfigFacade() = 0;
    virtual uint32_t CreateFacade() = 0;

    // ---- Parameter values ----
    virtual uint32_t& GetParamValueCopy(uint32_t& value, HWParamInfo* param, uint32_t& result) = 0;
    virtual float& GetCurrentParamMinValue(float& value, HWParamInfo* param, uint32_t& result) = 0;
    virtual float& GetCurrentParamMaxValue(float& value, HWParamInfo* param, uint32_t& result) = 0;
    virtual bool IsScaledRealParam(HWParamInfo* param, uint32_t& result) = 0;
    virtual bool UsesRangeBounds() = 0;
    virtual uint8_t GetTopParameter2000() = 0;
    virtual IHWUnit* GetIOConnectUnit() = 0;

    // ---- Identity and bookkeeping ----
    virtual CString GetReservedByFunction() = 0;
    virtual CString GetInstanceName() = 0;
    virtual CString GetPrintableInstanceName() = 0;
    // "HW", the address with "-" between and before the levels, ".hwu".
    virtual CString GetUnitFileName() = 0;
    virtual TimeValue GetSaveDate() = 0;
    virtual uint32_t GetUnitKind() = 0;
    virtual bool IsKindOne() = 0;
    virtual bool IsSavedAsEntity() = 0;
    virtual bool SetSavedAsEntity(bool saved) = 0;
    virtual IHWConfiguration* GetHWConfiguration() = 0;
    virtual void GetInterfaceGuid(GUID& guid) = 0;
    virtual void GetInterfaceClassGuid(GUID& guid) = 0;
    // The zero GUID without an identity.
    virtual GUID GetHWUnitGuid() = 0;
    virtual void GetParentGuid(GUID& guid) = 0;
    virtual uint32_t GetHWUnitGuidString(pString text) = 0;
    virtual GUID GetHWTypeGuid() = 0;
    virtual HWTypeIdentifier* GetHWTypeIdentifier() = 0;
    // A missing type information is an internal error.
    virtual IHWTypeInfo* GetHWTypeInfo() = 0;
    virtual uint32_t GetRedundancyInfo(uint32_t& state, int32_t& logicalBackupPosition, uint8_t& kind) = 0;
    virtual bool ShowExternalChannelDescriptionColumn() = 0;
    virtual bool IsChildPositionFree(uint16_t position) = 0;
    virtual bool IsFull() = 0;
    virtual uint32_t GetHWTypeIdentifierKind() = 0;
    virtual bool HasKindOneAncestorOfClass2(bool includeSelf) = 0;
    virtual bool TypeUnitInfoFlagClear() = 0;
    virtual bool IsTopChildAtPositionZero() = 0;
    virtual bool IsTopChildAtOtherPosition() = 0;
    // Has a configuration and no parent.
    virtual bool IsTopHWUnit() = 0;
    virtual bool HasListedTypeIdentifier() = 0;
    virtual int32_t GetMaxChannelSize() = 0;
    virtual bool UseExternalSignalInfo() = 0;
    virtual void ToLogicalChannelAddress(CHWAddress& address, uint32_t& result) = 0;
    virtual void SetStorageValue(uint32_t value) = 0;
    virtual void SetHWUnitGuid(const GUID& guid) = 0;
    virtual uint32_t SetExternalConfigData(void* data, const GUID& aspect) = 0;

    // ---- Binding and setting ----
    virtual void LinkToUndefinedHWTypeInfo() = 0;
    virtual void SetHWTypeRef(IHWTypeInfo* typeInfo) = 0;
    virtual void SetConfigurationFacade(CPhConfigTav_Facade* facade) = 0;
    virtual void SetIOAccessFacade(CPhIOAccessTav_Facade* facade) = 0;
    virtual void SetExternalConfigFacade(CPhExternalConfigTav_Facade* facade) = 0;
    virtual void SetParentUnit(IHWUnit* parent) = 0;
    virtual void SetParentUnitHWConfiguration(IHWConfiguration* configuration) = 0;
    virtual uint32_t InternalConfigDataChanged() = 0;
    virtual bool SetSimulationFlag(bool on) = 0;
    virtual void SetStorageShort(uint16_t value) = 0;
    virtual void SetReservedByFunction(const CString& text) = 0;
    virtual void SetInstanceName(const CString& name) = 0;
    virtual bool IsValidInstanceName(const CString& name) = 0;
    virtual void SetSaveDateNow() = 0;
    virtual void SetSaveDate(const TimeValue& date) = 0;
    virtual void SetUnitKind(uint32_t kind) = 0;
    virtual void SetHWTypeGuid(const GUID& guid) = 0;
    virtual void SetHWTypeIdentifier(const HWTypeIdentifier& identifier) = 0;
    virtual uint32_t SetRedundancyState(uint32_t state) = 0;
    virtual void MarkSettingsChanged() = 0;
    virtual void SaveHWTypeInfo(bool simulate) = 0;

    // ---- The tree ----
    // 1000 without an out-parameter; 2002 and null without a parent.
    virtual uint32_t GetParentUnit(IHWUnit** parent) = 0;
    virtual uint32_t GetNumberOfChildUnits() = 0;
    virtual IHWUnit* GetChildUnitAtIndex(uint32_t index) = 0;
    virtual IHWUnit* FindChildAtPosition(uint16_t position) = 0;
    virtual IHWUnit* FindChildAtBackupPosition(uint16_t position) = 0;
    virtual bool GetChildIndex(IHWUnit* child, uint32_t& index) = 0;
    virtual bool RemoveChildUnit(IHWUnit* child) = 0;
    virtual uint32_t GetNextSiblingUnit(IHWUnit** sibling) = 0;
    virtual uint32_t CutHWUnits() = 0;
    virtual uint32_t PasteHWUnit(IHWUnit* parent, uint16_t position, bool force) = 0;
    virtual uint32_t PasteHWUnitWithPartner(IHWUnit* parent, uint16_t position, bool allowOccupied) = 0;
    virtual uint32_t PasteRedundantHWUnit(IHWUnit* parent, uint16_t position, uint16_t backupPosition,
                                          bool allowOccupied) = 0;
    virtual bool AddHWUnit(uint16_t position, IHWTypeInfo* type, uint16_t backupPosition) = 0;
    virtual IHWUnit* CreateHWUnitRec(IHWTypeInfo* childType, uint32_t& status) = 0;
    virtual IHWUnit* CreateChildUnit(IHWTypeInfo* type) = 0;
    virtual IHWUnit* CreateChildUnitAtPosition(uint16_t position) = 0;
    virtual void LinkToHWTypeInfo() = 0;
    virtual void UnlinkHWTypeInfo() = 0;
    virtual void SortChildUnits() = 0;
    virtual bool MoveToPositionIsValid(uint16_t position) = 0;
    virtual bool IsConfigOnDemand() = 0;
    virtual uint32_t GetHWTypeDescription(CString& description) = 0;
    virtual bool HasInterfaceRole() = 0;
    virtual void MarkChangedAlias() = 0;
    // The unit and its subtree; nothing is written without a stream.
    virtual void Print(FILE* stream) = 0;
    virtual bool Accept(IHWUnitVisitor& visitor) = 0;

    // ---- Change stamps and reservation ----
    virtual ChangeStamp GetHWStructureTS() = 0;
    virtual void MarkChanged() = 0;
    virtual void SetHWStructureTS(const ChangeStamp::ChangeTime& time) = 0;
    virtual ChangeStamp GetHWSettingsTS() = 0;
    virtual void MarkSettingsStampChanged() = 0;
    virtual void SetHWSettingsTS(const ChangeStamp::ChangeTime& time) = 0;
    virtual Reservable* GetReservableFromIHWUnit() = 0;
    virtual Reservable* GetReservable() = 0;
    virtual bool HasPermission(int32_t operation) = 0;
};

} // namespace CC_Objects
