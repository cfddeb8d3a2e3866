#include "source/DataLayer/AppObjects/POU/Base/placeholder_table.h"

#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

namespace {

constexpr int32_t kPlaceholderIdClasses = 6;
ObjType* gUndefined[kPlaceholderIdClasses] = {};
ObjType* gRecursive[kPlaceholderIdClasses] = {};

bool InRange(int32_t idClass) {
    return idClass >= 0 && idClass < kPlaceholderIdClasses;
}

} // namespace

ObjType* GetUndefinedPlaceholder(int32_t idClass) {
    return InRange(idClass) ? gUndefined[idClass] : nullptr;
}

ObjType* GetRecursivePlaceholder(int32_t idClass) {
    return InRange(idClass) ? gRecursive[idClass] : nullptr;
}

void SetPlaceholderTypes(int32_t idClass, ObjType* undefinedType, ObjType* recursiveType) {
    if (!InRange(idClass))
        return;
    gUndefined[idClass] = undefinedType;
    gRecursive[idClass] = recursiveType;
}

bool IsUndefinedPlaceholder(const ObjType* type) {
    return type != nullptr && type == GetUndefinedPlaceholder(type->GetIdClass());
}

bool IsRecursivePlaceholder(const ObjType* type) {
    return type != nullptr && type == GetRecursivePlaceholder(type->GetIdClass());
}
