#pragma once
// The start of the MMS server process during start-up: the server runs as a process of its own that
// creates the readiness mutex when it is ready. Failures are reported in the session log and in a
// message box; start-up goes on in every case.

#include "runtime/base/hresult.h"

#include <cstdint>

// The server's identities and its readiness object.
inline constexpr char kMMSServerAppId[] = "{B8576A44-4F8A-4EDC-A610-F07CBEEC7907}";
inline constexpr char kMMSServerClassId[] = "{549B9A3A-0ECF-4F68-94F4-1E3F2A1AB19A}";
inline constexpr char kMMSServerReadyMutex[] = "Global\\MMSServer";
// The registration of the server (as in the system's class registration): the application key, the
// class key and, below it, the command line that starts the server as its default value. Looked up in
// the user key first, then in the machine key.
inline constexpr char kMMSServerAppIdKey[] =
    "Software\\Classes\\AppID\\{B8576A44-4F8A-4EDC-A610-F07CBEEC7907}";
inline constexpr char kMMSServerClassKey[] =
    "Software\\Classes\\CLSID\\{549B9A3A-0ECF-4F68-94F4-1E3F2A1AB19A}";
inline constexpr char kMMSServerCommandKey[] =
    "Software\\Classes\\CLSID\\{549B9A3A-0ECF-4F68-94F4-1E3F2A1AB19A}\\LocalServer32";
// The argument a server started for a client is given.
inline constexpr char kMMSServerEmbeddingArgument[] = "-Embedding";

// Start states.
inline constexpr int32_t kMMSStartUndecided = 0;
inline constexpr int32_t kMMSStartRunning = 1;
inline constexpr int32_t kMMSStartFailed = 2;
inline constexpr int32_t kMMSStartNotRegistered = 4;
inline constexpr int32_t kMMSStartNoThread = 5;
inline constexpr int32_t kMMSStartThreadHung = 6;
inline constexpr int32_t kMMSStartNoResponse = 7;

// Starts the server (or finds it running) and waits for its readiness: 0 connected, 1 otherwise.
int32_t StartMMSServer();

// Ends the server this process started, with the program: it is asked to stop and waited for (2 s at
// most, then killed), so that it never outlives the program. Nothing when this process started none.
void StopMMSServer();

// The state and the start result of the last StartMMSServer.
int32_t MMSServerStartState();
HRESULT MMSServerStartResult();
// The server process this process started; 0 when it started none.
uint32_t MMSServerProcessId();

// The waits of the start; tests shorten them.
struct MMSServerStartTiming {
    uint32_t readyWaitMs = 3000; // the start thread waits this long for a server it started
    uint32_t statePollMs = 100;  // the start thread's state is looked at this often ...
    uint32_t statePolls = 50;    // ... this many times
    uint32_t openPauseMs = 1000; // between the attempts to open the readiness mutex
    uint32_t ownTimeoutMs = 10000;
};
void SetMMSServerStartTiming(const MMSServerStartTiming& timing);

// How the start thread creates the server; returns the start result. Tests put their own in place
// (nullptr: the real start).
using MMSServerActivation = HRESULT (*)(uint32_t* processId);
void SetMMSServerActivation(MMSServerActivation activation);

// The system's text for a start result; null when it has none.
const char* MMSServerResultText(HRESULT result);
