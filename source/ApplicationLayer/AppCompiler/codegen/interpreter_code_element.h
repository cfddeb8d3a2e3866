#pragma once
// The interpreter code element (vInterpreterCode) on the producer side: created for a code block's
// context, filled one instruction at a time by the interpreter back end, grown when full, handed to the
// test-mode runtime. The layout itself is shared with the interpreter
// (runtime/system/interpreter/interpreter_code.h).

#include "runtime/system/interpreter/interpreter_code.h"

#include <cstdint>

// Symbol codes of the intermediate code, as the operand descriptors carry them.
enum SymbolKind : int32_t {
    skVAR = 0,
    skLIT = 1,
    skTMP = 2,
    skPAR = 3,
    skLBL = 4,
    skFUNC = 5,
    skPROC = 6,
    skUNDEF = 7
};
enum SymbolMode : int32_t {
    smDIRECT = 0,
    smPOINTER = 1,
    smAUTO = 2,
    smPOINTERPOU = 3,
    smPOINTERVAR = 4,
    smVARLOC = 5,
    smVARADR = 6,
    smPARLOC = 7,
    smPARADR = 8,
    smUNDEFAC = 10,
};
enum SymbolType : int32_t {
    stNOTYPE = 0,
    stBOOLTYPE = 1,
    stINTTYPE = 2,
    stREALTYPE = 3,
    stLABELTYPE = 4,
    stUNDEFTYPE = 5
};

// Writes the element sizes (header 12 bytes) into the heap's size table; part of code generation's
// module initialisation.
void RegisterInterpreterCodeSizes();

// A new element with room for capacity instructions: count 0, temporaries 0.
InterpreterCode* NewInterpreterCode(int32_t capacity);
// Appends one instruction. A full element is replaced by a larger one (twice the capacity below the
// growth step, else the capacity plus the step) holding the count, the temporaries and the entries.
void AppendInterpreterInstruction(InterpreterCode** code, const InterpreterInstruction& instruction,
                                  int32_t growthStep);
// The temporaries words become the larger of theirs and words.
void RaiseInterpreterTemporaries(InterpreterCode* code, int32_t words);
// Frees the element; *code becomes nil (nil is a no-op).
void DisposeInterpreterCode(InterpreterCode** code);

// The descriptor word of an operand: mode + 1 (bits 0-3), type (bits 6-8), kind + 1 (bits 10-12) and
// the quad's width code + 1 (bits 14-15); a code without a place there contributes 0.
uint16_t InterpreterDescriptorWord(int32_t kind, int32_t mode, int32_t type, int32_t widthCode);
