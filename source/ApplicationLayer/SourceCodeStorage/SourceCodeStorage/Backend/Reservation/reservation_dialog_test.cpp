// The reservation dialog flow before a change: what is offered, what the user's answers lead to.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservation_dialog.h"

#include "platform/ui/message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace backend_testing {
namespace {

using namespace platform::ui;

// The platform's states by unit identity, as the storage services would learn them.
std::map<uint32_t, ReservationState>& PlatformStates() {
    static std::map<uint32_t, ReservationState> states;
    return states;
}

class Unit final : public Reservable {
public:
    explicit Unit(uint32_t id) : id_(id) {}
    void GetReservationName(CString& name) const override { name.Format("Unit%u", id_); }
    IReservable* GetReservationOwner() override { return this; }
    bool HasPermission(int) override { return true; }
    void GetGUID(GUID& guid) const override { guid = Id(id_); }
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override { return true; }

private:
    uint32_t id_;
};

class PlatformService final : public IReservationService {
public:
    HRESULT ReserveUnit(const GUID&, const CString&, bool, CString&) override { return S_OK; }
    bool ReleaseUnit(const GUID&, const CString&, bool, CString&) override { return true; }
    bool TakeOverUnit(const GUID&, const CString&, bool, CString&) override { return true; }
    void RefreshReservationState(IReservable& unit) override {
        GUID guid;
        unit.GetGUID(guid);
        unit.SetReservationState(PlatformStates()[guid.Data1]);
    }
    bool InvokeUnitOperation(const GUID&, CString&) override { return true; }
};

// The dialog: lists each unit once; on OK it reserves the units the test lets it.
struct DialogScript {
    int result = 1;
    std::vector<uint32_t> reserves; // units the user reserves in the dialog
    bool optional = false;
    std::vector<IReservable*> listed;
    int shown = 0;
};
DialogScript* gScript = nullptr;

class ScriptedDialog final : public IReservationDialog {
public:
    void SetOptional(bool optional) override { gScript->optional = optional; }
    void AddObject(IReservable* unit) override {
        if (std::find(gScript->listed.begin(), gScript->listed.end(), unit) == gScript->listed.end())
            gScript->listed.push_back(unit);
    }
    int DoModal() override {
        ++gScript->shown;
        for (IReservable* unit : gScript->listed) {
            GUID guid;
            unit->GetGUID(guid);
            if (std::count(gScript->reserves.begin(), gScript->reserves.end(), guid.Data1))
                unit->SetReservationState(ReservedByMe);
        }
        return gScript->result;
    }
    bool ChangedReservations() override { return !gScript->reserves.empty(); }
};

std::vector<std::string> gBoxes;
int gAnswer = kIdYes;
int gRefreshes = 0;

class ReservationDialog : public ::testing::Test {
protected:
    void SetUp() override {
        InitRuntime();
        PlatformStates().clear();
        gScript = &script_;
        gBoxes.clear();
        gRefreshes = 0;
        SetReservationService(&service_);
        SetReservationDialogMaker([](int mode) -> std::unique_ptr<IReservationDialog> {
            EXPECT_EQ(mode, 2);
            return std::make_unique<ScriptedDialog>();
        });
        SetReservationExplorerRefresh([] { ++gRefreshes; });
        SetStorageMessageBox([](const char* text, const char* caption, uint32_t style) {
            gBoxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(style));
            return gAnswer;
        });
    }
    void TearDown() override {
        SetReservationService(nullptr);
        SetReservationDialogMaker(nullptr);
        SetReservationExplorerRefresh(nullptr);
        SetStorageMessageBox(nullptr);
    }

    PlatformService service_;
    DialogScript script_;
    Unit app_{1}, lib_{2}, ctrl_{3};
};

TEST_F(ReservationDialog, NothingToOfferShowsNoDialog) {
    EXPECT_TRUE(SCUtility::ShowReservationDialog({}, {}, true));
    PlatformStates()[1] = PlatformStates()[2] = ReservedByMe;
    EXPECT_TRUE(SCUtility::ShowReservationDialog({&app_}, {&lib_, nullptr}, true));
    // A type without an owner (one of the system library) needs nothing.
    EXPECT_TRUE(SCUtility::ShowReservationDialog({}, {nullptr}, true));
    EXPECT_EQ(script_.shown, 0);
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(ReservationDialog, UnitsNotHeldHereAreOfferedOnce) {
    PlatformStates()[1] = ReservedByOther;
    script_.reserves = {1, 2};
    // Two types of the library share it as their owner.
    EXPECT_TRUE(SCUtility::ShowReservationDialog({&app_}, {&lib_, &lib_}, false));
    EXPECT_EQ(script_.shown, 1);
    EXPECT_TRUE(script_.optional);
    EXPECT_EQ(script_.listed, (std::vector<IReservable*>{&app_, &lib_}));
    EXPECT_EQ(gRefreshes, 1);
    EXPECT_TRUE(gBoxes.empty());

    script_.result = 2;
    lib_.SetReservationState(NotReserved);
    PlatformStates()[2] = NotReserved;
    script_.listed.clear();
    EXPECT_FALSE(SCUtility::ShowReservationDialog({}, {&lib_}, true));
}

TEST_F(ReservationDialog, AUnitStillNotHeldStopsOrAsks) {
    script_.reserves = {1};
    EXPECT_FALSE(SCUtility::ShowReservationDialog({&app_, &ctrl_}, {}, true));
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Reservation|" + std::string(LoadResourceString(10168)) + "|" +
                             std::to_string(kMbOk | kMbIconError));

    for (int answer : {kIdYes, kIdNo}) {
        gBoxes.clear();
        gAnswer = answer;
        script_.listed.clear();
        EXPECT_EQ(SCUtility::ShowReservationDialog({&ctrl_}, false), answer == kIdYes);
        ASSERT_EQ(gBoxes.size(), 1u);
        EXPECT_EQ(gBoxes[0], "Warning|" + std::string(LoadResourceString(10206)) + "|" +
                                 std::to_string(kMbYesNo | kMbIconWarning));
    }
}

TEST_F(ReservationDialog, WithoutTheDialogNothingGoesOn) {
    SetReservationDialogMaker(nullptr);
    EXPECT_FALSE(SCUtility::ShowReservationDialog({&app_}, false));
}

} // namespace
} // namespace backend_testing
