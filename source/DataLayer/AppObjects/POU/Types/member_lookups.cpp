#include "source/DataLayer/AppObjects/POU/Types/member_lookups.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scope.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <algorithm>
#include <cstring>

namespace {

// A walk of nested instance types deeper than this is a cycle.
constexpr int32_t kMaxNesting = 1000;

DataInst* AsData(void* element) {
    return static_cast<DataInst*>(static_cast<ObjInst*>(element));
}

ObjInst* FindByIdentityIn(ObjType* type, const char* ident, int32_t* length, int32_t depth);

ObjInst* FindInInstances(void* first, const char* ident, int32_t* length, int32_t depth) {
    for (void* e = first; e != nullptr; e = SuccElem(e)) {
        auto* instance = static_cast<ObjInst*>(e);
        const int32_t own = IdentLength(instance->OwnIdent());
        if (IdentEqual(instance->OwnIdent(), ident)) {
            *length += own;
            return instance;
        }
        int32_t inner = 0;
        if (ObjInst* hit = FindByIdentityIn(instance->GetType(), ident, &inner, depth + 1)) {
            *length += own + inner;
            return hit;
        }
    }
    return nullptr;
}

ObjInst* FindByIdentityIn(ObjType* type, const char* ident, int32_t* length, int32_t depth) {
    if (type == nullptr || !type->IsPOUType() || depth > kMaxNesting)
        return nullptr;
    POUType* pou = CastToPOUType(type);
    for (void* first : {static_cast<void*>(pou->FirstProgram()), static_cast<void*>(pou->FirstDiagramInst()),
                        static_cast<void*>(pou->FirstCMInst()), static_cast<void*>(pou->FirstFBInst())})
        if (ObjInst* hit = FindInInstances(first, ident, length, depth))
            return hit;
    return nullptr;
}

template <class Instance> Instance* FindNamed(Instance* first, const char* ident) {
    for (Instance* i = first; i != nullptr; i = static_cast<Instance*>(SuccElem(i)))
        if (IdentEqual(i->OwnIdent(), ident))
            return i;
    return nullptr;
}

uint32_t AggregatedFlags(DataInst* instance, int32_t depth) {
    uint32_t flags = GetFlags(instance);
    ObjType* type = instance->GetType();
    if (type == nullptr || !type->IsStructType() || depth > kMaxNesting)
        return flags;
    for (StructComponent* c = CastToStructType(type)->FirstComponent(); c != nullptr;
         c = static_cast<StructComponent*>(SuccElem(c)))
        flags |= AggregatedFlags(c, depth + 1) & 0xFFF;
    return flags;
}

} // namespace

DataInst* FindDataInstanceAtOffset(DataInst* first, int32_t offset) {
    for (DataInst* instance = first; instance != nullptr; instance = AsData(SuccElem(instance))) {
        const int32_t start = GetDataOffset(instance);
        if (start > offset)
            return nullptr;
        if (offset < start + instance->GetDataSize())
            return instance;
    }
    return nullptr;
}

DataInst* FindDataMemberAtOffset(ObjType* type, int32_t offset) {
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    POUType* pou = CastToPOUType(type);
    for (void* first :
         {static_cast<void*>(pou->FirstSysGenVar()), static_cast<void*>(pou->FirstVariable()),
          static_cast<void*>(pou->FirstCommunicationVariable()),
          static_cast<void*>(pou->FirstGlobalVariable()), static_cast<void*>(pou->FirstProjGenVar()),
          static_cast<void*>(pou->FirstParameter())})
        if (first != nullptr)
            if (DataInst* hit = FindDataInstanceAtOffset(AsData(first), offset))
                return hit;
    Parameter* extensible = pou->FirstExtensibleParameter();
    if (extensible == nullptr)
        return nullptr;
    const int32_t words = pou->GetPOUWord();
    int32_t start = GetDataOffset(extensible);
    for (Parameter* p = extensible; p != nullptr; p = static_cast<Parameter*>(SuccElem(p)), start += words)
        if (offset >= start && offset < start + words)
            return p;
    return nullptr;
}

uint16_t GetMemberPathOffset(ObjType* type, const CString& path, bool* ok) {
    *ok = false;
    // The path as the scanner splits it: identifiers between dots; anything else is no path.
    std::vector<CString> parts;
    if (!path.IsEmpty()) {
        int start = 0;
        for (;;) {
            const int dot = path.Find('.', start);
            parts.push_back(path.Mid(start, dot < 0 ? path.GetLength() - start : dot - start));
            if (dot < 0)
                break;
            start = dot + 1;
        }
        for (const CString& part : parts)
            if (!IsValidIdentifierText(part.GetString()))
                return 0;
    }
    uint16_t sum = 0;
    ObjType* current = type;
    for (const CString& part : parts) {
        ObjInst* member = current != nullptr ? current->FindMemberEx(part.GetString(), nullptr) : nullptr;
        if (member == nullptr)
            return 0;
        if (member->IsDataInst())
            sum = static_cast<uint16_t>(sum + GetDataOffset(static_cast<DataInst*>(member)));
        else if (member->IsPOUInst())
            sum = static_cast<uint16_t>(sum + GetPOUOffset(static_cast<POUInst*>(member)));
        current = member->GetType();
    }
    *ok = true;
    return sum;
}

void DiffBoundTypeGUIDs(ObjType* type, const std::vector<ObjInst*>& instances, std::vector<GUID>& onlyInType,
                        std::vector<GUID>& onlyInList) {
    onlyInType.clear();
    onlyInList.clear();
    for (ObjInst* instance : instances)
        if (ObjType* bound = instance->GetType())
            onlyInList.push_back(bound->GUIDRef());
    if (type == nullptr || !type->IsPOUType())
        return;
    for (CMInst* i = CastToPOUType(type)->FirstCMInst(); i != nullptr;
         i = static_cast<CMInst*>(SuccElem(i))) {
        ObjType* bound = i->GetType();
        if (bound == nullptr)
            continue;
        auto at = std::find(onlyInList.begin(), onlyInList.end(), bound->GUIDRef());
        if (at != onlyInList.end())
            onlyInList.erase(at);
        else
            onlyInType.push_back(bound->GUIDRef());
    }
}

namespace {

const POUType* AsPOUType(const ObjType* type) {
    return type != nullptr && type->IsPOUType() ? CastToPOUType(const_cast<ObjType*>(type)) : nullptr;
}

// A text longer than an identifier cannot name a member; cutting it would find a wrong one.
bool TextToMemberIdent(const CString& text, char* ident) {
    if (text.GetLength() > kIdentLength)
        return false;
    CStringToIdent(text, ident);
    return true;
}

} // namespace

FBInst* FindFBInstance(const ObjType* type, const char* ident) {
    const POUType* pou = AsPOUType(type);
    return pou != nullptr ? FindNamed(pou->FirstFBInst(), ident) : nullptr;
}

FBInst* FindFBInstanceByText(const ObjType* type, const CString& text) {
    char ident[kIdentLength];
    return TextToMemberIdent(text, ident) ? FindFBInstance(type, ident) : nullptr;
}

DiagramInst* FindDiagramInstance(const ObjType* type, const char* ident) {
    const POUType* pou = AsPOUType(type);
    return pou != nullptr ? FindNamed(pou->FirstDiagramInst(), ident) : nullptr;
}

DiagramInst* FindDiagramInstanceByText(const ObjType* type, const CString& text) {
    char ident[kIdentLength];
    return TextToMemberIdent(text, ident) ? FindDiagramInstance(type, ident) : nullptr;
}

ObjInst* FindGlobalVariable(const ObjType* type, const char* ident) {
    const POUType* pou = AsPOUType(type);
    return pou != nullptr ? FindNamed(pou->FirstGlobalVariable(), ident) : nullptr;
}

ObjInst* FindGlobalVariableByText(const ObjType* type, const CString& text) {
    char ident[kIdentLength];
    return TextToMemberIdent(text, ident) ? FindGlobalVariable(type, ident) : nullptr;
}

ObjInst* FindModuleOrFBInstance(const CString& text, ObjType* type) {
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    char ident[kIdentLength];
    CStringToIdent(text, ident);
    POUType* pou = CastToPOUType(type);
    if (ObjInst* hit = FindNamed(pou->FirstFBInst(), ident))
        return hit;
    if (ObjInst* hit = FindNamed(pou->FirstCMInst(), ident))
        return hit;
    return type->IsDiagramType() ? FindNamed(pou->FirstDiagramInst(), ident) : nullptr;
}

void FindInstanceTypeParameter(const CString& name, const ObjInst* instance, Parameter** parameter,
                               ObjType** parameterType) {
    *parameter = nullptr;
    *parameterType = nullptr;
    ObjType* type = instance != nullptr ? instance->GetType() : nullptr;
    if (type == nullptr || !type->IsPOUType())
        return;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    if (Parameter* p = FindNamed(CastToPOUType(type)->FirstParameter(), ident)) {
        *parameter = p;
        *parameterType = p->GetType();
    }
}

ObjInst* FindInstanceByIdentity(ObjType* type, const char* ident, int32_t* nameLength) {
    int32_t length = 0;
    ObjInst* hit = FindByIdentityIn(type, ident, &length, 0);
    if (hit != nullptr && nameLength != nullptr)
        *nameLength = length;
    return hit;
}

uint32_t GetFlags(DataInst* instance) {
    if (IsIOType(instance->GetType()) && (instance->GetAttributes() & kAttrIO) == 0)
        instance->SetAttributes(instance->GetAttributes() | kAttrIO);
    return instance->GetAttributes();
}

uint32_t GetAggregatedFlags(DataInst* instance) {
    return AggregatedFlags(instance, 0);
}

CodeBlockType* FindActiveCodeBlock(const char* ident) {
    ObjType* type = GetActiveObjType();
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    for (CodeBlockType* block = CastToPOUType(type)->FirstCodeBlock(); block != nullptr;
         block = static_cast<CodeBlockType*>(SuccElem(block))) {
        char name[kIdentLength];
        block->GetName(name);
        if (IdentEqual(name, ident))
            return block;
    }
    return nullptr;
}
