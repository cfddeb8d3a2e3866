// Reading the project document into the model: the director's walk, the two providers, and what the
// project reader makes of each part.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"

#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Count;
using project_testing::RootProjectReader;
using project_testing::TestProjectServices;

std::string G(const GUID& guid) {
    return XMLUtility::GuidToUpperString(guid).str();
}

// Records the walk.
class RecordingDirector final : public ProjectDataDirector {
public:
    std::string walk;
    void ProcessRootProperties() override { walk += "root "; }
    void ProcessAdminInfo() override { walk += "admin "; }
    void ProcessAccessInfo() override { walk += "access "; }
    void ProcessColorTable() override { walk += "colours "; }
    void ProcessApplicationFolders() override { walk += "folders "; }
    void ProcessApplications() override { walk += "applications "; }
    void ProcessLibraries() override { walk += "libraries "; }
    void ProcessHardwareLibraries() override { walk += "hwlibraries "; }
    void ProcessControllers() override { walk += "controllers "; }
    void ProcessProjectConstants() override { walk += "constants "; }
    void ProcessDifferenceReportSettings() override { walk += "report"; }
};

class ProjectReading : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        parser = std::make_unique<CSourceCodeParser>();
        const char* def = std::getenv("BL_DEF_DIR");
        keptDefault = def != nullptr ? def : "";
        hadDefault = def != nullptr;
        ::setenv("BL_DEF_DIR", "/srv/tavrin", 1);
    }
    void TearDown() override {
        if (hadDefault)
            ::setenv("BL_DEF_DIR", keptDefault.c_str(), 1);
        else
            ::unsetenv("BL_DEF_DIR");
        engine_testing::ProgramStorage().directory.clear();
        engine_testing::ProgramStorage().answers.clear();
    }
    // A project document with the given parts after its root.
    XMLNode Document(const std::string& parts, const char* name = "Plant") {
        const std::string text =
            std::string(XMLTextWriter::kHeader) + "<Project xmlns=\"TavSourceCodeSchema3_0\" Name=\"" + name +
            "\" BuildVersion=\"6.1.0.0\" SaveDate=\"2024-01-02-03:04:05.006\">" + parts + "</Project>";
        XMLNode root = parser->LoadXML(std::string_view(text));
        EXPECT_TRUE(root) << parser->GetErrorText().GetString();
        return root;
    }
    static std::string Reference(const char* element, const char* name, const GUID& guid,
                                 const char* path = "", const char* extra = "") {
        return std::string("<") + element + " Name=\"" + name +
               "\" MajorVersion=\"2\" MinorVersion=\"0\" Revision=\"1\" Guid=\"" + G(guid) +
               "\" FilePath=\"" + path + "\"" + extra + "/>";
    }

    std::unique_ptr<CSourceCodeParser> parser;
    TestProjectServices services;
    std::unique_ptr<Project> project{new Project("", "")};
    std::string keptDefault;
    bool hadDefault = false;
};

TEST_F(ProjectReading, TheDirectorVisitsInTheDocumentsOrder) {
    RecordingDirector director;
    director.Direct();
    EXPECT_EQ(director.walk,
              "root admin access colours folders applications libraries hwlibraries controllers "
              "constants report");
}

TEST_F(ProjectReading, TheModelsFoldersAreListedParentFirst) {
    TestProjectServices::Folder* north = services.Add(&services.root, "North", backend_testing::Id(11));
    services.Add(north, "Pumps", backend_testing::Id(12));
    services.Add(&services.root, "South", backend_testing::Id(13));
    ProjectDataProvider provider(project.get());
    FolderList folders{{"stale", backend_testing::Id(99), GUID{}}};
    provider.GetApplicationFolders(GUID{}, folders);
    std::string listed;
    for (const FolderData& f : folders)
        listed += f.Name.str() + "<" + (f.Parent == GUID{} ? std::string("root") : G(f.Parent)) + "> ";
    EXPECT_EQ(listed, "North<root> Pumps<" + G(backend_testing::Id(11)) + "> South<root> ");
}

TEST_F(ProjectReading, TheModelProviderWritesTheWritingSystemsBuild) {
    project->SetBuildVersionText("5.1.22.2");
    ProjectDataProvider provider(project.get());
    FOURootProperties root;
    provider.GetRootProperties(root);
    EXPECT_EQ(root.BuildVersion, CString("6.1.1000.69"));
    EXPECT_EQ(root.SyntaxVersion, CString("8"));
}

TEST_F(ProjectReading, TheProjectTakesItsNameAndAPlaceUnderTheProjectsFolder) {
    RootProjectReader reader(project.get());
    reader.ReadRoot(Document("<AccessInfo Guid=\"" + G(backend_testing::Id(1)) + "\" State=\"Closed\"/>"));
    EXPECT_EQ(project->GetName(), CString("Plant"));
    EXPECT_EQ(project->GetDirectory(),
              FileUtility::mergePaths(FileUtility::mergePaths(FileUtility::getDefaultDirectory(), "Projects"),
                                      "Plant"));
    EXPECT_EQ(project->GetBuildVersionText(), CString("6.1.0.0"));
    EXPECT_NE(project->GetSaveDate(), 0u);
    EXPECT_EQ(project->GetIdentityGUID(), backend_testing::Id(1));
    EXPECT_EQ(project->GetState(), kUnitOpen) << "the access state is not kept";

    std::unique_ptr<Project> fresh(new Project("NewOne", "/work/new"));
    class TemplateReader final : public ProjectTemplateReader {
    public:
        using ProjectTemplateReader::ProjectTemplateReader;
        void ReadRoot(const XMLNode& root) {
            CreateXMLDataProvider(root, false);
            Direct();
        }
    } templateReader(fresh.get());
    templateReader.ReadRoot(Document(""));
    EXPECT_EQ(fresh->GetName(), CString("NewOne"));
    EXPECT_EQ(fresh->GetDirectory(), CString("/work/new"));
    EXPECT_EQ(fresh->GetBuildVersionText(), CString("6.1.0.0"));
}

TEST_F(ProjectReading, FoldersAreTakenParentFirstAndApplicationsPlacedInThem) {
    const std::string folders = "<Folder Name=\"North\" Guid=\"" + G(backend_testing::Id(11)) +
                                "\" Parent=\"\"/>" + "<Folder Name=\"Pumps\" Guid=\"" +
                                G(backend_testing::Id(12)) + "\" Parent=\"" + G(backend_testing::Id(11)) +
                                "\"/>" + "<Folder Name=\"South\" Guid=\"" + G(backend_testing::Id(13)) +
                                "\" Parent=\"\"/>";
    const std::string applications =
        Reference("ApplicationRef", "Boiler", backend_testing::Id(21), "/elsewhere",
                  (" Folder=\"" + G(backend_testing::Id(12)) + "\"").c_str()) +
        Reference("ApplicationRef", "Mixer", backend_testing::Id(22), "", " Folder=\"\"");
    RootProjectReader reader(project.get());
    reader.ReadRoot(Document("<Applications>" + folders + applications + "</Applications>"));
    EXPECT_EQ(services.Tree(), "/North /North/Pumps /South");
    EXPECT_EQ(std::count(services.steps.begin(), services.steps.end(), "RefreshFolders"), 1);
    ASSERT_EQ(project->GetApplicationCount(), 2);
    ApplicationUnit* boiler = project->GetApplication("Boiler");
    ASSERT_NE(boiler, nullptr);
    EXPECT_EQ(services.applicationFolders["Boiler"]->name, CString("Pumps"));
    EXPECT_EQ(services.applicationFolders["Mixer"], &services.root);
    EXPECT_EQ(boiler->GetDirectory(), project->GetDirectory()) << "an application's path is not used";
    EXPECT_EQ(boiler->GetVersion(), CVersion(2, 0, 1));
    EXPECT_EQ(boiler->GetIdentityGUID(), backend_testing::Id(21));
    EXPECT_TRUE(reader.AreUnitsRead());
}

TEST_F(ProjectReading, AFolderListedBeforeItsParentIsSkippedAndItsApplicationsGoToTheRoot) {
    const std::string folders = "<Folder Name=\"Pumps\" Guid=\"" + G(backend_testing::Id(12)) +
                                "\" Parent=\"" + G(backend_testing::Id(11)) + "\"/>" +
                                "<Folder Name=\"North\" Guid=\"" + G(backend_testing::Id(11)) +
                                "\" Parent=\"\"/>";
    RootProjectReader reader(project.get());
    reader.ReadRoot(Document("<Applications>" + folders +
                             Reference("ApplicationRef", "Boiler", backend_testing::Id(21), "",
                                       (" Folder=\"" + G(backend_testing::Id(12)) + "\"").c_str()) +
                             "</Applications>"));
    EXPECT_EQ(services.Tree(), "/North");
    EXPECT_EQ(services.applicationFolders["Boiler"], &services.root);
}

TEST_F(ProjectReading, ALibraryTheStorageKnowsTakesItsStoredNameAndVersion) {
    services.storedLibraries[GuidToString(backend_testing::Id(31))] = {"Valves", CVersion(3, 2, 1)};
    RootProjectReader reader(project.get());
    reader.ReadRoot(Document("<Libraries>" +
                             Reference("LibraryRef", "OldName", backend_testing::Id(31), "Libraries:") +
                             Reference("LibraryRef", "Local", backend_testing::Id(32)) + "</Libraries>"));
    LibraryUnit* valves = project->FindLibraryByGUID(backend_testing::Id(31));
    ASSERT_NE(valves, nullptr);
    EXPECT_EQ(valves->GetName(), CString("Valves"));
    EXPECT_EQ(valves->GetVersion(), CVersion(3, 2, 1));
    EXPECT_EQ(valves->GetDirectory(), CString("Libraries:"));
    LibraryUnit* local = project->FindLibraryByGUID(backend_testing::Id(32));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetName(), CString("Local"));
    EXPECT_EQ(local->GetDirectory(), project->GetDirectory());
    EXPECT_FALSE(reader.IsRewriteNeeded());
}

TEST_F(ProjectReading, AHardwareLibraryOutsideTheHardwareLibrariesFolderMovesToTheProject) {
    struct Case {
        const char* path;
        bool kept;
    };
    const Case kCases[] = {
        {"HWLibraries:", true}, {"hwlibraries:\\IO", true}, {"", false}, {"/no/such/place", false}};
    for (const Case& c : kCases) {
        std::unique_ptr<Project> plant(new Project("", ""));
        RootProjectReader reader(plant.get());
        services.insertedHWLibraryItems = 0;
        reader.ReadRoot(Document("<HardwareLibraries>" +
                                 Reference("HardwareLibraryRef", "IO", backend_testing::Id(41), c.path) +
                                 "</HardwareLibraries>"));
        HWLibraryUnit* io = plant->FindHWLibraryByGUID(backend_testing::Id(41));
        ASSERT_NE(io, nullptr) << c.path;
        EXPECT_EQ(io->GetDirectory(), c.kept ? CString(c.path) : plant->GetDirectory()) << c.path;
        EXPECT_EQ(reader.IsRewriteNeeded(), !c.kept && *c.path != '\0') << c.path;
        EXPECT_EQ(services.insertedHWLibraryItems, 1);
    }
}

TEST_F(ProjectReading, AHardwareLibraryOfTheSameNameAndVersionGivesWay) {
    auto* old = new HWLibraryUnit("IO", "");
    old->SetVersion(CVersion(2, 0, 1));
    old->SetIdentityGUID(backend_testing::Id(40));
    project->InsertHWLibrary(old);
    RootProjectReader reader(project.get());
    reader.ReadRoot(Document("<HardwareLibraries>" +
                             Reference("HardwareLibraryRef", "io", backend_testing::Id(41)) +
                             "</HardwareLibraries>"));
    EXPECT_EQ(project->FindHWLibraryByGUID(backend_testing::Id(40)), nullptr);
    ASSERT_NE(project->FindHWLibraryByGUID(backend_testing::Id(41)), nullptr);
}

TEST_F(ProjectReading, EmptyListsReadNoUnits) {
    RootProjectReader reader(project.get());
    reader.ReadRoot(Document("<Applications/><Libraries/><HardwareLibraries/><Controllers/>"));
    EXPECT_FALSE(reader.AreUnitsRead());
    EXPECT_TRUE(project->IsEmpty());
}

TEST_F(ProjectReading, AMissingPartWarnsOnceAndLeavesItsDefaults) {
    services.report = {1, 1, 1};
    RootProjectReader reader(project.get());
    testing::internal::CaptureStdout();
    reader.ReadRoot(Document("<Controllers>" +
                             Reference("ControllerRef", "PLC1", backend_testing::Id(51), "/ignored") +
                             "</Controllers>"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(log, "Some XML attributes where not correctly retrieved in method "
                         "TavSourceCodeStorage::ProjectXMLDataProvider::GetDifferenceReportSettings."),
              1);
    EXPECT_FALSE(services.report.Enabled || services.report.StartValuesEnabled ||
                 services.report.PostponeAllowed);
    ControlSystem* controller = project->FindControlSystemByGUID(backend_testing::Id(51));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetDirectory(), project->GetDirectory());
    EXPECT_EQ(controller->GetVersion(), CVersion(2, 0, 1));
}

TEST_F(ProjectReading, TheStorageListsApplicationsSortedAndControllersWhenItHoldsTheProject) {
    backend_testing::FakeStorage& platform = engine_testing::ProgramStorage();
    platform.directory = {{backend_testing::Id(23), u"Mixer", u"", backend_testing::Id(11)},
                          {backend_testing::Id(22), u"Boiler", u"", GUID{}},
                          {backend_testing::Id(21), u"Boiler", u"", GUID{}}};
    ProjectXMLDataProvider provider(
        Document(Reference("ApplicationRef", "FromDocument", backend_testing::Id(29))), false);
    ApplicationPropertiesList applications;
    provider.GetApplications(backend_testing::Id(1), applications);
    std::string listed;
    for (const ApplicationFOUProperties& a : applications)
        listed += a.Name.str() + "/" + std::to_string(a.Guid.Data1) + " ";
    EXPECT_EQ(listed, "Boiler/21 Boiler/22 Mixer/23 ");
    EXPECT_EQ(applications.back().Folder, backend_testing::Id(11));

    platform.answers["ListControllers"] = E_FAIL;
    testing::internal::CaptureStdout();
    try {
        FOUPropertiesList controllers;
        provider.GetControllers(backend_testing::Id(1), controllers);
        FAIL() << "a failed listing went unnoticed";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetMessageId(), 23001u);
        EXPECT_NE(std::string(error.what()).find(" (CStorageInterface::ListControllers)"), std::string::npos)
            << error.what();
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(ProjectReading, AProviderWithoutADocumentRefusesEveryPart) {
    ProjectXMLDataProvider provider(XMLNode(), true);
    FOURootProperties root;
    try {
        provider.GetRootProperties(root);
        FAIL() << "read without a document";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetCode(), E_POINTER);
    }
}

// ---- The import reader ----

class RootImportReader : public ProjectImportReader {
public:
    using ProjectImportReader::ProjectImportReader;
    void ReadRoot(const XMLNode& root) {
        CreateXMLDataProvider(root, false);
        Direct();
    }
};

// Every referenced unit is made new in the project's folder, whatever the model held before; the
// project keeps the name and folder the import gave it.
TEST_F(ProjectReading, AnImportMakesEveryUnitNewBelowTheProjectsFolder) {
    project->SetName("Imported");
    project->SetDirectory("/srv/projects/Imported");
    auto* existing = new LibraryUnit("Motors", "/elsewhere");
    existing->SetIdentityGUID(backend_testing::Id(3));
    project->InsertLibrary(existing);
    services.storedLibraries[GuidToString(backend_testing::Id(3))] = {"Renamed", CVersion(9, 9, 9)};
    RootImportReader reader(project.get());
    reader.ReadRoot(Document(
        "<Libraries>" + Reference("LibraryRef", "Motors", backend_testing::Id(3), "Libraries\\Motors") +
        "</Libraries><HardwareLibraries>" + Reference("HWLibraryRef", "IO", backend_testing::Id(4), "") +
        "</HardwareLibraries><Controllers/>"));
    EXPECT_EQ(project->GetName(), CString("Imported")) << "not the document's name";
    EXPECT_EQ(project->GetDirectory(), CString("/srv/projects/Imported"));
    EXPECT_EQ(project->GetBuildVersionText(), CString("6.1.0.0"));
    EXPECT_FALSE(reader.AreUnitsRead()) << "libraries alone and an empty controller list";
    int motors = 0;
    for (LibraryUnit* library = project->FirstLibrary(); library != nullptr;
         library = static_cast<LibraryUnit*>(library->NextInList())) {
        if (library == existing)
            continue;
        ++motors;
        EXPECT_EQ(library->GetName(), CString("Motors")) << "the document's name, not the storage's";
        EXPECT_EQ(library->GetVersion(), CVersion(2, 0, 1));
        EXPECT_EQ(library->GetIdentityGUID(), backend_testing::Id(3));
        EXPECT_EQ(library->GetDirectory(),
                  FileUtility::mergePaths("/srv/projects/Imported", "Libraries\\Motors"));
    }
    EXPECT_EQ(motors, 1) << "a new library beside the one the model held";
    HWLibraryUnit* io = project->FindHWLibraryByGUID(backend_testing::Id(4));
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->GetDirectory(), CString("/srv/projects/Imported"));
}

TEST_F(ProjectReading, AnImportedApplicationOrControllerListSetsTheUnitsReadFlag) {
    RootImportReader reader(project.get());
    project->SetDirectory("/srv/projects/Imported");
    reader.ReadRoot(Document(
        "<Applications>" + Reference("ApplicationRef", "Mixer", backend_testing::Id(6), "", " Folder=\"\"") +
        "</Applications><Controllers/>"));
    EXPECT_TRUE(reader.AreUnitsRead()) << "the controllers' empty list leaves it as the applications set it";
    ApplicationUnit* mixer = project->GetApplication("Mixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->GetDirectory(), CString("/srv/projects/Imported"));
}

} // namespace
} // namespace TavSourceCodeStorage
