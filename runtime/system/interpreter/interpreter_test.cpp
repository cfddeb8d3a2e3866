#include "runtime/system/interpreter/interpreter.h"

#include "runtime/system/interpreter/interpreter_code.h"
#include "runtime/system/interpreter/interpreter_test_util.h"
#include "runtime/system/scheduler/scheduler_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

using namespace interptest;

namespace {

// What the fake system functions saw.
struct CallRecord {
    int32_t number;
    std::vector<int32_t> words;
    void* context;
};
std::vector<CallRecord> gCalls;

template <int32_t N> uint32_t Recorder(const int32_t* words, void* context) {
    gCalls.push_back({N, std::vector<int32_t>(words, words + kArgumentStackSize), context});
    return static_cast<uint32_t>(N * 100 + words[0]);
}
uint32_t HalfOf(const int32_t* words, void*) {
    return std::bit_cast<uint32_t>(Real(words[0]) / 2.0f);
}

const SystemFunction kTable[] = {Recorder<0>, Recorder<1>, Recorder<2>, HalfOf, nullptr};

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        InterpreterHooks hooks;
        hooks.systemFunctions = kTable;
        hooks.systemFunctionCount = 5;
        SetInterpreterHooks(hooks);
        SetEvaluationStackPointer(stack_ + kStackWords);
    }
    void TearDown() override {
        SetInterpreterHooks(InterpreterHooks{});
        SetEvaluationStackPointer(nullptr);
        EXPECT_EQ(PendingArgumentCount(), 0);
    }
    void Run(CodeBuilder& code) { InterpretCode(&context_, frame_, code.Get()); }
    // Temporary n sits n + 4 words below the evaluation-stack pointer.
    int32_t& TmpWord(int32_t n) { return stack_[kStackWords - (n + 4)]; }
    uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

    static constexpr int kStackWords = 256;
    int32_t cells_[64] = {};
    int32_t stack_[kStackWords] = {};
    InterpreterFrame frame_{cells_, 0x0007};
    int context_ = 0;
};

// The arithmetic, logic, conversion and bound operations on 32-bit integers, with their edges.
TEST_F(InterpreterTest, IntegerOperations) {
    struct Case {
        int32_t op, a, b, expected;
    };
    const Case cases[] = {
        {opADD, 2, 3, 5},
        {opADD, INT_MAX, 1, INT_MIN}, // wraps
        {opSUB, 2, 5, -3},
        {opMUL, -4, 6, -24},
        {opMUL, 0x10000, 0x10000, 0}, // the low 32 bits
        {opDIV, 7, 2, 3},
        {opDIV, -7, 2, -3}, // truncates toward zero
        {opDIV, 7, 0, 2147483647},
        {opDIV, -7, 0, -2147483647},
        {opDIV, 0, 0, 2147483647},
        {opDIV, INT_MIN, -1, 2147483647},
        {opNEG, 5, 0, -5},
        {opNEG, INT_MIN, 0, INT_MIN},
        {opBAND, 0x0F0F, 0x00FF, 0x000F},
        {opBOR, 0x0F00, 0x00F0, 0x0FF0},
        {opBXOR, 0x0FF0, 0x00FF, 0x0F0F},
        {opBNOT, 0, 0, -1},
        {opBSHL, 1, 31, INT_MIN},
        {opBSHL, 1, 32, 0},
        {opBSHL, 1, -1, 0}, // a negative count is above 31 as well
        {opBSHR, -8, 1, -4},
        {opBSHR, INT_MIN, 31, -1},
        {opBSHR, -8, 32, 0},
        {opDINTTOINT, 0x18000, 0, -32768},
        {opDINTTOINT, 0x7FFF, 0, 32767},
        {opDINTTOUINT, 0x18000, 0, 0x8000},
        {opDINTTOWORD, -1, 0, 0xFFFF},
        {opBTODI, 0x1FF, 0, 0xFF},
        {opIDX_LIM, 5, 5, 4},
        {opIDX_LIM, -1, 5, 0},
        {opIDX_LIM, 3, 5, 3},
        {opIDX_LIM, 0, 5, 0},
        {opIDX_LIM, 9, 5, 4},
    };
    for (const Case& c : cases) {
        CodeBuilder code;
        code.Add(c.op, Lit(c.a), Lit(c.b), Var(0));
        cells_[0] = 0x5A5A5A5A;
        Run(code);
        EXPECT_EQ(cells_[0], c.expected) << "op " << c.op << " a " << c.a << " b " << c.b;
    }
}

// The same operations on single-precision reals when the destination is real.
TEST_F(InterpreterTest, RealOperations) {
    struct Case {
        int32_t op;
        float a, b, expected;
    };
    const Case cases[] = {
        {opADD, 1.5f, 2.25f, 3.75f},  {opSUB, 1.0f, 2.5f, -1.5f},    {opMUL, -1.5f, 4.0f, -6.0f},
        {opDIV, 3.0f, 2.0f, 1.5f},    {opDIV, 1.5f, 0.0f, 1.0e38f},  {opDIV, -1.5f, 0.0f, -1.0e38f},
        {opDIV, 0.0f, 0.0f, 1.0e38f}, {opDIV, 1.5f, -0.0f, 1.0e38f}, {opNEG, 2.5f, 0.0f, -2.5f},
    };
    for (const Case& c : cases) {
        CodeBuilder code;
        code.Add(c.op, LitReal(c.a), LitReal(c.b), Var(0, scReal));
        Run(code);
        EXPECT_EQ(Real(cells_[0]), c.expected) << "op " << c.op << " a " << c.a << " b " << c.b;
    }
    // Negation flips the sign bit, so zero becomes minus zero.
    CodeBuilder neg;
    neg.Add(opNEG, LitReal(0.0f), {}, Var(0, scReal));
    Run(neg);
    EXPECT_EQ(static_cast<uint32_t>(cells_[0]), 0x80000000u);

    CodeBuilder conv;
    conv.Add(opDITOR, Lit(-3), {}, Var(0, scReal));
    Run(conv);
    EXPECT_EQ(Real(cells_[0]), -3.0f);
}

// Comparisons go by A's size class: signed integers, unsigned bytes, reals. Booleans are one byte.
TEST_F(InterpreterTest, ComparisonsAndBooleans) {
    struct Case {
        int32_t op;
        InterpreterOperand a, b;
        uint8_t expected;
    };
    const Case cases[] = {
        {opLT, Lit(-1), Lit(1), 1},
        {opGT, Lit(-1), Lit(1), 0},
        {opGE, Lit(4), Lit(4), 1},
        {opLE, Lit(5), Lit(4), 0},
        {opEQ, Lit(4), Lit(4), 1},
        {opNE, Lit(4), Lit(4), 0},
        {opGT, Lit(0xFF, scByte), Lit(0x01, scByte), 1},   // as unsigned bytes
        {opEQ, Lit(0x1FF, scByte), Lit(0x0FF, scByte), 1}, // only the byte counts
        {opLT, LitReal(-1.5f), LitReal(0.5f), 1},
        {opGT, LitReal(2.0f), LitReal(0.5f), 1},
        {opEQ, LitReal(0.0f), LitReal(-0.0f), 1},
        {opNOT, Lit(0, scByte), {}, 1},
        {opNOT, Lit(1, scByte), {}, 0},
        {opAND, Lit(1, scByte), Lit(0, scByte), 0},
        {opAND, Lit(1, scByte), Lit(1, scByte), 1},
        {opOR, Lit(0, scByte), Lit(1, scByte), 1},
        {opOR, Lit(0, scByte), Lit(0, scByte), 0},
        {opXOR, Lit(1, scByte), Lit(1, scByte), 0},
        {opXOR, Lit(0, scByte), Lit(1, scByte), 1},
    };
    for (const Case& c : cases) {
        CodeBuilder code;
        code.Add(c.op, c.a, c.b, Var(0, scByte));
        cells_[0] = 0x5A5A5A5A;
        Run(code);
        // One byte is written; the rest of the cell stays.
        EXPECT_EQ(static_cast<uint32_t>(cells_[0]), 0x5A5A5A00u | c.expected) << "op " << c.op;
    }
}

// Move (0) by A's kind: values, typed references, addresses and parameter references.
TEST_F(InterpreterTest, MoveByKind) {
    int32_t target[4] = {0, 0, 41, 42};
    cells_[1] = 1234;
    cells_[2] = static_cast<int32_t>(Address(target));
    cells_[3] = 0x0003FFFF; // a cell reference: instance 3, cell 0xFFFF
    cells_[4] = 0x11223344;

    CodeBuilder code;
    code.Add(opASSIGN, Var(1), {}, Var(10))           // value
        .Add(opASSIGN, VarThrough(2, 3), {}, Var(11)) // through the pointer in slot 2
        .Add(opASSIGN, VarThrough(2, 2, scInteger, okPointerVar), {}, Var(12))
        .Add(opASSIGN, Var(40, scInteger, okVarLoc), {}, Var(13))          // segment word and cell number
        .Add(opASSIGN, Var(5, scInteger, okVarAdr), {}, Var(14))           // address of the slot
        .Add(opASSIGN, VarThrough(2, 1, scInteger, okParAdr), {}, Var(15)) // address through the slot
        .Add(opASSIGN, VarThrough(3, 2, scInteger, okParLoc), {}, Var(16)) // low half advanced, wrapping
        .Add(opASSIGN, Var(4), {}, Var(17, scByte))                        // one byte only
        .Add(opASSIGN, Lit(77), {}, VarThrough(2, 0))                      // store through the pointer
        .Add(opASSIGN, Var(1), {}, Var(18, scInteger, okPointerPou));      // kind 4 is no operand: D stays
    cells_[17] = static_cast<int32_t>(0xAABBCCDD);
    cells_[18] = 5;
    Run(code);
    EXPECT_EQ(cells_[10], 1234);
    EXPECT_EQ(cells_[11], 42);
    EXPECT_EQ(cells_[12], 41);
    EXPECT_EQ(static_cast<uint32_t>(cells_[13]), 0x00070028u);
    EXPECT_EQ(static_cast<uint32_t>(cells_[14]), Address(&cells_[5]));
    EXPECT_EQ(static_cast<uint32_t>(cells_[15]), Address(&target[1]));
    EXPECT_EQ(static_cast<uint32_t>(cells_[16]), 0x00030001u);
    EXPECT_EQ(static_cast<uint32_t>(cells_[17]), 0xAABBCC44u);
    EXPECT_EQ(target[0], 77);
    // Kind 4 moves nothing, and a destination of kind 4 has no address: the cell is untouched.
    EXPECT_EQ(cells_[18], 5);
}

// Temporaries live on the evaluation stack, value words below its pointer; kind 3 reaches them from
// frame mode too.
TEST_F(InterpreterTest, TemporariesOnTheEvaluationStack) {
    cells_[1] = 40;
    CodeBuilder code(2);
    code.Add(opADD, Var(1), Lit(2), Tmp(0))
        .Add(opMUL, Tmp(0), Lit(10), Tmp(1))
        .Add(opASSIGN, Tmp(1), {}, Var(2))
        .Add(opASSIGN, Var(5, scInteger, okAuto), {}, Var(3)); // frame mode, kind AUTO: Tmp(1)
    Run(code);
    EXPECT_EQ(TmpWord(0), 42);
    EXPECT_EQ(TmpWord(1), 420);
    EXPECT_EQ(cells_[2], 420);
    EXPECT_EQ(cells_[3], 420);
}

// A jump continues after the instruction whose index D holds; a loop counts to five.
TEST_F(InterpreterTest, Jumps) {
    CodeBuilder code;
    code.Add(opASSIGN, Lit(0), {}, Var(0))              // 0
        .Add(opLABEL)                                   // 1
        .Add(opADD, Var(0), Lit(1), Var(0))             // 2
        .Add(opLT, Var(0), Lit(5), Var(1, scByte))      // 3
        .Add(opJMPTRUE, Var(1, scByte), {}, Target(1))  // 4
        .Add(opJMP, {}, {}, Target(6))                  // 5: continues with 7
        .Add(opASSIGN, Lit(99), {}, Var(2))             // 6: skipped
        .Add(opJMPFALSE, Lit(1, scByte), {}, Target(8)) // 7: not taken
        .Add(opASSIGN, Lit(7), {}, Var(3));             // 8
    Run(code);
    EXPECT_EQ(cells_[0], 5);
    EXPECT_EQ(cells_[2], 0);
    EXPECT_EQ(cells_[3], 7);

    CodeBuilder hop;
    hop.Add(opJMP, {}, {}, Target(3))
        .Add(opASSIGN, Lit(1), {}, Var(10))
        .Add(opASSIGN, Lit(2), {}, Var(11))
        .Add(opASSIGN, Lit(3), {}, Var(12))
        .Add(opASSIGN, Lit(4), {}, Var(13));
    Run(hop);
    EXPECT_THAT(std::vector<int32_t>(cells_ + 10, cells_ + 14), ::testing::ElementsAre(0, 0, 0, 4));
}

// A jump outside the code ends the block instead of running wild.
TEST_F(InterpreterTest, JumpOutsideTheCodeEndsTheBlock) {
    for (int32_t target : {-2, 3, 1000}) {
        CodeBuilder code;
        code.Add(opJMP, {}, {}, Target(target)).Add(opASSIGN, Lit(1), {}, Var(0)).Add(opNOP);
        cells_[0] = 0;
        Run(code);
        EXPECT_EQ(cells_[0], 0) << target;
    }
    // Index count - 1 is the last instruction: the block ends normally after it.
    CodeBuilder last;
    last.Add(opJMP, {}, {}, Target(1)).Add(opASSIGN, Lit(1), {}, Var(0));
    Run(last);
    EXPECT_EQ(cells_[0], 0);
}

// Pushes by mode and kind; the function sees the last pushed argument first and the context after the
// words; the stack is empty after each call.
TEST_F(InterpreterTest, SystemFunctionCallsAndPushes) {
    int32_t target[3] = {0, 0, 0};
    cells_[1] = 11;
    cells_[2] = 0x1FF;
    cells_[3] = static_cast<int32_t>(Address(target));
    cells_[4] = 0x00050010;
    TmpWord(0) = 33;

    CodeBuilder code(1);
    code.Add(opPARAM, Var(1))                  // frame: the value
        .Add(opPARAM, Var(2, scByte))          // one byte of it
        .Add(opPARAM, Lit(-5))                 // immediate
        .Add(opPARAM, Tmp(0))                  // the temporary's value
        .Add(opPARAMADR, Tmp(0))               // its address
        .Add(opPARAMADR, Var(1))               // frame mode: the value even by reference
        .Add(opPARAM, Par(okPointerVar, 3, 2)) // the address held in the slot plus 2 words
        .Add(opPARAM, Par(okParAdr, 3, 1))
        .Add(opPARAM, Par(okVarLoc, 0x22)) // segment word and cell number
        .Add(opPARAM, Par(okVarAdr, 1))    // the slot's address
        .Add(opPARAM, Par(okParLoc, 4, 3)) // the slot's value, low half advanced
        .Add(opPARAM, Par(okDirect, 1))    // no such parameter: nothing pushed
        .Add(opFUNC, Function(1), {}, Var(20))
        .Add(opPARAM, Lit(8))
        .Add(opPROC, Function(2))
        .Add(opFUNC, Function(0), {}, Var(21, scByte));
    cells_[21] = 0x11111111;
    Run(code);

    ASSERT_EQ(gCalls.size(), 3u);
    const std::vector<int32_t>& w = gCalls[0].words;
    EXPECT_EQ(gCalls[0].number, 1);
    EXPECT_EQ(gCalls[0].context, &context_);
    EXPECT_EQ(w[0], 0x00050013);
    EXPECT_EQ(static_cast<uint32_t>(w[1]), Address(&cells_[1]));
    EXPECT_EQ(w[2], 0x00070022);
    EXPECT_EQ(static_cast<uint32_t>(w[3]), Address(&target[1]));
    EXPECT_EQ(static_cast<uint32_t>(w[4]), Address(&target[2]));
    EXPECT_EQ(w[5], 11);
    EXPECT_EQ(static_cast<uint32_t>(w[6]), Address(&TmpWord(0)));
    EXPECT_EQ(w[7], 33);
    EXPECT_EQ(w[8], -5);
    EXPECT_EQ(w[9], 0xFF);
    EXPECT_EQ(w[10], 11);
    EXPECT_EQ(w[11], 0); // the words beyond the pushed ones
    EXPECT_EQ(cells_[20], 100 + 0x00050013);

    EXPECT_EQ(gCalls[1].number, 2);
    EXPECT_EQ(gCalls[1].words[0], 8);
    EXPECT_EQ(gCalls[1].words[1], 0);
    // The third call found an empty stack; its result went into one byte.
    EXPECT_EQ(gCalls[2].words[0], 0);
    EXPECT_EQ(static_cast<uint32_t>(cells_[21]), 0x11111100u);
}

TEST_F(InterpreterTest, RealResultAndUnknownFunctions) {
    CodeBuilder code;
    code.Add(opPARAM, LitReal(5.0f))
        .Add(opFUNC, Function(3), {}, Var(0, scReal))
        .Add(opPARAM, Lit(1))
        .Add(opFUNC, Function(4), {}, Var(1)) // an empty entry
        .Add(opPARAM, Lit(1))
        .Add(opFUNC, Function(5), {}, Var(2)) // beyond the table
        .Add(opPARAM, Lit(1))
        .Add(opFUNC, Function(-1), {}, Var(3));
    cells_[1] = cells_[2] = cells_[3] = 9;
    Run(code);
    EXPECT_EQ(Real(cells_[0]), 2.5f);
    // Unknown functions give 0 and still consume their arguments.
    EXPECT_EQ(cells_[1], 0);
    EXPECT_EQ(cells_[2], 0);
    EXPECT_EQ(cells_[3], 0);
    EXPECT_TRUE(gCalls.empty());
}

// A function whose result has no place is still called, so its arguments do not reach the next call.
TEST_F(InterpreterTest, CallWithoutResultPlaceConsumesItsArguments) {
    CodeBuilder code;
    code.Add(opPARAM, Lit(4)).Add(opFUNC, Function(1), {}, Target(0)).Add(opFUNC, Function(0), {}, Var(4));
    Run(code);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].words[0], 4);
    EXPECT_EQ(gCalls[1].words[0], 0);
    EXPECT_EQ(cells_[4], 0);
}

// Pushing a parameter's address does not read through it: a nil pointer goes on as it is.
TEST_F(InterpreterTest, NilParameterAddressIsPassedOn) {
    cells_[6] = 0;
    CodeBuilder code;
    code.Add(opPARAM, Par(okParAdr, 6, 1)).Add(opPROC, Function(0));
    Run(code);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].words[0], 4);
}

// Thirty arguments fit; a further push is dropped rather than written past the stack.
TEST_F(InterpreterTest, ArgumentStackHoldsThirtyWords) {
    CodeBuilder code;
    for (int32_t i = 1; i <= 31; ++i)
        code.Add(opPARAM, Lit(i));
    code.Add(opPROC, Function(0));
    Run(code);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].words.front(), 30);
    EXPECT_EQ(gCalls[0].words.back(), 1);
}

// A POU call runs with the evaluation stack lowered past this block's temporaries, so the callee's
// temporaries do not overwrite the caller's.
struct PouCall {
    void* context = nullptr;
    void* instance = nullptr;
    void* stackDuringCall = nullptr;
};
PouCall gPouCall;
CodeBuilder* gCalleeCode = nullptr;

void CallPou(void* context, void* instance) {
    gPouCall = {context, instance, EvaluationStackPointer()};
    InterpretCode(context, InterpreterFrame{static_cast<int32_t*>(instance), 9}, gCalleeCode->Get());
}

TEST_F(InterpreterTest, PouCallLowersTheEvaluationStack) {
    int32_t calleeCells[4] = {};
    CodeBuilder callee(1);
    callee.Add(opASSIGN, Lit(99), {}, Tmp(0)).Add(opASSIGN, Tmp(0), {}, Var(0));
    gCalleeCode = &callee;
    InterpreterHooks hooks;
    hooks.callPou = CallPou;
    SetInterpreterHooks(hooks);

    cells_[3] = static_cast<int32_t>(Address(calleeCells));
    CodeBuilder caller(2);
    caller.Add(opASSIGN, Lit(5), {}, Tmp(0)).Add(opFBCALL, Var(3)).Add(opASSIGN, Tmp(0), {}, Var(1));
    Run(caller);

    EXPECT_EQ(gPouCall.context, &context_);
    EXPECT_EQ(gPouCall.instance, calleeCells);
    EXPECT_EQ(gPouCall.stackDuringCall, reinterpret_cast<char*>(stack_ + kStackWords) - (2 * 4 + 16));
    EXPECT_EQ(EvaluationStackPointer(), stack_ + kStackWords);
    EXPECT_EQ(calleeCells[0], 99);
    EXPECT_EQ(cells_[1], 5);
}

// Indexed reads and writes: by slot number (42, 44) and by address (43, 45).
TEST_F(InterpreterTest, IndexedOperations) {
    int32_t array[4] = {100, 101, 102, 103};
    for (int32_t i = 0; i < 4; ++i)
        cells_[20 + i] = 200 + i;
    cells_[1] = 2; // the index
    cells_[2] = static_cast<int32_t>(Address(array));

    CodeBuilder code;
    code.Add(opIDX_RL, Var(20), Var(1), Var(10))          // slot 22
        .Add(opIDX_RE, VarThrough(2, 0), Var(1), Var(11)) // array[2]
        .Add(opIDX_RE, Var(20), Lit(3), Var(12))          // slot 23 by address
        .Add(opIDX_WL, Lit(7), Var(1), Var(20))           // slot 22 := 7
        .Add(opIDX_WE, Lit(8), Lit(1), VarThrough(2, 0))  // array[1] := 8
        .Add(opIDX_LIM, Var(1), Lit(2), Var(13));
    Run(code);
    EXPECT_EQ(cells_[10], 202);
    EXPECT_EQ(cells_[11], 102);
    EXPECT_EQ(cells_[12], 203);
    EXPECT_EQ(cells_[22], 7);
    EXPECT_EQ(cells_[20], 200);
    EXPECT_THAT(array, ::testing::ElementsAre(100, 8, 102, 103));
    EXPECT_EQ(cells_[13], 1);
}

// Operands that cannot be formed are not used: a nil pointer, no evaluation stack, a label as data.
// Markers and unknown codes do nothing.
TEST_F(InterpreterTest, MissingOperandsAndMarkers) {
    cells_[2] = 0; // a nil pointer
    cells_[1] = 6;
    CodeBuilder code;
    code.Add(opASSIGN, VarThrough(2, 0), {}, Var(10))
        .Add(opASSIGN, Lit(1), {}, VarThrough(2, 1))
        .Add(opADD, Var(1), Target(3), Var(11))
        .Add(opLABEL, Var(1), Var(1), Var(12))
        .Add(opNOP, Var(1), Var(1), Var(12))
        .Add(opUNDEF, Var(1), Var(1), Var(12))
        .Add(opFRAME, Var(1), Var(1), Var(12))
        .Add(opFLOWLOG, Var(1), Var(1), Var(12))
        .Add(opEND, Var(1), Var(1), Var(12))
        .Add(opPF_TEST, Var(1), Var(1), Var(12))
        .Add(200, Var(1), Var(1), Var(12))
        .Add(-3, Var(1), Var(1), Var(12))
        .Add(opASSIGN, Var(1), {}, Var(13));
    cells_[10] = cells_[11] = cells_[12] = 55;
    Run(code);
    EXPECT_EQ(cells_[10], 55);
    EXPECT_EQ(cells_[11], 55);
    EXPECT_EQ(cells_[12], 55);
    EXPECT_EQ(cells_[13], 6); // the block ran to its end

    SetEvaluationStackPointer(nullptr);
    CodeBuilder noStack;
    noStack.Add(opASSIGN, Lit(3), {}, Tmp(0))
        .Add(opASSIGN, Tmp(0), {}, Var(14))
        .Add(opASSIGN, Lit(4), {}, Var(15));
    Run(noStack);
    EXPECT_EQ(cells_[14], 0);
    EXPECT_EQ(cells_[15], 4);

    InterpretCode(&context_, frame_, nullptr);
}

TEST(InterpreterResultKind, BySizeClass) {
    EXPECT_EQ(ResultKind(MakeTypeWord(okDirect, scInteger, amFrame)), 5);
    EXPECT_EQ(ResultKind(MakeTypeWord(okDirect, scOther, amFrame)), 5);
    EXPECT_EQ(ResultKind(MakeTypeWord(okDirect, scByte, amFrame)), 1);
    EXPECT_EQ(ResultKind(MakeTypeWord(okDirect, scReal, amFrame)), 7);
    EXPECT_EQ(ResultKind(MakeTypeWord(okDirect, 0, amFrame)), 0);
    EXPECT_EQ(ResultKind(MakeTypeWord(okDirect, 5, amFrame)), 0);
}

// The scheduling point (38) hands the scheduler thread to a more urgent entry in the middle of the
// running code: the code below spins until that entry has run, and only the scheduling point lets it.
std::atomic<bool> gUrgentRan{false};
std::atomic<int> gUrgentRunsBeforeLoopEnd{0};
schedtest::RecordingTask* gUrgent = nullptr;

uint32_t UrgentHasRun(const int32_t*, void*) {
    static schedtest::Clock::time_point deadline;
    static bool registered = false;
    if (!registered) {
        registered = true;
        deadline = schedtest::Clock::now() + std::chrono::seconds(5);
        // Due at once and more urgent than the running entry: the next scheduling point switches.
        RegisterObjOp(gUrgent, 1, 1, 0, false, 1000, false, false, 0);
    }
    return gUrgentRan.load() || schedtest::Clock::now() > deadline ? 1 : 0;
}

TEST(InterpreterSchedulingPoint, PreemptsTheRunningCode) {
    using namespace schedtest;
    Watchdog watchdog(60);
    EnsureSchedulerRunning();
    const SystemFunction table[] = {UrgentHasRun};
    InterpreterHooks hooks;
    hooks.systemFunctions = table;
    hooks.systemFunctionCount = 1;
    SetInterpreterHooks(hooks);

    int32_t cells[2] = {};
    CodeBuilder code;
    code.Add(opSCHEDULE)                                  // 0
        .Add(opFUNC, Function(0), {}, Var(0, scByte))     // 1
        .Add(opJMPFALSE, Var(0, scByte), {}, Target(-1)); // 2: again from 0

    uint32_t urgentThread = 0;
    gUrgent = new RecordingTask([&](int32_t) {
        urgentThread = CurrentThreadIdent();
        gUrgentRan = true;
    });
    uint32_t runningThread = 0;
    auto* running = new RecordingTask([&](int32_t) {
        runningThread = CurrentThreadIdent();
        InterpretCode(nullptr, InterpreterFrame{cells, 0}, code.Get());
        gUrgentRunsBeforeLoopEnd = gUrgent->Count(1);
    });
    ASSERT_EQ(RegisterObjOp(running, 1, 60, 0, false, 1000, false, false, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return running->Count(1) == 1 && gUrgentRan.load(); }, 20000));
    PumpUntil([&] { return FindObjOp(running, 1) == nullptr || FindObjOp(running, 1)->running == 0; }, 5000);

    // The urgent entry ran inside the loop, on the scheduler thread, nested in the running entry.
    EXPECT_EQ(gUrgentRunsBeforeLoopEnd.load(), 1);
    EXPECT_EQ(urgentThread, runningThread);
    EXPECT_EQ(cells[0] & 0xFF, 1);
    RemoveObjOp(running, 1);
    RemoveObjOp(gUrgent, 1);
    SetInterpreterHooks(InterpreterHooks{});
    delete running;
    delete gUrgent;
}

} // namespace
