#include "runtime/system/interpreter/interpreter.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/session_log.h"
#include "runtime/system/interpreter/interpreter_code.h"
#include "runtime/system/interpreter/interpreter_ops.h"
#include "runtime/system/scheduler/scheduler.h"

#include <bit>
#include <climits>
#include <cstring>

using namespace interpreter_detail;

namespace {

InterpreterHooks gHooks;
char* gEvalStack = nullptr;
ArgumentStack gArguments = {{}, {}, kArgumentStackSize - 1};

inline float AsReal(uint32_t bits) {
    return std::bit_cast<float>(bits);
}
inline uint32_t RealBits(float value) {
    return std::bit_cast<uint32_t>(value);
}
inline int32_t AsInt(uint32_t bits) {
    return static_cast<int32_t>(bits);
}

// The address of an operand in the frame, the instruction or the evaluation stack; nil when it cannot
// be formed (the operation then leaves it alone).
char* OperandAddress(InterpreterOperand& op, int32_t* cells) {
    switch (AddressingOf(op.typeWord)) {
    case amFrame:
    case amFrameIndirect:
        switch (OperandKindOf(op.typeWord)) {
        case okDirect:
        case okVarLoc:
        case okVarAdr:
        case okParLoc:
            return cells != nullptr ? reinterpret_cast<char*>(cells + op.value) : nullptr;
        case okPointer:
        case okPointerVar:
        case okParAdr: {
            if (cells == nullptr)
                return nullptr;
            const uint32_t held = static_cast<uint32_t>(cells[op.value]);
            // A nil pointer in the slot addresses nothing.
            return held != 0 ? WordAddress(held + static_cast<uint32_t>(op.value2) * 4u) : nullptr;
        }
        case okAuto:
            break;
        default:
            return nullptr;
        }
        [[fallthrough]];
    case amEvalStack:
        return gEvalStack != nullptr
                   ? WordAddress(AddressWord(gEvalStack) - static_cast<uint32_t>(op.value) * 4u)
                   : nullptr;
    case amImmediate:
        return reinterpret_cast<char*>(&op.value);
    default:
        return nullptr;
    }
}

// Pushing 21 (by value) and 22 (by reference) takes the operand by its addressing mode.
void Push(const InterpreterInstruction& ins, InterpreterOperand& a, const InterpreterFrame& frame) {
    switch (AddressingOf(a.typeWord)) {
    case amFrame:
    case amImmediate:
        if (const char* p = OperandAddress(a, frame.cells))
            PushArgument(Load(p, a.typeWord), a.typeWord);
        return;
    case amEvalStack:
        if (const char* p = OperandAddress(a, frame.cells))
            PushArgument(ins.op == opPARAM ? LoadWord(p) : AddressWord(p), a.typeWord);
        return;
    case amFrameIndirect:
        if (frame.cells == nullptr)
            return;
        switch (OperandKindOf(a.typeWord)) {
        case okPointerVar:
        case okParAdr:
            // Only the address is pushed, so a nil pointer in the slot is passed on as it is.
            PushArgument(static_cast<uint32_t>(frame.cells[a.value]) + static_cast<uint32_t>(a.value2) * 4u,
                         a.typeWord);
            return;
        case okVarLoc:
            PushArgument((static_cast<uint32_t>(frame.segment) << 16) | static_cast<uint16_t>(a.value),
                         a.typeWord);
            return;
        case okVarAdr:
            PushArgument(AddressWord(frame.cells + a.value), a.typeWord);
            return;
        case okParLoc: {
            const uint32_t v = static_cast<uint32_t>(frame.cells[a.value]);
            PushArgument((v & 0xFFFF0000u) | ((v + static_cast<uint32_t>(a.value2)) & 0xFFFFu), a.typeWord);
            return;
        }
        default:
            return;
        }
    default:
        return;
    }
}

uint32_t IntegerDivide(int32_t a, int32_t b) {
    if (b == 0)
        return static_cast<uint32_t>(a >= 0 ? INT32_MAX : -INT32_MAX);
    if (a == INT32_MIN && b == -1)
        return static_cast<uint32_t>(INT32_MAX);
    return static_cast<uint32_t>(a / b);
}

float RealDivide(float a, float b) {
    if (b == 0.0f)
        return a < 0.0f ? -1.0e38f : 1.0e38f;
    return a / b;
}

// Comparison by A's size class: signed integer, unsigned byte or real.
bool Compare(int32_t op, uint16_t aType, uint32_t a, uint32_t b) {
    int order;
    switch (SizeClassOf(aType)) {
    case scByte: {
        const uint8_t x = static_cast<uint8_t>(a), y = static_cast<uint8_t>(b);
        order = x < y ? -1 : (x > y ? 1 : 0);
        break;
    }
    case scReal: {
        const float x = AsReal(a), y = AsReal(b);
        // Unordered reals are unequal and neither above nor below each other.
        if (!(x == y) && !(x < y) && !(x > y))
            return op == opNE;
        order = x < y ? -1 : (x > y ? 1 : 0);
        break;
    }
    default: {
        const int32_t x = AsInt(a), y = AsInt(b);
        order = x < y ? -1 : (x > y ? 1 : 0);
        break;
    }
    }
    switch (op) {
    case opEQ:
        return order == 0;
    case opNE:
        return order != 0;
    case opGT:
        return order > 0;
    case opGE:
        return order >= 0;
    case opLT:
        return order < 0;
    default: // opLE
        return order <= 0;
    }
}

} // namespace

namespace interpreter_detail {

Needs OperandsOf(int32_t op) {
    switch (op) {
    case opASSIGN:
    case opNEG:
    case opNOT:
    case opDINTTOINT:
    case opDINTTOUINT:
    case opDINTTOWORD:
    case opDITOR:
    case opBTODI:
    case opBNOT:
        return Needs::DA;
    case opFUNC:
        return Needs::D;
    case opJMPFALSE:
    case opJMPTRUE:
        return Needs::A;
    case opPARAM:
    case opPARAMADR:
        return Needs::Push;
    default:
        if ((op >= opADD && op <= opOR) || (op >= opXOR && op <= opBXOR) || op == opBSHL || op == opBSHR ||
            (op >= opIDX_RL && op <= opIDX_LIM))
            return Needs::DAB;
        return Needs::None;
    }
}

ArgumentStack& Arguments() {
    return gArguments;
}

void PushArgument(uint32_t value, uint16_t typeWord) {
    if (gArguments.next < 0) {
        // Thirty words is all a system function takes; a further push would leave the stack.
        mPrint(2, "Interpreter: argument stack full, argument dropped");
        return;
    }
    gArguments.values[gArguments.next] = static_cast<int32_t>(value);
    gArguments.types[gArguments.next] = typeWord;
    --gArguments.next;
}

uint32_t CallWithPushedArguments(void* context, int32_t number, uint16_t resultTypeWord) {
    int32_t words[kArgumentStackSize] = {};
    uint16_t types[kArgumentStackSize] = {};
    const int32_t first = gArguments.next + 1;
    const int32_t pushed = kArgumentStackSize - first;
    std::memcpy(words, gArguments.values + first, sizeof(int32_t) * static_cast<size_t>(pushed));
    std::memcpy(types, gArguments.types + first, sizeof(uint16_t) * static_cast<size_t>(pushed));
    gArguments.next = kArgumentStackSize - 1;
    return CallSystemFunction(context, number, words, types, resultTypeWord);
}

bool ReadOnlineValue(int32_t kind, const OnlineValueRequest& request, uint32_t* result) {
    if (gHooks.memGetValue == nullptr)
        return false;
    bool valid = false;
    gHooks.memGetValue(kind, request, result, &valid);
    return valid;
}

void Move(const InterpreterOperand& aOp, const char* a, uint16_t dType, char* d, uint16_t segment) {
    switch (OperandKindOf(aOp.typeWord)) {
    case okDirect:
    case okPointer:
    case okAuto:
    case okPointerVar:
        if (SizeClassOf(dType) == scByte)
            *d = *a;
        else
            std::memmove(d, a, 4);
        return;
    case okVarLoc:
        Store(d, dType, (static_cast<uint32_t>(segment) << 16) | static_cast<uint16_t>(aOp.value));
        return;
    case okVarAdr:
    case okParAdr:
        Store(d, dType, AddressWord(a));
        return;
    case okParLoc: {
        const uint32_t v = LoadWord(a);
        Store(d, dType, (v & 0xFFFF0000u) | ((v + static_cast<uint32_t>(aOp.value2)) & 0xFFFFu));
        return;
    }
    default:
        return;
    }
}

bool Compute(int32_t op, uint16_t aType, const char* a, uint16_t bType, const char* b, uint16_t dType,
             char* d) {
    const uint32_t x = Load(a, aType);
    const uint32_t y = b != nullptr ? Load(b, bType) : 0;
    const bool real = SizeClassOf(dType) == scReal;
    uint32_t r;
    switch (op) {
    case opNEG:
        r = real ? x ^ 0x80000000u : 0u - x;
        break;
    case opNOT:
        r = x == 0 ? 1 : 0;
        break;
    case opADD:
        r = real ? RealBits(AsReal(x) + AsReal(y)) : x + y;
        break;
    case opSUB:
        r = real ? RealBits(AsReal(x) - AsReal(y)) : x - y;
        break;
    case opMUL:
        r = real ? RealBits(AsReal(x) * AsReal(y)) : x * y;
        break;
    case opDIV:
        r = real ? RealBits(RealDivide(AsReal(x), AsReal(y))) : IntegerDivide(AsInt(x), AsInt(y));
        break;
    case opEQ:
    case opGT:
    case opGE:
    case opLT:
    case opLE:
    case opNE:
        r = Compare(op, aType, x, y) ? 1 : 0;
        break;
    case opAND:
        r = (x != 0 && y != 0) ? 1 : 0;
        break;
    case opOR:
        r = (x != 0 || y != 0) ? 1 : 0;
        break;
    case opDINTTOINT:
        r = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(x & 0xFFFFu)));
        break;
    case opDINTTOUINT:
    case opDINTTOWORD:
        r = x & 0xFFFFu;
        break;
    case opDITOR:
        r = RealBits(static_cast<float>(AsInt(x)));
        break;
    case opBTODI:
        r = x & 0xFFu;
        break;
    case opXOR:
        r = (x != 0) != (y != 0) ? 1 : 0;
        break;
    case opBAND:
        r = x & y;
        break;
    case opBOR:
        r = x | y;
        break;
    case opBXOR:
        r = x ^ y;
        break;
    case opBNOT:
        r = ~x;
        break;
    case opBSHL:
        r = y > 31 ? 0 : x << y;
        break;
    case opBSHR:
        r = y > 31 ? 0 : static_cast<uint32_t>(AsInt(x) >> y);
        break;
    case opIDX_LIM: {
        const int32_t v = AsInt(x), limit = AsInt(y);
        r = static_cast<uint32_t>(v < 0 ? 0 : (v < limit ? v : limit - 1));
        break;
    }
    default:
        return false;
    }
    Store(d, dType, r);
    return true;
}

} // namespace interpreter_detail

void SetInterpreterHooks(const InterpreterHooks& hooks) {
    NoteHookSlot("SetInterpreterHooks", true);
    gHooks = hooks;
}

void SetEvaluationStackPointer(void* pointer) {
    gEvalStack = static_cast<char*>(pointer);
}
void* EvaluationStackPointer() {
    return gEvalStack;
}

int32_t PendingArgumentCount() {
    return kArgumentStackSize - 1 - gArguments.next;
}

int32_t ResultKind(uint16_t typeWord) {
    switch (SizeClassOf(typeWord)) {
    case scInteger:
    case scOther:
        return 5;
    case scByte:
        return 1;
    case scReal:
        return 7;
    default:
        return 0;
    }
}

uint32_t CallSystemFunction(void* context, int32_t number, const int32_t* arguments,
                            const uint16_t* /*argumentTypes*/, uint16_t /*resultTypeWord*/) {
    if (number < 0 || number >= gHooks.systemFunctionCount || gHooks.systemFunctions == nullptr ||
        gHooks.systemFunctions[number] == nullptr) {
        mPrint(2, "Interpreter: no system function %d", static_cast<int>(number));
        return 0;
    }
    // Entries return a real result as its bit pattern, so one call serves every result type.
    return gHooks.systemFunctions[number](arguments, context);
}

void InterpretCode(void* context, const InterpreterFrame& frame, InterpreterCode* code) {
    if (code == nullptr)
        return;
    InterpreterInstruction* entries = InterpreterEntries(code);
    const int32_t count = code->count;
    for (int32_t i = 0; i < count; ++i) {
        InterpreterInstruction& ins = entries[i];
        const int32_t op = ins.op;
        char* d = nullptr;
        char* a = nullptr;
        char* b = nullptr;
        switch (OperandsOf(op)) {
        case Needs::DAB:
            b = OperandAddress(ins.b, frame.cells);
            if (b == nullptr)
                continue;
            [[fallthrough]];
        case Needs::DA:
            a = OperandAddress(ins.a, frame.cells);
            if (a == nullptr)
                continue;
            [[fallthrough]];
        case Needs::D:
            d = OperandAddress(ins.d, frame.cells);
            // A call without a place for its result is still made: it consumes its arguments.
            if (d == nullptr && op != opFUNC)
                continue;
            break;
        case Needs::A:
            a = OperandAddress(ins.a, frame.cells);
            if (a == nullptr)
                continue;
            break;
        case Needs::Push:
            Push(ins, ins.a, frame);
            continue;
        case Needs::None:
            break;
        }

        switch (op) {
        case opASSIGN:
            Move(ins.a, a, ins.d.typeWord, d, frame.segment);
            break;
        case opFUNC: {
            const uint32_t result = CallWithPushedArguments(context, ins.a.value, ins.d.typeWord);
            if (d != nullptr)
                Store(d, ins.d.typeWord, result);
            break;
        }
        case opPROC:
            CallWithPushedArguments(context, ins.a.value, 0);
            break;
        case opFBCALL: {
            if (frame.cells == nullptr || gHooks.callPou == nullptr)
                break;
            void* instance = WordAddress(static_cast<uint32_t>(frame.cells[ins.a.value]));
            char* const saved = gEvalStack;
            gEvalStack =
                WordAddress(AddressWord(saved) - static_cast<uint32_t>(code->temporariesWords) * 4u - 16u);
            gHooks.callPou(context, instance);
            gEvalStack = saved;
            break;
        }
        case opJMP:
        case opJMPFALSE:
        case opJMPTRUE: {
            if (op != opJMP && (Load(a, ins.a.typeWord) != 0) != (op == opJMPTRUE))
                break;
            const int32_t target = ins.d.value;
            if (target < -1 || target >= count) {
                mPrint(2, "Interpreter: jump to %d outside the code of %d instructions",
                       static_cast<int>(target), static_cast<int>(count));
                return;
            }
            i = target; // execution continues after the target
            break;
        }
        case opSCHEDULE:
            PreemptNow();
            break;
        case opIDX_RL:
        case opIDX_WL: {
            // The slot number moves by the index; the address is formed again.
            const int32_t index = AsInt(Load(b, ins.b.typeWord));
            InterpreterOperand moved = op == opIDX_RL ? ins.a : ins.d;
            moved.value =
                static_cast<int32_t>(static_cast<uint32_t>(moved.value) + static_cast<uint32_t>(index));
            char* p = OperandAddress(moved, frame.cells);
            if (p == nullptr)
                break;
            if (op == opIDX_RL)
                Move(moved, p, ins.d.typeWord, d, frame.segment);
            else
                Move(ins.a, a, ins.d.typeWord, p, frame.segment);
            break;
        }
        case opIDX_RE:
        case opIDX_WE: {
            const uint32_t step = static_cast<uint32_t>(AsInt(Load(b, ins.b.typeWord))) * 4u;
            if (op == opIDX_RE)
                Move(ins.a, WordAddress(AddressWord(a) + step), ins.d.typeWord, d, frame.segment);
            else
                Move(ins.a, a, ins.d.typeWord, WordAddress(AddressWord(d) + step), frame.segment);
            break;
        }
        default:
            // Markers (23 to 25, 39 to 41) and codes above 46 have no operands and do nothing.
            if (a != nullptr && d != nullptr)
                Compute(op, ins.a.typeWord, a, ins.b.typeWord, b, ins.d.typeWord, d);
            break;
        }
    }
}
