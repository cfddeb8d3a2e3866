#pragma once
// Value forms that the container documents share beyond the frame: lenient readings of attribute
// texts, the GUID forms of references, the list children of an element, and the COM-style failure of
// the document model raised as the storage's error.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_utility.h"

#include <cstdint>
#include <vector>

class CVersion;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class FOUProperties;

// The leading decimal number of a text (an optional sign, then digits; what follows is ignored);
// false, and 0, when it does not begin with one. Wider numbers keep their low 32 bits.
bool LeadingDecimal(const CString& text, int32_t& value);
// An attribute read with LeadingDecimal; false when it is missing or has no number (value 0 then).
bool ReadLeadingDecimal(const XMLNode& node, const char* name, int32_t& value);
// A text attribute; false, and the value unchanged, when it is missing.
bool ReadTextAttribute(const XMLNode& node, const char* name, CString& value);
// A GUID attribute, braces and white space around it taken: false when missing or malformed (zero
// then); an empty text is the zero GUID.
bool ReadGuidAttribute(const XMLNode& node, const char* name, GUID& guid);
// A save-date attribute: false when missing or not a date (0 then); an empty text is 0.
bool ReadSaveDate(const XMLNode& node, const char* name, uint64_t& saveDate);

// MajorVersion, MinorVersion, Revision, each its leading number (0 when missing or without one).
bool ReadVersionAttributes(const XMLNode& node, CVersion& version);
void WriteVersionAttributes(XMLTextWriter& writer, const CVersion& version);
// A referenced unit's Name, version attributes, Guid and FilePath.
bool ReadUnitReference(const XMLNode& node, FOUProperties& unit);
// The folder to as a path relative to the folder from ("" for the same folder); to itself when
// there is no relative path.
CString RelativeFolder(const CString& from, const CString& to);

// The upper-case registry form, or an empty text for the zero GUID.
CString GuidTextOrEmpty(const GUID& guid);
CString DecimalText(int64_t value);

// The element children of a node in document order.
std::vector<XMLNode> ElementChildren(const XMLNode& node);
// Every child node in document order, whatever its kind.
std::vector<XMLNode> ChildNodes(const XMLNode& node);

// Runs a reading step of a translator; a failure of the document model inside becomes the storage's
// error with text 23080 under the translator operation's qualified name, reported.
template <class Step> auto GuardDocumentAccess(const char* method, int line, Step&& step) -> decltype(step());
[[noreturn]] void RaiseDocumentAccessError(const char* method, int line, HRESULT code, const CString& text);

} // namespace TavSourceCodeStorage

#include <new>

namespace TavSourceCodeStorage {

template <class Step>
auto GuardDocumentAccess(const char* method, int line, Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const platform::xml::Error& error) {
        RaiseDocumentAccessError(method, line, E_FAIL, CString(error.what()));
    } catch (const std::bad_alloc&) {
        RaiseDocumentAccessError(method, line, E_OUTOFMEMORY, CString("Out of memory"));
    }
}

} // namespace TavSourceCodeStorage
