#include "runtime/system/host/mms_server_start.h"

#include "platform/os/child_process.h"
#include "platform/os/named_mutex.h"
#include "platform/registry/registry.h"
#include "runtime/system/logs/message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace os = platform::os;
namespace reg = platform::registry;

namespace {

struct Box {
    std::string text, caption;
};
std::vector<Box> gBoxes;

void RecordServerBox(const char* text, const char* caption, MessageBoxIcon icon, bool) {
    EXPECT_EQ(icon, MessageBoxIcon::Error);
    gBoxes.push_back({text, caption});
}

bool WaitUntil(bool (*condition)(), int timeoutMs = 20000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool ServerReady() {
    os::NamedMutex probe;
    return probe.Open(kMMSServerReadyMutex) == os::kErrorSuccess;
}
bool ServerGone() {
    return !ServerReady();
}

// Each test has its own runtime folder (the readiness mutex) and its own key stores.
class MMSServerStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_mms_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const char* old = ::getenv("XDG_RUNTIME_DIR");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        reg::SetStoreFile(reg::Root::Machine, dir_ + "/machine.reg");
        reg::SetStoreFile(reg::Root::User, dir_ + "/user.reg");
        SetSystemMessageBox(&RecordServerBox);
        gBoxes.clear();
        MMSServerStartTiming fast;
        // The start thread's process start under emulation on a loaded machine can take over 1 s;
        // the polls end as soon as it has finished, so a long limit costs nothing.
        fast.readyWaitMs = 20000;
        fast.statePollMs = 500;
        fast.openPauseMs = 20;
        fast.ownTimeoutMs = 2000;
        SetMMSServerStartTiming(fast);
    }

    void TearDown() override {
        for (uint32_t pid : servers_) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        }
        SetMMSServerActivation(nullptr);
        SetMMSServerStartTiming(MMSServerStartTiming{});
        SetSystemMessageBox(nullptr);
        reg::SetStoreFile(reg::Root::Machine, "");
        reg::SetStoreFile(reg::Root::User, "");
        if (hadOld_)
            ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        [[maybe_unused]] int rc = std::system(("rm -rf '" + dir_ + "'").c_str());
    }

    static void Register(const std::string& commandLine, reg::Root root = reg::Root::Machine) {
        reg::Key key;
        ASSERT_EQ(reg::Key::Create(root, kMMSServerAppIdKey, key), os::kErrorSuccess);
        ASSERT_EQ(reg::Key::Create(root, kMMSServerCommandKey, key), os::kErrorSuccess);
        ASSERT_EQ(key.SetString("", commandLine), os::kErrorSuccess);
    }

    // Runs StartMMSServer with its session-log lines caught.
    int32_t Start(std::string& log) {
        testing::internal::CaptureStdout();
        int32_t result = StartMMSServer();
        log = testing::internal::GetCapturedStdout();
        if (uint32_t pid = MMSServerProcessId())
            servers_.push_back(pid);
        return result;
    }

    // Stops a server this test started and checks that it ends cleanly.
    void Stop(uint32_t pid) {
        ASSERT_NE(pid, 0u);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        int code = -1;
        for (int i = 0; i < 2000 && !os::ChildProcessEnded(pid, &code); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(code, 0);
        std::erase(servers_, pid);
        EXPECT_TRUE(ServerGone());
    }

    std::string dir_, old_;
    bool hadOld_ = false;
    std::vector<uint32_t> servers_;
};

const std::string kServer = TAVRIN_MMS_SERVER;

TEST_F(MMSServerStartTest, StartsTheRegisteredServerAndWaitsForItsReadiness) {
    Register("\"" + kServer + "\"");
    // The start waits for the server it started: the pauses between the attempts to reach a slow
    // server are not needed (a pause would make the start last a minute).
    MMSServerStartTiming timing;
    timing.readyWaitMs = 20000;
    timing.statePollMs = 500;
    timing.openPauseMs = 60000;
    SetMMSServerStartTiming(timing);
    std::string log;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Start(log), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(MMSServerStartState(), kMMSStartRunning);
    EXPECT_EQ(MMSServerStartResult(), S_OK);
    EXPECT_NE(log.find("I "), std::string::npos);
    EXPECT_NE(log.find(" Starting MMS Server\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" MMS Server running\n"), std::string::npos);
    EXPECT_NE(log.find(" MMS Server connected\n"), std::string::npos);
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_TRUE(ServerReady()) << "the server stays";
    Stop(MMSServerProcessId());
}

TEST_F(MMSServerStartTest, ARunningServerServesWithoutASecondProcess) {
    uint32_t running = 0;
    ASSERT_EQ(os::StartChildProcess({kServer}, running), os::kErrorSuccess);
    servers_.push_back(running);
    ASSERT_TRUE(WaitUntil(&ServerReady));

    // Registered: the running server is the one the start finds.
    Register("\"" + kServer + "\"", reg::Root::User);
    std::string log;
    EXPECT_EQ(Start(log), 0);
    EXPECT_EQ(MMSServerProcessId(), 0u);
    EXPECT_NE(log.find(" MMS Server running\n"), std::string::npos);
    EXPECT_NE(log.find(" MMS Server connected\n"), std::string::npos);

    // Not registered: no message, connected all the same.
    ASSERT_EQ(reg::Key::Delete(reg::Root::User, kMMSServerAppIdKey), os::kErrorSuccess);
    EXPECT_EQ(Start(log), 0);
    EXPECT_EQ(MMSServerStartState(), kMMSStartNotRegistered);
    EXPECT_EQ(log.find(" MMS Server running\n"), std::string::npos);
    EXPECT_NE(log.find(" MMS Server connected\n"), std::string::npos);
    EXPECT_TRUE(gBoxes.empty());
    Stop(running);
}

struct FailureCase {
    const char* what;
    const char* commandLine; // null: not registered
    int32_t state;
    const char* text;
    int lastError; // of the attempts to open the readiness mutex
    const char* caption;
};

const FailureCase kFailures[] = {
    {"missing executable", "/nonexistent/mms_server", kMMSStartFailed,
     "The system cannot find the file specified.", 0, "Could not start MMS Server!"},
    // Starts and ends before it is ready.
    {"ends at once", "/bin/sh -c \"exit 3\"", kMMSStartFailed, "Server execution failed", 0,
     "Could not start MMS Server!"},
    {"not registered", nullptr, kMMSStartNotRegistered, "MMS Server is not correctly registered", 2,
     "Could not start MMS Server!"},
    // Starts, but never creates the readiness mutex.
    {"no readiness", "/bin/sh -c \"exec sleep 20\"", kMMSStartNoResponse, "MMS Server did not respond!", 2,
     "Could not connect to MMS Server!"},
};

TEST_F(MMSServerStartTest, FailuresAreReportedInTheLogAndInAMessage) {
    MMSServerStartTiming timing;
    timing.readyWaitMs = 200; // then a server that is not ready counts as running
    timing.statePollMs = 500;
    timing.openPauseMs = 20;
    timing.ownTimeoutMs = 2000;
    SetMMSServerStartTiming(timing);
    for (const FailureCase& failure : kFailures) {
        SCOPED_TRACE(failure.what);
        (void)reg::Key::Delete(reg::Root::Machine, "Software\\Classes");
        if (failure.commandLine)
            Register(failure.commandLine);
        gBoxes.clear();
        std::string log;
        EXPECT_EQ(Start(log), 1);
        EXPECT_EQ(MMSServerStartState(), failure.state);
        const std::string line =
            " " + std::string(failure.text) + " " + std::to_string(failure.lastError) + "\n";
        size_t at = log.find(line);
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.rfind("E ", at), log.rfind('\n', at) + 1) << "an error line";
        EXPECT_EQ(log.find(" MMS Server connected"), std::string::npos);
        ASSERT_EQ(gBoxes.size(), 1u);
        EXPECT_EQ(gBoxes[0].caption, failure.caption);
        EXPECT_EQ(gBoxes[0].text, failure.text);
    }
}

HRESULT Undescribable(uint32_t*) {
    return static_cast<HRESULT>(0x8BADF00Du);
}
HRESULT Slow(uint32_t*) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return S_OK;
}

TEST_F(MMSServerStartTest, AResultWithoutTextIsNotReported) {
    Register("\"" + kServer + "\"");
    SetMMSServerActivation(&Undescribable);
    std::string log;
    EXPECT_EQ(Start(log), 1);
    EXPECT_EQ(MMSServerStartState(), kMMSStartFailed);
    EXPECT_EQ(MMSServerStartResult(), static_cast<HRESULT>(0x8BADF00Du));
    EXPECT_EQ(log.find("E "), std::string::npos) << log;
    EXPECT_TRUE(gBoxes.empty());
}

// The start thread outlives the wait: it runs in a fresh process, because later tests fork.
TEST_F(MMSServerStartTest, AStartThreadThatDoesNotFinishInTimeIsReported) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Register("\"" + kServer + "\"");
            SetMMSServerActivation(&Slow);
            MMSServerStartTiming timing;
            timing.statePollMs = 2;
            timing.openPauseMs = 5;
            SetMMSServerStartTiming(timing);
            std::string log;
            const int32_t result = Start(log);
            std::fprintf(stderr, "result %d state %d boxes %zu caption %s\n%s", result, MMSServerStartState(),
                         gBoxes.size(), gBoxes.empty() ? "" : gBoxes[0].caption.c_str(), log.c_str());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "result 1 state 6 boxes 1 caption Could not start MMS Server!\n(.|\n)* Internal error - MMS Server "
        "thread "
        "failed 2\n");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(MMSServerStartTest, ResultTexts) {
    EXPECT_STREQ(MMSServerResultText(static_cast<HRESULT>(0x80040154u)), "Class not registered");
    EXPECT_STREQ(MMSServerResultText(static_cast<HRESULT>(0x80070005u)), "Access is denied.");
    EXPECT_EQ(MMSServerResultText(static_cast<HRESULT>(0x80041234u)), nullptr);
}

// The server registers itself in the machine key of its installation and ends with the process that
// started it.
TEST_F(MMSServerStartTest, ServerRegistersItselfAndEndsWithItsParent) {
    const std::string bin = dir_ + "/install/bin";
    ASSERT_EQ(std::system(("mkdir -p '" + bin + "' && cp '" + kServer + "' '" + bin + "/'").c_str()), 0);
    const std::string copy = bin + kServer.substr(kServer.rfind('/'));
    uint32_t pid = 0;
    int code = -1;
    ASSERT_EQ(os::StartChildProcess({copy, "-RegServer"}, pid), os::kErrorSuccess);
    for (int i = 0; i < 2000 && !os::ChildProcessEnded(pid, &code); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(code, 0);
    reg::SetStoreFile(reg::Root::Machine, dir_ + "/install/registry/machine.reg");
    reg::Key key;
    std::string value;
    ASSERT_EQ(reg::Key::Open(reg::Root::Machine, kMMSServerCommandKey, reg::Access::Read, key),
              os::kErrorSuccess);
    ASSERT_EQ(key.GetString("", value), os::kErrorSuccess);
    EXPECT_EQ(value, "\"" + copy + "\"");

    // The registered server started by a shell that ends when its input closes.
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    pid_t shell = ::fork();
    if (shell == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[1]);
        ::execl("/bin/sh", "sh", "-c", "\"$0\" -Embedding & read line", copy.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(input[0]);
    EXPECT_TRUE(WaitUntil(&ServerReady));
    ::close(input[1]);
    ::waitpid(shell, nullptr, 0);
    EXPECT_TRUE(WaitUntil(&ServerGone)) << "the server ends with its parent";

    ASSERT_EQ(os::StartChildProcess({copy, "/unregserver"}, pid), os::kErrorSuccess);
    for (int i = 0; i < 2000 && !os::ChildProcessEnded(pid, &code); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reg::Key::Open(reg::Root::Machine, kMMSServerClassKey, reg::Access::Read, key),
              os::kErrorFileNotFound);
    EXPECT_EQ(reg::Key::Open(reg::Root::Machine, kMMSServerAppIdKey, reg::Access::Read, key),
              os::kErrorFileNotFound);
}

} // namespace
