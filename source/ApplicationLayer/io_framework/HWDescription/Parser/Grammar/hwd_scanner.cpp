// The scanner: the longest text at the scan position that forms a token wins, a keyword before an
// identifier of the same text; a character that starts no token is a lexical error and is skipped.
// Line feeds and the two control characters 0x0E (a line feed to the scanner) and 0x0F (the end of
// the text) separate tokens; every other control character and every byte above 0x7E is an error,
// also inside strings and comments.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include <array>
#include <cstring>
#include <string>

namespace {

enum : uint8_t {
    kLetter = 1,
    kDigit = 2,
    kHexDigit = 4,
    kPrintable = 8, // blank to tilde
    kBlank = 16,    // blank and the line feeds
    kWordChar = 32, // letters, digits and the underscore
};

constexpr std::array<uint8_t, 256> BuildClasses() {
    std::array<uint8_t, 256> classes{};
    for (int c = 0x20; c <= 0x7E; ++c)
        classes[c] |= kPrintable;
    for (int c = 'A'; c <= 'Z'; ++c) {
        classes[c] |= kLetter;
        classes[c - 'A' + 'a'] |= kLetter;
    }
    for (int c = '0'; c <= '9'; ++c)
        classes[c] |= kDigit | kHexDigit;
    for (int c = 'A'; c <= 'F'; ++c) {
        classes[c] |= kHexDigit;
        classes[c - 'A' + 'a'] |= kHexDigit;
    }
    for (int c = 0; c < 256; ++c) {
        if (classes[c] & (kLetter | kDigit))
            classes[c] |= kWordChar;
    }
    classes['_'] |= kWordChar;
    classes[' '] |= kBlank;
    classes['\n'] |= kBlank;
    classes[0x0E] |= kBlank;
    return classes;
}
constexpr std::array<uint8_t, 256> kClasses = BuildClasses();

constexpr char kEndOfInput = 0x0F;

inline bool Is(const char* text, uint32_t n, uint32_t i, uint8_t cls) {
    return i < n && (kClasses[static_cast<uint8_t>(text[i])] & cls) != 0;
}

inline uint32_t Run(const char* text, uint32_t n, uint32_t i, uint8_t cls) {
    uint32_t start = i;
    while (Is(text, n, i, cls))
        ++i;
    return i - start;
}

// The length of a GUID at p: an optional "{", 8-4-4-4-12 hex digits, an optional "}"; 0 for none.
uint32_t GuidLength(const char* text, uint32_t n, uint32_t p) {
    static constexpr uint32_t kGroups[5] = {8, 4, 4, 4, 12};
    uint32_t q = p;
    if (q < n && text[q] == '{')
        ++q;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (q >= n || text[q] != '-')
                return 0;
            ++q;
        }
        for (uint32_t k = 0; k < kGroups[g]; ++k, ++q) {
            if (!Is(text, n, q, kHexDigit))
                return 0;
        }
    }
    if (q < n && text[q] == '}')
        ++q;
    return q - p;
}

// The length of a real whose digits start at d (after an optional minus at p); 0 for none.
uint32_t RealLength(const char* text, uint32_t n, uint32_t p, uint32_t d) {
    uint32_t q = d + Run(text, n, d, kDigit);
    if (q == d || q >= n || text[q] != '.' || !Is(text, n, q + 1, kDigit))
        return 0;
    q += 1 + Run(text, n, q + 1, kDigit);
    if (q < n && (text[q] == 'E' || text[q] == 'e')) {
        uint32_t e = q + 1;
        if (e < n && (text[e] == '+' || text[e] == '-'))
            ++e;
        uint32_t digits = Run(text, n, e, kDigit);
        if (digits > 0)
            q = e + digits;
    }
    return q - p;
}

// The length of an unsigned integer at p: decimal digits, or "2#", "8#", "16#" and digits of that base.
uint32_t IntegerLength(const char* text, uint32_t n, uint32_t p) {
    uint32_t digits = Run(text, n, p, kDigit);
    uint32_t q = p + digits;
    if (q >= n || text[q] != '#')
        return digits;
    int base = 0;
    if (digits == 1 && text[p] == '2')
        base = 2;
    else if (digits == 1 && text[p] == '8')
        base = 8;
    else if (digits == 2 && text[p] == '1' && text[p + 1] == '6')
        base = 16;
    uint32_t k = q + 1;
    while (k < n) {
        char c = text[k];
        bool ok = base == 16 ? Is(text, n, k, kHexDigit) : (c >= '0' && c < '0' + base);
        if (!ok)
            break;
        ++k;
    }
    return k > q + 1 ? k - p : digits;
}

} // namespace

int32_t HWDParser::Get(char* tokenText) {
    const char* text = m_input.data();
    const auto n = static_cast<uint32_t>(m_input.size());
    for (;;) {
        const uint32_t p = m_scanPos;
        m_tokenStart = p;
        if (p >= n) {
            tokenText[0] = '\0';
            return EOFSym;
        }
        const char c = text[p];
        const uint8_t cls = kClasses[static_cast<uint8_t>(c)];
        uint32_t length = 0;
        int32_t symbol = -1; // skipped
        bool comment = false;

        if (cls & kBlank) {
            length = Run(text, n, p, kBlank);
        } else if (cls & kLetter) {
            length = Run(text, n, p, kWordChar);
            symbol = HWDKeywordSymbol(text + p, length);
            if (cls & kHexDigit) {
                uint32_t guid = GuidLength(text, n, p);
                if (guid > length) {
                    length = guid;
                    symbol = GUIDSym;
                }
            }
        } else if (cls & kDigit) {
            length = IntegerLength(text, n, p);
            symbol = IntSym;
            uint32_t real = RealLength(text, n, p, p);
            if (real > length) {
                length = real;
                symbol = RealSym;
            }
            uint32_t guid = GuidLength(text, n, p);
            if (guid > length) {
                length = guid;
                symbol = GUIDSym;
            }
        } else {
            switch (c) {
            case '-':
                if (Is(text, n, p + 1, kDigit)) {
                    length = 1 + Run(text, n, p + 1, kDigit);
                    symbol = IntSym;
                    uint32_t real = RealLength(text, n, p, p + 1);
                    if (real > length) {
                        length = real;
                        symbol = RealSym;
                    }
                }
                break;
            case '.':
                if (p + 1 < n && text[p + 1] == '.') {
                    length = 2;
                    symbol = RangeSym;
                }
                break;
            case '"': {
                uint32_t q = p + 1;
                while (q < n && text[q] != '"' && Is(text, n, q, kPrintable))
                    ++q;
                if (q < n && text[q] == '"') {
                    length = q + 1 - p;
                    symbol = StringSym;
                }
                break;
            }
            case '(':
                if (p + 1 < n && text[p + 1] == '*') {
                    uint32_t close = LastCommentClose(p + 2);
                    if (close != 0) {
                        length = close - p;
                        comment = true;
                    }
                }
                break;
            case '{':
                length = GuidLength(text, n, p);
                symbol = GUIDSym;
                break;
            case kEndOfInput:
                length = 1;
                symbol = EOFSym;
                break;
            default:
                break;
            }
        }

        if (length == 0) {
            tokenText[0] = c;
            tokenText[1] = '\0';
            m_scanPos = p + 1;
            SemErr("Lexical Error                   ");
            continue;
        }
        uint32_t kept = length < kHWDMaxTokenLength ? length : kHWDMaxTokenLength;
        std::memcpy(tokenText, text + p, kept);
        tokenText[kept] = '\0';
        m_scanPos = p + length;
        if (length > kHWDMaxTokenLength) {
            m_tokenStart = m_scanPos;
            SemErr("Too long symbol  -  ending at : ");
        }
        if (comment) {
            CheckComment(tokenText, kept);
            continue;
        }
        if (symbol < 0)
            continue;
        return symbol;
    }
}

// A comment runs to the last "*)" before the line ends or a character that no comment holds: the end
// of that "*)" when it starts at from or later, else 0. The run of such characters and its last "*)"
// are kept, so that many comment openers on one long line cost one walk over it.
uint32_t HWDParser::LastCommentClose(uint32_t from) {
    const char* text = m_input.data();
    const auto n = static_cast<uint32_t>(m_input.size());
    if (from < m_commentRunStart || from >= m_commentRunEnd) {
        m_commentRunStart = from;
        m_commentRunEnd = from + Run(text, n, from, kPrintable);
        m_commentRunClose = 0;
        for (uint32_t i = m_commentRunEnd; i >= from + 2; --i) {
            if (text[i - 2] == '*' && text[i - 1] == ')') {
                m_commentRunClose = i;
                break;
            }
        }
    }
    return m_commentRunClose >= from + 2 ? m_commentRunClose : 0;
}

// A comment token runs to the last "*)" of its line; only blanks and further comments may stand
// between the comments it takes in.
void HWDParser::CheckComment(const char* t, uint32_t length) {
    if (length <= 4)
        return;
    const uint32_t end = length - 2;
    bool inside = true;
    for (uint32_t i = 2; i < end;) {
        bool closing = i + 1 < end && t[i] == '*' && t[i + 1] == ')';
        if (inside) {
            if (closing) {
                inside = false;
                i += 2;
            } else {
                ++i;
            }
        } else if (t[i] == ' ') {
            ++i;
        } else if (closing) {
            i += 2;
        } else if (i + 1 < end && t[i] == '(' && t[i + 1] == '*') {
            inside = true;
            i += 2;
        } else {
            std::string message = "Illegal comment: \"";
            message += t;
            message += '"';
            ErrOrWarn(message.c_str());
            return;
        }
    }
}

int32_t HWDParser::GetLineNumber() {
    const std::string& text = m_bLineCount ? m_lineCountText : m_input;
    uint32_t target = m_tokenStart < text.size() ? m_tokenStart : static_cast<uint32_t>(text.size());
    if (target < m_linePos) {
        m_linePos = 0;
        m_lineAtPos = 1;
    }
    const char* data = text.data();
    for (uint32_t i = m_linePos; i < target; ++i) {
        if (data[i] == '\n')
            ++m_lineAtPos;
    }
    m_linePos = target;
    return m_lineAtPos;
}
