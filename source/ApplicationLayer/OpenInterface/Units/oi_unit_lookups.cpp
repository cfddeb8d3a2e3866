#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_lookups.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_helpers.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <string>

namespace {

bool SameName(const CString& a, const CString& b) {
    return a.CompareNoCase(b) == 0;
}

// The plain or versioned name split: the name and, for a versioned one, its version.
bool SplitName(const CString& text, CString& name, CVersion& version) {
    name = text;
    if (!IsVersionedName(text))
        return false;
    version = SplitVersionedName(name);
    return true;
}

bool AnyNamed(void* list, const CString& name) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        if (SameName(static_cast<FileOrganizationUnit*>(e)->GetName(), name))
            return true;
    return false;
}

ObjType* FindTypeInUnit(SourceCodeUnit* unit, const GUID& guid) {
    static const int32_t kKinds[] = {kIdClassData, kIdClassFB, kIdClassCM, kIdClassDiagram};
    for (int32_t kind : kKinds)
        if (ObjType* type = unit->FindObjTypeByGUID(guid, kind))
            return type;
    if (!unit->IsApplicationUnit())
        return nullptr;
    auto* application = static_cast<ApplicationUnit*>(unit);
    if (ObjInst* program = application->FindProgramByTypeGUID(guid))
        return program->GetType();
    if (ObjInst* diagram = application->FindDiagramByTypeGUID(guid))
        return diagram->GetType();
    return nullptr;
}

} // namespace

namespace {

// A versioned name by name and exact version, a plain one by name; null without a project.
template <class Unit>
Unit* FindUnitNamed(const CString& text, Unit* (Project::*byVersion)(const char*, const CVersion&) const,
                    Unit* (Project::*byName)(const char*) const) {
    if (CurrentProject == nullptr)
        return nullptr;
    CString name;
    CVersion version;
    if (SplitName(text, name, version))
        return (CurrentProject->*byVersion)(name, version);
    return (CurrentProject->*byName)(text);
}

// By a parsable non-null GUID first, then by name and version.
template <class Unit>
Unit* FindUnitByGuidOrName(const CString& guidText, const CString& name, const CVersion& version,
                           Unit* (Project::*byGuid)(const GUID&) const,
                           Unit* (Project::*byVersion)(const char*, const CVersion&) const) {
    if (CurrentProject == nullptr)
        return nullptr;
    GUID guid{};
    if (ParseGuidText(guidText, guid) && !GuidIsNull(guid))
        if (Unit* unit = (CurrentProject->*byGuid)(guid))
            return unit;
    return (CurrentProject->*byVersion)(name, version);
}

} // namespace

LibraryUnit* FindLibraryByName(const CString& text) {
    return FindUnitNamed<LibraryUnit>(text, &Project::FindLibraryByNameAndVersion, &Project::FindLibrary);
}

LibraryUnit* FindLibraryByGuidOrName(const CString& name, const CVersion& version, const CString& guidText) {
    return FindUnitByGuidOrName<LibraryUnit>(guidText, name, version, &Project::FindLibraryByGUID,
                                             &Project::FindLibraryByNameAndVersion);
}

SourceCodeUnit* FindSourceCodeUnitByName(const CString& text) {
    return FindUnitNamed<SourceCodeUnit>(text, &Project::GetSourceCodeUnit,
                                         &Project::FindSourceCodeUnitByName);
}

HWLibraryUnit* FindHWLibraryByName(const CString& text) {
    return FindUnitNamed<HWLibraryUnit>(text, &Project::FindHWLibraryByNameAndVersion,
                                        &Project::FindHWLibrary);
}

HWLibraryUnit* FindHWLibraryByName(const CString& guidText, const CString& name, const CVersion& version) {
    return FindUnitByGuidOrName<HWLibraryUnit>(guidText, name, version, &Project::FindHWLibraryByGUID,
                                               &Project::FindHWLibraryByNameAndVersion);
}

HWLibraryUnit* FindHWLibraryByName(const CString& name, const CVersion& version) {
    return CurrentProject != nullptr ? CurrentProject->FindHWLibraryByNameAndVersion(name, version) : nullptr;
}

ControlSystem* FindControllerNamed(const CString& text) {
    return FindUnitNamed<ControlSystem>(text, &Project::FindControlSystemByNameAndVersion,
                                        &Project::GetControlSystem);
}

ApplicationUnit* FindApplicationByName(const CString& text) {
    return FindUnitNamed<ApplicationUnit>(text, &Project::FindApplicationByNameAndVersion,
                                          &Project::GetApplication);
}

ApplicationUnit* FindApplicationByGuidOrName(const CString& text) {
    GUID guid{};
    if (ParseGuidText(text, guid))
        return CurrentProject != nullptr ? CurrentProject->FindApplicationByGUID(guid) : nullptr;
    return FindApplicationByName(text);
}

FileOrganizationUnit* FindUnitByPath(const CString& path) {
    if (CurrentProject == nullptr)
        return nullptr;
    CStringArray items;
    SplitPathItems(path, items);
    if (items.size() == 2) {
        const CString& collection = items[0];
        const CString& name = items[1];
        if (SameName(collection, "Libraries"))
            return FindLibraryByName(name);
        if (SameName(collection, "HardwareLibraries"))
            return FindHWLibraryByName(name);
        if (SameName(collection, "Applications"))
            return FindApplicationByName(name);
        if (SameName(collection, "Controllers"))
            return FindControllerNamed(name);
        return nullptr;
    }
    if (SourceCodeUnit* unit = FindSourceCodeUnitByName(path))
        return unit;
    if (HWLibraryUnit* library = FindHWLibraryByName(path))
        return library;
    if (ControlSystem* controller = FindControllerNamed(path))
        return controller;
    return SameName(path, CurrentProject->GetName()) ? CurrentProject : nullptr;
}

ObjType* FindTypeByGuid(SourceCodeUnit* unit, const GUID& guid) {
    if (unit != nullptr)
        return FindTypeInUnit(unit, guid);
    if (CurrentProject != nullptr) {
        for (void* e = First(CurrentProject->GetApplicationList()); e != nullptr; e = SuccElem(e))
            if (ObjType* type = FindTypeInUnit(static_cast<SourceCodeUnit*>(e), guid))
                return type;
        for (void* e = First(CurrentProject->GetLibraryList()); e != nullptr; e = SuccElem(e))
            if (ObjType* type = FindTypeInUnit(static_cast<SourceCodeUnit*>(e), guid))
                return type;
    }
    LibraryUnit* system = GetSystemLib();
    return system != nullptr ? FindTypeInUnit(system, guid) : nullptr;
}

bool IsNameFreeForUnit(const CString& name, const CVersion& version) {
    if (CurrentProject == nullptr)
        return true;
    return !AnyNamed(CurrentProject->GetApplicationList(), name) &&
           !AnyNamed(CurrentProject->GetLibraryList(), name) &&
           CurrentProject->FindHWLibraryByNameAndVersion(name, version) == nullptr;
}

namespace {

} // namespace

bool IsSystemLibraryName(const CString& name) {
    LibraryUnit* system = GetSystemLib();
    return system != nullptr && SameName(system->GetName(), name);
}

bool IsUnitNameFree(const CString& text) {
    if (CurrentProject == nullptr)
        return true;
    CString name;
    CVersion version;
    if (!SplitName(text, name, version))
        return CurrentProject->IsNameFree(text);
    return CurrentProject->FindApplicationByNameAndVersion(name, version) == nullptr &&
           CurrentProject->FindLibraryByNameAndVersion(name, version) == nullptr &&
           CurrentProject->FindHWLibraryByNameAndVersion(name, version) == nullptr;
}

bool IsLibraryNameFree(const CString& text) {
    if (CurrentProject == nullptr)
        return true;
    CString name;
    CVersion version;
    if (!SplitName(text, name, version))
        return CurrentProject->IsNameFree(text);
    return !AnyNamed(CurrentProject->GetApplicationList(), name) &&
           CurrentProject->FindLibraryByNameAndVersion(name, version) == nullptr &&
           !IsSystemLibraryName(name) && !AnyNamed(CurrentProject->GetHWLibraryList(), name);
}

bool IsHWLibraryNameFree(const CString& text) {
    if (CurrentProject == nullptr)
        return true;
    CString name;
    CVersion version;
    if (!SplitName(text, name, version))
        return CurrentProject->IsNameFree(text);
    return !AnyNamed(CurrentProject->GetApplicationList(), name) &&
           !AnyNamed(CurrentProject->GetLibraryList(), name) && !IsSystemLibraryName(name) &&
           CurrentProject->FindHWLibraryByNameAndVersion(name, version) == nullptr;
}
