#pragma once
// Counted strings: the text type of the older modules. A pString points at the payload of a typed heap
// element of type vString: a 6-byte header (1-based cursor, length, maximum) followed by maximum + 1
// text bytes with a NUL at index length. A string never grows; nil stands for a missing string.

#include <cstdint>

struct CountedString {
    uint16_t position; // cursor, 1-based
    uint16_t length;   // characters in use
    uint16_t maximum;  // capacity, at most kStringMaxLength
};
static_assert(sizeof(CountedString) == 6, "the header of a counted string is 6 bytes");

using pString = CountedString*;

inline constexpr uint32_t kStringHeaderSize = sizeof(CountedString);
inline constexpr int32_t kStringMaxLength = 65000;
inline constexpr int32_t kPooledStringMaximum = 1000;
inline constexpr int32_t kBlankFieldSize = 140;

// Shared by InitStrings: a constant empty string of maximum 0, and 140 blanks.
extern pString EmptyPString;
extern char BlankField[kBlankFieldSize];

// Creators. Each returns a new string (position 1) or ends the program when memory is exhausted. The
// owner word and the two trailing words carry nothing; callers pass 0.
pString __NewString(int32_t owner, int32_t maximum, int32_t w1 = 0, int32_t w2 = 0);
pString __NewTempString(int32_t maximum, int32_t w1 = 0, int32_t w2 = 0, int32_t owner = 0);
pString NewStringKind0(int32_t owner, int32_t maximum, int32_t w1 = 0, int32_t w2 = 0);
pString NewTempStringDirect(int32_t maximum, int32_t w1 = 0, int32_t w2 = 0);
// Empty, maximum 1000; the temporary-string pool's create call-back.
void* NewMessageString(int32_t flag);
// The first min(strlen(text), 65000) characters of text.
pString __CreateString(int32_t owner, const char* text, int32_t w1 = 0, int32_t w2 = 0);
pString DuplicateString(int32_t owner, const CountedString* s, int32_t w1 = 0, int32_t w2 = 0);
pString DuplicateStringKind0(const CountedString* s, int32_t w1 = 0, int32_t w2 = 0);
// Maximum length + 1: room for exactly one more character.
pString DuplicateStringZid(const CountedString* s, int32_t w1 = 0, int32_t w2 = 0);
pString DuplicateStringZidKind0(const CountedString* s, int32_t w1 = 0, int32_t w2 = 0);
// Maximum length + 2, with the 16-bit tag min(tag, 65000) after the NUL.
pString DuplicateStringTagged(const CountedString* s, int32_t tag, int32_t w1 = 0, int32_t w2 = 0);

// Release. *s becomes nil; nil is a no-op.
void DeleteString(pString* s);
// Unlinks an element of any type from its list, frees it and sets *element to nil.
void TakeOutAndDispose(void** element);
template <class T> void TakeOutAndDispose(T** element) {
    void* e = *element;
    TakeOutAndDispose(&e);
    *element = nullptr;
}
// The temporary-string pool's dispose call-back.
void DisposePooledString(void* s);

// Fatal assertion unless s is a well-formed string.
void CheckString(const CountedString* s);
// Length from the first NUL, position 1. A nil string or a missing NUL is fatal (logged first).
void UpdateStringLength(pString s);

inline uint16_t StringLength(const CountedString* s) {
    return s->length;
}
inline uint16_t StringMaxLength(const CountedString* s) {
    return s->maximum;
}
inline char* StringTextPtr(const CountedString* s) {
    return const_cast<char*>(reinterpret_cast<const char*>(s)) + kStringHeaderSize;
}
// Nil for nil; asserts the NUL at index length.
char* StringCharacters(const CountedString* s);
// True for nil, for length 0 and for a text of blanks only.
bool StringEmpty(const CountedString* s);

int32_t GetStringPos(const CountedString* s);
// Stores a position from 1 to maximum + 1; otherwise *status = 1 and nothing changes. Success leaves
// *status alone.
void SetStringPos(pString s, int32_t pos, int32_t* status);
// The character at the stored position (status 0) and the position moves on, but not past the
// maximum; outside the text a blank and status 1.
char GetNextStringChar(pString* s, int32_t* status);
void ClearString(pString s);
// Length becomes min(maximum, n), with a NUL there; the characters before stay.
void SetStringLength(pString s, int32_t n);
uint16_t GetStringTag(const CountedString* s);
void SetStringTag(pString s, int32_t tag);

// Copies min(src length, dst maximum) characters; position 1. Returns 1.
int32_t CopyString(const CountedString* src, pString dst);
// The same; *status 3 when cut, else 0. Returns the number copied.
int32_t CopyStringStatus(const CountedString* src, pString dst, int32_t* status);
// Checks both strings first, whatever the consistency-check switch says.
int32_t CopyCheckedString(const CountedString* src, pString dst);
// Copies n bytes, cut at dst's maximum with a warning in the session log.
void BufferToString(const char* buffer, int32_t n, pString dst);

// Temporary strings of maximum 1000 from a pool.
pString GetPooledString();
void ReleasePooledString(pString s);

// Some edits run on texts of up to 65000 characters from application code; they pass this point so
// that the controller system layer's scheduler gets its turn. The scheduler registers it.
using StringSchedulingPoint = void (*)();
void SetStringSchedulingPoint(StringSchedulingPoint point);
void PassStringSchedulingPoint();

// Module initialisation and shut-down.
void InitStrings();
void ShutdownStrings(int32_t phase);

// Owns one string (or nil) for code written as classes.
class pStringHolder {
public:
    explicit pStringHolder(int maximum);
    explicit pStringHolder(const char* text);
    pStringHolder(const pStringHolder& other);
    pStringHolder& operator=(const pStringHolder& other);
    ~pStringHolder();

    pString Get() const { return s_; }
    operator pString() const { return s_; }

private:
    pString s_ = nullptr;
};
