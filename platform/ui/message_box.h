#pragma once
// Message boxes of the window framework. Styles and answers keep the numbers the system's code
// passes and compares (a style of 64 is the information icon, an answer of 6 is "Yes"). Texts are
// UTF-8; the callers convert from the system's code page.

#include <cstdint>
#include <string_view>

namespace platform::ui {

// Buttons (low four bits).
inline constexpr uint32_t kMbOk = 0x0;
inline constexpr uint32_t kMbOkCancel = 0x1;
inline constexpr uint32_t kMbAbortRetryIgnore = 0x2;
inline constexpr uint32_t kMbYesNoCancel = 0x3;
inline constexpr uint32_t kMbYesNo = 0x4;
inline constexpr uint32_t kMbRetryCancel = 0x5;
// Icons.
inline constexpr uint32_t kMbIconError = 0x10;
inline constexpr uint32_t kMbIconQuestion = 0x20;
inline constexpr uint32_t kMbIconWarning = 0x30;
inline constexpr uint32_t kMbIconInformation = 0x40;
// Which button answers Enter (the first unless one of these is given).
inline constexpr uint32_t kMbDefButton2 = 0x100;
inline constexpr uint32_t kMbDefButton3 = 0x200;
// Above every other window.
inline constexpr uint32_t kMbTopmost = 0x40000;

// Answers.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// The answer of the style's default button: what a box answers when nobody can see it.
int DefaultMessageBoxAnswer(uint32_t style);

// What a box answers when it is closed without a button: Cancel where it has one, else its default.
int ClosedMessageBoxAnswer(uint32_t style);

// Shows a modal box and returns the button pressed, or the closed box's answer. Without a display,
// or called on another thread than the application object's, nothing is shown and the default answer
// comes back at once; while an exit request waits, nothing is shown and the closed box's answer comes
// back.
int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t style);

} // namespace platform::ui
