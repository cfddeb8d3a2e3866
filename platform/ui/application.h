#pragma once
// The window framework's application object: one per process, on the main thread. Every window of the
// system lives on that thread, so long start-up work keeps its windows painted by handing pending
// events over at its progress points, and the main loop waits here for the next event.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

// Creates the application object for the program (argv[0] is its name; the rest of the command line
// is the system's own and is not given to the framework). False when no display can be reached: the
// framework then runs without one (as it does when QT_QPA_PLATFORM=offscreen is chosen) and every
// window stays unseen. A second call changes nothing and answers as the first.
bool InitApplication(const char* programName);
bool ApplicationExists();

// True when windows reach a user: the application object exists and runs on a real display.
bool HasDisplay();

// True on the thread that created the application object, the only one that may show windows.
bool OnUiThread();

// The screens the application object sees (the offscreen screen when there is no display).
struct ScreenInfo {
    std::string name; // UTF-8
    int32_t logicalDpiX = 0;
    int32_t logicalDpiY = 0;
    int32_t height = 0; // pixels
    int32_t width = 0;
};
std::vector<ScreenInfo> Screens();

// Handles the events that are pending and returns at once.
void ProcessPendingEvents();
// Waits until an event arrives or timeoutMs passes, and handles what has arrived.
void WaitForEvents(int32_t timeoutMs);

// Exit requests: SIGTERM and SIGINT, and RequestExit (closing the program's main window), are
// remembered until the main loop takes them; the main loop serves them as the exit command. A request
// ends every modal window that is open (it answers as closed without a button), and no message box
// opens while one waits, so that it reaches the main loop from any state. WatchExitSignals, called
// before any thread is started, blocks the signals in every thread and takes them in a watcher thread
// of its own. A second signal while one is still untaken ends the process in the signal's default way.
void WatchExitSignals();
void RequestExit();
// True while a request waits to be taken.
bool ExitRequested();
// True once per request.
bool TakeExitRequest();

} // namespace platform::ui
