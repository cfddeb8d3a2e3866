#pragma once
// Identifier paths: identifiers joined with "." (a variable path through instances), built from a list
// of vIdent elements.

#include "runtime/base/pstring.h"

// s becomes first, then "." and each identifier of the list. A "." that does not fit is fatal.
void IdentPathToString(pString s, const char* first, const void* list);
// A new string holding the list's identifiers joined with ".".
pString NewIdentPathString(const void* list);
// The path in s; when it does not fit, the front is replaced by "..." and only the trailing
// components that fit are kept.
void IdentPathToStringAbbrev(const void* list, pString s);
