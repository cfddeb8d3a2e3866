#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant_lookup.h"

#include "runtime/base/clock_values.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

ObjType* UndefinedConstant(TaggedValue& value) {
    value = UndefinedTaggedValue;
    return nullptr;
}

// The type compiled code uses for the constant: sized for the tag and stamped with the constant's own
// change time, so that a changed constant makes its users compile again.
ObjType* MakeConstantType(IProjectConstant& constant, uint32_t tag) {
    DataType* type = CreateFreeBuiltInType(static_cast<int32_t>(tag));
    if (type == nullptr)
        return nullptr;
    type->GetCompilerData()->instanceSize = static_cast<uint16_t>(SizeOfTypeCode(static_cast<int32_t>(tag)));
    type->SetTypeCode(static_cast<int32_t>(tag));
    const TimeValue time = constant.GetChangeTime(nullptr);
    const ChangeStamp stamp(static_cast<int32_t>(time.day), static_cast<int32_t>(time.ms), true);
    type->GetDeclarationStamp() = stamp;
    type->GetInterfaceStamp() = stamp;
    constant.SetTypeObject(type);
    return type;
}

} // namespace

ObjType* LookupProjectConstant(const CountedString* path, TaggedValue& value) {
    ProjectConstantRoot* root =
        CurrentProject != nullptr ? CurrentProject->GetProjectConstantRoot() : nullptr;
    IProjectConstant* constant = root != nullptr && path != nullptr ? root->FindByPath(path) : nullptr;
    if (constant == nullptr || constant->IsGroup())
        return UndefinedConstant(value);
    TaggedValue effective{};
    constant->GetValue(effective);
    if (effective.ValType == kValUndefined)
        return UndefinedConstant(value);
    ObjType* type = constant->GetTypeObject();
    if (type == nullptr)
        type = MakeConstantType(*constant, effective.ValType);
    if (type == nullptr)
        return UndefinedConstant(value);
    CopyTaggedValue(&effective, &value);
    return type;
}
