#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"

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

// The project model's own folders; the constants of a copied library come from above.
class NoProjectMembers final : public IProjectMemberServices {
public:
    void DeleteFolder(ApplicationFolder* folder) override { delete folder; }
    void AddToFolder(ApplicationFolder* folder, ApplicationUnit* application) override {
        if (folder != nullptr)
            folder->AddItem(application);
    }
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
    NoteHookSlot("SetControllerServices", services != nullptr);
    gControllers = services != nullptr ? services : &gNoControllers;
}

IControllerServices& ControllerServices() {
    return *gControllers;
}

void SetProjectViewServices(IProjectViewServices* services) {
    NoteHookSlot("SetProjectViewServices", services != nullptr);
    gView = services != nullptr ? services : &gNoView;
}

IProjectViewServices& ProjectViewServices() {
    return *gView;
}

void SetProjectMemberServices(IProjectMemberServices* services) {
    NoteHookSlot("SetProjectMemberServices", services != nullptr);
    gMembers = services != nullptr ? services : &gNoMembers;
}

IProjectMemberServices& ProjectMemberServices() {
    return *gMembers;
}
