#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_library_connections.h"

#include "runtime/system/objects/value_type.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_change_texts.h"
#include "source/ApplicationLayer/OpenInterface/UnitOperations/oi_unit_operations_test_util.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include <gtest/gtest.h>

namespace {

class OILibraryConnectionsTest : public oiunitchange::UnitChangeTest {
protected:
    void SetUp() override {
        UnitChangeTest::SetUp();
        pump = AddApplication("Pump");
        tools = AddLibrary("Tools", CVersion(1, 2, 0));
        line = AddController("Line");
        io = AddHWLibrary("IO", CVersion(2, 0, 0));
    }

    ApplicationUnit* pump = nullptr;
    LibraryUnit* tools = nullptr;
    ControlSystem* line = nullptr;
    HWLibraryUnit* io = nullptr;
};

TEST_F(OILibraryConnectionsTest, ConnectingALibraryAddsOneBoundReferenceAndWritesTheUnit) {
    struct Case {
        SourceCodeUnit* unit;
        const char* library;
        HRESULT result;
        uint32_t message;
    } refusals[] = {
        {nullptr, "Tools", OI_E_DOESNTEXIST, kOIMsgNoUnit},
        {pump, "Missing", OI_E_DOESNTEXIST, kOIMsgNoLibrary},
        {tools, "Tools", OI_E_NAME, kOIMsgBadLibraryName},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(ConnectLibrary(&scope, c.unit, c.library), c.result) << c.library;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.library;
    }
    EXPECT_EQ(ConnectLibrary(&scope, pump, "Tools 1.2-0"), S_OK);
    LibraryRef* reference = pump->FindLibraryReference("Tools");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetTarget(), tools);
    EXPECT_EQ(tools->GetReferenceCount(), 1);
    EXPECT_EQ(units.writes, (std::vector<std::string>{"write Pump"}));

    // The same library again changes nothing and leaves no unit in work.
    scope.SetUnitInWork(pump);
    EXPECT_EQ(ConnectLibrary(&scope, pump, "tools"), S_OK);
    EXPECT_EQ(scope.GetUnitInWork(), nullptr);
    EXPECT_EQ(units.writes.size(), 1u);
    EXPECT_EQ(tools->GetReferenceCount(), 1);
}

TEST_F(OILibraryConnectionsTest, ALibraryBringingASecondVersionIsRefusedWithItsPaths) {
    LibraryUnit* base1 = AddLibrary("Base", CVersion(1, 0, 0));
    LibraryUnit* base2 = AddLibrary("Base", CVersion(2, 0, 0));
    pump->AddLibraryReference(base1);
    tools->AddLibraryReference(base2);
    EXPECT_EQ(ConnectLibrary(&scope, pump, "Tools"), OI_E_PATH);
    const CString message = scope.GetMessage();
    EXPECT_EQ(message.Find(oitest::Text(kOIMsgLibraryConflict)), 0) << message.str();
    EXPECT_NE(message.Find("Base 2.0-0"), -1) << message.str();
    EXPECT_NE(message.Find(oitest::Text(kOIMsgLibraryNotReplaced)), -1) << message.str();
    EXPECT_EQ(pump->FindLibraryReference("Tools"), nullptr);
    EXPECT_TRUE(units.writes.empty());
}

TEST_F(OILibraryConnectionsTest, ALibraryWhoseTypesTheUnitUsesStaysConnected) {
    pump->AddLibraryReference(tools);
    auto* measure = new StructType(oitest::Id("Measure"));
    tools->GetTypeDefs()->Insert(measure);
    auto* record = new StructType(oitest::Id("Record"));
    pump->GetTypeDefs()->Insert(record);

    struct Case {
        const char* name;
        HRESULT result;
        uint32_t message;
    } refusals[] = {
        {"Tools Box", OI_E_NAME, kOIMsgBadLibraryName},
        {"ToolsWithAVeryLongName", OI_E_NAME, kOIMsgBadLibraryName}, // longer than 20
        {"Other", OI_E_DOESNTEXIST, kOIMsgNotConnected},
        {"Tools 1.3-0", OI_E_DOESNTEXIST, kOIMsgNotConnected},
    };
    for (const Case& c : refusals) {
        EXPECT_EQ(DisconnectLibrary(&scope, pump, c.name), c.result) << c.name;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.name;
    }
    StructComponent* component = record->AddComponent("m", "Measure", TaggedValue(), false);
    component->SetType(measure);
    EXPECT_EQ(DisconnectLibrary(&scope, pump, "Tools 1.2-0"), OI_E_INUSE);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgLibraryTypesUsed));
    EXPECT_NE(pump->FindLibraryReference("Tools"), nullptr);
    EXPECT_TRUE(units.writes.empty());

    component->SetType(nullptr);
    EXPECT_EQ(DisconnectLibrary(&scope, pump, "Tools"), S_OK);
    EXPECT_EQ(pump->FindLibraryReference("Tools"), nullptr);
    EXPECT_EQ(tools->GetReferenceCount(), 0);
    EXPECT_EQ(units.writes, (std::vector<std::string>{"write Pump"}));
}

TEST_F(OILibraryConnectionsTest, HardwareLibrariesConnectedAndDisconnectedOnAController) {
    HWLibraryUnit* basic = AddHWLibrary("Basic");
    basic->SetBasicLibrary(true);
    EXPECT_EQ(ConnectHardwareLibrary(&scope, nullptr, "IO"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoController));
    EXPECT_EQ(ConnectHardwareLibrary(&scope, line, "Missing"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgNoHWLibrary));
    EXPECT_EQ(ConnectHardwareLibrary(&scope, line, "Basic"), OI_E_ALREADYEXIST);
    EXPECT_EQ(scope.GetUnitInWork(), nullptr);
    EXPECT_EQ(line->FirstHWLibraryRef(), nullptr);

    EXPECT_EQ(ConnectHardwareLibrary(&scope, line, "IO 2.0-0"), S_OK);
    EXPECT_EQ(io->GetUseCount(), 1);
    EXPECT_EQ(ConnectHardwareLibrary(&scope, line, "IO"), S_OK);
    EXPECT_EQ(io->GetUseCount(), 1);
    EXPECT_EQ(units.writes, (std::vector<std::string>{"write hw Line"}));

    // Another version of the name is not the connected one.
    EXPECT_EQ(DisconnectHardwareLibrary(&scope, line, "IO 1.0-0"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgHWLibraryNotReplaced));
    EXPECT_EQ(DisconnectHardwareLibrary(&scope, line, "I O"), OI_E_NAME);
    units.failWrites["Line"] = oiunitchange::kStorageRefused;
    EXPECT_EQ(DisconnectHardwareLibrary(&scope, line, "IO 2.0-0"), oiunitchange::kStorageRefused);
    EXPECT_EQ(line->FirstHWLibraryRef(), nullptr);
    EXPECT_EQ(io->GetUseCount(), 0);
}

TEST_F(OILibraryConnectionsTest, ARefusedCheckChangesNoReference) {
    storage.states[pump] = OIReservationState::ReservedByOther;
    storage.states[line] = OIReservationState::ReservedByOther;
    EXPECT_EQ(ConnectLibrary(&scope, pump, "Tools"), OI_E_RESERVATION);
    EXPECT_EQ(ConnectHardwareLibrary(&scope, line, "IO"), OI_E_RESERVATION);
    pump->AddLibraryReference(tools);
    EXPECT_EQ(DisconnectLibrary(&scope, pump, "Tools"), OI_E_RESERVATION);
    EXPECT_NE(pump->FindLibraryReference("Tools"), nullptr);
    delete pump->FindLibraryReference("Tools");
    EXPECT_EQ(pump->FirstLibraryReference(), nullptr);
    EXPECT_EQ(line->FirstHWLibraryRef(), nullptr);
    EXPECT_TRUE(units.writes.empty());
    EXPECT_TRUE(platform.tracker.empty()) << "no tracker around a refused change";
}

// Binding the unit to its changed libraries runs inside the storage's type tracker: finished after the
// unit's write, cancelled when the write failed, not started in source-code form. A failed finish is the
// result with the tracker's text; the reference change itself stays.
TEST_F(OILibraryConnectionsTest, TheTypeTrackerWrapsEachLibraryChange) {
    const HRESULT kTrackerCode = static_cast<HRESULT>(0x8004ABB5u);
    const struct {
        const char* what;
        bool connect;
        HRESULT writeFailure;
        HRESULT trackerFailure;
        bool sourceCodeForm;
        HRESULT result;
        const char* message;
        std::vector<std::string> tracker;
    } cases[] = {
        {"connect", true, S_OK, S_OK, false, S_OK, "", {"start", "finish"}},
        {"disconnect", false, S_OK, S_OK, false, S_OK, "", {"start", "finish"}},
        {"connect, tracker fails",
         true,
         S_OK,
         kTrackerCode,
         false,
         kTrackerCode,
         "Measure not written",
         {"start", "finish"}},
        {"disconnect, tracker fails",
         false,
         S_OK,
         kTrackerCode,
         false,
         kTrackerCode,
         "Measure not written",
         {"start", "finish"}},
        {"connect, write fails",
         true,
         oiunitchange::kStorageRefused,
         kTrackerCode,
         false,
         oiunitchange::kStorageRefused,
         "The storage refused write Pump",
         {"start", "cancel"}},
        {"connect, source-code form", true, S_OK, kTrackerCode, true, S_OK, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (LibraryRef* reference = pump->FindLibraryReference("Tools"))
            delete reference;
        if (!c.connect)
            pump->AddLibraryReference(tools);
        platform.tracker.clear();
        platform.trackerFailure = c.trackerFailure;
        platform.trackerText = "Measure not written";
        units.failWrites.clear();
        if (FAILED(c.writeFailure))
            units.failWrites["Pump"] = c.writeFailure;
        scope.SetSourceCodeForm(c.sourceCodeForm);
        const HRESULT result =
            c.connect ? ConnectLibrary(&scope, pump, "Tools") : DisconnectLibrary(&scope, pump, "Tools");
        EXPECT_EQ(result, c.result);
        if (FAILED(c.result)) {
            EXPECT_EQ(scope.GetMessage(), c.message);
        }
        EXPECT_EQ(platform.tracker, c.tracker);
        EXPECT_EQ(pump->FindLibraryReference("Tools") != nullptr, c.connect);
    }
    scope.SetSourceCodeForm(false);
}

} // namespace
