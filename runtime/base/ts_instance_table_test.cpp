#include "runtime/base/ts_instance_table.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "runtime/base/cstring.h"

namespace {

constexpr int kReplyTimeoutMs = 20000;
constexpr int32_t kNoReply = -1000;

std::string LoginUserName() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "";
}

// Another instance of the system: a forked process that starts with a fresh process state, optionally
// in a login session of its own, and runs table operations on command.
class Instance {
public:
    explicit Instance(bool ownSession) {
        int toChild[2];
        int fromChild[2];
        EXPECT_EQ(pipe(toChild), 0);
        EXPECT_EQ(pipe(fromChild), 0);
        out_ = std::tmpfile();
        std::fflush(stdout);
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            dup2(fileno(out_), 1);
            if (ownSession)
                setsid();
            ts_table_detail::ResetProcessState();
            Serve(toChild[0], fromChild[1]);
        }
        close(toChild[0]);
        close(fromChild[1]);
        commands_ = toChild[1];
        replies_ = fromChild[0];
    }
    ~Instance() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(commands_);
        close(replies_);
        std::fclose(out_);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    pid_t Pid() const { return pid_; }

    int32_t Ask(char command) {
        if (write(commands_, &command, 1) != 1)
            return kNoReply;
        pollfd p{replies_, POLLIN, 0};
        if (poll(&p, 1, kReplyTimeoutMs) != 1)
            return kNoReply;
        int32_t reply = kNoReply;
        if (read(replies_, &reply, sizeof reply) != static_cast<ssize_t>(sizeof reply))
            return kNoReply;
        return reply;
    }
    int32_t Number() { return Ask('n'); }

    // Ends the process (after releasing its entry, or killed without) and gives what it printed.
    std::string End(bool release) {
        if (release) {
            EXPECT_EQ(Ask('r'), 0);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return Printed();
    }
    std::string Printed() const {
        std::string text;
        char buffer[512];
        off_t offset = 0;
        ssize_t n;
        while ((n = pread(fileno(out_), buffer, sizeof buffer, offset)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
            offset += n;
        }
        return text;
    }

private:
    [[noreturn]] static void Serve(int commands, int replies) {
        char command;
        while (read(commands, &command, 1) == 1) {
            int32_t reply = 0;
            switch (command) {
            case 'i':
                InitTerminalServerTable();
                break;
            case 'n':
                reply = GetTerminalSessionNumber();
                break;
            case 's':
                reply = SameUserRunning() ? 1 : 0;
                break;
            case 'c':
                reply = static_cast<int32_t>(CountUsedTerminalEntries());
                break;
            case 'a':
                reply = static_cast<int32_t>(CheckTerminalServerAdmission());
                break;
            case 'l':
                reply = ts_table_detail::LockTable() ? 1 : 0;
                break;
            case 'r':
                ReleaseTerminalSessionEntry();
                break;
            default:
                reply = kNoReply;
            }
            std::fflush(stdout);
            if (write(replies, &reply, sizeof reply) != static_cast<ssize_t>(sizeof reply))
                break;
        }
        _exit(0);
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int replies_ = -1;
    FILE* out_ = nullptr;
};

class TerminalTableTest : public testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        name_ = "/tav_test_ts_" + std::to_string(getpid()) + "_" + std::to_string(++serial);
        shm_unlink(name_.c_str());
        ts_table_detail::SetTableName(name_.c_str());
        ts_table_detail::ResetProcessState();
        setenv("Tav_SimulatedTerminalServer", "yes", 1);
        unsetenv("Tav_MaxNoOfSessionsOnTerminalServer");
    }
    void TearDown() override {
        ts_table_detail::ResetProcessState();
        if (raw_ != nullptr)
            munmap(raw_, kTerminalTableSize);
        shm_unlink(name_.c_str());
        ts_table_detail::SetTableName(nullptr);
        unsetenv("Tav_SimulatedTerminalServer");
        unsetenv("Tav_MaxNoOfSessionsOnTerminalServer");
    }

    // The table as any other program sees it: the fixed layout at offset 0 of the object.
    TerminalTableEntry* Raw() {
        if (raw_ == nullptr) {
            const int fd = shm_open(name_.c_str(), O_RDWR | O_CREAT, 0666);
            EXPECT_GE(fd, 0);
            struct stat st {};
            fstat(fd, &st);
            const bool fresh = st.st_size == 0;
            EXPECT_EQ(ftruncate(fd, kTerminalTableSize), 0);
            void* view = mmap(nullptr, kTerminalTableSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            close(fd);
            EXPECT_NE(view, MAP_FAILED);
            raw_ = static_cast<TerminalTableEntry*>(view);
            if (fresh) {
                for (int i = 0; i < kTerminalTableEntries; ++i)
                    raw_[i] = TerminalTableEntry{kFreeTerminalSession, 0, {}};
            }
        }
        return raw_;
    }
    // An entry of a process that runs: this test process, in its own session.
    void Occupy(int index, const char* user) {
        TerminalTableEntry& e = Raw()[index];
        e.session = static_cast<uint32_t>(getsid(0));
        e.process = static_cast<uint32_t>(getpid());
        std::snprintf(e.userName, sizeof e.userName, "%s", user);
    }

    std::string name_;
    TerminalTableEntry* raw_ = nullptr;
};

TEST_F(TerminalTableTest, NotATerminalServerWithoutTheSetting) {
    unsetenv("Tav_SimulatedTerminalServer");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(IsTerminalServer());
    EXPECT_TRUE(IsConsoleSession());
    EXPECT_EQ(CurrentTerminalSessionId(), 0u);
    CString name("kept");
    CurrentTerminalUserName(name);
    EXPECT_STREQ(name.GetString(), "kept");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TerminalTableTest, SimulatedSettingIsDecidedOncePerProcess) {
    struct Case {
        const char* setting;
        bool simulated;
    };
    for (Case c : {Case{"yes", true}, Case{"YES", true}, Case{"yEs", true}, Case{"no", false},
                   Case{"", false}, Case{"yes ", false}, Case{"1", false}}) {
        ts_table_detail::ResetProcessState();
        setenv("Tav_SimulatedTerminalServer", c.setting, 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(IsTerminalServer(), c.simulated) << c.setting;
        setenv("Tav_SimulatedTerminalServer", c.simulated ? "no" : "yes", 1);
        EXPECT_EQ(IsTerminalServer(), c.simulated) << c.setting; // cached
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  c.simulated ? "Running on a simulated Terminal Server\n" : "")
            << c.setting;
    }
    ts_table_detail::ResetProcessState();
    setenv("Tav_SimulatedTerminalServer", "Yes", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(CurrentTerminalSessionId(), static_cast<uint32_t>(getsid(0)));
    EXPECT_EQ(IsConsoleSession(), getsid(0) <= 1);
    CString name("before");
    CurrentTerminalUserName(name);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(name.GetString()), LoginUserName());
}

TEST_F(TerminalTableTest, RemoteSessionsTakeNumbersFromOne) {
    Instance first(true);
    Instance second(true);
    EXPECT_EQ(first.Number(), 1); // entry 0 is kept for the console session
    EXPECT_EQ(second.Number(), 2);
    EXPECT_EQ(first.Number(), 1); // cached
    EXPECT_EQ(second.Ask('c'), 2);

    const TerminalTableEntry* raw = Raw();
    EXPECT_EQ(raw[0].session, kFreeTerminalSession);
    EXPECT_EQ(raw[0].process, 0u);
    EXPECT_EQ(raw[1].session, static_cast<uint32_t>(first.Pid())); // a session leader's id is its pid
    EXPECT_EQ(raw[1].process, static_cast<uint32_t>(first.Pid()));
    EXPECT_EQ(std::string(raw[1].userName), LoginUserName());
    EXPECT_EQ(raw[2].process, static_cast<uint32_t>(second.Pid()));
    EXPECT_EQ(raw[3].session, kFreeTerminalSession);

    // The same user in another process; a process's own entry does not count.
    EXPECT_EQ(first.Ask('s'), 1);
    EXPECT_EQ(first.Ask('a'), static_cast<int32_t>(TerminalServerAdmission::SameUserRunning));
    std::string printed = second.End(true);
    EXPECT_NE(printed.find("Running on a simulated Terminal Server\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Releasing shared terminal server memory for index 2.\n"), std::string::npos)
        << printed;
    EXPECT_EQ(Raw()[2].session, kFreeTerminalSession);
    EXPECT_EQ(Raw()[2].userName[0], '\0');
    EXPECT_EQ(first.Ask('s'), 0);
    EXPECT_EQ(first.Ask('a'), static_cast<int32_t>(TerminalServerAdmission::Accept));

    Instance third(true);
    EXPECT_EQ(third.Number(), 2);
    EXPECT_EQ(first.Ask('c'), 2);
    // A release when the entry is gone already.
    EXPECT_EQ(third.Ask('r'), 0);
    printed = third.End(true);
    EXPECT_NE(printed.find("Unique number for terminal sessions not found.\n"), std::string::npos) << printed;
}

// Without a terminal server every instance records session 0 and no user name.
TEST_F(TerminalTableTest, WithoutTerminalServerEntryZeroIsUsed) {
    unsetenv("Tav_SimulatedTerminalServer");
    Instance first(true);
    EXPECT_EQ(first.Number(), 0);
    EXPECT_EQ(Raw()[0].session, 0u);
    EXPECT_EQ(Raw()[0].process, static_cast<uint32_t>(first.Pid()));
    EXPECT_EQ(Raw()[0].userName[0], '\0');
    Instance second(false);
    EXPECT_EQ(second.Ask('i'), 0);
    EXPECT_EQ(second.Ask('c'), 1); // the equal (empty) user name held the claim back at start-up
    EXPECT_EQ(second.Ask('s'), 1);
    EXPECT_EQ(second.Number(), 1);
    std::string printed = first.End(true);
    EXPECT_NE(printed.find("Releasing shared terminal server memory for index 0.\n"), std::string::npos)
        << printed;
}

// A process that dies holding an entry and the table's lock blocks nobody; the next start frees it.
TEST_F(TerminalTableTest, DeadHolderIsCleanedUpAtTheNextStart) {
    Instance survivor(true);
    EXPECT_EQ(survivor.Number(), 1);
    {
        Instance crashed(true);
        EXPECT_EQ(crashed.Number(), 2);
        EXPECT_EQ(crashed.Ask('l'), 1);
        crashed.End(false);
    }
    EXPECT_EQ(Raw()[2].session != kFreeTerminalSession, true);
    Instance next(true);
    EXPECT_EQ(next.Ask('i'), 0);
    EXPECT_EQ(next.Number(), 2);
    EXPECT_EQ(Raw()[2].process, static_cast<uint32_t>(next.Pid()));
    std::string printed = next.Printed();
    EXPECT_NE(printed.find("Resetting shared terminal server memory for index 2 during startup.\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("index 1 during startup"), std::string::npos) << printed;
    EXPECT_EQ(survivor.Ask('c'), 2);
}

TEST_F(TerminalTableTest, FullTableGivesNoNumber) {
    for (int i = 1; i < kTerminalTableEntries; ++i)
        Occupy(i, "someone");
    Instance remote(true);
    EXPECT_EQ(remote.Number(), -1); // entry 0 is free but kept for the console session
    EXPECT_EQ(remote.Ask('c'), kTerminalTableEntries - 1);
    EXPECT_EQ(remote.Ask('a'), static_cast<int32_t>(TerminalServerAdmission::TooManySessions));
    std::string printed = remote.End(false);
    EXPECT_NE(printed.find("Failed to get unique number for terminal sessions.\n"), std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("Resetting"), std::string::npos) << printed; // the holders run
    EXPECT_EQ(Raw()[0].session, kFreeTerminalSession);
}

TEST_F(TerminalTableTest, AdmissionLimitFromTheSetting) {
    for (int i = 1; i <= 11; ++i)
        Occupy(i, "someone");
    {
        Instance remote(true); // claims the 12th entry: 12 in use is more than 10 + 1
        EXPECT_EQ(remote.Ask('a'), static_cast<int32_t>(TerminalServerAdmission::TooManySessions));
    }
    setenv("Tav_MaxNoOfSessionsOnTerminalServer", "11", 1);
    {
        Instance remote(true);
        EXPECT_EQ(remote.Ask('a'), static_cast<int32_t>(TerminalServerAdmission::Accept));
    }
    std::string shouted = LoginUserName();
    for (char& ch : shouted)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Occupy(15, shouted.c_str());
    {
        Instance remote(true);
        EXPECT_EQ(remote.Ask('s'), 1); // letter case ignored
        EXPECT_EQ(remote.Ask('a'), static_cast<int32_t>(TerminalServerAdmission::SameUserRunning));
    }
}

TEST_F(TerminalTableTest, SessionLimitSetting) {
    struct Case {
        const char* setting;
        int32_t limit;
    };
    for (Case c : {Case{nullptr, 10}, Case{"0", 10}, Case{"-3", 10}, Case{"abc", 10}, Case{"5", 5},
                   Case{"25", 25}, Case{"7 sessions", 7}}) {
        if (c.setting != nullptr)
            setenv("Tav_MaxNoOfSessionsOnTerminalServer", c.setting, 1);
        else
            unsetenv("Tav_MaxNoOfSessionsOnTerminalServer");
        EXPECT_EQ(MaxSessionsOnTerminalServer(), c.limit) << (c.setting ? c.setting : "(missing)");
    }
}

// A table that cannot be created leaves the process without terminal-server accounting.
TEST_F(TerminalTableTest, NoTableNoNumber) {
    ts_table_detail::SetTableName("/no/such/table");
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetTerminalSessionNumber(), -1);
    EXPECT_EQ(CountUsedTerminalEntries(), 0u);
    EXPECT_FALSE(SameUserRunning());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Failed to create file mapping object for terminal session. Error code = "),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\n\nFailed to get unique number for terminal sessions.\n"), std::string::npos)
        << printed;
    EXPECT_EQ(ts_table_detail::MappedEntries(), nullptr);
}

} // namespace
