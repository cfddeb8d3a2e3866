#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"

#include <string>

void AddOIMessage(MessageBucket& bucket, int32_t level, const char* format, const CString& value) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value.str());
    bucket.Add(new OITextMessage(level, CString(text.c_str())));
}
