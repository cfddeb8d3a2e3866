#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"

#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_change_tracker.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/inst_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/member_index.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstring>

ObjInst::ObjInst(const char* ident) {
    CopyIdent(ident, name_);
    std::memset(typeName_, ' ', kIdentLength);
    std::memset(typeQualifier_, ' ', kIdentLength);
}

ObjInst::ObjInst(const ObjInst& other)
    : HeapObj(), accessLevel_(other.accessLevel_), forceLevel_(other.forceLevel_) {
    CopyIdent(other.name_, name_);
    CopyIdent(other.typeName_, typeName_);
    CopyIdent(other.typeQualifier_, typeQualifier_);
    description_ = other.DuplicateDescription();
    // Only a private type goes with the copy, and it is the copy's type from the start: a single type
    // that its instance owns without being bound to it could not be found when it is destroyed. A
    // reusable type bound directly stays with its unit.
    if (other.singleType_ != nullptr && !other.singleType_->IsReusable()) {
        singleType_ = other.singleType_->Clone();
        if (singleType_ != nullptr)
            singleType_->ChainAppend(this);
    }
}

ObjInst::~ObjInst() {
    ForgetIndexedMember(this);
    TakeOut(this);
    ObjType* single = singleType_;
    if (type_ != nullptr)
        type_->ChainRemove(this);
    // A private type dies with its last instance; a reusable type is never the instance's to delete.
    if (single != nullptr && single->GetInstanceCount() == 0 && !single->IsReusable())
        delete single;
    DisposeSuperString(&description_);
    holdingType_ = nullptr;
    delete compilerData_;
    compilerData_ = nullptr;
    singleType_ = nullptr;
}

void ObjInst::SetHoldingType(ObjType* type) {
    if (type != holdingType_)
        ForgetIndexedMember(this);
    holdingType_ = type;
}

void ObjInst::SetSingleType(ObjType* type) {
    singleType_ = type;
    if (type != nullptr)
        SetType(type);
}

void ObjInst::SetType(ObjType* type) {
    if (type == type_) {
        NotifyTypeChangeTracker(*this, type);
        return;
    }
    if (type_ != nullptr)
        type_->ChainRemove(this);
    if (type != nullptr) {
        AdjustToType(type);
        NotifyTypeChangeTracker(*this, type);
        type->ChainAppend(this);
    }
}

CString ObjInst::GetName() const {
    char ident[kIdentLength];
    GetIdent(ident);
    CString name;
    IdentToCString(ident, name);
    return name;
}

void ObjInst::GetIdent(char* ident) const {
    // The root instance is named after its application, whatever its own identifier holds.
    if (type_ != nullptr && type_->IsRootModType() && type_->GetOwningUnit() != nullptr) {
        CStringToIdent(ModelUnitServices().GetName(type_->GetOwningUnit()), ident);
        return;
    }
    CopyIdent(name_, ident);
}

void ObjInst::GetNameString(pString text) const {
    char ident[kIdentLength];
    GetIdent(ident);
    IdentToStr(ident, text);
}

void ObjInst::SetIdent(const char* ident) {
    ForgetIndexedMember(this);
    CopyIdent(ident, name_);
}

void ObjInst::SetTypeNameIdent(const char* ident) {
    CopyIdent(ident, typeName_);
}

void ObjInst::SetTypeQualifierIdent(const char* ident) {
    CopyIdent(ident, typeQualifier_);
}

void ObjInst::SetDescription(void* text) {
    if (text == description_)
        return;
    DisposeSuperString(&description_);
    description_ = text;
}

void* ObjInst::DuplicateDescription() const {
    void* copy = nullptr;
    if (description_ != nullptr)
        DuplicateSuperString(description_, &copy);
    return copy;
}

ObjInstCompilerData* ObjInst::GetCompilerData() {
    if (compilerData_ == nullptr)
        compilerData_ = CreateCompilerData();
    return compilerData_;
}

int32_t ObjInst::TypeSize() const {
    return type_ != nullptr ? type_->GetCompilerData()->instanceSize : 0;
}

int32_t ObjInst::GetDataSize() const {
    return TypeSize();
}
