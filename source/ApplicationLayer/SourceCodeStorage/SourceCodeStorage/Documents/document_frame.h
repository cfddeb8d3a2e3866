#pragma once
// What every stored container document shares inside its root: the frame attributes of the root,
// and the VersionInfo and AccessInfo elements. The writers write them through these helpers in the
// order their container gives; the XML data providers read them leniently: a missing or unreadable
// value leaves its default, and the caller warns once for the item.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_utility.h"

#include <cstdint>

class CVersion;
class XMLTextWriter;

namespace TavSourceCodeStorage {

class FOURootProperties;

// The states of a unit in AccessInfo.
inline constexpr int32_t kUnitStateOpen = 0;
inline constexpr int32_t kUnitStateClosed = 1;
inline constexpr int32_t kUnitStateReleased = 2;

// "Open", "Closed" or "Released"; any other state is written as "Open".
const char* UnitStateText(int32_t state);
// False, and the state unchanged, for any other text.
bool UnitStateFromText(const CString& text, int32_t& state);

// The level-1 warning of a reader that got an item only partly; method is the qualified name of the
// reading operation.
void LogIncompleteAttributes(const char* method);

// ---- Writing: each attribute right after its start tag ----

// The save date in the runtime's date-and-time form ("2003-11-03-15:03:15.416").
void AddSaveDateAttribute(XMLTextWriter& writer, const char* name, uint64_t saveDate);
void AddUnsignedAttribute(XMLTextWriter& writer, const char* name, uint32_t value);
// <VersionInfo MajorVersion MinorVersion Revision/>
void WriteVersionInfo(XMLTextWriter& writer, const CVersion& version);
// <AccessInfo Guid [VersionKey] State/>: the identity in upper case; no VersionKey when it is null.
void WriteAccessInfo(XMLTextWriter& writer, const GUID& guid, const CString* versionKey, int32_t state);

// ---- Reading from a parsed root: false when something present or required could not be read ----

// The six frame attributes; a missing one reads as empty (0 for the numbers).
bool ReadRootProperties(const XMLNode& root, FOURootProperties& properties);
bool ReadVersionInfo(const XMLNode& root, CVersion& version);
// versionKey may be null where the container has none.
bool ReadAccessInfo(const XMLNode& root, GUID& guid, CString* versionKey, int32_t& state);

} // namespace TavSourceCodeStorage
