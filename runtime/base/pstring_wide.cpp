#include "runtime/base/pstring_wide.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"

namespace {

uint32_t headerSize = 0;

char16_t* Chars(const CountedStringW* s) {
    return reinterpret_cast<char16_t*>(const_cast<char*>(reinterpret_cast<const char*>(s)) +
                                       kStringWHeaderSize);
}

} // namespace

bool IsStringW(const void* element) {
    return ElemType(element) == vStringW;
}

void CheckStringW(const CountedStringW* s) {
    Assert(s != nullptr);
    Assert(IsStringW(s));
    Assert(s->position <= 65000);
    Assert(s->length <= 65000);
    Assert(s->maximum <= 65000);
    Assert(s->length <= s->maximum);
    Assert(s->position <= s->maximum + 1);
    const char16_t* last = Chars(s) + s->maximum;
    Assert(IsInsideElem(s, reinterpret_cast<const char*>(last) + sizeof(char16_t) - 1));
    Assert(Chars(s)[s->length] == 0);
}

char16_t* StringWChars(const CountedStringW* s) {
    if (HeapConsistencyChecks)
        CheckStringW(s);
    return Chars(s);
}

uint32_t StringWLength(const CountedStringW* s) {
    if (HeapConsistencyChecks)
        CheckStringW(s);
    return s->length;
}

void InitStringW() {
    ElementSizeTable[vStringW] = kStringWElementSize;
    headerSize = kStringWHeaderSize;
}

uint32_t StringWHeaderSize() {
    return headerSize;
}
