#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string ReadTestFile(const char* name) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ExpectLevels(const CompilerSettings& settings, uint32_t changedKey, uint32_t changedLevel) {
    for (uint32_t key = 0; key < kCompilerSettingCount; ++key)
        EXPECT_EQ(settings.GetCompilerSettingValue(key),
                  key == changedKey ? changedLevel : kCompilerSettingWarning)
            << key;
}

TEST(CompilerSettingsTest, AFreshObjectWarnsForEveryCheckAndKnowsNoTenthKey) {
    CompilerSettings settings;
    ExpectLevels(settings, kCompilerSettingCount, 0);
    EXPECT_THROW(settings.GetCompilerSettingValue(9), std::out_of_range);
    EXPECT_EQ(&CompilerSettings::GetInstance(), &CompilerSettings::GetInstance());
}

TEST(CompilerSettingsTest, SetAllStartsFromTheDefaults) {
    CompilerSettings settings;
    settings.SetCompilerSettingValue(kCheckUnresolvedCVs, kCompilerSettingError);
    settings.SetAll(
        {{kCheckTaskCollisions, kCompilerSettingAllowed}, {kCheckTaskCollisions, kCompilerSettingError}});
    ExpectLevels(settings, kCheckTaskCollisions, kCompilerSettingError);

    CompilerSettingList pairs{{99, 99}};
    settings.GetAll(pairs);
    EXPECT_EQ(pairs.size(), kCompilerSettingCount);
}

TEST(CompilerSettingsTest, TheElementIsWrittenInKeyOrderAndReadBack) {
    CompilerSettings settings;
    settings.SetCompilerSettingValue(kCheckMaxNumberCVsInDiagram, kCompilerSettingAllowed);
    settings.SetCompilerSettingValue(kCheckTaskCollisions, kCompilerSettingError);
    // Kept in memory, never written.
    settings.SetCompilerSettingValue(kCheckUnresolvedSignals, 3);
    settings.SetCompilerSettingValue(12, kCompilerSettingError);
    CString text;
    settings.GetXMLText(text);
    EXPECT_EQ(std::string(text.GetString()), ReadTestFile("compiler_settings.xml"));
    EXPECT_EQ(settings.GetCompilerSettingValue(kCheckUnresolvedSignals), 3u);

    CompilerSettings read;
    ASSERT_TRUE(read.ReadXMLText(text));
    for (uint32_t key = 0; key < kCompilerSettingCount; ++key) {
        const uint32_t want =
            key == kCheckUnresolvedSignals ? kCompilerSettingWarning : settings.GetCompilerSettingValue(key);
        EXPECT_EQ(read.GetCompilerSettingValue(key), want) << key;
    }
}

TEST(CompilerSettingsTest, ReadingKeepsTheDefaultsForWhatTheElementLacks) {
    struct Case {
        const char* xml;
        bool result;
        uint32_t key;
        uint32_t level;
    } cases[] = {
        {"<CompilerSettings><CompilerSetting Name=\"CheckTaskCollisions\" "
         "Value=\"Error\"/></CompilerSettings>",
         true, kCheckTaskCollisions, kCompilerSettingError},
        {"<CompilerSettings/>", true, kCompilerSettingCount, 0},
        {"<Settings><CompilerSetting Name=\"CheckTaskCollisions\" Value=\"Error\"/></Settings>", false,
         kCompilerSettingCount, 0},
        {"<CompilerSettings><CompilerSetting Name=\"CheckTaskCollisions\" Value=\"Fatal\"/>"
         "<CompilerSetting Name=\"CheckEverything\" Value=\"Error\"/>"
         "<CompilerSetting Name=\"CheckUnresolvedCVs\" Value=\"Allowed\"/></CompilerSettings>",
         true, kCheckUnresolvedCVs, kCompilerSettingAllowed},
        {"<CompilerSettings><CompilerSetting", false, kCompilerSettingCount, 0},
    };
    for (const Case& c : cases) {
        CompilerSettings settings;
        for (uint32_t key = 0; key < kCompilerSettingCount; ++key)
            settings.SetCompilerSettingValue(key, kCompilerSettingAllowed);
        EXPECT_EQ(settings.ReadXMLText(CString(c.xml)), c.result) << c.xml;
        ExpectLevels(settings, c.key, c.level);
    }
    CompilerSettings settings;
    EXPECT_FALSE(settings.ReadXML(XMLNode()));
}

TEST(CompilerSettingsTest, FuzzedElementsReadOrAreRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {ReadTestFile("compiler_settings.xml"),
         "<CompilerSettings><CompilerSetting Name=\"CheckUnresolvedCVs\" "
         "Value=\"Allowed\"/></CompilerSettings>"},
        {"<CompilerSetting ", "Name=\"CheckTaskCollisions\"", "Value=\"Error\"", "/>",
         "</CompilerSettings>"});
    fuzzer.MaxSize(2048).Run([](std::string_view input) {
        CompilerSettings settings;
        settings.ReadXMLText(CString(std::string(input).c_str()));
        for (uint32_t key = 0; key < kCompilerSettingCount; ++key)
            EXPECT_LE(settings.GetCompilerSettingValue(key), kCompilerSettingError);
    });
}

} // namespace
