#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_diagnostics.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

namespace {

// Value entry index of the entry's value list; nil for a nil entry, an entry without value list and an
// index beyond its values.
const EnumDiagValue* ValueOf(const HWDiagInfo* entry, uint32_t index) {
    if (entry == nullptr || entry->puHWDiagVal == nullptr || index >= entry->puHWDiagVal->NrOfValues)
        return nullptr;
    return &entry->puHWDiagVal->Values[index];
}

pString CopyOf(pString text) {
    return text != nullptr ? DuplicateStringTagged(text, 0) : nullptr;
}

} // namespace

IHWDDiagnostics* CHWDDiagnostics::GetInstance() {
    static CHWDDiagnostics instance;
    return &instance;
}

uint32_t CHWDDiagnostics::GetNrOfDiagInfos(IHWTypeInfo* typeInfo) {
    return Cardinality(GetHWUnitInfo(typeInfo)->lDiagInfo);
}

HWDiagInfo* CHWDDiagnostics::GetFirst(IHWTypeInfo* typeInfo) {
    return static_cast<HWDiagInfo*>(First(GetHWUnitInfo(typeInfo)->lDiagInfo));
}

HWDiagInfo* CHWDDiagnostics::GetNext(HWDiagInfo* entry) {
    return entry != nullptr ? static_cast<HWDiagInfo*>(SuccElem(entry)) : nullptr;
}

uint32_t CHWDDiagnostics::GetDiagAreaOffset1(HWDiagInfo* entry) {
    return entry != nullptr ? entry->DiagAreaOffset[0] : 0;
}

uint32_t CHWDDiagnostics::GetDiagAreaOffset2(HWDiagInfo* entry) {
    return entry != nullptr ? entry->DiagAreaOffset[1] : 0;
}

uint16_t CHWDDiagnostics::GetNumber(HWDiagInfo* entry) {
    return entry != nullptr ? entry->Number : 0;
}

int32_t CHWDDiagnostics::GetDataType(HWDiagInfo* entry) {
    return entry != nullptr ? entry->DataType : 0;
}

uint32_t CHWDDiagnostics::GetDiagAreaOffset3(HWDiagInfo* entry) {
    return entry != nullptr ? entry->DiagAreaOffset[2] : 0;
}

pString CHWDDiagnostics::GetText(HWDiagInfo* entry) {
    return entry != nullptr ? CopyOf(entry->Text) : nullptr;
}

pString CHWDDiagnostics::GetUnitText(HWDiagInfo* entry) {
    return entry != nullptr ? CopyOf(entry->UnitText) : nullptr;
}

uint8_t CHWDDiagnostics::IsHidden(HWDiagInfo* entry) {
    return entry != nullptr ? entry->Hidden : 0;
}

uint32_t CHWDDiagnostics::GetDiagDataSize(HWDiagInfo* entry) {
    return entry != nullptr && entry->puHWDiagVal != nullptr ? entry->puHWDiagVal->DiagDataSize : 0;
}

uint32_t CHWDDiagnostics::GetNrOfDiagValues(HWDiagInfo* entry) {
    return entry != nullptr && entry->puHWDiagVal != nullptr ? entry->puHWDiagVal->NrOfValues : 0;
}

uint32_t CHWDDiagnostics::GetValue(HWDiagInfo* entry, uint32_t index) {
    const EnumDiagValue* value = ValueOf(entry, index);
    return value != nullptr ? value->Value : 0;
}

uint32_t CHWDDiagnostics::GetExtStatusBits(HWDiagInfo* entry, uint32_t index) {
    const EnumDiagValue* value = ValueOf(entry, index);
    return value != nullptr ? value->ExtStatusBits : 0;
}

uint32_t CHWDDiagnostics::GetStatusBits(HWDiagInfo* entry, uint32_t index) {
    const EnumDiagValue* value = ValueOf(entry, index);
    return value != nullptr ? value->StatusBits : 0;
}

pString CHWDDiagnostics::GetValueText(HWDiagInfo* entry, uint32_t index) {
    const EnumDiagValue* value = ValueOf(entry, index);
    return value != nullptr ? CopyOf(value->Text) : nullptr;
}

int32_t CHWDDiagnostics::GetCompileRule(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->CompileRule;
}

int32_t CHWDDiagnostics::GetCompileRule(HWDiagInfo* entry) {
    return entry != nullptr ? entry->CompileRule : 0;
}

uint16_t CHWDDiagnostics::GetModuleOffset(IHWTypeInfo* typeInfo) {
    return GetHWUnitInfo(typeInfo)->ModuleOffset;
}
