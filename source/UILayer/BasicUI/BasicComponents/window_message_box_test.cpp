#include "source/UILayer/BasicUI/BasicComponents/window_message_box.h"

#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "runtime/system/logs/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ui = platform::ui;

class WindowMessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::InitApplication("basic_components_test"); }
};

TEST_F(WindowMessageBoxTest, WithoutADisplayTheTextGoesToTheLogAndTheDefaultAnswers) {
    ASSERT_FALSE(ui::HasDisplay());
    struct Case {
        uint32_t style;
        const char* prefix;
        int answer;
    };
    const Case cases[] = {
        {ui::kMbIconError | ui::kMbTopmost, "E ", ui::kIdOk},
        {ui::kMbYesNo | ui::kMbIconWarning | ui::kMbDefButton2, "W ", ui::kIdNo},
        {ui::kMbIconInformation, "I ", ui::kIdOk},
        {ui::kMbOkCancel, "I ", ui::kIdOk},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        int answer = WindowMessageBox(nullptr, "Text \xE9t\xE9", "Caption", c.style);
        std::string line = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(line.rfind(c.prefix, 0), 0u) << line;
        // The session log keeps the system's 8-bit text as it is.
        EXPECT_NE(line.find("Caption: Text \xE9t\xE9\n"), std::string::npos) << line;
    }
}

TEST_F(WindowMessageBoxTest, TheSystemLayersBoxesBecomeTheWrappersBoxes) {
    InstallMessageBoxHooks();
    ::testing::internal::CaptureStdout();
    ShowSystemMessageBox("Disk full", "Error", MessageBoxIcon::Warning, true);
    std::string line = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(line.rfind("W ", 0), 0u) << line;
    EXPECT_NE(line.find("Error: Disk full"), std::string::npos) << line;
}

} // namespace
