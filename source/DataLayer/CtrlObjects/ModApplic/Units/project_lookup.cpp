// The project's look-ups that span its unit lists: source-code units by name, version or GUID, free
// names, counts, and the controllers that run an application.
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace {

int32_t Count(const void* list) {
    return static_cast<int32_t>(Cardinality(list));
}

LibraryUnit* SystemLibraryNamed(const char* name) {
    LibraryUnit* system = GetSystemLib();
    return system != nullptr && UnitNamesEqual(system->GetName(), name) ? system : nullptr;
}

} // namespace

ControlSystem* Project::FindControlSystemByNameAndVersion(const char* name, const CVersion& version) const {
    return static_cast<ControlSystem*>(FindFOUByNameAndVersionInList(name, version, controllers_));
}

int32_t Project::GetApplicationCount() const {
    return Count(applications_);
}

int32_t Project::GetControlSystemCount() const {
    return Count(controllers_);
}

int32_t Project::GetLibraryCount() const {
    return Count(libraries_);
}

SourceCodeUnit* Project::FindSourceCodeUnitByName(const char* name) const {
    if (ApplicationUnit* application = GetApplication(name))
        return application;
    if (auto* library = static_cast<LibraryUnit*>(FindFOUByNameInList(name, libraries_)))
        return library;
    return SystemLibraryNamed(name);
}

SourceCodeUnit* Project::GetSourceCodeUnit(const char* name, const CVersion& version) const {
    if (ApplicationUnit* application = FindApplicationByNameAndVersion(name, version))
        return application;
    if (auto* library = static_cast<LibraryUnit*>(FindFOUByNameAndVersionInList(name, version, libraries_)))
        return library;
    return SystemLibraryNamed(name);
}

SourceCodeUnit* Project::FindSourceCodeUnitByGUID(const GUID& guid) const {
    if (ApplicationUnit* application = FindApplicationByGUID(guid))
        return application;
    return FindLibraryByGUID(guid);
}

bool Project::IsNameFree(const char* name) const {
    return GetApplication(name) == nullptr && FindLibrary(name) == nullptr && FindHWLibrary(name) == nullptr;
}

void Project::GetDirectoryAndGUID(CString& directory, GUID& guid) const {
    directory = GetDirectory();
    guid = GetIdentityGUID();
}

bool Project::IsSourceCodeUnitLoaded(const SourceCodeUnit* unit) const {
    for (void* e = First(libraries_); e != nullptr; e = SuccElem(e))
        if (e == unit)
            return unit != nullptr;
    return false;
}

bool Project::IsEmpty() const {
    return Empty(applications_) && Empty(libraries_) && Empty(hwLibraries_) && Empty(controllers_);
}

void Project::GetControlSystemsOfApplication(const ApplicationUnit* application,
                                             std::vector<ControlSystem*>& out) const {
    for (ControlSystem* c = FirstControlSystem(); c != nullptr; c = static_cast<ControlSystem*>(SuccElem(c)))
        for (void* e = First(c->GetApplicationRefList()); e != nullptr; e = SuccElem(e)) {
            auto* reference = static_cast<FOURef*>(e);
            if (reference->Names(application->GetName(), application->GetVersion())) {
                out.push_back(c);
                break;
            }
        }
}
