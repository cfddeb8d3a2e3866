#pragma once
// The main scanner: declarations, values, variable texts and the legacy graphics object texts.

#include "source/ApplicationLayer/AppCompiler/scanner/scanner.h"

class MainScanner final : public Scanner {
public:
    MainScanner() : Scanner(vMainScanner) {}

protected:
    int32_t Lex() override;

private:
    // Each rule's match at the current position: its length (0 for none) and symbol.
    size_t MatchGuid() const;
    size_t MatchDuration() const;
    size_t MatchDateAndTime() const;
    size_t MatchPunctuation(int32_t& symbol) const;
    size_t MatchWord(int32_t& symbol) const;
    size_t MatchLiteral(int32_t& symbol) const;
    // A comment from its opener; false when the input ends inside it.
    bool SkipComment();
};

// The shared literal forms of the main, Structured Text and Instruction List lexers, measured from a
// position of a text: the length of the match, 0 for none.
size_t MatchIdentifier(std::string_view text, size_t at);
size_t MatchDecimalInteger(std::string_view text, size_t at);
// A based or decimal integer.
size_t MatchInteger(std::string_view text, size_t at);
size_t MatchReal(std::string_view text, size_t at);
// A complete string literal in apostrophes.
size_t MatchString(std::string_view text, size_t at);
bool IsIecLetter(unsigned char ch);
