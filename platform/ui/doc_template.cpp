#include "platform/ui/doc_template.h"

#include "platform/ui/frame_window.h"
#include "platform/ui/win_app.h"

CDocTemplate::CDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_document(std::move(document)), m_frame(std::move(frame)), m_view(std::move(view)) {}

CDocTemplate::~CDocTemplate() = default;

CFrameWnd* CDocTemplate::OpenDocumentFile(const char*, CWinApp& app) {
    if (!m_document || !m_frame)
        return nullptr;
    std::unique_ptr<CDocument> document = m_document();
    if (!document)
        return nullptr;
    document->m_pDocTemplate = this;
    if (!document->OnNewDocument())
        return nullptr;
    std::unique_ptr<CFrameWnd> frame = m_frame();
    if (!frame)
        return nullptr;
    std::unique_ptr<CView> view = m_view ? m_view() : nullptr;
    if (!frame->LoadFrame(std::move(document), std::move(view)))
        return nullptr;
    // The frame deletes itself when its window is destroyed.
    CFrameWnd* created = frame.release();
    if (!app.m_pMainWnd)
        app.m_pMainWnd = created;
    created->InitialUpdateFrame();
    return created;
}

CDocManager::CDocManager() = default;
CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

CDocTemplate* CDocManager::GetDocTemplate(size_t index) const {
    return index < m_templates.size() ? m_templates[index].get() : nullptr;
}

CFrameWnd* CDocManager::OnFileNew(CWinApp& app) {
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(nullptr, app);
}
