#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_folder_services.h"

#include "platform/os/hook_ledger.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace TavSourceCodeStorage {

namespace {

// A folder of the current project's application tree: the root or a folder below it.
bool IsProjectFolder(const SimpleFolder* folder) {
    if (folder == nullptr || CurrentProject == nullptr || CurrentProject->GetRootFolder() == nullptr)
        return false;
    const SimpleFolder* top = folder;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return top == CurrentProject->GetRootFolder();
}

// The current project's own folder tree; its root has the null identity, so that a folder directly
// below it names no parent.
class ProjectFolderServices final : public IStorageFolderServices {
public:
    ApplicationFolder* GetApplicationFolder(SimpleFolder* folder) override {
        return IsProjectFolder(folder) ? static_cast<ApplicationFolder*>(folder) : nullptr;
    }
    bool GetFolderFacts(SimpleFolder* folder, CString& name, GUID& guid, GUID& parent) override {
        if (!IsProjectFolder(folder))
            return false;
        name = folder->GetName();
        guid = folder->GetGUID();
        parent = folder->GetParent() != nullptr ? folder->GetParent()->GetGUID() : GUID{};
        return true;
    }
};

IStorageFolderServices* gFolderServices = nullptr;

} // namespace

void SetStorageFolderServices(IStorageFolderServices* services) {
    NoteHookSlot("SetStorageFolderServices", services != nullptr);
    gFolderServices = services;
}

IStorageFolderServices* GetStorageFolderServices() {
    static ProjectFolderServices projectFolders;
    return gFolderServices != nullptr ? gFolderServices : &projectFolders;
}

} // namespace TavSourceCodeStorage
