#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"

#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

#include <array>
#include <cstddef>

namespace {

constexpr size_t kMaxIdentifierLength = 32;

struct CharClasses {
    std::array<bool, 256> first{};
    std::array<bool, 256> follow{};

    CharClasses() {
        auto set = [this](int from, int to) {
            for (int c = from; c <= to; ++c)
                first[static_cast<size_t>(c)] = true;
        };
        set('A', 'Z');
        set('a', 'z');
        set('_', '_');
        set(140, 140);
        set(156, 156);
        set(159, 159);
        set(192, 207);
        set(209, 214);
        set(216, 221);
        set(223, 239);
        set(241, 246);
        set(248, 253);
        set(255, 255);
        follow = first;
        for (int c = '0'; c <= '9'; ++c)
            follow[static_cast<size_t>(c)] = true;
    }
};

const CharClasses& Classes() {
    static const CharClasses classes;
    return classes;
}

} // namespace

bool ValidFirstCharInIdent(unsigned char ch) {
    return Classes().first[ch];
}

bool ValidFollowCharInIdent(unsigned char ch) {
    return Classes().follow[ch];
}

bool IParsing_Util::IsValidIdent(const std::string& text) {
    if (text.size() > kMaxIdentifierLength)
        return false;
    bool identifier = false;
    {
        ScopedScan scan(vMainScanner, text);
        if (CurrentSymbol() == kSymIdentifier) {
            GetNextSymbol();
            identifier = CurrentSymbol() == NoSymbol;
        }
    }
    return identifier && !IsReservedWord(text);
}

bool IParsing_Util::IsValidIdentIdent(const char* ident) {
    size_t n = kMaxIdentifierLength;
    while (n > 0 && ident[n - 1] == ' ')
        --n;
    return IsValidIdent(std::string(ident, n));
}
