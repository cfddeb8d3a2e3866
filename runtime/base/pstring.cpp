#include "runtime/base/pstring.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/pool.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_convert.h"
#include "runtime/base/string_crc.h"

#include <algorithm>
#include <atomic>
#include <cstring>

pString EmptyPString = nullptr;
char BlankField[kBlankFieldSize];

namespace {

std::atomic<StringSchedulingPoint> schedulingPoint{nullptr};
Pool temporaryStrings;

int32_t CappedMaximum(int32_t maximum) {
    return std::clamp(maximum, 0, kStringMaxLength);
}

// One heap element of 6 + maximum + 1 bytes, holding an empty string.
pString Allocate(int32_t maximum, int32_t kind, bool quiet = false) {
    const auto size = static_cast<uint32_t>(kStringHeaderSize + maximum + 1);
    void* elem = quiet ? NewElemQuiet(0, size, 0, vString) : NewElem(0, size, kind, vString);
    auto* s = static_cast<pString>(elem);
    s->position = 1;
    s->length = 0;
    s->maximum = static_cast<uint16_t>(maximum);
    StringTextPtr(s)[0] = '\0';
    return s;
}

pString NewEmpty(int32_t maximum, int32_t kind) {
    return Allocate(CappedMaximum(maximum), kind);
}

// A copy of s's position, length and characters (with the NUL) in a string of the given capacity.
// bytes is the text area, which the tagged form makes larger than the maximum + 1.
pString Duplicate(const CountedString* s, int32_t maximum, uint32_t textBytes, int32_t kind) {
    const uint32_t size = kStringHeaderSize + textBytes;
    auto* d = static_cast<pString>(NewElem(0, size, kind, vString));
    d->position = s->position;
    d->length = s->length;
    d->maximum = static_cast<uint16_t>(maximum);
    std::memcpy(StringTextPtr(d), StringTextPtr(s), s->length + 1u);
    return d;
}

pString DuplicateWithMaximum(const CountedString* s, int32_t maximum, int32_t kind) {
    maximum = CappedMaximum(maximum);
    return Duplicate(s, maximum, static_cast<uint32_t>(maximum) + 1, kind);
}

void Release(pString* s) {
    if (*s != nullptr && HeapConsistencyChecks)
        CheckString(*s);
    DisposeElem(s);
}

int32_t CopyCount(const CountedString* src, pString dst) {
    const int32_t count = std::min<int32_t>(src->length, dst->maximum);
    std::memmove(StringTextPtr(dst), StringTextPtr(src), static_cast<size_t>(count));
    dst->length = static_cast<uint16_t>(count);
    dst->position = 1;
    StringTextPtr(dst)[count] = '\0';
    return count;
}

} // namespace

pString __NewString(int32_t, int32_t maximum, int32_t, int32_t) {
    return NewEmpty(maximum, 1);
}

pString __NewTempString(int32_t maximum, int32_t, int32_t, int32_t) {
    return NewEmpty(maximum, 1);
}

pString NewStringKind0(int32_t, int32_t maximum, int32_t, int32_t) {
    return NewEmpty(maximum, 0);
}

pString NewTempStringDirect(int32_t maximum, int32_t, int32_t) {
    return Allocate(CappedMaximum(maximum), 1, true);
}

void* NewMessageString(int32_t) {
    return NewEmpty(kPooledStringMaximum, 0);
}

pString __CreateString(int32_t, const char* text, int32_t, int32_t) {
    const auto length = static_cast<int32_t>(strnlen(text, kStringMaxLength));
    pString s = Allocate(length, 1);
    std::memcpy(StringTextPtr(s), text, static_cast<size_t>(length));
    s->length = static_cast<uint16_t>(length);
    StringTextPtr(s)[length] = '\0';
    return s;
}

pString DuplicateString(int32_t, const CountedString* s, int32_t, int32_t) {
    return DuplicateWithMaximum(s, s->maximum, 1);
}

pString DuplicateStringKind0(const CountedString* s, int32_t, int32_t) {
    return DuplicateWithMaximum(s, s->maximum, 0);
}

pString DuplicateStringZid(const CountedString* s, int32_t, int32_t) {
    return DuplicateWithMaximum(s, s->length + 1, 1);
}

pString DuplicateStringZidKind0(const CountedString* s, int32_t, int32_t) {
    return DuplicateWithMaximum(s, s->length + 1, 0);
}

pString DuplicateStringTagged(const CountedString* s, int32_t tag, int32_t, int32_t) {
    // The text area always holds the characters, the NUL and the two tag bytes, also when the
    // maximum is capped below length + 2.
    pString d = Duplicate(s, CappedMaximum(s->length + 2), s->length + 3u, 1);
    SetStringTag(d, std::min(tag, kStringMaxLength));
    return d;
}

void DeleteString(pString* s) {
    Release(s);
}

void TakeOutAndDispose(void** element) {
    if (*element == nullptr)
        return;
    TakeOut(*element);
    FreeElem(element);
}

void DisposePooledString(void* s) {
    TakeOutAndDispose(&s);
}

void CheckString(const CountedString* s) {
    Assert(s != nullptr);
    Assert(ElemType(s) == vString);
    Assert(s->position <= kStringMaxLength);
    Assert(s->length <= kStringMaxLength);
    Assert(s->maximum <= kStringMaxLength);
    Assert(s->length <= s->maximum);
    Assert(s->position <= s->maximum + 1);
    Assert(StringTextPtr(s)[s->length] == '\0');
}

void UpdateStringLength(pString s) {
    if (s == nullptr) {
        mPrint(2, "STRINGS: UpdateStringLength - NULL string.");
        Assert(false);
    }
    // The search stays inside the text area: a NUL beyond the maximum would be outside the element.
    const char* text = StringTextPtr(s);
    const void* nul = std::memchr(text, '\0', s->maximum + 1u);
    if (nul == nullptr) {
        mPrint(2, "STRINGS: UpdateStringLength - Missing null termination.");
        Assert(false);
    }
    s->length = static_cast<uint16_t>(static_cast<const char*>(nul) - text);
    s->position = 1;
}

char* StringCharacters(const CountedString* s) {
    if (s == nullptr)
        return nullptr;
    Assert(StringTextPtr(s)[s->length] == '\0');
    return StringTextPtr(s);
}

bool StringEmpty(const CountedString* s) {
    if (s == nullptr)
        return true;
    const char* text = StringTextPtr(s);
    return std::all_of(text, text + s->length, [](char c) { return c == ' '; });
}

int32_t GetStringPos(const CountedString* s) {
    CheckString(s);
    return s->position;
}

void SetStringPos(pString s, int32_t pos, int32_t* status) {
    Assert(s != nullptr);
    if (pos < 1 || pos > s->maximum + 1) {
        *status = 1;
        return;
    }
    s->position = static_cast<uint16_t>(pos);
}

char GetNextStringChar(pString* s, int32_t* status) {
    pString str = *s;
    const int32_t pos = str->position;
    if (pos == 0 || pos > str->length) {
        *status = 1;
        return ' ';
    }
    *status = 0;
    if (pos < str->maximum)
        str->position = static_cast<uint16_t>(pos + 1);
    return StringTextPtr(str)[pos - 1];
}

void ClearString(pString s) {
    s->position = 1;
    s->length = 0;
    StringTextPtr(s)[0] = '\0';
}

void SetStringLength(pString s, int32_t n) {
    const int32_t length = std::clamp<int32_t>(n, 0, s->maximum);
    s->length = static_cast<uint16_t>(length);
    StringTextPtr(s)[length] = '\0';
}

uint16_t GetStringTag(const CountedString* s) {
    const auto* tag = reinterpret_cast<const uint8_t*>(StringTextPtr(s)) + s->length + 1;
    return static_cast<uint16_t>(tag[0] | tag[1] << 8);
}

void SetStringTag(pString s, int32_t tag) {
    auto* bytes = reinterpret_cast<uint8_t*>(StringTextPtr(s)) + s->length + 1;
    bytes[0] = static_cast<uint8_t>(tag);
    bytes[1] = static_cast<uint8_t>(tag / 256);
}

int32_t CopyString(const CountedString* src, pString dst) {
    CopyCount(src, dst);
    return 1;
}

int32_t CopyStringStatus(const CountedString* src, pString dst, int32_t* status) {
    const int32_t count = CopyCount(src, dst);
    *status = count < src->length ? 3 : 0;
    return count;
}

int32_t CopyCheckedString(const CountedString* src, pString dst) {
    CheckString(src);
    CheckString(dst);
    return CopyString(src, dst);
}

void BufferToString(const char* buffer, int32_t n, pString dst) {
    if (n > dst->maximum) {
        mPrint(1, "STRINGS 1: Truncate");
        n = dst->maximum;
    }
    n = std::max(n, 0);
    std::memmove(StringTextPtr(dst), buffer, static_cast<size_t>(n));
    dst->length = static_cast<uint16_t>(n);
    dst->position = 1;
    StringTextPtr(dst)[n] = '\0';
}

pString GetPooledString() {
    return static_cast<pString>(PoolGetElem(&temporaryStrings));
}

void ReleasePooledString(pString s) {
    if (s != nullptr)
        ClearString(s);
    PoolPutElem(&temporaryStrings, &s);
}

void SetStringSchedulingPoint(StringSchedulingPoint point) {
    NoteHookSlot("SetStringSchedulingPoint", point != nullptr);
    schedulingPoint.store(point, std::memory_order_release);
}

void PassStringSchedulingPoint() {
    if (StringSchedulingPoint point = schedulingPoint.load(std::memory_order_acquire))
        point();
}

void InitStrings() {
    ElementSizeTable[vString] = kStringHeaderSize + 10000;
    ElementSizeTable[vIdent] = 32;
    std::memset(BlankField, ' ', sizeof BlankField);
    EmptyPString = __NewString(0, 0);
    InitPool(&temporaryStrings, 2, 2, vString, 0, NewMessageString, DisposePooledString);
    ClearCRCCalculators();
}

void ShutdownStrings(int32_t phase) {
    if (phase == 0 || phase == 1)
        ClearCRCCalculators();
}

pStringHolder::pStringHolder(int maximum) : s_(__NewString(0, maximum)) {}

pStringHolder::pStringHolder(const char* text) {
    if (text == nullptr)
        return;
    s_ = __NewString(0, static_cast<int32_t>(strnlen(text, kStringMaxLength)));
    TextToString(text, s_);
}

pStringHolder::pStringHolder(const pStringHolder& other) {
    CheckString(other.s_);
    s_ = __NewString(0, other.s_->maximum);
    CopyString(other.s_, s_);
}

pStringHolder& pStringHolder::operator=(const pStringHolder& other) {
    if (this == &other)
        return *this;
    Release(&s_);
    CheckString(other.s_);
    s_ = __NewString(0, other.s_->maximum);
    CopyString(other.s_, s_);
    return *this;
}

pStringHolder::~pStringHolder() {
    Release(&s_);
}
