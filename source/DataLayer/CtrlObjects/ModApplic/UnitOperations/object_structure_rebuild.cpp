#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/object_structure_rebuild.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/logs/perf_measure.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_walk.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/unit_contents.h"

#include <cstring>

namespace {

// The performance measure's key of the project rebuild.
constexpr int32_t kRebuildProjectTiming = 47;

// The request as the placement reads it: blank no request, "*" every bound member, else a type name.
struct RebindRequest {
    int32_t mode = kRebindUndefined;
    char name[kIdentLength];

    explicit RebindRequest(const char* request) {
        TextToIdent(name, request != nullptr ? request : "");
        const int32_t length = IdentLength(name);
        if (length == 0)
            return;
        mode = length == 1 && name[0] == '*' ? kRebindAll : kRebindByName;
        if (mode == kRebindAll)
            std::memset(name, ' ', kIdentLength);
    }
};

class RebindScope {
public:
    explicit RebindScope(const RebindRequest& request) { SetRebindMode(request.mode, request.name); }
    ~RebindScope() { SetRebindMode(kRebindUndefined, nullptr); }
    RebindScope(const RebindScope&) = delete;
    RebindScope& operator=(const RebindScope&) = delete;
};

void RebuildLoadedUnit(SourceCodeUnit* unit, bool refreshReferences, bool rebindAll) {
    if (!unit->IsContentLoaded())
        return;
    if (refreshReferences) {
        unit->RefreshLibraryReferences();
        if (!rebindAll)
            unit->BuildObjectStruct(0);
    }
    if (!refreshReferences || rebindAll)
        unit->RebuildObjectStruct("*");
}

} // namespace

void SourceCodeUnit::RebuildObjectStruct(const char* request) {
    ActiveProgramUnitScope active(this);
    if (typeDefs_ == nullptr)
        return;
    const RebindRequest rebind(request);
    for (int32_t idClass = kIdClassData; idClass <= kIdClassFunction; ++idClass)
        for (ObjType* type = typeDefs_->FirstOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type))) {
            RebindScope scope(rebind);
            PlaceTypeMembers(type, 0);
        }
    if (IsApplicationUnit()) {
        RebindScope scope(rebind);
        PlaceInstance(static_cast<ApplicationUnit*>(this)->GetRootModule(), nullptr, 0);
    }
}

void RebuildObjectStructWithUsers(SourceCodeUnit* unit, const char* request) {
    if (unit == nullptr)
        return;
    unit->RebuildObjectStruct(request);
    if (!unit->IsLibraryUnit() || CurrentProject == nullptr)
        return;
    for (ApplicationUnit* application = CurrentProject->FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        if (application->IsContentLoaded())
            application->RebuildObjectStruct(request);
    for (LibraryUnit* library = CurrentProject->FirstLibrary(); library != nullptr;
         library = NextUnitOf(library))
        if (library != unit && library->IsContentLoaded())
            library->RebuildObjectStruct(request);
}

void RebuildProject(bool refreshReferences, bool rebindAll) {
    Project* project = CurrentProject;
    if (project == nullptr)
        return;
    PerfMeasure& timing = PerfMeasure::Instance();
    timing.Begin("Rebuild project", kRebuildProjectTiming);
    for (ApplicationUnit* application = project->FirstApplication(); application != nullptr;
         application = NextUnitOf(application)) {
        application->ConnectTargetSystems();
        RebuildLoadedUnit(application, refreshReferences, rebindAll);
    }
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr; library = NextUnitOf(library)) {
        if (!refreshReferences && library->GetTypeDefs() != nullptr)
            CreateSystemFunctionTypesByText(*library->GetTypeDefs(), library->GetName());
        RebuildLoadedUnit(library, refreshReferences, rebindAll);
    }
    UnitOpeningServices().OpenProjectCheckPOUTypes(*project);
    UnitRuntimeServices().SetProjectContentsChanged();
    timing.End(kRebuildProjectTiming);
}
