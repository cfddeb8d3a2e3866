#pragma once
// Tests only: parameters with their value sets and channels with names and copy parameters, added to the
// record of a test type the way the parser and its checks leave them.

#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/HWUnit/Parameters/hw_user_data_value.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace hw_model_testing {

struct EnumDef {
    const char* text;
    uint32_t value = 0;
    std::vector<const char*> compatible = {};
};

struct RangeDef {
    const char* text;
    uint16_t rangeMax = 0;
    uint16_t rangeMin = 0;
    uint16_t overFlow = 0;
    uint16_t underFlow = 0;
    uint8_t bipolar = 0;
};

struct ParamDef {
    const char* name = "P";
    int32_t dataType = kParamInt;
    uint32_t value = 0;         // the default word
    const char* text = nullptr; // a string parameter's default, of maximum stringMax
    int stringMax = 0;
    int32_t paramType = 1; // configuration area; 0 numbered, 4 I/O data
    uint32_t number = 0;
    HWParamCode code{};
    HWLimits limits{};
    std::vector<const char*> compatible = {};
    std::vector<EnumDef> entries = {};
    std::vector<RangeDef> ranges = {};
    uint16_t corresponding = 0xFFFF; // counts among the range parameters
    int32_t safeStateType = -1;      // none
    uint16_t safeStateChannel = 0;
    int32_t legacyType = -1; // none
    uint16_t legacyValue = 0;
    uint16_t legacyBit = 0;
    HWParamFlags flags{};
    int32_t compileType = 0; // 1 set by the hardware configuration
};

struct ChannelDef {
    uint16_t number;
    int32_t kind;
    const char* name = "Ch";
    std::vector<const char*> compatible = {};
    uint8_t hidden = 0;
    uint32_t routine = 1;
    std::vector<uint32_t> copy = {};
};

inline uint32_t IntBits(int32_t value) {
    return static_cast<uint32_t>(value);
}
inline uint32_t RealBits(float value) {
    return FloatToWord(value);
}

// Parameters after those of the record, their user-value indexes counting on.
void AddParams(HWUnitInfo* record, const std::vector<ParamDef>& params);
void AddChannels(HWUnitInfo* record, const std::vector<ChannelDef>& channels, bool namesIdentify);
// For TypeSpec::extend.
std::function<void(HWUnitInfo*)> WithParams(std::vector<ParamDef> params);

} // namespace hw_model_testing
