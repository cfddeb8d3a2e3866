// The expression evaluator: the interpreter's walk over a display expression, with the variables read
// from the online variable image instead of a frame.

#include "runtime/system/interpreter/interpreter.h"

#include "runtime/system/interpreter/interpreter_code.h"
#include "runtime/system/interpreter/interpreter_ops.h"

using namespace interpreter_detail;

namespace {

// The result cells of one evaluation: destination, A and B.
struct Cells {
    uint32_t d = 0;
    uint32_t a = 0;
    uint32_t b = 0;
};

char* EvalStackOperand(const InterpreterOperand& op) {
    char* esp = static_cast<char*>(EvaluationStackPointer());
    return esp != nullptr ? WordAddress(AddressWord(esp) - static_cast<uint32_t>(op.value) * 4u) : nullptr;
}

// Where the evaluator finds an operand. A frame-mode source is read from the online image into its
// cell (a failed read clears valid, and the cell is used all the same); a frame-mode destination is its
// cell; immediate and evaluation-stack operands are used in place. Nil for an operand that is not
// available here, which also makes the result invalid.
char* Operand(InterpreterOperand& op, uint32_t* cell, bool source, bool* valid) {
    switch (AddressingOf(op.typeWord)) {
    case amFrame: {
        if (!source)
            return reinterpret_cast<char*>(cell);
        OnlineValueRequest request{op.value, 0};
        switch (OperandKindOf(op.typeWord)) {
        case okDirect:
            break;
        case okPointer:
            request.number = op.value - 1;
            break;
        case okPointerVar:
            request.offset = op.value2;
            break;
        default:
            *valid = false;
            return nullptr;
        }
        *cell = 0;
        if (!ReadOnlineValue(ResultKind(op.typeWord), request, cell))
            *valid = false;
        return reinterpret_cast<char*>(cell);
    }
    case amImmediate:
        return reinterpret_cast<char*>(&op.value);
    case amEvalStack:
        if (char* p = EvalStackOperand(op))
            return p;
        *valid = false;
        return nullptr;
    default:
        *valid = false;
        return nullptr;
    }
}

} // namespace

int32_t EvaluateExpression(InterpreterCode* code, bool* valid, uint32_t* result) {
    *valid = true;
    Cells cells;
    int32_t kind = 0;
    const char* lastDestination = reinterpret_cast<const char*>(&cells.d);
    uint16_t lastDestinationType = 0;
    if (code != nullptr) {
        InterpreterInstruction* entries = InterpreterEntries(code);
        for (int32_t i = 0; i < code->count; ++i) {
            InterpreterInstruction& ins = entries[i];
            const int32_t op = ins.op;
            if (op < opASSIGN || op > opBSHR)
                continue;
            switch (op) {
            case opPROC:
                // The call is not made here; its arguments must not reach the next function.
                Arguments().next = kArgumentStackSize - 1;
                continue;
            case opFBCALL:
            case opJMP:
            case opJMPFALSE:
            case opJMPTRUE:
                continue;
            case opPARAM:
            case opPARAMADR:
                if (AddressingOf(ins.a.typeWord) == amEvalStack && op == opPARAMADR) {
                    if (const char* p = EvalStackOperand(ins.a))
                        PushArgument(AddressWord(p), ins.a.typeWord);
                    else
                        *valid = false;
                } else if (const char* p = Operand(ins.a, &cells.a, true, valid)) {
                    PushArgument(Load(p, ins.a.typeWord), ins.a.typeWord);
                }
                continue;
            case opFUNC: {
                const uint32_t value = CallWithPushedArguments(nullptr, ins.a.value, ins.d.typeWord);
                if (char* d = Operand(ins.d, &cells.d, false, valid))
                    StoreWord(d, value);
                continue;
            }
            default:
                break;
            }
            const Needs needs = OperandsOf(op);
            if (needs != Needs::DA && needs != Needs::DAB)
                continue;
            char* b = nullptr;
            if (needs == Needs::DAB && (b = Operand(ins.b, &cells.b, true, valid)) == nullptr)
                continue;
            char* a = Operand(ins.a, &cells.a, true, valid);
            char* d = Operand(ins.d, &cells.d, false, valid);
            if (a == nullptr || d == nullptr)
                continue;
            if (op == opASSIGN) {
                Move(ins.a, a, ins.d.typeWord, d, 0);
                kind = ResultKind(ins.a.typeWord);
                lastDestination = d;
                lastDestinationType = ins.d.typeWord;
            } else {
                Compute(op, ins.a.typeWord, a, ins.b.typeWord, b, ins.d.typeWord, d);
            }
        }
    }
    *result = Load(lastDestination, lastDestinationType);
    return kind;
}
