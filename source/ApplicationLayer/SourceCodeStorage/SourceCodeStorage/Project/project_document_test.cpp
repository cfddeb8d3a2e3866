// The project document as a file format: what the translator writes, what it reads back, what it
// accepts that it never writes, and a golden document of a whole project.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_xml_translator.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/text/color_table.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/cc_objects/Base/compiler_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;
using engine_testing::ReadWholeFile;
using project_testing::ProjectDocumentText;
using project_testing::RootProjectReader;
using project_testing::TestProjectServices;

constexpr char kRoot[] = "<Project xmlns=\"TavSourceCodeSchema3_0\" Name=\"Plant\">";

// What one writing operation writes, inside a root of its own.
template <class Write> std::string Written(Write write) {
    XMLTextWriter text;
    text.StartElement("R");
    write(text);
    text.EndElement();
    const std::string all = text.GetText();
    return all.substr(3, all.size() - 7);
}

XMLNode Parse(CSourceCodeParser& parser, const std::string& body) {
    const std::string text = std::string(XMLTextWriter::kHeader) + kRoot + body + "</Project>";
    XMLNode root = parser.LoadXML(std::string_view(text));
    EXPECT_TRUE(root) << body << "\n" << parser.GetErrorText().GetString();
    return root;
}

class ProjectDocument : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        project_testing::InitColorTableOnce();
        parser = std::make_unique<CSourceCodeParser>();
    }
    ProjectXMLTranslator full{true};
    // Made once the schema is registered.
    std::unique_ptr<CSourceCodeParser> parser;
};

TEST_F(ProjectDocument, ColoursAreWrittenInTheHLSModelInAscendingNumber) {
    ColorTableData colors;
    colors.ColorModel = "HLS";
    EXPECT_EQ(Written([&](XMLTextWriter& w) { full.TranslateColorTable(colors, w); }),
              "<ColorTable><ColorModel Value=\"HLS\"/></ColorTable>");

    colors.FixedColors.push_back({100, 1, 0, 0});
    colors.FixedColors.push_back({102, 0.5f, 0.5f, 0.5f});
    colors.BlinkColors.push_back({101, 100, 102, 0.5f, 0.25f, 0});
    const std::string text = Written([&](XMLTextWriter& w) { full.TranslateColorTable(colors, w); });
    EXPECT_EQ(text,
              "<ColorTable><ColorModel Value=\"HLS\"/>"
              "<FixedColor Number=\"100\" Hue=\"0.0\" Lum=\"0.5\" Sat=\"1.0\"/>"
              "<BlinkColor Number=\"101\" OnColor=\"100\" OffColor=\"102\" OnTime=\"0.5\" OffTime=\"0.25\" "
              "Phase=\"0.0\"/>"
              "<FixedColor Number=\"102\" Hue=\"0.0\" Lum=\"0.5\" Sat=\"0.0\"/></ColorTable>");

    ColorTableData read;
    EXPECT_TRUE(full.TranslateColorTable(Parse(*parser, text).SelectSingleNode("./tav:ColorTable"), read));
    ASSERT_EQ(read.FixedColors.size(), 2u);
    const FixedColorData& red = read.FixedColors.front();
    EXPECT_EQ(red.Number, 100);
    EXPECT_FLOAT_EQ(red.Red, 1);
    EXPECT_FLOAT_EQ(red.Green, 0);
    EXPECT_FLOAT_EQ(red.Blue, 0);
    EXPECT_FLOAT_EQ(read.FixedColors.back().Green, 0.5f);
    ASSERT_EQ(read.BlinkColors.size(), 1u);
    EXPECT_EQ(read.BlinkColors.front().OffColor, 102);
    EXPECT_FLOAT_EQ(read.BlinkColors.front().OffTime, 0.25f);
}

TEST_F(ProjectDocument, ColoursTheSystemNeverWritesAreReadLeniently) {
    struct Case {
        const char* what;
        const char* colors;
        bool complete;
        const char* fixed; // numbers read
        const char* blink;
    };
    const Case kCases[] = {
        {"an RGB table keeps its blink colours only",
         "<ColorModel Value=\"rgb\"/><FixedColor Number=\"100\" Hue=\"0\" Lum=\"0.5\" Sat=\"1\"/>"
         "<BlinkColor Number=\"101\" OnColor=\"1\" OffColor=\"2\" OnTime=\"1\" OffTime=\"1\" Phase=\"0\"/>",
         true, "", "101"},
        {"numbers outside 100 to 255 are ignored",
         "<ColorModel Value=\"HLS\"/><FixedColor Number=\"99\" Hue=\"0\" Lum=\"0\" Sat=\"0\"/>"
         "<FixedColor Number=\"256\" Hue=\"0\" Lum=\"0\" Sat=\"0\"/>"
         "<FixedColor Number=\"255\" Hue=\"0\" Lum=\"0\" Sat=\"0\"/>",
         true, "255", ""},
        {"letters after the digits fail the read; the leading number decides",
         "<ColorModel Value=\"HLS\"/><FixedColor Number=\"99x\" Hue=\"0\" Lum=\"0\" Sat=\"0\"/>"
         "<FixedColor Number=\"120\" Hue=\"0\" Lum=\"0\" Sat=\"0\"/>",
         false, "120", ""},
        {"another element is a blink colour",
         "<ColorModel Value=\"HLS\"/><OtherColor Number=\"130\" OnColor=\"1\" OffColor=\"2\" OnTime=\"1\" "
         "OffTime=\"1\" Phase=\"0\"/>",
         true, "", "130"},
    };
    for (const Case& c : kCases) {
        ColorTableData read;
        XMLNode root = Parse(*parser, std::string("<ColorTable>") + c.colors + "</ColorTable>");
        EXPECT_EQ(full.TranslateColorTable(root.SelectSingleNode("./tav:ColorTable"), read), c.complete)
            << c.what;
        std::string fixed, blink;
        for (const FixedColorData& f : read.FixedColors)
            fixed += (fixed.empty() ? "" : " ") + std::to_string(f.Number);
        for (const BlinkColorData& b : read.BlinkColors)
            blink += (blink.empty() ? "" : " ") + std::to_string(b.Number);
        EXPECT_EQ(fixed, c.fixed) << c.what;
        EXPECT_EQ(blink, c.blink) << c.what;
    }
}

TEST_F(ProjectDocument, CompilerSettingsOutsideTheTablesAreLeftOut) {
    CompilerSettingList settings{{0, 2}, {9, 1}, {3, 3}, {8, 0}};
    const std::string text = Written([&](XMLTextWriter& w) { full.TranslateCompilerSettings(settings, w); });
    EXPECT_EQ(text, "<CompilerSettings><CompilerSetting Name=\"CheckMaxNumberCVsInDiagram\" Value=\"Error\"/>"
                    "<CompilerSetting Name=\"CheckTaskCollisions\" Value=\"Allowed\"/></CompilerSettings>");

    XMLNode root =
        Parse(*parser, "<CompilerSettings><CompilerSetting Name=\"CheckUnresolvedCVs\" Value=\"Warning\"/>"
                       "<CompilerSetting Name=\"CheckSomethingElse\" Value=\"Error\"/>"
                       "<CompilerSetting Name=\"CheckTaskCollisions\" Value=\"error\"/>"
                       "<CompilerSetting Name=\"CheckUnresolvedSignals\" Value=\"Error\"/>"
                       "</CompilerSettings>");
    CompilerSettingList read;
    EXPECT_FALSE(full.TranslateCompilerSettings(root.SelectSingleNode("./tav:CompilerSettings"), read));
    EXPECT_EQ(read, (CompilerSettingList{{6, 1}, {7, 2}}));
}

TEST_F(ProjectDocument, AnExportLeavesOutTheConstraintsOnlyStoredProjectsCarry) {
    ConstraintList constraints;
    for (uint32_t i = 0; i < kConstraintCount; ++i) {
        ConstraintData& c = constraints.emplace_back();
        c.Index = i;
        c.Levels[2].Level = kLevelError;
        c.Levels[2].Mandatory = true;
        c.Levels[1].ExcludedLibraries = {"LibA", "LibB"};
    }
    ProjectXMLTranslator exported(false);
    const std::string stored =
        Written([&](XMLTextWriter& w) { full.TranslateSILConstraints(constraints, w); });
    const std::string exportedText =
        Written([&](XMLTextWriter& w) { exported.TranslateSILConstraints(constraints, w); });
    EXPECT_EQ(Count(stored, "<Constraint "), 15);
    EXPECT_EQ(Count(exportedText, "<Constraint "), 12);
    for (const char* name : {"SIL2CommVarInSIL3Appl", "NonSILCommVarInSIL2Appl", "ExceedNumberOfLowerSIL"}) {
        EXPECT_NE(stored.find(name), std::string::npos) << name;
        EXPECT_EQ(exportedText.find(name), std::string::npos) << name;
    }
    EXPECT_NE(
        stored.find("<SIL2 Level=\"Allowed\" Mandatory=\"0\" WarningMandatory=\"0\" ExclLibAllowed=\"0\">"
                    "<ExcludeLib Name=\"LibA\"/><ExcludeLib Name=\"LibB\"/></SIL2>"),
        std::string::npos)
        << stored;

    ConstraintList read;
    EXPECT_TRUE(full.TranslateSILConstraints(Parse(*parser, stored).SelectSingleNode("./tav:SIL"), read));
    EXPECT_EQ(read, constraints);
}

TEST_F(ProjectDocument, AConstraintWithoutItsSIL3LevelKeepsThatLevelsDefaults) {
    XMLNode root = Parse(*parser, "<SIL><Constraint Name=\"NoIL\">"
                                  "<NonSIL Level=\"Warning\" Mandatory=\"1\" WarningMandatory=\"0\" "
                                  "ExclLibAllowed=\"1\"/><Unknown Level=\"Error\"/>"
                                  "<SIL2 Level=\"Error\" Mandatory=\"true\" WarningMandatory=\"false\" "
                                  "ExclLibAllowed=\"0\"/></Constraint></SIL>");
    ConstraintList read;
    EXPECT_TRUE(full.TranslateSILConstraints(root.SelectSingleNode("./tav:SIL"), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.front().Index, 4u);
    EXPECT_EQ(read.front().Levels[0].Level, kLevelWarning);
    EXPECT_TRUE(read.front().Levels[1].Mandatory);
    EXPECT_EQ(read.front().Levels[2], ConstraintLevelData{});
}

TEST_F(ProjectDocument, FoldersStandBeforeTheFirstApplication) {
    const GUID north = backend_testing::Id(11);
    FolderList folders{{"North", north, GUID{}}};
    ApplicationPropertiesList applications(1);
    applications.front().Name = "Boiler";
    applications.front().Guid = backend_testing::Id(21);
    applications.front().Folder = north;
    const std::string text =
        Written([&](XMLTextWriter& w) { full.TranslateApplications(folders, applications, w); });
    EXPECT_NE(text.find("<Folder Name=\"North\" Guid=\"" + XMLUtility::GuidToUpperString(north).str() +
                        "\" Parent=\"\"/>"),
              std::string::npos)
        << text;

    // A folder after an application is not a folder.
    const std::string late = text.substr(0, text.size() - 15) +
                             "<Folder Name=\"Late\" Guid=\"\" Parent=\"\"/>" + "</Applications>";
    XMLNode node = Parse(*parser, late).SelectSingleNode("./tav:Applications");
    FolderList readFolders;
    ApplicationPropertiesList readApplications;
    EXPECT_TRUE(full.TranslateApplicationFolders(node, readFolders));
    full.TranslateApplications(node, readApplications);
    ASSERT_EQ(readFolders.size(), 1u);
    EXPECT_EQ(readFolders.front().Name, CString("North"));
    EXPECT_EQ(readFolders.front().Parent, GUID{});
    ASSERT_EQ(readApplications.size(), 2u) << "after the first ApplicationRef every element is a reference";
    EXPECT_EQ(readApplications.front().Folder, north);
    EXPECT_EQ(readApplications.front().Version, CVersion(1, 0, 0));
}

TEST_F(ProjectDocument, DifferenceReportSettingsOfAllFalseReadBackAllFalse) {
    DifferenceReportSettingsData none;
    const std::string text =
        Written([&](XMLTextWriter& w) { full.TranslateDifferenceReportSettings(none, w); });
    EXPECT_EQ(text,
              "<DifferenceReportSettings Enabled=\"0\" StartValuesEnabled=\"0\" PostponeAllowed=\"0\"/>");
    DifferenceReportSettingsData read{1, 1, 1};
    EXPECT_TRUE(full.TranslateDifferenceReportSettings(
        Parse(*parser, text).SelectSingleNode("./tav:DifferenceReportSettings"), read));
    EXPECT_FALSE(read.Enabled || read.StartValuesEnabled || read.PostponeAllowed);
}

// A project of every kind of unit, as the golden document holds it.
struct Plant {
    Plant() {
        project->SetIdentityGUID(backend_testing::Id(1));
        project->SetSecondaryGUID(backend_testing::Id(2));
        bool ok = false;
        project->SetSaveDate(CStringToDateAndTime("2024-05-06-07:08:09.010", ok));
        auto* library = new LibraryUnit("Valves", "Libraries:");
        library->SetVersion(CVersion(2, 1, 0));
        library->SetIdentityGUID(backend_testing::Id(3));
        project->InsertLibrary(library);
        auto* hwLibrary = new HWLibraryUnit("IO", "HWLibraries:");
        hwLibrary->SetVersion(CVersion(1, 4, 2));
        hwLibrary->SetIdentityGUID(backend_testing::Id(4));
        project->InsertHWLibrary(hwLibrary);
        auto* application = new ApplicationUnit("Boiler", "");
        application->SetIdentityGUID(backend_testing::Id(5));
        project->AppendApplication(application);
        auto* controller = new ControlSystem("PLC1", "");
        controller->SetIdentityGUID(backend_testing::Id(6));
        project->InsertControlSystem(controller);
        services.report = {1, 0, 1};
        ConstraintData& constraint = services.constraints.emplace_back();
        constraint.Index = 3;
        constraint.Levels[1].Level = kLevelWarning;
        constraint.Levels[1].ExcludedLibraries = {"Valves"};
        CompilerSettings::GetInstance().SetAll({{2, 2}, {8, 0}});
        project_testing::ClearUserColors();
        SetColor(100, 1, 0, 0);
        SetBlinkColor(101, 100, 102, 0.5f, 0.5f, 0);
        SetColor(102, 0, 0.5f, 1);
    }
    ~Plant() {
        CompilerSettings::GetInstance().SetAll({});
        project_testing::ClearUserColors();
    }

    TestProjectServices services;
    std::unique_ptr<Project> project{new Project("Plant", "")};
};

TEST_F(ProjectDocument, AWholeProjectIsWrittenAsTheGoldenDocumentSays) {
    Plant plant;
    for (bool storageLists : {false, true}) {
        const std::string text = ProjectDocumentText(plant.project.get(), storageLists);
        const std::string golden = std::string(TAVRIN_TESTDATA_DIR) +
                                   (storageLists ? "/project_stored.xml" : "/project_exported.xml");
        if (std::getenv("TAVRIN_UPDATE_GOLDEN") != nullptr)
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_EQ(text, ReadWholeFile(golden)) << text;

        // The parser takes it as a project document; what it reads is what was written.
        XMLNode root = parser->LoadXML(std::string_view(text));
        ASSERT_TRUE(root) << parser->GetErrorText().GetString();
        ProjectXMLDataProvider provider(root, true);
        ProjectDataProvider model(plant.project.get());
        FOUPropertiesList read, expected;
        provider.GetHardwareLibraries(read);
        model.GetHardwareLibraries(expected);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_TRUE(read.front().Equals(expected.front()));
        provider.GetControllers(GUID{}, read);
        EXPECT_EQ(read.size(), storageLists ? 0u : 1u);
        GUID constants{};
        provider.GetProjectConstants(constants);
        EXPECT_EQ(constants, backend_testing::Id(2));
    }
}

// Damaged project documents: the reader takes what it can, and neither crashes nor throws.
TEST_F(ProjectDocument, FuzzedProjectDocumentsAreReadWithoutHarm) {
    std::string seed;
    {
        Plant plant;
        seed = ProjectDocumentText(plant.project.get(), false);
    }
    TestProjectServices services;
    services.withFolders = true;
    testing::internal::CaptureStdout();
    platform::os::testing::MutationFuzzer fuzzer(
        {seed, ReadWholeFile(std::string(TAVRIN_TESTDATA_DIR) + "/project_stored.xml")},
        {"<Folder Name=\"F\" Guid=\"\" Parent=\"\"/>", "Number=\"", "<BlinkColor ", "Guid=\"", "FilePath=\"",
         "</Applications>", "<ApplicationRef Name=\"A\"/>"});
    fuzzer.MaxSize(20000).Budget(std::chrono::milliseconds(1500));
    fuzzer.Run([&](std::string_view input) {
        CSourceCodeParser mutantParser;
        XMLNode root = mutantParser.LoadXML(input);
        if (!root || root.Name() != "Project")
            return;
        std::unique_ptr<Project> project(new Project("", ""));
        RootProjectReader reader(project.get());
        EXPECT_NO_THROW(reader.ReadRoot(root));
    });
    testing::internal::GetCapturedStdout();
    project_testing::ClearUserColors();
    CompilerSettings::GetInstance().SetAll({});
}

} // namespace
} // namespace TavSourceCodeStorage
