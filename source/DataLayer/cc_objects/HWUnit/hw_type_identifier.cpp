#include "source/DataLayer/cc_objects/HWUnit/hw_type_identifier.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"

#include <cstring>

static_assert(sizeof(HWTypeIdentifier) == 24, "an identifier element holds 24 bytes");

void* HWTypeIdentifier::operator new(std::size_t size) {
    void* elem = NewElem(0, static_cast<uint32_t>(size), 0, vHWTypeIdentifier);
    std::memset(elem, 0, size);
    return elem;
}

void HWTypeIdentifier::operator delete(void* object) {
    if (object != nullptr)
        FreeElem(&object);
}

HWTypeIdentifier::HWTypeIdentifier(uint32_t number, const GUID& guid) : m_Int(number), m_GUID(guid) {
    Assertion(number == 0 || guid == GUID_NULL, "Illegal HWTypeIdentifier. Cannot be both int and GUID.");
}

HWTypeIdentifier::HWTypeIdentifier(const HWTypeIdentifier& other)
    : CRCAble(other), m_Int(other.m_Int), m_GUID(other.m_GUID) {
    Assertion(m_Int == 0 || m_GUID == GUID_NULL, "Bad HWTypeId");
}

bool HWTypeIdentifier::operator==(const HWTypeIdentifier& other) const {
    if (m_Int != 0 || other.m_Int != 0)
        return m_Int == other.m_Int;
    return m_GUID == other.m_GUID;
}

bool HWTypeIdentifier::operator<(const HWTypeIdentifier& other) const {
    if (m_Int != 0 && other.m_Int != 0)
        return m_Int < other.m_Int;
    if (m_GUID == GUID_NULL || other.m_GUID == GUID_NULL)
        return m_Int != 0;
    const GUID& a = m_GUID;
    const GUID& b = other.m_GUID;
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
}

void HWTypeIdentifier::ToString(CString& text, bool hex) const {
    if (m_Int == 0 && m_GUID != GUID_NULL) {
        const GUID& g = m_GUID;
        text.Format("%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3, g.Data4[0],
                    g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
        return;
    }
    text.Format(hex ? "%X" : "%u", m_Int);
}

CRCResult HWTypeIdentifier::AddToCRC(CRC& crc) {
    CRCResult status = crc.AddUInt32(m_Int);
    if (status != CRC_SUCCESS)
        return status;
    crc.AddUInt32(m_GUID.Data1);
    crc.AddUInt16(m_GUID.Data2);
    crc.AddUInt16(m_GUID.Data3);
    return crc.AddUChar(m_GUID.Data4, sizeof m_GUID.Data4);
}

bool IsControllerTypeCode(uint32_t code) {
    switch (code) {
    case 0x0F100000:
    case 0x0F200000:
    case 0x0F300000:
    case 0x0F400000:
    case 0x0F400011:
    case 0x0F400012:
    case 0x0F500000:
    case 0x0F700000:
    case 0x0F800000:
        return true;
    default:
        return false;
    }
}
