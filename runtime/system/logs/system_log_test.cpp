#include "runtime/system/logs/system_log.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/clock/clock_test_support.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/host/child_process_test_util.h"
#include "runtime/system/logs/event_log.h"
#include "runtime/system/logs/start_log.h"
#include "runtime/system/logs/system_variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using system_test::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::map<std::string, std::string>& ConfigTexts() {
    static std::map<std::string, std::string> texts;
    return texts;
}

const char* ConfigText(const char* key) {
    auto it = ConfigTexts().find(key);
    return it != ConfigTexts().end() ? it->second.c_str() : nullptr;
}

// A fixed local time, so that the records can be compared whole (and the process-wide time service is
// not created by these tests).
bool FixedLocalTime(LocalTimeParts* parts) {
    *parts = LocalTimeParts{2024, 2, 29, 13, 5, 7, 89};
    return true;
}

class LogFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool once = false;
        if (!once) {
            once = true;
            InitHeap();
            InitStrings();
            InitFiles();
        }
        char folder[] = "/tmp/syslog_testXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        ConfigTexts() = {
            {"SYSLOGFNAME ", dir_ + "/System.log"},
            {"SYSLOGSEVHDR", "Severity"},
            {"SYSLOGDATHDR", "Date"},
            {"SYSLOGTIMHDR", "Time"},
            {"SYSLOGCATHDR", "Category"},
            {"SYSLOGUSRHDR", "User"},
            {"SYSLOGDESHDR", "Description"},
            {"SYSLOGOPCAT ", "System operation"},
            {"SYSLOGVARCAT", "System variable"},
            {"SYSLOGCREENT", "Log created on node %1"},
            {"SYSLOGSTAENT", "System started"},
            {"SYSLOGSV1ENT", "Program set %1 to %2"},
            {"SYSLOGSV2ENT", "User set %1 to %2"},
        };
        SystemLogHooks hooks;
        hooks.configText = ConfigText;
        hooks.localNodeIdentifier = [] { return "NODE7"; };
        hooks.currentUser = [] { return "operator"; };
        SetSystemLogHooks(hooks);
        SetLocalTimeSource(FixedLocalTime);
        path_ = dir_ + "/System.log";
    }
    void TearDown() override {
        CloseSystemLog();
        CloseStartLog();
        CloseEventLog();
        SetSystemLogHooks(SystemLogHooks{});
        SetLocalTimeSource(nullptr);
        std::string cmd = "chmod -R u+w " + dir_ + " && rm -rf " + dir_;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    bool Writable(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(LogFilesTest, SystemLogStartsWithHeaderCreationAndStartEntriesAndStaysReadOnly) {
    InitSystemLog();
    const std::vector<std::string> lines = Lines(ReadFile(path_));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Severity\tDate\tTime\tCategory\tUser\tDescription");
    const std::vector<std::string> created = Fields(lines[1]);
    ASSERT_EQ(created.size(), 6u);
    EXPECT_EQ(created[0], "I");
    EXPECT_EQ(created[1], "2024-02-29");
    EXPECT_EQ(created[2], "13:05:07");
    EXPECT_EQ(created[3], "System operation");
    EXPECT_EQ(created[4], "operator");
    EXPECT_EQ(created[5], "Log created on node NODE7");
    EXPECT_EQ(Fields(lines[2])[5], "System started");
    EXPECT_FALSE(Writable(path_)) << "read-only while closed";

    // A later record reopens it, appends, and closing makes it read-only again.
    WriteSystemLog(3, 9, "odd category");
    WriteSystemLog(2, kSysLogSystemOperation, "an error");
    WriteSystemLog(1, kSysLogSystemOperation, "a warning");
    EXPECT_TRUE(Writable(path_));
    CloseSystemLog();
    EXPECT_FALSE(Writable(path_));
    const std::vector<std::string> more = Lines(ReadFile(path_));
    ASSERT_EQ(more.size(), 6u);
    EXPECT_EQ(Fields(more[3])[0], "I");
    EXPECT_EQ(Fields(more[3])[3], " ");
    EXPECT_EQ(Fields(more[4])[0], "E");
    EXPECT_EQ(Fields(more[5])[0], "W");
}

TEST_F(LogFilesTest, ProgramChangesCanBeSwitchedOffButManualChangesStay) {
    InitSystemLog();
    static int serial = 0;
    const std::string name = "SysLogVar" + std::to_string(++serial);
    DefineSysVarInt(name.c_str(), 1, 0, 100);
    int32_t status = 0;
    SetSysVarValue(name.c_str(), 2, &status);
    SetSysVarValue(name.c_str(), 2, &status); // no change: nothing logged
    SetSysVarBool("SysLogSysVarPrgInLog", false, &status);
    SetSysVarValue(name.c_str(), 3, &status);
    CString text = "4";
    bool changed = false;
    int32_t result = 0;
    SetSysVarFromText(name.c_str(), text, &changed, &result);
    SetSysVarBool("SysLogSysVarPrgInLog", true, &status);
    CloseSystemLog();
    const std::string log = ReadFile(path_);
    EXPECT_THAT(log, ::testing::HasSubstr("Program set " + name + " to 2"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("to 3")));
    EXPECT_THAT(log, ::testing::HasSubstr("User set " + name + " to 4"));
    size_t twos = 0;
    for (size_t at = log.find(name + " to 2"); at != std::string::npos;
         at = log.find(name + " to 2", at + 1)) {
        ++twos;
    }
    EXPECT_EQ(twos, 1u);
}

TEST_F(LogFilesTest, DateAndTimeFollowTheirLayoutVariables) {
    InitSystemLog();
    int32_t status = 0;
    SetSysVarString("DatePresFormat", "DD.MM.YYYY", &status);
    SetSysVarString("TimeOfDayPresFormat", "HH.MI", &status);
    WriteSystemLogAndClose(0, kSysLogSystemOperation, "layouts");
    const std::vector<std::string> lines = Lines(ReadFile(path_));
    SetSysVarString("DatePresFormat", "YYYY-MM-DD", &status);
    SetSysVarString("TimeOfDayPresFormat", "HH:MI:SS", &status);
    CloseSystemLog();
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> fields = Fields(lines.back());
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[1], "29.02.2024");
    EXPECT_EQ(fields[2], "13.05");
    EXPECT_EQ(fields[5], "layouts");
}

TEST_F(LogFilesTest, SystemLogWithoutAFileNameWritesNothing) {
    ConfigTexts().erase("SYSLOGFNAME ");
    InitSystemLog();
    WriteSystemLog(0, kSysLogSystemOperation, "lost");
    EXPECT_STREQ(GetSystemLogName(), "");
    EXPECT_FALSE(access(path_.c_str(), F_OK) == 0);
}

TEST_F(LogFilesTest, PlaceholdersFillLowestNumberFirst) {
    char text[64] = "b=%2 a=%1 c=%1";
    FillLowestPlaceholder(text, sizeof text, "x");
    EXPECT_STREQ(text, "b=%2 a=x c=%1");
    FillLowestPlaceholder(text, sizeof text, "y");
    FillLowestPlaceholder(text, sizeof text, "z");
    EXPECT_STREQ(text, "b=z a=x c=y");
    FillLowestPlaceholder(text, sizeof text, "none left");
    EXPECT_STREQ(text, "b=z a=x c=y");
}

TEST_F(LogFilesTest, StartLogLinesSeparatorAndWrappedTexts) {
    const std::string path = dir_ + "/startlog.txt";
    setenv("startlog", path.c_str(), 1);
    StartLogOpen();
    ASSERT_TRUE(IsStartLogOpen());
    StartLogWrite("Build", "Step one");
    StartLogSeparator();
    pStringHolder longText(std::string(160, 'x').c_str());
    StartLogIndented(longText.Get(), false);
    pStringHolder sentence("A short line.");
    StartLogIndented(sentence.Get(), true);
    StartLogIndentedText("plain", false);
    CloseStartLog();
    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "2024-02-29 13:05:07.089 (StartLog) - Logfile created.");
    EXPECT_EQ(lines[1], "2024-02-29 13:05:07.089 (Build) - Step one");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], std::string(80, '#'));
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "   " + std::string(77, 'x'));
    EXPECT_EQ(lines[6], "   " + std::string(77, 'x'));
    EXPECT_EQ(lines[7], "   " + std::string(6, 'x'));
    EXPECT_EQ(lines[8], "*  A short line.");
    EXPECT_EQ(lines[9], "   plain");
}

TEST_F(LogFilesTest, StartLogPiecesBreakAtBlanksAndFullStops) {
    struct Piece {
        std::string text;
    };
    auto split = [](const std::string& text) {
        std::vector<std::string> pieces;
        SplitStartLogLines(
            text.c_str(), 20,
            [](const char* line, int length, void* context) {
                static_cast<std::vector<std::string>*>(context)->emplace_back(line,
                                                                              static_cast<size_t>(length));
            },
            &pieces);
        return pieces;
    };
    EXPECT_THAT(split("one two three four five six"),
                ::testing::ElementsAre("one two three four", "five six"));
    EXPECT_THAT(split("a verylongwordhere.andmore text"),
                ::testing::ElementsAre("a verylongwordhere.", "andmore text"));
    EXPECT_THAT(split("line\rnext"), ::testing::ElementsAre("line", "next"));
}

TEST_F(LogFilesTest, StartLogThatCannotBeCreatedIsReportedAndSilent) {
    setenv("startlog", (dir_ + "/missing/folder/startlog.txt").c_str(), 1);
    ::testing::internal::CaptureStdout();
    StartLogOpen();
    StartLogWrite("Build", "goes nowhere");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(IsStartLogOpen());
    EXPECT_THAT(out, ::testing::HasSubstr("STARTLOG : Not able to open StartLog file."));
}

TEST_F(LogFilesTest, EventLogWritesNothingWhileOffAndColumnsWhileOn) {
    const std::string path = dir_ + "/events.dat";
    setenv("eventlog.dat", path.c_str(), 1);
    InitSystemVariables();
    int32_t status = 0;
    SetSysVarBool("EventLogOn", false, &status);
    SetSysVarBool("EventLogFileOn", true, &status);
    SetSysVarBool("EventLogScreenOn", true, &status);
    InitEventLog();
    ::testing::internal::CaptureStdout();
    EventLogBegin("ignored", nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(access(path.c_str(), F_OK) == 0);
    EXPECT_THAT(out, ::testing::Not(::testing::HasSubstr("ignored")));

    SetSysVarBool("EventLogOn", true, &status);
    SetSysVarBool("EventLogScreenOn", false, &status);
    InitEventLog();
    EventCounters counters{-1, -1.0f, -1};
    EventLogBegin("first event", &counters);
    EventLogBegin(std::string(40, 'L').c_str(), nullptr);
    EXPECT_GE(counters.elapsedMs, 0);
    EXPECT_EQ(counters.pageFaults, 0);
    EventCounters last{};
    EventLogLastCounters(&last);
    EXPECT_GE(last.elapsedMs, counters.elapsedMs);
    SetSysVarBool("EventLogOn", false, &status);
    EventLogBegin("closes the file", nullptr);
    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "                   EVENT LOG FILE");
    EXPECT_EQ(lines[1], "2024-02-29-13:05:07");
    EXPECT_EQ(lines[2], " CpuTime  PageFaults    Time    Delta    Local     Event");
    // Four 9-character columns, one blank of indentation, the local column, three blanks.
    EXPECT_THAT(lines[3],
                ::testing::MatchesRegex(" +[0-9]+\\.[0-9]{2} +0 +[0-9]+ +[0-9]+\\.[0-9]{2}  +0\\.00   "
                                        "begin first event"));
    EXPECT_EQ(lines[3].find("begin"), 48u + 1u);
    // The second event is indented by two more; its 40 characters do not fit in 80 - 48 - 3.
    EXPECT_EQ(lines[4].find("begin"), 48u + 3u);
    EXPECT_EQ(lines[4].substr(lines[4].find("begin") + 6), std::string(29, 'L'));
    EXPECT_EQ(lines[5], std::string(48 + 3, ' ') + std::string(11, 'L'));
    EXPECT_EQ(lines[6], "                   FILE CLOSED BY USER");
    SetSysVarBool("EventLogScreenOn", true, &status);
}

// Its lines start as WriteWarning starts them, which creates the process-wide clock: in a process of
// its own.
TEST_F(LogFilesTest, TaggedLinesCarryBothTags) {
    InFreshProcess([] {
        ::testing::internal::CaptureStdout();
        LogTagged(1, "Online", "Ctrl1", "value %d", 42);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, ::testing::StartsWith("W "));
        EXPECT_THAT(out, ::testing::EndsWith("[Online/Ctrl1] value 42\n"));
    });
}

} // namespace
