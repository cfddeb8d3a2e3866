#pragma once
// What the central storage keeps about a stored document beside its text, read from the head of the
// plain text before it is enciphered: the root element's name, its Name attribute and the save date.

#include "runtime/base/cstring.h"

#include <string_view>

struct DocumentFacts {
    CString kind;
    CString name;
    // A hardware unit's position below its parent (its root's Position), under which it is listed.
    CString position;
    CString saveDate; // the 23 characters after the first SaveDate=", empty when they are not there
};

// Never fails: whatever the text lacks stays empty.
DocumentFacts ScanDocumentFacts(std::string_view text);

// The 23 characters after the first SaveDate=" (fewer where the text ends before), when they lie
// within the first limit characters; false otherwise.
bool FindSaveDateText(std::string_view text, size_t limit, CString& date);
