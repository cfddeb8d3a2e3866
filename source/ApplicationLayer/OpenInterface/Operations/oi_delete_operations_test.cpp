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
        EXPECT_TRUE(stored.tracker.empty()) << "no tracker around a refused delete";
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
    EXPECT_EQ(model.rebuilds, std::vector<std::string>{"Lib:Stored+users"})
        << "the unit and its users bound again without the name";
    EXPECT_EQ(stored.tracker, (std::vector<std::string>{"start", "finish"}));
    library.state = OIReservationState::ReservedByOther;
    EXPECT_EQ(DeleteDataType(&scope, "Lib.Stored"), OI_E_RESERVATION);
    EXPECT_EQ(DeleteDataType(&scope, "Nowhere.Stored"), OI_E_PATH);
    EXPECT_EQ(model.rebuilds.size(), 1u) << "a refused check binds nothing again";
    EXPECT_EQ(stored.tracker.size(), 2u);
    SetOIStoredUnits(nullptr);
    EXPECT_EQ(DeleteDataType(&scope, "Lib.Stored"), OI_E_DOESNTEXIST) << "no platform storage";
}

// The storage's tracker writes the types the delete bound again; its failure is the result only when the
// storage's own delete succeeded, and in source-code form nothing is tracked.
TEST_F(OIDeleteOperationsTest, TheTypeTrackerWrapsATypeDeleteAndItsFailureIsTheResult) {
    const HRESULT kTrackerCode = static_cast<HRESULT>(0x8004ABB5u);
    const struct {
        const char* what;
        const char* path; // of a type not loaded when empty
        HRESULT storageFailure;
        HRESULT trackerFailure;
        bool sourceCodeForm;
        HRESULT result;
        const char* message;
        std::vector<std::string> tracker;
    } cases[] = {
        {"both succeed", "Lib.Gone1", S_OK, S_OK, false, S_OK, "", {"start", "finish"}},
        {"tracker fails",
         "Lib.Gone2",
         S_OK,
         kTrackerCode,
         false,
         kTrackerCode,
         "Gone not written",
         {"start", "finish"}},
        {"storage and tracker fail",
         "Lib.Gone3",
         static_cast<HRESULT>(0x8004ABB1u),
         kTrackerCode,
         false,
         static_cast<HRESULT>(0x8ABB45C0u),
         "the project is corrupted",
         {"start", "finish"}},
        {"source-code form", "Lib.Gone4", S_OK, kTrackerCode, true, S_OK, "", {}},
        {"not loaded, tracker fails",
         "Lib.Stored",
         S_OK,
         kTrackerCode,
         false,
         kTrackerCode,
         "Gone not written",
         {"start", "finish"}},
        {"not loaded, source-code form", "Lib.Stored", S_OK, kTrackerCode, true, S_OK, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString path(c.path);
        StructType* type = nullptr;
        if (path != "Lib.Stored") {
            type = new StructType(oitest::Id(path.Mid(4).GetString()));
            type->SetOwningUnit(reinterpret_cast<SourceCodeUnit*>(&library));
            library.types.push_back(type);
        }
        stored.tracker.clear();
        stored.deletedTypes.clear();
        stored.failure = c.storageFailure;
        stored.failText = "the project is corrupted";
        stored.trackerFailure = c.trackerFailure;
        stored.trackerText = "Gone not written";
        scope.SetSourceCodeForm(c.sourceCodeForm);
        scope.SetMessage(CString());
        EXPECT_EQ(DeleteDataType(&scope, path), c.result);
        if (FAILED(c.result)) {
            EXPECT_EQ(scope.GetMessage(), c.message);
        }
        EXPECT_EQ(stored.tracker, c.tracker);
        if (type != nullptr) {
            EXPECT_EQ(stored.deletedTypes, std::vector<std::string>{path.Mid(4).str()});
            Forget(type);
        }
    }
    scope.SetSourceCodeForm(false);
}

} // namespace
