// Another engineer changed the project: the refresher compares each stored list with what the model
// holds and removes, changes and adds only what differs; the re-reader takes the stored names of
// libraries from the storage first.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_refresher.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/storage_folder_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TavSourceCodeStorage {
namespace {

using project_testing::TestProjectServices;

std::string UpperGuid(const GUID& guid) {
    return XMLUtility::GuidToUpperString(guid).str();
}

// The refresher on a parsed root, without the storage.
template <class Base> class OnRoot : public Base {
public:
    using Base::Base;
    void Refresh(const XMLNode& root) {
        this->CreateXMLDataProvider(root, false);
        this->Direct();
    }
};

// A folder of the document, an application in a folder (zero: the root), a controller, a library.
struct Stored {
    std::string folders, applications, libraries, controllers;
};

class ProjectRefreshing : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineRuntime();
        parser = std::make_unique<CSourceCodeParser>();
        project->SetIdentityGUID(backend_testing::Id(1));
        // What the engineer loaded: folder North (11) with South (13) beside it, Pump1 (21) in North,
        // Mixer (22) in the root folder, controller PLC1 (31), library Valves (41).
        base.folders = FolderText("North", 11, nullptr) + FolderText("South", 13, nullptr);
        base.applications = ApplicationText("Mixer", 22, nullptr) + ApplicationText("Pump1", 21, "11");
        base.controllers = UnitText("ControllerRef", "PLC1", 31);
        base.libraries = UnitText("LibraryRef", "Valves", 41);
        OnRoot<ProjectReader> reader(project.get());
        reader.Refresh(Document(base));
        pump = project->GetApplication("Pump1");
        mixer = project->GetApplication("Mixer");
        controller = project->GetControlSystem("PLC1");
        services.steps.clear();
    }
    void TearDown() override { project.reset(); }

    static std::string FolderText(const char* name, uint32_t id, const char* parent) {
        return std::string("<Folder Name=\"") + name + "\" Guid=\"" + UpperGuid(backend_testing::Id(id)) +
               "\" Parent=\"" +
               (parent != nullptr ? UpperGuid(backend_testing::Id(std::stoul(parent))) : "") + "\"/>";
    }
    static std::string ApplicationText(const char* name, uint32_t id, const char* folder) {
        return UnitText("ApplicationRef", name, id,
                        (std::string(" Folder=\"") +
                         (folder != nullptr ? UpperGuid(backend_testing::Id(std::stoul(folder))) : "") + "\"")
                            .c_str());
    }
    static std::string UnitText(const char* element, const char* name, uint32_t id, const char* extra = "",
                                const char* minor = "0") {
        return std::string("<") + element + " Name=\"" + name + "\" MajorVersion=\"1\" MinorVersion=\"" +
               minor + "\" Revision=\"0\" Guid=\"" + UpperGuid(backend_testing::Id(id)) + "\" FilePath=\"\"" +
               extra + "/>";
    }
    XMLNode Document(const Stored& stored) {
        const std::string text =
            std::string(XMLTextWriter::kHeader) +
            "<Project xmlns=\"TavSourceCodeSchema3_0\" Name=\"Plant\" BuildVersion=\"6.1.0.0\" "
            "SaveDate=\"2024-01-02-03:04:05.006\"><Applications>" +
            stored.folders + stored.applications + "</Applications><Libraries>" + stored.libraries +
            "</Libraries><Controllers>" + stored.controllers + "</Controllers></Project>";
        XMLNode root = parser->LoadXML(std::string_view(text));
        EXPECT_TRUE(root) << parser->GetErrorText().GetString();
        return root;
    }
    // The refresh of the loaded project from the stored document.
    std::unique_ptr<OnRoot<ProjectRefresher>> Refresh(const Stored& stored) {
        auto refresher = std::make_unique<OnRoot<ProjectRefresher>>(project.get());
        refresher->Refresh(Document(stored));
        return refresher;
    }
    TestProjectServices::Folder* Folder(const char* name) {
        for (auto& child : services.root.children)
            if (child->name == CString(name))
                return child.get();
        return nullptr;
    }

    std::unique_ptr<CSourceCodeParser> parser;
    TestProjectServices services;
    std::unique_ptr<Project> project{new Project("Plant", "/srv/Plant")};
    Stored base;
    ApplicationUnit* pump = nullptr;
    ApplicationUnit* mixer = nullptr;
    ControlSystem* controller = nullptr;
};

TEST_F(ProjectRefreshing, AnUnchangedDocumentChangesNoUnit) {
    auto refresher = Refresh(base);
    EXPECT_EQ(project->GetApplication("Pump1"), pump);
    EXPECT_EQ(project->GetApplication("Mixer"), mixer);
    EXPECT_EQ(project->GetControlSystem("PLC1"), controller);
    EXPECT_EQ(project->GetApplicationCount(), 2);
    EXPECT_FALSE(refresher->AreChildrenChanged());
    EXPECT_EQ(services.Tree(), "/North /South");
}

TEST_F(ProjectRefreshing, ARenamedApplicationKeepsItsObjectAndItsDocumentIsNotRead) {
    Stored stored = base;
    stored.applications = ApplicationText("Mixer", 22, nullptr) + ApplicationText("Pump2", 21, "11");
    const uint64_t saveDate = pump->GetSaveDate();
    auto refresher = Refresh(stored);
    EXPECT_EQ(project->GetApplication("Pump2"), pump);
    EXPECT_EQ(pump->GetName(), CString("Pump2"));
    EXPECT_EQ(pump->GetSaveDate(), saveDate);
    EXPECT_EQ(project->GetApplicationCount(), 2);
    EXPECT_TRUE(refresher->HasChangedModel());
    EXPECT_FALSE(refresher->AreChildrenChanged()) << "no unit was added or removed";
    EXPECT_EQ(services.placed[pump], Folder("North"));
}

TEST_F(ProjectRefreshing, AnApplicationMovesUnlessItsTargetHoldsItsName) {
    // Mixer moved into South: it goes there.
    Stored stored = base;
    stored.applications = ApplicationText("Mixer", 22, "13") + ApplicationText("Pump1", 21, "11");
    Refresh(stored);
    EXPECT_EQ(services.placed[mixer], Folder("South"));

    // Pump1 moved into South, where another "pump1" stands already: it stays in North.
    auto* other = new ApplicationUnit("pump1", "/srv/Plant");
    other->SetIdentityGUID(backend_testing::Id(23));
    services.placed[other] = Folder("South");
    stored.applications = ApplicationText("Mixer", 22, "13") + ApplicationText("Pump1", 21, "13");
    Refresh(stored);
    EXPECT_EQ(services.placed[pump], Folder("North"));
    services.placed.erase(other);
    delete other;
}

TEST_F(ProjectRefreshing, FoldersFollowTheStoredTree) {
    struct Case {
        const char* what;
        std::string folders;
        const char* tree;
    };
    const Case cases[] = {
        {"deleted", FolderText("North", 11, nullptr), "/North"},
        {"renamed", FolderText("Nord", 11, nullptr) + FolderText("South", 13, nullptr), "/Nord /South"},
        {"moved below another", FolderText("North", 11, nullptr) + FolderText("South", 13, "11"),
         "/North /North/South"},
        {"added",
         FolderText("North", 11, nullptr) + FolderText("Pumps", 12, "11") + FolderText("South", 13, nullptr),
         "/North /North/Pumps /South"},
    };
    for (const Case& c : cases) {
        // Each case from the loaded project anew.
        project.reset(new Project("Plant", "/srv/Plant"));
        services.root.children.clear();
        services.placed.clear();
        services.applicationFolders.clear();
        SetUp();
        Stored stored = base;
        stored.folders = c.folders;
        Refresh(stored);
        EXPECT_EQ(services.Tree(), c.tree) << c.what;
        EXPECT_EQ(std::count(services.steps.begin(), services.steps.end(), "RefreshFolders"), 1) << c.what;
    }
}

TEST_F(ProjectRefreshing, UnitsTheStorageNoLongerListsLeaveAndNewOnesArrive) {
    Stored stored = base;
    stored.applications = ApplicationText("Pump1", 21, "11") + ApplicationText("Dryer", 24, nullptr);
    stored.controllers = UnitText("ControllerRef", "PLC2", 31) + UnitText("ControllerRef", "PLC3", 32);
    stored.libraries = "";
    auto refresher = Refresh(stored);
    EXPECT_EQ(project->GetApplication("Mixer"), nullptr);
    EXPECT_EQ(project->GetApplication("Pump1"), pump);
    ASSERT_NE(project->GetApplication("Dryer"), nullptr);
    EXPECT_EQ(project->GetApplication("Dryer")->GetSaveDate(), 0u) << "a new unit is read afterwards";
    EXPECT_EQ(project->GetControlSystem("PLC2"), controller) << "a renamed controller keeps its object";
    EXPECT_NE(project->GetControlSystem("PLC3"), nullptr);
    EXPECT_EQ(project->FindLibraryByGUID(backend_testing::Id(41)), nullptr);
    EXPECT_TRUE(refresher->AreChildrenChanged());
}

TEST_F(ProjectRefreshing, TheReReaderTakesALibrarysStoredName) {
    services.storedLibraries[GuidToString(backend_testing::Id(42))] = {"Dampers", CVersion(3, 0, 0)};
    Stored stored = base;
    stored.libraries = UnitText("LibraryRef", "Valves", 41) + UnitText("LibraryRef", "OldName", 42);
    auto refresher = std::make_unique<OnRoot<ProjectReReader>>(project.get());
    refresher->Refresh(Document(stored));
    LibraryUnit* library = project->FindLibraryByGUID(backend_testing::Id(42));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetName(), CString("Dampers"));
    EXPECT_EQ(library->GetVersion(), CVersion(3, 0, 0));
}

// The same reads and refreshes with the services' defaults: the project's own folder tree and the
// project model's removal of units.
class ProjectRefreshingTheModel : public ProjectRefreshing {
protected:
    void SetUp() override {
        ProjectRefreshing::SetUp();
        SetProjectDocumentServices(nullptr);
        SetProjectMemberServices(nullptr);
        // The tree again, now in the project's own folders.
        project.reset(new Project("Plant", "/srv/Plant"));
        project->SetIdentityGUID(backend_testing::Id(1));
        OnRoot<ProjectReader> reader(project.get());
        reader.Refresh(Document(base));
        pump = project->GetApplication("Pump1");
        mixer = project->GetApplication("Mixer");
        controller = project->GetControlSystem("PLC1");
    }

    // The folders depth first from the root, "/"-separated paths; each with its applications in
    // brackets.
    static std::string Tree(const SimpleFolder* folder, const std::string& path = "") {
        std::string out;
        for (const SimpleFolder* child : folder->GetChildren()) {
            const std::string own = path + "/" + child->GetName().str();
            out += (out.empty() ? "" : " ") + own;
            for (const ApplicationUnit* application :
                 static_cast<const ApplicationFolder*>(child)->GetItems())
                out += "[" + application->GetName().str() + "]";
            const std::string below = Tree(child, own);
            out += below.empty() ? "" : " " + below;
        }
        return out;
    }
};

TEST_F(ProjectRefreshingTheModel, AReadProjectHasItsFoldersAndWritesThemBack) {
    ApplicationFolder* root = project->GetRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Tree(root), "/North[Pump1] /South");
    EXPECT_EQ(mixer->GetFolder(), root);
    EXPECT_EQ(pump->GetFolder()->GetGUID(), backend_testing::Id(11));
    // The root stands for the project: no folder identity for what lies in it.
    const std::string document = project_testing::ProjectDocumentText(project.get(), false);
    EXPECT_NE(document.find("Name=\"Pump1\""), std::string::npos);
    EXPECT_NE(document.find("Folder=\"" + UpperGuid(backend_testing::Id(11)) + "\""), std::string::npos)
        << document;
    EXPECT_NE(document.find("<Folder Name=\"South\" Guid=\"" + UpperGuid(backend_testing::Id(13)) + "\""),
              std::string::npos)
        << document;
}

TEST_F(ProjectRefreshingTheModel, FoldersFollowTheStoredTreeAndKeepTheirApplications) {
    struct Case {
        const char* what;
        std::string folders;
        const char* tree;
    };
    const Case cases[] = {
        {"deleted with its application", FolderText("South", 13, nullptr), "/South"},
        {"renamed", FolderText("Nord", 11, nullptr) + FolderText("South", 13, nullptr),
         "/Nord[Pump1] /South"},
        {"moved below another", FolderText("North", 11, nullptr) + FolderText("South", 13, "11"),
         "/North[Pump1] /North/South"},
        {"added",
         FolderText("North", 11, nullptr) + FolderText("Pumps", 12, "11") + FolderText("South", 13, nullptr),
         "/North[Pump1] /North/Pumps /South"},
    };
    for (const Case& c : cases) {
        SetUp();
        Stored stored = base;
        stored.folders = c.folders;
        Refresh(stored);
        EXPECT_EQ(Tree(project->GetRootFolder()), c.tree) << c.what;
        ASSERT_EQ(project->GetApplication("Pump1"), pump) << c.what;
        EXPECT_NE(pump->GetFolder(), nullptr) << c.what;
    }
    // The deleted folder's application went to the root.
    SetUp();
    Stored stored = base;
    stored.folders = FolderText("South", 13, nullptr);
    stored.applications = ApplicationText("Mixer", 22, nullptr) + ApplicationText("Pump1", 21, nullptr);
    Refresh(stored);
    EXPECT_EQ(pump->GetFolder(), project->GetRootFolder());
}

// An application and a controller that another engineer deleted leave the project, its folders and
// each other's references.
TEST_F(ProjectRefreshingTheModel, UnitsTheStorageNoLongerListsLeaveTheModel) {
    ASSERT_NE(controller->ConnectApplication(pump), nullptr);
    ASSERT_NE(controller->ConnectApplication(mixer), nullptr);
    Stored stored = base;
    stored.applications = ApplicationText("Mixer", 22, nullptr);
    Refresh(stored);
    EXPECT_EQ(project->GetApplication("Pump1"), nullptr);
    EXPECT_EQ(Tree(project->GetRootFolder()), "/North /South");
    ASSERT_NE(controller->FirstApplicationRef(), nullptr);
    EXPECT_EQ(controller->FirstApplicationRef()->GetTarget(), mixer);
    // The controller's document still names it: its reference stays, unbound.
    auto* dropped = static_cast<FOURef*>(SuccElem(controller->FirstApplicationRef()));
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->GetTarget(), nullptr);

    stored.controllers = "";
    Refresh(stored);
    EXPECT_EQ(project->GetControlSystem("PLC1"), nullptr);
    EXPECT_EQ(project->GetControlSystemCount(), 0);
    EXPECT_EQ(mixer->FirstTargetSystemRef(), nullptr);
}

// The engine's creations find the current project's folders: a folder directly below the root names
// no parent, one further down its parent; a folder of no project is not known.
TEST_F(ProjectRefreshingTheModel, TheEnginesFolderFactsComeFromTheCurrentProject) {
    Project* previous = CurrentProject;
    CurrentProject = project.get();
    IStorageFolderServices* folders = GetStorageFolderServices();
    ASSERT_NE(folders, nullptr);
    ApplicationFolder* north = pump->GetFolder();
    SimpleFolder* pumps = north->AddSubFolderWithGUID("Pumps", backend_testing::Id(12));
    ASSERT_NE(pumps, nullptr);
    const struct {
        SimpleFolder* folder;
        const char* name;
        GUID guid;
        GUID parent;
    } known[] = {
        {north, "North", backend_testing::Id(11), GUID{}},
        {pumps, "Pumps", backend_testing::Id(12), backend_testing::Id(11)},
        {project->GetRootFolder(), "", GUID{}, GUID{}},
    };
    for (const auto& row : known) {
        CString name;
        GUID guid{}, parent{};
        ASSERT_TRUE(folders->GetFolderFacts(row.folder, name, guid, parent)) << row.name;
        EXPECT_EQ(name, CString(row.name));
        EXPECT_EQ(guid, row.guid) << row.name;
        EXPECT_EQ(parent, row.parent) << row.name;
        EXPECT_EQ(folders->GetApplicationFolder(row.folder), row.folder) << row.name;
    }
    ApplicationFolder elsewhere("Elsewhere");
    CString name;
    GUID guid{}, parent{};
    EXPECT_FALSE(folders->GetFolderFacts(&elsewhere, name, guid, parent));
    EXPECT_EQ(folders->GetApplicationFolder(&elsewhere), nullptr);
    CurrentProject = nullptr;
    EXPECT_EQ(folders->GetApplicationFolder(north), nullptr);
    CurrentProject = previous;
}

} // namespace
} // namespace TavSourceCodeStorage
