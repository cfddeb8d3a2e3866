#pragma once
// Hardware names: compared and hashed without regard to letter case (equal names hash alike), and split
// at their first full stop.

#include <cstdint>

class CString;
struct CountedString;

// A blank at the same place in both ends the comparison as equal; digits and full stops must match
// exactly. A nil string counts as empty.
bool HWNamesEqual(const CountedString* a, const CountedString* b);
// 0 for nil or an empty text.
uint32_t HashHWName(const char* text);
uint32_t HashHWPString(const CountedString* name);
// head gets the part before the first full stop and rest the part after it; without a full stop head is
// empty and rest the whole text. text and rest may be the same object.
void SplitAtFirstDot(const CString& text, CString& head, CString& rest);
