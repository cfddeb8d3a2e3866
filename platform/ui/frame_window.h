#pragma once
// Windows, frames, views and documents of the window framework. A frame is made by its document
// template and owns its document and view; it lives until DestroyWindow, which deletes it.

#include <memory>

class QMainWindow;
class QWidget;
class CDocTemplate;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The class name the window was made as; each window class gives its own.
    virtual const char* GetRuntimeClassName() const { return "CWnd"; }
};

class CDocument {
public:
    CDocument();
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Prepares a new, empty document; false refuses it.
    virtual bool OnNewDocument() { return true; }

    CDocTemplate* m_pDocTemplate = nullptr;
};

class CView : public CWnd {
public:
    CView();
    ~CView() override;
    const char* GetRuntimeClassName() const override { return "CView"; }

    // Makes the view's widget inside the frame's window; false when it cannot be made.
    virtual bool Create(QWidget* parent);
    QWidget* GetWidget() const { return m_widget; }

    CDocument* m_pDocument = nullptr;

protected:
    QWidget* m_widget = nullptr;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;
    const char* GetRuntimeClassName() const override { return "CFrameWnd"; }

    // Called just before the frame's window is made; false stops the creation.
    virtual bool PreCreateWindow() { return true; }
    // Makes the frame's window with the view in it; the frame owns both afterwards. False, with
    // nothing made, when PreCreateWindow refuses, there is no application object or the view fails.
    bool LoadFrame(std::unique_ptr<CDocument> document, std::unique_ptr<CView> view);
    // Shows the frame's window once document and view are in place.
    virtual void InitialUpdateFrame();
    // Closes the window and deletes the frame with its view and document.
    void DestroyWindow();

    CDocument* GetActiveDocument() const { return m_document.get(); }
    CView* GetActiveView() const { return m_view.get(); }
    QMainWindow* GetWindow() const { return m_window; }

private:
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CView> m_view;
    QMainWindow* m_window = nullptr;
};
