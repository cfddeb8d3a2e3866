#pragma once
// The parsed form of one hardware unit type: a tree of typed-heap records rooted in an HWUnitInfo,
// built by the hardware definition parser, walked by the unit CRC and read by the accessors. Records
// are plain data told apart by their element type; "pu" fields reference another record, "p" fields
// own an object or point back, "l" fields are list heads.

#include "runtime/base/guid.h"
#include "runtime/base/pstring.h"

#include <cstdint>
#include <set>
#include <vector>

class CHWTypeInfo;
class CString;
class HWTypeIdentifier;
class IHWTypeInfo;

// Positions of sub-units, ascending and unique.
using HWPositionSet = std::set<uint16_t>;

// One allowed sub-unit type of a unit; the table holding it owns pHWUnitID.
struct SubUnitType {
    HWTypeIdentifier* pHWUnitID = nullptr;
    uint16_t Instances = 0;
    HWPositionSet Positions;
    HWPositionSet DefaultPositions; // the fixed positions among them
    HWPositionSet FixedPositions;
};
using SubUnitTypes = std::vector<SubUnitType>;

struct AutoAttachEntry {
    GUID SubTypeGUID;
    HWPositionSet Positions;
};
struct AutoAttachInfo {
    std::vector<AutoAttachEntry> AutoAttachEntries; // file order
    GUID AutoAttachTo;
};

// ---- Channels ----

struct HWExclChannels {
    uint16_t NrOfExclChannels;
    uint16_t ExclChannels[];
};

// Channel data types.
enum HWChannelDataType : int32_t {
    kChannelBoolIn = 0,
    kChannelBoolOut = 1,
    kChannelIntIn = 2,
    kChannelIntOut = 3,
    kChannelRealIn = 4,
    kChannelRealOut = 5,
    kChannelStatusIn = 6,
    kChannelDWordIn = 8,
    kChannelDWordOut = 9,
};
inline constexpr uint16_t kMaxCopyParameters = 25;

struct HWChannelInfo {
    uint16_t Number;
    pString ChannelName;
    void* lCompatibleStrings; // pStrings
    uint8_t Hidden;
    uint16_t ConflictInfo;
    int32_t DataType;
    uint32_t Routine;
    uint16_t NrOfCopyParameters;
    uint16_t TaskRestrictionGroup;
    int32_t SIL;
    HWExclChannels* pExclChannels;
    uint32_t CopyParameters[];
};

// ---- Parameters and their value sets ----

// Data types of parameters and value sets.
enum HWParamDataType : int32_t {
    kParamBool = 1,
    kParamInt = 2,
    kParamReal = 3,
    kParamEnum = 4,
    kParamEnumRange = 5,
    kParamString = 6,
    kParamEnumControl = 7,
};

struct HWLimits {
    uint32_t Min;
    uint32_t Max;
    uint32_t ConfigMin;
    uint32_t ConfigMax;
};
struct EnumValue {
    pString Text;
    uint32_t Value;
    void* lCompatibleStrings;
};
struct EnumRangeValue {
    pString Text;
    uint32_t Value;
    uint16_t RangeMax;
    uint16_t RangeMin;
    uint16_t OverFlowBound;
    uint16_t UnderFlowBound;
    uint16_t MalfunctionHigh;
    uint16_t MalfunctionLow;
    uint8_t Bipolar;
    void* lCompatibleStrings;
};
struct EnumControlValue {
    pString Text;
    uint32_t Value;
    uint32_t Control; // 0 hold last value, 1 use safe value, 2 reset value
    void* lCompatibleStrings;
};

// A value set of lSystemData; its values follow the record (see the accessors below).
struct HWParVal {
    uint32_t ParValIndex;
    int32_t DataType;
    pString UnitText;
    uint32_t NrOfValues;
};
inline HWLimits* ParValLimits(HWParVal* parVal) {
    return reinterpret_cast<HWLimits*>(parVal + 1);
}
inline EnumValue* ParValEnumValues(HWParVal* parVal) {
    return reinterpret_cast<EnumValue*>(parVal + 1);
}
inline EnumRangeValue* ParValEnumRangeValues(HWParVal* parVal) {
    return reinterpret_cast<EnumRangeValue*>(parVal + 1);
}
inline EnumControlValue* ParValEnumControlValues(HWParVal* parVal) {
    return reinterpret_cast<EnumControlValue*>(parVal + 1);
}

struct HWParamCode {
    uint16_t Offset;     // at most 255
    uint16_t BitOffset;  // at most 15
    uint16_t CIGIOIndex; // at most 255
    uint32_t ParamFlags;
};
struct HWOSPInfo {
    int32_t OSPType; // 0 control, 1 value
    int32_t OSPRef;  // 1 connection, 2 unit, 3 channel
    pString OSPRefName;
    uint16_t OSPDataOffset;
    uint16_t OSPDataBitOffset;
};
struct HWxSPInfo {
    int32_t SafeStateType; // 0 control, 1 value
    int32_t SafeStateRef;  // 1 connection, 2 unit, 3 channel
    uint16_t SafeStateChannel;
};
// A string parameter (data type 6) owns its default text; the others keep one 32-bit word.
union HWDefaultValue {
    uint32_t Value;
    pString String;
};

struct HWParamInfo {
    uint32_t Index;
    pString Name;
    void* lCompatibleStrings;
    pString Description;
    HWDefaultValue DefaultValue;
    int32_t Visibility; // 0, 1 hidden, 2 external visible, 3 read-only visible
    uint8_t Constant;
    uint8_t IsComputed;
    uint8_t HideFromPH;
    uint8_t UseInComputation;
    uint8_t ChangeRequiresRestart;
    uint16_t Corresponding; // 0xFFFF when absent
    int32_t CompileType;
    int32_t DataType;
    int32_t ParamType;
    uint32_t ParValIndex;
    HWParVal* puHWParVal; // linked by the validation, not owned
    uint32_t ParamNumber;
    HWParamCode ParamCode;
    HWOSPInfo* puHWOSPInfo;
    HWxSPInfo* puHWSafeStateInfo;
};
// The flag set the parameter takes, before the validation numbers it.
struct HWParamFlags {
    uint8_t Constant = 0;
    uint8_t IsComputed = 0;
    uint8_t HideFromPH = 0;
    uint8_t UseInComputation = 0;
    uint8_t ChangeRequiresRestart = 0;
};

// ---- Diagnostics ----

struct EnumDiagValue {
    pString Text;
    uint32_t Value;
    uint32_t Action;
    uint32_t StatusBits;
    uint32_t ExtStatusBits;
};
// The data type of every diagnostic value list and of the diagnostics channels that use one.
inline constexpr int32_t kDiagEnumDiag = 4;

struct HWDiagVal {
    uint32_t DiagValueIndex;
    int32_t DataType; // always kDiagEnumDiag
    uint32_t DiagDataSize;
    uint32_t NrOfValues;
    EnumDiagValue Values[];
};
struct HWDiagInfo {
    uint16_t Number;
    pString Text;     // nil in parsed records
    pString UnitText; // nil in parsed records
    uint8_t Hidden;
    int32_t DataType; // 1 BOOL, 2 INT, 3 REAL, 4 ENUMDIAG
    uint32_t DiagValueIndex;
    uint32_t DiagAreaOffset[3];
    HWDiagVal* puHWDiagVal; // linked by the validation for data type 4, not owned
    int32_t CompileRule;
};

// ---- Configuration data ----

struct HWByteData {
    uint8_t Length;
    uint8_t Data[];
};
inline constexpr int kMaxCIGIOPackages = 255;
struct HWCIGIOConnData {
    HWByteData* Packages[kMaxCIGIOPackages];
    uint8_t NrOfPackages;
    uint8_t SynchronizeDataExchange;
};
struct HWWordEntry {
    uint16_t InitialValue;
    uint16_t WordOffset;
};
struct HWWord {
    uint32_t NrOfValues;
    HWWordEntry Values[];
};
struct HWByteEntry {
    uint8_t InitialValue;
    uint16_t ByteOffset;
};
struct HWByte {
    uint32_t NrOfValues;
    HWByteEntry Values[];
};
// Area types.
inline constexpr int32_t kByteArea = 0;
inline constexpr int32_t kWordArea = 1;

struct HWConfigInfo {
    uint16_t ModuleKey;
    int32_t InAreaType;
    uint16_t InAreaSize;
    uint16_t InSubAreaOffset;
    uint16_t InSubAreaSize;
    int32_t OutAreaType;
    uint16_t OutAreaSize;
    uint16_t OutSubAreaOffset;
    uint16_t OutSubAreaSize;
    void* puInValues; // an HWWord or an HWByte each
    void* puOutValues;
    void* puConfValues;
    HWCIGIOConnData* puHWCIGIOConnData;
    uint8_t EmptyConfig;
};
// The nine area fields of a configuration record, as the configuration-data section reads them.
struct HWConfigAreas {
    uint16_t ModuleKey = 0;
    int32_t InAreaType = 0;
    uint16_t InAreaSize = 0;
    uint16_t InSubAreaOffset = 0;
    uint16_t InSubAreaSize = 0;
    int32_t OutAreaType = 0;
    uint16_t OutAreaSize = 0;
    uint16_t OutSubAreaOffset = 0;
    uint16_t OutSubAreaSize = 0;
};

// ---- Unit status ----

inline constexpr uint16_t kMaxStatus = 15;
inline constexpr uint16_t kMaxExtStatus = 32;
struct IoUnitStatusEntry {
    uint32_t StatusType;
    uint32_t StatusData[4];
};
struct HWIoUnitStatus {
    uint16_t NrOfStatus;
    uint16_t NrOfExtStatus;
    IoUnitStatusEntry Entries[]; // standard entries first
};
struct UnitStatusTextEntry {
    uint32_t StatusType;
    pString Text;
};
struct HWUnitStatusText {
    uint16_t NrOfStatusTexts;
    uint16_t NrOfExtStatusTexts;
    UnitStatusTextEntry Entries[]; // standard entries first
};
struct SeverityEntry {
    uint32_t StatusBit;
    int32_t Indication;
    int32_t Trigger;
    int32_t Severity;
    int32_t NE107Status;
};
struct HWUnitStatusSeverity {
    int32_t NE107; // 0, 1 single-channel module, 2 standard module
    uint16_t NrOfSeverities;
    SeverityEntry Entries[];
};

// ---- Redundancy, external configuration, positions ----

struct HWRedundancyInfo {
    uint32_t RedundancyIcon; // 38 when absent
    uint32_t Consequence;
    uint8_t SupportSwitchover;
    uint8_t SupportResetBackup;
    uint16_t BackupPositionOffset;
    uint8_t BackupInPair;
    HWByteData* puRedundancyData;
    uint8_t CIGIOData;
    uint16_t CIGIOByteOffset;
    uint16_t CIGIOBitOffset; // at most 7
    uint16_t CIGIOIndex;
    uint8_t UseInComputation;
};
struct HWExtConfigInfo {
    uint8_t ConfigAtDownload;
    uint8_t ConfigOnDemand;
    uint8_t ShowExternalChannelDescriptionColumn;
    uint8_t UseExternalSignalInfo;
};
struct HWPositions {
    uint16_t NrOfPositions;
    uint16_t Positions[];
};
// The explicit sub-unit positions; their count is the unit's NrOfSubUnits.
using HWLogicalVal = uint16_t;

// ---- The unit ----

inline constexpr int32_t kDefaultIconType = 11;
inline constexpr uint32_t kCPUUnitAttribute = 0x8;

struct HWUnitInfo {
    GUID SessionID;
    HWTypeIdentifier* pHWUnitID;
    pString Description;
    pString Information;
    int32_t IconType;
    uint32_t Attributes;
    uint16_t ModuleType;
    uint32_t MaxNrOfHardwareUnits;
    uint32_t MaxNrOfVariableConnections;
    int32_t AutoCreateSubUnits; // 0 or 2 in a finished record
    uint8_t DiscreteNumbering;
    SubUnitTypes* pSubUnitTypes;
    uint16_t NrOfSubUnits;
    HWLogicalVal* puHWLogicalVal;
    HWPositions* puAllowedSiblingPositions;
    uint32_t NrOfChannels;
    uint32_t NrOfParameters;
    uint32_t Interface;
    uint32_t IoSysType;
    uint32_t HWConfig;
    GUID CLSID_Tav;
    GUID CLSID_Ctrl;
    int32_t ConnectType;
    int32_t IOConnect;
    int32_t IOConfig;
    HWIoUnitStatus* puHWIoUnitStatus;
    HWUnitStatusText* puHWUnitStatusText;
    HWUnitStatusSeverity* puHWUnitStatusSeverity;
    HWRedundancyInfo* puHWRedundancyInfo;
    HWExtConfigInfo* puHWExtConfigInfo;
    AutoAttachInfo* pAutoAttachInfo;
    void* lChannelInfo; // HWChannelInfo, ascending Number
    void* lParamInfo;   // HWParamInfo
    void* lSystemData;  // HWParVal and HWDiagVal
    HWConfigInfo* puHWConfigInfo;
    HWConfigInfo* puHWEmptyConfigInfo;
    void* lDiagInfo; // HWDiagInfo
    uint32_t UnitInfoCRC;
    uint32_t HWDCRC;
    uint16_t ModuleOffset;
    int32_t CompileRule;
    CHWTypeInfo* pHWTypeInfo; // the type information that wraps the record, not owned
    uint8_t DownloadNamesForSubUnits;
    uint8_t ChannelNamesAreIdentifiers;
    uint8_t InstanceNameDisable;
    uint8_t BackgroundUnderOverflow;
    // Sub-units shown as upper and lower row instead of by position; no definition keyword sets it yet.
    uint8_t SubUnitDisplayFlag;
    // A flag byte of the unit description that the model asks to be clear; no keyword sets it yet.
    uint8_t UnitFlagByte;
};

// ---- Module lists ----

// Every parsed record of a registered type, ascending by unit identifier.
extern void* lParsedHWUnitInfo;
// Copies of CIGIO packages and of redundancy data handed out by the accessors (HWByteData elements).
extern void* lCIGIODataCopies;
extern void* lRedundancyDataCopies;

// ---- Creating and filling ----
// Texts arrive as zero-terminated texts (nil reads as empty) and are copied into new counted strings;
// arrays are copied. Where ownership passes it says so.

// The identifier passes to the record.
HWUnitInfo* NewHWUnitInfo(HWTypeIdentifier* unitID, const char* description, const char* information,
                          int32_t iconType, uint32_t attributes, uint16_t moduleType,
                          uint32_t maxNrOfHardwareUnits, uint32_t maxNrOfVariableConnections,
                          uint8_t downloadNamesForSubUnits, uint8_t instanceNameDisable);
// The record that stands for a unit of an undefined type: number -1, "Undefined".
HWUnitInfo* CreateUndefinedHWUnitInfo();

void SetInterfaceInfo(HWUnitInfo* unit, uint32_t interfaceCode, uint32_t ioSysType, uint32_t hwConfig,
                      const GUID& clsidTav, const GUID& clsidCtrl);
void SetConnectionInfo(HWUnitInfo* unit, int32_t connectType, int32_t ioConnect, int32_t ioConfig);
void SetDiagnosticsInfo(HWUnitInfo* unit, uint16_t moduleOffset, int32_t compileRule);

// The string list passes to the channel. The channel goes into lChannelInfo by Number; channels with
// equal numbers keep the order they were added in.
HWChannelInfo* AddHWChannelInfo(HWUnitInfo* unit, uint16_t number, const char* channelName,
                                void* compatibleStrings, uint8_t hidden, uint16_t conflictInfo,
                                int32_t dataType, uint32_t routine, uint16_t nrOfCopyParameters,
                                const uint32_t* copyParameters, uint16_t nrOfExclChannels,
                                const uint16_t* exclChannels, uint16_t taskRestrictionGroup, int32_t sil);
// The string list, a string default (data type 6) and the two records pass to the parameter.
HWParamInfo* AddHWParamInfo(HWUnitInfo* unit, const char* name, void* compatibleStrings,
                            const char* description, HWDefaultValue defaultValue, int32_t dataType,
                            int32_t visibility, const HWParamFlags& flags, uint16_t corresponding,
                            int32_t compileType, int32_t paramType, uint32_t parValIndex,
                            uint32_t paramNumber, const HWParamCode& paramCode, HWOSPInfo* ospInfo,
                            HWxSPInfo* safeStateInfo);
HWParVal* AddLimitsParVal(HWUnitInfo* unit, uint32_t parValIndex, int32_t dataType, const char* unitText,
                          const HWLimits& limits);
// Entry texts and string lists pass to the value set.
HWParVal* AddEnumParVal(HWUnitInfo* unit, uint32_t parValIndex, const char* unitText, uint32_t count,
                        const EnumValue* values);
HWParVal* AddEnumRangeParVal(HWUnitInfo* unit, uint32_t parValIndex, const char* unitText, uint32_t count,
                             const EnumRangeValue* values);
HWParVal* AddEnumControlParVal(HWUnitInfo* unit, uint32_t parValIndex, const char* unitText, uint32_t count,
                               const EnumControlValue* values);
// Entry texts pass to the value list.
HWDiagVal* AddHWDiagVal(HWUnitInfo* unit, uint32_t diagValueIndex, uint32_t diagDataSize, uint32_t count,
                        const EnumDiagValue* values);
// The two texts the section read are not kept: both fields stay nil.
HWDiagInfo* AddHWDiagInfo(HWUnitInfo* unit, uint16_t number, const char* text, const char* unitText,
                          uint8_t hidden, int32_t dataType, uint32_t diagValueIndex, uint32_t areaOffset1,
                          uint32_t areaOffset2, uint32_t areaOffset3, int32_t compileRule);
// The three blocks and the connection data pass to the record.
HWConfigInfo* SetHWConfigInfo(HWUnitInfo* unit, const HWConfigAreas& areas, void* inValues, void* outValues,
                              void* confValues, HWCIGIOConnData* cigioConnData, uint8_t emptyConfig);

HWWord* NewHWWord(uint32_t count, const HWWordEntry* entries);
HWByte* NewHWByte(uint32_t count, const HWByteEntry* entries);
// The packages pass to the block; count at most 255.
HWCIGIOConnData* NewHWCIGIOConnData(uint8_t synchronizeDataExchange, HWByteData* const* packages,
                                    uint32_t count);
HWByteData* NewHWByteData(const uint8_t* bytes, uint8_t length);
HWIoUnitStatus* NewHWIoUnitStatus(uint16_t nrOfStatus, const IoUnitStatusEntry* status,
                                  uint16_t nrOfExtStatus, const IoUnitStatusEntry* extStatus);
// The texts pass to the record.
HWUnitStatusText* NewHWUnitStatusText(uint16_t nrOfStatusTexts, const uint32_t* statusTypes,
                                      const pString* texts, uint16_t nrOfExtStatusTexts,
                                      const uint32_t* extStatusTypes, const pString* extTexts);
HWUnitStatusSeverity* NewHWUnitStatusSeverity(int32_t ne107, const uint32_t* statusBits,
                                              const int32_t* indications, const int32_t* triggers,
                                              const int32_t* severities, const int32_t* ne107Status,
                                              uint16_t count);
// The redundancy data passes to the record.
HWRedundancyInfo* NewHWRedundancyInfo(uint32_t redundancyIcon, uint32_t consequence,
                                      uint8_t supportSwitchover, uint8_t supportResetBackup,
                                      uint16_t backupPositionOffset, uint8_t backupInPair,
                                      HWByteData* redundancyData, uint8_t cigioData, uint16_t cigioByteOffset,
                                      uint16_t cigioBitOffset, uint16_t cigioIndex, uint8_t useInComputation);
HWExtConfigInfo* NewHWExtConfigInfo(uint8_t configAtDownload, uint8_t configOnDemand,
                                    uint8_t showExternalChannelDescriptionColumn,
                                    uint8_t useExternalSignalInfo);
HWOSPInfo* NewHWOSPInfo(int32_t ospType, int32_t ospRef, const char* ospRefName, uint16_t ospDataOffset,
                        uint16_t ospDataBitOffset);
HWxSPInfo* NewHWxSPInfo(int32_t safeStateType, int32_t safeStateRef, uint16_t safeStateChannel);
// Nil for an empty set; the caller keeps the set's size in NrOfSubUnits.
HWLogicalVal* NewHWLogicalVal(const HWPositionSet& positions);
HWPositions* NewHWPositions(const HWPositionSet& positions);
// The entries' identifiers pass to the new table.
SubUnitTypes* NewSubUnitTypes(uint32_t count, const SubUnitType* entries);
AutoAttachInfo* NewAutoAttachInfo(const std::vector<AutoAttachEntry>& entries, const GUID& autoAttachTo);
void AddStringToList(const char* text, void* list);

// ---- Releasing ----

// Frees the unit with everything it owns, takes it out of its list and sets *unit to nil. Nothing for
// nil.
void ReleaseHWUnitInfo(HWUnitInfo** unit);
void ReleaseHWParamInfo(HWParamInfo** param);
void ReleaseHWConfigInfo(HWConfigInfo** config);
void ReleaseSystemData(void** list);
void ReleaseNameAndStrings(pString* name, void** list);
// Zeroes and frees every HWByteData of the list; the head stays.
void ReleaseByteDataList(void** list);
void ReleaseCIGIODataCopies();
void ReleaseRedundancyDataCopies();

// ---- Look-ups ----

HWConfigInfo* GetConfigInfo(const HWUnitInfo* unit, uint8_t empty);
// 0 and the text, or 1002 when the unit has no such text. Mode 1 searches the extended texts.
int32_t GetUnitStatusText(const HWUnitInfo* unit, uint32_t statusType, CString& text, int32_t mode);
HWUnitInfo* FirstParsedHWUnitInfo();
void InsertParsedHWUnitInfo(HWUnitInfo* unit);
bool GetPrintHWDAlarmsAndEvents();
HWUnitInfo* GetHWUnitInfo(IHWTypeInfo* typeInfo);
CHWTypeInfo* ToCHWTypeInfo(IHWTypeInfo* typeInfo);
