#pragma once
// Message templates of the older modules: numbered placeholders "%0" to "%9" filled one at a time, the
// lowest number first (the first occurrence among equal numbers), with texts, identifiers, integers and
// reals. An integer also resolves the plural groups written after its placeholder: "<" singular "/"
// plural ">", or "<" text ">" for a text shown for every count but 1 ("%1 file<s> copied").
// Replacements never fail: what does not fit is cut at the string's maximum. A template without a
// placeholder is left as it is.

#include "runtime/base/pstring.h"

#include <cstdint>

class CString;

// The 1-based position of the "%" of the placeholder to fill next; 0 when there is none.
int32_t FindLowestParPos(const CountedString* s);
bool HasParPlaceholder(const CountedString* s);

void ReplaceStringPar(pString s, const CountedString* par);
void ReplaceIdentPar(pString s, const char* ident);
// Resolves the plural groups after the placeholder for value, then writes value; once no placeholder is
// left, every remaining group in s is resolved for value too.
void ReplaceIntPar(pString s, int32_t value);
// With the general real-format settings (reset to their defaults also when nothing is replaced).
void ReplaceRealPar(pString s, double x);
// With the parameter real-format settings and the given decimals (reset afterwards in any case).
void ReplaceRealParDecimals(pString s, double x, int32_t decimals);
// Resolves the first plural group from start, looking no further than the next placeholder.
void ChoosePluralForm(pString s, int32_t value, int32_t start, bool* found);

// The framework-string forms, for the user-interface thread: the template and the parameter go through
// two shared strings, which grow when a text does not fit.
void PutStringPar(const CString& templ, const CString& par, CString& result);
void PutIntPar(const CString& templ, int32_t value, CString& result);
// Creates the two shared strings (maximum 420 for the template, 140 for the parameter).
void InitStringPar();
