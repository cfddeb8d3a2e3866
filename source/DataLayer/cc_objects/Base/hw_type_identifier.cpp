#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/string_edit.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/files/pack_stream_objects.h"
#include "runtime/system/objects/object_operation.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/cc_objects/Base/guid_ex.h"
#include "source/DataLayer/cc_objects/Base/hw_crc_trace.h"

#include <cstdio>
#include <cstring>

static_assert(sizeof(HWTypeIdentifier) == 24, "an identifier element holds 24 bytes");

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
    return m_GUID < other.m_GUID;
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

void HWTypeIdentifier::ToString(pString text, bool hex) const {
    CString form;
    ToString(form, hex);
    AddTextToStr(text, form.GetString());
}

char* HWTypeIdentifier::ToString(bool hex) const {
    CString form;
    ToString(form, hex);
    char* buffer = new char[40];
    std::snprintf(buffer, 40, "%s", form.GetString());
    return buffer;
}

void HWTypeIdentifier::WriteXML(XMLTextWriter& writer) const {
    writer.StartElement("HWTypeIdentifier");
    writer.AddAttributeInt("TypeID", static_cast<int32_t>(m_Int));
    writer.EndElement();
}

CRCResult HWTypeIdentifier::AddToCRC(CRC& crc) {
    CRCResult status = crc.AddUInt32(m_Int);
    TraceCRCUInt32(crc, m_Int, "static_cast<unsigned int>(m_Int)");
    if (status != CRC_SUCCESS)
        return status;
    crc.AddUInt32(m_GUID.Data1);
    TraceCRCUInt32(crc, m_GUID.Data1, "static_cast<unsigned int>(m_GUID.Data1)");
    crc.AddUInt16(m_GUID.Data2);
    TraceCRCUInt16(crc, m_GUID.Data2, "m_GUID.Data2");
    crc.AddUInt16(m_GUID.Data3);
    TraceCRCUInt16(crc, m_GUID.Data3, "m_GUID.Data3");
    status = crc.AddUChar(m_GUID.Data4, sizeof m_GUID.Data4);
    TraceCRCBytes(crc, m_GUID.Data4, sizeof m_GUID.Data4, "m_GUID.Data4");
    return status;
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

void PackUnpackHWTypeIdentifier(HWTypeIdentifier** ref, int32_t operation, pByteSeq seq, uint32_t* status) {
    void* object = *ref;
    PackUnpackObjectRef(&object, operation, seq, status);
    if (operation == kOpUnpack)
        *ref = static_cast<HWTypeIdentifier*>(object);
}

void HWTypeIdentifierObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument) {
    if (*status != kPackOk || *ref == nullptr || (operation != kOpPack && operation != kOpUnpack))
        return;
    auto* seq = static_cast<pByteSeq>(argument);
    if (operation == kOpPack) {
        auto* id = static_cast<HWTypeIdentifier*>(*ref);
        uint32_t number = id->GetIntValue();
        GUID guid = id->GetGuidValue();
        PackUnpackDWord(&number, operation, seq, status);
        PackUnpackGUID(&guid, operation, seq, status);
        return;
    }
    // The reference holds the placeholder the reference step put there; the identifier replaces it
    // only when both values were read.
    uint32_t number = 0;
    GUID guid;
    PackUnpackDWord(&number, operation, seq, status);
    PackUnpackGUID(&guid, operation, seq, status);
    if (*status != kPackOk)
        return;
    if (number != 0 && guid != GUID_NULL) {
        *status = kPackCorrupt;
        return;
    }
    const HWTypeIdentifier read = number != 0 ? HWTypeIdentifier(number) : HWTypeIdentifier(guid);
    if (*ref == UnpackPlaceholder())
        *ref = new HWTypeIdentifier(read);
    else
        *static_cast<HWTypeIdentifier*>(*ref) = read;
}
