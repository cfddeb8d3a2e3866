#pragma once
// One unit of a controller's hardware tree: the controller itself (the top unit, owned by the
// controller's hardware configuration) or a module, interface, bus device or sub-module below it (owned
// by its parent). A unit sits at a numbered position under its parent, is bound to the type information
// of its hardware type and keeps its children, its user-defined parameter values, the ranges of its
// analogue channels, its inverted channels, its identity, its instance name and its change stamps.
//
// Units are elements of the typed heap (vCCO_IHWUnit); they are created through IHWUnit_Creator and
// reached through CC_Objects::IHWUnit. The model runs on one thread and takes no locks.

#include "runtime/base/heap.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_user_data_value.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

#include <cstddef>
#include <set>
#include <vector>

class CCO_HWRange;
namespace CC_Objects {
class IHWVarConnection;
}
class GUIDTuple;
struct HWOSPInfo;

// A unit lies at most this many levels below its top unit (the walks up the tree stop there).
inline constexpr int kMaxTreeLevels = 5;

// The stored backup position of a unit that is not one of a redundant pair.
inline constexpr uint16_t kNoBackupPosition = 0xFFFF;

class CCO_HWUnit : public CC_Objects::IHWUnit, public Reservable {
public:
    // The protocol-handler facades of a unit, in the order configuration, I/O access, external
    // configuration.
    struct Facades {
        CPhConfigTav_Facade* configuration = nullptr;
        CPhIOAccessTav_Facade* ioAccess = nullptr;
        CPhExternalConfigTav_Facade* externalConfig = nullptr;
    };

    TYPED_HEAP_ALLOCATION(vCCO_IHWUnit)

    // Without type: bound later (LinkToHWTypeInfo).
    CCO_HWUnit();
    // Bound to the type; the identifier is copied from the given one, else taken from the type.
    CCO_HWUnit(IHWTypeInfo* typeInfo, const HWTypeIdentifier* identifier);
    // A copy of the unit and its whole subtree, each unit with a new identity; see hw_unit.cpp.
    CCO_HWUnit(const CCO_HWUnit& other);
    CCO_HWUnit& operator=(const CCO_HWUnit&) = delete;
    // Deletes the facades and the children, lets go of the type and leaves the parent's child list;
    // never throws.
    ~CCO_HWUnit() override;

    // The unit behind an interface pointer (null for null).
    static CCO_HWUnit* From(CC_Objects::IHWUnit* unit);

    // ---- CC_Objects::IHWUnit ----
    bool IsOnPrescribedPosition() override;
    bool HasSubUnitCreationMode() override;
    void InitializeUserDataValues() override;
    CHWAddress& GetHWAddress(CHWAddress& address) override;
    CHWAddress& GetLogicalHWAddress(CHWAddress& address, uint32_t& status) override;
    void GetChannelLogicalHWAddress(HWChannelInfo* channel, CHWAddress& address) override;
    IHWUnit* GetTopHWUnit() override;
    IHWUnit* FindHWUnitByAddress(const CHWAddress& address) override;
    IHWUnit* FindHWUnitByLogicalAddress(const CHWAddress& address) override;
    bool CanHoldChildType(IHWTypeInfo* childType, uint16_t position) override;
    bool ChildrenAcceptListedPosition(uint16_t value) override;
    bool IsSubUnitOf(IHWUnit* other) override;
    bool CanAddHWUnitOfType(IHWTypeInfo* type, uint16_t position) override;
    bool IsPositionAllowedByParent(uint16_t position) override;
    bool IsPositionValid(uint16_t position) override;
    bool IsChildPositionValid(IHWTypeInfo* childType, uint16_t position) override;
    bool IsPositionDisplayed() override;
    uint16_t GetLogicalPosition(uint32_t& status) override;
    uint16_t GetPosition() override;
    void SetPosition(uint16_t position) override;
    int32_t GetHWUnitBackupPosition() override;
    uint16_t GetLogicalChildPosition(uint16_t position, uint32_t& result) override;
    uint32_t SetHWUnitBackupPosition(int32_t logicalBackupPosition) override;
    bool GetRangeValues(uint16_t channel, float& max, float& min, CString& unit, int32_t& fraction,
                        bool& reversed) override;
    void SetChannelRange(uint16_t channel, float max, float min, const CString& unit, int32_t fraction,
                         bool reversed) override;
    bool IsChannelInverted(uint32_t channel) override;
    void SetChannelInverted(uint32_t channel, bool inverted, uint32_t& result) override;
    HWChannelInfo* GetFirstChannel() override;
    uint32_t GetConfigurationData(const uint8_t* selector, uint8_t cigioIndex, uint8_t** bytes,
                                  uint8_t* count) override;
    uint32_t CheckParamValue(HWParamInfo* param, uint32_t value) override;
    uint32_t& GetConfigValueByNumber(uint32_t& value, uint32_t number, uint32_t& result) override;
    int32_t GetUserValueTypeByNumber(uint32_t number, uint32_t& result) override;
    HWParamInfo* GetFirstUserParameter() override;
    HWParamInfo* GetNextUserParameter(HWParamInfo* previous) override;
    HWParamInfo* FindCorrespondingParam(HWParamInfo* other) override;
    bool MapEnumSelection(uint32_t& index, HWParamInfo* oldParam, HWParamInfo* newParam) override;
    uint32_t SetParamValue(HWParamInfo* param, uint32_t* value, bool notify, bool skipLimits) override;
    uint32_t SetUserDataValue(uint32_t index, uint32_t* value) override;
    uint32_t GetNumberOfUserDataValues() override;
    CC_Objects::IHWUserDataValue* GetUserDataValue(uint32_t index) override;
    bool HasDistinctProtocolHandler() override;
    bool RecreateFacades() override;
    uint32_t GetParameter1000Selection() override;
    uint32_t GetFacadeStatus() override;
    uint16_t GetFirstPosition(uint32_t& status) override;
    uint16_t GetNextPosition(uint16_t position, uint32_t& status) override;
    uint16_t GetPreviousPosition(uint16_t position, uint32_t& status) override;
    uint16_t GetLastPosition(uint32_t& status) override;
    bool HasParametersOrChannels() override;
    bool HasUndefinedType() override;
    bool HasAncestorWithUndefinedType() override;
    bool HasDescendantWithUndefinedType() override;
    IHWTypeInfo* GetSavedHWTypeInfo() override;
    ControlSystem* GetControlSystem() override;
    bool IsRedundant() override;
    bool IsRedundancyType() override;
    bool GetSimulationFlag() override;
    uint16_t GetStorageShort() override;
    uint32_t GetStorageValue() override;
    IHWUnit* GetClassControlRoot() override;
    CPhConfigTav_Facade* GetConfigurationFacade() override;
    CPhIOAccessTav_Facade* GetIOAccessFacade() override;
    CPhExternalConfigTav_Facade* GetExternalConfigFacade() override;
    uint32_t CreateFacade() override;
    uint32_t& GetParamValueCopy(uint32_t& value, HWParamInfo* param, uint32_t& result) override;
    float& GetCurrentParamMinValue(float& value, HWParamInfo* param, uint32_t& result) override;
    float& GetCurrentParamMaxValue(float& value, HWParamInfo* param, uint32_t& result) override;
    bool IsScaledRealParam(HWParamInfo* param, uint32_t& result) override;
    bool UsesRangeBounds() override;
    uint8_t GetTopParameter2000() override;
    IHWUnit* GetIOConnectUnit() override;
    CString GetReservedByFunction() override;
    CString GetInstanceName() override;
    CString GetPrintableInstanceName() override;
    CString GetUnitFileName() override;
    TimeValue GetSaveDate() override;
    uint32_t GetUnitKind() override;
    bool IsKindOne() override;
    bool IsSavedAsEntity() override;
    bool SetSavedAsEntity(bool saved) override;
    CC_Objects::IHWConfiguration* GetHWConfiguration() override;
    void GetInterfaceGuid(GUID& guid) override;
    void GetInterfaceClassGuid(GUID& guid) override;
    GUID GetHWUnitGuid() override;
    void GetParentGuid(GUID& guid) override;
    uint32_t GetHWUnitGuidString(pString text) override;
    GUID GetHWTypeGuid() override;
    HWTypeIdentifier* GetHWTypeIdentifier() override;
    IHWTypeInfo* GetHWTypeInfo() override;
    uint32_t GetRedundancyInfo(uint32_t& state, int32_t& logicalBackupPosition, uint8_t& kind) override;
    bool ShowExternalChannelDescriptionColumn() override;
    bool IsChildPositionFree(uint16_t position) override;
    bool IsFull() override;
    uint32_t GetHWTypeIdentifierKind() override;
    bool HasKindOneAncestorOfClass2(bool includeSelf) override;
    bool TypeUnitInfoFlagClear() override;
    bool IsTopChildAtPositionZero() override;
    bool IsTopChildAtOtherPosition() override;
    bool IsTopHWUnit() override;
    bool HasListedTypeIdentifier() override;
    int32_t GetMaxChannelSize() override;
    bool UseExternalSignalInfo() override;
    void ToLogicalChannelAddress(CHWAddress& address, uint32_t& result) override;
    void SetStorageValue(uint32_t value) override;
    void SetHWUnitGuid(const GUID& guid) override;
    uint32_t SetExternalConfigData(void* data, const GUID& aspect) override;
    void LinkToUndefinedHWTypeInfo() override;
    void SetHWTypeRef(IHWTypeInfo* typeInfo) override;
    void SetConfigurationFacade(CPhConfigTav_Facade* facade) override;
    void SetIOAccessFacade(CPhIOAccessTav_Facade* facade) override;
    void SetExternalConfigFacade(CPhExternalConfigTav_Facade* facade) override;
    void SetParentUnit(IHWUnit* parent) override;
    void SetParentUnitHWConfiguration(CC_Objects::IHWConfiguration* configuration) override;
    uint32_t InternalConfigDataChanged() override;
    bool SetSimulationFlag(bool on) override;
    void SetStorageShort(uint16_t value) override;
    void SetReservedByFunction(const CString& text) override;
    void SetInstanceName(const CString& name) override;
    bool IsValidInstanceName(const CString& name) override;
    void SetSaveDateNow() override;
    void SetSaveDate(const TimeValue& date) override;
    void SetUnitKind(uint32_t kind) override;
    void SetHWTypeGuid(const GUID& guid) override;
    void SetHWTypeIdentifier(const HWTypeIdentifier& identifier) override;
    uint32_t SetRedundancyState(uint32_t state) override;
    void MarkSettingsChanged() override;
    void SaveHWTypeInfo(bool simulate) override;
    uint32_t GetParentUnit(IHWUnit** parent) override;
    uint32_t GetNumberOfChildUnits() override;
    IHWUnit* GetChildUnitAtIndex(uint32_t index) override;
    IHWUnit* FindChildAtPosition(uint16_t position) override;
    IHWUnit* FindChildAtBackupPosition(uint16_t position) override;
    bool GetChildIndex(IHWUnit* child, uint32_t& index) override;
    bool RemoveChildUnit(IHWUnit* child) override;
    uint32_t GetNextSiblingUnit(IHWUnit** sibling) override;
    uint32_t CutHWUnits() override;
    uint32_t PasteHWUnit(IHWUnit* parent, uint16_t position, bool force) override;
    uint32_t PasteHWUnitWithPartner(IHWUnit* parent, uint16_t position, bool allowOccupied) override;
    uint32_t PasteRedundantHWUnit(IHWUnit* parent, uint16_t position, uint16_t backupPosition,
                                  bool allowOccupied) override;
    bool AddHWUnit(uint16_t position, IHWTypeInfo* type, uint16_t backupPosition) override;
    IHWUnit* CreateHWUnitRec(IHWTypeInfo* childType, uint32_t& status) override;
    IHWUnit* CreateChildUnit(IHWTypeInfo* type) override;
    IHWUnit* CreateChildUnitAtPosition(uint16_t position) override;
    void LinkToHWTypeInfo() override;
    void UnlinkHWTypeInfo() override;
    void SortChildUnits() override;
    bool MoveToPositionIsValid(uint16_t position) override;
    bool IsConfigOnDemand() override;
    uint32_t GetHWTypeDescription(CString& description) override;
    bool HasInterfaceRole() override;
    void MarkChangedAlias() override;
    void Print(FILE* stream) override;
    bool Accept(CC_Objects::IHWUnitVisitor& visitor) override;
    ChangeStamp GetHWStructureTS() override;
    void MarkChanged() override;
    void SetHWStructureTS(const ChangeStamp::ChangeTime& time) override;
    ChangeStamp GetHWSettingsTS() override;
    void MarkSettingsStampChanged() override;
    void SetHWSettingsTS(const ChangeStamp::ChangeTime& time) override;
    Reservable* GetReservableFromIHWUnit() override;
    Reservable* GetReservable() override;
    bool HasPermission(int32_t operation) override;

    // ---- Reservable: a unit is reserved under its identity GUID ----
    // The controller's name, then "." and the address when the unit has one.
    void GetReservationName(CString& name) const override;
    Reservable* GetReservationOwner() override;
    void GetGUID(GUID& guid) const override;
    bool IsReservable() const override { return true; }
    // Stored as a document of its own, the unit is reserved on its own.
    bool HasOwnReservation() const override { return m_bSavedAsEntity != 0; }

    // ---- Shared inside the model ----
    // Whether the type offers the position (a stored position, which its topology numbers logically).
    static bool IsPositionOfType(IHWTypeInfo* type, uint16_t position);
    // A missing type information is logged and is an internal error naming the caller.
    void CheckHWTypeInfo(const char* caller);
    // Whether the unit is bound to a type information (the undefined one counts), without the check.
    bool HasHWTypeInfo() const { return m_pHWTypeInfo != nullptr; }
    // Releases the three facades and the three saved ones; 0, or 2016 when that failed.
    uint32_t DeleteAllFacades();
    // Releases the three saved facades.
    void ReleaseFacades();
    // Default range settings for the type's analogue channels; no inverted channels.
    void InitializeChannels();
    // The unit's address of positions (logical numbers when logical is set).
    void BuildHWAddress(CHWAddress& address, bool logical, uint32_t& status);
    // Inserts the unit into the parent's child list, ordered by position (0, 1000, 2007, 2018 or the
    // redundancy role's result).
    uint32_t InsertIntoParent(IHWUnit* parent, uint16_t position);
    // The placement rules of a new child of the type (see hw_unit_tree.cpp); leaveOut is not counted.
    uint32_t CheckSiblingPositionRules(IHWTypeInfo* type, uint16_t position, bool redundant,
                                       uint16_t backupPosition, IHWUnit* leaveOut);
    uint32_t CheckPlacement(IHWTypeInfo* type, uint16_t position, bool redundant, uint16_t backupPosition,
                            IHWUnit* leaveOut);
    uint32_t CheckPositionOccupancy(IHWTypeInfo* type, uint16_t position, bool redundant,
                                    uint16_t backupPosition, IHWUnit* leaveOut);
    // The redundancy state and kind from the type, then the facade of a defined type.
    uint32_t UpdateRedundancyRole();
    // Creates the unit's own three facades.
    uint32_t NewFacadeInstance();
    // The unit and its direct children create their facades.
    void CreateFacadesWithChildren();
    void ReportFacadeCreationFailure();
    // The unit takes its parent's interface (a plain unit below a QCG I/O unit).
    bool InheritsParentInterface();
    // Whether a parent's facade is shared by this unit (both interface units with one interface GUID,
    // or an inheriting unit).
    bool SharesParentFacade();

    // ---- Parameter values ----
    // The parameter of the target type with the parameter's name, else with the first of its compatible
    // names that the target has; null when none matches.
    HWParamInfo* FindParamInType(HWParamInfo* param, IHWTypeInfo* target);
    // The first entry whose text or one of whose compatible texts equals the text, letter case aside.
    bool FindEnumIndexByText(uint32_t& index, const CString& text, HWParamInfo* param);
    // The user value in the configuration's units: 0 or 1, the linear conversion of the definition, the
    // entry's value, or the string word as it is.
    uint32_t ConvertToConfigValue(HWParamInfo* param, int32_t type, const uint32_t* value, uint32_t& result);
    // The configuration value scaled through the selected range to a raw 16-bit value.
    uint32_t& ScaleToRawValue(uint32_t& raw, HWParamInfo* param, const float* configValue, uint32_t& result);
    // The channel a legacy safe-state description points at through its copy parameters.
    uint16_t FindChannelOfLegacyParam(HWOSPInfo* legacy, uint32_t& result);
    // Packs the values of the parameters of the kind and I/O package into the buffer.
    uint32_t GetUserDefinedValues(int32_t kind, uint8_t* buffer, uint16_t size, bool littleEndian,
                                  uint8_t cigioIndex);

    // ---- Carrying values over to another type ----
    // Whether the user-defined values must be converted for the new type.
    static bool ParamDefinitionsDiffer(IHWTypeInfo* oldType, IHWTypeInfo* newType);
    // The values converted to the new type's parameters (matched by name or compatible name).
    void MapUserDataValues(IHWTypeInfo* oldType, IHWTypeInfo* newType,
                           std::vector<CCO_HWUserDataValue>& values);
    // The new type's channel that takes the old one's place; null when there is none.
    static HWChannelInfo* FindMatchingChannel(HWChannelInfo* channel, IHWTypeInfo* oldType,
                                              IHWTypeInfo* newType);
    // Moves the unit's connections, ranges and inverted flags to the channels of the new type.
    void CarryChannelsOver(IHWTypeInfo* oldType, IHWTypeInfo* newType);
    // Exchanges the real type for another, carrying values and channels over.
    void SetTypeInfo(IHWTypeInfo* typeInfo);

    // The bound type information without the trap of GetHWTypeInfo; null while none is bound.
    IHWTypeInfo* GetBoundHWTypeInfo() const { return m_pHWTypeInfo; }
    // The bound type information unless none or the undefined type is bound.
    IHWTypeInfo* GetDefinedHWTypeInfo() const;
    // The configuration of a top unit; null for every other unit.
    CC_Objects::IHWConfiguration* GetParentHWConfiguration() const { return m_pHWConfiguration; }
    const Facades& GetOwnFacades() const { return m_Facades; }
    const std::set<uint32_t>& GetInvertedChannels() const { return m_InvertedChannels; }
    CCO_HWRange* GetRange() const { return m_pHWRange; }
    uint8_t GetRedundancyKind() const { return m_RedundancyKind; }
    uint32_t GetRedundancyState() const { return m_RedundancyState; }
    uint16_t GetStoredBackupPosition() const { return m_BackupPosition; }
    const std::vector<CC_Objects::IHWUnit*>& GetChildUnits() const { return m_ChildUnits; }

    // The storage's status of the unit's own document (1 read or written, 2 refused), and for the top
    // unit the identity of the controller's hardware description document (null when none).
    int32_t GetSourceCodeStatus() const { return m_SourceCodeStatus; }
    void SetSourceCodeStatus(int32_t status) { m_SourceCodeStatus = status; }
    const GUID& GetHWDescriptionGuid() const { return m_HWDescriptionGuid; }
    void SetHWDescriptionGuid(const GUID& guid) { m_HWDescriptionGuid = guid; }

private:
    template <class Facade> Facade* LookUpFacade(Facade* Facades::*own, Facade* (CCO_HWUnit::*inherited)());
    void ResetTimeStamps();
    // Lets go of a type information: a simulation clone is deleted, a shared one told the unit leaves.
    void ReleaseTypeInfo(IHWTypeInfo*& typeInfo);
    void FillUserDataValuesFromType(IHWTypeInfo* typeInfo, std::vector<CCO_HWUserDataValue>& values);
    IHWUnit* FindByAddress(const CHWAddress& address, bool logical);

    CC_Objects::IHWConfiguration* m_pHWConfiguration = nullptr;
    CCO_HWUnit* m_pHWUnitParent = nullptr;
    std::vector<CC_Objects::IHWUnit*> m_ChildUnits;
    uint16_t m_Position = 0;
    IHWTypeInfo* m_pHWTypeInfo = nullptr;
    HWTypeIdentifier* m_pHWTypeIdentifier = nullptr;
    GUID m_HWTypeGuid;
    GUIDTuple* m_pHWUnitGuid = nullptr;
    uint16_t m_BackupPosition = kNoBackupPosition;
    uint32_t m_RedundancyState = 0;
    uint8_t m_RedundancyKind = 0;
    std::vector<CCO_HWUserDataValue> m_UserDataValues;
    CCO_HWRange* m_pHWRange = nullptr;
    std::set<uint32_t> m_InvertedChannels;
    uint32_t m_StorageValue = 0;
    uint8_t m_bSimulation = 0;
    uint16_t m_StorageShort = 0;
    IHWTypeInfo* m_pSavedHWTypeInfo = nullptr;
    Facades m_SavedFacades;
    TimeValue m_SaveDate;
    uint32_t m_UnitKind = 0;
    CString m_ReservedByFunction;
    CString m_InstanceName;
    uint8_t m_bSavedAsEntity = 0;
    Facades m_Facades;
    uint32_t m_FacadeStatus = 0;
    ChangeStamp m_HWStructureTS;
    ChangeStamp m_HWSettingsTS;
    int32_t m_SourceCodeStatus = 0;
    GUID m_HWDescriptionGuid{};
};

// The GUID as "{%08X-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X}".
CString FormatGuidBraced(const GUID& guid);
