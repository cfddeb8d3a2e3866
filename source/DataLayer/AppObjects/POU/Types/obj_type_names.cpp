// The qualified names of types, their owner and their description text.
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Base/name_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"

namespace {

// The longest qualified name the views and messages carry.
constexpr int32_t kMaxQualifiedName = 255;

CString PrefixedWithUnit(const ObjType& type, bool exceptSystemLibrary) {
    CString name;
    type.GetFullName(nullptr, &name);
    if (type.IsRootModType())
        return name;
    SourceCodeUnit* unit = type.GetSourceCodeUnit();
    if (unit == nullptr || (exceptSystemLibrary && ModelUnitServices().IsSystemLibrary(unit)))
        return name;
    PrependPathPart(name, ModelUnitServices().GetName(unit), kMaxQualifiedName);
    return name;
}

} // namespace

CString ObjType::GetQualifiedFullName() const {
    return PrefixedWithUnit(*this, true);
}

CString ObjType::GetUnitQualifiedFullName() const {
    return PrefixedWithUnit(*this, false);
}

ObjType* ObjType::GetOwnerType() const {
    if (IsReusable() || firstInstance_ == nullptr)
        return nullptr;
    return firstInstance_->GetHoldingType();
}

bool ObjType::IsInSystemLibrary() const {
    SourceCodeUnit* unit = GetSourceCodeUnit();
    if (unit == nullptr)
        return !ModelUnitServices().HasSystemLibrary();
    return ModelUnitServices().IsSystemLibrary(unit);
}

void ObjType::GetDescriptionString(pString text) const {
    FirstDescriptionPart(description_, text);
}
