#include "source/DataLayer/CtrlObjects/ModApplic/Services/resolve_services.h"

#include "runtime/base/ident.h"
#include "runtime/base/pstring.h"
#include "runtime/system/objects/value_type.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Traversal/object_type_collector.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant_lookup.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

namespace {

class ProjectResolveServices final : public IModelResolveServices {
public:
    ObjType* ResolveQualifiedTypeRef(SourceCodeUnit* unit, const char* qualifier, const char* name,
                                     int32_t idClass) override {
        bool notFound = false;
        return unit->ResolveQualifiedTypeRef(qualifier, name, idClass, &notFound);
    }
    ObjType* FindObjType(SourceCodeUnit* unit, const char* name, int32_t idClass, bool* another) override {
        ObjType* found = unit->FindObjType(name, idClass, false);
        *another = found != nullptr && unit->FindNextObjTypeByName(name) != nullptr;
        return found;
    }
    SourceCodeUnit* FindProjectUnit(const char* name) override {
        return CurrentProject != nullptr ? CurrentProject->FindSourceCodeUnitByName(name) : nullptr;
    }
    ObjType* FindObjTypeLocal(SourceCodeUnit* unit, const char* name, int32_t idClass) override {
        return unit->FindObjTypeLocal(name, idClass);
    }
    SourceCodeUnit* ActiveProgramUnit() override { return GetActiveProgramUnit(); }
    SourceCodeUnit* SetActiveProgramUnit(SourceCodeUnit* unit) override {
        SourceCodeUnit* previous = GetActiveProgramUnit();
        if (unit == previous)
            return previous;
        // An application still being read has no root module yet: it becomes the active unit alone.
        if (unit != nullptr && unit->IsApplicationUnit() &&
            static_cast<ApplicationUnit*>(unit)->GetRootModule() == nullptr) {
            if (CurrentProject != nullptr)
                CurrentProject->SetActiveUnit(unit);
        } else {
            ::SetActiveProgramUnit(unit);
        }
        return previous;
    }
    void IncResolveWarningCount() override { ::IncResolveWarningCount(false); }
    void IncResolveErrorCount() override { ::IncResolveErrorCount(false); }
    bool LookupProjectConstant(ObjType*, const char* path, ObjType** type, int32_t* valueKind,
                               TaggedValue* value) override {
        pString text = __CreateString(0, path);
        TaggedValue found{kValUndefined, {}};
        ObjType* object = ::LookupProjectConstant(text, found);
        DeleteString(&text);
        if (object == nullptr)
            return false; // the shared undefined value: nothing of the caller's to release
        *type = object;
        *valueKind = static_cast<int32_t>(found.ValType);
        *value = found;
        return true;
    }
};

bool IsApplicationUnitPointer(const void* unit) {
    return unit != nullptr && static_cast<const SourceCodeUnit*>(unit)->IsApplicationUnit();
}

ProjectResolveServices gResolveServices;

} // namespace

void RegisterProjectResolveServices() {
    SetModelResolveServices(&gResolveServices);
    SetUnitIsApplication(IsApplicationUnitPointer);
}
