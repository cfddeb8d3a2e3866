#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/test_applications.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_walk.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/controller_hardware.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/hw_unit_message.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

#include <vector>

namespace {

constexpr int32_t kTestLibraryKind = 2;
constexpr int32_t kMessageCompilerTestMismatch = 9212;

bool IsCompilerTestOfKind(const ApplicationUnit& application, int32_t kind) {
    return application.GetAppType() == kAppTypeCompilerTest && application.IsCTAAppType() &&
           application.GetStoredAppType() == kind;
}

int32_t CountCompilerTestApplications(const Project& project, int32_t kind) {
    int32_t count = 0;
    for (ApplicationUnit* application = project.FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        if (IsCompilerTestOfKind(*application, kind))
            ++count;
    return count;
}

int32_t CountControllersOfKind(const Project& project, int32_t kind) {
    int32_t count = 0;
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = NextUnitOf(controller))
        if (IsHighIntegrityController(*controller) && GetCompilerTestKind(*controller) == kind)
            ++count;
    return count;
}

} // namespace

LibraryUnit* FindTestLibrary(const Project& project) {
    for (LibraryUnit* library = project.FirstLibrary(); library != nullptr; library = NextUnitOf(library))
        if (library->GetLibraryFlags() == kTestLibraryKind)
            return library;
    return nullptr;
}

int32_t GetCompilerTestKind(const ControlSystem& controller) {
    HWLibraryUnit* basic = controller.GetBasicHWLibrary();
    if (basic == nullptr)
        return kAppTypeCompilerTestAlt;
    const int32_t order = CBuildVersion::CompareVersionTexts(basic->GetBuildVersionText(), "5.1.1.0");
    return order == 1 ? kAppTypeCompilerTest : kAppTypeCompilerTestAlt;
}

CString CompilerTestBaseName(int32_t kind) {
    return kind == kAppTypeCompilerTest ? "CTA_v1" : "CTA";
}

CString CompilerTestTemplateFolder(int32_t kind) {
    return kind == kAppTypeCompilerTest ? "VexonM_HighIntegrity_TestApplications\\CompilerTest"
                                        : "VexonM_HighIntegrity_TestApplications\\CompilerTest51";
}

CString VMTTestTemplateFolder() {
    return "VexonM_HighIntegrity_TestApplications\\VirtualMachineTest";
}

ApplicationUnit* FindCompilerTestApplication(const ControlSystem& controller) {
    if (CurrentProject == nullptr)
        return nullptr;
    const int32_t kind = GetCompilerTestKind(controller);
    for (ApplicationUnit* application = CurrentProject->FirstApplication(); application != nullptr;
         application = NextUnitOf(application))
        if (IsCompilerTestOfKind(*application, kind))
            return application;
    return nullptr;
}

ApplicationUnit* FindVMTTestApplication(ControlSystem& controller) {
    for (ApplicationUnit* application = controller.FirstApplication(); application != nullptr;
         application = controller.NextApplication(application))
        if (application->GetAppType() == kAppTypeVMTest)
            return application;
    return nullptr;
}

CString MakeUniqueCompilerTestName(const Project& project, const CString& base) {
    if (project.IsNameFree(base))
        return base;
    for (int32_t k = 1;; ++k) {
        CString candidate;
        candidate.Format("%s%d", base.GetString(), k);
        if (project.IsNameFree(candidate))
            return candidate;
    }
}

CString MakeUniqueVMTTestName(const Project& project, const ControlSystem& controller) {
    const CString& name = controller.GetName();
    CString candidate = "VMT_" + name.Left(16);
    for (int32_t k = 1; !project.IsNameFree(candidate); ++k) {
        CString number;
        number.Format("%d", k);
        candidate = "VMT_" + name.Left(16 - number.GetLength()) + number;
    }
    return candidate;
}

int32_t CountHighIntegrityControllers(const Project& project, bool onlineSelectedOnly) {
    int32_t count = 0;
    for (ControlSystem* controller = project.FirstControlSystem(); controller != nullptr;
         controller = NextUnitOf(controller))
        if (IsHighIntegrityController(*controller) &&
            (!onlineSelectedOnly || controller->GetOnlineSelected()))
            ++count;
    return count;
}

bool RetireTestApplication(Project& project, ApplicationUnit* application) {
    if (application == nullptr)
        return false;
    application->SetAppType(kAppTypeRetiring);
    project.DeleteApplication(application);
    project.MarkChanged();
    ProjectViewServices().ReportChange(&project);
    return application == nullptr;
}

void ControlSystem::ReleaseCompilerTestApplication(bool countSelf) {
    Project* project = CurrentProject;
    if (project == nullptr)
        return;
    int32_t count = 0;
    if (CountHighIntegrityControllers(*project, false) != 0)
        count = CountControllersOfKind(*project, GetCompilerTestKind(*this));
    if (countSelf)
        ++count;
    if (count != 1)
        return;
    if (ApplicationUnit* application = FindCompilerTestApplication(*this))
        RetireTestApplication(*project, application);
}

void ControlSystem::RemoveVMTTest(bool countSelf) {
    Project* project = CurrentProject;
    if (project == nullptr)
        return;
    // An application the storage refused to delete stays; the walk stops rather than loop on it.
    while (RetireTestApplication(*project, FindVMTTestApplication(*this))) {
    }
    int32_t count = CountHighIntegrityControllers(*project, false);
    if (countSelf)
        ++count;
    LibraryUnit* library = FindTestLibrary(*project);
    if (count == 1 && library != nullptr) {
        project->DeleteLibrary(library);
        project->MarkChanged();
        ProjectViewServices().ReportChange(project);
    }
    if (!IsHighIntegrityController())
        CVMTTest(this).DeleteTestTasks();
}

void ControlSystem::AddTestMessage(int32_t id, const CString& first, const CString& second,
                                   const CString& third) {
    std::vector<CString> parameters;
    for (const CString* parameter : {&first, &second, &third})
        if (!parameter->IsEmpty())
            parameters.push_back(*parameter);
    GetMessages(0).Add(new HWUnitAddressMessage(id, CString(), std::move(parameters)));
}

void ControlSystem::AddCompilerTestApplication() {
    Project* project = CurrentProject;
    if (project == nullptr || FindCompilerTestApplication(*this) != nullptr)
        return;
    const int32_t kind = GetCompilerTestKind(*this);
    const CString name = MakeUniqueCompilerTestName(*project, CompilerTestBaseName(kind));
    IUnitRuntimeServices& runtime = UnitRuntimeServices();
    const int32_t mode = runtime.SwitchOffline();
    UnitStorageServices().NewApplicationFromTemplate(name, CompilerTestTemplateFolder(kind));
    runtime.RestoreOnlineMode(mode);
    project->GetApplication(name);
}

void ControlSystem::CheckCompilerTestApplication(bool& repaired) {
    Project* project = CurrentProject;
    if (project == nullptr || CountCompilerTestApplications(*project, GetCompilerTestKind(*this)) == 1)
        return;
    AddTestMessage(kMessageCompilerTestMismatch);
    while (RetireTestApplication(*project, FindCompilerTestApplication(*this))) {
    }
    AddCompilerTestApplication();
    UnitRuntimeServices().ShowControllerMessages(*this);
    repaired = true;
}

void Project::CheckCompilerTestApplications() {
    std::vector<ApplicationUnit*> unneeded;
    for (ApplicationUnit* application = FirstApplication(); application != nullptr;
         application = NextUnitOf(application)) {
        const int32_t stored = application->GetStoredAppType();
        if (application->IsCTAAppType() && application->GetAppType() == kAppTypeCompilerTest &&
            CountControllersOfKind(*this, stored) == 0)
            unneeded.push_back(application);
    }
    for (ApplicationUnit* application : unneeded)
        RetireTestApplication(*this, application);
    for (ControlSystem* controller = FirstControlSystem(); controller != nullptr;
         controller = NextUnitOf(controller))
        if (IsHighIntegrityController(*controller))
            controller->AddCompilerTestApplication();
}
