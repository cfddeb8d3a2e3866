#pragma once
// The code blocks of a stored POU type, made by the name of their stored element ("STCodeBlock",
// "FBDCodeBlock", "LDCodeBlock", "ILCodeBlock", "SFCCodeBlock", "FDCodeBlock").

#include "runtime/base/super_str.h"

#include <string>

class CodeBlockType;
class POUType;
class SeqRootBase;

// Makes the block of that element, takes over the text (text blocks), the XML (function diagrams)
// or the sequence (SFC blocks), and appends it to the owner's code blocks. Null, with nothing taken
// over, for an unknown element and for an SFC block without its sequence.
CodeBlockType* LoadStoredCodeBlock(POUType& owner, const char* element, const char* ident, SuperStr& text,
                                   std::u16string xml, SeqRootBase*& sequence);
