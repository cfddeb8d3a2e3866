#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/type_lookup_anywhere.h"

#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

ObjType* FindObjTypeAnywhere(const char* ident) {
    SourceCodeUnit* active = GetActiveProgramUnit();
    const bool application = active != nullptr && active->IsApplicationUnit();
    LibraryUnit* system = GetSystemLib();
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass) {
        ObjType* type = nullptr;
        if (application) {
            type = active->FindObjType(ident, idClass, false);
            if (type == nullptr)
                type = active->FindObjTypeInProjectLibraries(ident, idClass);
        } else if (system != nullptr && system->GetTypeDefs() != nullptr) {
            type = system->GetTypeDefs()->FindObjType(ident, idClass);
        }
        if (type != nullptr)
            return type;
    }
    return nullptr;
}
