#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"

#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"

namespace {

class NoControllerServices final : public IControllerServices {
public:
    CCO_ControllerConfig* CreateControllerConfig(ControlSystem&, const CString&, const CString&) override {
        return nullptr;
    }
    void DeleteControllerConfig(CCO_ControllerConfig*) override {}
    bool IsControllerConfigLoaded(const CCO_ControllerConfig*) override { return false; }
    void ReleaseControllerObjects(ControlSystem&) override {}
    void AddApplicationToController(const CString&, const CString&) override {}
    void RemoveApplication(const CString&) override {}
};

class NoProjectView final : public IProjectViewServices {
public:
    void ReportChange(void*) override {}
    void ShowStatusText(const char*) override {}
};

class NoProjectMembers final : public IProjectMemberServices {
public:
    // The root the storage made when it read the project's constants goes with the project.
    void DeleteProjectConstants(ProjectConstantRoot* root) override { delete root; }
    void DeleteFolder(ApplicationFolder*) override {}
    void AddToFolder(ApplicationFolder*, ApplicationUnit*) override {}
    void CopyLibraryConstants(const LibraryUnit&, LibraryUnit&) override {}
};

NoControllerServices gNoControllers;
NoProjectView gNoView;
NoProjectMembers gNoMembers;

IControllerServices* gControllers = &gNoControllers;
IProjectViewServices* gView = &gNoView;
IProjectMemberServices* gMembers = &gNoMembers;

} // namespace

void SetControllerServices(IControllerServices* services) {
    gControllers = services != nullptr ? services : &gNoControllers;
}

IControllerServices& ControllerServices() {
    return *gControllers;
}

void SetProjectViewServices(IProjectViewServices* services) {
    gView = services != nullptr ? services : &gNoView;
}

IProjectViewServices& ProjectViewServices() {
    return *gView;
}

void SetProjectMemberServices(IProjectMemberServices* services) {
    gMembers = services != nullptr ? services : &gNoMembers;
}

IProjectMemberServices& ProjectMemberServices() {
    return *gMembers;
}
