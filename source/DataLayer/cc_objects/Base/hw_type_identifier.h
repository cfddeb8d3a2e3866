#pragma once
// The identifier of a hardware unit type: a 32-bit type number (the older, numbered types) or a GUID
// (the newer ones), never both. Units and parsed hardware definitions own one each, as an element of
// the typed heap, and the identifier takes part in the checksums of both.

#include "runtime/base/byte_sequence.h"
#include "runtime/base/crc.h"
#include "runtime/base/guid.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"

#include <cstddef>
#include <cstdint>

class CString;
class XMLTextWriter;

class HWTypeIdentifier : public CRCAble {
public:
    // Identifiers live on the typed heap.
    TYPED_HEAP_ALLOCATION(vHWTypeIdentifier)

    HWTypeIdentifier() : m_Int(0), m_GUID() {}
    explicit HWTypeIdentifier(uint32_t number) : m_Int(number), m_GUID() {}
    explicit HWTypeIdentifier(const GUID& guid) : m_Int(0), m_GUID(guid) {}
    // Both given: a number and a GUID together are an internal error.
    HWTypeIdentifier(uint32_t number, const GUID& guid);
    HWTypeIdentifier(const HWTypeIdentifier& other);
    HWTypeIdentifier& operator=(const HWTypeIdentifier& other) = default;
    ~HWTypeIdentifier() override = default;

    uint32_t GetIntValue() const { return m_Int; }
    GUID GetGuidValue() const { return m_GUID; }
    // Neither a number nor a GUID: the Empty slot of a sub-unit type table.
    bool IsEmpty() const { return m_Int == 0 && m_GUID == GUID_NULL; }

    // Numbers decide when either is set; otherwise the GUIDs.
    bool operator==(const HWTypeIdentifier& other) const;
    bool operator!=(const HWTypeIdentifier& other) const { return !(*this == other); }
    // Numbered identifiers order before GUID identifiers; GUIDs field by field, unsigned.
    bool operator<(const HWTypeIdentifier& other) const;

    // The number in decimal (hexadecimal upper case without prefix when hex is set), or the GUID as 36
    // upper-case characters with dashes; an empty identifier gives "0".
    void ToString(CString& text, bool hex) const;
    // The same text appended to a counted string (cut at its maximum).
    void ToString(pString text, bool hex) const;
    // The same text in a new buffer of 40 characters, which the caller frees with delete[].
    char* ToString(bool hex) const;

    // The element "HWTypeIdentifier" with the number in its one attribute "TypeID" (the GUID is not
    // written).
    void WriteXML(XMLTextWriter& writer) const;

    // The number, then the GUID's fields, most significant byte first; each value is traced while the
    // hardware CRC trace is on.
    CRCResult AddToCRC(CRC& crc) override;

private:
    uint32_t m_Int;
    GUID m_GUID;
};

// The type numbers of the controllers.
bool IsControllerTypeCode(uint32_t code);

// Packs (76) or unpacks (77) a reference to an identifier: the element's pack code (0 for none), then
// the number and the GUID. Unpacking makes a new identifier; a zero code leaves the reference null.
void PackUnpackHWTypeIdentifier(HWTypeIdentifier** ref, int32_t operation, pByteSeq seq, uint32_t* status);
// The object-operation handler of identifier elements (registered by InitHWModelObjects).
void HWTypeIdentifierObjectOperation(void** ref, int32_t operation, uint32_t* status, void* argument);
