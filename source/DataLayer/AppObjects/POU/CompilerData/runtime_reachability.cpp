#include "source/DataLayer/AppObjects/POU/CompilerData/runtime_reachability.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include "runtime/base/list.h"

#include <bitset>

namespace {

constexpr int32_t kAnyTypeCode = 20;
constexpr int32_t kRuntimeCodeCount = 40;

IRuntimeValueAccess* gRuntimeValueAccess = nullptr;

// bool, word, dword, int, dint, uint, real, string, duration, time; object, ArrayObject, QueueObject.
const std::bitset<kRuntimeCodeCount>& RuntimeLookedUpCodes() {
    static const std::bitset<kRuntimeCodeCount> codes = [] {
        std::bitset<kRuntimeCodeCount> set;
        for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 12, 13, 14})
            set.set(static_cast<size_t>(code));
        return set;
    }();
    return codes;
}

bool IsLookedUpDirectly(int32_t code) {
    return code >= 0 && code < kRuntimeCodeCount && RuntimeLookedUpCodes().test(static_cast<size_t>(code));
}

bool RuntimeReaches(const RuntimeAddressDescriptor& descriptor) {
    return gRuntimeValueAccess != nullptr && gRuntimeValueAccess->IsRuntimeAddressReachable(descriptor);
}

int32_t TypeCodeOf(const ObjInst* instance) {
    const ObjType* type = instance != nullptr ? instance->GetType() : nullptr;
    return type != nullptr ? type->GetTypeCode() : 0;
}

} // namespace

void SetRuntimeValueAccess(IRuntimeValueAccess* access) {
    NoteHookSlot("SetRuntimeValueAccess", access != nullptr);
    gRuntimeValueAccess = access;
}

bool IsValueReachableInRuntime(ObjInst* instance, RuntimeAddressDescriptor descriptor, uint32_t word) {
    if (IsLookedUpDirectly(descriptor.typeCode))
        return RuntimeReaches(descriptor);
    if (descriptor.typeCode == kAnyTypeCode) {
        if (TypeCodeOf(instance) != kAnyTypeCode)
            return true;
        RuntimeAddressDescriptor program;
        program.typeCode = kAnyTypeCode;
        program.addressKind = 1;
        if (const auto* data = dynamic_cast<const DataInstCompilerData*>(instance->GetCompilerData()))
            program.dataOffset = static_cast<uint16_t>(data->placement & 0xFFFF);
        return gRuntimeValueAccess != nullptr && gRuntimeValueAccess->FindsRuntimeDataAddress(program);
    }
    const auto* type = instance != nullptr ? dynamic_cast<const DataType*>(instance->GetType()) : nullptr;
    if (type == nullptr)
        return false;
    bool reachable = false;
    for (StructComponent* component = type->FirstComponent(); component != nullptr && !reachable;
         component = static_cast<StructComponent*>(SuccElem(component)))
        reachable = IsLookedUpDirectly(TypeCodeOf(component))
                        ? RuntimeReaches(descriptor)
                        : IsValueReachableInRuntime(component, descriptor, word);
    return reachable;
}
