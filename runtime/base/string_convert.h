#pragma once
// Conversions between counted strings and the other text forms: the framework string, automation
// strings (UTF-16, converted through the system code page), NUL-terminated texts, the 140-byte fixed
// fields of the runtime records, and the text form of GUIDs.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "runtime/base/pstring.h"

#include <optional>
#include <string>

struct GUID;

inline constexpr int32_t kFixedTextSize = 140;
// StringToText's buffer holds 1000 bytes.
inline constexpr int32_t kStringToTextBufferSize = 1000;

// Framework string. A nil s leaves text unchanged.
void pStringToCString(const CountedString* s, CString& text);
// *s receives the text: reused when fresh is 0 and its maximum holds the text, otherwise a new string
// of maximum = the text length (an old one is deleted when fresh is 0).
void __CStringTopString(const CString& text, pString* s, int32_t fresh, int32_t w1 = 0, int32_t w2 = 0);
void TextTopString(const char* text, pString* s, int32_t fresh, int32_t w1 = 0, int32_t w2 = 0);
pString NewStringFromCString(const CString& text);
pString NewTrimmedStringFromCString(const CString& text);
// 0 when text starts with prefix.
int CStringStartsWith(const CString& prefix, const CString& text);
bool CStringArrayContains(const CStringArray& array, const CString& text);
// Appends the pieces between "." separators; text is consumed.
void SplitDottedName(CString& text, CStringArray& array);
// Replaces every occurrence of from (not empty), resuming after each replacement. Returns the count.
int ReplaceAllInText(std::string& text, const std::string& from, const std::string& to);

// Automation strings (nullopt for a nil one), converted up to their first NUL. A nil BSTR gives a nil
// string; a text that converts to more than 65000 bytes (NUL included) gives nil and E_FAIL.
HRESULT BSTRToString(const std::optional<std::u16string>& bstr, pString* s);
HRESULT StringToBSTR(const CountedString* s, std::optional<std::u16string>* bstr);

// NUL-terminated texts. The stored position of s is kept.
void TextToString(const char* text, pString s);
// At most min(maximum, 1000) characters; nil s does nothing.
void TextToShortString(const char* text, pString s);
// The text without its last character; when longer than s's maximum, only its last maximum characters.
void TextTailToString(const char* text, pString s);
// At most 999 characters and a NUL; nil gives "".
void StringToText(const CountedString* s, char* buffer);
void StringToTextN(const CountedString* s, char* buffer, int32_t size);

// 140-byte fields, blank-filled. *status 1 (field untouched) when s is longer than 140.
void StringToFixedText(const CountedString* s, char* field, int32_t* status);
void StringToFixedTextUpper(const CountedString* s, char* field, int32_t* status);
void TextToFixedText(char* field, const char* text);

// Appends the 32 upper-case hexadecimal digits of the GUID to s (after clearing it unless it holds only
// blanks), with "-" separators when hyphens and "{" "}" when braces. What does not fit is dropped.
void GetGUIDAsString(const GUID& guid, pString s, bool hyphens, bool braces);
