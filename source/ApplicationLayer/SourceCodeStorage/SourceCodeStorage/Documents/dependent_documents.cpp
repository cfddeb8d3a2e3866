#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/dependent_documents.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_unit_lookup.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>

namespace TavSourceCodeStorage {

namespace {

// A reference names the unit when it is bound to it or carries its identity.
bool RefersTo(const UnitReference& reference, const FileOrganizationUnit* unit) {
    return reference.GetTargetUnit() == unit || reference.GetGUID() == unit->GetIdentityGUID();
}

template <class Unit> Unit* NextUnit(Unit* unit) {
    return static_cast<Unit*>(unit->NextInList());
}

} // namespace

void CollectTypeInstances(ObjType* type, std::vector<ObjInst*>& instances) {
    if (type == nullptr)
        return;
    for (ObjInst* instance = type->FirstInstance(); instance != nullptr; instance = instance->NextInChain())
        if (instance->GetHoldingType() != nullptr)
            instances.push_back(instance);
}

void CollectUnitTypeInstances(SourceCodeUnit* unit, std::vector<ObjInst*>& instances) {
    if (unit == nullptr)
        return;
    for (ObjType* first :
         {unit->FirstDataType(), unit->FirstFBType(), unit->FirstCMType(), unit->FirstDiagramType()})
        for (auto* type = first; type != nullptr; type = static_cast<ObjType*>(SuccElem(type)))
            CollectTypeInstances(type, instances);
}

void CollectOwnerTypes(const std::vector<ObjInst*>& instances, std::vector<ObjType*>& owners) {
    for (ObjInst* instance : instances) {
        ObjType* owner = instance->GetHoldingType();
        if (owner != nullptr && std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    }
}

void CollectControllersWithApplication(const Project& project, const ApplicationUnit* application,
                                       std::vector<ControlSystem*>& controllers) {
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = NextUnit(controller))
        for (void* e = First(controller->GetApplicationRefList()); e != nullptr; e = SuccElem(e))
            if (RefersTo(*static_cast<FOURef*>(e), application)) {
                controllers.push_back(controller);
                break;
            }
}

void CollectUnitsWithLibraryReference(const Project& project, const LibraryUnit* library,
                                      std::vector<SourceCodeUnit*>& units) {
    auto collect = [&](SourceCodeUnit* unit) {
        for (LibraryRef* reference = unit->FirstLibraryReference(); reference != nullptr;
             reference = static_cast<LibraryRef*>(SuccElem(reference)))
            if (RefersTo(*reference, library)) {
                units.push_back(unit);
                return;
            }
    };
    for (ApplicationUnit* application = project.FirstApplication(); application != nullptr;
         application = NextUnit(application))
        collect(application);
    for (LibraryUnit* other = project.FirstLibrary(); other != nullptr; other = NextUnit(other))
        if (other != library)
            collect(other);
}

void CollectControllersWithHWLibrary(const Project& project, const HWLibraryUnit* library,
                                     std::vector<ControlSystem*>& controllers) {
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = NextUnit(controller))
        for (HWLibraryRef* reference = controller->FirstHWLibraryRef(); reference != nullptr;
             reference = static_cast<HWLibraryRef*>(SuccElem(reference)))
            if (RefersTo(*reference, library)) {
                controllers.push_back(controller);
                break;
            }
}

void WriteOwnerDocument(WriteSourceCodeVisitor& writer, ObjType* owner) {
    if (owner == nullptr)
        return;
    ApplicationUnit* application = ApplicationOfRoot(owner);
    if (application == nullptr) {
        writer.WriteType(owner);
        return;
    }
    // The application's document alone, never its types.
    const bool withUnits = writer.GetIncludeUnits();
    writer.SetIncludeUnits(false);
    try {
        application->Accept(writer);
    } catch (...) {
        writer.SetIncludeUnits(withUnits);
        throw;
    }
    writer.SetIncludeUnits(withUnits);
}

} // namespace TavSourceCodeStorage
