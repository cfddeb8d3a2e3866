#include "source/DataLayer/CtrlObjects/ModApplic/Services/type_collections.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/definition_comparison.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Traversal/object_type_collector.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

std::vector<ObjInst*> ApplicationRoots(FileOrganizationUnit* unit) {
    std::vector<ObjInst*> roots;
    auto add = [&roots](ApplicationUnit* application) {
        if (application != nullptr && application->GetRootModule() != nullptr)
            roots.push_back(application->GetRootModule());
    };
    if (unit == nullptr)
        return roots;
    if (unit->IsApplicationUnit()) {
        add(static_cast<ApplicationUnit*>(unit));
    } else if (unit->IsControlSystem()) {
        auto* controller = static_cast<ControlSystem*>(unit);
        for (ApplicationUnit* a = controller->FirstApplication(); a != nullptr;
             a = controller->NextApplication(a))
            add(a);
    } else if (unit->IsProject()) {
        for (ApplicationUnit* a = static_cast<Project*>(unit)->FirstApplication(); a != nullptr;
             a = static_cast<ApplicationUnit*>(SuccElem(a)))
            add(a);
    }
    return roots;
}

} // namespace

void RevalidateUnitTypes(FileOrganizationUnit* unit) {
    std::vector<ObjType*> types;
    ObjectTypeCollector::Instance().Collect(ApplicationRoots(unit), false, false, types);
    for (ObjType* type : types) {
        SetPendingRevision();
        type->ReportChange(false);
        CommitPendingRevision();
    }
}

void CollectReusableLibraryTypes(FileOrganizationUnit* unit, std::vector<ObjType*>& result) {
    ObjectTypeCollector::Instance().Collect(ApplicationRoots(unit), true, true, result);
}

bool CheckPOUDefinitions(FileOrganizationUnit* unit) {
    std::vector<ObjType*> types;
    ObjectTypeCollector::Instance().Collect(ApplicationRoots(unit), false, false, types);
    bool agrees = true;
    for (ObjType* type : types) {
        Assert(type != nullptr);
        if (!type->IsPOUType())
            continue;
        POUType* pou = CastToPOUType(type);
        const auto* data = static_cast<const POUTypeCompilerData*>(type->GetCompilerData());
        if (data == nullptr || data->runtimeDefinition == nullptr) {
            Assertion(pou->IsNonInstantiable(), "POUvsDef, def is missing.");
            agrees = true;
            continue;
        }
        agrees = ComparePOUWithDefinition(pou, data->runtimeDefinition);
        if (!agrees)
            break;
    }
    return agrees;
}
