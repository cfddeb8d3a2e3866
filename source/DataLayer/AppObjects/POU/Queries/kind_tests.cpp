#include "source/DataLayer/AppObjects/POU/Queries/kind_tests.h"

#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

const ObjType* AsType(const void* object) {
    return IsObjTypeElement(object) ? static_cast<const ObjType*>(object) : nullptr;
}

const ObjInst* AsInstance(const void* object) {
    return IsObjInstElement(object) ? static_cast<const ObjInst*>(object) : nullptr;
}

} // namespace

bool IsObjTypeElement(const void* object) {
    return object != nullptr && IsTypeElement(object);
}

bool IsObjInstElement(const void* object) {
    return object != nullptr && IsInstanceElement(object);
}

#define CHECKED_TYPE_TEST(Name, Test)                                                                        \
    bool Name(const void* object) {                                                                          \
        const ObjType* type = AsType(object);                                                                \
        return type != nullptr && type->Test();                                                              \
    }
#define CHECKED_INSTANCE_TEST(Name, Test)                                                                    \
    bool Name(const void* object) {                                                                          \
        const ObjInst* instance = AsInstance(object);                                                        \
        return instance != nullptr && instance->Test();                                                      \
    }

CHECKED_TYPE_TEST(IsPOUTypeObject, IsPOUType)
CHECKED_TYPE_TEST(IsProgTypeObject, IsProgType)
CHECKED_TYPE_TEST(IsModTypeObject, IsModType)
CHECKED_TYPE_TEST(IsCMTypeObject, IsCMType)
CHECKED_TYPE_TEST(IsDiagramTypeObject, IsDiagramType)
CHECKED_TYPE_TEST(IsFBTypeObject, IsFBType)
CHECKED_TYPE_TEST(IsFuncTypeObject, IsFuncType)
CHECKED_TYPE_TEST(IsDataTypeObject, IsDataType)
CHECKED_INSTANCE_TEST(IsPOUInstObject, IsPOUInst)
CHECKED_INSTANCE_TEST(IsProgInstObject, IsProgInst)
CHECKED_INSTANCE_TEST(IsModInstObject, IsModInst)
CHECKED_INSTANCE_TEST(IsCMInstObject, IsCMInst)
CHECKED_INSTANCE_TEST(IsDiagramInstObject, IsDiagramInst)
CHECKED_INSTANCE_TEST(IsFBInstObject, IsFBInst)

#undef CHECKED_TYPE_TEST
#undef CHECKED_INSTANCE_TEST

bool IsRootModTypeOf(const ObjType& type) {
    return type.IsRootModType();
}

bool IsSingleModTypeOf(const ObjType& type) {
    return type.IsSingleModType();
}

bool IsReusableTypeOf(const ObjType& type) {
    return type.IsReusable();
}

bool IsInstOfSingleModType(const ObjInst& instance) {
    return instance.GetType() != nullptr && instance.GetType()->IsSingleModType();
}

bool IsInstOfReusableType(const ObjInst& instance) {
    return instance.GetType() != nullptr && instance.GetType()->IsReusable();
}
