#include "runtime/base/ident_path.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <cstring>

namespace {

const char* Id(const void* elem) {
    return static_cast<const char*>(elem);
}

void AddDot(pString s) {
    if (s->length >= s->maximum)
        Assertion(false, "AddChToStr");
    AddStringChar(s, '.');
}

void InsertDotAtFront(pString s) {
    int32_t pos = 1;
    int32_t status;
    InsertStringChar(s, '.', &pos, &status);
}

// Removes the leading component of an abbreviated path: a ".", a quoted name, or a name with the "."
// that follows it.
void DropLeadingComponent(pString s) {
    const char* text = StringTextPtr(s);
    int32_t n = 1;
    if (text[0] == '\'') {
        const void* quote = std::memchr(text + 1, '\'', s->length - 1u);
        n = quote ? static_cast<int32_t>(static_cast<const char*>(quote) - text) + 1 : s->length;
    } else if (text[0] != '.') {
        const void* dot = std::memchr(text, '.', s->length);
        n = dot ? static_cast<int32_t>(static_cast<const char*>(dot) - text) + 1 : s->length;
    }
    int32_t pos = 1;
    int32_t status;
    DeleteStringChars(s, &pos, n, &status);
}

} // namespace

void IdentPathToString(pString s, const char* first, const void* list) {
    IdentToStr(first, s);
    for (const void* e = First(list); e; e = SuccElem(e)) {
        AddDot(s);
        AddIdToStr(s, Id(e));
    }
}

pString NewIdentPathString(const void* list) {
    int32_t maximum = 0;
    for (const void* e = First(list); e; e = SuccElem(e))
        maximum += IdentLength(Id(e)) + 1;
    pString s = __NewString(0, std::min(maximum, kStringMaxLength));
    for (const void* e = First(list); e; e = SuccElem(e)) {
        if (e != First(list))
            AddDot(s);
        AddIdToStr(s, Id(e));
    }
    return s;
}

void IdentPathToStringAbbrev(const void* list, pString s) {
    ClearString(s);
    for (const void* e = Last(list); e; e = PredElem(e)) {
        const char* id = Id(e);
        if (IdentLength(id) >= s->maximum - s->length) {
            while (s->maximum - s->length < 3 && s->length > 0)
                DropLeadingComponent(s);
            if (StringTextPtr(s)[0] != '.')
                InsertDotAtFront(s);
            InsertDotAtFront(s);
            InsertDotAtFront(s);
            return;
        }
        int32_t pos = 1;
        int32_t status;
        InsertIdent(s, id, &pos, &status);
        if (PredElem(e))
            InsertDotAtFront(s);
    }
}
