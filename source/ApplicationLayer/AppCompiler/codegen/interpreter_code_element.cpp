#include "source/ApplicationLayer/AppCompiler/codegen/interpreter_code_element.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/heap.h"

#include <algorithm>
#include <cstring>

void RegisterInterpreterCodeSizes() {
    ElementSizeTable[vInterpreterCode] = kInterpreterCodeHeaderSize;
}

InterpreterCode* NewInterpreterCode(int32_t capacity) {
    Assert(capacity >= 0);
    auto* code =
        static_cast<InterpreterCode*>(NewElem(0, InterpreterCodeSize(capacity), 0, vInterpreterCode));
    code->count = 0;
    code->capacity = capacity;
    code->temporariesWords = 0;
    return code;
}

void AppendInterpreterInstruction(InterpreterCode** code, const InterpreterInstruction& instruction,
                                  int32_t growthStep) {
    InterpreterCode* old = *code;
    if (old->count >= old->capacity) {
        int32_t capacity = old->capacity < growthStep ? old->capacity * 2 : old->capacity + growthStep;
        // An empty element (or a step below 1) would never grow by the rule alone.
        capacity = std::max(capacity, old->capacity + 1);
        InterpreterCode* grown = NewInterpreterCode(capacity);
        grown->count = old->count;
        grown->temporariesWords = old->temporariesWords;
        std::memcpy(InterpreterEntries(grown), InterpreterEntries(old),
                    static_cast<size_t>(old->count) * kInterpreterInstructionSize);
        FreeElem(&old);
        *code = grown;
    }
    InterpreterEntries(*code)[(*code)->count] = instruction;
    ++(*code)->count;
}

void RaiseInterpreterTemporaries(InterpreterCode* code, int32_t words) {
    code->temporariesWords = std::max(code->temporariesWords, words);
}

void DisposeInterpreterCode(InterpreterCode** code) {
    DisposeElem(code);
}

uint16_t InterpreterDescriptorWord(int32_t kind, int32_t mode, int32_t type, int32_t widthCode) {
    uint16_t word = 0;
    if (mode >= smDIRECT && mode <= smPARADR)
        word |= static_cast<uint16_t>(mode + 1);
    switch (type) {
    case stINTTYPE:
        word |= 0x40;
        break;
    case stBOOLTYPE:
        word |= 0x80;
        break;
    case stREALTYPE:
        word |= 0xC0;
        break;
    case stNOTYPE:
        word |= 0x100;
        break;
    default:
        break;
    }
    if (kind >= skVAR && kind <= skPROC)
        word |= static_cast<uint16_t>((kind + 1) << kAddressingShift);
    if (widthCode >= 0 && widthCode <= 2)
        word |= static_cast<uint16_t>((widthCode + 1) << kWidthShift);
    return word;
}
