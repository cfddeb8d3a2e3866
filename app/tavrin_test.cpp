// Starts the real program, headless, with its own folders and settings, and watches what it leaves
// in its session log and how it ends.

#include "platform/registry/registry.h"
#include "runtime/system/files/coded_text.h"
#include "runtime/system/host/mms_server_start.h"
#include "source/ApplicationLayer/OnlineComm/Stack/local_node.h"
#include "source/ApplicationLayer/OnlineComm/Stack/mms_identifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The program runs under emulation here: waits are long, and always bounded.
constexpr auto kStartTime = 180s;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The process ids of the children of a process that run the given program file.
std::vector<pid_t> ChildrenRunning(pid_t parent, const std::string& program) {
    std::vector<pid_t> children;
    const std::string name = program.substr(program.rfind('/') + 1);
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return children;
    while (const dirent* entry = ::readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid <= 0)
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks, so the fields are read after it.
        std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != parent ||
            state == 'Z')
            continue;
        char link[4096];
        ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), link, sizeof link - 1);
        // Under emulation the kernel sees the emulator run the program: its path is then the first
        // argument.
        std::string exe = n > 0 ? std::string(link, static_cast<size_t>(n)) : std::string();
        std::string cmdline = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
        if (exe.ends_with("/" + name) || cmdline.find("/" + name + '\0') != std::string::npos)
            children.push_back(pid);
    }
    ::closedir(proc);
    return children;
}

bool ProcessGone(pid_t pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 4, ") Z ") == 0;
}

// The lines of a text that begin with the prefix.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}

// A virtual display of the test's own, on a display number the server picks itself.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    // The display name (":N"); empty when no display server could be started.
    std::string Start() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        const char* server = nullptr;
        for (const char* candidate : candidates)
            if (::access(candidate, X_OK) == 0)
                server = candidate;
        if (!server)
            return {};
        int number[2];
        if (::pipe(number) != 0)
            return {};
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(number[0]);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::string fd = std::to_string(number[1]);
            ::execl(server, "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                    "1024x768x24", nullptr);
            ::_exit(127);
        }
        ::close(number[1]);
        std::string text;
        char c = 0;
        while (::read(number[0], &c, 1) == 1 && c != '\n')
            text += c;
        ::close(number[0]);
        return text.empty() ? std::string() : ":" + text;
    }

private:
    pid_t pid_ = -1;
};

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    void Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& output) {
        output_ = output;
        std::vector<char*> argv;
        std::vector<std::string> all = {program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment;
        std::vector<char*> envp;
        for (std::string& variable : env)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
    }

    // The exit code; -1 when the program did not end in time (it is killed then), 128 + the signal
    // when a signal ended it.
    int Wait(std::chrono::seconds limit) {
        auto end = Clock::now() + limit;
        int status = 0;
        for (;;) {
            pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_)
                break;
            if (Clock::now() > end) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool Running() const {
        int status = 0;
        return pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == 0;
    }
    void Signal(int signal) const { ::kill(pid_, signal); }
    pid_t Pid() const { return pid_; }
    std::string Output() const { return ReadFile(output_); }

private:
    pid_t pid_ = -1;
    std::string output_;
};

class TavrinTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_program_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* folder : {"/home", "/config", "/run", "/work"})
            ASSERT_EQ(::mkdir((root_ + folder).c_str(), 0700), 0);
        // Only what the program needs: nothing of the user's settings or folders reaches it.
        environment_ = {
            "PATH=/usr/bin:/bin",
            "HOME=" + root_ + "/home",
            "XDG_CONFIG_HOME=" + root_ + "/config",
            "XDG_RUNTIME_DIR=" + root_ + "/run",
            "BL_DEF_DIR=" + root_ + "/work",
            "QT_QPA_PLATFORM=offscreen",
        };
        if (const char* ubsan = std::getenv("UBSAN_OPTIONS"))
            environment_.push_back(std::string("UBSAN_OPTIONS=") + ubsan);
    }

    void TearDown() override {
        platform::registry::SetStoreFile(platform::registry::Root::Classes, "");
        std::string command = "rm -rf '" + root_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }

    std::string SessionLog() const { return root_ + "/work/LogFiles/Session.LOG"; }
    std::string OutputFile(const char* name) const { return root_ + "/" + name + ".out"; }

    // Waits until the file holds the text; false when it does not in time.
    bool WaitForText(const std::string& path, const std::string& text, const Program& program) const {
        auto end = Clock::now() + kStartTime;
        while (Clock::now() < end) {
            if (ReadFile(path).find(text) != std::string::npos)
                return true;
            if (!program.Running())
                return ReadFile(path).find(text) != std::string::npos;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    std::string root_;
    std::vector<std::string> environment_;
};

TEST_F(TavrinTest, ASecondStartIsRefusedWhileTheFirstRunsAndTheFirstEndsInOrder) {
    Program first;
    first.Start(TAVRIN_PROGRAM, {}, environment_, OutputFile("first"));
    // The banner comes before module initialisation, whose first module is the typed heap.
    ASSERT_TRUE(WaitForText(SessionLog(), "Using C heap", first)) << "session log:\n"
                                                                  << ReadFile(SessionLog()) << "\noutput:\n"
                                                                  << first.Output();
    std::string log = ReadFile(SessionLog());
    EXPECT_NE(log.find("\nProduct : Tavrin\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Version : 6.1.1-0 (Build 6.1.1000.69)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nWorking folder:         " + root_ + "/work"), std::string::npos) << log;
    EXPECT_NE(log.find("Operating System Information\n"), std::string::npos) << log;
    EXPECT_NE(log.find("MMS Server connected"), std::string::npos) << log;
    EXPECT_NE(log.find("File version summary\n====================\n"
                       "resources_enu.so                 6.1.1000.69\n"),
              std::string::npos)
        << log;
    EXPECT_LT(log.find("\nProduct : Tavrin\n"), log.find("Using C heap"));

    Program second;
    second.Start(TAVRIN_PROGRAM, {}, environment_, OutputFile("second"));
    EXPECT_EQ(second.Wait(kStartTime), 1);
    // Without a display the terminal learns why in a few lines, once: the session's texts (the
    // computer's facts) belong to a session log, which a refused start does not have.
    std::string refusal = second.Output();
    const std::string reason = "Tavrin is already running on this computer.";
    const size_t said = refusal.find(reason);
    EXPECT_NE(said, std::string::npos) << refusal;
    EXPECT_EQ(refusal.find(reason, said + 1), std::string::npos) << "said once:\n" << refusal;
    EXPECT_EQ(LinesStartingWith(refusal, "E ").size(), 1u) << refusal;
    EXPECT_EQ(refusal.find("Operating System Information"), std::string::npos) << refusal;
    EXPECT_LE(std::count(refusal.begin(), refusal.end(), '\n'), 5) << refusal;

    // The running instance's log is its own: neither cut back nor written by the second start.
    EXPECT_TRUE(first.Running());
    std::string after = ReadFile(SessionLog());
    EXPECT_EQ(after.compare(0, log.size(), log), 0);
    EXPECT_EQ(after.find("already running"), std::string::npos) << after;

    // The termination signal is the exit command: every module stops and the program ends with 0.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(kStartTime), 0) << first.Output();
    // The system log holds the session's start and stop records, in that order.
    std::string systemLog = ReadFile(root_ + "/work/LogFiles/System.log");
    EXPECT_NE(systemLog.find("\tTavrin started\n"), std::string::npos) << systemLog;
    EXPECT_LT(systemLog.find("\tTavrin started\n"), systemLog.find("\tTavrin stopped\n")) << systemLog;

    // Once it has ended, the program starts again (in a log of its own).
    ASSERT_EQ(std::remove(SessionLog().c_str()), 0);
    Program third;
    third.Start(TAVRIN_PROGRAM, {"project.prj"}, environment_, OutputFile("third"));
    ASSERT_TRUE(WaitForText(SessionLog(), "\nProduct : Tavrin\n", third)) << third.Output();
    third.Signal(SIGINT);
    EXPECT_EQ(third.Wait(kStartTime), 0) << third.Output();
}

// A coded system setup file is read at start-up like a plain one, and every section of the
// configuration file that start-up reads is there.
TEST_F(TavrinTest, StartUpReadsACodedSetupFileAndFindsEveryConfigurationSection) {
    // A pair with an unknown type letter is reported by name, which shows that the text was decoded.
    std::string plain = root_ + "/setup.txt";
    {
        std::ofstream text(plain);
        text << "CodedSetupProbe\nX 1\n";
    }
    std::string setup = root_ + "/work/Systemsetup.sys";
    ASSERT_EQ(TranscodeFile(plain.c_str(), setup.c_str(), false), 1);
    ASSERT_EQ(ReadFile(setup)[0], '\x80');

    Program program;
    program.Start(TAVRIN_PROGRAM, {}, environment_, OutputFile("coded"));
    std::string systemLog = root_ + "/work/LogFiles/System.log";
    ASSERT_TRUE(WaitForText(systemLog, "\tTavrin started\n", program)) << ReadFile(SessionLog());
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(kStartTime), 0) << program.Output();
    std::string log = ReadFile(SessionLog());
    EXPECT_NE(log.find("System variable: CodedSetupProbe\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Config section "), std::string::npos) << log;
    // The colour lines read cleanly.
    EXPECT_EQ(log.find(" color "), std::string::npos) << log;
}

TEST_F(TavrinTest, RegistrationSwitchesWriteTheClassesRootAndEndBeforeAnyWindowOrLog) {
    // A copy of the program in an installation of the test's own, whose classes root it writes.
    std::string installed = root_ + "/bin/tavrin";
    ASSERT_EQ(::mkdir((root_ + "/bin").c_str(), 0700), 0);
    std::string copy = std::string("cp '") + TAVRIN_PROGRAM + "' '" + installed + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    namespace reg = platform::registry;
    reg::SetStoreFile(reg::Root::Classes, root_ + "/registry/classes.reg");
    auto value = [](const std::string& path, const char* name) {
        reg::Key key;
        std::string text;
        if (reg::Key::Open(reg::Root::Classes, path, reg::Access::Read, key) != 0 ||
            key.GetString(name, text) != 0)
            return std::string("<missing>");
        return text;
    };
    const std::string openIF = "CLSID\\{45902D56-D537-486C-891B-811CDA410C77}";
    const std::string appId = "AppID\\{69255D42-32C6-11D3-9B13-00C04F911F10}";

    Program registering;
    registering.Start(installed, {"-RegServer"}, environment_, OutputFile("register"));
    EXPECT_EQ(registering.Wait(kStartTime), 0) << registering.Output();
    EXPECT_EQ(registering.Output().find("failed"), std::string::npos) << registering.Output();
    EXPECT_EQ(value(openIF + "\\LocalServer32", ""), "\"" + installed + "\"");
    EXPECT_EQ(value("QuelanTavrin.TavOpenIF\\CurVer", ""), "QuelanTavrin.TavOpenIF.1");
    EXPECT_EQ(value(appId, "RunAs"), "Interactive User");
    EXPECT_EQ(value("Tavrin.ProjectFile\\DefaultIcon", ""), "\"" + installed + "\",1");
    EXPECT_FALSE(Exists(root_ + "/work/LogFiles"));

    Program unregistering;
    unregistering.Start(installed, {"/unregserver"}, environment_, OutputFile("unregister"));
    EXPECT_EQ(unregistering.Wait(kStartTime), 0) << unregistering.Output();
    EXPECT_EQ(value(openIF, ""), "<missing>");
    EXPECT_EQ(value("QuelanTavrin.TavOpenIF", ""), "<missing>");
    EXPECT_EQ(value(appId, "RunAs"), "<missing>");
    reg::Key kept;
    EXPECT_EQ(reg::Key::Open(reg::Root::Classes, "AppID", reg::Access::Read, kept), 0u);
    EXPECT_FALSE(Exists(root_ + "/work/LogFiles"));

    // A classes root that cannot be written: the run says so and does not end as a success.
    std::string command = "rm -rf '" + root_ + "/registry' && touch '" + root_ + "/registry'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Program refused;
    refused.Start(installed, {"-regserver"}, environment_, OutputFile("refused"));
    EXPECT_EQ(refused.Wait(kStartTime), 1) << refused.Output();
    EXPECT_NE(refused.Output().find("RegServer failed"), std::string::npos) << refused.Output();
    EXPECT_FALSE(Exists(root_ + "/work/LogFiles"));
}

TEST_F(TavrinTest, WithoutALanguageLibraryTheProgramStopsWithItsMessage) {
    // The program alone, without the language library beside it.
    std::string lonely = root_ + "/bin/tavrin";
    ASSERT_EQ(::mkdir((root_ + "/bin").c_str(), 0700), 0);
    std::string copy = std::string("cp '") + TAVRIN_PROGRAM + "' '" + lonely + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    Program program;
    program.Start(lonely, {}, environment_, OutputFile("lonely"));
    EXPECT_EQ(program.Wait(kStartTime), 1);
    std::string output = program.Output();
    EXPECT_NE(output.find("Error: Failed to load resources from resources_enu.so\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("E "), std::string::npos) << output;
    EXPECT_FALSE(Exists(root_ + "/work/LogFiles"));
}

// As the README starts it: without a display and with nothing registered by hand. The start is clean,
// the MMS server built with the program runs, and one termination signal ends both in order.
TEST_F(TavrinTest, AFirstStartIsCleanAndOneSignalEndsIt) {
    std::vector<std::string> environment;
    for (const std::string& variable : environment_)
        if (variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.push_back(variable);
    Program program;
    program.Start(TAVRIN_PROGRAM, {}, environment, OutputFile("first"));
    // The start log opens as the last step before the main loop.
    ASSERT_TRUE(WaitForText(root_ + "/work/LogFiles/startlog.txt", "Logfile created.", program))
        << ReadFile(SessionLog()) << program.Output();
    // The one line before the session log takes over says what is so.
    EXPECT_EQ(program.Output(), "No display: running without windows\n");

    std::string log = ReadFile(SessionLog());
    EXPECT_EQ(LinesStartingWith(log, "E ").size(), 0u) << log;
    EXPECT_EQ(LinesStartingWith(log, "W ").size(), 0u) << log;
    EXPECT_EQ(log.find("QObject"), std::string::npos) << log;
    EXPECT_EQ(log.find("QStandardPaths"), std::string::npos) << log;
    EXPECT_NE(log.find(" MMS Server connected\n"), std::string::npos) << log;
    // The models were set up: the batch product was looked for, and every built-in type the program
    // carries went into the system library.
    EXPECT_NE(log.find(" Batch: Pravix Batch was not found.\n"), std::string::npos) << log;
    // Folders as this machine names them, and only folders that exist.
    EXPECT_NE(log.find("\nWorking folder:         " + root_ + "/work\n"), std::string::npos) << log;
    std::vector<std::string> templates = LinesStartingWith(log, "Template folder:        ");
    ASSERT_EQ(templates.size(), 1u) << log;
    std::string folder = templates[0].substr(std::string("Template folder:        ").size());
    if (folder.rfind("none", 0) != 0) {
        EXPECT_TRUE(Exists(folder)) << templates[0];
    }
    // The node the system log names is this computer's.
    MMSIdentifier node;
    GetLocalNodeIdentifier(node);
    std::string systemLog = ReadFile(root_ + "/work/LogFiles/System.log");
    EXPECT_NE(systemLog.find(std::string("\tSystem log created on node ") + node.text + "\n"),
              std::string::npos)
        << systemLog;

    std::vector<pid_t> servers = ChildrenRunning(program.Pid(), TAVRIN_MMS_SERVER);
    ASSERT_EQ(servers.size(), 1u) << "the MMS server runs as the program's child";

    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(kStartTime), 0) << program.Output();
    log = ReadFile(SessionLog());
    EXPECT_EQ(log.find("QObject"), std::string::npos) << log;
    // Read once the program has ended: lines without a level may still be buffered while it runs.
    for (const char* failure : {"Failed to read type", "Checksum error for type", "Loading type",
                                "Loaded type", "Unable to locate config section"})
        EXPECT_EQ(log.find(failure), std::string::npos) << failure << "\n" << log;
    EXPECT_EQ(LinesStartingWith(log, "E ").size(), 0u) << log;
    systemLog = ReadFile(root_ + "/work/LogFiles/System.log");
    EXPECT_NE(systemLog.find("\tTavrin stopped\n"), std::string::npos) << systemLog;
    // The server ends with the program, not after it: once the program has ended, no server is left.
    EXPECT_TRUE(ProcessGone(servers[0])) << "the server outlived the program";
}

// Under a display, message boxes are modal and wait for an answer; the exit command does not.
TEST_F(TavrinTest, UnderADisplayOneSignalEndsTheProgramWhileAMessageBoxIsOpen) {
    VirtualDisplay display;
    std::string name = display.Start();
    if (name.empty())
        GTEST_SKIP() << "no virtual display server (Xvfb) on this machine";
    std::vector<std::string> onDisplay;
    for (const std::string& variable : environment_)
        if (variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
            onDisplay.push_back(variable);
    onDisplay.push_back("DISPLAY=" + name);
    // A box that waits: the signal comes once it has had time to open.
    constexpr auto kBoxOpen = 3s;
    constexpr auto kEndTime = 60s;

    {
        SCOPED_TRACE("the refusal of a second start");
        Program first;
        first.Start(TAVRIN_PROGRAM, {}, environment_, OutputFile("first"));
        ASSERT_TRUE(WaitForText(root_ + "/work/LogFiles/startlog.txt", "Logfile created.", first))
            << first.Output();
        Program second;
        second.Start(TAVRIN_PROGRAM, {}, onDisplay, OutputFile("second"));
        ASSERT_TRUE(WaitForText(OutputFile("second"), "already running", second)) << second.Output();
        std::this_thread::sleep_for(kBoxOpen);
        ASSERT_TRUE(second.Running()) << "the box waits for an answer";
        second.Signal(SIGTERM);
        EXPECT_EQ(second.Wait(kEndTime), 1) << second.Output();
        first.Signal(SIGTERM);
        EXPECT_EQ(first.Wait(kStartTime), 0) << first.Output();
    }
    {
        SCOPED_TRACE("a start-up message");
        // The user's own registration of the server names a program that is not there.
        namespace reg = platform::registry;
        reg::SetStoreFile(reg::Root::User, root_ + "/config/tavrin/user.reg");
        reg::Key key;
        ASSERT_EQ(reg::Key::Create(reg::Root::User, kMMSServerAppIdKey, key), 0u);
        ASSERT_EQ(reg::Key::Create(reg::Root::User, kMMSServerCommandKey, key), 0u);
        ASSERT_EQ(key.SetString("", root_ + "/missing/mmsserver"), 0u);
        reg::SetStoreFile(reg::Root::User, "");
        ASSERT_EQ(std::remove(SessionLog().c_str()), 0);

        Program program;
        program.Start(TAVRIN_PROGRAM, {}, onDisplay, OutputFile("boxed"));
        ASSERT_TRUE(WaitForText(SessionLog(), "The system cannot find the file specified.", program))
            << ReadFile(SessionLog()) << program.Output();
        std::this_thread::sleep_for(kBoxOpen);
        // Start-up stands at the box: the banner that follows the server's start is not written.
        ASSERT_EQ(ReadFile(SessionLog()).find("\nProduct : Tavrin\n"), std::string::npos) << "the box waits";
        program.Signal(SIGTERM);
        // Start-up goes on once the box is closed, and the main loop serves the exit command.
        EXPECT_EQ(program.Wait(kStartTime), 0) << ReadFile(SessionLog()) << program.Output();
        std::string systemLog = ReadFile(root_ + "/work/LogFiles/System.log");
        EXPECT_LT(systemLog.rfind("\tTavrin started\n"), systemLog.rfind("\tTavrin stopped\n")) << systemLog;
    }
}

} // namespace
