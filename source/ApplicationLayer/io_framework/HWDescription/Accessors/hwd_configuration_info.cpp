#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

HWConfigInfo* CheckedConfig(HWConfigInfo* config) {
    Assert(config != nullptr);
    return config;
}

// The input, output or configuration values of a record (0, 1, 2).
void* ValuesOf(const HWConfigInfo* config, uint32_t kind) {
    switch (kind) {
    case 0:
        return config->puInValues;
    case 1:
        return config->puOutValues;
    default:
        return config->puConfValues;
    }
}

struct ValueEntry {
    uint16_t value = 0;
    uint16_t offset = 0;
};

// The entry of a value list, read as the list holds it: a word read of a byte list gives the byte and
// its byte offset, a byte read of a word list the word (cut by the caller) and its word offset.
uint32_t ReadValueEntry(const HWConfigInfo* config, uint32_t index, uint32_t valueList, bool byteOperation,
                        ValueEntry& entry) {
    if (config == nullptr)
        return kHWDMissing;
    const uint32_t first = byteOperation ? kInByteValues : kInWordValues;
    if (valueList < first || valueList > first + 2)
        return kHWDInvalidValueList;
    const void* list = ValuesOf(config, valueList - first);
    if (list == nullptr)
        return byteOperation ? kHWDNoByteValueList : kHWDMissing;
    if (ElemType(list) == vHWByte) {
        const auto* bytes = static_cast<const HWByte*>(list);
        if (index >= bytes->NrOfValues)
            return kHWDIndexOutOfRange;
        entry = {bytes->Values[index].InitialValue, bytes->Values[index].ByteOffset};
    } else {
        const auto* words = static_cast<const HWWord*>(list);
        if (index >= words->NrOfValues)
            return kHWDIndexOutOfRange;
        entry = {words->Values[index].InitialValue, words->Values[index].WordOffset};
    }
    return kHWDOk;
}

// One field of the entry into the caller's out, which stays as it was on failure.
template <class Out>
uint32_t ReadValueField(const HWConfigInfo* config, uint32_t index, uint32_t valueList, bool byteOperation,
                        uint16_t ValueEntry::*field, Out& out) {
    ValueEntry entry;
    const uint32_t status = ReadValueEntry(config, index, valueList, byteOperation, entry);
    if (status == kHWDOk)
        out = static_cast<Out>(entry.*field);
    return status;
}

} // namespace

IHWDConfigurationInfo* CHWDConfigurationInfo::GetInstance() {
    static CHWDConfigurationInfo instance;
    return &instance;
}

uint32_t CHWDConfigurationInfo::GetSynchronizedDataExchange(HWConfigInfo* config, uint8_t& synchronized) {
    if (config == nullptr)
        return kHWDMissing;
    if (config->puHWCIGIOConnData == nullptr)
        return kHWDNoCIGIOConnData;
    synchronized = config->puHWCIGIOConnData->SynchronizeDataExchange;
    return kHWDOk;
}

uint16_t CHWDConfigurationInfo::GetInAreaSize(HWConfigInfo* config) {
    return CheckedConfig(config)->InAreaSize;
}

int32_t CHWDConfigurationInfo::GetInAreaType(HWConfigInfo* config) {
    return CheckedConfig(config)->InAreaType;
}

uint16_t CHWDConfigurationInfo::GetInSubAreaOffset(HWConfigInfo* config) {
    return CheckedConfig(config)->InSubAreaOffset;
}

uint16_t CHWDConfigurationInfo::GetInSubAreaSize(HWConfigInfo* config) {
    return CheckedConfig(config)->InSubAreaSize;
}

uint16_t CHWDConfigurationInfo::GetModuleKey(HWConfigInfo* config) {
    return CheckedConfig(config)->ModuleKey;
}

uint16_t CHWDConfigurationInfo::GetOutAreaSize(HWConfigInfo* config) {
    return CheckedConfig(config)->OutAreaSize;
}

int32_t CHWDConfigurationInfo::GetOutAreaType(HWConfigInfo* config) {
    return CheckedConfig(config)->OutAreaType;
}

uint16_t CHWDConfigurationInfo::GetOutSubAreaOffset(HWConfigInfo* config) {
    return CheckedConfig(config)->OutSubAreaOffset;
}

uint16_t CHWDConfigurationInfo::GetOutSubAreaSize(HWConfigInfo* config) {
    return CheckedConfig(config)->OutSubAreaSize;
}

HWConfigInfo* CHWDConfigurationInfo::GetConfigInfo(IHWTypeInfo* typeInfo, bool emptyConfig) {
    if (typeInfo == nullptr)
        return nullptr;
    return ::GetConfigInfo(typeInfo->GetHWUnitInfoReference(), emptyConfig ? 1 : 0);
}

uint32_t CHWDConfigurationInfo::GetNrOfInitialValues(HWConfigInfo* config, uint32_t valueList) {
    CheckedConfig(config);
    if (valueList > kConfByteValues) {
        mPrint(2, "GetNrOfInitialValues: Invalid value list (%u)", static_cast<unsigned>(valueList));
        return 0;
    }
    const bool bytes = valueList >= kInByteValues;
    const void* list = ValuesOf(config, bytes ? valueList - kInByteValues : valueList);
    if (list == nullptr || ElemType(list) != (bytes ? vHWByte : vHWWord))
        return 0;
    return bytes ? static_cast<const HWByte*>(list)->NrOfValues
                 : static_cast<const HWWord*>(list)->NrOfValues;
}

uint32_t CHWDConfigurationInfo::GetWordInitialValue(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                                    uint16_t& value) {
    return ReadValueField(config, index, valueList, false, &ValueEntry::value, value);
}

uint32_t CHWDConfigurationInfo::GetWordInitialValue(IHWTypeInfo* typeInfo, bool emptyConfig,
                                                    uint32_t valueList, uint32_t index, uint16_t& value) {
    return GetWordInitialValue(GetConfigInfo(typeInfo, emptyConfig), index, valueList, value);
}

uint32_t CHWDConfigurationInfo::GetWordOffset(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                              uint16_t& offset) {
    return ReadValueField(config, index, valueList, false, &ValueEntry::offset, offset);
}

uint32_t CHWDConfigurationInfo::GetWordOffset(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList,
                                              uint32_t index, uint16_t& offset) {
    return GetWordOffset(GetConfigInfo(typeInfo, emptyConfig), index, valueList, offset);
}

uint32_t CHWDConfigurationInfo::GetByteInitialValue(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                                    uint8_t& value) {
    return ReadValueField(config, index, valueList, true, &ValueEntry::value, value);
}

uint32_t CHWDConfigurationInfo::GetByteInitialValue(IHWTypeInfo* typeInfo, bool emptyConfig,
                                                    uint32_t valueList, uint32_t index, uint8_t& value) {
    return GetByteInitialValue(GetConfigInfo(typeInfo, emptyConfig), index, valueList, value);
}

uint32_t CHWDConfigurationInfo::GetByteOffset(HWConfigInfo* config, uint32_t index, uint32_t valueList,
                                              uint16_t& offset) {
    return ReadValueField(config, index, valueList, true, &ValueEntry::offset, offset);
}

uint32_t CHWDConfigurationInfo::GetByteOffset(IHWTypeInfo* typeInfo, bool emptyConfig, uint32_t valueList,
                                              uint32_t index, uint16_t& offset) {
    return GetByteOffset(GetConfigInfo(typeInfo, emptyConfig), index, valueList, offset);
}

uint32_t CHWDConfigurationInfo::GetCIGIOData(HWConfigInfo* config, uint8_t package, uint8_t** data,
                                             uint8_t* length, HWByteData** copy) {
    *data = nullptr;
    *length = 0;
    if (config == nullptr || config->puHWCIGIOConnData == nullptr)
        return kHWDNoCIGIOConnData;
    const HWCIGIOConnData* connData = config->puHWCIGIOConnData;
    if (package >= connData->NrOfPackages)
        return kHWDPackageOutOfRange;
    const HWByteData* source = connData->Packages[package];
    HWByteData* duplicate = NewHWByteData(source->Data, source->Length);
    if (copy != nullptr) {
        *copy = duplicate;
    } else {
        if (lCIGIODataCopies == nullptr)
            __NewList(0, &lCIGIODataCopies);
        Into(duplicate, lCIGIODataCopies);
    }
    *data = duplicate->Data;
    *length = duplicate->Length;
    return kHWDOk;
}
