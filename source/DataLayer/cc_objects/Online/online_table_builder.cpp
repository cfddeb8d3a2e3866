#include "source/DataLayer/cc_objects/Online/online_table_builder.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/hw_address.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_channels.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_control_sys_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_unit_record.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Online/online_table.h"

#include <new>

namespace {

constexpr uint32_t kNoOnlineRowsFlag = 0x10000;
constexpr const char* kFirstFirmwareWithOwnRows = "5.1.47.0";

bool HasNoOnlineRowsFlag(HWUnitRecord* unit) {
    IHWTypeInfo* type = HWIGetUnitHWDInfo(unit);
    return type != nullptr && (CHWDUnitInfo::GetInstance()->GetAttributes(type) & kNoOnlineRowsFlag) != 0;
}

bool IsOutputDataType(uint32_t type) {
    return type == eHWBool_Out || type == eHWInt_Out || type == eHWReal_Out || type == eHWDword_Out;
}

std::string RecordControllerName(const HWControlSysElement* record) {
    return record != nullptr && record->m_pName != nullptr ? std::string(StringTextPtr(record->m_pName))
                                                           : std::string();
}

// The connection registered for the channel's logical address on the record's controller.
bool IsConnected(HWControlSysElement* record, const CHWAddress& logical) {
    int32_t status = 0;
    return CC_Objects::CCO_HWControlSysList::Instance()->GetVarConnection(RecordControllerName(record),
                                                                          &logical, status) != nullptr;
}

uint16_t DataSizeOf(int32_t type) {
    switch (type) {
    case eHWBool_In:
    case eHWBool_Out:
    case eHWInt_In:
    case eHWInt_Out:
    case eHWDword_In:
    case eHWDword_Out:
        return 4;
    case eHWReal_In:
    case eHWReal_Out:
        return 9;
    case eHWStatus_In:
        return 7;
    default:
        AssertFailed("A new datatype has been declared, define it in code!");
    }
}

struct FillState {
    HWControlSysElement* record;
    HWUnitRecord* top;
    const char* firmware;
    uint32_t row = 0;
    uint16_t dataSize = 0;
    pString text = nullptr;
};

uint32_t FillUnit(FillState& state, HWUnitRecord* unit, const CHWAddress& address) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    IHWTypeInfo* type = HWIGetUnitHWDInfo(unit);
    uint32_t* table = HWControlSysElement::GetHWOnlineTable(state.record);
    for (HWChannelInfo* channel = type != nullptr ? channels->GetFirstChannel(type) : nullptr;
         channel != nullptr; channel = channels->GetNextChannel(channel)) {
        CHWAddress hwAddress(address);
        hwAddress.Push(channels->GetChannelNumber(channel));
        CHWAddress logical;
        Assertion(HWIHWAddressToLogical(state.top, hwAddress, logical) == 0,
                  "BuildOnlineTable, logical address");
        Assertion(state.text != nullptr, "BuildOnlineTable, text buffer");
        const std::string logicalText = logical.ToString();
        BufferToString(logicalText.c_str(), static_cast<int32_t>(logicalText.size()), state.text);
        const bool connected = IsConnected(state.record, logical);
        if (!connected && !ChannelNeedsOnlineRowForFirmware(state.top, unit, channel, state.firmware))
            continue;
        const int32_t dataType = static_cast<int32_t>(channels->GetDataType(channel));
        uint32_t status = SetOnlineTableHWAddress(table, state.row, hwAddress);
        if (status == 0)
            status = SetOnlineTableLogHWAddress(table, state.row, logical);
        if (status == 0)
            status = SetOnlineTableDataType(table, state.row, dataType);
        if (status != 0)
            return status;
        if (!connected)
            state.dataSize = static_cast<uint16_t>(state.dataSize + DataSizeOf(dataType));
        ++state.row;
    }
    for (HWUnitRecord* child = unit->firstChild; child != nullptr; child = child->nextSibling) {
        CHWAddress childAddress(address);
        childAddress.Push(child->position);
        Assertion(FillUnit(state, child, childAddress) == 0, "BuildOnlineTable, child");
    }
    return 0;
}

void CountUnit(HWControlSysElement* record, HWUnitRecord* top, HWUnitRecord* unit, uint32_t& units,
               uint32_t& rows, const char* firmware) {
    ++units;
    IHWDChannels* channels = CHWDChannels::GetInstance();
    IHWTypeInfo* type = HWIGetUnitHWDInfo(unit);
    CHWAddress unitLogical;
    HWIGetUnitLogicalAddress(unit, unitLogical);
    for (HWChannelInfo* channel = type != nullptr ? channels->GetFirstChannel(type) : nullptr;
         channel != nullptr; channel = channels->GetNextChannel(channel)) {
        CHWAddress logical(unitLogical);
        logical.Push(channels->GetChannelNumber(channel));
        if (IsConnected(record, logical) || ChannelNeedsOnlineRowForFirmware(top, unit, channel, firmware))
            ++rows;
    }
    for (HWUnitRecord* child = unit->firstChild; child != nullptr; child = child->nextSibling)
        CountUnit(record, top, child, units, rows, firmware);
}

std::list<HWRuntimeListRecord*>*& ListOf(HWControlSysElement* record, bool listB) {
    return listB ? record->m_pRecordListB : record->m_pRecordListA;
}

void AddToRecordList(HWRuntimeListRecord* object, HWControlSysElement* record, bool listB) {
    std::list<HWRuntimeListRecord*>*& list = ListOf(record, listB);
    if (list == nullptr)
        list = new std::list<HWRuntimeListRecord*>();
    list->push_back(object);
}

void DeleteRecordList(HWControlSysElement* record, bool listB) {
    if (record == nullptr)
        return;
    std::list<HWRuntimeListRecord*>* list = ListOf(record, listB);
    while (list != nullptr && !list->empty()) {
        HWRuntimeListRecord* object = list->front();
        list->pop_front();
        delete object;
    }
}

} // namespace

HWControlSysElement* NewHWControlSysElementRecord(const CountedString* controllerName) {
    auto* record = new HWControlSysElement();
    record->m_pName = controllerName != nullptr ? DuplicateString(0, controllerName) : nullptr;
    record->m_Stamp1 = ChangeStamp();
    record->m_Stamp2 = ChangeStamp();
    record->m_Stamp3 = ChangeStamp();
    return record;
}

void CreateOnlineTableOfElement(HWControlSysElement* record, uint32_t rows) {
    DeleteOnlineTable(&record->m_pOnlineTable);
    record->m_pOnlineTable = CreateOnlineTable(rows, true);
}

uint32_t CreateIOBuffer(HWControlSysElement* record, uint32_t size1, uint32_t size2) {
    auto* buffer = new (std::nothrow) HWIOBuffer();
    if (buffer == nullptr)
        return 1;
    buffer->size1 = size1;
    buffer->total = size1 + size2;
    buffer->bytes.assign(buffer->total, 0);
    delete record->m_pIOBuffer;
    record->m_pIOBuffer = buffer;
    return 0;
}

void SetElementStamp1(HWControlSysElement* record, const ChangeStamp& stamp) {
    record->m_Stamp1 = stamp;
}

void SetElementStamp2(HWControlSysElement* record, const ChangeStamp& stamp) {
    record->m_Stamp2 = stamp;
}

void SetElementStamp3(HWControlSysElement* record, const ChangeStamp& stamp) {
    record->m_Stamp3 = stamp;
}

void SetElementValue(HWControlSysElement* record, uint32_t value) {
    record->m_Value = value;
}

void AddToRecordListA(HWRuntimeListRecord* object, HWControlSysElement* record) {
    Assertion(object != nullptr && record != nullptr, "AddToRecordListA");
    AddToRecordList(object, record, false);
}

void AddToRecordListB(HWRuntimeListRecord* object, HWControlSysElement* record) {
    Assertion(object != nullptr && record != nullptr, "AddToRecordListB");
    Assertion(ElemType(record) == vHWControlSysElement, "AddToRecordListB, not a vHWControlSysElement");
    AddToRecordList(object, record, true);
}

void DeleteRecordListA(HWControlSysElement* record) {
    DeleteRecordList(record, false);
}

void DeleteRecordListB(HWControlSysElement* record) {
    DeleteRecordList(record, true);
}

HWApplRecord* FindApplRecordById(HWControlSysElement* record, int32_t identifier) {
    if (record == nullptr || record->m_pApplRecords == nullptr)
        return nullptr;
    for (HWApplRecord* application : *record->m_pApplRecords) {
        const int32_t id = application != nullptr ? application->identifier : -1;
        if (id == identifier)
            return application;
    }
    return nullptr;
}

void FreeApplNameArrays(HWControlSysElement* record) {
    Assertion(record != nullptr, "FreeApplNameArrays");
    if (record->m_pApplRecords != nullptr) {
        for (HWApplRecord* application : *record->m_pApplRecords)
            DeleteNameArray(application->nameArray);
    }
    if (record->m_pRuntime != nullptr)
        DeleteNameArray(record->m_pRuntime->nameArray);
}

uint32_t* GetRuntimeDataArray(HWControlSysElement* record) {
    return record != nullptr && record->m_pRuntime != nullptr ? record->m_pRuntime->dataArray : nullptr;
}

bool ChannelNeedsOnlineRow(HWUnitRecord* top, HWUnitRecord* unit, HWChannelInfo* channel) {
    IHWDChannels* channels = CHWDChannels::GetInstance();
    const uint32_t dataType = channels->GetDataType(channel);
    if (dataType == eHWStatus_In)
        return true;
    const uint32_t kind = channels->GetCopyRoutine(channel);
    if (HasNoOnlineRowsFlag(unit) || kind == 183 || kind == 283 || kind == 783 || kind == 883)
        return false;
    uint32_t status = 0;
    uint32_t mode = HWIGetUnitParamValue(top, kOnlineDataModeParameter, status);
    if (status != 0 || mode >= 4)
        mode = 0;
    switch (mode) {
    case 1:
        return !IsOutputDataType(dataType);
    case 2:
        return IsOutputDataType(dataType);
    case 3:
        return true;
    default:
        return false;
    }
}

bool ChannelNeedsOnlineRowForFirmware(HWUnitRecord* top, HWUnitRecord* unit, HWChannelInfo* channel,
                                      const char* firmwareVersion) {
    if (ChannelNeedsOnlineRow(top, unit, channel))
        return true;
    return CBuildVersion::CompareVersionTexts(firmwareVersion != nullptr ? firmwareVersion : "",
                                              kFirstFirmwareWithOwnRows) == 1 &&
           !HasNoOnlineRowsFlag(unit);
}

void CountOnlineRows(HWControlSysElement* record, HWUnitRecord* top, uint32_t& units, uint32_t& rows,
                     const char* firmwareVersion) {
    units = 0;
    rows = 0;
    if (top != nullptr)
        CountUnit(record, top, top, units, rows, firmwareVersion);
}

uint32_t BuildOnlineTable(HWControlSysElement* record, HWUnitRecord* top, const char* firmwareVersion) {
    FillState state{record, top, firmwareVersion};
    state.text = __NewString(0, 100);
    const uint32_t status = FillUnit(state, top, CHWAddress());
    DeleteString(&state.text);
    if (status != 0)
        return status;
    if (record->m_pRuntime != nullptr)
        HWControlSysElement::FreeDataArray(record->m_pRuntime->dataArray);
    uint32_t result = 0;
    uint32_t* array = HWControlSysElement::NewDataArray(state.dataSize, result);
    if (array == nullptr)
        return 1;
    const uint32_t stored =
        HWControlSysElement::SetRuntimeDataArray(record->m_pRuntime, array, state.dataSize);
    if (stored != 0)
        HWControlSysElement::FreeDataArray(array);
    return stored;
}

uint32_t SetOnlineRowOfVariable(const std::string& addressText, HWControlSysElement* record,
                                const CHWAddress& hwAddress, const tVariableRef* variableRef,
                                const tVariableRef* attributeRef, int32_t applicationNr, int32_t dataType) {
    uint32_t* table = HWControlSysElement::GetHWOnlineTable(record);
    if (table == nullptr)
        return eHWParameterNotFound;
    uint32_t status = 0;
    const int32_t index = GetOnlineTableIndex(record, addressText, &status);
    if (status != 0)
        return status;
    const auto row = static_cast<uint32_t>(index);
    if ((status = SetOnlineTableVariableRef(table, row, variableRef)) != 0)
        return status;
    if ((status = SetOnlineTableAttributeRef(table, row, attributeRef)) != 0)
        return status;
    if ((status = SetOnlineTableApplicationNr(table, row, applicationNr)) != 0)
        return status;
    if ((status = SetOnlineTableHWAddress(table, row, hwAddress)) != 0)
        return status;
    if ((status = SetOnlineTableLogHWAddress(table, row, CHWAddress(addressText))) != 0)
        return status;
    return SetOnlineTableDataType(table, row, dataType);
}

int32_t GetIOTypeOfLogicalAddress(const CountedString* address, HWUnitRecord* top) {
    if (address == nullptr || StringLength(address) == 0)
        return 0;
    const CHWAddress logical(address);
    CHWAddress hwAddress;
    if (HWILogicalAddressToHW(top, logical, hwAddress) != 0)
        return 0;
    const uint16_t number = hwAddress.Pop();
    HWUnitRecord* unit = HWIFindUnitByAddress(top, hwAddress);
    IHWTypeInfo* type = HWIGetUnitHWDInfo(unit);
    if (type == nullptr)
        return 0;
    HWChannelInfo* channel = CHWDChannels::GetInstance()->GetChannelByNumber(type, number);
    return channel != nullptr ? static_cast<int32_t>(CHWDChannels::GetInstance()->GetDataType(channel)) : 0;
}
