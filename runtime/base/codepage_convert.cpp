#include "runtime/base/codepage_convert.h"

#include "runtime/base/codepage.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 codes 0x80..0x9F; the five unassigned codes stand for the C1 control of the same value.
constexpr char16_t kWesternHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t WesternToUnicode(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kWesternHigh[c - 0x80] : c;
}

char WesternFromUnicode(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u < 0x100))
        return static_cast<char>(u);
    for (unsigned i = 0; i < 32; ++i) {
        if (kWesternHigh[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// The iconv name of the active code page; nil when the built-in Western table serves it.
const char* IconvName(uint32_t codePage, char* buffer, size_t size) {
    if (codePage == 1252)
        return nullptr;
    if (codePage == 1361)
        return "JOHAB";
    snprintf(buffer, size, "CP%u", static_cast<unsigned>(codePage));
    return buffer;
}

// An iconv descriptor for the active code page, or none when iconv does not know it; the Western
// table stands in then.
class CodePageConverter {
public:
    CodePageConverter(bool toUnicode) {
        char name[16];
        const char* codePage = IconvName(ActiveCodePage(), name, sizeof name);
        if (codePage)
            cd_ = toUnicode ? iconv_open("UTF-32LE", codePage) : iconv_open(codePage, "UTF-32LE");
    }
    ~CodePageConverter() {
        if (Valid())
            iconv_close(cd_);
    }
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    CodePageConverter conv(true);
    if (!conv.Valid()) {
        for (char c : text)
            out.push_back(WesternToUnicode(static_cast<unsigned char>(c)));
        return out;
    }
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char32_t buffer[256];
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        size_t r = iconv(conv.Get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, (sizeof buffer - outLeft) / sizeof(char32_t));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that starts no character of the code page, or a cut double-byte character.
            out.push_back(kReplacement);
            ++in;
            --inLeft;
        }
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    CodePageConverter conv(false);
    if (!conv.Valid()) {
        for (char32_t u : text)
            out.push_back(WesternFromUnicode(u));
        return out;
    }
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(char32_t);
    while (inLeft > 0) {
        char buffer[512];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(conv.Get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            in += sizeof(char32_t);
            inLeft -= inLeft >= sizeof(char32_t) ? sizeof(char32_t) : inLeft;
        }
    }
    return out;
}

std::u32string DecodeUtf16(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            u = kReplacement;
        }
        out.push_back(u);
    }
    return out;
}

std::u16string EncodeUtf16(std::u32string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t u : text) {
        if (u >= 0x10000) {
            u -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (u >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (u & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(u));
        }
    }
    return out;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        char32_t u = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                valid = false;
            else
                u = (u << 6) | (cc & 0x3F);
        }
        constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (u < kMinimum[extra] || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)))
            valid = false;
        if (!valid) {
            out.push_back(kReplacement);
            ++i;
        } else {
            out.push_back(u);
            i += extra + 1;
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t u : text) {
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (u >> 18)));
            out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

} // namespace

std::u16string AnsiToUtf16(std::string_view text) {
    return EncodeUtf16(Decode(text));
}

std::string Utf16ToAnsi(std::u16string_view text) {
    return Encode(DecodeUtf16(text));
}

std::string AnsiToUtf8(std::string_view text) {
    return EncodeUtf8(Decode(text));
}

std::string Utf8ToAnsi(std::string_view text) {
    return Encode(DecodeUtf8(text));
}
