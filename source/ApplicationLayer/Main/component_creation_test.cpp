#include "source/ApplicationLayer/Main/component_creation.h"

#include "platform/ui/application.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/resource_library.h"
#include "platform/ui/win_app.h"
#include "source/UILayer/BasicUI/BasicComponents/common_frame.h"
#include "source/UILayer/BasicUI/Basiccomponents/Window/component_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ui = platform::ui;

// What the template routines of the tests make: the frame's class name, whether the frame is a
// common frame, whether the document refuses.
const char* gFrameClass = "CGraphFrame";
bool gCommonFrame = true;
bool gRefuseDocument = false;
// What a frame saw of the creation while its window was being made.
ComponentCreation* gCreation = nullptr;
bool gFlagSeenDuringCreation = false;

class TestFrame : public CCommonFrame {
public:
    explicit TestFrame(const char* name) : name_(name) {}
    const char* GetRuntimeClassName() const override { return name_.c_str(); }
    bool PreCreateWindow() override {
        gFlagSeenDuringCreation = gCreation && gCreation->IsCreatingComponent();
        return CCommonFrame::PreCreateWindow();
    }

private:
    std::string name_;
};

class PlainFrame : public CFrameWnd {
public:
    explicit PlainFrame(const char* name) : name_(name) {}
    const char* GetRuntimeClassName() const override { return name_.c_str(); }

private:
    std::string name_;
};

class TestDocument : public CDocument {
public:
    bool OnNewDocument() override { return !gRefuseDocument; }
};

std::unique_ptr<CDocTemplate> BuildTemplate() {
    return std::make_unique<CDocTemplate>([] { return std::make_unique<TestDocument>(); },
                                          []() -> std::unique_ptr<CFrameWnd> {
                                              if (gCommonFrame)
                                                  return std::make_unique<TestFrame>(gFrameClass);
                                              return std::make_unique<PlainFrame>(gFrameClass);
                                          },
                                          [] { return std::make_unique<CView>(); });
}

std::unique_ptr<CDocTemplate> NoTemplate() {
    return nullptr;
}

class ComponentCreationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ui::InitApplication("application_main_test");
        resources_ = ui::ResourceLibrary::Load("resources_enu.so").release();
        ui::SetResourceHandle(resources_);
    }
    static void TearDownTestSuite() {
        ui::SetResourceHandle(nullptr);
        delete resources_;
        resources_ = nullptr;
    }
    void SetUp() override { gCreation = &creation_; }
    void TearDown() override {
        gCreation = nullptr;
        gFrameClass = "CGraphFrame";
        gCommonFrame = true;
        gRefuseDocument = false;
        for (CFrameWnd* frame : made_) {
            RemoveComponentWindow(frame);
            frame->DestroyWindow();
        }
    }

    // Makes a frame and gives the lines it wrote to the session log.
    CFrameWnd* Create(DocTemplateRoutine routine, int32_t kind, std::string& log) {
        ::testing::internal::CaptureStdout();
        CFrameWnd* frame = creation_.Create(routine, kind);
        log = ::testing::internal::GetCapturedStdout();
        if (frame)
            made_.push_back(frame);
        return frame;
    }

    static ui::ResourceLibrary* resources_;
    CWinApp app_;
    ComponentCreation creation_{app_};
    std::vector<CFrameWnd*> made_;
};

ui::ResourceLibrary* ComponentCreationTest::resources_ = nullptr;

size_t CountLines(const std::string& text) {
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

TEST_F(ComponentCreationTest, TheFrameOfTheKindGoesToTheWindowListWithItsManager) {
    std::string log;
    CFrameWnd* frame = Create(&BuildTemplate, 8, log);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(gFlagSeenDuringCreation);
    EXPECT_FALSE(creation_.IsCreatingComponent());
    EXPECT_EQ(creation_.m_pLastCreatedWindow, nullptr);
    EXPECT_EQ(app_.m_pMainWnd, frame);
    const ComponentWindow* entry = FindComponentWindow(frame);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, 8);
    ASSERT_NE(entry->docManager, nullptr);
    EXPECT_EQ(entry->docManager.get(), app_.m_pDocManager);
    EXPECT_EQ(entry->docManager->GetDocTemplateCount(), 1u);

    // The next frame gets a manager of its own; the first stays with its frame.
    gFrameClass = "CProjectFrame";
    CFrameWnd* second = Create(&BuildTemplate, 3, log);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log, "");
    // (The list may have moved: the first entry is looked up again.)
    EXPECT_NE(FindComponentWindow(second)->docManager.get(), FindComponentWindow(frame)->docManager.get());
    EXPECT_EQ(FindComponentWindow(frame)->docManager->GetDocTemplateCount(), 1u);
    EXPECT_EQ(app_.m_pMainWnd, second);
}

TEST_F(ComponentCreationTest, KindsOutsideTheTableAreNotChecked) {
    gFrameClass = "CSomethingElse";
    for (int32_t kind : {11, 12, 0, 14}) {
        std::string log;
        EXPECT_NE(Create(&BuildTemplate, kind, log), nullptr) << kind;
        EXPECT_EQ(log, "") << kind;
    }
}

TEST_F(ComponentCreationTest, AFrameOfAnotherClassIsReturnedWithOneErrorLine) {
    struct Case {
        int32_t kind;
        const char* expected;
    };
    const Case cases[] = {{1, "CGraphFrame"},
                          {3, "CProjectFrame"},
                          {5, "CHWEditorMainFrame"},
                          {13, "CExportComEditorMainFrame"}};
    gFrameClass = "CTaskEditorFrame";
    for (const Case& c : cases) {
        std::string log;
        CFrameWnd* frame = Create(&BuildTemplate, c.kind, log);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(CountLines(log), 1u) << log;
        EXPECT_EQ(log.rfind("E ", 0), 0u) << log;
        EXPECT_NE(log.find(std::string("CreateMFCComponentInst: Expected class ") + c.expected +
                           ". Actual class is CTaskEditorFrame\n"),
                  std::string::npos)
            << log;
    }
    // The right class for kind 7 writes nothing.
    std::string log;
    EXPECT_NE(Create(&BuildTemplate, 7, log), nullptr);
    EXPECT_EQ(log, "");
}

TEST_F(ComponentCreationTest, AFrameThatDidNotRecordItselfIsLogged) {
    gCommonFrame = false;
    std::string log;
    CFrameWnd* frame = Create(&BuildTemplate, 4, log);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(log.rfind("E ", 0), 0u) << log;
    EXPECT_NE(log.find("CreateMFCComponentInst: ProcessShellCommand failed to create window\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Expected class CEditorMainFrame. Actual class is CGraphFrame"), std::string::npos)
        << log;
}

TEST_F(ComponentCreationTest, AFailedShellCommandTellsTheUserAndGivesNull) {
    for (DocTemplateRoutine routine : {&BuildTemplate, &NoTemplate}) {
        gRefuseDocument = true;
        std::string log;
        EXPECT_EQ(Create(routine, 4, log), nullptr);
        // Without a display the message box goes to the session log.
        EXPECT_EQ(log.rfind("E ", 0), 0u) << log;
        EXPECT_NE(log.find("Tavrin: The editor window could not be created.\n"), std::string::npos) << log;
        EXPECT_EQ(CountLines(log), 1u) << log;
        EXPECT_FALSE(creation_.IsCreatingComponent());
        EXPECT_EQ(creation_.m_pLastCreatedWindow, nullptr);
        EXPECT_EQ(app_.m_pMainWnd, nullptr);
    }
    // The next creation starts afresh.
    gRefuseDocument = false;
    std::string log;
    EXPECT_NE(Create(&BuildTemplate, 1, log), nullptr);
    EXPECT_EQ(log, "");
}

} // namespace
