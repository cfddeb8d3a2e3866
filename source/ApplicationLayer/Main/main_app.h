#pragma once
// The application object: it takes the program from process start to the main loop, and the exit
// path back out. Everything here runs on the one user-interface thread.

#include "platform/os/named_lock.h"
#include "platform/ui/win_app.h"
#include "source/ApplicationLayer/Main/component_creation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {
class ResourceLibrary;
}
class CMessagePump;

class CMainApp : public CWinApp {
public:
    // Initialises the window framework and, when the command line holds no option, shows the start-up
    // dialog. One per process; the program file selects its product first.
    CMainApp(int argc, char** argv);
    ~CMainApp() override;
    CMainApp(const CMainApp&) = delete;
    CMainApp& operator=(const CMainApp&) = delete;

    // Application initialisation. False ends the program (then ExitInstance runs).
    bool InitInstance();
    // The main routine: 1 when the start is refused; otherwise the process ends inside the main body.
    int Run();
    // The main body, called with 0 and null: StartModules, then the main loop. Never returns.
    [[noreturn]] void ApplicationMain(int argc, char** argv);
    // The main body up to its main loop: the banner, every module's initialisation, the session mutex,
    // the configuration file, the system library and the automation class objects resumed.
    void StartModules();
    int ExitInstance();

    // The arguments after the program's name.
    const std::string& CommandLine() const { return m_commandLine; }
    // "Orvane\<display name>", under which the user's settings live.
    const std::string& RegistryKey() const { return m_registryKey; }

    // Gives up the single-instance object (the crash path, before its report).
    void ReleaseSingleInstance();

    // Idle processing runs only while this is 0; a successful InitInstance sets it to 0.
    int32_t m_idleDisableCount = 1;

    // The message pump of the interaction loop and the progress pump of long operations
    // (main_app_pump.cpp).
    void PumpMessages();
    void EnableIdle(bool enable);
    void InitProgressPump();
    void StartProgressPump(int32_t intervalMs);
    void StopProgressPump();
    // Stops the pump and waits for its tick thread (the exit).
    void ShutdownProgressPump();
    bool IsProgressPumpActive();
    bool IsProgressPumpStarted() const;
    bool PumpMessagesOnTick();
    bool OnIdle(int32_t count);
    bool PreTranslateMessage();
    // The hold-messages flag, set by the input layer when it has queued an input event.
    void SetHoldMessages(bool hold);
    // True while a mouse-wheel message is dispatched.
    bool IsMouseWheelMessage() const;

    // The recent-file list of the projects, read from the user's profile (InitInstance).
    void CreateRecentFileList();
    // A project file by name: null when it exists neither in the working folder nor as given; else
    // the name, the project opened when the workplace is offline and not busy.
    const char* OpenDocumentFile(const char* fileName);
    // The project file (relative to the project folder) to the front of the list, when it exists.
    void AddToRecentFileList(const char* fileName);
    virtual void RemoveFromRecentFileList(const char* fileName);

    // An editor frame made by kind from the editor's template routine; null when it failed.
    CFrameWnd* CreateMFCComponentInst(DocTemplateRoutine routine, int32_t kind);
    bool IsCreatingComponent() const { return m_componentCreation.IsCreatingComponent(); }
    // The frame made last while a frame is made by kind (the creation flag and this window).
    CFrameWnd* LastCreatedWindow() const { return m_componentCreation.m_pLastCreatedWindow; }

private:
    bool LoadLanguageResources();
    bool AdmitTerminalServerInstance();
    void RefuseSecondInstance();
    void WriteBanner();
    void WriteFileVersionSummary();

    ComponentCreation m_componentCreation{*this};
    // The automation server (main_app_automation.cpp).
    void InitAutomationModule();
    void RunServerRegistration(bool doRegister);
    bool RegisterAutomationClassObjects();
    void ResumeAutomationClassObjects();
    void RevokeAutomationClassObjects();

    std::string m_commandLine;
    std::string m_registryKey;
    std::unique_ptr<platform::ui::ResourceLibrary> m_resources;
    platform::os::FileLock m_singleInstance;
    platform::os::FileLock m_sessionMutex;
    // What ExitInstance gives the framework to end with: 0, or 1 when the start failed.
    int m_exitCode = 0;
    std::unique_ptr<CMessagePump> m_pump;
    // Set first in InitInstance; cleared when a registration run ends it or the class objects cannot
    // be registered. ExitInstance revokes the class objects only while it is set.
    int32_t m_classObjectsRegistered = 0;
};

// The application object; null before it is constructed.
CMainApp* GetMainApp();

// True from the beginning of the main body until module initialisation is complete.
bool IsStartingUp();

// The orderly end, reached through the exit command: every module's shut-down, then the process ends
// with exit code 0.
[[noreturn]] void ShutdownAndExit();
// The application's exit processing, then the process ends with the exit code; also the end of the
// fatal exit.
[[noreturn]] void ExitApplication(int32_t exitCode);
