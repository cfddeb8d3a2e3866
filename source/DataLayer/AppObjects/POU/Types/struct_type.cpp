#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/Types/member_find.h"
#include "source/DataLayer/AppObjects/POU/Types/member_index.h"

#include <cstring>

StructType::StructType(const StructType& other) : DataType(other), structFlag_(other.structFlag_) {
    void* copies = CopyObjectList(other.components_);
    for (void* e = First(copies); e != nullptr; e = SuccElem(e))
        static_cast<ObjInst*>(e)->SetHoldingType(this);
    MoveListInto(&components_, &copies);
}

StructType::~StructType() {
    DeleteObjectList(&components_);
    if (auto* data = static_cast<StructTypeCompilerData*>(PeekCompilerData()))
        data->layoutHandle = nullptr; // the runtime's layout goes with the type
    DeleteProjGenVars();
}

ObjType* StructType::Clone() const {
    return new StructType(*this);
}

void* StructType::Accept(IPOUVisitor& visitor) {
    return visitor.VisitStructType(this);
}

void StructType::VisitMemberLists(IPOUVisitor& visitor) {
    VisitList(visitor, components_);
}

void** StructType::ListSlot(MemberList list) {
    return list == MemberList::ProjGenVars ? &projGenVars_ : nullptr;
}

StructComponent* StructType::FirstComponent() const {
    return static_cast<StructComponent*>(First(components_));
}

StructComponent* StructType::LastComponent() const {
    return static_cast<StructComponent*>(Last(components_));
}

int32_t StructType::CountComponents() const {
    return static_cast<int32_t>(Cardinality(components_));
}

bool StructType::IsNotSingletonStruct() const {
    return CountComponents() > 1;
}

ObjInst* StructType::FindMember(const char* ident) const {
    return FindInListByIdent(components_, ident);
}

ObjInst* StructType::FindMemberByText(const char* text) const {
    return FindInListByText(components_, text);
}

ObjInst* StructType::FindMemberEx(const char* name, int32_t* kind) const {
    if (IsBlankName(name))
        return nullptr;
    if (memberIndex_ != nullptr) {
        if (const MemberIndexEntry* entry = memberIndex_->Find(LowerCaseName(name, std::strlen(name)))) {
            if (kind != nullptr)
                *kind = entry->listNumber;
            return entry->member;
        }
    }
    ObjInst* member = std::strlen(name) <= kIdentLength ? FindInListByText(components_, name) : nullptr;
    if (member != nullptr && kind != nullptr)
        *kind = 0;
    return member;
}

bool StructType::UsesType(const ObjType* type) {
    if (MarkVisiting(true))
        return this == type;
    bool uses = ListUsesType(components_, type) || ListUsesType(projGenVars_, type);
    MarkVisiting(false);
    return uses;
}

bool StructType::GetLayoutFlag() {
    return static_cast<StructTypeCompilerData*>(GetCompilerData())->layoutFlag != 0;
}

void StructType::DeleteProjGenVars() {
    while (void* e = First(projGenVars_)) {
        TakeOut(e);
        delete static_cast<ProjGenVar*>(e);
    }
    DisposeList(&projGenVars_);
}

ObjTypeCompilerData* StructType::CreateCompilerData() {
    return new StructTypeCompilerData();
}

void StructType::AppendComponent(StructComponent* component) {
    if (component == nullptr)
        return;
    component->SetHoldingType(this);
    TakeOut(component);
    AppendToList(&components_, component);
}

StructComponent* StructType::AddComponent(const char* name, const char* typeName, const TaggedValue& value,
                                          bool resolve) {
    char ident[kIdentLength];
    TextToIdent(ident, name);
    auto* component = new StructComponent(ident);
    TextToIdent(ident, typeName);
    component->SetTypeNameIdent(ident);
    component->SetInitialValue(value);
    pString text = __NewTempString(kPooledStringMaximum);
    ValueToString(&component->GetInitialValue(), text);
    if (StringLength(text) > 0)
        component->SetValueText(StringTextPtr(text));
    else if (value.ValType == kValDefault)
        component->SetValueText("Default");
    DeleteString(&text);
    AppendComponent(component);
    if (resolve) {
        ObjType* type = ModelUnitServices().FindDataTypeInScope(ident);
        if (type != nullptr) {
            component->SetType(type);
        } else {
            component->SetType(GetUndefinedPlaceholder(kIdClassData));
            component->ResetAllocation();
        }
    }
    return component;
}

StructType* CastToStructType(ObjType* type) {
    return static_cast<StructType*>(type);
}
