#pragma once
// The model's readers of value texts: initial values, constants and the values of parameter
// connections, each read with the main scanner under the scanners' lock. Values are tagged value
// records (type code and one 32-bit value, a counted string for strings, durations and times); a
// record that holds a string owns it (FreeValueRecord).

#include "runtime/base/cstring.h"
#include "runtime/system/objects/value_type.h"

#include <cstdint>

class MemberBuilder;
class ModelScan;
class ObjType;
struct ParAlias;

// The model-wide empty value: type 0.
const TaggedValue& EmptyValueRecord();
// Frees a string the record holds and makes it the empty value.
void FreeValueRecord(TaggedValue& value);

// The value syntax on the current symbol: a signed number, a string, true/false/on/off,
// "Time_Value" or "Duration_Value" with a string. A syntax error goes to the scanner.
void ParseValue(ModelScan& scan, TaggedValue* value);
// A number with its optional sign (real type 7, integer type 5).
void ParseValueSigned(ModelScan& scan, TaggedValue* value);
// Consumes "+" or "-"; "-" sets negative.
void ParseSign(ModelScan& scan, bool* negative);
// One value of the whole text; an integer that is not the whole text is read again as a duration and
// then as a date and time. Anything else gives the empty value. empty is set for the empty date.
void ParseValueText(const CString& text, TaggedValue* value, bool* empty);

// A literal of the connection syntax (numbers, strings, durations with or without "T#", dates and
// times with or without "DT#", "WORD#"/"DWORD#" numbers, booleans with or without "BOOL#"); with a
// canonical text asked for, the value's text is written back there.
void ParseLiteralValue(ModelScan& scan, TaggedValue* value, CString* canonical);
// A connection value on the current symbol: a reference path (kind 3 with the path text) or a
// literal (kind 4 with the tagged value).
void ParseConnectionSyntax(ModelScan& scan, ParAlias* alias, CString* canonical);
// The whole text as a connection value of a tagged-value connection, narrowed to the parameter's
// type code; false when the text does not parse completely.
bool ParseConnectionValue(const CString& text, ParAlias* alias, int32_t targetType);

// A constant's text: with references allowed, a dotted name of a project constant gives the value of
// the POU's variable for it (made when there is none); otherwise a literal of the whole text (a
// duration must be a valid one).
bool ParseConstantValueEx(ObjType* pou, const CString& text, TaggedValue* value, bool allowReferences);
bool ParseConstantValue(const CString& text, TaggedValue* value);

// The stored-application readers' connection of the control-module instance being read: false
// without instance, for a name already in the list, or for a value that does not parse to its end;
// an empty value adds nothing and gives true.
bool AddParAliasFromText(MemberBuilder& record, const CString& name, const CString& value);
// The instance being read takes the connection list built for it; the record lets go of both.
void InstallReadParAliases(MemberBuilder& record);
