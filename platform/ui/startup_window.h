#pragma once
// The picture shown while the program starts: a borderless window on the main thread, painted at the
// start-up's progress points (ProcessPendingEvents), closed when start-up is done.

#include <string_view>

namespace platform::ui {

// Creates and shows the window with the product's name and a second line (UTF-8) in its picture;
// false when it cannot be created (no application object). A window already shown stays.
bool ShowStartupWindow(std::string_view title, std::string_view subtitle);
// Closes the window; nothing happens when there is none.
void CloseStartupWindow();
bool StartupWindowExists();

} // namespace platform::ui
