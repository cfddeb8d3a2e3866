#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "runtime/system/logs/system_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using oitest::FakeUnit;
using oitest::OITest;
using oitest::Text;
using oitest::Unit;

class OIChecksTest : public OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        static bool once = [] {
            DefineSysVarBool("EnableReservation   ", false);
            return true;
        }();
        (void)once;
        SetReservation(false);
    }
    void TearDown() override {
        SetReservation(false);
        OITest::TearDown();
    }
    static void SetReservation(bool on) {
        int32_t status = 0;
        SetSysVarBool("EnableReservation", on, &status);
        ASSERT_EQ(status, kSysVarOk);
    }

    FakeUnit unit{"App1"};
};

struct UnitCase {
    const char* what;
    bool open;
    bool locked;
    bool internal;
    bool forWrite;
    HRESULT expected;
    uint32_t message; // 0: none expected
};

TEST_F(OIChecksTest, UnitModifiableChecksStateProtectionAndPermissionInOrder) {
    const UnitCase cases[] = {
        {"open and free", true, false, false, true, S_OK, 0},
        {"closed", false, false, false, true, OI_E_STATE, kOIMsgUnitNotOpen},
        {"closed, storage scope overrides the state", false, false, true, true, S_OK, 0},
        {"protected, writing", true, true, false, true, E_ACCESSDENIED, kOIMsgUnitProtectedWrite},
        {"protected, reading", true, true, false, false, E_ACCESSDENIED, kOIMsgUnitProtectedRead},
        {"protected, source-code form", true, true, true, true, S_OK, 0},
        {"closed before protected", false, true, false, true, OI_E_STATE, kOIMsgUnitNotOpen},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.what);
        unit.open = c.open;
        unit.protectionLocked = c.locked;
        OpenIF scope(c.internal);
        OIComponent component(&scope);
        EXPECT_EQ(component.CheckUnitModifiable(Unit(unit), c.forWrite), c.expected);
        EXPECT_EQ(component.GetResult(), c.message != 0 ? E_FAIL : S_OK);
        if (c.message != 0) {
            EXPECT_EQ(component.GetMessage(), Text(c.message));
        }
    }
}

TEST_F(OIChecksTest, SourceCodeFormStillChecksTheStateWithoutOverride) {
    OpenIF scope(true);
    scope.SetUnitStateOverride(false);
    unit.open = false;
    unit.protectionLocked = true;
    OIComponent component(&scope);
    EXPECT_EQ(component.CheckUnitModifiable(Unit(unit), true), OI_E_STATE);
    unit.open = true;
    model.accessControl = true;
    model.userAllowed = false;
    SetReservation(true);
    unit.state = OIReservationState::ReservedByOther;
    EXPECT_EQ(component.CheckUnitModifiable(Unit(unit), true), S_OK);
}

TEST_F(OIChecksTest, AMissingUnitAndARefusedPermissionFail) {
    OpenIF scope(false);
    OIComponent component(&scope);
    EXPECT_EQ(component.CheckUnitModifiable(nullptr, true), OI_E_DOESNTEXIST);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgUnitMissing));

    model.accessControl = true;
    model.userAllowed = false;
    OIComponent refused(&scope);
    EXPECT_EQ(refused.CheckUnitReservedForChange(Unit(unit)), E_ACCESSDENIED);
    EXPECT_EQ(refused.GetResult(), E_FAIL);
    EXPECT_EQ(refused.GetMessage(), Text(kOIMsgNoPermission));
    // Without access control the user's right is not asked.
    model.accessControl = false;
    EXPECT_EQ(OIComponent(&scope).CheckProjectPermission(), S_OK);
}

TEST_F(OIChecksTest, AUnitIsReservedBeforeItChanges) {
    OpenIF scope(false);
    SetReservation(true);

    // Free: reserved for this workplace on the way.
    OIComponent free(&scope);
    EXPECT_EQ(free.CheckUnitModifiable(Unit(unit), true), S_OK);
    EXPECT_EQ(unit.state, OIReservationState::ReservedByMe);
    EXPECT_EQ(storage.reserveRequests, 1);
    EXPECT_FALSE(model.automationCallActive);

    // Held by someone else: refused with the holder's name.
    FakeUnit other{"App2"};
    other.state = OIReservationState::ReservedByOther;
    other.holder = "Bob";
    OIComponent held(&scope);
    EXPECT_EQ(held.CheckUnitModifiable(Unit(other), true), E_ACCESSDENIED);
    EXPECT_EQ(held.GetResult(), E_FAIL);
    EXPECT_EQ(held.GetMessage(), "The unit is reserved by Bob.");
    EXPECT_EQ(storage.reserveRequests, 1);

    // A system operation that fails meanwhile.
    FakeUnit third{"App3"};
    model.failSystemOperation = true;
    CString text;
    EXPECT_EQ(ReserveUnitForChange(Unit(third), text), E_FAIL);
    EXPECT_EQ(text, Text(kOIMsgReservationFailed));
    EXPECT_FALSE(model.automationCallActive);

    EXPECT_EQ(ReserveUnitForChange(nullptr, text), E_POINTER);
}

TEST_F(OIChecksTest, WithoutReservationAnyUnitIsFreeToChange) {
    CString text;
    EXPECT_EQ(ReserveUnitForChange(nullptr, text), S_OK);
    unit.state = OIReservationState::ReservedByOther;
    EXPECT_EQ(ReserveUnitForChange(Unit(unit), text), S_OK);
    EXPECT_EQ(storage.refreshes, 0);
}

TEST_F(OIChecksTest, ReservedOwnersPassByTheRules) {
    struct Case {
        const char* what;
        OIReservationState state;
        bool readOnlyIfNotReserved;
        int32_t environment;
        HRESULT expected;
    };
    const Case cases[] = {
        {"reserved by me", OIReservationState::ReservedByMe, true, 0, S_OK},
        {"free, free units writable", OIReservationState::NotReserved, false, 0, S_OK},
        {"free, free units read-only", OIReservationState::NotReserved, true, 0, OI_E_RESERVATION},
        {"held by another", OIReservationState::ReservedByOther, false, 0, OI_E_RESERVATION},
        {"reserved by me in a read-only environment", OIReservationState::ReservedByMe, false, 2,
         OI_E_RESERVATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit.state = c.state;
        model.readOnlyIfNotReserved = c.readOnlyIfNotReserved;
        model.environmentType = c.environment;
        OpenIF scope(false);
        OIComponent component(&scope);
        EXPECT_EQ(component.CheckReserved(reinterpret_cast<Reservable*>(&unit)), c.expected);
        if (c.expected != S_OK) {
            EXPECT_EQ(component.GetMessage(), Text(kOIMsgNotReserved));
        }
        // The storage's own passes are never refused for reservation.
        OpenIF storageScope(true);
        EXPECT_EQ(OIComponent(&storageScope).CheckReserved(reinterpret_cast<Reservable*>(&unit)), S_OK);
    }
    OIComponent component(nullptr);
    EXPECT_EQ(component.CheckReserved(nullptr), E_POINTER);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgNoObject));
}

// A type can be its own reservation owner: the fixture's storage answers for an object that is no
// fake unit without reading it as one (the bytes here would read as a unit held by someone).
TEST_F(OIChecksTest, AnOwnerThatIsNoFakeUnitIsHeldByNobody) {
    alignas(FakeUnit) unsigned char other[sizeof(FakeUnit)];
    std::memset(other, 0x02, sizeof other);
    auto* owner = reinterpret_cast<Reservable*>(other);
    EXPECT_EQ(storage.GetReservationState(owner), OIReservationState::NotReserved);
    EXPECT_TRUE(storage.GetReservationHolder(owner).IsEmpty());
    OpenIF scope(false);
    EXPECT_EQ(OIComponent(&scope).CheckReserved(owner), S_OK);

    unit.state = OIReservationState::ReservedByOther;
    unit.holder = "Someone";
    FakeUnit copy = unit;
    EXPECT_EQ(storage.GetReservationState(reinterpret_cast<Reservable*>(&copy)),
              OIReservationState::ReservedByOther);
    EXPECT_EQ(storage.GetReservationHolder(reinterpret_cast<Reservable*>(&copy)), "Someone");
}

TEST_F(OIChecksTest, ReservationStatesAreRefreshedOutsideTheStorage) {
    FakeUnit second{"Lib1"};
    OpenIF scope(false);
    OIComponent component(&scope);
    component.UpdateReservationState(Unit(unit));
    component.UpdateReservationState(nullptr);
    component.UpdateReservationStates({Unit(unit), nullptr, Unit(second)});
    EXPECT_EQ(storage.refreshes, 1);
    ASSERT_EQ(storage.batchRefreshes.size(), 1u);
    EXPECT_EQ(storage.batchRefreshes[0], 2u);

    OpenIF storageScope(true);
    OIComponent inStorage(&storageScope);
    inStorage.UpdateReservationState(Unit(unit));
    inStorage.UpdateReservationStates({Unit(unit)});
    EXPECT_EQ(storage.refreshes, 1);
    EXPECT_EQ(storage.batchRefreshes.size(), 1u);
}

} // namespace
