#include "source/ApplicationLayer/OpenInterface/Units/oi_model_adapter.h"

#include "runtime/system/logs/system_variables.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_adapter.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_stored_units.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_project_operations.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/change_trackers.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/system_operation_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::Id;
using oitest::Text;

// A real project: App1 2.0-0 (the function-block type PID, the control-module type ValveType, the diagram
// type DType, the data type Motor; below its root the control module Tank holding the function block
// Pid, the program Prog1 and the diagram Diag1), App1 in version 1.0-0 too, Lib1 with the
// function-block type LibFB, and the controller PLC1. The open interface sees it through the real
// model adapter.
class OIModelAdapterTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        SetOIProjectModel(&ProjectModelForOpenInterface());
        older = AddApplication("App1");
        app = AddApplication("App1", CVersion(2, 0, 0));
        lib = AddLibrary("Lib1");
        plc = AddController("PLC1");

        pid = new FBType(Id("PID"));
        app->InsertFBType(pid);
        valveType = new ReusableModType(Id("ValveType"));
        app->InsertCMType(valveType);
        diagramType = new ReusableDiagramType(Id("DType"));
        app->InsertDiagramType(diagramType);
        motor = new StructType(Id("Motor"));
        app->InsertDataType(motor);
        libFB = new FBType(Id("LibFB"));
        lib->InsertFBType(libFB);

        root = app->GetRootModType();
        auto* tank = new CMInst(Id("Tank"));
        tankType = new SingleModType(Id("Tank"));
        tank->SetSingleType(tankType);
        root->AppendCMInst(tank);
        pidInstance = new FBInst(Id("Pid"));
        pidInstance->SetType(pid);
        tankType->AppendFBInst(pidInstance);
        program = new ProgInst(Id("Prog1"));
        programType = new SingleProgType(Id("Prog1"));
        program->SetSingleType(programType);
        root->AppendProgram(program);
        diagram = new DiagramInst(Id("Diag1"));
        diagramSingle = new SingleDiagramType(Id("Diag1"));
        diagram->SetSingleType(diagramSingle);
        root->AppendDiagramInst(diagram);
    }
    void TearDown() override {
        ClearAutomationCallActive();
        ClearSystemOperationError();
        UnitsTest::TearDown();
    }

    OIProjectModel& Model() { return GetOIProjectModel(); }

    ApplicationUnit* app = nullptr;
    ApplicationUnit* older = nullptr;
    LibraryUnit* lib = nullptr;
    ControlSystem* plc = nullptr;
    FBType* pid = nullptr;
    ReusableModType* valveType = nullptr;
    ReusableDiagramType* diagramType = nullptr;
    StructType* motor = nullptr;
    FBType* libFB = nullptr;
    RootModType* root = nullptr;
    SingleModType* tankType = nullptr;
    FBInst* pidInstance = nullptr;
    ProgInst* program = nullptr;
    SingleProgType* programType = nullptr;
    DiagramInst* diagram = nullptr;
    SingleDiagramType* diagramSingle = nullptr;
};

TEST_F(OIModelAdapterTest, UnitsByPlainAndVersionedNames) {
    // A plain name finds the highest version, a versioned one that version only.
    const struct {
        const char* name;
        SourceCodeUnit* unit;
        SourceCodeUnit* application;
    } units[] = {
        {"app1", app, app},
        {"App1 1.0-0", older, older},
        {"App1 2.0-0", app, app},
        {"App1 3.0-0", nullptr, nullptr},
        {"LIB1", lib, nullptr},
        {"Lib1 1.0-0", lib, nullptr},
        {"Nowhere", nullptr, nullptr},
        {"PLC1", nullptr, nullptr},
    };
    for (const auto& row : units) {
        EXPECT_EQ(Model().FindSourceCodeUnitByName(row.name), row.unit) << row.name;
        EXPECT_EQ(Model().FindApplicationByName(row.name), row.application) << row.name;
    }
    const std::pair<const char*, ControlSystem*> controllers[] = {
        {"plc1", plc}, {"PLC1 1.0-0", plc}, {"PLC1 2.0-0", nullptr}, {"App1", nullptr}};
    for (const auto& [name, controller] : controllers)
        EXPECT_EQ(Model().FindControllerByName(name), controller) << name;

    EXPECT_TRUE(Model().IsApplication(app));
    EXPECT_FALSE(Model().IsApplication(lib));
    EXPECT_FALSE(Model().IsApplication(nullptr));
    EXPECT_EQ(Model().GetProject(), project);
    EXPECT_EQ(Model().AsFileOrganizationUnit(lib), lib);
    EXPECT_EQ(Model().GetReservable(plc), static_cast<Reservable*>(plc));
}

TEST_F(OIModelAdapterTest, EntriesAndTypesOfTheUnits) {
    EXPECT_EQ(Model().GetRootModType(app), root);
    EXPECT_EQ(Model().GetRootMod(app), app->GetRootModule());
    EXPECT_EQ(Model().GetRootModType(lib), nullptr);
    EXPECT_EQ(Model().GetRootMod(lib), nullptr);
    EXPECT_EQ(Model().FindProgram(app, Id("Prog1").chars), program);
    EXPECT_EQ(Model().FindDiagram(app, Id("Diag1").chars), diagram);
    EXPECT_EQ(Model().FindProgram(app, Id("Diag1").chars), nullptr);
    EXPECT_EQ(Model().FindProgram(lib, Id("Prog1").chars), nullptr);
    EXPECT_EQ(Model().GetTypeDefs(lib), lib->GetTypeDefs());
    EXPECT_EQ(Model().GetTypeDefs(nullptr), nullptr);

    const struct {
        SourceCodeUnit* unit;
        const char* name;
        int32_t kind;
        ObjType* type;
    } local[] = {
        {app, "Motor", kIdClassData, motor},
        {app, "ValveType", kIdClassCM, valveType},
        {app, "DType", kIdClassDiagram, diagramType},
        {app, "pid", kIdClassFB, pid},
        {app, "PID", kIdClassCM, nullptr},
        {lib, "LibFB", kIdClassFB, libFB},
        {nullptr, "PID", kIdClassFB, nullptr},
    };
    for (const auto& row : local)
        EXPECT_EQ(Model().FindObjTypeLocal(row.unit, Id(row.name).chars, row.kind), row.type) << row.name;
    EXPECT_EQ(Model().FindObjTypeByPath(app, "Tank"), tankType);
    EXPECT_EQ(Model().FindObjTypeByPath(app, "Nothing"), nullptr);
    EXPECT_EQ(Model().FindObjTypeByPath(app, ""), nullptr);
}

// The open interface's own look-ups, answered by the real model.
TEST_F(OIModelAdapterTest, TypeAndObjectPathsOfARealProject) {
    const std::pair<const char*, ObjType*> types[] = {
        {"App1", root},
        {"App1.pid", pid},
        {"App1.DType", diagramType},
        {"App1.Prog1", programType},
        {"App1.Diag1", diagramSingle},
        {"App1.Tank", tankType},
        {"Lib1.LibFB", libFB},
    };
    for (const auto& [path, type] : types) {
        CString message;
        HRESULT code = S_OK;
        EXPECT_EQ(FindObjTypeByPath(path, message, code), type) << path << ": " << message.str();
    }
    const std::pair<const char*, ObjType*> objects[] = {
        {"Tank.Pid", pid}, {"Prog1", programType}, {"Tank", tankType}};
    for (const auto& [path, type] : objects) {
        CString message;
        HRESULT code = S_OK;
        EXPECT_EQ(Model().ResolveObjectPath(path, app, message, code), type) << path << ": " << message.str();
    }
    CString message;
    HRESULT code = S_OK;
    EXPECT_EQ(Model().ResolveObjectPath("LibFB", lib, message, code), libFB);
    EXPECT_EQ(Model().ResolveObjectPath("Tank.Nobody", app, message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
    EXPECT_NE(message.Find("Tank.Nobody"), -1) << message.str();
    EXPECT_EQ(Model().ResolveObjectPath("Other", lib, message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
    EXPECT_EQ(Model().ResolveObjectPath("Tank", nullptr, message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
    EXPECT_EQ(message, Text(kOIMsgNoUnit));

    // The way instances name their types across the project: a library with its version, an
    // application plain, its root module type by the application's name alone.
    const std::pair<ObjType*, const char*> fullPaths[] = {{root, "App1"},
                                                          {pid, "App1.PID"},
                                                          {tankType, "App1.Tank"},
                                                          {libFB, "Lib1 1.0-0.LibFB"},
                                                          {nullptr, ""}};
    for (const auto& [type, path] : fullPaths)
        EXPECT_EQ(Model().GetFullTypePath(type), path);
}

TEST_F(OIModelAdapterTest, ProtectionOfUnitsAndTypes) {
    EXPECT_FALSE(Model().IsProtectionLocked(lib));
    ASSERT_TRUE(lib->SetPassword("Secret#2026a", false));
    EXPECT_TRUE(Model().IsProtectionLocked(lib));
    EXPECT_EQ(Model().GetProtectionText(lib), lib->GetPassword());
    EXPECT_FALSE(Model().GetProtectionText(lib).IsEmpty());
    libFB->SetProtected(true);
    EXPECT_TRUE(Model().IsProtectedAndNotOverridden(libFB));
    lib->SetProtectionOverridden(1);
    EXPECT_FALSE(Model().IsProtectionLocked(lib));
    EXPECT_FALSE(Model().IsProtectedAndNotOverridden(libFB));
    EXPECT_FALSE(Model().IsProtectedAndNotOverridden(nullptr));
    EXPECT_FALSE(Model().IsProtectionLocked(nullptr));
}

TEST_F(OIModelAdapterTest, EnvironmentStateAndFlags) {
    // The access mode the storage environment gave the project.
    for (int32_t mode : {0, 1, 2, 3}) {
        project->SetProjectIdentity(mode, "Engineering", GUID{}, 0);
        EXPECT_EQ(Model().GetEnvironmentType(), mode);
    }
    EXPECT_TRUE(Model().IsOpen(app));
    app->SetState(kUnitClosed);
    EXPECT_FALSE(Model().IsOpen(app));
    EXPECT_FALSE(Model().IsOpen(nullptr));

    // A failed system operation counts only while an automation call is active.
    Model().ClearSystemOperationError();
    EXPECT_FALSE(RecordSystemOperationError());
    EXPECT_FALSE(Model().HasSystemOperationError());
    Model().SetAutomationCallActive(true);
    EXPECT_TRUE(IsAutomationCallActive());
    EXPECT_TRUE(RecordSystemOperationError());
    EXPECT_TRUE(Model().HasSystemOperationError());
    Model().SetAutomationCallActive(false);
    EXPECT_FALSE(IsAutomationCallActive());
    EXPECT_TRUE(Model().HasSystemOperationError());
    Model().ClearSystemOperationError();
    EXPECT_FALSE(Model().HasSystemOperationError());

    // Without a project there is nothing to control or to find.
    CurrentProject = nullptr;
    EXPECT_FALSE(Model().HasAccessControl());
    EXPECT_EQ(Model().GetEnvironmentType(), 0);
    EXPECT_EQ(Model().FindSourceCodeUnitByName("App1"), nullptr);
    EXPECT_EQ(Model().FindControllerByName("PLC1"), nullptr);
    CurrentProject = project;
}

// The start-up routine registers the adapter: an operation of the open interface then reads the real
// units, and the environment the project holds refuses changes.
TEST_F(OIModelAdapterTest, StartUpWiresTheOpenInterfaceToTheRealModel) {
    SetOIProjectModel(nullptr);
    InitXmlParserCheck();
    ASSERT_EQ(&GetOIProjectModel(), &ProjectModelForOpenInterface());
    oitest::RegisterTestSchemas();

    OpenIF scope(false);
    XMLTextWriter writer;
    ASSERT_EQ(GetDataType(&scope, "App1.Motor", writer), S_OK) << scope.GetMessage().str();
    EXPECT_NE(writer.GetText().find("Motor"), std::string::npos) << writer.GetText();
    XMLTextWriter missing;
    EXPECT_NE(GetDataType(&scope, "App1.Pump", missing), S_OK);

    OIComponent component(&scope);
    EXPECT_EQ(component.CheckReserved(lib), S_OK);
    project->SetProjectIdentity(1, "Engineering", GUID{}, 0);
    EXPECT_EQ(component.CheckReserved(lib), OI_E_RESERVATION);
    project->SetProjectIdentity(0, "Engineering", GUID{}, 0);
    SetOIStorageServices(nullptr);
}

// The start-up routine registers the storage's sides too; what they answer without a central storage.
TEST_F(OIModelAdapterTest, StartUpRegistersTheStoragesSides) {
    InitXmlParserCheck();
    EXPECT_EQ(&GetOIStoredUnits(), &TavSourceCodeStorage::StoredUnitsForOpenInterface());
    EXPECT_EQ(&GetOIUnitStorage(), &TavSourceCodeStorage::UnitStorageForOpenInterface());
    EXPECT_EQ(&GetOIProjectServices(), &TavSourceCodeStorage::ProjectServicesForOpenInterface());
    EXPECT_EQ(&GetOISettingsServices(), &TavSourceCodeStorage::SettingsServicesForOpenInterface());
    oitest::RegisterTestSchemas();

    OIStoredUnits& stored = GetOIStoredUnits();
    // A type with loaded users is in use whatever the storage holds.
    EXPECT_FALSE(stored.IsTypeInUse(valveType));
    EXPECT_TRUE(stored.IsTypeInUse(pid));
    EXPECT_FALSE(stored.IsTypeInUse(nullptr));
    CString error;
    EXPECT_EQ(stored.DeleteStoredInstance(program, kOIInstAny, error), E_INVALIDARG);
    EXPECT_FALSE(error.IsEmpty());
    error.Empty();
    EXPECT_EQ(stored.WriteDiagramOrder(lib, error), E_INVALIDARG);
    EXPECT_FALSE(error.IsEmpty());
    bool used = true;
    EXPECT_EQ(stored.IsTypeUsedElsewhere(motor, used, error), S_OK);
    EXPECT_FALSE(used) << "a data type has no instances to find";
    // The storage's type tracker runs from the start to the finish or the cancel.
    TavSourceCodeStorage::SCTypeChangeTracker& tracker = TavSourceCodeStorage::SCTypeChangeTracker::Instance();
    stored.StartTypeTracking();
    EXPECT_TRUE(tracker.IsTracking());
    EXPECT_EQ(stored.FinishTypeTracking(error), S_OK) << "nothing recorded, nothing written";
    EXPECT_FALSE(tracker.IsTracking());
    stored.StartTypeTracking();
    stored.CancelTypeTracking();
    EXPECT_FALSE(tracker.IsTracking());
    // Nothing connected to hardware or published: no references, and the list says so.
    std::vector<CString> references{"stale"};
    EXPECT_TRUE(GetOIHardwareModel().CollectVariableReferences("Plant", "Valve", references));
    EXPECT_TRUE(references.empty());
    EXPECT_EQ(GetOIUnitStorage().RenameUnitDocuments(nullptr, "Old", CVersion(), error), E_INVALIDARG);
    EXPECT_FALSE(GetOIProjectServices().IsOnline());

    SetOIStoredUnits(nullptr);
    SetOIUnitStorage(nullptr);
    SetOIProjectServices(nullptr);
    SetOIStorageServices(nullptr);
}

} // namespace
