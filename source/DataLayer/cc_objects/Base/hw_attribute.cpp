#include "source/DataLayer/cc_objects/Base/hw_attribute.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/string_crc.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"
#include "runtime/system/objects/object_operation.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"

#include <cstring>

HWAttribute::HWAttribute(const HWAttribute& other)
    : IHWAttribute(other), m_Max(other.m_Max), m_Min(other.m_Min), m_Fraction(other.m_Fraction),
      m_Unit(other.m_Unit != nullptr ? DuplicateString(0, other.m_Unit) : nullptr),
      m_Reversed(other.m_Reversed) {}

HWAttribute::HWAttribute(float max, float min, int32_t fraction, const std::string& unit, bool reversed)
    : m_Max(max), m_Min(min), m_Fraction(fraction), m_Unit(__CreateString(0, unit.c_str())),
      m_Reversed(reversed) {}

HWAttribute::~HWAttribute() {
    DeleteString(&m_Unit);
}

std::string HWAttribute::GetUnit() {
    return m_Unit != nullptr ? std::string(StringTextPtr(m_Unit), StringLength(m_Unit)) : std::string();
}

CRCResult HWAttribute::AddToCRC(CRC& crc) {
    CRCResult result = crc.AddFloat(m_Max);
    TraceCRCFloat(crc, m_Max, "m_Max");
    if (result != CRC_SUCCESS)
        return result;
    result = crc.AddFloat(m_Min);
    TraceCRCFloat(crc, m_Min, "m_Min");
    if (result != CRC_SUCCESS)
        return result;
    result = crc.AddInt32(m_Fraction);
    TraceCRCInt32(crc, m_Fraction, "m_Fraction");
    if (result != CRC_SUCCESS)
        return result;
    if (m_Unit != nullptr) {
        result = CalcPStringCRC(m_Unit, &crc);
        if (result != CRC_SUCCESS)
            return result;
    }
    result = crc.AddBool(m_Reversed ? 1 : 0);
    TraceCRCBool(crc, m_Reversed, "m_Reversed");
    return result;
}

void HWAttributeObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (operation == kOpDispose) {
        if (*ref != nullptr)
            DeleteString(&static_cast<HWAttribute*>(*ref)->m_Unit);
        return;
    }
    if (*status != kPackOk || (operation != kOpPack && operation != kOpUnpack))
        return;
    if (operation == kOpUnpack && *ref == UnpackPlaceholder())
        *ref = new HWAttribute();
    Assertion(*ref != nullptr, "HWAttribute pack without object");
    auto* attribute = static_cast<HWAttribute*>(*ref);
    auto* seq = static_cast<pByteSeq>(argument);
    PackUnpackReal(&attribute->m_Max, operation, seq, status);
    PackUnpackReal(&attribute->m_Min, operation, seq, status);
    auto fraction = static_cast<uint32_t>(attribute->m_Fraction);
    PackUnpackDWord(&fraction, operation, seq, status);
    attribute->m_Fraction = static_cast<int32_t>(fraction);
    PackUnpackString(&attribute->m_Unit, operation, seq, status);
    PackUnpackBool(&attribute->m_Reversed, operation, seq, status);
}

bool UsesOnlineTableIndex(uint32_t version) {
    return version < 4901 || version == 7204 || (version >= 7460 && version <= 7462);
}
