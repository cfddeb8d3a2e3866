#include "source/ApplicationLayer/OpenInterface/Units/oi_library_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_unit_texts.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_units_test_util.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr HRESULT kStorageFailure = static_cast<HRESULT>(0x80004005);

class OILibraryOperationsTest : public oiunits::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        libA = AddLibrary("LibA");
        app = AddApplication("Pump");
        app->AddLibraryReference(libA);
    }

    OpenIF scope{false};
    LibraryUnit* libA = nullptr;
    ApplicationUnit* app = nullptr;
};

TEST_F(OILibraryOperationsTest, NewLibraryChecksNameAndVersion) {
    struct Case {
        const char* name;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"Lib 2.1-3", S_OK, 0},
        {"Lib 0.1-0", OI_E_VERSION, kOIMsgBadVersion},
        {"Lib 1.256-0", OI_E_VERSION, kOIMsgBadVersion},
        {"9bad", OI_E_NAME, kOIMsgBadLibraryName},
        {"pump", OI_E_ALREADYEXIST, kOIMsgApplicationExists},
        {"LibA", OI_E_ALREADYEXIST, kOIMsgLibraryExists},
        {"LibA 2.0-0", S_OK, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewLibrary(&scope, c.name, "ignored", ""), c.result) << c.name;
        if (c.message != 0) {
            EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.name;
        }
    }
    EXPECT_EQ(units.writes, (std::vector<std::string>{"create Lib 2.1-3", "create LibA 2.0-0"}));

    // With transactions the central storage is asked, and it knows LibA in any version.
    units.withoutTransactions = false;
    units.storedLibraries = {"LibA"};
    EXPECT_EQ(NewLibrary(&scope, "LibA 3.0-0", "", ""), OI_E_ALREADYEXIST);
    units.failWrites["Other"] = kStorageFailure;
    EXPECT_EQ(NewLibrary(&scope, "Other", "", ""), E_FAIL);
    EXPECT_EQ(scope.GetMessage(), "The storage refused create Other 1.0-0");
}

TEST_F(OILibraryOperationsTest, RenameLibraryMovesTheReferencesAlong) {
    EXPECT_EQ(RenameLibrary(&scope, "LibA", "LibB 1.0-0"), OI_E_VERSION);
    EXPECT_EQ(RenameLibrary(&scope, "LibA", "pump"), OI_E_ALREADYEXIST);
    EXPECT_EQ(RenameLibrary(&scope, "Nope", "X"), OI_E_DOESNTEXIST);
    ASSERT_EQ(RenameLibrary(&scope, "LibA", "LIBA"), S_OK) << scope.GetMessage().str();
    ASSERT_EQ(RenameLibrary(&scope, "LIBA", "Tools"), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(libA->GetName(), "Tools");
    EXPECT_EQ(app->FirstLibraryReference()->GetName(), "Tools");
    EXPECT_EQ(units.writes, (std::vector<std::string>{"rename LibA to LIBA", "rename LIBA to Tools"}));
    // The storage's failure leaves the library with its new name.
    units.failWrites["Other"] = kStorageFailure;
    EXPECT_EQ(RenameLibrary(&scope, "Tools", "Other"), E_FAIL);
    EXPECT_EQ(libA->GetName(), "Other");
}

TEST_F(OILibraryOperationsTest, LibraryStateTransitions) {
    EXPECT_EQ(SetLibraryState(&scope, libA, "closed"), OI_E_STATE);
    EXPECT_EQ(SetLibraryState(&scope, libA, "Open"), OI_E_STATE);
    ASSERT_EQ(SetLibraryState(&scope, libA, "Closed"), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(SetLibraryState(&scope, libA, "Closed"), OI_E_STATE);

    LibraryUnit* user = AddLibrary("User");
    user->AddLibraryReference("Gone", CVersion());
    EXPECT_EQ(SetLibraryState(&scope, user, "Released"), OI_E_STATE);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgConnectedNotReleased));

    ASSERT_EQ(SetLibraryState(&scope, libA, "Released"), S_OK);
    EXPECT_EQ(SetLibraryState(&scope, libA, "Closed"), OI_E_STATE);
    units.withoutTransactions = false;
    EXPECT_EQ(SetLibraryState(&scope, libA, "Open"), OI_E_STATE);
    units.withoutTransactions = true;
    ASSERT_EQ(SetLibraryState(&scope, libA, "Open"), S_OK);
    EXPECT_TRUE(libA->IsOpen());
    EXPECT_EQ(units.writes, std::vector<std::string>{"state LibA"});
    EXPECT_EQ(SetLibraryState(&scope, nullptr, "Open"), OI_E_DOESNTEXIST);
}

TEST_F(OILibraryOperationsTest, LibraryVersionMovesItsUsersAndBackOnFailure) {
    AddLibrary("LibA", CVersion(2, 0, 0));
    EXPECT_EQ(SetLibraryVersion(&scope, "LibA 1.0-0", 1, 0, 0), OI_E_VERSION);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgVersionNotHigher));
    EXPECT_EQ(SetLibraryVersion(&scope, "LibA 1.0-0", 2, 0, 0), OI_E_VERSION);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgVersionExists));
    EXPECT_EQ(SetLibraryVersion(&scope, "LibA 1.0-0", 1, 300, 0), OI_E_VERSION);

    ASSERT_EQ(SetLibraryVersion(&scope, "LibA 1.0-0", 1, 0, 1), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(libA->GetVersion(), CVersion(1, 0, 1));
    EXPECT_EQ(app->FirstLibraryReference()->GetVersion(), CVersion(1, 0, 1));

    units.failWrites["LibA"] = kStorageFailure;
    EXPECT_EQ(SetLibraryVersion(&scope, "LibA 1.0-1", 1, 5, 0), E_FAIL);
    EXPECT_EQ(libA->GetVersion(), CVersion(1, 0, 1));
    EXPECT_EQ(app->FirstLibraryReference()->GetVersion(), CVersion(1, 0, 1));
}

TEST_F(OILibraryOperationsTest, HardwareLibraries) {
    HWLibraryUnit* hw = AddHWLibrary("MyHw");
    EXPECT_EQ(NewHardwareLibrary(&scope, "MyHw 2.0-0", "", ""), S_OK) << scope.GetMessage().str();
    AddLibrary("Shared");
    EXPECT_EQ(NewHardwareLibrary(&scope, "Shared 2.0-0", "", ""), OI_E_ALREADYEXIST);
    EXPECT_EQ(NewHardwareLibrary(&scope, "bad name", "", ""), OI_E_NAME);
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgBadHWLibraryName));

    // A controller that uses the hardware library and is held by another user stops the rename.
    ControlSystem* controller = AddController("C1");
    controller->AddHWLibraryReference(hw);
    storage.states[controller] = OIReservationState::ReservedByOther;
    storage.states[hw] = OIReservationState::ReservedByMe;
    EXPECT_NE(RenameHardwareLibrary(&scope, "MyHw", "IoHw"), S_OK);
    EXPECT_EQ(hw->GetName(), "MyHw");
    storage.states[controller] = OIReservationState::ReservedByMe;
    units.failWrites["IoHw"] = kStorageFailure;
    EXPECT_EQ(RenameHardwareLibrary(&scope, "MyHw", "IoHw"), E_FAIL);
    EXPECT_EQ(hw->GetName(), "MyHw");
    EXPECT_EQ(controller->FirstHWLibraryRef()->GetName(), "MyHw");
    units.failWrites.clear();
    ASSERT_EQ(RenameHardwareLibrary(&scope, "MyHw", "IoHw"), S_OK);
    EXPECT_EQ(controller->FirstHWLibraryRef()->GetName(), "IoHw");

    ASSERT_EQ(SetHardwareLibraryVersion(&scope, "IoHw", 1, 1, 0), S_OK) << scope.GetMessage().str();
    EXPECT_EQ(controller->FirstHWLibraryRef()->GetVersion(), CVersion(1, 1, 0));
    EXPECT_EQ(SetHardwareLibraryVersion(&scope, "Nope", 1, 1, 0), OI_E_DOESNTEXIST);

    // Reopening a released hardware library: allowed with the update switch even with transactions.
    ASSERT_EQ(SetHardwareLibraryState(&scope, hw, "Released"), S_OK);
    units.withoutTransactions = false;
    EXPECT_EQ(SetHardwareLibraryState(&scope, hw, "Open"), OI_E_STATE);
    scope.SetHWTypeFileUpdateAllowed(true);
    EXPECT_EQ(SetHardwareLibraryState(&scope, hw, "Open"), S_OK);
    EXPECT_TRUE(hw->IsOpen());
}

} // namespace
