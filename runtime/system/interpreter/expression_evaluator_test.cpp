#include "runtime/system/interpreter/interpreter.h"

#include "runtime/system/interpreter/interpreter_code.h"
#include "runtime/system/interpreter/interpreter_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace interptest;

namespace {

// The online variable image: values by variable number; the reads are recorded.
struct Read {
    int32_t kind, number, offset;
    bool operator==(const Read&) const = default;
};
std::vector<Read> gReads;
std::map<int32_t, uint32_t> gImage;

void MemGetValue(int32_t kind, const OnlineValueRequest& request, uint32_t* result, bool* valid) {
    gReads.push_back({kind, request.number, request.offset});
    auto it = gImage.find(request.number);
    *valid = it != gImage.end();
    if (*valid)
        *result = it->second;
}

std::vector<void*> gContexts;
uint32_t Twice(const int32_t* words, void* context) {
    gContexts.push_back(context);
    return static_cast<uint32_t>(words[0] * 2);
}
const SystemFunction kFunctions[] = {Twice};

class ExpressionEvaluatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReads.clear();
        gImage.clear();
        gContexts.clear();
        InterpreterHooks hooks;
        hooks.systemFunctions = kFunctions;
        hooks.systemFunctionCount = 1;
        hooks.memGetValue = MemGetValue;
        SetInterpreterHooks(hooks);
        SetEvaluationStackPointer(stack_ + 64);
    }
    void TearDown() override {
        SetInterpreterHooks(InterpreterHooks{});
        SetEvaluationStackPointer(nullptr);
        EXPECT_EQ(PendingArgumentCount(), 0);
    }
    int32_t Evaluate(CodeBuilder& code) {
        valid_ = false;
        result_ = 0xDEADBEEF;
        return EvaluateExpression(code.Get(), &valid_, &result_);
    }
    int32_t stack_[64] = {};
    bool valid_ = false;
    uint32_t result_ = 0;
};

// Variables come from the online image with the kind of their type word and the request that their
// operand kind gives; the value of the last move is the result.
TEST_F(ExpressionEvaluatorTest, ReadsVariablesFromTheOnlineImage) {
    gImage = {{10, 40}, {11, 2}, {12, 1}, {13, std::bit_cast<uint32_t>(0.5f)}};
    CodeBuilder code(2);
    code.Add(opADD, Var(10), VarThrough(12, 0), Tmp(0)) // 40 + the value of variable 11
        .Add(opMUL, Tmp(0), VarThrough(12, 7, scInteger, okPointerVar), Tmp(1)) // * variable 12
        .Add(opASSIGN, Tmp(1), {}, Var(0));
    EXPECT_EQ(Evaluate(code), 5);
    EXPECT_TRUE(valid_);
    EXPECT_EQ(result_, 42u);
    EXPECT_THAT(gReads, ::testing::ElementsAre(Read{5, 11, 0}, Read{5, 10, 0}, Read{5, 12, 7}));

    gReads.clear();
    CodeBuilder kinds;
    kinds.Add(opASSIGN, Var(12, scByte), {}, Var(0, scByte))
        .Add(opASSIGN, Var(13, scReal), {}, Var(0, scReal));
    EXPECT_EQ(Evaluate(kinds), 7);
    EXPECT_EQ(std::bit_cast<float>(result_), 0.5f);
    EXPECT_THAT(gReads, ::testing::ElementsAre(Read{1, 12, 0}, Read{7, 13, 0}));
}

// A failed read makes the expression invalid, but the walk goes on to the end.
TEST_F(ExpressionEvaluatorTest, FailedReadInvalidatesButRunsToTheEnd) {
    gImage = {{10, 3}};
    CodeBuilder code;
    code.Add(opADD, Var(99), Lit(1), Tmp(0))
        .Add(opADD, Var(10), Lit(1), Tmp(1))
        .Add(opASSIGN, Tmp(1), {}, Var(0));
    EXPECT_EQ(Evaluate(code), 5);
    EXPECT_FALSE(valid_);
    EXPECT_EQ(result_, 4u);

    // Without an online client every read fails.
    SetInterpreterHooks(InterpreterHooks{});
    CodeBuilder plain;
    plain.Add(opASSIGN, Var(10), {}, Var(0));
    Evaluate(plain);
    EXPECT_FALSE(valid_);
}

// Parameters (frame-indirect) and other frame kinds cannot be read online.
TEST_F(ExpressionEvaluatorTest, UnavailableOperandsInvalidate) {
    for (const InterpreterOperand& a : {Par(okParLoc, 3), Var(3, scInteger, okVarAdr)}) {
        CodeBuilder code;
        code.Add(opASSIGN, a, {}, Var(0)).Add(opASSIGN, Lit(9), {}, Var(1));
        Evaluate(code);
        EXPECT_FALSE(valid_);
        EXPECT_EQ(result_, 9u);
    }
    EXPECT_TRUE(gReads.empty());
}

// Functions are called without a context and leave their 32-bit result; procedure and POU calls and
// jumps are skipped; codes above 37 are not evaluated.
TEST_F(ExpressionEvaluatorTest, CallsJumpsAndSkippedCodes) {
    gImage = {{10, 21}};
    CodeBuilder code(1);
    code.Add(opPARAM, Lit(1))
        .Add(opPROC, Function(0)) // skipped, and its argument with it
        .Add(opPARAM, Var(10))
        .Add(opFUNC, Function(0), {}, Tmp(0))
        .Add(opJMP, {}, {}, Target(7)) // not taken
        .Add(opFBCALL, Var(2))
        .Add(opASSIGN, Tmp(0), {}, Var(0))
        .Add(opIDX_RL, Lit(5), Lit(0), Var(0)) // not evaluated
        .Add(opSCHEDULE);
    EXPECT_EQ(Evaluate(code), 5);
    EXPECT_TRUE(valid_);
    EXPECT_EQ(result_, 42u);
    EXPECT_THAT(gContexts, ::testing::ElementsAre(nullptr));
}

// Without a move there is no result kind, and the destination cell holds nothing.
TEST_F(ExpressionEvaluatorTest, EmptyExpression) {
    CodeBuilder code;
    EXPECT_EQ(Evaluate(code), 0);
    EXPECT_TRUE(valid_);
    EXPECT_EQ(result_, 0u);
    EXPECT_EQ(EvaluateExpression(nullptr, &valid_, &result_), 0);
}

// The evaluator shares the operations of the interpreter: comparisons and booleans over online values.
TEST_F(ExpressionEvaluatorTest, ComparisonOverOnlineValues) {
    gImage = {{10, std::bit_cast<uint32_t>(2.5f)}, {11, 1}};
    CodeBuilder code(2);
    code.Add(opGT, Var(10, scReal), LitReal(2.0f), Tmp(0, scByte))
        .Add(opAND, Tmp(0, scByte), Var(11, scByte), Tmp(1, scByte))
        .Add(opNOT, Tmp(1, scByte), {}, Tmp(1, scByte))
        .Add(opASSIGN, Tmp(1, scByte), {}, Var(0, scByte));
    EXPECT_EQ(Evaluate(code), 1);
    EXPECT_TRUE(valid_);
    EXPECT_EQ(result_, 0u);
}

} // namespace
