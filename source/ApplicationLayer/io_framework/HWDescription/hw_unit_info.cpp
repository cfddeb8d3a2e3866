#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <algorithm>
#include <cstring>

void* lParsedHWUnitInfo = nullptr;
void* lCIGIODataCopies = nullptr;
void* lRedundancyDataCopies = nullptr;

namespace {

// A zero-filled record; the typed heap ends the program when it cannot supply one.
template <class T> T* NewRecord(uint32_t type, size_t size = sizeof(T)) {
    void* elem = NewElem(0, static_cast<uint32_t>(size), 0, type);
    if (elem == nullptr)
        return nullptr;
    std::memset(elem, 0, size);
    return static_cast<T*>(elem);
}

pString NewText(const char* text) {
    return __CreateString(0, text != nullptr ? text : "");
}

// A list handed in by the parser, or a new empty one when it had none.
void* OwnedList(void* list) {
    if (list == nullptr)
        __NewList(0, &list);
    return list;
}

template <class Entry>
HWParVal* AddEnumValues(HWUnitInfo* unit, uint32_t parValIndex, int32_t dataType, const char* unitText,
                        uint32_t count, const Entry* values) {
    auto* parVal = NewRecord<HWParVal>(vHWParVal, sizeof(HWParVal) + count * sizeof(Entry));
    if (parVal == nullptr)
        return nullptr;
    parVal->ParValIndex = parValIndex;
    parVal->DataType = dataType;
    parVal->UnitText = NewText(unitText);
    parVal->NrOfValues = count;
    auto* entries = reinterpret_cast<Entry*>(parVal + 1);
    for (uint32_t i = 0; i < count; ++i) {
        entries[i] = values[i];
        entries[i].lCompatibleStrings = OwnedList(values[i].lCompatibleStrings);
    }
    Into(parVal, unit->lSystemData);
    return parVal;
}

} // namespace

HWUnitInfo* NewHWUnitInfo(HWTypeIdentifier* unitID, const char* description, const char* information,
                          int32_t iconType, uint32_t attributes, uint16_t moduleType,
                          uint32_t maxNrOfHardwareUnits, uint32_t maxNrOfVariableConnections,
                          uint8_t downloadNamesForSubUnits, uint8_t instanceNameDisable) {
    auto* unit = NewRecord<HWUnitInfo>(vHWUnitInfo);
    if (unit == nullptr)
        return nullptr;
    unit->IconType = kDefaultIconType;
    unit->HWConfig = 1;
    unit->IOConnect = 1;
    unit->IOConfig = 1;
    unit->ChannelNamesAreIdentifiers = 1;
    unit->BackgroundUnderOverflow = 1;

    unit->pHWUnitID = unitID;
    unit->Description = NewText(description);
    unit->Information = NewText(information);
    unit->IconType = iconType;
    unit->Attributes = attributes;
    unit->ModuleType = moduleType;
    unit->MaxNrOfHardwareUnits = maxNrOfHardwareUnits;
    unit->MaxNrOfVariableConnections = maxNrOfVariableConnections;
    unit->DownloadNamesForSubUnits = downloadNamesForSubUnits;
    unit->InstanceNameDisable = instanceNameDisable;
    __NewList(0, &unit->lChannelInfo);
    __NewList(0, &unit->lParamInfo);
    __NewList(0, &unit->lSystemData);
    __NewList(0, &unit->lDiagInfo);
    return unit;
}

HWUnitInfo* CreateUndefinedHWUnitInfo() {
    HWUnitInfo* unit = NewHWUnitInfo(new HWTypeIdentifier(0xFFFFFFFFu), "Undefined",
                                     "The unit is of an undefined type", 21, 0, 0, 0, 0, 0, 0);
    if (unit != nullptr)
        SetInterfaceInfo(unit, 0, 0, 2, GUID_NULL, GUID_NULL);
    return unit;
}

void SetInterfaceInfo(HWUnitInfo* unit, uint32_t interfaceCode, uint32_t ioSysType, uint32_t hwConfig,
                      const GUID& clsidTav, const GUID& clsidCtrl) {
    unit->Interface = interfaceCode;
    unit->IoSysType = ioSysType;
    unit->HWConfig = hwConfig;
    unit->CLSID_Tav = clsidTav;
    unit->CLSID_Ctrl = clsidCtrl;
}

void SetConnectionInfo(HWUnitInfo* unit, int32_t connectType, int32_t ioConnect, int32_t ioConfig) {
    unit->ConnectType = connectType;
    unit->IOConnect = ioConnect;
    unit->IOConfig = ioConfig;
}

void SetDiagnosticsInfo(HWUnitInfo* unit, uint16_t moduleOffset, int32_t compileRule) {
    unit->ModuleOffset = moduleOffset;
    unit->CompileRule = compileRule;
}

HWChannelInfo* AddHWChannelInfo(HWUnitInfo* unit, uint16_t number, const char* channelName,
                                void* compatibleStrings, uint8_t hidden, uint16_t conflictInfo,
                                int32_t dataType, uint32_t routine, uint16_t nrOfCopyParameters,
                                const uint32_t* copyParameters, uint16_t nrOfExclChannels,
                                const uint16_t* exclChannels, uint16_t taskRestrictionGroup, int32_t sil) {
    auto* channel = NewRecord<HWChannelInfo>(vHWChannelInfo,
                                             sizeof(HWChannelInfo) + nrOfCopyParameters * sizeof(uint32_t));
    channel->Number = number;
    channel->ChannelName = NewText(channelName);
    channel->lCompatibleStrings = OwnedList(compatibleStrings);
    channel->Hidden = hidden;
    channel->ConflictInfo = conflictInfo;
    channel->DataType = dataType;
    channel->Routine = routine;
    channel->NrOfCopyParameters = nrOfCopyParameters;
    channel->TaskRestrictionGroup = taskRestrictionGroup;
    channel->SIL = sil;
    if (nrOfCopyParameters > 0)
        std::memcpy(channel->CopyParameters, copyParameters, nrOfCopyParameters * sizeof(uint32_t));
    channel->pExclChannels = NewRecord<HWExclChannels>(
        vHWExclChannels, sizeof(HWExclChannels) + nrOfExclChannels * sizeof(uint16_t));
    channel->pExclChannels->NrOfExclChannels = nrOfExclChannels;
    if (nrOfExclChannels > 0)
        std::memcpy(channel->pExclChannels->ExclChannels, exclChannels, nrOfExclChannels * sizeof(uint16_t));

    // From the back: after the last channel whose number is not above the new one, so that equal
    // numbers keep the order in which they came.
    void* before = Last(unit->lChannelInfo);
    while (before != nullptr && static_cast<HWChannelInfo*>(before)->Number > number)
        before = PredElem(before);
    IntoAfter(channel, before != nullptr ? before : unit->lChannelInfo);
    return channel;
}

HWParamInfo* AddHWParamInfo(HWUnitInfo* unit, const char* name, void* compatibleStrings,
                            const char* description, HWDefaultValue defaultValue, int32_t dataType,
                            int32_t visibility, const HWParamFlags& flags, uint16_t corresponding,
                            int32_t compileType, int32_t paramType, uint32_t parValIndex,
                            uint32_t paramNumber, const HWParamCode& paramCode, HWOSPInfo* ospInfo,
                            HWxSPInfo* safeStateInfo) {
    auto* param = NewRecord<HWParamInfo>(vHWParamInfo);
    param->Name = NewText(name);
    param->lCompatibleStrings = OwnedList(compatibleStrings);
    param->Description = NewText(description);
    param->DefaultValue = defaultValue;
    param->Visibility = visibility;
    param->Constant = flags.Constant;
    param->IsComputed = flags.IsComputed;
    param->HideFromPH = flags.HideFromPH;
    param->UseInComputation = flags.UseInComputation;
    param->ChangeRequiresRestart = flags.ChangeRequiresRestart;
    param->Corresponding = corresponding;
    param->CompileType = compileType;
    param->DataType = dataType;
    param->ParamType = paramType;
    param->ParValIndex = parValIndex;
    param->ParamNumber = paramNumber;
    param->ParamCode = paramCode;
    param->puHWOSPInfo = ospInfo;
    param->puHWSafeStateInfo = safeStateInfo;
    Into(param, unit->lParamInfo);
    return param;
}

HWParVal* AddLimitsParVal(HWUnitInfo* unit, uint32_t parValIndex, int32_t dataType, const char* unitText,
                          const HWLimits& limits) {
    auto* parVal = NewRecord<HWParVal>(vHWParVal, sizeof(HWParVal) + sizeof(HWLimits));
    parVal->ParValIndex = parValIndex;
    parVal->DataType = dataType;
    parVal->UnitText = NewText(unitText);
    *ParValLimits(parVal) = limits;
    Into(parVal, unit->lSystemData);
    return parVal;
}

HWParVal* AddEnumParVal(HWUnitInfo* unit, uint32_t parValIndex, const char* unitText, uint32_t count,
                        const EnumValue* values) {
    return AddEnumValues(unit, parValIndex, kParamEnum, unitText, count, values);
}

HWParVal* AddEnumRangeParVal(HWUnitInfo* unit, uint32_t parValIndex, const char* unitText, uint32_t count,
                             const EnumRangeValue* values) {
    return AddEnumValues(unit, parValIndex, kParamEnumRange, unitText, count, values);
}

HWParVal* AddEnumControlParVal(HWUnitInfo* unit, uint32_t parValIndex, const char* unitText, uint32_t count,
                               const EnumControlValue* values) {
    return AddEnumValues(unit, parValIndex, kParamEnumControl, unitText, count, values);
}

HWDiagVal* AddHWDiagVal(HWUnitInfo* unit, uint32_t diagValueIndex, uint32_t diagDataSize, uint32_t count,
                        const EnumDiagValue* values) {
    auto* diagVal = NewRecord<HWDiagVal>(vHWDiagVal, sizeof(HWDiagVal) + count * sizeof(EnumDiagValue));
    diagVal->DiagValueIndex = diagValueIndex;
    diagVal->DataType = kDiagEnumDiag;
    diagVal->DiagDataSize = diagDataSize;
    diagVal->NrOfValues = count;
    std::copy(values, values + count, diagVal->Values);
    Into(diagVal, unit->lSystemData);
    return diagVal;
}

HWDiagInfo* AddHWDiagInfo(HWUnitInfo* unit, uint16_t number, const char* /*text*/, const char* /*unitText*/,
                          uint8_t hidden, int32_t dataType, uint32_t diagValueIndex, uint32_t areaOffset1,
                          uint32_t areaOffset2, uint32_t areaOffset3, int32_t compileRule) {
    auto* diag = NewRecord<HWDiagInfo>(vHWDiagInfo);
    diag->Number = number;
    diag->Hidden = hidden;
    diag->DataType = dataType;
    diag->DiagValueIndex = diagValueIndex;
    diag->DiagAreaOffset[0] = areaOffset1;
    diag->DiagAreaOffset[1] = areaOffset2;
    diag->DiagAreaOffset[2] = areaOffset3;
    diag->CompileRule = compileRule;
    Into(diag, unit->lDiagInfo);
    return diag;
}

HWConfigInfo* SetHWConfigInfo(HWUnitInfo* unit, const HWConfigAreas& areas, void* inValues, void* outValues,
                              void* confValues, HWCIGIOConnData* cigioConnData, uint8_t emptyConfig) {
    auto* config = NewRecord<HWConfigInfo>(vHWConfigInfo);
    config->ModuleKey = areas.ModuleKey;
    config->InAreaType = areas.InAreaType;
    config->InAreaSize = areas.InAreaSize;
    config->InSubAreaOffset = areas.InSubAreaOffset;
    config->InSubAreaSize = areas.InSubAreaSize;
    config->OutAreaType = areas.OutAreaType;
    config->OutAreaSize = areas.OutAreaSize;
    config->OutSubAreaOffset = areas.OutSubAreaOffset;
    config->OutSubAreaSize = areas.OutSubAreaSize;
    config->puInValues = inValues;
    config->puOutValues = outValues;
    config->puConfValues = confValues;
    config->puHWCIGIOConnData = cigioConnData;
    config->EmptyConfig = emptyConfig;
    HWConfigInfo*& slot = emptyConfig == 1 ? unit->puHWEmptyConfigInfo : unit->puHWConfigInfo;
    // A second record of the same kind replaces the first without leaking it.
    ReleaseHWConfigInfo(&slot);
    slot = config;
    return config;
}

HWWord* NewHWWord(uint32_t count, const HWWordEntry* entries) {
    auto* block = NewRecord<HWWord>(vHWWord, sizeof(HWWord) + count * sizeof(HWWordEntry));
    block->NrOfValues = count;
    std::copy(entries, entries + count, block->Values);
    return block;
}

HWByte* NewHWByte(uint32_t count, const HWByteEntry* entries) {
    auto* block = NewRecord<HWByte>(vHWByte, sizeof(HWByte) + count * sizeof(HWByteEntry));
    block->NrOfValues = count;
    for (uint32_t i = 0; i < count; ++i) {
        block->Values[i].InitialValue = entries[i].InitialValue;
        block->Values[i].ByteOffset = entries[i].ByteOffset;
    }
    return block;
}

HWCIGIOConnData* NewHWCIGIOConnData(uint8_t synchronizeDataExchange, HWByteData* const* packages,
                                    uint32_t count) {
    Assert(count <= static_cast<uint32_t>(kMaxCIGIOPackages));
    auto* block = NewRecord<HWCIGIOConnData>(vHWCIGIOConnData);
    if (block == nullptr)
        return nullptr;
    std::copy(packages, packages + count, block->Packages);
    block->NrOfPackages = static_cast<uint8_t>(count);
    block->SynchronizeDataExchange = synchronizeDataExchange;
    return block;
}

HWByteData* NewHWByteData(const uint8_t* bytes, uint8_t length) {
    auto* data = NewRecord<HWByteData>(vHWByteData, sizeof(HWByteData) + length);
    if (data == nullptr)
        return nullptr;
    data->Length = length;
    if (length > 0)
        std::memcpy(data->Data, bytes, length);
    return data;
}

HWIoUnitStatus* NewHWIoUnitStatus(uint16_t nrOfStatus, const IoUnitStatusEntry* status,
                                  uint16_t nrOfExtStatus, const IoUnitStatusEntry* extStatus) {
    auto* record = NewRecord<HWIoUnitStatus>(
        vHWIoUnitStatus, sizeof(HWIoUnitStatus) + (nrOfStatus + nrOfExtStatus) * sizeof(IoUnitStatusEntry));
    record->NrOfStatus = nrOfStatus;
    record->NrOfExtStatus = nrOfExtStatus;
    std::copy(status, status + nrOfStatus, record->Entries);
    std::copy(extStatus, extStatus + nrOfExtStatus, record->Entries + nrOfStatus);
    return record;
}

HWUnitStatusText* NewHWUnitStatusText(uint16_t nrOfStatusTexts, const uint32_t* statusTypes,
                                      const pString* texts, uint16_t nrOfExtStatusTexts,
                                      const uint32_t* extStatusTypes, const pString* extTexts) {
    auto* record = NewRecord<HWUnitStatusText>(
        vHWUnitStatusText,
        sizeof(HWUnitStatusText) + (nrOfStatusTexts + nrOfExtStatusTexts) * sizeof(UnitStatusTextEntry));
    if (record == nullptr)
        return nullptr;
    record->NrOfStatusTexts = nrOfStatusTexts;
    record->NrOfExtStatusTexts = nrOfExtStatusTexts;
    for (uint16_t i = 0; i < nrOfStatusTexts; ++i)
        record->Entries[i] = {statusTypes[i], texts[i]};
    for (uint16_t i = 0; i < nrOfExtStatusTexts; ++i)
        record->Entries[nrOfStatusTexts + i] = {extStatusTypes[i], extTexts[i]};
    return record;
}

HWUnitStatusSeverity* NewHWUnitStatusSeverity(int32_t ne107, const uint32_t* statusBits,
                                              const int32_t* indications, const int32_t* triggers,
                                              const int32_t* severities, const int32_t* ne107Status,
                                              uint16_t count) {
    auto* record = NewRecord<HWUnitStatusSeverity>(vHWUnitStatusSeverity, sizeof(HWUnitStatusSeverity) +
                                                                              count * sizeof(SeverityEntry));
    record->NE107 = ne107;
    record->NrOfSeverities = count;
    for (uint16_t i = 0; i < count; ++i)
        record->Entries[i] = {statusBits[i], indications[i], triggers[i], severities[i], ne107Status[i]};
    return record;
}

HWRedundancyInfo* NewHWRedundancyInfo(uint32_t redundancyIcon, uint32_t consequence,
                                      uint8_t supportSwitchover, uint8_t supportResetBackup,
                                      uint16_t backupPositionOffset, uint8_t backupInPair,
                                      HWByteData* redundancyData, uint8_t cigioData, uint16_t cigioByteOffset,
                                      uint16_t cigioBitOffset, uint16_t cigioIndex,
                                      uint8_t useInComputation) {
    auto* record = NewRecord<HWRedundancyInfo>(vHWRedundancyInfo);
    if (record == nullptr)
        return nullptr;
    record->RedundancyIcon = redundancyIcon;
    record->Consequence = consequence;
    record->SupportSwitchover = supportSwitchover;
    record->SupportResetBackup = supportResetBackup;
    record->BackupPositionOffset = backupPositionOffset;
    record->BackupInPair = backupInPair;
    record->puRedundancyData = redundancyData;
    record->CIGIOData = cigioData;
    record->CIGIOByteOffset = cigioByteOffset;
    record->CIGIOBitOffset = cigioBitOffset;
    record->CIGIOIndex = cigioIndex;
    record->UseInComputation = useInComputation;
    return record;
}

HWExtConfigInfo* NewHWExtConfigInfo(uint8_t configAtDownload, uint8_t configOnDemand,
                                    uint8_t showExternalChannelDescriptionColumn,
                                    uint8_t useExternalSignalInfo) {
    auto* record = NewRecord<HWExtConfigInfo>(vHWExtConfigInfo);
    if (record == nullptr)
        return nullptr;
    record->ConfigAtDownload = configAtDownload;
    record->ConfigOnDemand = configOnDemand;
    record->ShowExternalChannelDescriptionColumn = showExternalChannelDescriptionColumn;
    record->UseExternalSignalInfo = useExternalSignalInfo;
    return record;
}

HWOSPInfo* NewHWOSPInfo(int32_t ospType, int32_t ospRef, const char* ospRefName, uint16_t ospDataOffset,
                        uint16_t ospDataBitOffset) {
    auto* record = NewRecord<HWOSPInfo>(vHWOSPInfo);
    record->OSPType = ospType;
    record->OSPRef = ospRef;
    record->OSPRefName = NewText(ospRefName);
    record->OSPDataOffset = ospDataOffset;
    record->OSPDataBitOffset = ospDataBitOffset;
    return record;
}

HWxSPInfo* NewHWxSPInfo(int32_t safeStateType, int32_t safeStateRef, uint16_t safeStateChannel) {
    auto* record = NewRecord<HWxSPInfo>(vHWxSPInfo);
    record->SafeStateType = safeStateType;
    record->SafeStateRef = safeStateRef;
    record->SafeStateChannel = safeStateChannel;
    return record;
}

HWLogicalVal* NewHWLogicalVal(const HWPositionSet& positions) {
    if (positions.empty())
        return nullptr;
    auto* record = NewRecord<HWLogicalVal>(vHWLogicalVal, positions.size() * sizeof(HWLogicalVal));
    std::copy(positions.begin(), positions.end(), record);
    return record;
}

HWPositions* NewHWPositions(const HWPositionSet& positions) {
    auto* record =
        NewRecord<HWPositions>(vHWPositions, sizeof(HWPositions) + positions.size() * sizeof(uint16_t));
    record->NrOfPositions = static_cast<uint16_t>(positions.size());
    std::copy(positions.begin(), positions.end(), record->Positions);
    return record;
}

SubUnitTypes* NewSubUnitTypes(uint32_t count, const SubUnitType* entries) {
    return new SubUnitTypes(entries, entries + count);
}

AutoAttachInfo* NewAutoAttachInfo(const std::vector<AutoAttachEntry>& entries, const GUID& autoAttachTo) {
    return new AutoAttachInfo{entries, autoAttachTo};
}

void AddStringToList(const char* text, void* list) {
    Into(NewText(text), list);
}
