#include "source/DataLayer/cc_objects/Online/online_table.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/heap_types.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_control_sys_record.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_online_data.h"
#include "source/ApplicationLayer/io_framework/HWDescription/HWInterface/hw_scio_host_list.h"
#include "source/DataLayer/cc_objects/Base/hw_attribute.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"
#include "source/DataLayer/cc_objects/Connections/ihw_attributes.h"
#include "source/DataLayer/cc_objects/Safety/f_parameters.h"
#include "source/DataLayer/cc_objects/Safety/scio_host_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

static_assert(alignof(trHWOnlineData) <= sizeof(uint32_t), "rows follow the count word");

namespace {

constexpr uint32_t kNoVariableRef = 0xFFFEFFFE;

// The row, or null with the status set and the failure logged.
trHWOnlineData* CheckedRow(uint32_t* table, uint32_t index, const char* accessor, uint32_t& status) {
    if (table == nullptr) {
        mPrint(2, "%s(), eHWParameterNotFound", accessor);
        status = eHWParameterNotFound;
        return nullptr;
    }
    if (index >= *table) {
        mPrint(2, "%s(), eHWIndexOutOfRange. Size=%li, Index=%li", accessor, static_cast<long>(*table),
               static_cast<long>(index));
        status = eHWIndexOutOfRange;
        return nullptr;
    }
    status = eHWOnlineOk;
    return GetOnlineTableRow(table, index);
}

// A getter: the field's value with status, or the failure value.
template <class Value, class Read>
Value GetField(uint32_t* table, uint32_t index, uint32_t* status, const char* accessor, Value failure,
               Read read) {
    uint32_t local = eHWOnlineOk;
    trHWOnlineData* row = CheckedRow(table, index, accessor, local);
    if (status != nullptr)
        *status = local;
    return row != nullptr ? read(*row) : failure;
}

// A setter: the status of the check, the field written when it passed.
template <class Write> uint32_t SetField(uint32_t* table, uint32_t index, const char* accessor, Write write) {
    uint32_t status = eHWOnlineOk;
    if (trHWOnlineData* row = CheckedRow(table, index, accessor, status))
        write(*row);
    return status;
}

// The duplicate replaces the old string; without a duplicate the old string stays and the result is 1.
uint32_t ReplaceString(pString& field, const CountedString* text) {
    if (text == nullptr) {
        DeleteString(&field);
        return eHWOnlineOk;
    }
    pString copy = DuplicateString(0, text);
    if (copy == nullptr)
        return eHWOnlineNoString;
    DeleteString(&field);
    field = copy;
    return eHWOnlineOk;
}

} // namespace

uint32_t* CreateOnlineTable(uint32_t count, bool withStrings) {
    const uint32_t size = sizeof(uint32_t) + count * sizeof(trHWOnlineData);
    auto* table = static_cast<uint32_t*>(NewElem(0, size, 0, vHWOnlineTable));
    InitOnlineTable(table, count, withStrings);
    return table;
}

void InitOnlineTable(uint32_t* table, uint32_t count, bool withStrings) {
    *table = count;
    for (uint32_t i = 0; i < count; ++i) {
        void* place = GetOnlineTableRow(table, i);
        if (withStrings)
            ::new (place) trHWOnlineData(true);
        else
            ::new (place) trHWOnlineData();
    }
}

trHWOnlineData* GetOnlineTableRow(uint32_t* table, uint32_t index) {
    return reinterpret_cast<trHWOnlineData*>(table + 1) + index;
}

trHWOnlineData* CloneOnlineData(const trHWOnlineData* row) {
    if (row == nullptr)
        return nullptr;
    return new trHWOnlineData(*row);
}

bool IsVariableRefValid(const tVariableRef& ref) {
    return ref.POUInstance != 0xFFFF && ref.POUInstance != 0xFFFE;
}

bool IsDirectVariableRef(const tVariableRef& ref) {
    return ref.POUInstance == 0xFFFF && ref.VarOffset != 0xFFFF && ref.VarOffset != 0xFFFE;
}

int32_t GetOnlineTableApplicationNr(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<int32_t>(table, index, status, "GetOnlineTableApplicationNr", 0,
                             [](trHWOnlineData& row) { return row.ApplicationNr; });
}

uint32_t SetOnlineTableApplicationNr(uint32_t* table, uint32_t index, int32_t value) {
    return SetField(table, index, "SetOnlineTableApplicationNr",
                    [value](trHWOnlineData& row) { row.ApplicationNr = value; });
}

int32_t GetOnlineTableDataType(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<int32_t>(table, index, status, "GetOnlineTableDataType", 0,
                             [](trHWOnlineData& row) { return row.DataType; });
}

uint32_t SetOnlineTableDataType(uint32_t* table, uint32_t index, int32_t value) {
    return SetField(table, index, "SetOnlineTableDataType",
                    [value](trHWOnlineData& row) { row.DataType = value; });
}

CHWAddress GetOnlineTableHWAddress(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<CHWAddress>(table, index, status, "GetOnlineTableHWAddress", CHWAddress(),
                                [](trHWOnlineData& row) { return row.HWAddress; });
}

uint32_t SetOnlineTableHWAddress(uint32_t* table, uint32_t index, CHWAddress address) {
    return SetField(table, index, "SetOnlineTableHWAddress",
                    [&address](trHWOnlineData& row) { row.HWAddress = address; });
}

CHWAddress GetOnlineTableLogHWAddress(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<CHWAddress>(table, index, status, "GetOnlineTableLogHWAddress", CHWAddress(),
                                [](trHWOnlineData& row) { return row.LogHWAddress; });
}

uint32_t SetOnlineTableLogHWAddress(uint32_t* table, uint32_t index, CHWAddress address) {
    return SetField(table, index, "SetOnlineTableLogHWAddress",
                    [&address](trHWOnlineData& row) { row.LogHWAddress = address; });
}

CC_Objects::IHWVarConnApplication* GetOnlineTableVarConnAppl(uint32_t* table, uint32_t index,
                                                             uint32_t* status) {
    return GetField<CC_Objects::IHWVarConnApplication*>(table, index, status, "GetOnlineTableVarConnAppl",
                                                        nullptr,
                                                        [](trHWOnlineData& row) { return row.VarConnAppl; });
}

uint32_t SetOnlineTableVarConnAppl(uint32_t* table, uint32_t index,
                                   CC_Objects::IHWVarConnApplication* value) {
    return SetField(table, index, "SetOnlineTableVarConnAppl",
                    [value](trHWOnlineData& row) { row.VarConnAppl = value; });
}

uint32_t GetOnlineTableDirectPtr(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<uint32_t>(table, index, status, "GetOnlineTableDirectPtr", 0,
                              [](trHWOnlineData& row) { return row.DirectPtr; });
}

uint32_t SetOnlineTableDirectPtr(uint32_t* table, uint32_t index, uint32_t value) {
    return SetField(table, index, "SetOnlineTableDirectPtr",
                    [value](trHWOnlineData& row) { row.DirectPtr = value; });
}

uint32_t GetOnlineTableAttributePtr(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<uint32_t>(table, index, status, "GetOnlineTableAttributePtr", 0,
                              [](trHWOnlineData& row) { return row.AttributePtr; });
}

uint32_t SetOnlineTableAttributePtr(uint32_t* table, uint32_t index, uint32_t value) {
    return SetField(table, index, "SetOnlineTableAttributePtr",
                    [value](trHWOnlineData& row) { row.AttributePtr = value; });
}

uint32_t GetOnlineTableVariableRef(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<uint32_t>(table, index, status, "GetOnlineTableVariableRef", kNoVariableRef,
                              [](trHWOnlineData& row) { return row.VariableRef.AsWord(); });
}

uint32_t SetOnlineTableVariableRef(uint32_t* table, uint32_t index, const tVariableRef* ref) {
    return SetField(table, index, "SetOnlineTableVariableRef", [ref](trHWOnlineData& row) {
        if (ref != nullptr)
            row.VariableRef = *ref;
    });
}

uint32_t GetOnlineTableAttributeRef(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<uint32_t>(table, index, status, "GetOnlineTableAttributeRef", kNoVariableRef,
                              [](trHWOnlineData& row) { return row.AttributeRef.AsWord(); });
}

uint32_t SetOnlineTableAttributeRef(uint32_t* table, uint32_t index, const tVariableRef* ref) {
    return SetField(table, index, "SetOnlineTableAttributeRef", [ref](trHWOnlineData& row) {
        if (ref != nullptr)
            row.AttributeRef = *ref;
    });
}

uint32_t GetOnlineTableAckGroup(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<uint32_t>(table, index, status, "GetOnlineTableAckGroup", 0,
                              [](trHWOnlineData& row) { return row.AckGroup; });
}

uint32_t SetOnlineTableAckGroup(uint32_t* table, uint32_t index, uint32_t value) {
    return SetField(table, index, "SetOnlineTableAckGroup",
                    [value](trHWOnlineData& row) { row.AckGroup = value; });
}

pString GetOnlineTableIoTag(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<pString>(table, index, status, "GetOnlineTableIoTag", nullptr,
                             [](trHWOnlineData& row) { return row.IoTag; });
}

uint32_t SetOnlineTableIoTag(uint32_t* table, uint32_t index, const CountedString* text) {
    uint32_t result = eHWOnlineOk;
    const uint32_t status = SetField(table, index, "SetOnlineTableIoTag",
                                     [&](trHWOnlineData& row) { result = ReplaceString(row.IoTag, text); });
    return status != eHWOnlineOk ? status : result;
}

pString GetOnlineTableSignalName(uint32_t* table, uint32_t index, uint32_t* status) {
    return GetField<pString>(table, index, status, "GetOnlineTableSignalName", nullptr,
                             [](trHWOnlineData& row) { return row.SignalName; });
}

uint32_t SetOnlineTableSignalName(uint32_t* table, uint32_t index, const CountedString* text) {
    uint32_t result = eHWOnlineOk;
    const uint32_t status = SetField(table, index, "SetOnlineTableSignalName", [&](trHWOnlineData& row) {
        result = ReplaceString(row.SignalName, text);
    });
    return status != eHWOnlineOk ? status : result;
}

uint32_t SetOnlineTableVarName(uint32_t* table, uint32_t index, const CountedString* text) {
    uint32_t result = eHWOnlineOk;
    const uint32_t status = SetField(table, index, "SetOnlineTableVarName",
                                     [&](trHWOnlineData& row) { result = ReplaceString(row.VarName, text); });
    return status != eHWOnlineOk ? status : result;
}

HWAttribute* GetOnlineTableAttribute(uint32_t* table, uint32_t index) {
    uint32_t status = eHWOnlineOk;
    trHWOnlineData* row = CheckedRow(table, index, "GetOnlineTableAttribute", status);
    Assertion(row != nullptr, "GetOnlineTableAttribute");
    return row->Attribute;
}

void SetOnlineTableAttributeValues(uint32_t* table, uint32_t index, CC_Objects::IHWAttributes* source) {
    uint32_t status = eHWOnlineOk;
    trHWOnlineData* row = CheckedRow(table, index, "SetOnlineTableAttributeValues", status);
    Assertion(row != nullptr, "SetOnlineTableAttributeValues");
    Assertion(row->Attribute == nullptr, "SetOnlineTableAttributeValues, attribute already set");
    row->Attribute = source == nullptr
                         ? new HWAttribute()
                         : new HWAttribute(source->GetMax(), source->GetMin(), source->GetFraction(),
                                           source->GetUnit(), source->GetReversed());
}

CRCResult TraceCRCBytes(const uint8_t* bytes, uint32_t length, CRCResult result, const char* label,
                        const CRC& crc) {
    if (!IsHWCRCTraceOn())
        return result;
    const unsigned value = static_cast<unsigned>(crc.GetCRC());
    if (length == 1) {
        mPrint(3, "UINT8   0x%02x  (\"%s\") CRC=%u", bytes[0], label, value);
    } else if (length == 0) {
        mPrint(3, "A string of length 0 was added.");
    } else {
        char items[200] = "char[]  ";
        std::size_t used = std::strlen(items);
        for (uint32_t i = 0; i < length && i < 10; ++i)
            used += static_cast<std::size_t>(
                std::snprintf(items + used, sizeof items - used, "0x%02x  ", bytes[i]));
        mPrint(3, "%s (\"%s\") CRC=%u", items, label, value);
    }
    return result;
}

namespace {

CRCResult AddTracedSCIOWord(CRC& crc, uint16_t value, const char* label) {
    const CRCResult result = crc.AddUInt16(value);
    if (result == CRC_SUCCESS)
        TraceCRCUInt16(crc, value, label);
    return result;
}

CRCResult AddSCIOHostInfoToCRC(const HWSCIOHostInfo& record, CRC& crc) {
    // A record without block is not one the link step makes; it fails the CRC instead of reading nothing.
    if (record.fParameterBlob == nullptr)
        return CRC_NIL_ARGUMENT;
    const HWFParameterBlob& blob = *record.fParameterBlob;
    CRCResult result =
        TraceCRCBytes(blob.bytes, blob.length, crc.AddUChar(blob.bytes, blob.length), "pFParams->Blob", crc);
    if (result == CRC_SUCCESS)
        result = CalcHWAddressCRC(record.address, crc);
    if (result == CRC_SUCCESS) {
        // A length byte past the field reads no further than the field.
        const auto length = static_cast<uint8_t>(
            std::min<std::size_t>(record.hostIdentifier[0], sizeof record.hostIdentifier - 1));
        const uint8_t* text = record.hostIdentifier + 1;
        result = TraceCRCBytes(text, length, crc.AddUChar(text, length),
                               "reinterpret_cast<unsigned char*>(pHWSCIOHostInfo->ApplicTS.buf)", crc);
    }
    if (result == CRC_SUCCESS)
        result = TraceCRCBytes(&record.applicationSIL, 1, crc.AddUChar(&record.applicationSIL),
                               "&pHWSCIOHostInfo->ApplicSIL", crc);
    static const char* const kWordLabels[] = {"pHWSCIOHostInfo->TaskId",      "pHWSCIOHostInfo->SCIOType",
                                              "pHWSCIOHostInfo->DPMOffsetIn", "pHWSCIOHostInfo->DPMOffsetOut",
                                              "pHWSCIOHostInfo->DPMSizeIn",   "pHWSCIOHostInfo->DPMSizeOut"};
    for (int i = 0; result == CRC_SUCCESS && i < 6; ++i)
        result = AddTracedSCIOWord(crc, record.words[i], kWordLabels[i]);
    return result;
}

} // namespace

CRCResult CalcSCIOHostInfoCRC(const std::list<HWSCIOUnitListElement*>* units, CRC& crc) {
    if (units == nullptr)
        return CRC_NIL_ARGUMENT;
    CRCResult result = CRC_SUCCESS;
    for (const HWSCIOUnitListElement* element : *units) {
        if (element == nullptr || element->hostInfo == nullptr)
            return CRC_NIL_ARGUMENT;
        for (const HWSCIOHostInfo* record : element->hostInfo->records) {
            result = record != nullptr ? AddSCIOHostInfoToCRC(*record, crc) : CRC_NIL_ARGUMENT;
            if (result != CRC_SUCCESS)
                return result;
        }
    }
    return result;
}

void CreateOnlineHash(HWControlSysElement* element, uint32_t buckets) {
    if (element == nullptr)
        return;
    element->m_pOnlineIndex = new OnlineIndex("OnlineHash", buckets);
}

void CreateVarConnHash(HWControlSysElement* element, uint32_t buckets) {
    if (element == nullptr)
        return;
    element->m_pVarConnIndex = new VarConnIndex("VarConnHash", buckets);
}

uint32_t SetOnlineTableIndex(HWControlSysElement* element, const std::string& key, uint32_t row) {
    if (element == nullptr || element->m_pOnlineIndex == nullptr)
        return eHWNoOnlineIndex;
    Assertion(element->m_pOnlineIndex->Find(key) == nullptr, "SetOnlineTableIndex,DuplicateChannel");
    element->m_pOnlineIndex->Insert(new OnlineHashElement(row, key));
    return eHWOnlineOk;
}

int32_t GetOnlineTableIndex(HWControlSysElement* element, const std::string& key, uint32_t* status) {
    uint32_t local = eHWNoOnlineIndex;
    int32_t row = -1;
    if (element != nullptr && element->m_pOnlineIndex != nullptr) {
        const OnlineHashElement* found = element->m_pOnlineIndex->Find(key);
        local = found != nullptr ? eHWOnlineOk : eHWNotInOnlineIndex;
        row = found != nullptr ? static_cast<int32_t>(found->GetRow()) : -1;
    }
    if (status != nullptr)
        *status = local;
    return row;
}
