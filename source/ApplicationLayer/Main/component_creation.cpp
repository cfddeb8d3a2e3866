#include "source/ApplicationLayer/Main/component_creation.h"

#include "platform/ui/doc_template.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "platform/ui/win_app.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/Main/main_app.h"
#include "source/UILayer/BasicUI/BasicComponents/common_frame.h"
#include "source/UILayer/BasicUI/BasicComponents/window_message_box.h"
#include "source/UILayer/BasicUI/Basiccomponents/Window/component_windows.h"

#include <cstring>

namespace {

void RecordCreatedFrame(void* context, CFrameWnd* frame) {
    static_cast<ComponentCreation*>(context)->m_pLastCreatedWindow = frame;
}

} // namespace

const char* RequiredFrameClass(int32_t kind) {
    switch (kind) {
    case 1:
    case 2:
    case 8:
        return "CGraphFrame";
    case 3:
        return "CProjectFrame";
    case 4:
        return "CEditorMainFrame";
    case 5:
        return "CHWEditorMainFrame";
    case 6:
        return "CPOUEditorOnlineMainFrame";
    case 7:
        return "CTaskEditorFrame";
    case 9:
        return "CVarAccessEditorMainFrame";
    case 10:
        return "CInvocationEditorMainFrame";
    case 13:
        return "CExportComEditorMainFrame";
    default:
        return nullptr;
    }
}

ComponentCreation::ComponentCreation(CWinApp& app) : m_app(app) {
    SetFrameCreationRecorder(&RecordCreatedFrame, this);
}

ComponentCreation::~ComponentCreation() {
    ClearFrameCreationRecorder(this);
}

CFrameWnd* ComponentCreation::Create(DocTemplateRoutine routine, int32_t kind) {
    // The previous frame's document manager belongs to the window layer now.
    m_app.ClearDocManager();
    m_app.m_pMainWnd = nullptr;
    m_creatingComponent = 1;

    m_app.AddDocTemplate(routine ? routine() : nullptr);
    m_app.RegisterShellFileTypes(true);

    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!m_app.ProcessShellCommand(info)) {
        WindowMessageBox(nullptr, platform::ui::LoadResourceString(kIdsComponentCreationFailed), "Tavrin",
                         platform::ui::kMbOk | platform::ui::kMbIconError);
        m_creatingComponent = 0;
        m_pLastCreatedWindow = nullptr;
        return nullptr;
    }
    if (!m_pLastCreatedWindow)
        mPrint(2, "CreateMFCComponentInst: ProcessShellCommand failed to create window");

    CFrameWnd* created = m_app.m_pMainWnd;
    // A manager without a frame stays with the application, which deletes it on the next creation.
    if (created)
        AddComponentWindow(created, m_app.TakeDocManager(), kind);

    if (!created) {
        mPrint(0, "CreateMFCComponentInst: #21938 AfxGetApp()->m_pMainWnd == NULL");
        if (m_pLastCreatedWindow)
            mPrint(0, "CreateMFCComponentInst: #21938 m_pLastCreatedWindow != NULL");
    } else if (const char* expected = RequiredFrameClass(kind)) {
        const char* actual = created->GetRuntimeClassName();
        if (std::strcmp(expected, actual) != 0)
            mPrint(2, "CreateMFCComponentInst: Expected class %s. Actual class is %s", expected, actual);
    }

    m_pLastCreatedWindow = nullptr;
    m_creatingComponent = 0;
    return created;
}

// ---- The application object's members ----

CFrameWnd* CMainApp::CreateMFCComponentInst(DocTemplateRoutine routine, int32_t kind) {
    return m_componentCreation.Create(routine, kind);
}
