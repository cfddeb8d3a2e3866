// The engine's renames on the scripted central storage: which documents each rename writes again
// (the object's, its container's, the owners of its instances, the units that refer to it), what a
// change of letter case alone leaves out, the local files that follow the name, and what a refusal
// names.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/UnitDocuments/unit_documents.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_operations_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_lock.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/model_unit_context.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Id;
using Calls = std::vector<std::string>;

int CountOf(const Calls& calls, const std::string& call) {
    int n = 0;
    for (const std::string& each : calls)
        n += each == call ? 1 : 0;
    return n;
}

class EngineRenames : public engine_testing::ScriptedProjectTest {
protected:
    void SetUp() override {
        ScriptedProjectTest::SetUp();
        // A type's edit-permitted mark alone decides whether it may be written.
        SetTypeLockServices(nullptr);
        // Tank is used by the function-block type Pump and by the application's root module type.
        tank = new ReusableModType(Id("Tank"));
        tank->SetGUID(backend_testing::Id(13));
        mixer->GetTypeDefs()->InsertCMType(tank);
        pump = new FBType(Id("Pump"));
        pump->SetGUID(backend_testing::Id(16));
        pump->SetEditPermitted(true);
        mixer->GetTypeDefs()->InsertFBType(pump);
        AddInstance(pump, "T1");
        mixer->GetRootModType()->SetEditPermitted(true);
        AddInstance(mixer->GetRootModType(), "T2");
        // Units the user may change: read, open and reserved here.
        for (FileOrganizationUnit* unit :
             std::vector<FileOrganizationUnit*>{mixer, boiler, library, controller}) {
            unit->SetLoadState(1);
            unit->SetReservationState(ReservedByMe);
        }
    }
    void TearDown() override {
        RegisterModelUnitContext();
        ScriptedProjectTest::TearDown();
    }
    void AddInstance(POUType* owner, const char* name) {
        auto* instance = new CMInst(Id(name));
        instance->SetType(tank);
        owner->AppendCMInst(instance);
    }
    // A small file in the folder, made with the folder.
    void Touch(const CString& target, const char* name) {
        const std::string source = folder.path() + "/touched";
        std::ofstream(source) << "x";
        ASSERT_EQ(FileUtility::copyFileCreatingFolder(source.c_str(), FileUtility::mergePaths(target, name)),
                  S_OK);
    }

    ReusableModType* tank = nullptr;
    FBType* pump = nullptr;
};

TEST_F(EngineRenames, AReusableTypeRewritesTheOwnersOfItsInstancesThatMayChangeAndItsWorkingFile) {
    const CString typeFolder = DescribeType(*tank).unitFolder;
    Touch(typeFolder, "Vessel.ews");
    tank->SetIdent(Id("Tank2"));
    core.Rename(static_cast<ObjType*>(tank), "Vessel");
    // The type, the function-block type holding T1, the application document holding T2.
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Write", "Write", "Write", "CommitTransaction"}));
    EXPECT_TRUE(FileUtility::existsIn(typeFolder, "Tank2.ews"));
    EXPECT_FALSE(FileUtility::existsIn(typeFolder, "Vessel.ews"));

    // An owner locked for editing is left as it is; a missing working file is no error.
    pump->SetEditPermitted(false);
    ResetStorage();
    core.Rename(static_cast<ObjType*>(tank), "Gone");
    EXPECT_EQ(CountOf(DocumentCalls(), "Write"), 2);

    ResetStorage();
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Rename(static_cast<ObjType*>(tank), "Tank"); }, E_FAIL, 23006, "Mixer, Tank",
                  "refused type rename");
    EXPECT_TRUE(FileUtility::existsIn(typeFolder, "Tank2.ews")) << "the working file keeps the stored name";
}

TEST_F(EngineRenames, ASingleTypeWritesItsOwnDocumentAndRenamesItsWorkingFileOnly) {
    auto* single = new SingleModType(Id("Level"));
    single->SetGUID(backend_testing::Id(14));
    single->SetOwningUnit(mixer);
    auto* module = new CMInst(Id("Level"));
    module->SetType(single);
    pump->AppendCMInst(module);
    const CString typeFolder = DescribeType(*single).unitFolder;
    Touch(typeFolder, "Height.ews");
    core.Rename(static_cast<ObjType*>(single), "Height");
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "WriteSingleControlModule", "CommitTransaction"}));
    EXPECT_TRUE(FileUtility::existsIn(typeFolder, "Level.ews"));
}

TEST_F(EngineRenames, AControllerWritesItsDocumentAloneAndARefusalNamesTheOldName) {
    core.Rename(controller, "PLC0", CVersion());
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Write", "CommitTransaction"}));
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Rename(controller, "PLC0", CVersion()); }, E_FAIL, 23006, "PLC0",
                  "refused controller rename");
}

TEST_F(EngineRenames, ARefusedTaskRenameNamesControllerOldAndNewName) {
    engine_testing::StoredTaskStandIn stored(controller, "New");
    engine_testing::TaskModelStandIn model(&stored);
    Task* task = model.AnyTask();
    core.Rename(task, "Old");
    EXPECT_EQ(CountOf(DocumentCalls(), "CommitTransaction"), 1);
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Rename(task, "Old"); }, E_FAIL, 23006, "PLC1.Old  (->New)",
                  "refused task rename");
}

class ApplicationRenames : public EngineRenames {
protected:
    void SetUp() override {
        EngineRenames::SetUp();
        auto* root = new ApplicationFolder("Plant", backend_testing::Id(40));
        project->SetRootFolder(root);
        root->AddItem(mixer);
        root->AddItem(boiler);
        // Boiler's function-block type holds an instance of Mixer's Tank.
        auto* heater = new FBType(Id("Heater"));
        heater->SetGUID(backend_testing::Id(17));
        heater->SetEditPermitted(true);
        boiler->GetTypeDefs()->InsertFBType(heater);
        AddInstance(heater, "T3");
        auto* reference = new FOURef();
        reference->Bind(mixer);
        controller->AddApplicationRef(reference);
    }
    void TearDown() override {
        SetReferenceProviders(nullptr, nullptr);
        EngineRenames::TearDown();
    }
};

TEST_F(ApplicationRenames, ANewNameStoresTheFolderOrderAndRewritesOwnersAndConnectedControllers) {
    struct Case {
        const char* what;
        const char* oldName;
        bool controllerChangeable;
        int orders;
        int writes; // application, Pump, Heater, controller; never the root module type
    };
    const Case kCases[] = {
        {"new name", "Dosing", true, 1, 4},
        {"letter case alone: the application and its controller", "MIXER", true, 0, 2},
        {"controller the user may not change", "Dosing", false, 1, 3},
    };
    for (const Case& c : kCases) {
        controller->SetState(c.controllerChangeable ? kUnitOpen : kUnitClosed);
        ResetStorage();
        core.Rename(mixer, c.oldName, CVersion());
        const Calls calls = DocumentCalls();
        EXPECT_EQ(CountOf(Storage().calls, "SetChildrenOrderEx"), c.orders) << c.what;
        EXPECT_EQ(CountOf(calls, "Write"), c.writes) << c.what;
        EXPECT_EQ(CountOf(calls, "CommitTransaction"), 1) << c.what;
    }
}

bool NeverRoom(const char*, const char*, int32_t, int32_t, uint32_t, char*) {
    return false;
}

TEST_F(ApplicationRenames, ReferencesThatCannotBeResolvedCancelTheRename) {
    SetReferenceProviders(NeverRoom, NeverRoom);
    ExpectRefused([&] { core.Rename(mixer, "Dosing", CVersion()); }, static_cast<HRESULT>(0x8007000E), 23006,
                  "Mixer", "unresolved references");
    EXPECT_EQ(CountOf(Storage().calls, "CommitTransaction"), 0);
    EXPECT_EQ(CountOf(Storage().calls, "CancelTransaction"), 1);
    EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0);
}

TEST_F(EngineRenames, ALibraryRewritesItsUsersOnlyWhenItsNameChanged) {
    auto* valve = new ReusableModType(Id("Valve"));
    valve->SetGUID(backend_testing::Id(18));
    library->GetTypeDefs()->InsertCMType(valve);
    auto* instance = new CMInst(Id("V1"));
    instance->SetType(valve);
    pump->AppendCMInst(instance);
    boiler->AddLibraryReference(library);
    // The library, the project, Boiler (it references the library) and, after a new name, Pump.
    struct Case {
        const char* what;
        const char* oldName;
        bool boilerChangeable;
        int writes;
        int typesWritten;
    };
    const Case kCases[] = {
        {"new name", "Valves0", true, 4, 1},
        {"a new version only", "Valves", true, 3, 0},
        {"letter case counts", "VALVES", true, 4, 1},
        {"a unit the user may not change is left", "Valves0", false, 3, 1},
    };
    for (const Case& c : kCases) {
        boiler->SetState(c.boilerChangeable ? kUnitOpen : kUnitClosed);
        ResetStorage();
        const int typesBefore = translation.typesWritten;
        core.Rename(library, c.oldName, CVersion(0, 9, 0));
        EXPECT_EQ(CountOf(DocumentCalls(), "Write"), c.writes) << c.what;
        EXPECT_EQ(translation.typesWritten - typesBefore, c.typesWritten) << c.what;
    }
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Rename(library, "Valves0", CVersion()); }, E_FAIL, 23006, "Valves0",
                  "refused library rename");
}

TEST_F(EngineRenames, AHardwareLibraryTakesItsFolderAlongAndGivesItBackWhenRefused) {
    engine_testing::HWLibrariesFolderSetting setting(folder.path() + "/HWLibraries");
    controller->AddHWLibraryReference(hwLibrary);
    const CString newFolder = AbsoluteHWFolder(HWLibraryFolder(hwLibrary));
    hwLibrary->SetName("IO0");
    const CString oldFolder = AbsoluteHWFolder(HWLibraryFolder(hwLibrary));
    hwLibrary->SetName("IO");
    ASSERT_NE(oldFolder, newFolder);
    Touch(oldFolder, "types.txt");
    core.Rename(hwLibrary, "IO0", hwLibrary->GetVersion());
    EXPECT_TRUE(FileUtility::existsIn(newFolder, "types.txt"));
    EXPECT_FALSE(FileUtility::exists(oldFolder));
    // The library, the project and the controller that uses it.
    EXPECT_EQ(CountOf(DocumentCalls(), "Write"), 3);
    EXPECT_EQ(hwLibrary->GetName(), CString("IO"));

    // A changed version replaces a folder already there under the new name.
    FileUtility::deleteDirectory(newFolder);
    hwLibrary->SetVersion(CVersion(2, 0, 0));
    const CString versionedFolder = AbsoluteHWFolder(HWLibraryFolder(hwLibrary));
    Touch(oldFolder, "types.txt");
    Touch(versionedFolder, "stale.txt");
    core.Rename(hwLibrary, "IO0", CVersion(1, 0, 0));
    EXPECT_TRUE(FileUtility::existsIn(versionedFolder, "types.txt"));
    EXPECT_FALSE(FileUtility::existsIn(versionedFolder, "stale.txt"));
    EXPECT_EQ(hwLibrary->GetVersion(), CVersion(2, 0, 0));

    FileUtility::deleteDirectory(versionedFolder);
    Touch(oldFolder, "types.txt");
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Rename(hwLibrary, "IO0", CVersion(1, 0, 0)); }, E_FAIL, 23006, "IO0",
                  "refused hardware-library rename");
    EXPECT_TRUE(FileUtility::existsIn(oldFolder, "types.txt")) << "the folder went back";
    FileUtility::deleteDirectory(oldFolder);
}

// Without the hardware libraries' folder the library's folder is unknown: the rename is refused
// before anything is moved or written, rather than working on a folder beside the running program.
TEST_F(EngineRenames, AHardwareLibraryRenameWithoutTheLibrariesFolderIsRefused) {
    engine_testing::HWLibrariesFolderSetting setting("");
    ResetStorage();
    ExpectRefused([&] { core.Rename(hwLibrary, "IO0", hwLibrary->GetVersion()); },
                  static_cast<HRESULT>(0x80070003), 23006, "IO0", "unresolved hardware-libraries folder");
    EXPECT_EQ(CountOf(DocumentCalls(), "Write"), 0);
    EXPECT_EQ(Storage().Count("CreateTransaction"), 0);
    EXPECT_EQ(hwLibrary->GetName(), CString("IO"));
}

TEST_F(EngineRenames, AFolderIsRenamedInTheStorageAndAnApplicationFolderKeepsItsPlace) {
    auto* root = new ApplicationFolder("Plant", backend_testing::Id(40));
    project->SetRootFolder(root);
    SimpleFolder* area = root->AddSubFolderWithGUID("Area", backend_testing::Id(41));
    root->AddSubFolderWithGUID("Zone", backend_testing::Id(42));

    core.Rename(area, project.get(), 1);
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "RenameFolder", "CommitTransaction"}));
    EXPECT_EQ(CountOf(Storage().calls, "SetChildrenOrderEx"), 1);
    ResetStorage();
    core.Rename(area, project.get(), 0);
    EXPECT_EQ(CountOf(Storage().calls, "SetChildrenOrderEx"), 0);

    Storage().answers["RenameFolder"] = E_FAIL;
    ExpectRefused([&] { core.Rename(area, project.get(), 1); }, E_FAIL, 23085, "Area",
                  "refused folder rename");
    EXPECT_EQ(CountOf(Storage().calls, "CancelTransaction"), 1);
    ResetStorage();
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Rename(area, project.get(), 0); }, E_FAIL, kIdsSourceWrite, "Area",
                  "refused folder commit");
}

} // namespace
} // namespace TavSourceCodeStorage
