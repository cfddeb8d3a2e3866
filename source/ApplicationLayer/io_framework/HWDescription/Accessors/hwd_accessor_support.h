#pragma once
// Pieces that several accessors share: copying a record's text into the caller's counted string with
// the status of the copy, walking a list of compatible names, and comparing a counted string with a
// byte string.

#include "runtime/base/pstring.h"

#include <cstdint>

class CString;

// Copies the text cut to the destination's maximum: kHWDOk, or kHWDTextCut when it was cut short.
uint32_t CopyTextWithStatus(const CountedString* source, pString destination);

// The first string of the list when previous is nil, else the one after previous; nil at the end.
pString NextStringInList(void* list, pString previous);

// Same length and the same bytes, letter case significant.
bool TextEquals(const CountedString* text, const CString& other);
