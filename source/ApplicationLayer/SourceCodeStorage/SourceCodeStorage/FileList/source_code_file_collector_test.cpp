#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/FileList/source_code_file_collector.h"

#include "platform/os/fuzz_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kNs[] = " xmlns=\"TavSourceCodeSchema3_0\"";

// A project folder on disk with documents written as the backup finds them.
class FileListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        folder_ =
            fs::temp_directory_path() / ("tavrin_file_list_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file below the project folder; "\" in the relative path separates folders, as in the documents.
    void Put(std::string relative, const std::string& text) {
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        fs::path path = folder_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A document of the source-code namespace: root element with attributes and content.
    void PutDocument(const std::string& relative, const std::string& root, const std::string& attributes,
                     const std::string& content) {
        Put(relative,
            "<?xml version=\"1.0\"?><" + root + kNs + attributes + ">" + content + "</" + root + ">");
    }
    void PutProject(const std::string& sections) {
        PutDocument("Plant.prj", "Project", " Name=\"Plant\"", sections);
    }

    // Runs the collector; the session log's lines of the run in log.
    bool Collect(std::string& log) {
        ::testing::internal::CaptureStdout();
        bool ok = CSourceCodeFileCollector::Instance().CollectProjectFiles(ProjectFile(), ListFile());
        log = ::testing::internal::GetCapturedStdout();
        return ok;
    }
    CString ProjectFile() const { return CString((folder_ / "Plant.prj").string()); }
    CString ListFile() const { return CString((folder_ / "backup.txt").string()); }
    std::string ListText() const { return engine_testing::ReadWholeFile((folder_ / "backup.txt").string()); }

    // The list as lines, without the CR LF.
    std::vector<std::string> ListLines() const {
        std::vector<std::string> lines;
        std::string text = ListText();
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    fs::path folder_;
};

constexpr char kEmptySections[] = "<Libraries/><HardwareLibraries/><Applications/><Controllers/>";
constexpr char kProjectBlocks[] =
    "<ProjectSourceBlocks><PRCRef><ProjectConstantsRef Name=\"Plant.prc\"/></PRCRef></ProjectSourceBlocks>";

TEST_F(FileListFixture, AProjectWithoutUnitsListsItsDocumentAndConstants) {
    PutProject(std::string(kEmptySections) + kProjectBlocks);
    std::string log;
    ASSERT_TRUE(Collect(log)) << log;
    EXPECT_EQ(ListText(), "Plant.prj\r\nPlant.prc\r\n\r\n");
}

TEST_F(FileListFixture, EveryKindOfUnitListsItsFilesInWalkOrder) {
    PutProject(
        "<Libraries>"
        "<Library Name=\"Lib\" FilePath=\"Libs\" MajorVersion=\"1\" MinorVersion=\"2\" Revision=\"3\"/>"
        "<Library Name=\"Inner\" FilePath=\"Libs\" MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\"/>"
        "</Libraries>"
        "<HardwareLibraries><HardwareLibrary Name=\"HwLib\" FilePath=\"HW\" MajorVersion=\"2\" "
        "MinorVersion=\"0\" Revision=\"0\"/></HardwareLibraries>"
        "<Applications>"
        "<Folder Guid=\"g-b\" Parent=\"g-a\" Name=\"B\"/>"
        "<Folder Guid=\"g-a\" Name=\"A\"/>"
        "<Folder Guid=\"g-c\" Parent=\"g-a\" Name=\"C\"/>"
        "<Folder Guid=\"g-c\" Name=\"Other\"/>"
        "<Application Name=\"Tank\" FilePath=\"Apps\" MajorVersion=\"2\" MinorVersion=\"1\" Revision=\"0\" "
        "Folder=\"g-c\"/>"
        "<Application Name=\"Pump\" FilePath=\"Apps\" MajorVersion=\"x\" MinorVersion=\"0\" Revision=\"0\" "
        "Folder=\"g-unknown\"/>"
        "</Applications>"
        "<Controllers><Controller Name=\"Ctrl\" FilePath=\"Ctrls\" MajorVersion=\"1\" MinorVersion=\"0\" "
        "Revision=\"0\"/></Controllers>" +
        std::string(kProjectBlocks));

    // An external library with a control module type that holds a single control module.
    PutDocument("Libs\\Lib-1-2-3.lbr", "Library", " Name=\"Lib\"",
                "<LibraryAdminInfo InternalLibrary=\"false\"/><AccessInfo Guid=\"\"/>"
                "<LibrarySourceBlocks><DataTypes><DataTypeRef Name=\"D1.dt\"/></DataTypes>"
                "<ControlModuleTypes><ControlModuleTypeRef Name=\"CM1.cmt\"/></ControlModuleTypes>"
                "</LibrarySourceBlocks>");
    PutDocument("Libs\\L_Lib-1-2-3\\CM1.cmt", "ControlModuleType", "",
                "<ControlModules><SingleControlModule TypeGuid=\"s1\"/><ControlModule Name=\"x\"/>"
                "</ControlModules>");
    PutDocument("Libs\\L_Lib-1-2-3\\SM_s1.smt", "SingleControlModule", "", "<ControlModules/>");
    PutDocument("Libs\\Inner-1-0-0.lbr", "Library", " Name=\"Inner\"",
                "<LibraryAdminInfo InternalLibrary=\"true\"/>");

    // A hardware library: a type whose name holds characters no file name may, one whose document is
    // missing, device import files, two help files (only the first is listed) and an icon (never).
    PutDocument(
        "HW\\HwLib-2-0-0.hwl", "HardwareLibrary", " Name=\"HwLib\"",
        "<HardwareLibraryAdminInfo InternalLibrary=\"0\"/>"
        "<HardwareLibrarySourceBlocks>"
        "<HardwareTypes><HardwareTypeRef Name=\"X/Y:Z\" Guid=\"t1\"/>"
        "<HardwareTypeRef Name=\"Gone\" Guid=\"t2\"/></HardwareTypes>"
        "<DIWImportFiles><DIWImportFile Name=\"dev\" Extension=\"gsd\">"
        "<DIWConfigFile Name=\"dev\" Extension=\"cfg\"/></DIWImportFile></DIWImportFiles>"
        "<HardwareHelpFiles><HWHelpFile Name=\"help\"/><HWHelpFile Name=\"more\"/></HardwareHelpFiles>"
        "<HardwareIconFiles><HWIconFile Name=\"icon\"/></HardwareIconFiles>"
        "</HardwareLibrarySourceBlocks>");
    PutDocument("HW\\H_HwLib-2-0-0\\t1\\X-Y-Z", "HardwareType", "",
                "<Description/><HWDefinitionFile Name=\"def\" Extension=\"hwd\"/>"
                "<FWFile Name=\"fw\" Extension=\"bin\"/><CheckSum Value=\"0\"/>");

    // Applications: one in folder C below A with its compiler outputs, one in an unknown folder.
    PutDocument("Apps\\Tank-2-1-0.app", "Application", " Name=\"Tank\"",
                "<AccessInfo Guid=\"\"/><ApplicationSourceBlocks><Programs><ProgramRef Name=\"P1.prg\"/>"
                "</Programs></ApplicationSourceBlocks><RootModType><ControlModules/></RootModType>");
    Put("Apps\\A_Tank-2-1-0\\CompilerOutput\\LatestCompiler.ip", "V3");
    Put("Apps\\A_Tank-2-1-0\\CompilerOutput\\LatestColdRetain.ip", "W1\r\n");
    PutDocument("Apps\\Pump-0-0-0.app", "Application", " Name=\"Pump\"",
                "<AccessInfo/><ApplicationSourceBlocks/><RootModType><ControlModules/></RootModType>");

    // A controller: units at positions 1 (with 3 below it) and 2, files in unit 1's folder, a task,
    // access variables, its compiled configuration and its communication variables.
    PutDocument("Ctrls\\Ctrl-1-0-0.con", "Controller", " Name=\"Ctrl\"",
                "<ControllerSourceBlocks><HardwareUnits><HWUnitRef Position=\"1\" Guid=\"u1\"/>"
                "<HWUnitRef Position=\"2\" Guid=\"u2\"/></HardwareUnits>"
                "<Tasks><TaskRef Name=\"Fast\"/></Tasks><AccessVariablesRef Name=\"AccessVariables.acv\"/>"
                "</ControllerSourceBlocks><AccessInfo Guid=\"c-guid\"/>");
    PutDocument("Ctrls\\C_Ctrl-1-0-0\\HW-1.hwu", "HWUnit", "",
                "<HardwareUnits><HWUnitRef Position=\"3\" Guid=\"u3\"/></HardwareUnits>");
    PutDocument("Ctrls\\C_Ctrl-1-0-0\\HW-1-3.hwu", "HWUnit", "", "<HardwareUnits/>");
    PutDocument("Ctrls\\C_Ctrl-1-0-0\\HW-2.hwu", "HWUnit", "", "<HardwareUnits/>");
    Put("Ctrls\\C_Ctrl-1-0-0\\u1\\setup.dat", "x");
    fs::create_directories(folder_ / "Ctrls/C_Ctrl-1-0-0/u1/sub");
    Put("Ctrls\\C_Ctrl-1-0-0\\CompilerOutput\\LatestCompiler.ip", "V7");
    Put("Ctrls\\CommunicationVariables\\c-guid.cvfile", "x");

    std::string log;
    ASSERT_TRUE(Collect(log)) << log;
    // The hardware type whose document is missing is reported and left out.
    EXPECT_NE(
        log.find("Translation error when accessing " + folder_.string() + "/HW/H_HwLib-2-0-0/t2/Gone\n"),
        std::string::npos)
        << log;

    const std::vector<std::string> expected = {
        "Plant.prj",
        "Libs\\Lib-1-2-3.lbr",
        "Libs\\L_Lib-1-2-3\\D1.dt",
        "Libs\\L_Lib-1-2-3\\CM1.cmt",
        "Libs\\L_Lib-1-2-3\\SM_s1.smt",
        "HW\\HwLib-2-0-0.hwl",
        "HWS:HW\\H_HwLib-2-0-0\\t1\\X-Y-Z",
        "HWS:HW\\H_HwLib-2-0-0\\t1\\def.hwd",
        "HWS:HW\\H_HwLib-2-0-0\\t1\\fw.bin",
        "HWS:HW\\H_HwLib-2-0-0\\dev.gsd",
        "HWS:HW\\H_HwLib-2-0-0\\dev.cfg",
        "HWS:HW\\H_HwLib-2-0-0\\help.hlp",
        "<A.C>Apps\\Tank-2-1-0.app",
        "Apps\\A_Tank-2-1-0\\P1.prg",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.ii",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.rrs",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.rrsb",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.rrsXml",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.rrsbXml",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.rss",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.cdo",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.cdob",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.cdoXml",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\V3\\Tank.cdobXml",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\W1\\Tank.crv",
        "Apps\\A_Tank-2-1-0\\CompilerOutput\\W1\\Tank.crs",
        "A_Tank-2-1-0\\CompilerOutput\\Tank.xml",
        "<>Apps\\Pump-0-0-0.app",
        "A_Pump-0-0-0\\CompilerOutput\\Pump.xml",
        "Ctrls\\Ctrl-1-0-0.con",
        "Ctrls\\C_Ctrl-1-0-0\\HW-1.hwu",
        "HAF:Ctrls\\C_Ctrl-1-0-0\\u1\\setup.dat",
        "Ctrls\\C_Ctrl-1-0-0\\HW-1-3.hwu",
        "Ctrls\\C_Ctrl-1-0-0\\HW-2.hwu",
        "Ctrls\\C_Ctrl-1-0-0\\Fast.tsk",
        "Ctrls\\C_Ctrl-1-0-0\\AccessVariables.acv",
        "Ctrls\\C_Ctrl-1-0-0\\CompilerOutput\\V7\\Ctrl.ctd",
        "Ctrls\\C_Ctrl-1-0-0\\CompilerOutput\\V7\\Ctrl.ctdb",
        "Ctrls\\C_Ctrl-1-0-0\\CompilerOutput\\V7\\Ctrl.ctdXml",
        "Ctrls\\C_Ctrl-1-0-0\\CompilerOutput\\V7\\Ctrl.ctdbXml",
        "Ctrls\\CommunicationVariables\\c-guid.cvfile",
        "C_Ctrl-1-0-0\\CompilerOutput\\Ctrl.xml",
        "Plant.prc",
        "",
    };
    EXPECT_EQ(ListLines(), expected);
    EXPECT_TRUE(CSourceCodeFileCollector::Instance().GetFiles().empty());
}

TEST_F(FileListFixture, AMissingProjectFileIsReportedAndNothingIsWritten) {
    std::string log;
    EXPECT_FALSE(Collect(log));
    EXPECT_NE(log.find("\nCould not read " + std::string(ProjectFile().GetString()) +
                       "\nError code: 80070057\nError description: File not found\n"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(folder_ / "backup.txt"));
}

// Each document fault ends the collection with its message, and no list is written.
TEST_F(FileListFixture, DocumentFaultsEndTheCollectionWithTheirMessage) {
    const std::string controllerRef = "<Controllers><Controller Name=\"C\" FilePath=\"\" MajorVersion=\"1\" "
                                      "MinorVersion=\"0\" Revision=\"0\"/></Controllers>";
    const std::string applicationRef =
        "<Applications><Application Name=\"A\" FilePath=\"\" MajorVersion=\"1\" "
        "MinorVersion=\"0\" Revision=\"0\"/></Applications>";
    struct Case {
        const char* what;
        std::string project;
        std::string unitFile;
        std::string unitRoot;
        std::string unitContent;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no hardware libraries", "<Libraries/><Applications/><Controllers/>", "", "", "",
         "Could not find node ./tav:HardwareLibraries\nError code: 80004005\n"},
        {"no project source blocks", kEmptySections, "", "", "", "Could not find node ProjectSourceBlocks\n"},
        {"application without source blocks",
         "<Libraries/><HardwareLibraries/>" + applicationRef + "<Controllers/>" + kProjectBlocks,
         "A-1-0-0.app", "Application", "<AccessInfo/>", "Could not find node ApplicationSourceBlocks\n"},
        {"application without root module",
         "<Libraries/><HardwareLibraries/>" + applicationRef + "<Controllers/>" + kProjectBlocks,
         "A-1-0-0.app", "Application", "<AccessInfo/><ApplicationSourceBlocks/>",
         "Could not find node RootModType\n"},
        {"root module without control modules",
         "<Libraries/><HardwareLibraries/>" + applicationRef + "<Controllers/>" + kProjectBlocks,
         "A-1-0-0.app", "Application", "<AccessInfo/><ApplicationSourceBlocks/><RootModType/>",
         "\nCOM error\n"},
        {"controller without access info",
         "<Libraries/><HardwareLibraries/><Applications/>" + controllerRef + kProjectBlocks, "C-1-0-0.con",
         "Controller", "<ControllerSourceBlocks><HardwareUnits/><Tasks/></ControllerSourceBlocks>",
         "Could not find node AccessInfo\n"},
        {"controller without tasks",
         "<Libraries/><HardwareLibraries/><Applications/>" + controllerRef + kProjectBlocks, "C-1-0-0.con",
         "Controller", "<ControllerSourceBlocks><HardwareUnits/></ControllerSourceBlocks><AccessInfo/>",
         "\nCOM error\n"},
        {"unit document missing",
         "<Libraries/><HardwareLibraries/><Applications/>" + controllerRef + kProjectBlocks, "", "", "",
         "Translation error when accessing /"},
        {"unit document not parsable",
         "<Libraries/><HardwareLibraries/><Applications/>" + controllerRef + kProjectBlocks, "C-1-0-0.con",
         "Controller", "<Unclosed>", "Translation error when parsing /"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        PutProject(c.project);
        if (!c.unitFile.empty())
            PutDocument(c.unitFile, c.unitRoot, "", c.unitContent);
        std::string log;
        EXPECT_FALSE(Collect(log)) << c.what;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ":\n" << log;
        EXPECT_FALSE(fs::exists(folder_ / "backup.txt")) << c.what;
        // The document is named as this system writes paths.
        const size_t named = log.find("Translation error when ");
        if (named != std::string::npos) {
            const std::string line = log.substr(named, log.find('\n', named) - named);
            EXPECT_NE(line.find((folder_ / "C-1-0-0.con").string()), std::string::npos) << line;
        }
    }
}

// A document of a build version whose check sum does not match its text is not read: the project's or
// a unit's ends the collection with the check's own message and writes no list; a hardware type's is
// left out of the list, as a missing one is.
TEST_F(FileListFixture, DocumentsWithAWrongCheckSumAreNotRead) {
    // The document closed with its check sum; a wrong one is one more than the right one.
    auto summed = [](const std::string& root, const std::string& attributes, const std::string& content,
                     bool right) {
        std::string text =
            engine_testing::WithCheckSum("<?xml version=\"1.0\"?><" + root + kNs +
                                             " BuildVersion=\"6.1.1000.69\"" + attributes + ">" + content,
                                         "</" + root + ">");
        if (!right) {
            const size_t value = text.rfind("Value=\"") + 7;
            const size_t end = text.find('"', value);
            const unsigned sum = static_cast<unsigned>(std::stoul(text.substr(value, end - value)));
            text.replace(value, end - value, std::to_string((sum + 1) & 0xFFFF));
        }
        return text;
    };
    const std::string hardwareLibrary =
        "<Libraries/><HardwareLibraries><HardwareLibrary Name=\"H\" FilePath=\"\" MajorVersion=\"1\" "
        "MinorVersion=\"0\" Revision=\"0\"/></HardwareLibraries><Applications/><Controllers/>" +
        std::string(kProjectBlocks);
    const std::string controller =
        "<Libraries/><HardwareLibraries/><Applications/><Controllers><Controller Name=\"C\" FilePath=\"\" "
        "MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\"/></Controllers>" +
        std::string(kProjectBlocks);
    struct Case {
        const char* what;
        bool projectRight;
        std::string sections;
        std::string unitFile, unitRoot, unitContent;
        bool unitRight;
        std::vector<std::string> list; // empty: the collection ends, no list
    };
    const std::vector<Case> cases = {
        {"right sums",
         true,
         std::string(kEmptySections) + kProjectBlocks,
         "",
         "",
         "",
         true,
         {"Plant.prj", "Plant.prc", ""}},
        {"the project's sum wrong",
         false,
         std::string(kEmptySections) + kProjectBlocks,
         "",
         "",
         "",
         true,
         {}},
        {"a controller's sum wrong",
         true,
         controller,
         "C-1-0-0.con",
         "Controller",
         "<ControllerSourceBlocks><HardwareUnits/><Tasks/></ControllerSourceBlocks><AccessInfo/>",
         false,
         {}},
        {"a hardware type's sum right",
         true,
         hardwareLibrary,
         "H_H-1-0-0\\t\\T",
         "HardwareType",
         "<HWDefinitionFile Name=\"d\" Extension=\"hwd\"/>",
         true,
         {"Plant.prj", "H-1-0-0.hwl", "HWS:H_H-1-0-0\\t\\T", "HWS:H_H-1-0-0\\t\\d.hwd", "Plant.prc", ""}},
        {"a hardware type's sum wrong",
         true,
         hardwareLibrary,
         "H_H-1-0-0\\t\\T",
         "HardwareType",
         "<HWDefinitionFile Name=\"d\" Extension=\"hwd\"/>",
         false,
         {"Plant.prj", "H-1-0-0.hwl", "Plant.prc", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Put("Plant.prj", summed("Project", " Name=\"Plant\"", c.sections, c.projectRight));
        PutDocument("H-1-0-0.hwl", "HardwareLibrary", "",
                    "<HardwareLibraryAdminInfo InternalLibrary=\"0\"/><HardwareLibrarySourceBlocks>"
                    "<HardwareTypes><HardwareTypeRef Name=\"T\" Guid=\"t\"/></HardwareTypes><DIWImportFiles/>"
                    "<HardwareHelpFiles/><HardwareIconFiles/></HardwareLibrarySourceBlocks>");
        if (!c.unitFile.empty())
            Put(c.unitFile, summed(c.unitRoot, "", c.unitContent, c.unitRight));
        std::string log;
        EXPECT_EQ(Collect(log), !c.list.empty()) << log;
        const bool anyWrong = !c.projectRight || !c.unitRight;
        EXPECT_EQ(log.find("CRC check failed when reading source") != std::string::npos, anyWrong) << log;
        EXPECT_EQ(log.find("Translation error"), std::string::npos) << log;
        if (c.list.empty())
            EXPECT_FALSE(fs::exists(folder_ / "backup.txt"));
        else
            EXPECT_EQ(ListLines(), c.list);
    }
}

TEST_F(FileListFixture, AHardwareTypeWithoutCheckSumEndsTheCollection) {
    PutProject("<Libraries/><HardwareLibraries><HardwareLibrary Name=\"H\" FilePath=\"\" MajorVersion=\"1\" "
               "MinorVersion=\"0\" Revision=\"0\"/></HardwareLibraries><Applications/><Controllers/>" +
               std::string(kProjectBlocks));
    PutDocument("H-1-0-0.hwl", "HardwareLibrary", "",
                "<HardwareLibraryAdminInfo InternalLibrary=\"0\"/><HardwareLibrarySourceBlocks>"
                "<HardwareTypes><HardwareTypeRef Name=\"T\" Guid=\"t\"/></HardwareTypes><DIWImportFiles/>"
                "<HardwareHelpFiles/><HardwareIconFiles/></HardwareLibrarySourceBlocks>");
    PutDocument("H_H-1-0-0\\t\\T", "HardwareType", "", "<HWDefinitionFile Name=\"d\" Extension=\"hwd\"/>");
    std::string log;
    EXPECT_FALSE(Collect(log));
    EXPECT_NE(log.find("\nCOM error\n"), std::string::npos) << log;
}

// A control module type whose single control module leads back to itself is listed and walked once on
// its branch; two single control modules of one type list and walk it twice.
TEST_F(FileListFixture, ControlModuleCyclesEndAndRepeatedTypesAreListedEachTime) {
    PutProject("<Libraries/><HardwareLibraries/><Applications><Application Name=\"A\" FilePath=\"\" "
               "MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\"/></Applications><Controllers/>" +
               std::string(kProjectBlocks));
    PutDocument("A-1-0-0.app", "Application", "",
                "<AccessInfo/><ApplicationSourceBlocks/><RootModType><ControlModules>"
                "<SingleControlModule TypeGuid=\"s\"/><SingleControlModule TypeGuid=\"s\"/>"
                "</ControlModules></RootModType>");
    PutDocument("A_A-1-0-0\\SM_s.smt", "SingleControlModule", "",
                "<ControlModules><SingleControlModule TypeGuid=\"s\"/></ControlModules>");
    std::string log;
    ASSERT_TRUE(Collect(log)) << log;
    const std::vector<std::string> expected = {"A-1-0-0.app",         "A_A-1-0-0\\SM_s.smt",
                                               "A_A-1-0-0\\SM_s.smt", "A_A-1-0-0\\SM_s.smt",
                                               "A_A-1-0-0\\SM_s.smt", "A_A-1-0-0\\CompilerOutput\\A.xml"};
    std::vector<std::string> lines = ListLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 2), expected);
}

TEST_F(FileListFixture, AMarkerThatPointsOutsideItsFolderIsNotFollowed) {
    PutProject("<Libraries/><HardwareLibraries/><Applications><Application Name=\"A\" FilePath=\"\" "
               "MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\"/></Applications><Controllers/>" +
               std::string(kProjectBlocks));
    PutDocument("A-1-0-0.app", "Application", "",
                "<AccessInfo/><ApplicationSourceBlocks/><RootModType><ControlModules/></RootModType>");
    Put("A_A-1-0-0\\CompilerOutput\\LatestCompiler.ip", "..\\..\\elsewhere");
    std::string log;
    ASSERT_TRUE(Collect(log)) << log;
    EXPECT_EQ(ListText(),
              "Plant.prj\r\nA-1-0-0.app\r\nA_A-1-0-0\\CompilerOutput\\A.xml\r\nPlant.prc\r\n\r\n");
}

// Damaged project documents end the walk with a report, never with a crash.
TEST_F(FileListFixture, FuzzedProjectDocuments) {
    const std::string seed =
        std::string("<?xml version=\"1.0\"?><Project") + kNs +
        " Name=\"P\"><Libraries/><HardwareLibraries/><Applications><Folder Guid=\"a\" Name=\"F\"/>"
        "<Application Name=\"A\" FilePath=\"\" MajorVersion=\"1\" MinorVersion=\"0\" Revision=\"0\" "
        "Folder=\"a\"/>"
        "</Applications><Controllers><Controller Name=\"C\" FilePath=\"\" MajorVersion=\"1\" "
        "MinorVersion=\"0\" "
        "Revision=\"0\"/></Controllers>" +
        kProjectBlocks + "</Project>";
    PutDocument("A-1-0-0.app", "Application", "",
                "<AccessInfo/><ApplicationSourceBlocks/><RootModType><ControlModules/></RootModType>");
    PutDocument(
        "C-1-0-0.con", "Controller", "",
        "<ControllerSourceBlocks><HardwareUnits><HWUnitRef Position=\"1\" Guid=\"u\"/></HardwareUnits>"
        "<Tasks/></ControllerSourceBlocks><AccessInfo/>");
    PutDocument("C_C-1-0-0\\HW-1.hwu", "HWUnit", "", "<HardwareUnits/>");
    platform::os::testing::MutationFuzzer fuzzer({seed}, {"<Folder ", "Parent=", "<Library ", "../", "%s"});
    fuzzer.MaxSize(4096).Budget(std::chrono::milliseconds(1500));
    fuzzer.Run([&](std::string_view input) {
        Put("Plant.prj", std::string(input));
        std::string log;
        Collect(log);
    });
}

} // namespace
