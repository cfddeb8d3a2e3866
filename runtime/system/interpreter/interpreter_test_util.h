#pragma once
// Hand-built interpreter code for the tests of the interpreter and the expression evaluator.

#include "runtime/system/interpreter/interpreter_code.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace interptest {

inline InterpreterOperand Operand(int32_t value, int32_t value2, uint16_t kind, uint16_t sizeClass,
                                  uint16_t addressing) {
    return InterpreterOperand{value, value2, MakeTypeWord(kind, sizeClass, addressing), 0};
}
// A frame slot (a variable).
inline InterpreterOperand Var(int32_t slot, uint16_t sizeClass = scInteger, uint16_t kind = okDirect) {
    return Operand(slot, 0, kind, sizeClass, amFrame);
}
// The word offset words past the address held in the slot.
inline InterpreterOperand VarThrough(int32_t slot, int32_t offset, uint16_t sizeClass = scInteger,
                                     uint16_t kind = okPointer) {
    return Operand(slot, offset, kind, sizeClass, amFrame);
}
inline InterpreterOperand Lit(int32_t value, uint16_t sizeClass = scInteger) {
    return Operand(value, 0, okDirect, sizeClass, amImmediate);
}
inline InterpreterOperand LitReal(float value) {
    return Operand(std::bit_cast<int32_t>(value), 0, okDirect, scReal, amImmediate);
}
// Temporary n of the block: the generators store its word slot plus 4.
inline InterpreterOperand Tmp(int32_t n, uint16_t sizeClass = scInteger) {
    return Operand(n + 4, 0, okDirect, sizeClass, amEvalStack);
}
// A parameter (frame-indirect).
inline InterpreterOperand Par(uint16_t kind, int32_t slot, int32_t offset = 0,
                              uint16_t sizeClass = scInteger) {
    return Operand(slot, offset, kind, sizeClass, amFrameIndirect);
}
// The jump target: continue after instruction index.
inline InterpreterOperand Target(int32_t index) {
    return Operand(index, 0, 0, 0, amLabel);
}
inline InterpreterOperand Function(int32_t number) {
    return Operand(number, 0, 0, 0, amFunction);
}

// A code block in plain memory, laid out as the element's payload.
class CodeBuilder {
public:
    explicit CodeBuilder(int32_t temporariesWords = 0) : temporaries_(temporariesWords) {}
    CodeBuilder& Add(int32_t op, InterpreterOperand a = {}, InterpreterOperand b = {},
                     InterpreterOperand d = {}) {
        instructions_.push_back(InterpreterInstruction{op, a, b, d});
        return *this;
    }
    int32_t Count() const { return static_cast<int32_t>(instructions_.size()); }
    InterpreterCode* Get() {
        storage_.assign(InterpreterCodeSize(Count()) / 4, 0);
        auto* code = reinterpret_cast<InterpreterCode*>(storage_.data());
        code->count = Count();
        code->capacity = Count();
        code->temporariesWords = temporaries_;
        for (int32_t i = 0; i < Count(); ++i)
            InterpreterEntries(code)[i] = instructions_[static_cast<size_t>(i)];
        return code;
    }

private:
    int32_t temporaries_;
    std::vector<InterpreterInstruction> instructions_;
    std::vector<uint32_t> storage_;
};

inline float Real(int32_t bits) {
    return std::bit_cast<float>(bits);
}
inline int32_t Bits(float value) {
    return std::bit_cast<int32_t>(value);
}

} // namespace interptest
