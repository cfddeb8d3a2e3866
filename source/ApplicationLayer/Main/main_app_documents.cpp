#include "source/ApplicationLayer/Main/main_app_documents.h"

#include "platform/os/file_system.h"
#include "platform/ui/profile.h"
#include "platform/ui/win_app.h"
#include "runtime/base/cstring.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/logs/settings.h"
#include "source/ApplicationLayer/Distribution/operating_mode.h"
#include "source/ApplicationLayer/Main/main_app.h"
#include "source/ApplicationLayer/Main/recent_file_list.h"
#include "source/UILayer/ProjectUI/open_project.h"

#include <string>

namespace os = platform::os;

std::unique_ptr<CRecentFileList> CreateRecentProjectList() {
    auto list = std::make_unique<CRecentFL>(0, "Recent File List", "File%d", 5, 30);
    list->ReadList();
    // The entries are shown by the list's own rule, never shortened.
    list->m_nMaxDisplayLength = -1;
    return list;
}

void AddToRecentProjects(CRecentFileList* list, const char* fileName) {
    if (!list || !fileName)
        return;
    CString path = FileUtility::mergePaths(FileUtility::getProjectDirectory(), fileName);
    if (!FileUtility::exists(path))
        return;
    list->Add(path.GetString());
    list->WriteList();
}

void RemoveFromRecentProjects(CRecentFileList* list, const char* fileName) {
    if (!list || !fileName)
        return;
    for (int i = list->GetSize() - 1; i >= 0; --i)
        if (CString((*list)[i]).CompareNoCase(fileName) == 0)
            list->Remove(i);
}

const char* OpenProjectFile(const char* fileName) {
    if (!fileName || !*fileName)
        return nullptr;
    bool found = false;
    if (const char* folder = GetEnvRef("BL_DEF_DIR"))
        found = os::PathExists(os::NativePath(std::string(folder) + "\\" + fileName));
    if (!found && !os::PathExists(os::NativePath(fileName)))
        return nullptr;
    if (IsOffline() && OnlineFlag == 0)
        OpenProjectByName(true, false, fileName);
    return fileName;
}

// ---- The application object's members ----

void CMainApp::CreateRecentFileList() {
    const char* name = CurrentProductIdentity().displayName;
    platform::ui::SetRegistryKey(m_registryKey, name ? name : "");
    m_pRecentFileList = CreateRecentProjectList();
}

const char* CMainApp::OpenDocumentFile(const char* fileName) {
    return OpenProjectFile(fileName);
}

void CMainApp::AddToRecentFileList(const char* fileName) {
    AddToRecentProjects(m_pRecentFileList.get(), fileName);
}

void CMainApp::RemoveFromRecentFileList(const char* fileName) {
    RemoveFromRecentProjects(m_pRecentFileList.get(), fileName);
}
