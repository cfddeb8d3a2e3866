#pragma once
// The storage's questions and notices to the user, through the program's message-box wrapper once the
// user interface has registered it. Until then (tests, start-up, runs without a display) the text goes
// to the session log and the box answers its default button. Styles and answers are the window
// framework's numbers (platform/ui/message_box.h); texts are the system's 8-bit text.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <initializer_list>

// The caption of the storage's warnings.
constexpr uint32_t kIdsWarning = 20456;

using StorageMessageBoxHandler = int (*)(const char* text, const char* caption, uint32_t style);
void SetStorageMessageBox(StorageMessageBoxHandler handler);

// The button pressed.
int StorageMessageBox(const CString& text, const CString& caption, uint32_t style);

// The resource text with its placeholders "%1", "%2" ... filled in one pass: a parameter's own text is
// never searched for placeholders. Safe on any thread.
CString FillResourceText(uint32_t id, std::initializer_list<CString> parameters);
