#pragma once
// Shared by the interpreter and the expression evaluator: operand memory access, the argument stack and
// the data operations on operands whose addresses are already resolved. Not for other modules.

#include "runtime/system/interpreter/interpreter.h"
#include "runtime/system/interpreter/interpreter_code.h"

#include <cstdint>
#include <cstring>

namespace interpreter_detail {

inline uint32_t LoadWord(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void StoreWord(char* p, uint32_t v) {
    std::memcpy(p, &v, sizeof v);
}

// An operand's value by its own size class: a byte zero-extended for class 2, else 32 bits.
inline uint32_t Load(const char* p, uint16_t typeWord) {
    return SizeClassOf(typeWord) == scByte ? static_cast<uint8_t>(*p) : LoadWord(p);
}
// Stores one byte for a destination of size class 2, else 32 bits.
inline void Store(char* p, uint16_t typeWord, uint32_t v) {
    if (SizeClassOf(typeWord) == scByte)
        *p = static_cast<char>(v);
    else
        StoreWord(p, v);
}

inline uint32_t AddressWord(const void* p) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
inline char* WordAddress(uint32_t word) {
    return reinterpret_cast<char*>(static_cast<uintptr_t>(word));
}

// Which operand addresses an operation needs before it runs.
enum class Needs { None, D, A, DA, DAB, Push };
Needs OperandsOf(int32_t op);

// The argument stack: filled from index 29 downward; next is the next free index.
struct ArgumentStack {
    int32_t values[kArgumentStackSize];
    uint16_t types[kArgumentStackSize];
    int32_t next;
};
ArgumentStack& Arguments();
void PushArgument(uint32_t value, uint16_t typeWord);
// Calls the function with the pushed arguments (the last pushed first) and empties the stack.
uint32_t CallWithPushedArguments(void* context, int32_t number, uint16_t resultTypeWord);

// A read of the online variable image through the registered hook; false when it failed or there is
// no online client.
bool ReadOnlineValue(int32_t kind, const OnlineValueRequest& request, uint32_t* result);

// Move of operation 0: by A's kind, from a (the address of A) to d.
void Move(const InterpreterOperand& aOp, const char* a, uint16_t dType, char* d, uint16_t segment);
// The operations 4 to 17, 26 to 37 and 46 (b may be nil for the unary ones). False for any other op.
bool Compute(int32_t op, uint16_t aType, const char* a, uint16_t bType, const char* b, uint16_t dType,
             char* d);

} // namespace interpreter_detail
