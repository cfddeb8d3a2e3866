#include "platform/ui/win_app.h"

#include "platform/ui/doc_template.h"
#include "platform/ui/recent_file_list.h"

CWinApp::CWinApp() = default;
CWinApp::~CWinApp() = default;

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    if (!m_pDocManager) {
        m_ownedDocManager = std::make_unique<CDocManager>();
        m_pDocManager = m_ownedDocManager.get();
    }
    m_pDocManager->AddDocTemplate(std::move(docTemplate));
}

void CWinApp::RegisterShellFileTypes(bool) {}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileNothing:
        return true;
    }
    return false;
}

void CWinApp::OnFileNew() {
    if (m_pDocManager)
        m_pDocManager->OnFileNew(*this);
}

void CWinApp::ClearDocManager() {
    m_pDocManager = nullptr;
    m_ownedDocManager.reset();
}

std::unique_ptr<CDocManager> CWinApp::TakeDocManager() {
    return std::move(m_ownedDocManager);
}
