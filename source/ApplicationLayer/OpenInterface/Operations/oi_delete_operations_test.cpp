#include "source/ApplicationLayer/OpenInterface/Operations/oi_delete_operations.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using oitest::OIOperationsTest;
using OIDeleteOperationsTest = OIOperationsTest;

TEST_F(OIDeleteOperationsTest, ATypeLeavesTheModelAndTheStorage) {
    ASSERT_EQ(DeleteFunctionBlockType(&scope, "Lib.PidLoop"), S_OK) << scope.GetMessage().GetString();
    Forget(pid);
    EXPECT_EQ(stored.deletedTypes, std::vector<std::string>{"PidLoop"});
    ASSERT_EQ(DeleteDataType(&scope, "Lib.Record"), S_OK);
    Forget(record);
    EXPECT_EQ(stored.deletedTypes, (std::vector<std::string>{"PidLoop", "Record"}));
}

TEST_F(OIDeleteOperationsTest, ARefusedCheckChangesNeitherModelNorStorage) {
    struct Case {
        const char* what;
        void (*arrange)(OIDeleteOperationsTest&);
        HRESULT result;
    } cases[] = {
        {"protected", [](OIDeleteOperationsTest& t) { t.model.protectedTypes.insert(t.pid); },
         E_ACCESSDENIED},
        {"unit closed", [](OIDeleteOperationsTest& t) { t.library.open = false; }, OI_E_STATE},
        {"reserved by another",
         [](OIDeleteOperationsTest& t) {
             t.library.state = OIReservationState::ReservedByOther;
             t.reservations.typeState = OIReservationState::ReservedByOther;
         },
         OI_E_RESERVATION},
        {"in use", [](OIDeleteOperationsTest& t) { t.stored.inUse.push_back(t.pid); }, OI_E_INUSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.protectedTypes.clear();
        library.open = true;
        library.state = OIReservationState::NotReserved;
        reservations.typeState = OIReservationState::NotReserved;
        stored.inUse.clear();
        c.arrange(*this);
        EXPECT_EQ(DeleteFunctionBlockType(&scope, "Lib.PidLoop"), c.result);
        EXPECT_FALSE(scope.GetMessage().IsEmpty());
        if (c.result != OI_E_INUSE) {
            EXPECT_EQ(DeleteParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Gain"), c.result)
                << "the owner's checks";
        }
        EXPECT_EQ(stored.Calls(), 0u);
        CString message;
        HRESULT code = S_OK;
        EXPECT_EQ(FindObjTypeOfKind("Lib.PidLoop", kIdClassFB, message, code), pid);
        EXPECT_EQ(ParameterCount(), 2);
    }
    EXPECT_EQ(scope.GetMessage(), oitest::Text(kOIMsgTypeInUse));
}

TEST_F(OIDeleteOperationsTest, MembersLeaveTheModelAloneAndNameTheirOwner) {
    ASSERT_EQ(DeleteParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Gain"), S_OK)
        << scope.GetMessage().GetString();
    EXPECT_EQ(ParameterCount(), 1);
    EXPECT_EQ(scope.GetObjectInWork(), pid);
    EXPECT_EQ(stored.Calls(), 0u) << "the owner goes to the storage with the normal save";
    EXPECT_EQ(DeleteParameter(&scope, OI_PARAMETER, "Lib.PidLoop.Gain"), OI_E_DOESNTEXIST);
}

TEST_F(OIDeleteOperationsTest, AStorageFailureIsTranslatedAndTheProgramIsStillGone) {
    stored.failure = static_cast<HRESULT>(0x8004ABB1u);
    stored.failText = "the project is corrupted";
    EXPECT_EQ(DeleteProgram(&scope, "App1.Main"), static_cast<HRESULT>(0x8ABB45C0u));
    EXPECT_EQ(scope.GetMessage(), "the project is corrupted");
    EXPECT_EQ(stored.deletedInstances, std::vector<std::string>{"Main"});
    EXPECT_EQ(root->FirstProgram(), nullptr);
}

TEST_F(OIDeleteOperationsTest, InstancesOfAnotherKindAreNamedWithTheirPath) {
    EXPECT_EQ(DeleteFunctionBlock(&scope, "App1.Motor"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), CString("App1.Motor") + oitest::Text(kOIMsgNotFunctionBlock));
    EXPECT_EQ(DeleteProgram(&scope, "App1.Motor"), S_OK) << "not loaded: the application is written again";
    EXPECT_EQ(stored.unitWrites, 1);
    EXPECT_EQ(DeleteSingleControlModule(&scope, "App1.Motor"), S_OK) << scope.GetMessage().GetString();
    EXPECT_EQ(stored.deletedInstances, std::vector<std::string>{"Motor"});
    EXPECT_EQ(root->FirstCMInst(), nullptr);
}

TEST_F(OIDeleteOperationsTest, OnlyPlainSignalsAreFound) {
    EXPECT_EQ(DeleteSignal(&scope, 1, "Alarm", "Lib.PidLoop"), OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), CString("Alarm") + oitest::Text(kOIMsgNotFoundSuffix));
}

TEST_F(OIDeleteOperationsTest, ATypeThatIsNotLoadedIsCheckedByItsUnit) {
    EXPECT_EQ(DeleteDataType(&scope, "Lib.Stored"), S_OK);
    library.state = OIReservationState::ReservedByOther;
    EXPECT_EQ(DeleteDataType(&scope, "Lib.Stored"), OI_E_RESERVATION);
    EXPECT_EQ(DeleteDataType(&scope, "Nowhere.Stored"), OI_E_PATH);
    SetOIStoredUnits(nullptr);
    EXPECT_EQ(DeleteDataType(&scope, "Lib.Stored"), OI_E_DOESNTEXIST) << "no platform storage";
}

} // namespace
