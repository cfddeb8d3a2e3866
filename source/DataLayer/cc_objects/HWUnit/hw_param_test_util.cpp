#include "source/DataLayer/cc_objects/HWUnit/hw_param_test_util.h"

#include "runtime/base/list.h"
#include "runtime/base/pstring.h"

#include <cstring>

namespace hw_model_testing {

namespace {

void* NamesList(const std::vector<const char*>& names) {
    if (names.empty())
        return nullptr;
    void* list = nullptr;
    __NewList(0, &list);
    for (const char* name : names)
        AddStringToList(name, list);
    return list;
}

HWParVal* ValueSet(HWUnitInfo* record, const ParamDef& def, uint32_t index) {
    switch (def.dataType) {
    case kParamInt:
    case kParamReal:
        return AddLimitsParVal(record, index, def.dataType, "", def.limits);
    case kParamEnum: {
        std::vector<EnumValue> values;
        for (const EnumDef& e : def.entries)
            values.push_back({__CreateString(0, e.text), e.value, NamesList(e.compatible)});
        return AddEnumParVal(record, index, "", static_cast<uint32_t>(values.size()), values.data());
    }
    case kParamEnumRange: {
        std::vector<EnumRangeValue> values;
        for (const RangeDef& r : def.ranges)
            values.push_back({__CreateString(0, r.text), 0, r.rangeMax, r.rangeMin, r.overFlow, r.underFlow,
                              0, 0, r.bipolar, nullptr});
        return AddEnumRangeParVal(record, index, "", static_cast<uint32_t>(values.size()), values.data());
    }
    default:
        return nullptr;
    }
}

} // namespace

void AddParams(HWUnitInfo* record, const std::vector<ParamDef>& params) {
    for (const ParamDef& def : params) {
        const uint32_t index = record->NrOfParameters;
        HWDefaultValue initial{};
        if (def.dataType == kParamString) {
            initial.String = __NewString(0, def.stringMax);
            BufferToString(def.text, static_cast<int32_t>(std::strlen(def.text)), initial.String);
        } else {
            initial.Value = def.value;
        }
        HWOSPInfo* legacy = def.legacyType >= 0
                                ? NewHWOSPInfo(def.legacyType, 3, "", def.legacyValue, def.legacyBit)
                                : nullptr;
        HWxSPInfo* safeState =
            def.safeStateType >= 0 ? NewHWxSPInfo(def.safeStateType, 3, def.safeStateChannel) : nullptr;
        HWParamInfo* param = AddHWParamInfo(record, def.name, NamesList(def.compatible), "", initial,
                                            def.dataType, 0, def.flags, def.corresponding, def.compileType,
                                            def.paramType, index, def.number, def.code, legacy, safeState);
        param->Index = index;
        param->puHWParVal = ValueSet(record, def, index);
        ++record->NrOfParameters;
    }
}

void AddChannels(HWUnitInfo* record, const std::vector<ChannelDef>& channels, bool namesIdentify) {
    record->ChannelNamesAreIdentifiers = namesIdentify ? 1 : 0;
    for (const ChannelDef& def : channels) {
        AddHWChannelInfo(record, def.number, def.name, NamesList(def.compatible), def.hidden, 0, def.kind,
                         def.routine, static_cast<uint16_t>(def.copy.size()), def.copy.data(), 0, nullptr, 0,
                         0);
        ++record->NrOfChannels;
    }
}

std::function<void(HWUnitInfo*)> WithParams(std::vector<ParamDef> params) {
    return [params = std::move(params)](HWUnitInfo* record) { AddParams(record, params); };
}

} // namespace hw_model_testing
