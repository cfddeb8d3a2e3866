#include "platform/ui/message_box.h"

#include "platform/ui/application.h"

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

struct DefaultCase {
    uint32_t style;
    int answer;
};

TEST(MessageBoxTest, DefaultAnswerIsTheStylesDefaultButton) {
    const DefaultCase cases[] = {
        {ui::kMbOk, ui::kIdOk},
        {ui::kMbOk | ui::kMbIconError | ui::kMbTopmost, ui::kIdOk},
        {ui::kMbOkCancel, ui::kIdOk},
        {ui::kMbOkCancel | ui::kMbDefButton2, ui::kIdCancel},
        {ui::kMbYesNo, ui::kIdYes},
        {ui::kMbYesNo | ui::kMbDefButton2 | ui::kMbIconQuestion, ui::kIdNo},
        {ui::kMbYesNoCancel | ui::kMbDefButton3, ui::kIdCancel},
        {ui::kMbAbortRetryIgnore | ui::kMbDefButton2, ui::kIdRetry},
        {ui::kMbRetryCancel, ui::kIdRetry},
        // A default button the box does not have falls back to the first.
        {ui::kMbYesNo | ui::kMbDefButton3, ui::kIdYes},
        {ui::kMbOk | ui::kMbDefButton2, ui::kIdOk},
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(ui::DefaultMessageBoxAnswer(c.style), c.answer) << "style 0x" << std::hex << c.style;
}

TEST(MessageBoxTest, WithoutADisplayTheBoxAnswersAtOnce) {
    ui::InitApplication("platform_ui_test");
    ASSERT_FALSE(ui::HasDisplay()) << "the tests run with QT_QPA_PLATFORM=offscreen";
    EXPECT_EQ(ui::ShowMessageBox("Delete it?", "Question", ui::kMbYesNo | ui::kMbDefButton2), ui::kIdNo);
    EXPECT_EQ(ui::ShowMessageBox("Done", "Information", ui::kMbIconInformation), ui::kIdOk);
}

} // namespace
