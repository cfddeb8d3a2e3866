#include "source/ApplicationLayer/AppCompiler/scanner/parse_helpers.h"

#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

#include <cstdint>

void SkipLeadingSymbols() {
    while (CurrentSymbol() == kSymEqual)
        GetNextSymbol();
    switch (CurrentSymbol()) {
    case kSymMinus:
        GetNextSymbol();
        if (CurrentSymbol() == kSymInteger || CurrentSymbol() == kSymReal)
            GetNextSymbol();
        return;
    case kSymRightParen:
        return;
    case kSymLeftParen:
        break;
    default:
        GetNextSymbol();
        return;
    }
    // A block, counted rather than recursed into, so that deep nesting in a damaged text cannot
    // exhaust the stack.
    GetNextSymbol();
    for (int32_t depth = 1; depth > 0;) {
        switch (CurrentSymbol()) {
        case NoSymbol:
            GetNextSymbol();
            return;
        case kSymLeftParen:
            ++depth;
            break;
        case kSymRightParen:
            --depth;
            break;
        default:
            break;
        }
        GetNextSymbol();
    }
}
