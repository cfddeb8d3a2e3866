#include "source/ApplicationLayer/AppCompiler/scanner/property_lexer.h"

#include <cstring>

namespace {

struct PropertyWord {
    const char* text;
    int32_t symbol;
};

constexpr PropertyWord kPropertyWords[] = {
    {"RETAIN", 217},
    {"COLDRETAIN", 218},
    {"NOSORT", 219},
    {"CONSTANT", 280},
    {"STATE", 282},
    {"HIDDEN", 216},
    {"SIGNALIN", 221},
    {"SIGNALOUT", 222},
    {"BY_REF", 220},
    {"READONLY", 252},
    {"NOUSERACCESS", 253},
    {"CREATEQUELANOBJECT", 254},
    {"CREATEHISTORYASPECT", 255},
    {"CREATEEVENTASPECT", 256},
    {"CREATESIMPLEEVENTASPECT", 257},
    {"GETBATCHOBJECTDATA", 258},
    {"IN", 231},
    {"OUT", 232},
    {"IN_OUT", 233},
    {"UNSPECIFIED", 234},
    {"YES", 237},
    {"NO", 238},
    {"LEFT", 239},
    {"RIGHT", 240},
    {"REVERSE", 235},
    {"DISPLAYVALUE", 236},
};

unsigned char UpperCase(unsigned char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
}

} // namespace

int32_t POUPropScanner::Lex() {
    for (;;) {
        token_.clear();
        if (AtEnd())
            return 0;
        if (SkipLayout())
            continue;
        // The longest word that starts here: there is no identifier rule, so "RETAINX" is "RETAIN"
        // followed by one unknown character.
        size_t best = 0;
        int32_t symbol = kSymUnknownChar;
        for (const PropertyWord& word : kPropertyWords) {
            const size_t len = std::strlen(word.text);
            bool same = len > best;
            for (size_t i = 0; same && i < len; ++i)
                same = UpperCase(Peek(i)) == static_cast<unsigned char>(word.text[i]);
            if (same) {
                best = len;
                symbol = word.symbol;
            }
        }
        static constexpr char kBatch[] = "batch";
        bool batch = sizeof(kBatch) - 1 > best;
        for (size_t i = 0; batch && i < sizeof(kBatch) - 1; ++i)
            batch = Peek(i) == static_cast<unsigned char>(kBatch[i]);
        if (batch) {
            best = sizeof(kBatch) - 1;
            symbol = kSymBatch;
        }
        Take(best == 0 ? 1 : best);
        return symbol;
    }
}
