// The names under which instances and the types they are bound to are shown and reported.
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/name_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cstring>

namespace {

bool IsBlankIdent(const char* ident) {
    return ident[0] == ' ';
}

// A bound type that is not a placeholder, or null.
ObjType* RealType(const ObjInst& instance) {
    ObjType* type = instance.GetType();
    if (type == nullptr || IsUndefinedPlaceholder(type) || IsRecursivePlaceholder(type))
        return nullptr;
    return type;
}

CString IdentName(const char* ident) {
    CString text;
    IdentToCString(ident, text);
    return text;
}

} // namespace

CString ObjInst::GetFullInstanceName() const {
    if (holdingType_ == nullptr)
        return GetName();
    return holdingType_->GetQualifiedName() + "." + GetName();
}

CString ObjInst::GetQualifiedInstanceName() const {
    if (holdingType_ == nullptr)
        return GetName();
    return holdingType_->GetQualifiedFullName() + "." + GetName();
}

CString ObjInst::GetTypeName() const {
    if (ObjType* type = RealType(*this))
        return type->GetQualifiedFullName();
    return GetTypeRefName();
}

CString ObjInst::GetTypeRefName() const {
    if (IsBlankIdent(typeQualifier_))
        return IdentName(typeName_);
    return IdentName(typeQualifier_) + "." + IdentName(typeName_);
}

void ObjInst::GetTypeNames(CString* unitText, CString* name) const {
    if (ObjType* type = RealType(*this)) {
        type->GetFullName(unitText, name);
        return;
    }
    if (unitText != nullptr)
        *unitText = IsBlankIdent(typeQualifier_) ? CString() : IdentName(typeQualifier_);
    if (name != nullptr)
        *name = IdentName(typeName_);
}

void ObjInst::GetTypeIdent(char* ident) const {
    if (ObjType* type = RealType(*this))
        type->GetIdent(ident);
    else
        CopyIdent(typeName_, ident);
}

CString ObjInst::GetTypeDisplayName() const {
    ObjType* type = RealType(*this);
    if (type == nullptr)
        return IdentName(typeName_);
    pString text = __NewTempString(kPooledStringMaximum);
    type->GetNameString(text);
    CString name(StringTextPtr(text), StringLength(text));
    DeleteString(&text);
    return name;
}

CString ObjInst::CopyDescription() const {
    CString text;
    if (description_ != nullptr)
        SuperStrToCString(description_, text);
    return text;
}

void ObjInst::GetDescriptionString(pString text) const {
    FirstDescriptionPart(description_, text);
}
