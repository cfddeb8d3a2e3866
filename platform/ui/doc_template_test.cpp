#include "platform/ui/doc_template.h"

#include "platform/ui/application.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/win_app.h"

#include <gtest/gtest.h>

#include <QMainWindow>

namespace {

namespace ui = platform::ui;

class RefusingDocument : public CDocument {
public:
    bool OnNewDocument() override { return false; }
};

class NamedFrame : public CFrameWnd {
public:
    const char* GetRuntimeClassName() const override { return "NamedFrame"; }
};

std::unique_ptr<CDocTemplate> MakeTemplate(bool refuse = false) {
    return std::make_unique<CDocTemplate>(
        [refuse]() -> std::unique_ptr<CDocument> {
            if (refuse)
                return std::make_unique<RefusingDocument>();
            return std::make_unique<CDocument>();
        },
        [] { return std::make_unique<NamedFrame>(); }, [] { return std::make_unique<CView>(); });
}

class DocTemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::InitApplication("platform_ui_test"); }
};

TEST_F(DocTemplateTest, FileNewMakesDocumentFrameAndViewAndTheMainWindow) {
    CWinApp app;
    app.AddDocTemplate(MakeTemplate());
    ASSERT_NE(app.m_pDocManager, nullptr);
    EXPECT_EQ(app.m_pDocManager->GetDocTemplateCount(), 1u);
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    CFrameWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetRuntimeClassName(), "NamedFrame");
    ASSERT_NE(frame->GetActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveView()->m_pDocument, frame->GetActiveDocument());
    EXPECT_EQ(frame->GetActiveDocument()->m_pDocTemplate, app.m_pDocManager->GetDocTemplate(0));
    EXPECT_EQ(frame->GetWindow()->centralWidget(), frame->GetActiveView()->GetWidget());
    EXPECT_TRUE(frame->GetWindow()->isVisible());

    // A second frame leaves the main window as it is.
    CFrameWnd* second = app.m_pDocManager->OnFileNew(app);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app.m_pMainWnd, frame);
    second->DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(DocTemplateTest, ARefusedDocumentOrNoTemplateFailsTheShellCommand) {
    CWinApp app;
    CCommandLineInfo info;
    EXPECT_FALSE(app.ProcessShellCommand(info));
    app.AddDocTemplate(MakeTemplate(true));
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    info.m_nShellCommand = CCommandLineInfo::FileNothing;
    EXPECT_TRUE(app.ProcessShellCommand(info));
}

TEST_F(DocTemplateTest, TheDocumentManagerCanBeHandedOver) {
    CWinApp app;
    app.AddDocTemplate(MakeTemplate());
    CDocManager* manager = app.m_pDocManager;
    std::unique_ptr<CDocManager> taken = app.TakeDocManager();
    EXPECT_EQ(taken.get(), manager);
    EXPECT_EQ(app.m_pDocManager, manager);
    app.ClearDocManager();
    EXPECT_EQ(app.m_pDocManager, nullptr);
    // The next template gets a manager of its own.
    app.AddDocTemplate(MakeTemplate());
    EXPECT_NE(app.m_pDocManager, nullptr);
    EXPECT_EQ(taken->GetDocTemplateCount(), 1u);
}

} // namespace
