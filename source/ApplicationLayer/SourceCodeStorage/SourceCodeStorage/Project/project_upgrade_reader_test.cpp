// Project documents of older releases: the settings an old document carries come out in their current
// form, a current document read through the upgrade reader is read as the plain reader reads it, and
// damaged old documents are read without harm.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_upgrade_reader.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using project_testing::TestProjectServices;

// The SV60 reader over a parsed root whose syntax version the test gives (the document's build
// version gives it when read from the storage).
class OldRootReader : public ProjectUpgradeSV60Reader {
public:
    using ProjectUpgradeSV60Reader::ProjectUpgradeSV60Reader;
    void ReadRoot(const XMLNode& root, uint32_t syntaxVersion) {
        m_syntaxVersion = syntaxVersion;
        CreateXMLDataProvider(root, false);
        Direct();
    }
};

std::string Level(const char* element, const char* level, bool mandatory = false) {
    return std::string("<") + element + " Level=\"" + level + "\" Mandatory=\"" + (mandatory ? "1" : "0") +
           "\" WarningMandatory=\"0\" ExclLibAllowed=\"0\"/>";
}

std::string Constraint(const char* name, const char* nonSil, const char* sil2, const char* sil3,
                       bool sil2Mandatory = false) {
    return std::string("<Constraint Name=\"") + name + "\">" + Level("NonSIL", nonSil) +
           Level("SIL2", sil2, sil2Mandatory) + Level("SIL3", sil3) + "</Constraint>";
}

std::string OldDocument(const std::string& adminInfo) {
    return std::string(XMLTextWriter::kHeader) +
           "<Project xmlns=\"TavSourceCodeSchema3_0\" Name=\"Plant\" SyntaxVersion=\"7\" "
           "BuildVersion=\"6.0.0.0\"><ProjectAdminInfo>" +
           adminInfo + "</ProjectAdminInfo></Project>";
}

class OldProjectSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        project_testing::InitColorTableOnce();
        services.withFolders = false;
    }
    void TearDown() override { CompilerSettings::GetInstance().SetAll({}); }

    void Read(const std::string& adminInfo, uint32_t syntaxVersion) {
        CSourceCodeParser parser;
        XMLNode root = parser.LoadXML(std::string_view(OldDocument(adminInfo)));
        ASSERT_TRUE(root) << parser.GetErrorText().GetString();
        std::unique_ptr<Project> project(new Project("", ""));
        OldRootReader reader(project.get());
        testing::internal::CaptureStdout();
        reader.ReadRoot(root, syntaxVersion);
        testing::internal::GetCapturedStdout();
    }
    uint32_t Setting(uint32_t key) { return CompilerSettings::GetInstance().GetCompilerSettingValue(key); }
    const ConstraintData* Find(uint32_t index) {
        for (const ConstraintData& constraint : services.constraints)
            if (constraint.Index == index)
                return &constraint;
        return nullptr;
    }

    TestProjectServices services;
};

TEST_F(OldProjectSettings, TheDeprecatedWarningSettingsDecideTheTaskCollisionCheck) {
    const std::string anError =
        "<CompilerSettings><CompilerSetting Name=\"CheckMaxNumberCVOutsInSIL3Application\" "
        "Value=\"Error\"/><CompilerSetting Name=\"CheckUnresolvedCVs\" "
        "Value=\"Error\"/><CompilerSetting Name=\"CheckTaskCollisions\" "
        "Value=\"Error\"/></CompilerSettings>";
    struct Case {
        const char* what;
        std::string admin;
        uint32_t taskCollisions;
    };
    const Case kCases[] = {
        {"flag false, no compiler settings",
         "<SIL/><WarningsSettings DisplayTaskCollisionsWarnings=\"false\"/>", kCompilerSettingAllowed},
        {"flag true", "<SIL/><WarningsSettings DisplayTaskCollisionsWarnings=\"true\"/>" + anError,
         kCompilerSettingWarning},
        {"no warning settings", "<SIL/>" + anError, kCompilerSettingWarning},
        {"flag unreadable", "<SIL/><WarningsSettings DisplayTaskCollisionsWarnings=\"perhaps\"/>",
         kCompilerSettingWarning},
        {"flag missing", "<SIL/><WarningsSettings/>", kCompilerSettingWarning},
    };
    for (const Case& c : kCases) {
        CompilerSettings::GetInstance().SetAll({{kCheckUnresolvedSignals, kCompilerSettingError}});
        Read(c.admin, 7);
        EXPECT_EQ(Setting(kCheckTaskCollisions), c.taskCollisions) << c.what;
        // Every count check at most a warning; the others as stored, or the defaults of an empty list.
        for (uint32_t key = kCheckMaxNumberCVsInDiagram; key <= kCheckMaxNumberCVInsInSIL2Application; ++key)
            EXPECT_EQ(Setting(key), kCompilerSettingWarning) << c.what << " key " << key;
        const bool stored = c.admin.find("CompilerSettings") != std::string::npos;
        EXPECT_EQ(Setting(kCheckUnresolvedCVs), stored ? kCompilerSettingError : kCompilerSettingWarning)
            << c.what;
        EXPECT_EQ(Setting(kCheckUnresolvedSignals), kCompilerSettingWarning)
            << c.what << ": the document's settings replace the former ones";
    }
}

TEST_F(OldProjectSettings, TheDroppedConstraintGoesAndNoLoopsBecomesAtLeastAWarning) {
    const std::string sil = "<SIL>" + Constraint("ImplicitCast", "Allowed", "Warning", "Error") +
                            Constraint("NoUnresolvedCommunicationVariables", "Error", "Error", "Error") +
                            Constraint("NoLoops", "Allowed", "Allowed", "Error") + "</SIL>";
    Read(sil, 7);
    ASSERT_EQ(services.constraints.size(), 2u) << "the constraint the compiler dropped is not read";
    const ConstraintData* cast = Find(3);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->Levels[0].Level, kLevelAllowed) << "other constraints stay as stored";
    const ConstraintData* loops = Find(7);
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(loops->Levels[0].Level, kLevelWarning);
    EXPECT_EQ(loops->Levels[1].Level, kLevelWarning);
    EXPECT_EQ(loops->Levels[2].Level, kLevelError);

    // A mandatory level refuses the change.
    Read("<SIL>" + Constraint("NoLoops", "Warning", "Allowed", "Allowed", true) + "</SIL>", 7);
    const ConstraintData* kept = Find(7);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Levels[1].Level, kLevelAllowed);
    EXPECT_EQ(kept->Levels[2].Level, kLevelWarning);
}

TEST_F(OldProjectSettings, ADocumentOfTheCurrentLayoutIsReadWithoutConversion) {
    const std::string admin = "<SIL>" + Constraint("NoLoops", "Allowed", "Allowed", "Allowed") +
                              "</SIL><CompilerSettings><CompilerSetting Name=\"CheckMaxNumberCVsInDiagram\" "
                              "Value=\"Error\"/><CompilerSetting Name=\"CheckTaskCollisions\" "
                              "Value=\"Allowed\"/></CompilerSettings>";
    Read(admin, 8);
    const ConstraintData* loops = Find(7);
    ASSERT_NE(loops, nullptr);
    EXPECT_EQ(loops->Levels[1].Level, kLevelAllowed);
    EXPECT_EQ(Setting(kCheckMaxNumberCVsInDiagram), kCompilerSettingError);
    EXPECT_EQ(Setting(kCheckTaskCollisions), kCompilerSettingAllowed);
}

TEST_F(OldProjectSettings, TheConvertedDocumentGetsAnEmptyCompilerSettingsElementInItsNamespace) {
    CSourceCodeParser parser;
    XMLNode root = parser.LoadXML(std::string_view(OldDocument("<SIL/><WarningsSettings/>")));
    ASSERT_TRUE(root);
    EXPECT_TRUE(ConvertOldAdminInfo(root));
    const XMLNode added = root.SelectSingleNode("./tav:ProjectAdminInfo/tav:CompilerSettings");
    ASSERT_TRUE(added) << root.Xml();
    EXPECT_FALSE(added.FirstChild());
    // A document without admin information is left as it is.
    XMLNode bare = parser.LoadXML(std::string_view(std::string(XMLTextWriter::kHeader) +
                                                   "<Project xmlns=\"TavSourceCodeSchema3_0\" Name=\"P\"/>"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(ConvertOldAdminInfo(bare));
    EXPECT_FALSE(bare.SelectSingleNode("./tav:ProjectAdminInfo"));
}

// Damaged old project documents: the upgrade reader takes what it can, and neither crashes nor lets
// anything but its own error out.
TEST_F(OldProjectSettings, FuzzedOldProjectDocumentsAreReadWithoutHarm) {
    const std::string seed =
        OldDocument("<SIL>" + Constraint("NoUnresolvedCommunicationVariables", "Error", "Error", "Error") +
                    Constraint("NoLoops", "Allowed", "Allowed", "Error") +
                    "</SIL><WarningsSettings DisplayTaskCollisionsWarnings=\"false\"/>");
    platform::os::testing::MutationFuzzer fuzzer(
        {seed, engine_testing::TestDataFile("project_stored.xml")},
        {"<WarningsSettings/>", "DisplayTaskCollisionsWarnings=\"", "<CompilerSettings/>",
         "Name=\"NoUnresolvedCommunicationVariables\"", "<SIL>", "</ProjectAdminInfo>"});
    fuzzer.MaxSize(20000).Budget(std::chrono::milliseconds(1500));
    testing::internal::CaptureStdout();
    fuzzer.Run([&](std::string_view input) {
        CSourceCodeParser mutantParser;
        XMLNode root = mutantParser.LoadXML(input);
        if (!root || root.Name() != "Project")
            return;
        std::unique_ptr<Project> project(new Project("", ""));
        OldRootReader reader(project.get());
        try {
            reader.ReadRoot(root, 7);
        } catch (const SourceError&) {
            // A conversion the document does not allow ends the read with its error.
        }
    });
    testing::internal::GetCapturedStdout();
    project_testing::ClearUserColors();
}

} // namespace
} // namespace TavSourceCodeStorage
