#pragma once
// Document templates and the document manager: a template knows how to make one kind of document
// with its frame and view; the manager holds the application's templates.

#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CFrameWnd;
class CView;
class CWinApp;

class CDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // Makes a new document with its frame and view (no file is read: only new documents are made
    // here). The frame becomes the application's main window when it has none. Null, with nothing
    // left behind, when the document refuses or the frame or view cannot be made.
    virtual CFrameWnd* OpenDocumentFile(const char* pathName, CWinApp& app);

private:
    DocumentFactory m_document;
    FrameFactory m_frame;
    ViewFactory m_view;
};

class CDocManager {
public:
    CDocManager();
    ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    size_t GetDocTemplateCount() const { return m_templates.size(); }
    CDocTemplate* GetDocTemplate(size_t index) const;

    // A new document from the first template; null when there is none or it fails.
    CFrameWnd* OnFileNew(CWinApp& app);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
