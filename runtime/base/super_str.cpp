#include "runtime/base/super_str.h"

#include "runtime/base/cstring.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

pString gScratch = nullptr;
std::atomic<bool> gScratchBusy{false};

bool IsList(const void* sp) {
    return IsListHead(sp);
}

// The misuse checks of the consistency-check switch.
void CheckSuper(const void* sp) {
    if (!HeapConsistencyChecks)
        return;
    Assertion(sp != nullptr, "Super Nil ");
    Assertion(IsList(sp) || ElemType(sp) == vString, "Super WRef");
}

pString GrowingPiece(SuperStr sp) {
    return static_cast<pString>(IsList(sp) ? Last(sp) : sp);
}

pString FittingCopy(const CountedString* s) {
    pString copy = NewStringKind0(0, s->length);
    CopyString(s, copy);
    return copy;
}

void FreePiece(pString* piece) {
    if (*piece == gScratch)
        *piece = nullptr;
    else
        DeleteString(piece);
}

// What moving past the end of a piece leaves in the position: beyond any piece's length.
constexpr int32_t kExhausted = kSuperPieceMaximum + 1;

} // namespace

void InitSuperStrings() {
    if (gScratch == nullptr)
        gScratch = NewStringKind0(0, kSuperPieceMaximum);
    gScratchBusy.store(false);
}

void OpenSuperString(SuperStr* sp) {
    bool expected = false;
    if (gScratch != nullptr && gScratchBusy.compare_exchange_strong(expected, true)) {
        ClearString(gScratch);
        *sp = gScratch;
    } else {
        *sp = NewStringKind0(0, kSuperPieceMaximum);
    }
}

void AppendToSuperStr(SuperStr* sp, const char* text, int32_t n, bool exact) {
    CheckSuper(*sp);
    if (*sp == nullptr)
        return;
    pString g = GrowingPiece(*sp);
    const int32_t reserve = exact ? 0 : 2;
    if (g->length + reserve + n > kSuperPieceMaximum) {
        pString copy = FittingCopy(g);
        if (!IsList(*sp))
            __NewList(0, sp);
        Into(copy, *sp);
        ClearString(g);
        if (InList(g))
            TakeOut(g);
        Into(g, *sp);
    }
    AddCharsToStr(g, text, n);
}

void AddToSuperString(SuperStr* sp, const char* text, int32_t n) {
    while (n > kSuperPieceMaximum) {
        int32_t crlf = -1;
        for (int32_t i = kSuperLineCut; i >= 0; --i) {
            if (text[i] == '\r' && text[i + 1] == '\n') {
                crlf = i;
                break;
            }
        }
        if (crlf >= 0) {
            AppendToSuperStr(sp, text, crlf + 2, false);
            text += crlf + 2;
            n -= crlf + 2;
        } else {
            AppendToSuperStr(sp, text, kSuperLineCut, false);
            AppendToSuperStr(sp, "\r\n", 2, true);
            text += kSuperLineCut;
            n -= kSuperLineCut;
        }
    }
    if (n > 0)
        AppendToSuperStr(sp, text, n, false);
}

void AddLineToSuperString(SuperStr* sp, const CountedString* s) {
    if (SuperStrLength(*sp) > 0)
        AppendToSuperStr(sp, "\r\n", 2, true);
    if (s != nullptr)
        AddToSuperString(sp, StringTextPtr(s), s->length);
}

void CloseSuperString(SuperStr* sp) {
    CheckSuper(*sp);
    if (*sp == nullptr)
        return;
    pString g = GrowingPiece(*sp);
    pString copy = FittingCopy(g);
    if (IsList(*sp)) {
        Into(copy, *sp);
        TakeOut(g);
    } else {
        *sp = copy;
    }
    if (g == gScratch) {
        ClearString(g);
        gScratchBusy.store(false);
    } else {
        DeleteString(&g);
    }
}

void CStringToSuperString(const CString& text, SuperStr* sp) {
    OpenSuperString(sp);
    AddToSuperString(sp, text.GetString(), text.GetLength());
    CloseSuperString(sp);
}

int32_t SuperStrLength(const void* sp) {
    if (sp == nullptr)
        return 0;
    CheckSuper(sp);
    if (!IsList(sp))
        return static_cast<const CountedString*>(sp)->length;
    int32_t length = 0;
    for (ListIterator it(sp), end; it != end; ++it)
        length += static_cast<const CountedString*>(*it)->length;
    return length;
}

uint32_t SuperStrMemSize(const void* sp) {
    if (sp == nullptr)
        return 0;
    CheckSuper(sp);
    return IsList(sp) ? ListMemSize(sp) : ElemMemSize(sp);
}

void SuperStrToCString(const void* sp, CString& text) {
    text.Empty();
    if (sp == nullptr)
        return;
    CheckSuper(sp);
    SuperStrIter iter;
    InitSuperStrIter(&iter);
    while (pString piece = NextSuperStrElem(sp, &iter))
        text.Append(StringTextPtr(piece), piece->length);
}

void InitSuperStrIter(SuperStrIter* iter) {
    iter->piece = nullptr;
    iter->pos = 1;
}

pString NextSuperStrElem(const void* sp, SuperStrIter* iter) {
    CheckSuper(sp);
    pString next = nullptr;
    if (sp != nullptr && (iter->piece != nullptr || iter->pos != 0)) {
        if (!IsList(sp))
            next = iter->piece == nullptr ? static_cast<pString>(const_cast<void*>(sp)) : nullptr;
        else
            next = static_cast<pString>(iter->piece == nullptr ? First(sp) : SuccElem(iter->piece));
    }
    iter->piece = next;
    iter->pos = next != nullptr ? 1 : 0;
    return next;
}

void SuperStrGetChar(const void* sp, char* ch, SuperStrIter* iter) {
    *ch = '\0';
    if (iter->piece == nullptr && NextSuperStrElem(sp, iter) == nullptr)
        return;
    while (iter->pos > iter->piece->length) {
        if (NextSuperStrElem(sp, iter) == nullptr)
            return;
    }
    if (HeapConsistencyChecks)
        Assertion(iter->pos >= 1, "R C2 Super");
    *ch = StringTextPtr(iter->piece)[iter->pos - 1];
    ++iter->pos;
}

bool SuperStrIterAtEnd(const void* sp, const CountedString* piece, int32_t pos) {
    CheckSuper(sp);
    if (sp == nullptr)
        return true;
    // Reading past the end leaves no piece and position 0, for a single string too.
    if (piece == nullptr && pos == 0)
        return true;
    if (IsList(sp))
        return piece != nullptr && SuccElem(piece) == nullptr && pos > piece->length;
    return pos > static_cast<const CountedString*>(sp)->length;
}

void NextSuperStrPart(const void* sp, SuperStrIter* iter, const char** chars, int32_t* n) {
    *chars = nullptr;
    *n = 0;
    if (iter->piece == nullptr && NextSuperStrElem(sp, iter) == nullptr)
        return;
    while (iter->pos > iter->piece->length) {
        if (NextSuperStrElem(sp, iter) == nullptr)
            return;
    }
    const int32_t from = iter->pos;
    const int32_t crlf = FindCRLF(iter->piece, from);
    const int32_t end = crlf != 0 ? crlf : iter->piece->length + 1;
    *chars = StringTextPtr(iter->piece) + from - 1;
    *n = end - from;
    iter->pos = std::min(end + 2, kExhausted);
}

int32_t SuperStrPartToString(const void* sp, pString s, SuperStrIter* iter) {
    ClearString(s);
    const char* chars = nullptr;
    int32_t n = 0;
    NextSuperStrPart(sp, iter, &chars, &n);
    if (n > s->maximum)
        return s->maximum;
    AddCharsToStr(s, chars, n);
    return 0;
}

int32_t FindCRLF(const CountedString* s, int32_t from) {
    const char* text = StringTextPtr(s);
    for (int32_t pos = std::max(from, 1); pos < s->length; ++pos) {
        if (text[pos - 1] == '\r' && text[pos] == '\n')
            return pos;
    }
    return 0;
}

void DuplicateSuperString(const void* sp, SuperStr* copy) {
    *copy = nullptr;
    if (sp == nullptr)
        return;
    CheckSuper(sp);
    if (!IsList(sp)) {
        *copy = FittingCopy(static_cast<const CountedString*>(sp));
        return;
    }
    __NewList(0, copy);
    for (ListIterator it(sp), end; it != end; ++it)
        Into(FittingCopy(static_cast<const CountedString*>(*it)), *copy);
}

void DisposeSuperString(SuperStr* sp) {
    if (*sp == nullptr)
        return;
    CheckSuper(*sp);
    if (IsList(*sp)) {
        // The scratch of a build still open is taken out but never freed.
        while (auto* piece = static_cast<pString>(First(*sp))) {
            TakeOut(piece);
            FreePiece(&piece);
        }
        DisposeList(sp);
    } else {
        auto* piece = static_cast<pString>(*sp);
        FreePiece(&piece);
    }
    *sp = nullptr;
}
