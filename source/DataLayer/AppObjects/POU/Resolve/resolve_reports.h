#pragma once
// Resolve problem reports: every problem goes to the start log with its level and is counted on the
// active program unit; during a build pass that asked for it the user also sees the resolve problem
// dialog, from which the rest of the pass can be silenced or stopped.

#include "runtime/base/cstring.h"

#include <cstdint>

class MessageBase;
class MessageBucket;

inline constexpr int32_t kResolveInformation = 0;
inline constexpr int32_t kResolveWarning = 1;
inline constexpr int32_t kResolveError = 2;

// The model bytes that steer the dialog; all clear at set-up.
struct ResolveDialogState {
    bool requested = false;       // a build pass asked for the dialog
    bool noMoreWarnings = false;  // button 4: warnings only logged for the rest of the pass
    bool stopRequested = false;   // button 5
    bool dialogClosed = false;    // button 6 or the close box
    bool suppressDialogs = false; // closed with do-not-ask-again: nothing more is shown
    bool declarationReport = false;
    bool checkPass = false;        // a check or build pass is running (the dialog descriptions differ)
    bool checkSuppression = false; // the build pass's second suppression byte: the check variants
};
ResolveDialogState& ResolveDialogBytes();

// Begins a build or check pass: a non-zero mode requests the dialog; no-more-warnings is cleared.
void BeginResolvePass(int32_t mode);
void EndResolvePass();
bool IsResolveDialogRequested();
bool IsResolveDialogClosed();
bool IsResolveStopRequested();

// The level texts of the start log, and the dialog's title of a level.
const char* ResolveLevelText(int32_t level);
using ResolveHeaderText = CString (*)(int32_t level);
void SetResolveHeaderText(ResolveHeaderText source);

// Writes a message to the start log by its level and counts it on the active unit.
void PrintResolveMessage(const MessageBase& message);
void PrintResolveMessages(MessageBucket& bucket);
// The compiler side's report: text 1, then texts 2 and 3 where given.
void ShowResolveProblem(const CString& text1, const CString& text2, const CString& text3, int32_t level);
