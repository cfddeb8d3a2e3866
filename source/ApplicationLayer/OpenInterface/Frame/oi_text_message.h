#pragma once
// A message of the open interface's own readers for the messages document: a level and a text.
// Level 1 is information, 2 counts as a warning, 3 to 5 as errors.

#include "runtime/base/cstring.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"

#include <cstdint>

class OITextMessage final : public MessageBase {
public:
    OITextMessage(int32_t level, const CString& text) : m_level(level), m_text(text) {}
    int32_t GetLevel() const override { return m_level; }
    bool GetText(CString& text) const override {
        text = m_text;
        return true;
    }
    MessageBase* Copy() const override { return new OITextMessage(m_level, m_text); }

private:
    int32_t m_level;
    CString m_text;
};

inline constexpr int32_t kOIInformationLevel = 1;
inline constexpr int32_t kOIWarningLevel = 2;
inline constexpr int32_t kOIErrorLevel = 5;

// Adds the format with its one "%s" replaced by the value (taken as it is).
void AddOIMessage(MessageBucket& bucket, int32_t level, const char* format, const CString& value);
