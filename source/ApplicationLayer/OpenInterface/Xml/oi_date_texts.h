#pragma once
// Time stamps in the texts of the open-interface documents: the storage's date-and-time text
// ("YYYY-MM-DD-HH:MI:SS.TTT") of a day number and a millisecond of that day.

#include "runtime/base/clock_values.h"
#include "runtime/system/objects/change_stamp.h"

#include <string_view>

class CString;
class XMLTextWriter;

// False when the value does not convert (the text is then not to be written).
bool TimeValueToText(const TimeValue& value, CString& text);
bool ChangeTimeToText(const ChangeStamp::ChangeTime& value, CString& text);
// An empty text gives zero and true; false when the text does not parse (the value is what the parse
// gave).
bool TextToTimeValue(const CString& text, TimeValue& value);
bool TextToChangeTime(const CString& text, ChangeStamp::ChangeTime& value);

// The attribute, only when the value converts.
void AddTimeAttribute(XMLTextWriter& writer, std::string_view name, const TimeValue& value);
void AddChangeTimeAttribute(XMLTextWriter& writer, std::string_view name,
                            const ChangeStamp::ChangeTime& value);
