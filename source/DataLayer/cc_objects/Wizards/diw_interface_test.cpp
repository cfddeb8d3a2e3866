#include "source/DataLayer/cc_objects/Wizards/diw_interface.h"

#include "platform/registry/registry.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/system/logs/settings.h"
#include "source/DataLayer/cc_objects/Wizards/wizard_components.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace reg = platform::registry;

namespace {

TEST(FileFilterMatch, WildcardsAndLetterCase) {
    const struct {
        const char* filter;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.XML", "Device.xml", true},  {"*.xml", "Device.xml.bak", false}, {"dev?.*", "dev1.txt", true},
        {"dev?.*", "device.txt", false}, {"dev?.*", "dev1.", true},        {"*", "", true},
        {"", "", true},                  {"", "a", false},                 {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYcZ", false},       {"*.gsd?", "Unit.GSDML", false},   {"*.gsd?", "unit.gsde", true},
        {"??", "a", false},              {"*a", "bbba", true},              {"a**", "a", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFileFilter(c.filter, c.name), c.matches) << c.filter << " / " << c.name;
}

// A machine store with four parsers, in enumeration order: Dev, Numeric (its filter is a number),
// TooLong (its filter does not fit), XmlParser.
class ParserRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tavrin_diw_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        reg::SetStoreFile(reg::Root::Machine, folder_ + "/machine.reg");
        DIWInterface::SetInstallationKey("SOFTWARE\\Test\\Install");
        AddParser("XmlParser", "*.XML", "/opt/parsers/xml");
        AddParser("Dev", "dev?.*", "/opt/parsers/dev");
        AddParser("TooLong", "*.abcdefghijklmnopqr", "/opt/parsers/long");
        reg::Key numeric;
        ASSERT_EQ(reg::Key::Create(reg::Root::Machine, kParsers + std::string("\\Numeric"), numeric), 0u);
        ASSERT_EQ(numeric.SetDWord("FileFilter", 5), 0u);
        ASSERT_EQ(numeric.SetString("Path", "/opt/parsers/numeric"), 0u);
    }
    void TearDown() override {
        CC_Objects::SetWizardClassFactories({});
        DIWInterface::ClearImportDeviceFile();
        reg::SetStoreFile(reg::Root::Machine, "");
        [[maybe_unused]] int rc = std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    static void AddParser(const char* name, const char* filter, const char* path) {
        reg::Key key;
        ASSERT_EQ(reg::Key::Create(reg::Root::Machine, kParsers + std::string("\\") + name, key), 0u);
        ASSERT_EQ(key.SetString("FileFilter", filter), 0u);
        if (path != nullptr) {
            ASSERT_EQ(key.SetString("Path", path), 0u);
        }
    }

    static constexpr char kParsers[] = "SOFTWARE\\Test\\Install\\Parsers";
    std::string folder_;
};

TEST_F(ParserRegistry, FiltersSkipParsersWithoutAReadableFilter) {
    EXPECT_EQ(DIWInterface::GetParserFileFilter("XmlParser").str(), "XmlParser (*.XML)|*.XML|");
    EXPECT_EQ(DIWInterface::GetParserFileFilter("Numeric").str(), "");
    EXPECT_EQ(DIWInterface::GetParserFileFilter("TooLong").str(), "");
    EXPECT_EQ(DIWInterface::GetParserFileFilter("").str(), "");
    EXPECT_EQ(DIWInterface::GetParserFileFilter("Missing").str(), "");
    EXPECT_EQ(DIWInterface::GetAllParserFileFilters().str(), "Dev (dev?.*)|dev?.*|XmlParser (*.XML)|*.XML|");

    EXPECT_TRUE(DIWInterface::IsImportFile("Device.xml"));
    EXPECT_TRUE(DIWInterface::IsImportFile("dev1.txt"));
    EXPECT_FALSE(DIWInterface::IsImportFile("device.txt"));
    EXPECT_FALSE(DIWInterface::IsImportFile("x.abcdefghijklmnopqr")) << "a filter too long for its buffer is none";

    DIWInterface::SetInstallationKey("SOFTWARE\\Test\\Elsewhere");
    EXPECT_EQ(DIWInterface::GetAllParserFileFilters().str(), "");
    EXPECT_FALSE(DIWInterface::IsImportFile("Device.xml"));
    CString name = "unchanged", path;
    EXPECT_FALSE(DIWInterface::GetParserByIndex(2, name, path));
}

TEST_F(ParserRegistry, ParsersByIndexAndPath) {
    const struct {
        uint32_t index;
        bool found;
        const char* name;
        const char* path;
    } cases[] = {
        {0, false, "", ""},
        {1, false, "", ""},
        {2, true, "Dev", "/opt/parsers/dev"},
        {3, true, "Numeric", "/opt/parsers/numeric"}, // the path is read whatever the filter
        {5, true, "XmlParser", "/opt/parsers/xml"},
        {6, false, "", ""},
    };
    for (const auto& c : cases) {
        CString name, path;
        EXPECT_EQ(DIWInterface::GetParserByIndex(c.index, name, path), c.found) << c.index;
        if (c.found) {
            EXPECT_EQ(name.str(), c.name);
            EXPECT_EQ(path.str(), c.path);
        }
    }
    CString path;
    EXPECT_FALSE(DIWInterface::GetParserPath("Missing", path));
    EXPECT_FALSE(DIWInterface::GetParserPath("..\\Parsers\\Dev", path)) << "a name reaches no other key";
    EXPECT_FALSE(DIWInterface::GetParserPath("", path));
}

// Records the arguments of the wizard's start.
struct ImportCall {
    int64_t languageId = -1;
    std::vector<std::string> texts;
};

class RecordingImportWizard : public CC_Objects::IDeviceImportWizard {
public:
    RecordingImportWizard(ImportCall& call, HRESULT result) : call_(call), result_(result) {}
    HRESULT Import(int64_t languageId, const std::u16string& parserName, const std::u16string& parserPath,
                   const std::u16string& logFile, const std::u16string& deviceFile,
                   const std::u16string& configFile, const std::u16string& definitionFile,
                   const std::u16string& library) override {
        call_.languageId = languageId;
        for (const std::u16string* text :
             {&parserName, &parserPath, &logFile, &deviceFile, &configFile, &definitionFile, &library})
            call_.texts.push_back(Utf16ToAnsi(*text));
        return result_;
    }
    std::string ErrorDescription() override { return "parser refused the file"; }

private:
    ImportCall& call_;
    HRESULT result_;
};

TEST_F(ParserRegistry, ImportStartsTheWizardWithTheDerivedFiles) {
    int created = 0;
    ImportCall call;
    CC_Objects::SetWizardClassFactories({[&](std::unique_ptr<CC_Objects::IDeviceImportWizard>& wizard) {
                                             ++created;
                                             wizard = std::make_unique<RecordingImportWizard>(call, 0);
                                             return 0;
                                         },
                                         nullptr, nullptr});
    SetEnvVar("BL_DEF_DIR", "C:\\Projects\\");
    ASSERT_TRUE(DIWInterface::StartImport("XmlParser", "C:\\In\\Device.xml", "C:\\In\\Device.cfg", "Device.xml",
                                          nullptr));
    ASSERT_EQ(call.texts.size(), 7u);
    EXPECT_EQ(call.texts[0], "XmlParser");
    EXPECT_EQ(call.texts[1], "/opt/parsers/xml");
    EXPECT_NE(call.texts[2].find("LogFiles\\DIW.log"), std::string::npos) << call.texts[2];
    EXPECT_EQ(call.texts[2].rfind("C:\\Projects\\", 0), 0u) << call.texts[2];
    EXPECT_EQ(call.texts[3], "C:\\In\\Device.xml");
    EXPECT_EQ(call.texts[4], "C:\\In\\Device.cfg");
    EXPECT_EQ(call.texts[5], "C:\\In\\Device.hwd");
    EXPECT_EQ(call.texts[6], "");
    EXPECT_EQ(DIWInterface::GetImportDeviceFile().str(), "Device.xml");

    call = {};
    ASSERT_TRUE(DIWInterface::StartImportByIndex(2, "dev1.txt", "", "dev1.txt", nullptr));
    EXPECT_EQ(call.texts[0], "Dev");
    EXPECT_EQ(call.texts[5], "dev1.hwd") << "a path without folder";
    EXPECT_EQ(created, 1) << "the component is kept for the session";

    call = {};
    EXPECT_FALSE(DIWInterface::StartImport("Missing", "a.xml", "", "a.xml", nullptr));
    EXPECT_FALSE(DIWInterface::StartImportByIndex(1, "a.xml", "", "a.xml", nullptr));
    EXPECT_TRUE(call.texts.empty());
    EXPECT_EQ(DIWInterface::GetImportDeviceFile().str(), "a.xml") << "remembered before the parser is looked up";
    SetEnvVar("BL_DEF_DIR", "");
}

TEST_F(ParserRegistry, WizardFailures) {
    HRESULT creation = static_cast<HRESULT>(0x80004005);
    ImportCall call;
    int attempts = 0;
    CC_Objects::SetWizardClassFactories({[&](std::unique_ptr<CC_Objects::IDeviceImportWizard>& wizard) {
                                             ++attempts;
                                             if (creation < 0)
                                                 return creation;
                                             wizard = std::make_unique<RecordingImportWizard>(
                                                 call, static_cast<HRESULT>(0x80070057));
                                             return 0;
                                         },
                                         nullptr, nullptr});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(DIWInterface::StartImport("Dev", "dev1.txt", "", "dev1.txt", nullptr));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("\nFailed to create DIW Object. Reinstall Tavrin to fix the problem!\n"), std::string::npos)
        << log;

    creation = 0;
    try {
        DIWInterface::StartImport("Dev", "dev1.txt", "", "dev1.txt", nullptr);
        ADD_FAILURE() << "a failing wizard is raised";
    } catch (const CC_Objects::WizardError& error) {
        EXPECT_EQ(error.Result(), static_cast<HRESULT>(0x80070057));
        EXPECT_STREQ(error.what(), "parser refused the file");
    }
    EXPECT_EQ(attempts, 2) << "a failed creation is tried again at the next start";

    CC_Objects::SetWizardClassFactories({});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(DIWInterface::StartImport("Dev", "dev1.txt", "", "dev1.txt", nullptr))
        << "no component registered";
    testing::internal::GetCapturedStdout();
}

} // namespace
