#pragma once
// The program's one message-box wrapper. Styles and answers are the framework's numbers
// (platform/ui/message_box.h); texts are the system's 8-bit text.

#include <cstdint>

class CWnd;

// Shows the box and returns the button pressed. Without a display (or away from the user-interface
// thread, where no window may be shown) the text goes to the session log
// (an error line for the error icon, a warning line for the warning icon, else an information line)
// and the box answers its default button. The owner window may be null.
int WindowMessageBox(CWnd* owner, const char* text, const char* caption, uint32_t style);

// Makes the boxes of the system layer (message_box.h of runtime/system, the fatal-error notice) this
// wrapper's boxes.
void InstallMessageBoxHooks();
