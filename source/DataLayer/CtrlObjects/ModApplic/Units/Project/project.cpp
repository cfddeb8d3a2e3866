#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include "platform/os/guid_source.h"
#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_lists.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/States/active_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/fou_visitor.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

Project* CurrentProject = nullptr;

namespace {

// The application's group in the project's list: 3 compiler-test applications that are not marked,
// 2 virtual-machine test applications, 1 all others.
int32_t ListGroup(const ApplicationUnit* application) {
    const int32_t type = application->GetAppType();
    if (type == kAppTypeCompilerTest)
        return 3;
    return type == kAppTypeVMTest ? 2 : 1;
}

ApplicationUnit* AsApplication(void* element) {
    return static_cast<ApplicationUnit*>(element);
}

void UnbindLibraryRefs(const void* list) {
    for (void* e = First(list); e != nullptr; e = SuccElem(e))
        static_cast<LibraryRefBase*>(e)->Unbind();
}

void UnbindUnitRefs(const void* units) {
    for (void* e = First(units); e != nullptr; e = SuccElem(e)) {
        auto* unit = static_cast<FileOrganizationUnit*>(e);
        if (unit->IsSourceCodeUnit())
            UnbindLibraryRefs(static_cast<SourceCodeUnit*>(unit)->GetLibraryRefList());
        else if (unit->IsControlSystem())
            UnbindLibraryRefs(static_cast<ControlSystem*>(unit)->GetHWLibraryRefList());
    }
}

} // namespace

// The root application folder has no name and no identity of its own: folder paths start below it,
// and the stored documents name it by the null identity.
Project::Project(const char* name, const char* folder)
    : FileOrganizationUnit(name, folder), secondaryGuid_(platform::os::NewGuid()),
      rootFolder_(new ApplicationFolder(CString(), GUID{})) {}

void Project::SetRootFolder(ApplicationFolder* folder) {
    if (folder == rootFolder_)
        return;
    ProjectMemberServices().DeleteFolder(rootFolder_);
    rootFolder_ = folder;
}

Project::~Project() {
    if (CurrentProject == this)
        SetActiveProgramUnit(nullptr);
    activeUnit_ = nullptr;
    ReleaseAllBindings();
    DisposeObjectList(&libraries_);
    DisposeObjectList(&hwLibraries_);
    DisposeObjectList(&applications_);
    DisposeObjectList(&controllers_);
    DisposeObjectList(&setAside_);
    DisposeObjectList(&hwOutOfUse_);
    delete constants_;
    constants_ = nullptr;
    ProjectMemberServices().DeleteFolder(rootFolder_);
    rootFolder_ = nullptr;
    if (CurrentProject == this)
        CurrentProject = nullptr;
}

ProjectConstantRoot* Project::CreateProjectConstantRoot() {
    delete constants_;
    constants_ = new ProjectConstantRoot();
    return constants_;
}

void Project::ReleaseAllBindings() {
    for (const void* list : {libraries_, applications_, controllers_, setAside_})
        UnbindUnitRefs(list);
}

bool Project::HasSetAsideLibraries() const {
    return First(setAside_) != nullptr;
}

void Project::SortLibraries() {
    std::vector<LibraryUnit*> units;
    for (void* e = First(libraries_); e != nullptr; e = SuccElem(e))
        units.push_back(static_cast<LibraryUnit*>(e));
    for (LibraryUnit* unit : units)
        InsertLibrary(unit);
}

void Project::SortHWLibraries() {
    std::vector<HWLibraryUnit*> units;
    for (void* e = First(hwLibraries_); e != nullptr; e = SuccElem(e))
        units.push_back(static_cast<HWLibraryUnit*>(e));
    for (HWLibraryUnit* unit : units)
        InsertHWLibrary(unit);
}

CString Project::GetFileExtension() const {
    return FileExtensions().project;
}

void Project::Accept(IFOUVisitor& visitor) {
    visitor.VisitProject(this);
}

void Project::AcceptProjectConstants(IFOUVisitor& visitor) {
    visitor.VisitProjectConstants(this);
}

LibraryUnit* Project::FirstLibrary() const {
    return static_cast<LibraryUnit*>(First(libraries_));
}

HWLibraryUnit* Project::FirstHWLibrary() const {
    return static_cast<HWLibraryUnit*>(First(hwLibraries_));
}

ApplicationUnit* Project::FirstApplication() const {
    return static_cast<ApplicationUnit*>(First(applications_));
}

ControlSystem* Project::FirstControlSystem() const {
    return static_cast<ControlSystem*>(First(controllers_));
}

void Project::InsertLibrary(LibraryUnit* library) {
    InsertUnitSorted(&libraries_, library);
}

void Project::InsertHWLibrary(HWLibraryUnit* library) {
    InsertUnitSorted(&hwLibraries_, library);
}

void Project::InsertControlSystem(ControlSystem* controller) {
    InsertUnitSorted(&controllers_, controller);
}

void Project::InsertApplication(ApplicationUnit* application) {
    TakeOut(application);
    if (applications_ == nullptr)
        __NewList(0, &applications_);
    const int32_t group = ListGroup(application);
    if (group == 3) {
        Into(application, applications_);
        return;
    }
    const char* name = application->GetName();
    for (void* e = Last(applications_); e != nullptr; e = PredElem(e)) {
        ApplicationUnit* other = AsApplication(e);
        const int32_t otherGroup = ListGroup(other);
        if (otherGroup > group)
            continue;
        if (otherGroup == group && CompareUnitNames(other->GetName(), name) > 0)
            continue;
        // Equal names of ordinary applications stand in ascending version order.
        if (group == 1 && UnitNamesEqual(other->GetName(), name) &&
            other->GetVersion() > application->GetVersion())
            continue;
        IntoAfter(application, e);
        return;
    }
    IntoAfter(application, applications_);
}

void Project::AppendApplication(ApplicationUnit* application, ApplicationFolder* folder) {
    InsertApplication(application);
    ProjectMemberServices().AddToFolder(folder != nullptr ? folder : rootFolder_, application);
}

ApplicationUnit* Project::GetApplication(const char* name) const {
    return static_cast<ApplicationUnit*>(FindFOUByNameInList(name, applications_));
}

ControlSystem* Project::GetControlSystem(const char* name) const {
    return static_cast<ControlSystem*>(FindFOUByNameInList(name, controllers_));
}

HWLibraryUnit* Project::FindHWLibrary(const char* name) const {
    return static_cast<HWLibraryUnit*>(FindFOUByNameInList(name, hwLibraries_));
}

LibraryUnit* Project::FindLibrary(const char* name) const {
    if (auto* library = static_cast<LibraryUnit*>(FindFOUByNameInList(name, libraries_)))
        return library;
    LibraryUnit* system = GetSystemLib();
    return system != nullptr && UnitNamesEqual(system->GetName(), name) ? system : nullptr;
}

LibraryUnit* Project::FindLibraryByNameAndVersion(const char* name, const CVersion& version) const {
    if (auto* library = static_cast<LibraryUnit*>(FindFOUByNameAndVersionInList(name, version, libraries_)))
        return library;
    LibraryUnit* system = GetSystemLib();
    return system != nullptr && UnitNamesEqual(system->GetName(), name) ? system : nullptr;
}

HWLibraryUnit* Project::FindHWLibraryByNameAndVersion(const char* name, const CVersion& version) const {
    return static_cast<HWLibraryUnit*>(FindFOUByNameAndVersionInList(name, version, hwLibraries_));
}

ApplicationUnit* Project::FindApplicationByNameAndVersion(const char* name, const CVersion& version) const {
    return static_cast<ApplicationUnit*>(FindFOUByNameAndVersionInList(name, version, applications_));
}

ApplicationUnit* Project::FindApplicationByGUID(const GUID& guid) const {
    return static_cast<ApplicationUnit*>(FindFOUByGUIDInList(guid, applications_));
}

ControlSystem* Project::FindControlSystemByGUID(const GUID& guid) const {
    return static_cast<ControlSystem*>(FindFOUByGUIDInList(guid, controllers_));
}

LibraryUnit* Project::FindLibraryByGUID(const GUID& guid) const {
    return static_cast<LibraryUnit*>(FindFOUByGUIDInList(guid, libraries_));
}

HWLibraryUnit* Project::FindHWLibraryByGUID(const GUID& guid) const {
    return static_cast<HWLibraryUnit*>(FindFOUByGUIDInList(guid, hwLibraries_));
}

void Project::SetProjectIdentity(int32_t accessMode, const CString& identity, const GUID& storageGuid,
                                 uint8_t flag) {
    accessMode_ = accessMode;
    identityText_ = identity;
    storageGuid_ = storageGuid;
    identityFlag_ = flag;
}

void Project::NewSecondaryGUID() {
    secondaryGuid_ = platform::os::NewGuid();
    secondaryTime_ = GetTimeValue();
}
