#pragma once
// Parser steps shared by the readers of block-structured texts.

// Skips one value at the current symbol: any run of "=", then a "-" with the number after it, a
// whole block (nested blocks included; at the end of the input it stops), or any other single
// symbol. A block close is left in place.
void SkipLeadingSymbols();
