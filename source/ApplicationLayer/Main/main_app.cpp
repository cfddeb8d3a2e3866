#include "source/ApplicationLayer/Main/main_app.h"

#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/byte_sequence.h"
#include "runtime/base/callback.h"
#include "runtime/base/crc_callback_facade.h"
#include "runtime/base/cstring.h"
#include "runtime/base/session_log.h"
#include "runtime/base/ts_instance_table.h"
#include "runtime/base/version_text.h"
#include "runtime/system/clock/clock_os_services.h"
#include "runtime/system/clock/utc.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/files/folders.h"
#include "runtime/system/host/framework_common.h"
#include "runtime/system/host/mms_server_start.h"
#include "runtime/system/logs/output_redirection.h"
#include "runtime/system/logs/settings.h"
#include "runtime/system/logs/start_log.h"
#include "runtime/system/logs/system_log.h"
#include "runtime/system/scheduler/scheduler.h"
#include "runtime/system/scheduler/subsystem_poll.h"
#include "runtime/system/text/small_helpers.h"
#include "source/ApplicationLayer/CC_Compiler/builtin_protocol_handlers.h"
#include "source/ApplicationLayer/Distribution/exit_command.h"
#include "source/ApplicationLayer/Main/Main/computer_os_information.h"
#include "source/ApplicationLayer/Main/command_line.h"
#include "source/ApplicationLayer/Main/crash_handler.h"
#include "source/ApplicationLayer/Main/language_resources.h"
#include "source/ApplicationLayer/Main/main_app_pump.h"
#include "source/ApplicationLayer/Main/module_init.h"
#include "source/ApplicationLayer/Main/product.h"
#include "source/ApplicationLayer/OnlineComm/Stack/local_node.h"
#include "source/ApplicationLayer/OnlineComm/Stack/mms_identifier.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/file_versions.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/system_library.h"
#include "source/DataLayer/cc_objects/Base/config_file.h"
#include "source/UILayer/ApplicationUI/ApplicationComponents/GraphicsEngine/interaction_loop.h"
#include "source/UILayer/BasicUI/BasicComponents/startup_dialog.h"
#include "source/UILayer/BasicUI/BasicComponents/window_message_box.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace os = platform::os;
namespace ui = platform::ui;

namespace {

constexpr char kCompanyName[] = "Orvane";
constexpr char kSessionMutexName[] = "TavDaMutex";

// User-interface strings of the start-up.
constexpr uint32_t kIdsStartupCaption = 10127;
constexpr uint32_t kIdsAlreadyRunning = 10128;
constexpr uint32_t kIdsSessionLimit = 10240;
constexpr uint32_t kIdsElevationHint = 20222;
constexpr uint32_t kIdsSameUserRunning = 20577;

CMainApp* gApp = nullptr;
bool gStartingUp = false;

void PrintLine(const char* text) {
    mPrint(3, "%s", text);
}

// The text with its first placeholder replaced; a translation that lacks it is shown as it stands.
std::string FillPlaceholder(const char* text, const char* placeholder, const std::string& value) {
    std::string result = text;
    size_t at = result.find(placeholder);
    if (at != std::string::npos)
        result.replace(at, std::strlen(placeholder), value);
    return result;
}

bool TerminalSessionQuery(uint32_t* sessionId, char* userName, uint32_t userNameSize) {
    if (!IsTerminalServer())
        return false;
    if (sessionId)
        *sessionId = CurrentTerminalSessionId();
    if (userName && userNameSize > 0) {
        CString name;
        CurrentTerminalUserName(name);
        std::snprintf(userName, userNameSize, "%s", name.GetString());
    }
    return true;
}

// A text of the configuration file, kept until the calling thread asks for the next; null when the
// file lacks the key.
const char* ConfigTextOf(const char* key) {
    static thread_local std::string text;
    pString value = nullptr;
    GetConfigText(key, &value);
    if (!value)
        return nullptr;
    text.assign(StringTextPtr(value), StringLength(value));
    DeleteString(&value);
    return text.c_str();
}

const char* LocalNodeText() {
    static thread_local MMSIdentifier node;
    GetLocalNodeIdentifier(node);
    return node.text;
}

// A folder as this machine writes it: "/" between the names and none at the end.
std::string FolderText(const CString& folder) {
    std::string path = os::NativePath(folder.GetString());
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void RegisterCRCFacadeInRegistry(ICallback* facade) {
    CFrameworkCommon::Instance()->RegisterCallbackInterface(IID_ICRCCallback, facade);
}

// The calls between the layers, which the lower layers take through registration; made before any
// module runs.
void ConnectLayers() {
    // The session log's lines carry the local time from the first one on: the time handler, which
    // module initialisation would create a little later, exists from here.
    UTChandl::Instance();
    // The fatal exit ends through the application's exit processing (the crash handlers, installed by
    // the main routine, add their report when a dump is asked for).
    SetApplicationExitRoutine(&ExitApplication);
    InstallFatalHook();
    SetOrderlyExitProcedure(&ShutdownAndExit);
    SetTerminalSessionQuery(&TerminalSessionQuery);
    InstallHostServiceRegistry();
    SetCRCFacadeRegistrar(&RegisterCRCFacadeInRegistry);
    RegisterBuiltInProtocolHandlers();

    SchedulerHooks scheduler;
    scheduler.isStartingUp = &IsStartingUp;
    scheduler.isTerminalServer = &IsTerminalServer;
    SetSchedulerHooks(scheduler);
    ByteSeqSchedulerHooks byteSequences;
    byteSequences.schedulingPoint = [] { SchedulingPoint(); };
    byteSequences.serviceScheduler = &ServiceScheduler;
    SetByteSeqSchedulerHooks(byteSequences);
    SetProductDisplayNameSource([] { return GetProductDisplayName(GetProductId()); });
    SystemLogHooks systemLog;
    systemLog.configText = &ConfigTextOf;
    systemLog.localNodeIdentifier = &LocalNodeText;
    SetSystemLogHooks(systemLog);
    // The storage names the workplace's node in its documents and messages.
    SetLocalNodeIdentifierQuery([] { return CString(LocalNodeText()); });
}

} // namespace

CMainApp* GetMainApp() {
    return gApp;
}

bool IsStartingUp() {
    return gStartingUp;
}

CMainApp::CMainApp(int argc, char** argv) {
    // Before any thread is started: every thread inherits the blocked exit signals.
    ui::WatchExitSignals();
    gApp = this;
    m_pump = std::make_unique<CMessagePump>(m_idleDisableCount, ui::UiMessageQueue());
    SetPumpMessagesHook([] {
        if (CMainApp* app = GetMainApp())
            app->PumpMessages();
    });
    ProductIdentity product;
    product.displayName = GetProductDisplayName(GetProductId());
    product.registryKeyName = product.displayName;
    product.versionText = GetProductVersionref();
    SetProductIdentity(product);
    ConnectLayers();

    // Without a display the framework runs all the same, unseen.
    if (!ui::InitApplication(argc > 0 ? argv[0] : nullptr))
        PrintLine("No display: running without windows");
    InstallMessageBoxHooks();

    m_commandLine = JoinCommandLine(argc, argv);
    if (WantsStartupDialog(m_commandLine))
        StartupDialog(true);
}

CMainApp::~CMainApp() {
    if (gApp == this)
        gApp = nullptr;
}

bool CMainApp::InitInstance() {
    m_classObjectsRegistered = 1;
    InitAutomationModule();
    // Registration runs end here, before any window or log.
    switch (FindServerSwitch(m_commandLine)) {
    case ServerSwitch::Unregister:
        RunServerRegistration(false);
        return false;
    case ServerSwitch::Register:
        RunServerRegistration(true);
        return false;
    case ServerSwitch::None:
        break;
    }
    if (!RegisterAutomationClassObjects())
        return false;

    // Numbers are always written with a decimal point, whatever the user's regional settings.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    m_registryKey = std::string("Orvane\\") + CurrentProductIdentity().displayName;
    CreateRecentFileList();

    if (!LoadLanguageResources())
        return false;
    ui::ProcessPendingEvents();

    InitProgressPump();
    InitFolders();
    // The facts belong to the session's log: a second instance, refused in a moment, has none and
    // keeps them off its terminal.
    if (OutputIsSessionLog())
        LogComputerAndOSInformation();
    ui::ProcessPendingEvents();

    m_idleDisableCount = 0;
    return true;
}

bool CMainApp::LoadLanguageResources() {
    std::string first;
    m_resources = LoadLanguageLibrary(first);
    if (!m_resources) {
        std::string text = "Failed to load resources from " + first;
        WindowMessageBox(nullptr, text.c_str(), "Error", ui::kMbIconError | ui::kMbTopmost);
        // A start that failed does not end as a success.
        m_exitCode = 1;
        return false;
    }
    ui::SetResourceHandle(m_resources.get());
    return true;
}

// What a crashing process gives up before its report: the single-instance object (closing its lock
// file, safe inside a signal handler) and the instance table's entry (locks and log lines: never there).
static void ReleaseSingleInstanceObject() {
    if (CMainApp* app = GetMainApp())
        app->ReleaseSingleInstance();
}

static void ReleaseInstanceTableEntry() {
    if (IsTerminalServer())
        ReleaseTerminalSessionEntry();
}

int CMainApp::Run() {
    int32_t product = GetProductId();
    InstallCrashHandlers(GetProductShortName(product), GetProductDisplayName(product));
    SetCrashInstanceRelease(&ReleaseSingleInstanceObject, &ReleaseInstanceTableEntry);

    if (IsTerminalServer()) {
        // A refused terminal-server start ends at once, leaving the table and the log alone.
        if (!AdmitTerminalServerInstance()) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    } else if (m_singleInstance.Acquire(os::NamedLockPath(kSingleInstanceName), false) != os::kErrorSuccess) {
        RefuseSecondInstance();
        return 1;
    }
    // Start-up goes on whether or not the server could be reached (the start reports its failures).
    StartMMSServer();

    // A fault that the crash report handles ends the main body here.
    if (RunCrashGuarded([](void* app) { static_cast<CMainApp*>(app)->ApplicationMain(0, nullptr); }, this))
        return 1;
    return 0;
}

bool CMainApp::AdmitTerminalServerInstance() {
    std::string text;
    switch (CheckTerminalServerAdmission()) {
    case TerminalServerAdmission::Accept:
        return true;
    case TerminalServerAdmission::SameUserRunning: {
        CString user;
        CurrentTerminalUserName(user);
        text = FillPlaceholder(ui::LoadResourceString(kIdsSameUserRunning), "%s", user.GetString());
        break;
    }
    case TerminalServerAdmission::TooManySessions:
        text = FillPlaceholder(ui::LoadResourceString(kIdsSessionLimit), "%d",
                               std::to_string(MaxSessionsOnTerminalServer()));
        break;
    }
    WindowMessageBox(nullptr, text.c_str(), ui::LoadResourceString(kIdsStartupCaption), ui::kMbIconError);
    return false;
}

void CMainApp::RefuseSecondInstance() {
    std::string text = ui::LoadResourceString(kIdsAlreadyRunning);
    if (StartedForAutomation(m_commandLine) && IsUACEnabled() && IsTavElevated())
        text += ui::LoadResourceString(kIdsElevationHint);
    // A second instance never took over the session log: this goes to its own output. Without a display
    // the box writes the text there itself, and once is enough.
    if (ui::HasDisplay()) {
        mPrint(3, "\n\n%s\n", text.c_str());
        // Written out before the box waits for its answer.
        std::fflush(stdout);
    }
    os::ErrorBeep();
    WindowMessageBox(nullptr, text.c_str(), ui::LoadResourceString(kIdsStartupCaption),
                     ui::kMbIconError | ui::kMbTopmost);
}

void CMainApp::ApplicationMain(int, char**) {
    StartModules();
    // The scheduler recorded this thread as its main thread when it was initialised.
    InteractionMainLoop();
}

void CMainApp::StartModules() {
    gStartingUp = true;
    WriteBanner();
    WriteFileVersionSummary();
    ui::ProcessPendingEvents();

    InitAllModules();

    // Held until the process ends; a copy already held elsewhere changes nothing here.
    m_sessionMutex.Acquire(os::NamedLockPath(kSessionMutexName), false);
    DisableSubsystemPolling(false);
    gStartingUp = false;

    StartLogOpen();
    OpenConfigFileReader();
    InitLogSizeWatch();
    StartupDialog(false);
    OpenSystemLibrary();
    ResumeAutomationClassObjects();
}

void CMainApp::WriteBanner() {
    mPrint(3, "\nProduct : %s", CurrentProductIdentity().displayName);
    mPrint(3, "Version : %s-%s (Build %s)", GetProductVersionref(), GetProductRevisionref(),
           GetBuildVersionref());
    std::string created = GetBuildDate();
    created.erase(created.find_last_not_of(' ') + 1);
    mPrint(3, "Created : %s", created.c_str());
    PrintLine(kCompanyName);
    PrintLine("");
    mPrint(3, "Working folder:         %s", FolderText(FileUtility::getDefaultDirectory()).c_str());
    std::string templates = FolderText(FileUtility::getTemplatesDirectory());
    if (templates.empty())
        PrintLine("Template folder:        none\n");
    else if (!os::IsDirectory(templates))
        mPrint(3, "Template folder:        none (%s does not exist)\n", templates.c_str());
    else
        mPrint(3, "Template folder:        %s\n", templates.c_str());
}

void CMainApp::WriteFileVersionSummary() {
    PrintLine("");
    PrintLine("File version summary");
    PrintLine("====================");
    std::vector<std::string> lines;
    GetFileVersionSummary(lines);
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        PrintLine(line.c_str());
    }
    PrintLine("");
    PrintLine("");
}

void CMainApp::ReleaseSingleInstance() {
    m_singleInstance.Release();
}

int CMainApp::ExitInstance() {
    ShutdownProgressPump();
    // The server serves this program alone: it ends with it.
    StopMMSServer();
    m_singleInstance.Release();
    if (IsTerminalServer())
        ReleaseTerminalSessionEntry();
    RevokeAutomationClassObjects();
    ui::SetResourceHandle(nullptr);
    m_resources.reset();
    return m_exitCode;
}

void ShutdownAndExit() {
    WriteSystemLogAndClose(0, kSysLogSystemOperation, SystemLogText("SYSLOGSTOENT"));
    ShutdownAllModules(3);
    ExitApplication(0);
}

void ExitApplication(int32_t exitCode) {
    if (gApp)
        gApp->ExitInstance();
    // There is no session log-off on Linux: the request is answered as not done.
    if (GetEnvRef("BLIsAutobooted"))
        mPrint(3, "LogOff failed. LastError = %d", static_cast<int>(os::kErrorNotSupported));
    // Static destructors are not run: other threads may still be working on the state they own.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
