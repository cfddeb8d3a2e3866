#pragma once
// What the portability verification reports: text that uses characters outside 7-bit ASCII, which
// reads differently on a workstation with another 8-bit code page. A finding is the identifier around
// the first such character; each finding becomes one message in a bucket.

#include "runtime/base/cstring.h"

#include <cstdint>

class MessageBucket;

// False (start and end -1, the word empty) when every character is below 128. Otherwise the word is
// the identifier around the first character of 128 or more, or that character alone when it is no
// identifier character; start and end are its positions (end exclusive).
bool FindNonAsciiWord(const CString& text, int32_t& start, int32_t& end, CString& word);

// The fields of one finding's message, in the order the message takes them.
struct PortabilityFinding {
    CString object; // the object path
    CString source; // the kind path (or the source path of a code block)
    CString description;
    int32_t number = 0; // the member's position, a line, a page; -1 when none
    CString label;
    int32_t start = 0;
    int32_t end = 0;
    CString location;
};

// The compile outputs register their message class; until then the model keeps the finding in a
// message of its own (level 0, the description as its text).
using PortabilityMessageMaker = void (*)(MessageBucket& bucket, const PortabilityFinding& finding);
void SetPortabilityMessageMaker(PortabilityMessageMaker maker);
void AddPortabilityMessage(MessageBucket& bucket, const PortabilityFinding& finding);
// The finding of a message the model made itself; null for any other message.
const PortabilityFinding* GetPortabilityFinding(const class MessageBase* message);
