#pragma once
// The model's identifier comparisons: 32-character blank-padded names compared up to the first blank
// common to both, a quoted name (starting with an apostrophe) up to its closing apostrophe.

#include <cstdint>
#include <string>

// Without regard to case, through the code page's case-folding table.
bool IdentEqual(const char* a, const char* b);
bool IdentEqualExact(const char* a, const char* b);
// Both are instance-reference elements and their four 32-bit words are equal.
bool InstanceRefEqual(const void* a, const void* b);
// A key that two identifiers share whenever IdentEqual holds for them: the significant characters
// folded to upper case.
std::string IdentFoldKey(const char* ident);
