#include "source/ApplicationLayer/AppCompiler/codegen/interpreter_code_element.h"

#include "runtime/base/heap.h"
#include "runtime/system/interpreter/interpreter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class InterpreterCodeElementTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitHeap();
        RegisterInterpreterCodeSizes();
    }
};

InterpreterInstruction Numbered(int32_t n) {
    InterpreterInstruction ins{};
    ins.op = opNOP;
    ins.a.value = n;
    return ins;
}

TEST_F(InterpreterCodeElementTest, ElementLayoutAndSizes) {
    EXPECT_EQ(ElementSizeTable[vInterpreterCode], 12u);
    InterpreterCode* code = NewInterpreterCode(16);
    EXPECT_EQ(ElemType(code), static_cast<uint32_t>(vInterpreterCode));
    EXPECT_EQ(heap_detail::Header(code)->size, 12u + 16u * 40u);
    EXPECT_EQ(code->count, 0);
    EXPECT_EQ(code->capacity, 16);
    EXPECT_EQ(code->temporariesWords, 0);
    // The first entry follows the three header words.
    EXPECT_EQ(reinterpret_cast<char*>(InterpreterEntries(code)) - reinterpret_cast<char*>(code), 12);
    DisposeInterpreterCode(&code);
    EXPECT_EQ(code, nullptr);
    DisposeInterpreterCode(&code);
}

// Full elements double below the growth step and grow by the step above it; the new element keeps
// the count, the temporaries and every entry.
TEST_F(InterpreterCodeElementTest, GrowsByTheContextsRule) {
    InterpreterCode* code = NewInterpreterCode(2);
    RaiseInterpreterTemporaries(code, 5);
    RaiseInterpreterTemporaries(code, 3);
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 13; ++i) {
        AppendInterpreterInstruction(&code, Numbered(i), 4);
        capacities.push_back(code->capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{2, 2, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 16}));
    EXPECT_EQ(code->count, 13);
    EXPECT_EQ(code->temporariesWords, 5);
    for (int32_t i = 0; i < 13; ++i)
        EXPECT_EQ(InterpreterEntries(code)[i].a.value, i);
    DisposeInterpreterCode(&code);

    // An element made empty still grows.
    code = NewInterpreterCode(0);
    AppendInterpreterInstruction(&code, Numbered(7), 256);
    EXPECT_EQ(code->capacity, 1);
    EXPECT_EQ(InterpreterEntries(code)[0].a.value, 7);
    DisposeInterpreterCode(&code);
}

TEST_F(InterpreterCodeElementTest, DescriptorWords) {
    struct Case {
        int32_t kind, mode, type, width;
        uint16_t expected;
    };
    const Case cases[] = {
        {skVAR, smDIRECT, stINTTYPE, 0, 0x4441},  {skLIT, smDIRECT, stINTTYPE, 0, 0x4841},
        {skTMP, smDIRECT, stINTTYPE, 0, 0x4C41},  {skLBL, smUNDEFAC, stLABELTYPE, 0, 0x5400},
        {skPAR, smPARADR, stBOOLTYPE, 2, 0xD089}, {skVAR, smPOINTERPOU, stREALTYPE, 1, 0x84C4},
        {skUNDEF, 9, stUNDEFTYPE, 3, 0x0000},     {skPROC, smDIRECT, stNOTYPE, 0, 0x5D01},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterpreterDescriptorWord(c.kind, c.mode, c.type, c.width), c.expected)
            << c.kind << " " << c.mode << " " << c.type << " " << c.width;
    }
    // The interpreter reads the same bits: kind from the mode, size class from the type, addressing from
    // the symbol kind.
    const uint16_t word = InterpreterDescriptorWord(skPAR, smPARADR, stREALTYPE, 0);
    EXPECT_EQ(OperandKindOf(word), okParAdr);
    EXPECT_EQ(SizeClassOf(word), scReal);
    EXPECT_EQ(AddressingOf(word), amFrameIndirect);
}

// Code made here runs on the interpreter: variable 10 + 3 into a temporary, then into variable 11.
TEST_F(InterpreterCodeElementTest, RunsOnTheInterpreter) {
    InterpreterCode* code = NewInterpreterCode(1);
    InterpreterInstruction add{};
    add.op = opADD;
    add.a = {10, 0, InterpreterDescriptorWord(skVAR, smDIRECT, stINTTYPE, 0), 0};
    add.b = {3, 0, InterpreterDescriptorWord(skLIT, smDIRECT, stINTTYPE, 0), 0};
    add.d = {2 + 4, 0, InterpreterDescriptorWord(skTMP, smDIRECT, stINTTYPE, 0), 0};
    InterpreterInstruction move{};
    move.op = opASSIGN;
    move.a = add.d;
    move.d = {11, 0, InterpreterDescriptorWord(skVAR, smDIRECT, stINTTYPE, 0), 0};
    AppendInterpreterInstruction(&code, add, 16);
    AppendInterpreterInstruction(&code, move, 16);
    RaiseInterpreterTemporaries(code, 3);

    int32_t cells[16] = {};
    cells[10] = 39;
    int32_t stack[32] = {};
    SetEvaluationStackPointer(stack + 32);
    InterpretCode(nullptr, InterpreterFrame{cells, 1}, code);
    SetEvaluationStackPointer(nullptr);
    EXPECT_EQ(cells[11], 42);
    EXPECT_EQ(stack[32 - 6], 42);
    DisposeInterpreterCode(&code);
}

} // namespace
