// New units from templates: an application made from a template takes the template's types under new
// identities and its own name and place, also from a template in a sub-folder of the templates folder;
// types of installed libraries keep their identities; nothing read from a template is marked clean;
// a template that cannot be read leaves no application behind.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_template_visitor.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

class CleanMarks final : public engine_testing::StubEntityTracker {
public:
    void SetClean(IReservable*) override { ++marks; }
    void SetCleanAndTrackEntity(IReservable*) override { ++marks; }
    int marks = 0;
};

class TemplateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        RegisterLibraryReadersAndWriters();
        const char* former = std::getenv("Templates");
        hadTemplates = former != nullptr;
        keptTemplates = former != nullptr ? former : "";
        templates = CString((folder.path() + "/templates").c_str());
        ::setenv("Templates", templates.GetString(), 1);
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
        project.reset(new Project("Plant", (folder.path() + "/Plant").c_str()));
        project->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = project.get();
    }
    void TearDown() override {
        CurrentProject = nullptr;
        project.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
        if (hadTemplates)
            ::setenv("Templates", keptTemplates.c_str(), 1);
        else
            ::unsetenv("Templates");
    }

    // An application template of the name in the folder below the templates folder: a data type and a
    // function block type.
    void MakeTemplate(const char* name, const char* subFolder) {
        const CString target = FileUtility::mergePaths(templates, subFolder);
        FileUtility::createDirectoryPath(target);
        std::unique_ptr<Project> holder(new Project("Templates", target.GetString()));
        CurrentProject = holder.get();
        auto* application = new ApplicationUnit(name, target.GetString());
        application->CreateContents();
        application->SetIdentityGUID(backend_testing::Id(60));
        AddType(application, new StructType(engine_testing::Id("Dose")), 10);
        AddType(application, new FBType(engine_testing::Id("Pump")), 12);
        holder->AppendApplication(application);
        testing::internal::CaptureStdout();
        core.Export(application, target);
        testing::internal::GetCapturedStdout();
        CurrentProject = project.get();
    }
    static void AddType(SourceCodeUnit* unit, ObjType* type, uint32_t id) {
        engine_testing::AddUnitType(unit, type, backend_testing::Id(id));
    }

    platform::os::testing::TempDir folder{"engine_templates"};
    bool hadTemplates = false;
    std::string keptTemplates;
    CString templates;
    CleanMarks tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn bodies;
    SourceStorageCore& core = SourceStorageCore::Instance();
    std::unique_ptr<Project> project;
};

TEST_F(TemplateFixture, TheTemplateNameGivesTheFolderAndTheNameReadUnder) {
    struct Case {
        const char* name;
        const char* folder;
        const char* temporaryName;
    };
    const std::vector<Case> cases = {
        {"Dosing", "Dosing", "Dosing"},
        {"Group\\Dosing", "Group", "Dosing"},
        {"Group\\Sub\\Dosing", "Group", "Sub\\Dosing"},
    };
    for (const Case& c : cases) {
        CString folderFound, temporaryName;
        ReadTemplateVisitor::TemplateTarget(c.name, folderFound, temporaryName);
        EXPECT_EQ(folderFound, FileUtility::mergePaths(templates, c.folder)) << c.name;
        EXPECT_EQ(temporaryName, CString(c.temporaryName)) << c.name;
    }
}

TEST_F(TemplateFixture, AnApplicationFromATemplateTakesItsTypesUnderNewIdentities) {
    struct Case {
        const char* templateName;
        const char* subFolder;
        const char* application;
    };
    const std::vector<Case> cases = {{"Dosing", "Dosing", "Mixer"}, {"Group\\Dosing", "Group", "Boiler"}};
    testing::internal::CaptureStdout();
    core.Write(project.get(), true);
    testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        MakeTemplate("Dosing", c.subFolder);
        tracker.marks = 0;
        testing::internal::CaptureStdout();
        core.NewApplication(c.application, "", GUID{}, nullptr, c.templateName);
        const std::string log = testing::internal::GetCapturedStdout();
        ApplicationUnit* made = project->GetApplication(c.application);
        ASSERT_NE(made, nullptr) << log;
        EXPECT_EQ(made->GetName(), CString(c.application));
        EXPECT_EQ(made->GetDirectory(), project->GetDirectory());
        const std::map<std::string, GUID> types = engine_testing::TypeGuidsByName(made);
        ASSERT_EQ(types.size(), 2u) << log;
        EXPECT_NE(types.at("Dose"), backend_testing::Id(10));
        EXPECT_NE(types.at("Pump"), backend_testing::Id(12));
        EXPECT_NE(types.at("Dose"), types.at("Pump"));
        EXPECT_EQ(tracker.marks, 0) << "nothing of a template is marked clean";
    }
    // What the central storage holds: the applications with the types under their new identities.
    std::unique_ptr<Project> other(new Project("Plant", project->GetDirectory().GetString()));
    other->SetIdentityGUID(project->GetIdentityGUID());
    CurrentProject = other.get();
    testing::internal::CaptureStdout();
    core.ReadProject(other.get(), false);
    testing::internal::GetCapturedStdout();
    for (const Case& c : cases) {
        ApplicationUnit* stored = other->GetApplication(c.application);
        ASSERT_NE(stored, nullptr) << c.application;
        EXPECT_EQ(engine_testing::TypeGuidsByName(stored),
                  engine_testing::TypeGuidsByName(project->GetApplication(c.application)));
    }
    CurrentProject = project.get();
}

TEST_F(TemplateFixture, ANewProjectFromATemplateBecomesAProjectOfItsOwn) {
    const CString target = FileUtility::mergePaths(templates, "Base");
    FileUtility::createDirectoryPath(target);
    {
        std::unique_ptr<Project> base(new Project("Base", target.GetString()));
        base->SetIdentityGUID(backend_testing::Id(70));
        CurrentProject = base.get();
        auto* library = new LibraryUnit("Valves", target.GetString());
        library->SetIdentityGUID(backend_testing::Id(3));
        library->CreateContents();
        AddType(library, new FBType(engine_testing::Id("Pump")), 12);
        base->InsertLibrary(library);
        auto* application = new ApplicationUnit("Mixer", target.GetString());
        application->CreateContents();
        application->SetIdentityGUID(backend_testing::Id(6));
        AddType(application, new StructType(engine_testing::Id("Dose")), 10);
        base->AppendApplication(application);
        testing::internal::CaptureStdout();
        core.Export(base.get(), target);
        testing::internal::GetCapturedStdout();
    }
    project.reset(new Project("", ""));
    CurrentProject = project.get();
    const CString directory((folder.path() + "/Plant").c_str());
    tracker.marks = 0;
    testing::internal::CaptureStdout();
    core.NewProject("Plant", directory, backend_testing::Id(80), "Base");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(project->GetName(), CString("Plant"));
    EXPECT_EQ(project->GetDirectory(), directory);
    EXPECT_EQ(project->GetIdentityGUID(), backend_testing::Id(80));
    ApplicationUnit* mixer = project->GetApplication("Mixer");
    ASSERT_NE(mixer, nullptr) << log;
    EXPECT_NE(mixer->GetIdentityGUID(), backend_testing::Id(6)) << "the project's own application";
    EXPECT_EQ(mixer->GetDirectory(), directory);
    ASSERT_EQ(engine_testing::TypeGuidsByName(mixer).count("Dose"), 1u) << log;
    EXPECT_NE(engine_testing::TypeGuidsByName(mixer).at("Dose"), backend_testing::Id(10));
    LibraryUnit* library = project->FirstLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library->GetIdentityGUID(), backend_testing::Id(3)) << "a library of the template's own folder";
    EXPECT_EQ(tracker.marks, 0);
    EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress);
}

TEST_F(TemplateFixture, AnEmptyTemplateNameReadsTheUnitWhereItIsUnderItsOwnName) {
    MakeTemplate("Dosing", "Dosing");
    std::unique_ptr<ApplicationUnit> application(
        new ApplicationUnit("Dosing", FileUtility::mergePaths(templates, "Dosing").GetString()));
    application->CreateContents();
    const CString directory = application->GetDirectory();
    ReadTemplateVisitor visitor("", project.get());
    testing::internal::CaptureStdout();
    application->Accept(visitor);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(application->GetName(), CString("Dosing"));
    EXPECT_EQ(application->GetDirectory(), directory);
    EXPECT_EQ(engine_testing::TypeGuidsByName(application.get()).size(), 2u);
    EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress) << "the local-file mode is restored";
}

TEST_F(TemplateFixture, TypesOfInstalledLibrariesKeepTheirIdentities) {
    struct Case {
        const char* what;
        bool library;
        const char* directory;
        bool systemLibrary;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {"an application's own type", false, "/work", false, false},
        {"a type of a library in the project", true, "/work", false, false},
        {"a type of an installed library", true, "Libraries:\\Valves", false, true},
        {"a type of the system library", true, "/work", true, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SourceCodeUnit> unit;
        if (c.library) {
            auto* library = new LibraryUnit("Valves", c.directory);
            library->SetSystemLibrary(c.systemLibrary);
            unit.reset(library);
        } else {
            unit.reset(new ApplicationUnit("Mixer", c.directory));
        }
        unit->CreateContents();
        AddType(unit.get(), new StructType(engine_testing::Id("Dose")), 10);
        ObjType* type = unit->FirstDataType();
        ReadTemplateVisitor::RenewTypeIdentity(type);
        EXPECT_EQ(type->GUIDRef() == backend_testing::Id(10), c.keeps) << c.what;
    }
}

TEST_F(TemplateFixture, ATemplateThatCannotBeReadLeavesNoApplication) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(core.NewApplication("Mixer", "", GUID{}, nullptr, "Missing"), SourceError);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(project->GetApplication("Mixer"), nullptr);
    EXPECT_FALSE(CStorageInterface::Instance().TemplateReadInProgress);
}

} // namespace
} // namespace TavSourceCodeStorage
