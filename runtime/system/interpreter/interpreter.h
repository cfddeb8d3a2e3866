#pragma once
// The interpreter of the intermediate code: runs one code block of 40-byte instructions (see
// interpreter_code.h) on a POU frame, with temporaries on the runtime emulation's evaluation stack and
// an argument stack for system-function calls; and the expression evaluator, the same walk over the
// online variable image for the display expressions of the diagram editor.
//
// The controller system layer is serialised by the scheduler mutex; the interpreter state (evaluation-
// stack pointer, argument stack) is process-wide and is touched only by its holder.

#include <cstdint>

struct InterpreterCode;

// The frame a code block runs on: the instance's 32-bit cells (slot n at cells + 4 n) and the 16-bit
// segment word, the instance number that goes into the high half of typed references.
struct InterpreterFrame {
    int32_t* cells = nullptr;
    uint16_t segment = 0;
};

// An entry of the runtime emulation's table of system-function implementations: the 30 argument words
// (the last pushed argument first) and the execution context. A real result comes back as its
// single-precision bit pattern.
inline constexpr int32_t kArgumentStackSize = 30;
using SystemFunction = uint32_t (*)(const int32_t* words, void* context);

// What the online variable image is asked for: the operand's variable number and, for a pointer
// variable, its second value word.
struct OnlineValueRequest {
    int32_t number;
    int32_t offset;
};

// What the interpreter needs of the runtime emulation and the online client; filled by those modules at
// their initialisation. Empty members mean: no such module (calls are skipped, online reads fail).
struct InterpreterHooks {
    const SystemFunction* systemFunctions = nullptr; // indexed by function number
    int32_t systemFunctionCount = 0;
    void (*callPou)(void* context, void* instance) = nullptr;
    // Reads a value of the kind (see ResultKind) from the online variable image.
    void (*memGetValue)(int32_t kind, const OnlineValueRequest& request, uint32_t* result,
                        bool* valid) = nullptr;
};
void SetInterpreterHooks(const InterpreterHooks& hooks);

// The evaluation stack grows downward from this pointer into the runtime emulation's stack memory;
// temporary n of a code block lies n words below it.
void SetEvaluationStackPointer(void* pointer);
void* EvaluationStackPointer();

// Runs the code block on the frame. context is the runtime emulation's execution context, handed to
// system functions and POU calls.
void InterpretCode(void* context, const InterpreterFrame& frame, InterpreterCode* code);

// Calls system function number with the argument words; the result is a real's bit pattern when the
// result type word has size class 3, otherwise a 32-bit value. A number outside the table gives 0.
uint32_t CallSystemFunction(void* context, int32_t number, const int32_t* arguments,
                            const uint16_t* argumentTypes, uint16_t resultTypeWord);

// The value kind of online reads for a type word: 5 integer, 1 boolean, 7 real, 0 otherwise.
int32_t ResultKind(uint16_t typeWord);

// Evaluates a display expression: *valid is cleared when an operand could not be read; *result is the
// 32-bit value left at the destination of the last move. Returns the result kind of that move's source.
int32_t EvaluateExpression(InterpreterCode* code, bool* valid, uint32_t* result);

// The argument stack's fill level, for tests and traces: entries pushed and not yet consumed by a call.
int32_t PendingArgumentCount();
