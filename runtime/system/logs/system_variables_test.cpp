#include "runtime/system/logs/system_variables.h"

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/coded_text.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/host/child_process_test_util.h"
#include "runtime/system/logs/system_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using system_test::ReadFile;
using system_test::WriteFile;

// Each test works in its own folder with its own setup file and variable names (the store is
// process-wide, so names carry a per-test prefix).
class SystemVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool once = false;
        if (!once) {
            once = true;
            InitHeap();
            InitStrings();
            InitFiles();
        }
        char folder[] = "/tmp/sysvar_testXXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        setup_ = dir_ + "/Systemsetup.sys";
        setenv("systemsetup.sys", setup_.c_str(), 1);
        setenv("sysvardump", (dir_ + "/sysvardump").c_str(), 1);
        setenv("sysvars.txt", (dir_ + "/sysvars.txt").c_str(), 1);
        static int serial = 0;
        prefix_ = "T" + std::to_string(++serial) + "_" + std::to_string(getpid() % 1000) + "_";
    }
    void TearDown() override {
        EnableSysVarSave(false);
        std::string cmd = "rm -rf " + dir_;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Name(const char* base) const { return prefix_ + base; }

    std::string dir_;
    std::string setup_;
    std::string prefix_;
};

TEST_F(SystemVariablesTest, SetupFileLoadsGoodPairsAndRefusesBadOnes) {
    const std::string p = prefix_;
    WriteFile(setup_, p + "BoolUpper\nB TRUE\n" +  // true
                          p + "BoolT\nB t\n" +     // true
                          p + "BoolYes\nB yes\n" + // false
                          p + "Int\nI -42\n" + p + "Real\nF 2.5\n" + p + "Text\nS hello world \n" + p +
                          "BadLetter\nX 1\n" +                // refused: unknown type letter
                          p + "BadInt\nI 12abc\n" +           // refused: not a number
                          p + "HugeInt\nI 99999999999\n" +    // refused: out of range
                          p + "NoBlank\nI7\n" +               // refused: no blank in column 2
                          std::string(300, 'N') + "\nI 1\n" + // refused: line over 255 characters
                          p + "After\nI 7\n" +                // still loaded after the errors
                          p + "Dangling\n");                  // refused: no value line
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadSystemSetup(), 6);
    const std::string out = ::testing::internal::GetCapturedStdout();

    int32_t status = 0;
    EXPECT_TRUE(GetSysVarBool(Name("BoolUpper").c_str(), &status));
    EXPECT_EQ(status, kSysVarOk);
    EXPECT_TRUE(GetSysVarBool(Name("BoolT").c_str(), &status));
    EXPECT_FALSE(GetSysVarBool(Name("BoolYes").c_str(), &status));
    EXPECT_EQ(status, kSysVarOk);
    EXPECT_EQ(GetSysVarInt(Name("Int").c_str(), &status), -42);
    EXPECT_FLOAT_EQ(GetSysVarReal(Name("Real").c_str(), &status), 2.5f);
    EXPECT_STREQ(StringTextPtr(GetSysVarString(Name("Text").c_str(), &status)), "hello world ");
    EXPECT_EQ(GetSysVarInt(Name("After").c_str(), &status), 7);
    for (const char* refused : {"BadLetter", "BadInt", "HugeInt", "NoBlank", "Dangling"}) {
        EXPECT_FALSE(SysVarExists(Name(refused).c_str())) << refused;
    }
    // Variables named only by the file are not known.
    int32_t type = -1;
    EXPECT_FALSE(GetKnownSysVarType(Name("Int").c_str(), &type));
    EXPECT_EQ(GetSysVarType(Name("Int").c_str()), kSysVarInt);

    EXPECT_THAT(out, ::testing::HasSubstr("*** Error reading systemsetup ***"));
    EXPECT_THAT(out, ::testing::HasSubstr("System variable: " + p + "BadLetter"));
    EXPECT_THAT(out, ::testing::HasSubstr("Value: X 1"));
    EXPECT_THAT(out, ::testing::HasSubstr("Status: -38"));
    EXPECT_THAT(out, ::testing::HasSubstr("*** System setup dump ***"));
    EXPECT_EQ(ReadFile(dir_ + "/sysvardump"), ReadFile(setup_));
}

TEST_F(SystemVariablesTest, FileValueSurvivesTheModulesDefineWithinItsRange) {
    WriteFile(setup_, Name("Clamped") + "\nI 42\n" + Name("Kept") + "\nI 8\n" + Name("Typed") + "\nB true\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadSystemSetup(), 0);
    int32_t* clamped = DefineSysVarInt(Name("Clamped").c_str(), 6, 5, 10);
    int32_t* kept = DefineSysVarInt(Name("Kept").c_str(), 6, 5, 10);
    int32_t* typed = DefineSysVarInt(Name("Typed").c_str(), 6, 5, 10);
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(clamped, nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*clamped, 10);
    EXPECT_EQ(*kept, 8);
    EXPECT_EQ(typed, nullptr) << "another type keeps the name";
    int32_t type = -1;
    EXPECT_TRUE(GetKnownSysVarType(Name("Kept").c_str(), &type));
    EXPECT_EQ(type, kSysVarInt);
}

TEST_F(SystemVariablesTest, ACodedSetupFileIsDecodedWhenRead) {
    RegisterCodedFileCoding();
    const std::string plain = dir_ + "/plain.txt";
    WriteFile(plain, Name("CodedInt") + "\nI 31\n" + Name("CodedText") + "\nS coded value\n");
    ASSERT_EQ(TranscodeFile(plain.c_str(), setup_.c_str(), false), 1);
    ASSERT_EQ(ReadFile(setup_)[0], '\x80') << "the file is in its coded form";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadSystemSetup(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    int32_t status = 0;
    EXPECT_EQ(GetSysVarInt(Name("CodedInt").c_str(), &status), 31) << out;
    EXPECT_EQ(status, kSysVarOk);
    EXPECT_STREQ(StringTextPtr(GetSysVarString(Name("CodedText").c_str(), &status)), "coded value");
    EXPECT_THAT(out, ::testing::Not(::testing::HasSubstr("*** Error reading systemsetup ***")));
}

TEST_F(SystemVariablesTest, SetChecksNameTypeAndRange) {
    SystemVariable* handle = nullptr;
    int32_t* value = DefineSysVarInt(Name("Ranged").c_str(), 7, 5, 10, nullptr, false, &handle);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(handle, nullptr);
    DefineSysVarInt(Name("NoRange").c_str(), 7, 3, 3);
    DefineSysVarString(Name("Text").c_str(), nullptr);

    struct Case {
        std::string name;
        int32_t newValue;
        int32_t status;
        int32_t after;
    };
    const Case cases[] = {
        {Name("Ranged"), 9, kSysVarOk, 9},          {Name("Ranged"), 11, kSysVarOutOfRange, 9},
        {Name("Ranged"), 4, kSysVarOutOfRange, 9},  {Name("Ranged"), 10, kSysVarOk, 10},
        {Name("ranged"), 5, kSysVarOk, 5}, // names ignore case
        {Name("NoRange"), -1000, kSysVarOk, -1000}, {Name("Missing"), 1, kSysVarNotFound, 0},
        {Name("Text"), 1, kSysVarWrongType, 0},
    };
    for (const Case& c : cases) {
        int32_t status = 0;
        SetSysVarValue(c.name.c_str(), c.newValue, &status);
        EXPECT_EQ(status, c.status) << c.name << " = " << c.newValue;
        if (c.status == kSysVarOk || c.status == kSysVarOutOfRange) {
            EXPECT_EQ(GetSysVarInt(c.name.c_str(), &status), c.after) << c.name;
        }
    }
    EXPECT_EQ(*value, 5);

    int32_t status = 0;
    SetSysVarIntByHandle(reinterpret_cast<SystemVariable*>(value), 6, &status);
    EXPECT_EQ(status, kSysVarBadHandle);
    SetSysVarIntByHandle(handle, 6, &status);
    EXPECT_EQ(status, kSysVarOk);
    EXPECT_EQ(*value, 6);

    // A text over 140 characters leaves the value empty.
    SetSysVarString(Name("Text").c_str(), "short", &status);
    EXPECT_EQ(status, kSysVarOk);
    SetSysVarString(Name("Text").c_str(), std::string(141, 'x').c_str(), &status);
    EXPECT_EQ(status, kSysVarTooLong);
    EXPECT_EQ(StringLength(GetSysVarString(Name("Text").c_str(), &status)), 0);
    SetSysVarString(Name("Text").c_str(), std::string(140, 'x').c_str(), &status);
    EXPECT_EQ(status, kSysVarOk);
}

TEST_F(SystemVariablesTest, DialogTextsValidationAndChangesByHand) {
    DefineSysVarInt(Name("Count").c_str(), 7, 5, 10);
    DefineSysVarBool(Name("Flag").c_str(), false);
    DefineSysVarReal(Name("Ratio").c_str(), 0.5f, 0.0f, 1.0f);
    DefineSysVarInt(Name("Wide").c_str(), 0, INT32_MIN, INT32_MAX);
    CString value, minimum, maximum, deflt;
    GetSysVarTexts(Name("Ratio").c_str(), value, minimum, maximum, deflt);
    EXPECT_STREQ(value, "0.500");
    EXPECT_STREQ(minimum, "0.000");
    EXPECT_STREQ(maximum, "1.000");
    GetSysVarTexts(Name("Nothing").c_str(), value, minimum, maximum, deflt);
    EXPECT_TRUE(value.IsEmpty() && minimum.IsEmpty() && maximum.IsEmpty() && deflt.IsEmpty());

    struct Case {
        std::string name;
        const char* text;
        int32_t result;
    };
    const Case cases[] = {
        {Name("Count"), "10", 0},    {Name("Count"), "8", 0},         {Name("Count"), "11", 3},
        {Name("Count"), "eight", 2}, {Name("Wide"), "2147483647", 0}, {Name("Wide"), "2147483648", 2},
        {Name("Flag"), "TRUE", 0},   {Name("Flag"), "yes", 2},        {Name("Ratio"), "2", 3},
        {Name("Nothing"), "1", 1},
    };
    for (const Case& c : cases) {
        CString text = c.text, defaultText;
        int32_t result = -1;
        ValidateSysVarText(c.name.c_str(), text, defaultText, &result, minimum, maximum);
        EXPECT_EQ(result, c.result) << c.name << " " << c.text;
        bool changed = false;
        SetSysVarFromText(c.name.c_str(), text, &changed, &result);
        EXPECT_EQ(result, c.result) << c.name << " " << c.text;
        EXPECT_EQ(changed, c.result == 0);
    }
    int32_t status = 0;
    EXPECT_EQ(GetSysVarInt(Name("Count").c_str(), &status), 8);
    EXPECT_TRUE(GetSysVarBool(Name("Flag").c_str(), &status));

    // An empty text shows the current value and the default.
    CString text, defaultText;
    int32_t result = -1;
    ValidateSysVarText(Name("Count").c_str(), text, defaultText, &result, minimum, maximum);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(text, "8");
    EXPECT_STREQ(defaultText, "7");
    EXPECT_STREQ(minimum, "5");
    EXPECT_STREQ(maximum, "10");
}

TEST_F(SystemVariablesTest, SaveWritesOnlyValuesThatDifferFromTheirDefaults) {
    ::testing::internal::CaptureStdout();
    ReadSystemSetup(); // no file: nothing read, but the file can be written
    ::testing::internal::GetCapturedStdout();
    DefineSysVarInt(Name("Changed").c_str(), 1, 0, 100);
    DefineSysVarInt(Name("Same").c_str(), 1, 0, 100);
    DefineSysVarReal(Name("Real").c_str(), 1.0f, 0.0f, 1e6f);
    pStringHolder deflt("abc");
    DefineSysVarString(Name("Text").c_str(), deflt.Get());
    int32_t status = 0;
    SetSysVarValue(Name("Changed").c_str(), 2, &status);
    SetSysVarValue(Name("Same").c_str(), 1, &status);
    SetSysVarReal(Name("Real").c_str(), 123456.5f, &status);
    SetSysVarString(Name("Text").c_str(), "ABC", &status); // differs by case: saved

    MarkSysVarsChanged();
    SaveSysVarsIfChanged(); // saving not enabled yet
    EXPECT_FALSE(access(setup_.c_str(), F_OK) == 0);
    EnableSysVarSave(true);
    SaveSysVarsIfChanged();
    const std::string saved = ReadFile(setup_);
    EXPECT_THAT(saved, ::testing::HasSubstr(Name("Changed") + "\nI 2\n"));
    EXPECT_THAT(saved, ::testing::HasSubstr(Name("Text") + "\nS ABC\n"));
    EXPECT_THAT(saved, ::testing::HasSubstr(Name("Real") + "\nF 1.2346E+05\n"));
    EXPECT_THAT(saved, ::testing::Not(::testing::HasSubstr(Name("Same"))));

    // The saved file reads back to the same values.
    SetSysVarValue(Name("Changed").c_str(), 1, &status);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ReadSystemSetup(), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetSysVarInt(Name("Changed").c_str(), &status), 2);
}

TEST_F(SystemVariablesTest, DumpRequestWritesTheDumpInsteadOfTheSetupFile) {
    int32_t serviceCode = kSysVarDumpRequestCode;
    SetSysVarServiceCodeRegister(&serviceCode);
    DefineSysVarInt(Name("Dumped").c_str(), 3, 1, 9);
    EnableSysVarSave(true);
    MarkSysVarsChanged();
    SaveSysVarsIfChanged();
    SetSysVarServiceCodeRegister(nullptr);
    EXPECT_EQ(serviceCode, 0);
    const std::string dump = ReadFile(dir_ + "/sysvars.txt");
    EXPECT_THAT(dump, ::testing::ContainsRegex(Name("Dumped") + " +I 3 1 9\n"));
}

} // namespace
