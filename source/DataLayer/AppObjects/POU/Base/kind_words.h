#pragma once
// The kind words that display names of module, diagram and program types carry.

#include "runtime/base/pstring.h"

class ObjType;

// A module or diagram type with a sub-kind of 1 to 10 gets one blank and its sub-kind word after the
// name; a single module type shows its sub-kind word alone (the default word for sub-kinds 3 and 7
// and values outside 1 to 10); the root module type and single program types show their kind words.
void AppendKindWords(const ObjType& type, pString text);
