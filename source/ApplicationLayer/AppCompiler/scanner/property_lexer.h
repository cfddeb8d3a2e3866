#pragma once
// The attribute scanner: the attribute, direction and parameter-class words of a declaration.

#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

class POUPropScanner final : public Scanner {
public:
    POUPropScanner() : Scanner(vPOUPropScanner) {}

protected:
    int32_t Lex() override;
};
