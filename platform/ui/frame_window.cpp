#include "platform/ui/frame_window.h"

#include "platform/ui/application.h"

#include <QMainWindow>
#include <QWidget>

CWnd::CWnd() = default;
CWnd::~CWnd() = default;

CDocument::CDocument() = default;
CDocument::~CDocument() = default;

CView::CView() = default;

CView::~CView() {
    // Deleting the widget takes it out of its frame's window as well.
    delete m_widget;
}

bool CView::Create(QWidget* parent) {
    if (!m_widget)
        m_widget = new QWidget(parent);
    return true;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    m_view.reset();
    delete m_window;
    m_document.reset();
}

bool CFrameWnd::LoadFrame(std::unique_ptr<CDocument> document, std::unique_ptr<CView> view) {
    // Widgets exist only with the application object, on its thread.
    if (m_window || !platform::ui::ApplicationExists() || !platform::ui::OnUiThread())
        return false;
    if (!PreCreateWindow())
        return false;
    auto window = std::make_unique<QMainWindow>();
    if (view) {
        if (!view->Create(window.get()) || !view->GetWidget()) {
            // The view's widget goes before the window that parents it.
            view.reset();
            return false;
        }
        view->m_pDocument = document.get();
        window->setCentralWidget(view->GetWidget());
    }
    m_window = window.release();
    m_document = std::move(document);
    m_view = std::move(view);
    return true;
}

void CFrameWnd::InitialUpdateFrame() {
    if (m_window)
        m_window->show();
}

void CFrameWnd::DestroyWindow() {
    delete this;
}
