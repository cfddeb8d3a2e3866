#include "source/ApplicationLayer/OpenInterface/Settings/oi_compiler_documents.h"

#include "platform/os/fuzz_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_setting_queries.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_commands.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_variant.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/project.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using TavSourceCodeStorage::ConstraintData;
using TavSourceCodeStorage::ConstraintList;
using TavSourceCodeStorage::kLevelAllowed;
using TavSourceCodeStorage::kLevelError;
using TavSourceCodeStorage::kLevelWarning;
using TavSourceCodeStorage::ProjectDocumentServices;

ConstraintData Constraint(uint32_t index, uint32_t nonSIL, uint32_t sil3, const char* excluded = nullptr) {
    ConstraintData data;
    data.Index = index;
    data.Levels[0].Level = nonSIL;
    data.Levels[2].Level = sil3;
    data.Levels[2].Mandatory = true;
    if (excluded != nullptr) {
        data.Levels[1].ExclLibAllowed = true;
        data.Levels[1].ExcludedLibraries.push_back(excluded);
    }
    return data;
}

class OICompilerDocumentsTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        CompilerSettings::GetInstance().GetAll(savedSettings);
        ProjectDocumentServices().GetConstraints(savedConstraints);
        CompilerSettings::GetInstance().SetDefaults();
        ProjectDocumentServices().SetConstraints({});
    }
    void TearDown() override {
        CompilerSettings::GetInstance().SetAll(savedSettings);
        ProjectDocumentServices().SetConstraints(savedConstraints);
        UnitsTest::TearDown();
    }

    CString Get(const char* name) {
        OIVariant value;
        EXPECT_EQ(GetSetting(&scope, name, &value), S_OK) << name;
        return VariantToText(value);
    }
    HRESULT Set(const char* command, const std::string& text) {
        return SetSetting(&scope, command, OIVariant::FromText(CString(text.c_str())));
    }
    static CompilerSettingList Settings() {
        CompilerSettingList pairs;
        CompilerSettings::GetInstance().GetAll(pairs);
        return pairs;
    }
    static ConstraintList Constraints() {
        ConstraintList list;
        ProjectDocumentServices().GetConstraints(list);
        return list;
    }
    bool Wrote() const {
        return std::count(services.calls.begin(), services.calls.end(),
                          "write project in the open transaction") != 0;
    }

    oisettings::RecordingSettingsServices services;
    OpenIF scope{false};
    CompilerSettingList savedSettings;
    ConstraintList savedConstraints;
};

TEST_F(OICompilerDocumentsTest, CompilerSettingsRoundTrip) {
    CompilerSettings::GetInstance().SetCompilerSettingValue(kCheckTaskCollisions, kCompilerSettingError);
    CompilerSettings::GetInstance().SetCompilerSettingValue(kCheckUnresolvedSignals, kCompilerSettingAllowed);
    const CString document = Get("GetCompilerSettings");
    EXPECT_EQ(document.str(), oitest::ReadTestData("compiler_settings.xml"));
    const CompilerSettingList before = Settings();

    CompilerSettings::GetInstance().SetDefaults();
    ASSERT_EQ(Set("SetCompilerSettings", document.str()), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(Settings(), before);
    EXPECT_EQ(Get("GetCompilerSettings"), document);
    EXPECT_TRUE(Wrote());
    EXPECT_EQ(scope.GetUnitInWork(), CurrentProject);
    EXPECT_FALSE(scope.IsSourceCodeForm()) << "the storage form only while the document is parsed";
}

TEST_F(OICompilerDocumentsTest, CompilerSwitchesRoundTripKeepTheRestrictionsTheDocumentDoesNotName) {
    const ConstraintList written = {Constraint(0, kLevelWarning, kLevelError, "Basics"),
                                    Constraint(5, kLevelError, kLevelAllowed)};
    ProjectDocumentServices().SetConstraints(written);
    const CString document = Get("GetCompilerSwitches");
    EXPECT_EQ(document.str(), oitest::ReadTestData("compiler_switches.xml"));

    const ConstraintData other = Constraint(7, kLevelError, kLevelError);
    ProjectDocumentServices().SetConstraints({Constraint(0, kLevelAllowed, kLevelAllowed), other});
    ASSERT_EQ(Set("SetCompilerSwitches", document.str()), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(Constraints(), (ConstraintList{written.front(), other, written.back()}));
    EXPECT_TRUE(Wrote());
}

// A refused document changes neither the settings nor the switches and writes nothing.
TEST_F(OICompilerDocumentsTest, RefusedDocumentsChangeNothing) {
    const std::string settingsHead = "<CompilerSettings xmlns=\"TavSourceCodeSchema3_0\">";
    const std::string silHead = "<SIL xmlns=\"TavSourceCodeSchema3_0\">";
    const std::string level = "Mandatory=\"0\" WarningMandatory=\"0\" ExclLibAllowed=\"0\"/>";
    const struct {
        const char* command;
        std::string text;
        HRESULT result;
    } cases[] = {
        {"SetCompilerSettings", "not a document", OI_E_XML},
        {"SetCompilerSettings", "<CompilerSettings xmlns=\"TavOpenIFSchema3_0\"/>", OI_E_XML},
        {"SetCompilerSettings", silHead + "</SIL>", E_FAIL},
        {"SetCompilerSettings",
         settingsHead + "<CompilerSetting Name=\"CheckNothing\" Value=\"Error\"/></CompilerSettings>",
         E_FAIL},
        {"SetCompilerSettings",
         settingsHead + "<CompilerSetting Name=\"CheckTaskCollisions\" Value=\"Maybe\"/></CompilerSettings>",
         E_FAIL},
        {"SetCompilerSwitches", settingsHead + "</CompilerSettings>", E_FAIL},
        {"SetCompilerSwitches",
         silHead + "<Constraint Name=\"NoSuchRestriction\"><NonSIL Level=\"Error\" " + level +
             "</Constraint></SIL>",
         E_FAIL},
        {"SetCompilerSwitches",
         silHead + "<Constraint Name=\"SimultaneousExecSFC\"><NonSIL Level=\"Sometimes\" " + level +
             "</Constraint></SIL>",
         OI_E_XML},
        {"SetCompilerSwitches",
         silHead + "<Constraint Name=\"SimultaneousExecSFC\"><NonSIL Level=\"Error\" " + level +
             "</Constraint><Constraint Name=\"SimultaneousExecSFC\"><NonSIL Level=\"Allowed\" " + level +
             "</Constraint></SIL>",
         E_FAIL},
    };
    ProjectDocumentServices().SetConstraints({Constraint(0, kLevelWarning, kLevelWarning)});
    CompilerSettings::GetInstance().SetCompilerSettingValue(kCheckTaskCollisions, kCompilerSettingError);
    const CompilerSettingList settings = Settings();
    const ConstraintList constraints = Constraints();
    for (const auto& c : cases) {
        scope.SetMessage("");
        EXPECT_EQ(Set(c.command, c.text), c.result) << c.command << " " << c.text;
        EXPECT_FALSE(scope.GetMessage().IsEmpty()) << c.text;
        EXPECT_EQ(Settings(), settings) << c.text;
        EXPECT_EQ(Constraints(), constraints) << c.text;
        EXPECT_FALSE(Wrote()) << c.text;
    }
}

TEST_F(OICompilerDocumentsTest, AStorageFailureIsReportedWithItsText) {
    services.failing = {"write project in"};
    services.failure = static_cast<HRESULT>(0x80040201);
    const std::string document = Get("GetCompilerSettings").str();
    EXPECT_EQ(Set("SetCompilerSettings", document), static_cast<HRESULT>(0x80040201));
    EXPECT_EQ(scope.GetMessage(), services.failText);
}

TEST_F(OICompilerDocumentsTest, FuzzedDocumentsAreReadOrRefusedWithoutChange) {
    ProjectDocumentServices().SetConstraints(
        {Constraint(0, kLevelWarning, kLevelError, "Basics"), Constraint(3, kLevelError, kLevelAllowed)});
    const std::string settings = Get("GetCompilerSettings").str();
    const std::string switches = Get("GetCompilerSwitches").str();
    platform::os::testing::MutationFuzzer fuzzer(
        {settings, switches},
        {"<", ">", "/>", "\"", "Error", "Allowed", "Warning", "<ExcludeLib Name=\"X\"/>",
         "<CompilerSetting Name=\"CheckTaskCollisions\" Value=\"Error\"/>", "SIL2", "Level"});
    fuzzer.MaxSize(16 * 1024).Budget(std::chrono::seconds(2)).Run([&](std::string_view input) {
        const CompilerSettingList settingsBefore = Settings();
        const ConstraintList constraintsBefore = Constraints();
        for (const char* command : {"SetCompilerSettings", "SetCompilerSwitches"}) {
            const HRESULT result = Set(command, std::string(input));
            if (FAILED(result)) {
                EXPECT_EQ(Settings(), settingsBefore);
                EXPECT_EQ(Constraints(), constraintsBefore);
            }
        }
    });
}

} // namespace
