#include "source/ApplicationLayer/OpenInterface/Xml/oi_date_texts.h"

#include "runtime/base/cstring.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"

bool TimeValueToText(const TimeValue& value, CString& text) {
    bool ok = false;
    text = DateAndTimeToCString(static_cast<uint64_t>(value.ms) << 32 | value.day, ok);
    return ok;
}

bool ChangeTimeToText(const ChangeStamp::ChangeTime& value, CString& text) {
    return TimeValueToText(TimeValue{static_cast<uint32_t>(value.Date), static_cast<uint32_t>(value.Time)},
                           text);
}

bool TextToTimeValue(const CString& text, TimeValue& value) {
    bool ok = false;
    const uint64_t packed = CStringToDateAndTime(text, ok);
    value = TimeValue{static_cast<uint32_t>(packed), static_cast<uint32_t>(packed >> 32)};
    return ok;
}

bool TextToChangeTime(const CString& text, ChangeStamp::ChangeTime& value) {
    TimeValue time;
    const bool ok = TextToTimeValue(text, time);
    value = {static_cast<int32_t>(time.day), static_cast<int32_t>(time.ms)};
    return ok;
}

void AddTimeAttribute(XMLTextWriter& writer, std::string_view name, const TimeValue& value) {
    CString text;
    if (TimeValueToText(value, text))
        writer.AddAttribute(name, text.str());
}

void AddChangeTimeAttribute(XMLTextWriter& writer, std::string_view name,
                            const ChangeStamp::ChangeTime& value) {
    CString text;
    if (ChangeTimeToText(value, text))
        writer.AddAttribute(name, text.str());
}
