#include "source/UILayer/BasicUI/BasicComponents/startup_dialog.h"

#include "platform/ui/startup_window.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/logs/settings.h"

#include <string>

// The dialog lives on the main thread (windows exist only there), so it exists as soon as it is
// created: there is nothing to wait for. Start-up keeps it painted at its progress points.
void StartupDialog(bool show) {
    if (!show) {
        platform::ui::CloseStartupWindow();
        return;
    }
    const ProductIdentity& product = CurrentProductIdentity();
    std::string title = AnsiToUtf8(product.displayName ? product.displayName : "");
    std::string version = AnsiToUtf8(product.versionText ? product.versionText : "");
    platform::ui::ShowStartupWindow(title, version);
}
