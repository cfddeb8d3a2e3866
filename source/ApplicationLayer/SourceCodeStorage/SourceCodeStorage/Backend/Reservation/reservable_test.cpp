#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Reservation/reservable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A unit with a reservation part, as the model's classes carry one.
class Unit final : public Reservable {
public:
    explicit Unit(uint32_t id) { m_guid.Data1 = id; }
    void GetReservationName(CString& name) const override { name = "Unit"; }
    IReservable* GetReservationOwner() override { return this; }
    bool HasPermission(int) override { return true; }
    void GetGUID(GUID& guid) const override { guid = m_guid; }
    bool IsReservable() const override { return true; }
    bool HasOwnReservation() const override { return true; }

private:
    GUID m_guid;
};

// The storage services as a script: what the platform answers, and what was asked.
class ScriptedService final : public IReservationService {
public:
    HRESULT reserveAnswer = S_OK;
    bool otherAnswer = true;
    int32_t platformState = 0;
    bool platformAnswers = true;
    std::vector<std::string> calls;

    HRESULT ReserveUnit(const GUID& unit, const CString& comment, bool flag, CString& message) override {
        Note("reserve", unit, comment, flag);
        if (FAILED(reserveAnswer))
            message = "held by anna";
        return reserveAnswer;
    }
    bool ReleaseUnit(const GUID& unit, const CString& comment, bool flag, CString& message) override {
        Note("release", unit, comment, flag);
        if (!otherAnswer)
            message = "held by anna";
        return otherAnswer;
    }
    bool TakeOverUnit(const GUID& unit, const CString& comment, bool flag, CString& message) override {
        Note("takeover", unit, comment, flag);
        if (!otherAnswer)
            message = "refused";
        return otherAnswer;
    }
    void RefreshReservationState(IReservable& unit) override {
        calls.push_back("refresh");
        if (platformAnswers)
            unit.SetReservationState(ToReservationState(platformState));
    }
    bool InvokeUnitOperation(const GUID& unit, CString& message) override {
        Note("invoke", unit, "", false);
        message = otherAnswer ? "" : "no such unit";
        return otherAnswer;
    }

private:
    void Note(const char* what, const GUID& unit, const CString& comment, bool flag) {
        calls.push_back(std::string(what) + " " + std::to_string(unit.Data1) + " " + comment.str() +
                        (flag ? " flagged" : ""));
    }
};

class ReservableTest : public ::testing::Test {
protected:
    void SetUp() override { SetReservationService(&service_); }
    void TearDown() override { SetReservationService(nullptr); }

    ScriptedService service_;
    Unit unit_{7};
};

TEST_F(ReservableTest, ANewPartHoldsNothingAndIsOutdated) {
    EXPECT_EQ(unit_.GetReservationState(), NotReserved);
    EXPECT_TRUE(unit_.IsNotReserved());
    EXPECT_TRUE(unit_.IsStateOutdated());
    EXPECT_EQ(unit_.GetEntryCount(), 0);
    EXPECT_FALSE(unit_.GetMark());
    EXPECT_FALSE(unit_.IsTracked());
    const ReservationInfo* info = unit_.GetReservationInfo();
    EXPECT_EQ(info->state, NotReserved);
    EXPECT_TRUE(info->workplace.IsEmpty() && info->user.IsEmpty() && info->time.IsEmpty() &&
                info->fourth.IsEmpty());
}

TEST_F(ReservableTest, AStateIsCurrentForTenSecondsOfTheSameDay) {
    EXPECT_EQ(unit_.SetReservationState(ReservedByOther), ReservedByOther);
    EXPECT_TRUE(unit_.IsReservedByOther());
    EXPECT_FALSE(unit_.IsStateOutdated());

    ReservationTime now = Reservable::Now();
    *unit_.GetStateTime() = {now.day, now.ms - 10500};
    EXPECT_TRUE(unit_.IsStateOutdated());
    *unit_.GetStateTime() = {now.day, now.ms - 9000};
    EXPECT_FALSE(unit_.IsStateOutdated());
    *unit_.GetStateTime() = {now.day - 1, now.ms};
    EXPECT_TRUE(unit_.IsStateOutdated());
    // Only the state operations move the time.
    ReservationInfo info;
    info.state = ReservedByMe;
    info.user = "bert";
    unit_.SetReservationInfo(info);
    EXPECT_EQ(unit_.GetStateTime()->day, now.day - 1);
    EXPECT_TRUE(unit_.IsReservedByMe());
    EXPECT_EQ(unit_.GetReservationInfo()->user, CString("bert"));
    unit_.SetReservationInfo(*unit_.GetReservationInfo());
    EXPECT_EQ(unit_.GetReservationInfo()->user, CString("bert"));
}

TEST_F(ReservableTest, PlatformAnswersMapByBit) {
    struct Case {
        int32_t bits;
        ReservationState state;
        const char* text;
    };
    const Case cases[] = {
        {0, NotReserved, "NotReserved"},           {1, ReservedByMe, "ReservedByMe"},
        {2, ReservedByOther, "ReservedByOther"},   {3, ReservedByMe, "ReservedByMe"},
        {4, NotReserved, "NotReserved"},           {6, ReservedByOther, "ReservedByOther"},
        {8 | 16 | 32, NotReserved, "NotReserved"}, {2 | 16, ReservedByOther, "ReservedByOther"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToReservationState(c.bits), c.state) << c.bits;
        EXPECT_STREQ(ReservationStateText(c.state), c.text);
        service_.platformState = c.bits;
        EXPECT_EQ(unit_.UpdateReservationState(), c.state) << c.bits;
    }
    // Without an answer the state stays as it was.
    service_.platformAnswers = false;
    EXPECT_EQ(unit_.UpdateReservationState(), ReservedByOther);
}

TEST_F(ReservableTest, ReserveReleaseAndTakeOverSetTheStateOnlyOnSuccess) {
    CString error;
    ASSERT_TRUE(unit_.Reserve("editing", true, error));
    EXPECT_TRUE(unit_.IsReservedByMe());
    ASSERT_TRUE(unit_.ReleaseReservation("done", false, error));
    EXPECT_TRUE(unit_.IsNotReserved());
    EXPECT_EQ(service_.calls, (std::vector<std::string>{"reserve 7 editing flagged", "release 7 done"}));

    unit_.SetReservationState(ReservedByOther);
    service_.reserveAnswer = static_cast<HRESULT>(0x8C3D0909u);
    EXPECT_FALSE(unit_.Reserve("", false, error));
    EXPECT_EQ(error, CString("held by anna"));
    EXPECT_TRUE(unit_.IsReservedByOther());
    service_.otherAnswer = false;
    EXPECT_FALSE(unit_.TakeOverReservation("", false, error));
    EXPECT_TRUE(unit_.IsReservedByOther());
    EXPECT_FALSE(unit_.InvokeStorageOperation(error));
    EXPECT_EQ(error, CString("no such unit"));
    service_.otherAnswer = true;
    EXPECT_TRUE(unit_.TakeOverReservation("", false, error));
    EXPECT_TRUE(unit_.IsReservedByMe());

    // Without the storage services nothing is reserved.
    SetReservationService(nullptr);
    EXPECT_FALSE(unit_.ReleaseReservation("", false, error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(unit_.IsReservedByMe());
}

TEST_F(ReservableTest, TheEntryTableKeepsRowsOfFourTexts) {
    unit_.AddEntry("proj", "first", "x", "y");
    unit_.AddEntry("other", "no", "x", "y");
    unit_.AddEntry("proj", "second", "z", "w");
    EXPECT_EQ(unit_.GetEntryCount(), 3);
    CString value = "kept";
    unit_.LookupEntry("proj", value);
    EXPECT_EQ(value, CString("second"));
    unit_.LookupEntry("Proj", value); // case-sensitive: no match leaves the value
    EXPECT_EQ(value, CString("second"));

    CString a, b, c, d;
    unit_.GetEntry(2, a, b, c, d);
    EXPECT_EQ(a + b + c + d, CString("projsecondzw"));
    unit_.GetEntry(3, a, b, c, d);
    EXPECT_TRUE(a.IsEmpty() && b.IsEmpty() && c.IsEmpty() && d.IsEmpty());
    unit_.GetEntry(-1, a, b, c);
    EXPECT_TRUE(a.IsEmpty());
    unit_.ClearEntries();
    EXPECT_EQ(unit_.GetEntryCount(), 0);
}

} // namespace
