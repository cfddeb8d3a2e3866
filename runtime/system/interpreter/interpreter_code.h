#pragma once
// The interpreter form of the intermediate code: a heap element of type vInterpreterCode holding a
// 12-byte header and 40-byte instructions. The code generators write it and the interpreter of the
// controller system layer reads it, so the layout lives here, below both; nothing but the layout.

#include <cstddef>
#include <cstdint>

// One operand slot: two value words and the type word, padded to 32 bits.
struct InterpreterOperand {
    int32_t value;
    int32_t value2;
    uint16_t typeWord;
    uint16_t pad; // 0
};
static_assert(sizeof(InterpreterOperand) == 12, "an operand slot is 12 bytes");

// One instruction: the op code, then operand A, operand B and the destination D (the jump target of
// the jumps). The generators call the slots 1, 2 and 3.
struct InterpreterInstruction {
    int32_t op;
    InterpreterOperand a;
    InterpreterOperand b;
    InterpreterOperand d;
};
static_assert(sizeof(InterpreterInstruction) == 40 && offsetof(InterpreterInstruction, a) == 4 &&
                  offsetof(InterpreterInstruction, b) == 16 && offsetof(InterpreterInstruction, d) == 28,
              "instruction layout");

// The element's header; capacity instructions follow it directly.
struct InterpreterCode {
    int32_t count;            // instructions in use
    int32_t capacity;         // instructions the element has room for
    int32_t temporariesWords; // the frame of temporaries on the evaluation stack, in 32-bit words
};
static_assert(sizeof(InterpreterCode) == 12, "the header is 12 bytes");

inline constexpr uint32_t kInterpreterCodeHeaderSize = sizeof(InterpreterCode);
inline constexpr uint32_t kInterpreterInstructionSize = sizeof(InterpreterInstruction);

inline InterpreterInstruction* InterpreterEntries(InterpreterCode* code) {
    return reinterpret_cast<InterpreterInstruction*>(reinterpret_cast<char*>(code) + sizeof(InterpreterCode));
}
inline const InterpreterInstruction* InterpreterEntries(const InterpreterCode* code) {
    return reinterpret_cast<const InterpreterInstruction*>(reinterpret_cast<const char*>(code) +
                                                           sizeof(InterpreterCode));
}
// Payload bytes of an element with room for capacity instructions.
inline constexpr uint32_t InterpreterCodeSize(int32_t capacity) {
    return kInterpreterCodeHeaderSize + static_cast<uint32_t>(capacity) * kInterpreterInstructionSize;
}

// Op codes: the op kinds of the intermediate code's quads, by their listing names.
enum InterpreterOp : int32_t {
    opASSIGN = 0,
    opFUNC = 1,
    opPROC = 2,
    opFBCALL = 3,
    opNEG = 4,
    opNOT = 5,
    opADD = 6,
    opSUB = 7,
    opMUL = 8,
    opDIV = 9,
    opEQ = 10,
    opGT = 11,
    opGE = 12,
    opLT = 13,
    opLE = 14,
    opNE = 15,
    opAND = 16,
    opOR = 17,
    opJMP = 18,
    opJMPFALSE = 19,
    opJMPTRUE = 20,
    opPARAM = 21,
    opPARAMADR = 22,
    opLABEL = 23,
    opNOP = 24,
    opUNDEF = 25,
    opDINTTOINT = 26,
    opDINTTOUINT = 27,
    opDINTTOWORD = 28,
    opDITOR = 29,
    opBTODI = 30,
    opXOR = 31,
    opBAND = 32,
    opBOR = 33,
    opBXOR = 34,
    opBNOT = 35,
    opBSHL = 36,
    opBSHR = 37,
    opSCHEDULE = 38,
    opFRAME = 39,
    opFLOWLOG = 40,
    opEND = 41,
    opIDX_RL = 42,
    opIDX_RE = 43,
    opIDX_WL = 44,
    opIDX_WE = 45,
    opIDX_LIM = 46,
    opPF_TEST = 47,
};
// The highest op code the interpreter executes; higher ones are skipped.
inline constexpr int32_t kLastInterpreterOp = opIDX_LIM;

// Type word. Bits 0-3: the operand kind, the symbol's addressing mode + 1.
inline constexpr uint16_t kOperandKindMask = 0x000F;
enum OperandKind : uint16_t {
    okDirect = 1,
    okPointer = 2,
    okAuto = 3,
    okPointerPou = 4,
    okPointerVar = 5,
    okVarLoc = 6,
    okVarAdr = 7,
    okParLoc = 8,
    okParAdr = 9,
};
// Bits 6-8: the size class, from the symbol's type.
inline constexpr uint16_t kSizeClassMask = 0x01C0;
inline constexpr int kSizeClassShift = 6;
enum SizeClass : uint16_t {
    scInteger = 1, // 32-bit integer
    scByte = 2,    // byte or boolean
    scReal = 3,    // single-precision real
    scOther = 4,   // a further 32-bit class (no type)
};
// Bits 10-12: the addressing mode, the symbol's kind + 1.
inline constexpr uint16_t kAddressingMask = 0x1C00;
inline constexpr int kAddressingShift = 10;
enum AddressingMode : uint16_t {
    amFrame = 1,         // a variable of the frame
    amImmediate = 2,     // a literal in the value field
    amEvalStack = 3,     // a temporary on the evaluation stack
    amFrameIndirect = 4, // a parameter
    amLabel = 5,
    amFunction = 6,
    amProcedure = 7,
};
// Bits 14-15: the quad's width code + 1.
inline constexpr uint16_t kWidthMask = 0xC000;
inline constexpr int kWidthShift = 14;

inline constexpr uint16_t OperandKindOf(uint16_t typeWord) {
    return typeWord & kOperandKindMask;
}
inline constexpr uint16_t SizeClassOf(uint16_t typeWord) {
    return static_cast<uint16_t>((typeWord & kSizeClassMask) >> kSizeClassShift);
}
inline constexpr uint16_t AddressingOf(uint16_t typeWord) {
    return static_cast<uint16_t>((typeWord & kAddressingMask) >> kAddressingShift);
}
inline constexpr uint16_t WidthOf(uint16_t typeWord) {
    return static_cast<uint16_t>((typeWord & kWidthMask) >> kWidthShift);
}
inline constexpr uint16_t MakeTypeWord(uint16_t kind, uint16_t sizeClass, uint16_t addressing,
                                       uint16_t width = 0) {
    return static_cast<uint16_t>(
        (kind & kOperandKindMask) | ((sizeClass << kSizeClassShift) & kSizeClassMask) |
        ((addressing << kAddressingShift) & kAddressingMask) | ((width << kWidthShift) & kWidthMask));
}
