#include "runtime/base/text_layout.h"

#include "runtime/base/codepage.h"
#include "runtime/base/heap.h"
#include "runtime/base/session_log.h"
#include "runtime/base/string_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A "." this far behind the last blank makes a better break than that blank (long dotted names).
constexpr int32_t kDotBreakDistance = 10;
constexpr int32_t kLogBufferSize = 200;
constexpr int32_t kLogLineCharacters = 69;

// The first byte of a double-byte character in the active code page.
bool IsLeadByte(unsigned char c) {
    switch (ActiveCodePage()) {
    case 932:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950:
        return c >= 0x81 && c <= 0xFE;
    default:
        return false;
    }
}

enum class BreakKind {
    End,        // the rest fits: at is the text's length
    CrInLine,   // at is the CR that ends the line
    CrAfter,    // at is the CR just after a full line
    BlankAfter, // at is the blank just after a full line
    AfterDot,   // the line ends after the "." before at
    AtBlank,    // at is the last blank of the line
    Hard,       // no place to break: the line is the characters before at
};

struct LineBreak {
    BreakKind kind;
    int32_t at; // 0-based index into the text
};

// Where the line that starts at index start ends, for at most width characters.
LineBreak FindLineBreak(const char* text, int32_t length, int32_t start, int32_t width, bool dotAllowed) {
    const int32_t limit = start + width;
    int32_t lastBlank = -1;
    int32_t lastDot = -1;
    int32_t i = start;
    while (i < length && i < limit) {
        const char c = text[i];
        if (c == kLineBreak)
            return {BreakKind::CrInLine, i};
        if (c == ' ')
            lastBlank = i;
        else if (c == '.' && dotAllowed)
            lastDot = i;
        const int32_t step = IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < length ? 2 : 1;
        if (i + step > limit)
            break;
        i += step;
    }
    if (i >= length)
        return {BreakKind::End, length};
    if (text[i] == kLineBreak)
        return {BreakKind::CrAfter, i};
    if (text[i] == ' ')
        return {BreakKind::BlankAfter, i};
    const int32_t blank = lastBlank >= 0 ? lastBlank : start - 1;
    if (lastDot >= 0 && lastDot - blank > kDotBreakDistance)
        return {BreakKind::AfterDot, lastDot + 1};
    if (lastBlank >= 0)
        return {BreakKind::AtBlank, lastBlank};
    return {BreakKind::Hard, i};
}

// Collects the log text of PrintStringEx and writes it in entries.
class LogCollector {
public:
    void Put(const char* piece, int32_t n) {
        if (used_ + n >= kLogBufferSize)
            Write();
        std::memcpy(buffer_ + used_, piece, static_cast<size_t>(n));
        used_ += n;
    }
    void PutCounted(char c) {
        Put(&c, 1);
        if (++count_ >= kLogLineCharacters)
            Write();
    }
    void NewLine() {
        Put("\n", 1);
        count_ = 0;
    }
    void Write() {
        if (used_ > 0) {
            buffer_[used_] = '\0';
            mPrint(0, "%s", buffer_);
        }
        used_ = 0;
        count_ = 0;
    }

private:
    char buffer_[kLogBufferSize + 1];
    int32_t used_ = 0;
    int32_t count_ = 0;
};

} // namespace

void WrapStringLines(pString s, int32_t width, int32_t* st) {
    *st = 0;
    // A width below 1 has no line to fill; it would only insert CRs until the string is full.
    if (width < 1)
        return;
    int32_t start = 0;
    while (s->length - start > width) {
        char* text = StringTextPtr(s);
        const LineBreak b = FindLineBreak(text, s->length, start, width, s->length < s->maximum);
        switch (b.kind) {
        case BreakKind::End:
        case BreakKind::CrInLine:
        case BreakKind::CrAfter:
            break;
        case BreakKind::BlankAfter:
        case BreakKind::AtBlank:
            text[b.at] = kLineBreak;
            break;
        case BreakKind::AfterDot:
        case BreakKind::Hard: {
            if (s->length >= s->maximum) {
                *st = 2;
                return;
            }
            int32_t pos = b.at + 1;
            int32_t insertStatus = 0;
            InsertStringChar(s, kLineBreak, &pos, &insertStatus);
            break;
        }
        }
        start = b.at + 1;
    }
}

void TakeFirstLine(pString s, pString line, int32_t width) {
    ClearString(line);
    const int32_t w = std::min({width, static_cast<int32_t>(line->maximum), static_cast<int32_t>(s->length)});
    const char* text = StringTextPtr(s);
    const LineBreak b = FindLineBreak(text, s->length, 0, std::max(w, 0), true);
    int32_t taken = b.at;
    int32_t removed = b.at;
    switch (b.kind) {
    case BreakKind::CrInLine:
    case BreakKind::CrAfter:
    case BreakKind::BlankAfter:
    case BreakKind::AtBlank:
        removed = b.at + 1;
        break;
    case BreakKind::End:
    case BreakKind::AfterDot:
    case BreakKind::Hard:
        break;
    }
    AddCharsToStr(line, text, taken);
    int32_t pos = 1;
    int32_t st = 0;
    if (removed > 0)
        DeleteStringChars(s, &pos, removed, &st);
}

char SkipBlanksAt(const CountedString* s, int32_t* pos) {
    int32_t p = std::max(*pos, 1);
    while (p <= s->length && StringTextPtr(s)[p - 1] == ' ')
        ++p;
    *pos = p;
    return p <= s->length ? StringTextPtr(s)[p - 1] : '\0';
}

void ReplaceNonPrintable(pString s, char ch) {
    char* text = StringTextPtr(s);
    for (int32_t i = 0; i < s->length; ++i) {
        if (!IsPrintableChar(static_cast<uint8_t>(text[i])))
            text[i] = ch;
    }
}

bool HasNoCommentMarkers(const CountedString* s, int32_t* count) {
    *count = 0;
    if (s == nullptr)
        return true;
    const char* text = StringTextPtr(s);
    for (const char* marker : {"(*", "*)"}) {
        for (int32_t i = 0; i + 1 < s->length; ++i) {
            if (text[i] == marker[0] && text[i + 1] == marker[1]) {
                *count = i + 1;
                return false;
            }
        }
    }
    *count = s->length + 1;
    return true;
}

void PrintStringEx(const CountedString* s, bool markBreaks, bool framed) {
    if (s == nullptr) {
        mPrint(0, "*** nil ***");
        return;
    }
    if (ElemType(s) != vString) {
        mPrint(0, "*** Not a pString ***");
        return;
    }
    LogCollector log;
    if (framed)
        log.PutCounted('"');
    const char* text = StringTextPtr(s);
    for (int32_t i = 0; i < s->length; ++i) {
        if (text[i] != kLineBreak) {
            log.PutCounted(text[i]);
            continue;
        }
        if (framed && markBreaks)
            log.Put("<CR>", 4);
        log.NewLine();
    }
    if (framed)
        log.Put("\"", 1);
    if (markBreaks) {
        char maximum[16];
        const int n = std::snprintf(maximum, sizeof maximum, " (%d)", static_cast<int>(s->maximum));
        log.Put(maximum, n);
    }
    log.Write();
}

void LogStringFramed(const CountedString* s) {
    PrintStringEx(s, false, true);
}

void LogString(const CountedString* s) {
    PrintStringEx(s, false, false);
}
