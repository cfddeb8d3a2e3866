#pragma once
// The texts of the open interface's failures: strings of the language resource library by
// identifier, the identifiers named once here.

#include <cstdint>

class CString;

inline constexpr uint32_t kOIMsgNoError = 21000;        // default text of a component
inline constexpr uint32_t kOIMsgXmlLoad = 21001;        // followed by the parser's reason
inline constexpr uint32_t kOIMsgXmlDocument = 21002;    // no document object
inline constexpr uint32_t kOIMsgXmlSchema = 21003;      // no schema for the namespace
inline constexpr uint32_t kOIMsgXmlNamespace = 21005;   // root in another namespace
inline constexpr uint32_t kOIMsgXmlRoot = 21006;        // root element of the wrong name
inline constexpr uint32_t kOIMsgNotFoundSuffix = 21007; // after the name of a missing object
inline constexpr uint32_t kOIMsgNoApplication = 21008;  // application not found
inline constexpr uint32_t kOIMsgNoUnit = 21009;         // first path item names no unit
inline constexpr uint32_t kOIMsgUnitMissing = 21011;    // no unit to check
inline constexpr uint32_t kOIMsgNoType = 21014;         // type not found in the unit
inline constexpr uint32_t kOIMsgNoDataType = 21016;     // before the name of a missing data type
inline constexpr uint32_t kOIMsgNotApplication = 21028; // a library where an application is needed
inline constexpr uint32_t kOIMsgBadName = 21029;        // name empty or too long
inline constexpr uint32_t kOIMsgBadPath = 21030;        // path of the wrong form
inline constexpr uint32_t kOIMsgTypeProtectedWrite = 21061;
inline constexpr uint32_t kOIMsgTypeProtectedRead = 21062;
inline constexpr uint32_t kOIMsgUnitProtectedRead = 21063;
inline constexpr uint32_t kOIMsgUnitProtectedWrite = 21064;
inline constexpr uint32_t kOIMsgReservationFailed = 21082; // system operation error while reserving
inline constexpr uint32_t kOIMsgReservedBy = 21084;        // "%s": the user who holds it
inline constexpr uint32_t kOIMsgNameInUse = 21085;         // a member or type of that name exists
inline constexpr uint32_t kOIMsgNoPermission = 21092;
inline constexpr uint32_t kOIMsgUnitNotOpen = 21097;
inline constexpr uint32_t kOIMsgModalDialog = 21114;
inline constexpr uint32_t kOIMsgNotReserved = 21117;
inline constexpr uint32_t kOIMsgNoObject = 21118;
inline constexpr uint32_t kOIMsgStorageContext = 21127;
inline constexpr uint32_t kOIMsgNoMessagesArgument = 21139;
inline constexpr uint32_t kOIMsgNoHWLibrary = 21618;
inline constexpr uint32_t kOIMsgNoHWType = 21621;

// The text of the identifier; false, with the text emptied, when the library has none.
bool LoadOIText(uint32_t id, CString& text);

// The identifier's text with its first "%s" replaced by the value (taken as it is, never as a format).
bool LoadOITextWith(uint32_t id, const CString& value, CString& text);

// The first identifier's text, the text and the second identifier's text joined without separator;
// true when both identifiers had a text.
bool AppendMessageTexts(uint32_t firstId, const CString& text, uint32_t secondId, CString& result);
