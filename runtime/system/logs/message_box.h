#pragma once
// Message boxes of the system layer. The user interface registers the box that shows them; until it
// does (start-up before the window layer, tests, runs without a display) the text goes to the session
// log and the box answers at once.

#include <cstdint>

enum class MessageBoxIcon : uint8_t { Error, Warning, Information };

using SystemMessageBoxHandler = void (*)(const char* text, const char* caption, MessageBoxIcon icon,
                                         bool topmost);
void SetSystemMessageBox(SystemMessageBoxHandler handler);
// Whether a user interface has registered its box; code that must not take the session-log lock
// (a crash report) writes the text itself when none has.
bool HasSystemMessageBox();

// Shows the box and returns when the user has closed it.
void ShowSystemMessageBox(const char* text, const char* caption, MessageBoxIcon icon, bool topmost = false);
