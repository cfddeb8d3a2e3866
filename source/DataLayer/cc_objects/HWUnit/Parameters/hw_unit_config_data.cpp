// A unit's configuration data: a data block of its type's configuration description into which the
// values of the unit's I/O-data parameters are packed bit by bit, as the controller's I/O unit reads
// them.

#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"

#include "runtime/base/hw_address.h"
#include "runtime/base/numeric_helpers.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_accessor_status.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_configuration_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_parameters_legacy.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Accessors/hwd_redundancy.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit_result_codes.h"

#include <string>

namespace {

// Placement flags of a parameter's field.
constexpr uint32_t kFieldWord = 0x0001;
constexpr uint32_t kFieldByte = 0x0002;
constexpr uint32_t kFieldByteOffset = 0x0008;
constexpr uint32_t kFieldRightShift = 0x0020;
constexpr uint32_t kFieldSwapped = 0x0040;
constexpr uint32_t kFieldScaleToRange = 0x0080;
constexpr uint32_t kFieldInt = 0x0100;
constexpr uint32_t kFieldReal = 0x0200;
constexpr uint32_t kFieldIntel = 0x0800;
constexpr uint32_t kFieldString = 0x1000;

constexpr int32_t kSafeStateOfValue = 1;
constexpr int32_t kLegacyOfValue = 1;
// Statuses of the packing (the hardware definitions' numbers).
constexpr uint32_t kPackNoValue = 1002;
constexpr uint32_t kPackFieldTooShort = 2004;
constexpr uint32_t kPackForbiddenChar = 2;

uint32_t SwapLowBytes(uint32_t word) {
    return (word & 0xFFFF0000U) | ((word & 0xFF) << 8) | ((word >> 8) & 0xFF);
}

uint32_t ToNetworkOrder(uint32_t word) {
    return ((word & 0xFF) << 24) | ((word & 0xFF00) << 8) | ((word >> 8) & 0xFF00) | (word >> 24);
}

// The low bytes of the word, least significant first, combined into the buffer.
void Combine(uint8_t* at, uint32_t word, int bytes, bool exclusive) {
    for (int i = 0; i < bytes; ++i) {
        const auto byte = static_cast<uint8_t>(word >> (8 * i));
        at[i] = exclusive ? static_cast<uint8_t>(at[i] ^ byte) : static_cast<uint8_t>(at[i] | byte);
    }
}

} // namespace

uint32_t CCO_HWUnit::GetConfigurationData(const uint8_t* selector, uint8_t cigioIndex, uint8_t** bytes,
                                          uint8_t* count) {
    IHWDConfigurationInfo* info = CHWDConfigurationInfo::GetInstance();
    HWConfigInfo* config = info->GetConfigInfo(m_pHWTypeInfo, selector != nullptr && *selector != 0);
    uint32_t status = kHWDNoCIGIOConnData;
    uint8_t* data = nullptr;
    uint8_t length = 0;
    if (config != nullptr)
        status = info->GetCIGIOData(config, cigioIndex, &data, &length);
    if (bytes != nullptr)
        *bytes = data;
    if (count != nullptr)
        *count = length;
    if (status == kHWDOk && count != nullptr) {
        const uint32_t packed = GetUserDefinedValues(kParamTypeCIGIOData, data, length, false, cigioIndex);
        if (packed != kHWUnitOk)
            return packed;
    }
    return MapHWDResultCode(&status);
}

uint32_t CCO_HWUnit::GetUserDefinedValues(int32_t kind, uint8_t* buffer, uint16_t size, bool littleEndian,
                                          uint8_t cigioIndex) {
    IHWDParameters* parameters = CHWDParameters::GetInstance();
    // The redundant partner's marker bit; a marker outside the buffer is left out.
    uint16_t markerOffset = 0, markerBit = 0, markerPackage = 0;
    if (IsRedundant() &&
        CHWDRedundancy::GetInstance()->GetCIGIOData(m_pHWTypeInfo, markerOffset, markerBit, markerPackage) &&
        markerPackage == cigioIndex && markerOffset < size && markerBit < 8)
        buffer[markerOffset] = static_cast<uint8_t>(buffer[markerOffset] | (1U << markerBit));

    uint32_t status = kHWDOk;
    for (HWParamInfo* param = parameters->GetFirst(m_pHWTypeInfo); param != nullptr && status == kHWDOk;
         param = parameters->GetNext(param)) {
        if (parameters->GetParamType(param) != kind || parameters->GetCIGIOIndex(param) != cigioIndex)
            continue;
        const uint32_t index = parameters->GetIndex(param);
        if (index >= m_UserDataValues.size() || m_UserDataValues[index].GetType() == kUserValueNone) {
            status = kPackNoValue;
            break;
        }
        CCO_HWUserDataValue& stored = m_UserDataValues[index];
        const uint32_t flags = parameters->GetParamFlags(param, status);
        if (status != kHWDOk)
            break;
        uint32_t offset = parameters->GetOffset(param);
        const uint16_t bitOffset = parameters->GetBitOffset(param);
        if ((flags & kFieldByteOffset) == 0)
            offset *= 2;
        const int32_t type = stored.GetType();
        const pString text = type == kUserValueString ? stored.GetStringValue() : nullptr;
        uint32_t fieldSize = 2;
        if ((flags & kFieldByte) != 0)
            fieldSize = 1;
        else if ((flags & (kFieldInt | kFieldReal)) != 0)
            fieldSize = 4;
        else if ((flags & kFieldString) != 0)
            fieldSize = text != nullptr ? StringMaxLength(text) : 0;
        if (offset + fieldSize > size) {
            mPrint(2,
                   "Failed to calculate data pointer for UserDefinedValues, data buffer at index %d is too "
                   "short. Actual: %d, Required: %d",
                   static_cast<int>(cigioIndex), static_cast<int>(size),
                   static_cast<int>(offset + fieldSize));
            status = kPackFieldTooShort;
            break;
        }

        // An inverted channel inverts the value that drives it.
        uint32_t value = *stored.GetValuePtr();
        bool hasChannel = false;
        uint32_t channel = 0;
        if (HWxSPInfo* safeState = parameters->GetSafeStateInfo(param)) {
            if (parameters->GetSafeStateType(safeState) == kSafeStateOfValue) {
                hasChannel = true;
                channel = parameters->GetSafeStateChannel(safeState);
            }
        } else {
            IHWDParameters_Legacy* legacy = CHWDParameters_Legacy::GetInstance();
            HWOSPInfo* osp = legacy->GetOSPInfo(param);
            if (osp != nullptr && legacy->GetOSPType(osp) == kLegacyOfValue) {
                uint32_t result = kHWUnitOk;
                channel = FindChannelOfLegacyParam(osp, result);
                status = MapHWResultCode(&result);
                if (status != kHWDOk)
                    break;
                hasChannel = true;
            }
        }
        if (hasChannel && m_InvertedChannels.count(channel) != 0) {
            if (type == kUserValueReal)
                value = FloatToWord(100.0F - WordToFloat(value));
            else if (type == kUserValueBool)
                value = (value & 0xFF) != 0 ? 0 : 1;
        }

        uint32_t result = kHWUnitOk;
        uint32_t word = ConvertToConfigValue(param, type, &value, result);
        if (result == kHWUnitOk) {
            if ((flags & kFieldScaleToRange) != 0) {
                const float configValue = WordToFloat(word);
                uint32_t raw = 0;
                ScaleToRawValue(raw, param, &configValue, result);
                word = raw;
            } else if (type == kUserValueReal && (flags & kFieldReal) == 0) {
                word = static_cast<uint32_t>(RoundHalfEven(WordToFloat(word)));
            }
        }
        status = MapHWResultCode(&result);
        if (status != kHWDOk)
            break;

        if (bitOffset != 0 && (flags & kFieldRightShift) != 0)
            word = bitOffset < 32 ? word >> bitOffset : 0;
        else
            word = bitOffset < 32 ? word << bitOffset : 0;
        if ((flags & kFieldSwapped) != 0)
            word = SwapLowBytes(word);
        if ((flags & kFieldWord) != 0 && !littleEndian)
            word = SwapLowBytes(word);
        if ((flags & (kFieldInt | kFieldIntel)) == kFieldInt ||
            (flags & (kFieldReal | kFieldIntel)) == kFieldReal)
            word = ToNetworkOrder(word);

        uint8_t* at = buffer + offset;
        if (type == kUserValueBool) {
            Combine(at, word, (flags & kFieldByte) != 0 ? 1 : 2, true);
        } else if ((flags & kFieldByte) != 0) {
            Combine(at, word, 1, false);
        } else if ((flags & kFieldWord) != 0) {
            Combine(at, word, 2, false);
        } else if ((flags & (kFieldInt | kFieldReal)) != 0) {
            Combine(at, word, 4, false);
        } else if ((flags & kFieldString) != 0 && text != nullptr) {
            const char* characters = StringTextPtr(text);
            for (uint16_t i = 0; i < StringLength(text); ++i) {
                const auto c = static_cast<unsigned char>(characters[i]);
                if (c < 0x20 || c > 0x7E) {
                    CHWAddress address;
                    GetHWAddress(address);
                    const std::string shown(characters, StringLength(text));
                    mPrint(0,
                           "GetUserDefinedValues: String \"%s\" rejected due to forbidden character '%c' for "
                           "unit "
                           "at position %s",
                           shown.c_str(), static_cast<char>(c), address.ToString().c_str());
                    status = kPackForbiddenChar;
                    break;
                }
                at[i] = c;
            }
        }
    }
    return MapHWDResultCode(&status);
}
