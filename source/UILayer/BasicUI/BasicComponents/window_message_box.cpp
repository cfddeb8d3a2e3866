#include "source/UILayer/BasicUI/BasicComponents/window_message_box.h"

#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/session_log.h"
#include "runtime/system/logs/message_box.h"
#include "runtime/system/logs/settings.h"

namespace ui = platform::ui;

namespace {

int32_t LogLevelOf(uint32_t style) {
    switch (style & 0xF0) {
    case ui::kMbIconError:
        return 2;
    case ui::kMbIconWarning:
        return 1;
    default:
        return 0;
    }
}

uint32_t StyleOf(MessageBoxIcon icon, bool topmost) {
    uint32_t style = ui::kMbOk;
    switch (icon) {
    case MessageBoxIcon::Error:
        style |= ui::kMbIconError;
        break;
    case MessageBoxIcon::Warning:
        style |= ui::kMbIconWarning;
        break;
    case MessageBoxIcon::Information:
        style |= ui::kMbIconInformation;
        break;
    }
    return topmost ? style | ui::kMbTopmost : style;
}

void SystemBox(const char* text, const char* caption, MessageBoxIcon icon, bool topmost) {
    WindowMessageBox(nullptr, text, caption, StyleOf(icon, topmost));
}

// The framework's own boxes carry the program's name as caption and, without an icon of their
// own, the exclamation mark.
void FatalBox(const char* text) {
    const char* caption = CurrentProductIdentity().displayName;
    WindowMessageBox(nullptr, text, caption ? caption : "", ui::kMbOk | ui::kMbIconWarning);
}

} // namespace

int WindowMessageBox(CWnd*, const char* text, const char* caption, uint32_t style) {
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    if (!ui::HasDisplay() || !ui::OnUiThread()) {
        mPrint(LogLevelOf(style), "%s: %s", caption, text);
        return ui::DefaultMessageBoxAnswer(style);
    }
    return ui::ShowMessageBox(AnsiToUtf8(text), AnsiToUtf8(caption), style);
}

void InstallMessageBoxHooks() {
    SetSystemMessageBox(&SystemBox);
    SetFatalMessageBox(&FatalBox);
}
