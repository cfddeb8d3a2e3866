#include "source/DataLayer/cc_objects/Base/config_file.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/heap.h"
#include "runtime/system/host/child_process_test_util.h"
#include "runtime/system/text/color_table.h"
#include "runtime/system/text/small_helpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using config_detail::OpenConfigFile;

class ConfigFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitHeap();
        InitStrings();
    }
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_config_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ASSERT_EQ(::mkdir((root_ + "/data").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((root_ + "/bin").c_str(), 0700), 0);
    }
    void TearDown() override {
        CloseConfig();
        std::string command = "rm -rf '" + root_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    void Write(const std::string& name, const std::string& text) {
        FILE* file = std::fopen((root_ + "/data/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    bool Open(const char* language = "ENU") {
        return OpenConfigFile((root_ + "/bin/tavrin").c_str(), language);
    }
    // The section's first text; "<missing>" when the section is not there.
    std::string Text(const char* section) {
        pString text = nullptr;
        GetConfigText(section, &text);
        if (!text)
            return "<missing>";
        std::string result(StringTextPtr(text), StringLength(text));
        DeleteString(&text);
        return result;
    }
    std::string root_;
};

TEST_F(ConfigFileTest, SectionsAreFoundByNameInAnyCaseAndOrder) {
    Write("config_enu", "! texts\n"
                        ".TASKSX\n"
                        " wrong one\n"
                        ".tasks and a remark\n"
                        " the tasks\n"
                        "\n"
                        ".SYSLOGFNAME\tlog file\n"
                        " System.log\n"
                        ".LAST\n"
                        " last\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("SYSLOGFNAME "), "System.log");
    // Above the current position: found after one wrap.
    EXPECT_EQ(Text("TASKS"), "the tasks");
    EXPECT_EQ(Text("LAST"), "last");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Text("MISSING"), "<missing>");
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Config section MISSING not found"),
              std::string::npos);
    // The failed search left the file where it was: the next search still works.
    EXPECT_EQ(Text("TASKSX"), "wrong one");
}

TEST_F(ConfigFileTest, ValuesKeepTheirBlanksAndEscapes) {
    Write("config_enu", ".BLANK\n"
                        "  two blanks\n"
                        ".RETURN\n"
                        " a\\n b\n"
                        ".TAB\n"
                        " a\\tb\\\\c\\x\n"
                        ".CONTINUED\n"
                        " a\\\n"
                        "! a comment between\n"
                        " b\n"
                        ".END\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("BLANK"), " two blanks");
    EXPECT_EQ(Text("RETURN"), "a\rb");
    EXPECT_EQ(Text("TAB"), "a\tb\\cx");
    EXPECT_EQ(Text("CONTINUED"), "ab");
}

TEST_F(ConfigFileTest, ReadingWalksTheDataLinesOfOneSection) {
    Write("config_enu", ".LIST\n"
                        " one\n"
                        "\tbad line\n"
                        " two\n"
                        ".NEXT\n"
                        " other\n");
    ASSERT_TRUE(Open());
    uint8_t found = 0;
    FindConfigSection("LIST", &found);
    ASSERT_EQ(found, 1);
    pString first = nullptr;
    NextConfigLine();
    ReadConfigTextAlloc(&first);
    ::testing::internal::CaptureStdout();
    pString second = nullptr;
    NextConfigLine();
    ReadConfigTextAlloc(&second);
    std::string warning = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(warning.find("   - Line with non-blank first character skipped:\n<TAB>bad line\n"),
              std::string::npos)
        << warning;
    EXPECT_STREQ(StringCharacters(first), "one");
    EXPECT_STREQ(StringCharacters(second), "two");
    // The next header ends the section.
    NextConfigLine();
    ::testing::internal::CaptureStdout();
    pString beyond = nullptr;
    ReadConfigTextAlloc(&beyond);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Attempt to read beyond config section LIST"),
              std::string::npos);
    EXPECT_EQ(StringLength(beyond), 0);
    DeleteString(&first);
    DeleteString(&second);
    DeleteString(&beyond);
}

// A file with damaged lines still gives every sound value, and each damaged line is reported with
// the number it has in the file.
TEST_F(ConfigFileTest, DamagedLinesAreReportedByNumberAndTheRestLoads) {
    Write("config_enu", ".LIST\n"      // 1
                        " one\n"       // 2
                        "\tbad\n"      // 3
                        "x also bad\n" // 4
                        " two\n"       // 5
                        ".NUMBERS\n"   // 6
                        "#garbage\n"   // 7
                        " 42 rest\n"   // 8
                        ".REAL\n"      // 9
                        " 2.5\n");     // 10
    ASSERT_TRUE(Open());
    uint8_t found = 0;
    std::vector<std::string> texts;
    ::testing::internal::CaptureStdout();
    FindConfigSection("LIST", &found);
    for (int i = 0; i < 2; ++i) {
        pString text = nullptr;
        NextConfigLine();
        ReadConfigTextAlloc(&text);
        texts.emplace_back(StringTextPtr(text), StringLength(text));
        DeleteString(&text);
    }
    const int32_t number = GetConfigInt("NUMBERS");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(number, 42);
    EXPECT_FLOAT_EQ(GetConfigFloat("REAL"), 2.5F);
    const std::string file = root_ + "/data/config_enu";
    for (const auto& [line, number] :
         std::vector<std::pair<std::string, int>>{{"<TAB>bad", 3}, {"x also bad", 4}, {"#garbage", 7}})
        EXPECT_NE(
            log.find("skipped:\n" + line + "\n   - " + file + ", line " + std::to_string(number) + "\n"),
            std::string::npos)
            << log;
}

TEST_F(ConfigFileTest, NumbersCharactersAndTextsIntoGivenStrings) {
    Write("config_enu", ".INT\n"
                        " -17\n"
                        ".NOINT\n"
                        " none\n"
                        ".CHARS\n"
                        " a\\tb\\\n"
                        " c\n"
                        ".TEXT\n"
                        " " +
                            std::string(20, 'y') + "\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(GetConfigInt("INT"), -17);
    EXPECT_EQ(GetConfigInt("NOINT"), 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetConfigInt("MISSING"), 0);
    EXPECT_EQ(GetConfigFloat("MISSING"), 0.0F);
    ::testing::internal::GetCapturedStdout();

    uint8_t found = 0;
    FindConfigSection("CHARS", &found);
    NextConfigLine();
    std::string chars;
    for (char c = 1; c != 0;) {
        ReadConfigChar(&c);
        if (c != 0)
            chars += c;
    }
    EXPECT_EQ(chars, "a\tbc");

    pString none = nullptr;
    GetConfigTextIfSet("TEXT", &none);
    EXPECT_EQ(none, nullptr);
    pString ten = __NewString(0, 10);
    pString kept = ten;
    GetConfigTextIfSet("TEXT", &ten);
    EXPECT_EQ(ten, kept);
    EXPECT_EQ(std::string(StringTextPtr(ten), StringLength(ten)), std::string(10, 'y'));
    DeleteString(&ten);
}

TEST_F(ConfigFileTest, LongTextsAreCutAt999Characters) {
    Write("config_enu", ".LONG\n " + std::string(1200, 'x') + "\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("LONG"), std::string(999, 'x'));
}

TEST_F(ConfigFileTest, TheEnglishFileStandsInForAMissingLanguage) {
    Write("config_enu", ".WHICH\n english\n");
    ASSERT_TRUE(Open("DEU"));
    EXPECT_EQ(Text("WHICH"), "english");
    Write("config_deu", ".WHICH\n deutsch\n");
    ASSERT_TRUE(Open("DEU"));
    EXPECT_EQ(Text("WHICH"), "deutsch");
    EXPECT_EQ(std::string(config_detail::ConfigFileName()), root_ + "/data/config_deu");
}

TEST_F(ConfigFileTest, TheSystemServicesReadThroughTheSameFile) {
    Write("config_enu", ".COLORS\n"
                        " 2\n"
                        " 7 120 0.5 1\n"
                        ".SIMPLENAMES\n"
                        " first\n"
                        " second\n"
                        ".OTHER\n"
                        " x\n");
    ASSERT_TRUE(Open());
    ConfigFileReader* system = GetConfigFileReader();
    ASSERT_NE(system, nullptr);
    // Positioned at the first data line, for formatted reads.
    ASSERT_TRUE(system->FindConfigSection("COLORS      "));
    int count = 0, index = 0;
    ASSERT_EQ(std::fscanf(system->ConfigFileStream(), "%d", &count), 1);
    EXPECT_EQ(count, 2);
    system->NextConfigLine();
    ASSERT_EQ(std::fscanf(system->ConfigFileStream(), "%d", &index), 1);
    EXPECT_EQ(index, 7);
    // Text values line by line, nil at the section's end.
    ASSERT_TRUE(system->FindConfigSection("SIMPLENAMES "));
    std::vector<std::string> names;
    while (pString line = system->ReadConfigTextAlloc()) {
        names.emplace_back(StringTextPtr(line), StringLength(line));
        DeleteString(&line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(system->FindConfigSection("NONE"));
    ::testing::internal::GetCapturedStdout();
    CloseConfig();
    EXPECT_EQ(GetConfigFileReader(), nullptr);
}

// The late step of start-up starts the session's reads at the top of the file, and opens it again when
// it was closed since.
TEST_F(ConfigFileTest, TheReaderStepStartsAtTheTopAndReopens) {
    Write("config_enu", ".FIRST\n one\n.SECOND\n two\n");
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text("SECOND"), "two");
    OpenConfigFileReader();
    ASSERT_NE(GetConfigFileReader(), nullptr);
    EXPECT_EQ(std::ftell(ConfigFileStream()), 0);
    CloseConfig();
    EXPECT_EQ(ConfigFileStream(), nullptr);
    OpenConfigFileReader();
    ASSERT_NE(ConfigFileStream(), nullptr);
    EXPECT_NE(GetConfigFileReader(), nullptr);
    EXPECT_EQ(Text("FIRST"), "one");
}

TEST_F(ConfigFileTest, NoFileNoReader) {
    EXPECT_FALSE(Open());
    EXPECT_EQ(ConfigFileStream(), nullptr);
    EXPECT_EQ(Text("ANY"), "<missing>");
}

} // namespace

namespace {

// Runs the reads in a child with a time limit: a search that never ends fails the test instead of
// hanging it. The child's exit code, 128 + SIGALRM for a hang.
template <class Body> int WithinSeconds(unsigned seconds, Body body) {
    return system_test::InChild([&] {
        ::alarm(seconds);
        body();
    });
}

// What the colour table reads at start-up: a count, then one line per entry read with formatted
// input (which takes lines without the reader counting them), then the simple names.
bool ReadLikeTheSystemServices(ConfigFileReader* system) {
    if (system->FindConfigSection("COLORS      ")) {
        FILE* stream = system->ConfigFileStream();
        int count = 0;
        if (std::fscanf(stream, "%d", &count) == 1) {
            for (int i = 0; i < count && i < 300 && !std::feof(stream); ++i) {
                system->NextConfigLine();
                float values[4];
                if (std::fscanf(stream, "%g%g%g%g", &values[0], &values[1], &values[2], &values[3]) != 4)
                    continue;
            }
        }
    }
    bool names = system->FindConfigSection("SIMPLENAMES ");
    while (pString line = system->ReadConfigTextAlloc())
        DeleteString(&line);
    return names;
}

} // namespace

TEST_F(ConfigFileTest, SearchesFromTheEndOfTheFileEnd) {
    std::string shipped;
    {
        std::ifstream in(TAVRIN_SHIPPED_CONFIG);
        std::stringstream text;
        text << in.rdbuf();
        shipped = text.str();
    }
    ASSERT_NE(shipped.find(".SIMPLENAMES"), std::string::npos);
    struct Case {
        const char* what;
        std::string text;
        bool names;
    } cases[] = {
        // The colour count promises more lines than there are: the read ends at the end of the file.
        {"a short colour table", ".COLORS\n 2\n 0 0 0 0\n", false},
        {"the shipped file", shipped, true},
        {"names last, no final line feed", ".COLORS\n 1\n 0 0 0 0\n.SIMPLENAMES\n bool", true},
    };
    for (const Case& c : cases) {
        Write("config_enu", c.text);
        int code = WithinSeconds(20, [&] {
            ::testing::internal::CaptureStdout();
            ASSERT_TRUE(Open());
            ConfigFileReader* system = GetConfigFileReader();
            EXPECT_EQ(ReadLikeTheSystemServices(system), c.names);
            // From the end of the file: a missing section ends the search, a present one is found.
            EXPECT_FALSE(system->FindConfigSection("MISSING"));
            EXPECT_FALSE(system->FindConfigSection("MISSING"));
            EXPECT_TRUE(system->FindConfigSection("COLORS"));
            EXPECT_TRUE(system->FindConfigSection("COLORS"));
            ::testing::internal::GetCapturedStdout();
        });
        EXPECT_EQ(code, 0) << c.what;
    }
}

// The colour table reads its section through this reader: a count far beyond the table in a file of
// 26 bytes reads to the section's end at once, with one warning for the count and nothing per line.
TEST_F(ConfigFileTest, TheColorTableReadsToTheEndOfItsSectionWhateverItsCount) {
    const struct {
        std::string file;
        bool warned;
    } cases[] = {
        {".COLORS\n 2147483647\n.NEXT\n", true},
        {".COLORS\n 1000000\n 12 0 0.5 1.0\n.NEXT\n", true},
        {".COLORS\n 3\n 12 0 0.5 1.0\n", false},
    };
    ASSERT_EQ(cases[0].file.size(), 26u);
    for (const auto& c : cases) {
        Write("config_enu", c.file);
        // The log goes to a file of at most a megabyte: a reader that runs on cannot fill the disk.
        const std::string logFile = root_ + "/colors.log";
        int code = WithinSeconds(20, [&] {
            ASSERT_TRUE(Open());
            ASSERT_NE(std::freopen(logFile.c_str(), "w", stdout), nullptr);
            const struct rlimit limit = {1 << 20, 1 << 20};
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            ::signal(SIGXFSZ, SIG_IGN);
            InitColorTable();
        });
        const std::string log = system_test::ReadFile(logFile);
        EXPECT_EQ(log.find("COLORS section gives") != std::string::npos, c.warned) << log.substr(0, 1000);
        for (const char* perLine : {"color line", "color index", "beyond config section"})
            EXPECT_EQ(log.find(perLine), std::string::npos) << perLine;
        EXPECT_EQ(code, 0) << c.file;
    }
}

TEST_F(ConfigFileTest, FuzzedFilesAreReadToAnEnd) {
    std::vector<std::string> seeds{
        ".COLORS\n 2\n 0 0 0 0\n", ".COLORS\n 2\n 7 120 0.5 1\n.SIMPLENAMES\n first\n second\n.OTHER\n x\n",
        ".BLANK\n  two blanks\n.RETURN\n a\\n b\n.TAB\n a\\tb\\\\c\\x\n.CONTINUED\n a\\\n"
        "! a comment between\n b\n.END\n",
        ".LIST\n one\n\tbad line\n two\n.NEXT\n other\n"};
    platform::os::testing::MutationFuzzer fuzzer(
        seeds, {".COLORS", ".SIMPLENAMES", ".OTHER", "\n ", "\\\n", "\\n", "!", "\t", " 99999999"});
    int code = WithinSeconds(60, [&] {
        size_t runs = fuzzer.MaxSize(4096).Run([&](std::string_view input) {
            Write("config_enu", std::string(input));
            ::testing::internal::CaptureStdout();
            ASSERT_TRUE(Open());
            ConfigFileReader* system = GetConfigFileReader();
            ReadLikeTheSystemServices(system);
            for (const char* name : {"OTHER", "MISSING", "LIST", "END", "CONTINUED"}) {
                pString text = nullptr;
                GetConfigText(name, &text);
                if (text) {
                    EXPECT_LE(StringLength(text), 999);
                    DeleteString(&text);
                }
            }
            GetConfigInt("COLORS");
            GetConfigFloat("OTHER");
            uint8_t found = 0;
            FindConfigSection("CONTINUED", &found);
            for (char c = 1; found && c != 0;)
                ReadConfigChar(&c);
            ::testing::internal::GetCapturedStdout();
        });
        EXPECT_GT(runs, seeds.size());
    });
    // A hang leaves the input that caused it in the file.
    EXPECT_EQ(code, 0) << "last input: \"" << platform::os::testing::MutationFuzzer::Printable([&] {
        std::ifstream in(root_ + "/data/config_enu");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }()) << "\"";
}
