// The crash handlers end the process, so each case runs the helper program, which fails on purpose,
// and looks at what it left in its log folder.

#include "source/ApplicationLayer/Main/crash_handler.h"

#include "source/ApplicationLayer/Main/crash_dump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

uint32_t WordAt(const std::string& data, size_t offset) {
    uint32_t value = 0;
    if (offset + 4 <= data.size())
        std::memcpy(&value, data.data() + offset, 4);
    return value;
}

// A dump file read back: its header and records.
struct Dump {
    bool valid = false;
    uint32_t type = 0, code = 0, address = 0, signal = 0;
    std::vector<uint32_t> registers;
    std::string program, memoryMap;
    std::vector<std::pair<uint32_t, std::string>> memory;

    explicit Dump(const std::string& data) {
        if (data.size() < kDumpHeaderSize || data.compare(0, 8, std::string(kDumpMagic, 8)) != 0 ||
            WordAt(data, 8) != kDumpVersion)
            return;
        type = WordAt(data, 12);
        code = WordAt(data, 16);
        address = WordAt(data, 20);
        signal = WordAt(data, 24);
        for (size_t at = kDumpHeaderSize; at + 12 <= data.size();) {
            uint32_t kind = WordAt(data, at), where = WordAt(data, at + 4), length = WordAt(data, at + 8);
            if (at + 12 + length > data.size())
                return;
            std::string bytes = data.substr(at + 12, length);
            if (kind == kDumpRecordRegisters)
                for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
                    registers.push_back(WordAt(bytes, i));
            else if (kind == kDumpRecordProgram)
                program = bytes;
            else if (kind == kDumpRecordMemoryMap)
                memoryMap = bytes;
            else if (kind == kDumpRecordMemory)
                memory.emplace_back(where, bytes);
            at += 12 + length;
        }
        valid = true;
    }

    bool HoldsMemoryAt(uint32_t address) const {
        for (const auto& [start, bytes] : memory)
            if (address >= start && address - start < bytes.size())
                return true;
        return false;
    }
    bool HoldsText(const std::string& text) const {
        for (const auto& block : memory)
            if (block.second.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// The index of EIP and ESP among the general registers of a signal context.
constexpr size_t kEipIndex = 14;
constexpr size_t kEspIndex = 7;

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_crash_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        logs_ = folder_ + "/logs/";
        ASSERT_EQ(std::system(("mkdir -p '" + logs_ + "'").c_str()), 0);
    }
    void TearDown() override { [[maybe_unused]] int rc = std::system(("rm -rf '" + folder_ + "'").c_str()); }

    struct Result {
        int exit = -1;        // exit code, or 128 + the signal
        std::string log;      // the session log where it was left (moved or not)
        std::string savedLog; // the session log under its crash name
        std::vector<std::string> dumps, fullDumps;
        std::string messages, trace;
    };

    Result Run(const std::vector<std::string>& args, const std::vector<std::string>& settings = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.push_back(*e);
        std::vector<std::string> own = {"sessionlog=" + logs_ + "Session.LOG",
                                        "TAVRIN_CRASH_TEST_MESSAGES=" + folder_ + "/messages",
                                        "TAVRIN_CRASH_TEST_TRACE=" + folder_ + "/trace",
                                        "TMPDIR=" + folder_,
                                        "Qit_FullDump=",
                                        "kw_windowoutput="};
        own.insert(own.end(), settings.begin(), settings.end());
        for (const std::string& setting : own) {
            std::string name = setting.substr(0, setting.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(setting);
        }
        std::vector<char*> envp, argv;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = TAVRIN_CRASH_TEST_HELPER;
        argv.push_back(program.data());
        std::vector<std::string> argsCopy = args;
        for (std::string& a : argsCopy)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        Result result;
        pid_t child = ::fork();
        if (child == 0) {
            // What the helper prints before its session log is open stays out of the test's output.
            std::string output = folder_ + "/output";
            int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, STDOUT_FILENO);
                ::dup2(fd, STDERR_FILENO);
            }
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(126);
        }
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the helper did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        result.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

        result.log = ReadAll(logs_ + "Session.LOG");
        if (DIR* dir = ::opendir(logs_.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                std::string name = entry->d_name;
                if (name.rfind("CrashTest ", 0) != 0)
                    continue;
                if (name.size() > 9 && name.compare(name.size() - 9, 9, " FULL.dmp") == 0)
                    result.fullDumps.push_back(logs_ + name);
                else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dmp") == 0)
                    result.dumps.push_back(logs_ + name);
                else if (name.size() > 12 && name.compare(name.size() - 12, 12, " Session.LOG") == 0)
                    result.savedLog = ReadAll(logs_ + name);
            }
            ::closedir(dir);
        }
        result.messages = ReadAll(folder_ + "/messages");
        result.trace = ReadAll(folder_ + "/trace");
        return result;
    }

    std::string folder_;
    std::string logs_;
};

struct FaultCase {
    const char* scenario;
    int signal;
    uint32_t code;
    const char* name;
    const char* function; // the helper's routine that failed, as the call stack names it
};

const FaultCase kFaults[] = {
    {"segv", SIGSEGV, 0xC0000005, "EXCEPTION_ACCESS_VIOLATION", "CrashScenario::WriteToInvalidAddress"},
    {"fpe", SIGFPE, 0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO", "CrashScenario::DivideByZero"},
    {"ill", SIGILL, 0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION", "CrashScenario::IllegalInstruction"},
    {"abort", SIGABRT, 0x40000015, "Unknown Exception", "CrashScenario::Abort"},
};

// Each fault: a dump, the report in the session log saved under its crash name, the message, and the
// process ended by its signal.
TEST_F(CrashHandlerTest, FaultsLeaveDumpReportSavedLogAndMessage) {
    for (const FaultCase& fault : kFaults) {
        SCOPED_TRACE(fault.scenario);
        TearDown();
        SetUp();
        Result r = Run({fault.scenario});
        EXPECT_EQ(r.exit, 128 + fault.signal);
        EXPECT_EQ(r.log, "") << "the session log keeps its name";
        const std::string& log = r.savedLog;
        EXPECT_NE(log.find("\n************************************************************\n\nE "),
                  std::string::npos);
        EXPECT_NE(log.find(std::string("  ") + fault.name + " at 0x"), std::string::npos) << log;
        EXPECT_NE(log.find("\nCREATING A MINI DUMP FILE:\nSaved dump file to '" + logs_ + "CrashTest "),
                  std::string::npos);
        EXPECT_NE(log.find("\nDUMPING REGISTERS:\nEBP  : 0x"), std::string::npos);
        EXPECT_NE(log.find("\r\nFLAGS: 0x"), std::string::npos);
        EXPECT_NE(log.find("\r\nControlWord  : 0x"), std::string::npos);
        EXPECT_NE(log.find("\nDUMPING THE STACK:\n"), std::string::npos);
        EXPECT_NE(log.find("\nDUMPING THE CALL STACK:\nNote: This call stack contains no static routines\n"),
                  std::string::npos);
        EXPECT_NE(log.find("        Address     Symbol\n"), std::string::npos);
        EXPECT_NE(log.find(std::string("  ") + fault.function + " in crash_test_helper.cpp.o\n"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("Open handles: "), std::string::npos);

        ASSERT_EQ(r.dumps.size(), 1u);
        EXPECT_TRUE(r.fullDumps.empty());
        Dump dump(ReadAll(r.dumps[0]));
        ASSERT_TRUE(dump.valid);
        EXPECT_EQ(dump.type, kDumpWithIndirectMemory);
        EXPECT_EQ(dump.code, fault.code);
        EXPECT_EQ(dump.signal, static_cast<uint32_t>(fault.signal));
        ASSERT_GT(dump.registers.size(), kEipIndex);
        EXPECT_EQ(dump.registers[kEipIndex], dump.address);
        EXPECT_TRUE(dump.HoldsMemoryAt(dump.registers[kEspIndex])) << "the failing thread's stack";
        EXPECT_NE(dump.program.find("crash_test_helper"), std::string::npos);
        EXPECT_NE(dump.memoryMap.find("crash_test_helper"), std::string::npos);

        EXPECT_EQ(r.messages,
                  "Error|error|topmost|Crash Test Program has encountered a problem and needs to "
                  "close.\nWe are sorry for the inconvenience.\n\nLog and dump files are stored in\n'" +
                      logs_ + "'\n");
    }
}

TEST_F(CrashHandlerTest, DumpFileNamesCarryProductAndExceptionTime) {
    Result r = Run({"segv"});
    ASSERT_EQ(r.dumps.size(), 1u);
    // "<log folder>CrashTest YYYY-MM-DD HH.MI.SS.TTT.dmp", and the log under the same time.
    std::string name = r.dumps[0].substr(logs_.size());
    ASSERT_EQ(name.size(), std::string("CrashTest 2026-01-02 03.04.05.678.dmp").size()) << name;
    const std::string fileTime = name.substr(10, 23);
    for (size_t i : {4u, 7u})
        EXPECT_EQ(fileTime[i], '-');
    for (size_t i : {13u, 16u, 19u})
        EXPECT_EQ(fileTime[i], '.');
    EXPECT_EQ(ReadAll(logs_ + "CrashTest " + fileTime + " Session.LOG"), r.savedLog);
    std::string exceptionTime = fileTime;
    exceptionTime[13] = exceptionTime[16] = ':';
    EXPECT_NE(r.savedLog.find("\nE " + exceptionTime + "  EXCEPTION_ACCESS_VIOLATION at "),
              std::string::npos);
}

TEST_F(CrashHandlerTest, WithoutSessionLogTheDumpGoesToTheTemporaryFolder) {
    Result r = Run({"segv"}, {"sessionlog="});
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    size_t dumps = 0;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name.rfind("CrashTest ", 0) == 0 && name.size() > 4 &&
                name.compare(name.size() - 4, 4, ".dmp") == 0)
                ++dumps;
        }
        ::closedir(dir);
    }
    EXPECT_EQ(dumps, 1u);
    EXPECT_NE(r.messages.find("Log and dump files are stored in\n'" + folder_ + "/'"), std::string::npos);
}

TEST_F(CrashHandlerTest, FullDumpHoldsAllMemoryWhenAskedFor) {
    Result r = Run({"fullmarker"}, {"Qit_FullDump=1"});
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    ASSERT_EQ(r.dumps.size(), 1u);
    ASSERT_EQ(r.fullDumps.size(), 1u);
    EXPECT_NE(r.savedLog.find("Saved dump file to '" + r.fullDumps[0] + "'"), std::string::npos);
    Dump full(ReadAll(r.fullDumps[0]));
    ASSERT_TRUE(full.valid);
    EXPECT_EQ(full.type, kDumpFullMemory);
    EXPECT_TRUE(full.HoldsText("TAVRIN-FULL-DUMP-MARKER"));
}

// With the console window the session log stays where it is, and without a display the crash
// message goes to the log.
TEST_F(CrashHandlerTest, ConsoleWindowKeepsTheLogAndRepeatedFaultsAreBounded) {
    Result r = Run({"guarded", "5"}, {"kw_windowoutput=1", "TAVRIN_CRASH_TEST_MESSAGES="});
    // Three reports, a fourth fault without one, and the fifth is left to the system.
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    EXPECT_EQ(r.savedLog, "");
    EXPECT_EQ(CountOf(r.log, "  EXCEPTION_ACCESS_VIOLATION at "), 3u);
    EXPECT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.trace,
              "installed\nguarded 1 faulted\nguarded 2 faulted\nguarded 3 faulted\nguarded 4 faulted\n");
    EXPECT_EQ(CountOf(r.log, " Error: Crash Test Program has encountered a problem and needs to close."), 3u);
}

// A fault in the middle of a log line, with no box to show the message: the process ends with its
// report instead of waiting for the session-log lock the failed thread holds.
TEST_F(CrashHandlerTest, FaultInsideALogLineWithoutABoxStillEnds) {
    Result r = Run({"segv-inside-log-line"}, {"TAVRIN_CRASH_TEST_MESSAGES="});
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    EXPECT_EQ(r.dumps.size(), 1u);
    EXPECT_NE(r.savedLog.find("  EXCEPTION_ACCESS_VIOLATION at 0x"), std::string::npos);
}

// Inside the fault's signal handler only the async-signal-safe release runs; the instance-table entry
// (locks, log lines) is released once the guarded main body has been left, or by the next start when
// the process ends. The failures that are not signals release both at once.
TEST_F(CrashHandlerTest, OnlyTheSignalSafeReleaseRunsInTheHandler) {
    struct Case {
        const char* scenario;
        int exit;
        const char* trace;
    };
    const Case cases[] = {
        {"release-segv", 128 + SIGSEGV, "installed\nsafe release in the handler\n"},
        {"release-guarded", 7,
         "installed\nsafe release in the handler\nrelease outside the handler\nguarded faulted\n"},
        {"release-fatal", 5, "installed\nsafe release\nrelease outside the handler\n"},
    };
    for (const Case& c : cases) {
        Result r = Run({c.scenario});
        EXPECT_EQ(r.exit, c.exit) << c.scenario;
        EXPECT_EQ(r.trace, c.trace) << c.scenario;
        EXPECT_EQ(r.dumps.size(), 1u) << c.scenario;
        ASSERT_EQ(std::system(("rm -f '" + logs_ + "'*").c_str()), 0);
        ASSERT_EQ(std::system(("rm -f '" + folder_ + "/trace'").c_str()), 0);
    }
}

TEST_F(CrashHandlerTest, NothingIsReportedDuringShutdown) {
    Result r = Run({"shutdown"});
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    EXPECT_TRUE(r.dumps.empty());
    EXPECT_EQ(r.log.find("*****"), std::string::npos);
    EXPECT_EQ(r.messages, "");
}

TEST_F(CrashHandlerTest, DeepCallChainsStopAfterAHundredFrames) {
    Result r = Run({"deep"});
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    EXPECT_EQ(CountOf(r.savedLog, "\nCall at "), 100u);
    EXPECT_NE(r.savedLog.find("Call stack dump aborted.\n\n"), std::string::npos);
    EXPECT_NE(r.savedLog.find("  CrashScenario::WriteToInvalidAddress in "), std::string::npos);
    EXPECT_GE(CountOf(r.savedLog, "  CrashScenario::Recurse in "), 90u);
}

TEST_F(CrashHandlerTest, StackOverflowIsReportedFromTheAlternateStack) {
    Result r = Run({"overflow"});
    EXPECT_EQ(r.exit, 128 + SIGSEGV);
    EXPECT_NE(r.savedLog.find("  EXCEPTION_STACK_OVERFLOW at "), std::string::npos);
    EXPECT_EQ(r.dumps.size(), 1u);
}

TEST_F(CrashHandlerTest, UncaughtExceptionReportsTwiceAndAborts) {
    Result r = Run({"exception"});
    EXPECT_EQ(r.exit, 128 + SIGABRT);
    EXPECT_NE(r.savedLog.find("term_func\n"), std::string::npos);
    EXPECT_NE(r.savedLog.find("  DUMP_AND_CONTINUE_EXCEPTION at "), std::string::npos);
    EXPECT_NE(r.savedLog.find("  Unknown Exception at "), std::string::npos);
    EXPECT_EQ(r.dumps.size(), 2u);
}

TEST_F(CrashHandlerTest, PureCallIsReportedUnderItsOwnCode) {
    Result r = Run({"purecall"});
    EXPECT_EQ(r.exit, 128 + SIGABRT);
    EXPECT_NE(r.savedLog.find("PURE VIRTUAL FUNCTION WAS CALLED. THE PROGRAM WILL TERMINATE\n"),
              std::string::npos);
    EXPECT_NE(r.savedLog.find("  PURE_VIRTUAL_EXCEPTION at "), std::string::npos);
    EXPECT_NE(r.savedLog.find("  PureBase::Call in crash_test_helper.cpp.o\n"), std::string::npos)
        << r.savedLog;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(Dump(ReadAll(r.dumps[0])).code, PURE_VIRTUAL_EXCEPTION);
}

TEST_F(CrashHandlerTest, FatalExitWritesItsReportAndEndsWithItsCode) {
    Result r = Run({"fatal"});
    EXPECT_EQ(r.exit, 5);
    EXPECT_NE(r.savedLog.find("  INTERNAL_ERROR_ASSERTION at "), std::string::npos);
    EXPECT_EQ(r.dumps.size(), 1u);
    EXPECT_NE(r.messages.find("has encountered a problem"), std::string::npos);
}

// Reports 1 to 3 return; the fourth and fifth leave with the exception; then notices up to the 99th call.
TEST_F(CrashHandlerTest, DumpAndContinueIsBounded) {
    Result r = Run({"dumpandcontinue", "101"});
    EXPECT_EQ(r.exit, 0);
    std::string expected =
        "installed\nreturned 1\nreturned 2\nreturned 3\ncaught 4 0x1003\ncaught 5 0x1003\n";
    for (int i = 6; i <= 101; ++i)
        expected += "returned " + std::to_string(i) + "\n";
    EXPECT_EQ(r.trace, expected + "done\n");
    EXPECT_EQ(r.dumps.size(), 5u);
    EXPECT_EQ(CountOf(r.log, "  DUMP_AND_CONTINUE_EXCEPTION at "), 5u);
    EXPECT_EQ(CountOf(r.log, "DumpAndContinue was called but the printouts are disabled\n"), 94u);
    EXPECT_EQ(r.savedLog, "") << "the session log stays";
    EXPECT_EQ(r.messages, "") << "no message to the user";
    EXPECT_NE(r.log.find("  CrashScenario::CallDumpAndContinue in crash_test_helper.cpp.o\n"),
              std::string::npos)
        << r.log;
    for (const std::string& file : r.dumps)
        EXPECT_EQ(Dump(ReadAll(file)).type, kDumpWithIndirectMemory);
}

TEST_F(CrashHandlerTest, DumpAndContinueNeverWritesTheFullDump) {
    Result r = Run({"dumpandcontinue", "1"}, {"Qit_FullDump=yes"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.dumps.size(), 1u);
    EXPECT_TRUE(r.fullDumps.empty());
}

TEST_F(CrashHandlerTest, InvalidParameterHandlerReportsAndDisablesItself) {
    Result r = Run({"invalidparameter", "3"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(
        CountOf(r.log,
                "\n************************************************************\n\nINVALID PARAMETER WAS "
                "DETECTED.\n\n    More details are available in DEBUG build.\n\n    GENERATE DUMP FILE "
                "AND GENERATE CALL STACK PRINTOUTS.\n    TRY TO CONTINUE...\n"),
        3u);
    EXPECT_EQ(CountOf(r.log, "InvalidParameterHandler disabled\n"), 1u);
    EXPECT_EQ(r.dumps.size(), 3u);
}

} // namespace
