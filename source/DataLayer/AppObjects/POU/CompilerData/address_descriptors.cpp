#include "source/DataLayer/AppObjects/POU/CompilerData/address_descriptors.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

uint32_t ValueTypeCode(const DataInst* variable) {
    const ObjType* type = variable->GetType();
    return type != nullptr ? static_cast<uint32_t>(type->GetTypeCode()) : 0;
}

bool IsByReferenceParameter(const DataInst* variable) {
    return variable->IsByReference() || variable->IsInOutByReference();
}

// Moves a reference by words inside the value it names, on the word that kind indexes.
void MoveInside(MemRef& ref, uint32_t words) {
    if (ref.kind == kAddressDirect)
        ref.first = static_cast<uint16_t>(ref.first + words);
    else if (ref.kind != kAddressNone)
        ref.second = static_cast<uint16_t>(ref.second + words);
}

uint16_t POUWordOf(ObjType* type) {
    return type != nullptr && type->IsPOUType() ? CastToPOUType(type)->GetPOUWord() : 0;
}

} // namespace

MemRef GetMemRef(DataInst* variable) {
    MemRef ref;
    if (variable == nullptr)
        return ref;
    ref.typeCode = ValueTypeCode(variable);
    const uint16_t offset = GetDataOffset(variable);
    if (variable->IsCommunicationVariable()) {
        ref.kind = kAddressCommunication;
        ref.first = offset;
    } else if (IsByReferenceParameter(variable)) {
        ref.kind = kAddressIndirect;
        ref.first = static_cast<uint16_t>(offset - 1);
    } else {
        ref.kind = kAddressDirect;
        ref.first = offset;
    }
    return ref;
}

MemRef GetMemRefInOwner(DataInst* variable, ObjType* owner) {
    return owner != nullptr ? GetMemRef(variable) : MemRef{};
}

MemRef GetMemRefInInstance(DataInst* variable, POUInst* instance) {
    MemRef ref;
    if (variable == nullptr || instance == nullptr)
        return ref;
    ref.typeCode = ValueTypeCode(variable);
    ref.kind = kAddressThroughInstance;
    ref.first = GetPOUOffset(instance);
    ref.second = GetDataOffset(variable);
    return ref;
}

MemRef GetMemRefInModule(DataInst* variable, POUInst* instance) {
    if (instance == nullptr)
        return MemRef{};
    MemRef ref = GetMemRef(variable);
    if (ref.kind == kAddressDirect)
        ref.first = static_cast<uint16_t>(ref.first + GetPOUOffset(instance));
    return ref;
}

MemRef GetMemRefInParent(DataInst* component, const MemRef& parent) {
    MemRef ref = parent;
    if (component == nullptr)
        return ref;
    ref.typeCode = ValueTypeCode(component);
    MoveInside(ref, GetDataOffset(component));
    return ref;
}

MemRef GetFirstComponentMemRef(DataInst* variable, const MemRef& own, DataInst** component) {
    *component = nullptr;
    if (variable == nullptr || own.typeCode != 0)
        return own;
    ObjType* type = variable->GetType();
    if (type == nullptr || !type->IsStructType())
        return own;
    for (StructComponent* c = static_cast<DataType*>(type)->FirstComponent(); c != nullptr;
         c = static_cast<StructComponent*>(SuccElem(c))) {
        const MemRef inside = GetMemRefInParent(c, own);
        if (inside.typeCode != 0) {
            *component = c;
            return inside;
        }
        DataInst* deeper = nullptr;
        const MemRef found = GetFirstComponentMemRef(c, inside, &deeper);
        if (deeper != nullptr) {
            *component = deeper;
            return found;
        }
    }
    return own;
}

MemRef GetExtensionMemRef(Parameter* parameter, POUType* type, int32_t index) {
    MemRef ref = GetMemRef(parameter);
    if (parameter != nullptr && index > 1 && ref.kind != kAddressIndirect)
        MoveInside(ref, static_cast<uint32_t>(index - 1) * POUWordOf(type));
    return ref;
}

MemRef GetExtensionMemRefInInstance(Parameter* parameter, POUInst* instance, int32_t index) {
    MemRef ref = GetMemRefInInstance(parameter, instance);
    if (ref.kind != kAddressNone && index > 1)
        MoveInside(ref, static_cast<uint32_t>(index - 1) * POUWordOf(instance->GetType()));
    return ref;
}

MemRef GetInstanceMemRef(FBInst* instance) {
    MemRef ref;
    if (instance == nullptr)
        return ref;
    ref.kind = kAddressDirect;
    ref.first = GetPOUOffset(instance);
    return ref;
}

MemRef GetValueComponentAddress(DataInst* instance, const MemRef& descriptor, StructComponent** component) {
    MemRef result = descriptor;
    if (instance == nullptr || descriptor.typeCode != 0)
        return result;
    ObjType* type = instance->GetType();
    if (type == nullptr || !type->IsStructType())
        return result;
    for (StructComponent* c = static_cast<DataType*>(type)->FirstComponent(); c != nullptr;
         c = static_cast<StructComponent*>(SuccElem(c))) {
        if (!c->isValueComponent)
            continue;
        *component = c;
        result = GetValueComponentAddress(c, GetMemRefInParent(c, descriptor), component);
    }
    return result;
}
