#include "source/ApplicationLayer/OpenInterface/Operations/oi_rename_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_model_hardware.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"
#include "source/ApplicationLayer/VorarovIzazade/Link/AccessVariables/access_variable_data.h"
#include "source/DataLayer/AppObjects/POU/InitValues/is_data_pou.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/cc_objects/Connections/hw_application_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_element.h"
#include "source/DataLayer/cc_objects/Connections/hw_control_sys_list.h"
#include "source/DataLayer/cc_objects/Connections/hw_var_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using OIRenameOperationsTest = oitest::OIOperationsTest;

TEST_F(OIRenameOperationsTest, ATypeTakesItsNewNameInTheModelAndTheStorage) {
    ASSERT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", "pidloop"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(pid->GetName(), "pidloop") << "a change of case alone is no clash";
    EXPECT_EQ(model.rebuilds, std::vector<std::string>{"Lib:*"}) << "the type's own unit binds again";
    // A library's users bind their instances again before the library itself.
    model.rebuilds.clear();
    model.libraryUsers[reinterpret_cast<SourceCodeUnit*>(&library)] = {
        reinterpret_cast<SourceCodeUnit*>(&app)};
    ASSERT_EQ(RenameFunctionBlockType(&scope, "Lib.pidloop", "Controller"), S_OK);
    EXPECT_EQ(pid->GetName(), "Controller");
    EXPECT_EQ(stored.renames, (std::vector<std::string>{"PidLoop>pidloop", "pidloop>Controller"}));
    EXPECT_EQ(model.rebuilds, (std::vector<std::string>{"App1:*", "Lib:*"}));
}

TEST_F(OIRenameOperationsTest, ARefusedTypeRenameChangesNothing) {
    stored.usedElsewhere.push_back(pid);
    EXPECT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", "Other"), OI_E_INUSE);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgTypeUsedElsewhere));
    stored.usedElsewhere.clear();

    auto* other = new FBType(oitest::Id("Other"));
    other->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
    library.types.push_back(other);
    const struct {
        const char* name;
        HRESULT result;
    } cases[] = {
        {"", OI_E_NAME},
        {"abcdefghijabcdefghijabcdefghijabc", OI_E_NAME},
        {"1st", OI_E_NAME},
        {"OTHER", OI_E_ALREADYEXIST},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", c.name), c.result) << c.name;
        EXPECT_EQ(pid->GetName(), "PidLoop");
    }
    model.protectedTypes.insert(pid);
    EXPECT_EQ(RenameFunctionBlockType(&scope, "Lib.PidLoop", "Free"), E_ACCESSDENIED);
    EXPECT_EQ(stored.Calls(), 0u);
    EXPECT_TRUE(model.rebuilds.empty());
    EXPECT_EQ(pid->GetName(), "PidLoop");
}

TEST_F(OIRenameOperationsTest, AProgramMovesItsStoredDocumentAModuleRewritesItsOwner) {
    ASSERT_EQ(RenameProgram(&scope, "App1.Main", "Start"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(root->FirstProgram()->GetName(), "Start");
    EXPECT_EQ(stored.renames, std::vector<std::string>{"Main>Start"});
    EXPECT_TRUE(stored.typeWrites.empty());

    ASSERT_EQ(RenameControlModule(&scope, "App1.Motor", "Pump"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(root->FirstCMInst()->GetName(), "Pump");
    EXPECT_EQ(stored.typeWrites, (std::vector<std::string>{"Pump", root->GetName().str()}))
        << "the module's own single type, then the root module type that holds it";

    EXPECT_EQ(RenameControlModule(&scope, "App1.Pump", "Start"), OI_E_ALREADYEXIST) << "the program's name";
    EXPECT_EQ(RenameControlModule(&scope, "App1.Start", "Other"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), CString("App1.Start") + oitest::Text(kOIMsgNotControlModule));
}

// The application's values of a module move with it; a longer name that only begins the same stays.
TEST_F(OIRenameOperationsTest, AModulesInitialValuesFollowItsNewName) {
    auto* values = new ISDataCollection(root);
    root->SetInitValues(values);
    for (const char* path : {"Motor", "Motor.Valve", "Motorx"})
        ASSERT_TRUE(values->Insert(new ISDataPOU(path)));
    ASSERT_EQ(RenameControlModule(&scope, "App1.Motor", "Pump"), S_OK) << scope.GetMessage().GetString();
    std::vector<std::string> paths;
    for (ISDataPOU* record : values->GetRecords())
        paths.push_back(record->GetPath().str());
    EXPECT_EQ(paths, (std::vector<std::string>{"Motorx", "Pump", "Pump.Valve"}));
    root->SetInitValues(nullptr);
}

TEST_F(OIRenameOperationsTest, AStorageFailureAfterTheModelChangeIsTranslated) {
    stored.failure = static_cast<HRESULT>(0x8004ABB7u);
    stored.failText = "exists in the storage";
    EXPECT_EQ(RenameProgram(&scope, "App1.Main", "Start"), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetMessage(), "exists in the storage");
    EXPECT_EQ(root->FirstProgram()->GetName(), "Start") << "the model was changed before the storage";
}

// Every owner but the controller is reserved by the user; the controller's state is the test's.
class ControllerReservations : public oitest::UnitReservationStorage {
public:
    OIReservationState GetReservationState(Reservable* owner) override {
        return owner == controller ? controllerState : OIReservationState::ReservedByMe;
    }
    Reservable* controller = nullptr;
    OIReservationState controllerState = OIReservationState::NotReserved;
};

// App1's module Motor has its variable Out connected to a channel of the controller Plc1 and its
// variable Speed published in Plc1's link table; Motorx.Out, only beginning like it, is connected too.
class OIRenameReferencesTest : public OIRenameOperationsTest {
protected:
    void SetUp() override {
        OIRenameOperationsTest::SetUp();
        RegisterOIModelHardware();
        controllerReservations.controller =
            model.GetReservable(static_cast<FileOrganizationUnit*>(controller.get()));
        SetOIStorageServices(&controllerReservations);
        model.controllers["plc1"] = controller.get();
        for (const auto& [address, variable] :
             {std::pair{"1.1", "Motor.Out"}, std::pair{"1.2", "Motorx.Out"}}) {
            auto* connection = new CC_Objects::CCO_HWVarConnection(element->GetName());
            connection->SetChannelAddress(address);
            connection->SetApplication("App1");
            connection->SetVariableName(variable);
            ASSERT_EQ(CC_Objects::CCO_HWControlSysList::Instance()->RegisterVarConnection(connection),
                      CC_Objects::kHWListOk);
        }
        auto speed = std::make_shared<AccessVariableEntry>();
        speed->accessName = "Speed";
        speed->application = "App1";
        speed->variablePath = "Motor.Speed";
        speed->controller = "Plc1";
        speed->bound = true;
        ProvideAccessVariableData("Plc1").InstallList(kAccessKindNamed, {speed});
    }
    void TearDown() override {
        CC_Objects::IHWApplicationList::getInstance()->RemoveApplication("App1");
        element.reset();
        FreeAccessVariableData("Plc1");
        OIRenameOperationsTest::TearDown();
    }

    // The variables of App1 that have a hardware connection, sorted.
    static std::vector<std::string> ConnectedVariables() {
        std::vector<std::string> names;
        for (const char* name : {"Motor.Out", "Motorx.Out", "Pump.Out"}) { // sorted
            int32_t status = 0;
            if (CC_Objects::IHWApplicationList::getInstance()->GetVarConnection("App1", name, status) !=
                nullptr)
                names.push_back(name);
        }
        return names;
    }
    static std::string LinkedPath() {
        AccessVariableList entries;
        FindAccessVariableData("Plc1")->CollectOfKind(kAccessKindNamed, entries);
        return entries.empty() ? std::string() : entries.front()->variablePath.str();
    }

    std::unique_ptr<ControlSystem> controller = std::make_unique<ControlSystem>("Plc1", "");
    std::unique_ptr<CC_Objects::CCO_HWControlSysElement> element =
        std::make_unique<CC_Objects::CCO_HWControlSysElement>("Plc1");
    ControllerReservations controllerReservations;
};

TEST_F(OIRenameReferencesTest, TheControllersConnectionsAndLinkTableFollowTheRenamedModule) {
    ASSERT_EQ(RenameControlModule(&scope, "App1.Motor", "Pump"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(ConnectedVariables(), (std::vector<std::string>{"Motorx.Out", "Pump.Out"}));
    EXPECT_EQ(LinkedPath(), "Pump.Speed");
    // The controller is read again before the rename and written after it, with its hardware unit.
    EXPECT_EQ(stored.refreshed, stored.referencedWrites);
    EXPECT_NE(std::find(stored.refreshed.begin(), stored.refreshed.end(), "Plc1"), stored.refreshed.end());
    EXPECT_EQ(std::count_if(stored.refreshed.begin(), stored.refreshed.end(),
                            [](const std::string& name) { return name.rfind("Plc1.", 0) == 0; }),
              2)
        << "the hardware unit of channel 1.1 and the link table";

    // A program's variables have no connection here: nothing is read or written for them.
    stored.refreshed.clear();
    stored.referencedWrites.clear();
    ASSERT_EQ(RenameProgram(&scope, "App1.Main", "Start"), S_OK) << scope.GetMessage().GetString();
    EXPECT_TRUE(stored.refreshed.empty());
    EXPECT_TRUE(stored.referencedWrites.empty());
}

// With the open interface's reservation rule on, a controller holding references must be reserved by the
// user; a refusal leaves the module, its references and the storage as they were.
TEST_F(OIRenameReferencesTest, AnUnreservedReferencedControllerRefusesTheRename) {
    const struct {
        bool rule;
        OIReservationState state;
        HRESULT result;
    } cases[] = {
        {true, OIReservationState::NotReserved, OI_E_RESERVATION},
        {true, OIReservationState::ReservedByOther, OI_E_RESERVATION},
        {true, OIReservationState::ReservedByMe, S_OK},
        {false, OIReservationState::NotReserved, S_OK},
    };
    const char* names[] = {"Motor", "Pump"};
    int current = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state) + (c.rule ? 10 : 0));
        model.readOnlyIfNotReserved = c.rule;
        controllerReservations.controllerState = c.state;
        const size_t calls = stored.Calls();
        const HRESULT result =
            RenameControlModule(&scope, CString("App1.") + names[current], names[1 - current]);
        EXPECT_EQ(result, c.result);
        if (FAILED(c.result)) {
            EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNotReserved));
            EXPECT_EQ(root->FirstCMInst()->GetName(), names[current]);
            EXPECT_EQ(stored.Calls(), calls) << "nothing read, renamed or written";
        } else {
            current = 1 - current;
            EXPECT_EQ(root->FirstCMInst()->GetName(), names[current]);
        }
        EXPECT_EQ(LinkedPath(), std::string(names[current]) + ".Speed");
        std::vector<std::string> connected{std::string(names[current]) + ".Out", "Motorx.Out"};
        std::sort(connected.begin(), connected.end());
        EXPECT_EQ(ConnectedVariables(), connected);
    }
}

} // namespace
