// Two workplaces on one central storage: one saves a change, the other refreshes and sees exactly that
// change, with every model object that did not change kept as it was. Then the engine's refresh
// operations: when they run, what they report, and that a unit whose refresh fails does not stop the
// others.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "platform/os/temp_dir_test_util.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace TavSourceCodeStorage {
namespace {

// Every unit counts as changed by others: the save dates alone tell what the storage delivers.
class EverythingDirty final : public engine_testing::StubEntityTracker {
public:
    bool IsConnectionFailure() override { return connectionFailure; }
    void SetupTracker() override {
        ++setups;
        connectionFailure = failAgain;
    }
    void FullRefreshPerformed() override { ++fullRefreshes; }
    bool IsAnythingDirty() override { return anythingDirty; }
    bool connectionFailure = false;
    bool failAgain = false;
    bool anythingDirty = true;
    int setups = 0;
    int fullRefreshes = 0;
};

// The object XML translation as far as a refresh needs it: a type read takes its document's save date,
// so that the next refresh leaves it alone while the document is unchanged.
class TypeDates final : public RefreshModelServicesStandIn {
public:
    TypeDates() { SetRefreshModelServices(this); }
    ~TypeDates() { SetRefreshModelServices(nullptr); }
    HRESULT SetType(ObjType& type, const char*, const std::u16string& text, bool, CString&) override {
        const std::string document = Utf16ToAnsi(text);
        const size_t at = document.find("SaveDate=\"");
        if (at != std::string::npos) {
            const size_t start = at + 10;
            bool ok = false;
            const uint64_t date =
                CStringToDateAndTime(document.substr(start, document.find('"', start) - start).c_str(), ok);
            if (ok)
                type.SetSaveDate(date);
        }
        ++typesRead;
        if (onType)
            onType(type);
        return S_OK;
    }
    bool IsHighIntegrityController(ControlSystem&) override { return highIntegrity; }
    int typesRead = 0;
    bool highIntegrity = false;
    // Runs as each type's document is read.
    std::function<void(ObjType&)> onType;
};

// The types of a unit by name, each with its object.
std::map<std::string, ObjType*> TypesOf(SourceCodeUnit* unit) {
    std::map<std::string, ObjType*> types;
    for (int32_t idClass = 0; idClass < 4; ++idClass)
        for (ObjType* type = unit->FirstObjTypeOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            types[type->GetName().str()] = type;
    return types;
}

class TwoWorkplaces : public ::testing::Test {
protected:
    void SetUp() override {
        engine_testing::InitEngineModel();
        project_testing::InitColorTableOnce();
        SCEntityTracker::SetInstance(&tracker);
        RegisterLibraryReadersAndWriters(); // the program's readers and refreshers
        central = std::make_unique<engine_testing::CentralStorageInPlace>(folder.path() + "/central.db");
    }
    void TearDown() override {
        CurrentProject = nullptr;
        first.reset();
        second.reset();
        central.reset();
        SCEntityTracker::SetInstance(nullptr);
    }

    // The first workplace's project: a library with two data types and a function block type, and two
    // applications, the first with a data type of its own. Saved whole.
    void SaveFirst() {
        const std::string directory = folder.path() + "/Plant";
        first.reset(new Project("Plant", directory.c_str()));
        first->SetIdentityGUID(backend_testing::Id(1));
        CurrentProject = first.get();
        auto* library = new LibraryUnit("Valves", directory.c_str());
        library->SetIdentityGUID(backend_testing::Id(3));
        library->CreateContents();
        AddType(library, new StructType(engine_testing::Id("Recipe")), 10);
        AddType(library, new StructType(engine_testing::Id("Batch")), 11);
        AddType(library, new FBType(engine_testing::Id("Pump")), 12);
        first->InsertLibrary(library);
        for (const char* name : {"Mixer", "Boiler"}) {
            auto* application = new ApplicationUnit(name, directory.c_str());
            application->CreateContents();
            application->SetIdentityGUID(backend_testing::Id(name[0] == 'M' ? 6 : 5));
            first->AppendApplication(application);
        }
        AddType(Application(first.get(), "Mixer"), new StructType(engine_testing::Id("Dose")), 20);
        core.Write(first.get(), true);
    }
    static void AddType(SourceCodeUnit* unit, ObjType* type, uint32_t id) {
        type->SetGUID(backend_testing::Id(id));
        if (type->GetIdClass() == 0)
            unit->GetTypeDefs()->InsertDataType(type);
        else
            unit->GetTypeDefs()->InsertFBType(type);
    }
    static ApplicationUnit* Application(Project* project, const char* name) {
        return project->GetApplication(name);
    }

    // The second workplace opens the project the first one saved.
    void OpenSecond() {
        second.reset(new Project("Plant", first->GetDirectory().GetString()));
        second->SetIdentityGUID(first->GetIdentityGUID());
        CurrentProject = second.get();
        core.ReadProject(second.get(), false);
    }

    // The first workplace again, for its next save.
    void AtFirst() { CurrentProject = first.get(); }

    // The second workplace refreshes its whole project; the output pane's lines and the log of it.
    std::string RefreshSecond() {
        CurrentProject = second.get();
        backend_testing::OutputPane().clear();
        testing::internal::CaptureStdout();
        core.RefreshProject(second.get(), true, false);
        std::string text = testing::internal::GetCapturedStdout();
        for (const std::string& line : backend_testing::OutputPane())
            text += "\npane: " + line;
        return text;
    }

    platform::os::testing::TempDir folder{"engine_two_workplaces"};
    EverythingDirty tracker;
    std::unique_ptr<engine_testing::CentralStorageInPlace> central;
    project_testing::TestProjectServices services;
    engine_testing::BodiesStandIn bodies;
    TypeDates translation;
    SourceStorageCore& core = SourceStorageCore::Instance();
    std::unique_ptr<Project> first;
    std::unique_ptr<Project> second;
};

TEST_F(TwoWorkplaces, TheSecondOpensWhatTheFirstSaved) {
    SaveFirst();
    OpenSecond();
    LibraryUnit* library = second->FindLibraryByGUID(backend_testing::Id(3));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(TypesOf(library).size(), 3u);
    ASSERT_NE(Application(second.get(), "Mixer"), nullptr);
    EXPECT_EQ(TypesOf(Application(second.get(), "Mixer")).count("Dose"), 1u);
}

TEST_F(TwoWorkplaces, ARefreshWithNothingSavedChangesNothing) {
    SaveFirst();
    OpenSecond();
    LibraryUnit* library = second->FindLibraryByGUID(backend_testing::Id(3));
    const std::map<std::string, ObjType*> before = TypesOf(library);
    ApplicationUnit* mixer = Application(second.get(), "Mixer");
    const uint64_t saveDate = mixer->GetSaveDate();

    const std::string log = RefreshSecond();
    EXPECT_EQ(TypesOf(library), before) << log;
    EXPECT_EQ(Application(second.get(), "Mixer"), mixer);
    EXPECT_EQ(mixer->GetSaveDate(), saveDate);
    EXPECT_EQ(library->GetSourceCodeStatus(), 1);
    EXPECT_EQ(tracker.fullRefreshes, 1);
}

TEST_F(TwoWorkplaces, ALibraryTypeRenamedAndOneAddedReachTheOtherModelAlone) {
    SaveFirst();
    OpenSecond();
    LibraryUnit* library = second->FindLibraryByGUID(backend_testing::Id(3));
    const std::map<std::string, ObjType*> before = TypesOf(library);
    ApplicationUnit* mixer = Application(second.get(), "Mixer");
    const std::map<std::string, ObjType*> mixerTypes = TypesOf(mixer);
    const uint64_t mixerDate = mixer->GetSaveDate();

    AtFirst();
    LibraryUnit* saved = first->FindLibraryByGUID(backend_testing::Id(3));
    TypesOf(saved)["Batch"]->SetIdent(engine_testing::Id("Lot"));
    AddType(saved, new FBType(engine_testing::Id("Valve")), 13);
    core.Write(saved, true);

    const std::string log = RefreshSecond();
    const std::map<std::string, ObjType*> after = TypesOf(library);
    ASSERT_EQ(after.size(), 4u) << log;
    EXPECT_EQ(after.at("Recipe"), before.at("Recipe")) << "an unchanged type keeps its object";
    EXPECT_EQ(after.at("Pump"), before.at("Pump"));
    ASSERT_EQ(after.count("Lot"), 1u) << log;
    EXPECT_EQ(after.at("Lot"), before.at("Batch")) << "the renamed type keeps its object";
    EXPECT_EQ(after.count("Batch"), 0u);
    ASSERT_EQ(after.count("Valve"), 1u);
    EXPECT_EQ(after.at("Valve")->GUIDRef(), backend_testing::Id(13));
    // Nothing else moved.
    EXPECT_EQ(Application(second.get(), "Mixer"), mixer);
    EXPECT_EQ(TypesOf(mixer), mixerTypes);
    EXPECT_EQ(mixer->GetSaveDate(), mixerDate);
    EXPECT_NE(log.find("pane: Read: Plant"), std::string::npos) << log;
}

TEST_F(TwoWorkplaces, AnApplicationTypeRenamedReachesTheOtherModel) {
    SaveFirst();
    OpenSecond();
    ApplicationUnit* mixer = Application(second.get(), "Mixer");
    ObjType* dose = TypesOf(mixer).at("Dose");
    LibraryUnit* library = second->FindLibraryByGUID(backend_testing::Id(3));
    const std::map<std::string, ObjType*> libraryTypes = TypesOf(library);

    AtFirst();
    ApplicationUnit* saved = Application(first.get(), "Mixer");
    TypesOf(saved)["Dose"]->SetIdent(engine_testing::Id("Amount"));
    core.Write(saved, true);

    const std::string log = RefreshSecond();
    const std::map<std::string, ObjType*> after = TypesOf(mixer);
    ASSERT_EQ(after.count("Amount"), 1u) << log;
    EXPECT_EQ(after.at("Amount"), dose);
    EXPECT_EQ(after.count("Dose"), 0u);
    EXPECT_EQ(mixer->GetSaveDate(), saved->GetSaveDate()) << "the second holds the stored save date";
    EXPECT_EQ(TypesOf(library), libraryTypes);
}

TEST_F(TwoWorkplaces, AnObjectIsFoundAgainAfterTheRefreshItAsksFor) {
    SaveFirst();
    OpenSecond();
    LibraryUnit* library = second->FindLibraryByGUID(backend_testing::Id(3));
    auto* pump = static_cast<FBType*>(TypesOf(library).at("Pump"));

    AtFirst();
    LibraryUnit* saved = first->FindLibraryByGUID(backend_testing::Id(3));
    TypesOf(saved)["Pump"]->SetIdent(engine_testing::Id("Pump2"));
    core.Write(saved, true);

    CurrentProject = second.get();
    testing::internal::CaptureStdout();
    EXPECT_EQ(core.RefreshAndFindFBType(pump), pump);
    EXPECT_EQ(pump->GetName(), CString("Pump2")) << "the library was refreshed";
    EXPECT_EQ(core.RefreshAndFindLibrary(library), library);
    EXPECT_EQ(core.RefreshAndFindApplication(Application(second.get(), "Mixer")),
              Application(second.get(), "Mixer"));
    testing::internal::GetCapturedStdout();
    auto* loose = new FBType(engine_testing::Id("Loose"));
    EXPECT_EQ(core.RefreshAndFindFBType(loose), nullptr) << "a type of no unit is not looked for";
    delete loose;
}

TEST_F(TwoWorkplaces, AModuleIsFoundAgainInItsRefreshedOwnerOnlyWhileItIsTheSameInstance) {
    SaveFirst();
    LibraryUnit* library = first->FindLibraryByGUID(backend_testing::Id(3));
    auto* tank = new ReusableModType(engine_testing::Id("Tank"));
    tank->SetGUID(backend_testing::Id(13));
    library->GetTypeDefs()->InsertCMType(tank);
    auto* agitator = new CMInst(engine_testing::Id("Agitator"));
    agitator->SetInstGUID(backend_testing::Id(14));
    tank->AppendCMInst(agitator);
    core.Write(library, true);

    testing::internal::CaptureStdout();
    EXPECT_EQ(core.RefreshAndFindSubModule(agitator), agitator);
    // The owner's document read again brings another instance under the same name.
    translation.onType = [&](ObjType& type) {
        if (&type == tank)
            agitator->SetInstGUID(backend_testing::Id(15));
    };
    tank->SetSaveDate(0);
    const int read = translation.typesRead;
    EXPECT_EQ(core.RefreshAndFindSubModule(agitator), nullptr);
    EXPECT_GT(translation.typesRead, read) << "the owner was refreshed";
    testing::internal::GetCapturedStdout();

    // Without an owner type nothing is refreshed.
    translation.onType = nullptr;
    auto* loose = new CMInst(engine_testing::Id("Loose"));
    const int before = translation.typesRead;
    EXPECT_EQ(core.RefreshAndFindSubModule(loose), nullptr);
    EXPECT_EQ(core.RefreshAndFindSubModule(nullptr), nullptr);
    EXPECT_EQ(translation.typesRead, before);
    delete loose;
}

// The engine's refresh operations on the second workplace's project.
using RefreshOperations = TwoWorkplaces;

bool gOnline = false;

TEST_F(RefreshOperations, AProjectRefreshRunsOfflineOrWhenForced) {
    SaveFirst();
    OpenSecond();
    SetStorageOfflineQuery([] { return !gOnline; });
    gOnline = true;
    core.RefreshProject(second.get(), false, false);
    EXPECT_EQ(tracker.fullRefreshes, 0) << "online and not forced: nothing runs";
    core.SetSkipCheck(true);
    core.RefreshProject(second.get(), false, false);
    core.SetSkipCheck(false);
    EXPECT_EQ(tracker.fullRefreshes, 1) << "the skip-check switch lets it run";
    core.RefreshProject(second.get(), true, false);
    EXPECT_EQ(tracker.fullRefreshes, 2) << "forced, it runs online too";
    gOnline = false;
    SetStorageOfflineQuery(nullptr);
    EXPECT_EQ(core.GetActivityState(), kActivityIdle);
}

TEST_F(RefreshOperations, ANotForcedRefreshWithNothingDirtyOnlySaysSo) {
    SaveFirst();
    OpenSecond();
    tracker.anythingDirty = false;
    backend_testing::OutputPane().clear();
    core.RefreshProject(second.get(), false, false);
    EXPECT_EQ(tracker.fullRefreshes, 0);
    ASSERT_EQ(backend_testing::OutputPane().size(), 1u);
    EXPECT_NE(backend_testing::OutputPane().front().find("up to date"), std::string::npos);
}

TEST_F(RefreshOperations, ALostTrackerConnectionIsSetUpAgainBeforeTheRefresh) {
    SaveFirst();
    OpenSecond();
    tracker.setups = 0;
    struct Case {
        bool failAgain;
        const char* logged;
    };
    for (const Case& c : {Case{false, "Successfully reestablished connection to entity tracker. Refreshing "
                                      "project Plant forcefully."},
                          Case{true, "Failed to reestablished connection to entity tracker."}}) {
        tracker.connectionFailure = true;
        tracker.failAgain = c.failAgain;
        tracker.fullRefreshes = 0;
        const std::string log = RefreshSecond();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(tracker.fullRefreshes, 1) << "the requested refresh runs all the same";
    }
    EXPECT_EQ(tracker.setups, 2);
}

TEST_F(RefreshOperations, ControllersByNameSkipTheirHardwareAndAccessVariables) {
    SaveFirst();
    OpenSecond();
    auto* plc = new ControlSystem("PLC1", second->GetDirectory().GetString());
    plc->SetIdentityGUID(backend_testing::Id(31));
    second->InsertControlSystem(plc);
    CurrentProject = second.get();
    testing::internal::CaptureStdout();
    core.RefreshControllersByName({"PLC1 Hardware", "PLC1.Access variables", "PLC9", "PLC1"});
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine_testing::Count(log, "controller PLC1"), 1) << log;
}

} // namespace
} // namespace TavSourceCodeStorage
