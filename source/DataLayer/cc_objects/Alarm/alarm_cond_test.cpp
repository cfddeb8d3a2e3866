#include "source/DataLayer/cc_objects/Alarm/alarm_cond.h"

#include "source/ApplicationLayer/appexecution/Runtime/Base/guid_tuple.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hw_model_testing::Contains;
using hw_model_testing::LogLinesOf;

// A monitored, enabled condition of the rule, in the state, with the manager's auto-disable limit.
class AlarmCondTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        AlarmManagerValues values;
        values.autoDisableLimit = 3;
        values.systemAlarmClass = 7;
        SetAlarmManagerValues(values);
        cond_ = new AlarmCond();
    }
    void TearDown() override {
        FreeAlarmCond(&cond_);
        SetAlarmManagerValues({});
        HWModelTest::TearDown();
    }
    void Prepare(uint32_t rule, AlarmCondState state) {
        cond_->SetAckRule(rule);
        cond_->SetEnabled(true);
        cond_->SetState(state);
    }

    AlarmCond* cond_ = nullptr;
};

TEST_F(AlarmCondTest, ANewConditionIsDisabledAndCleared) {
    EXPECT_TRUE(cond_->IsConstructed());
    EXPECT_EQ(cond_->POUInstanceIndex, -1);
    EXPECT_FALSE(cond_->IsSignalRefSet());
    cond_->Clear();
    EXPECT_EQ(cond_->StatusWord, 0x10008u);
    EXPECT_EQ(cond_->GetState(), kDisabled);
    EXPECT_TRUE(cond_->IsValid());
}

TEST_F(AlarmCondTest, TheStateMachineFollowsTheAcknowledgeRule) {
    struct Step {
        int32_t oldCondition;
        int32_t newCondition; // -1: acknowledge
        bool retrigger;
        AlarmCondState expected;
    };
    struct Case {
        uint32_t rule;
        AlarmCondState start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {1,
         kIdleAcked,
         {{1, 2, false, kActiveNoAckActive}, {2, 1, false, kIdleNoAckActive}, {0, -1, false, kIdleAcked}}},
        {1,
         kIdleAcked,
         {{1, 2, false, kActiveNoAckActive}, {0, -1, false, kActiveAcked}, {2, 1, false, kIdleAcked}}},
        {2,
         kIdleAcked,
         {{1, 2, false, kActiveAcked}, {0, -1, false, kActiveAcked}, {2, 1, false, kIdleAcked}}},
        {3, kIdleAcked, {{1, 2, false, kActiveNoAckActive}, {0, -1, false, kIdleAcked}}},
        {4, kDisabled, {{0, 1, false, kIdleNoAckIdle}, {0, -1, false, kIdleAcked}}},
        // A repeated active signal counts for rule 5 only.
        {5, kActiveAcked, {{2, 2, true, kActiveAcked}, {2, 2, false, kActiveNoAckActive}}},
        {1, kActiveAcked, {{2, 2, false, kActiveAcked}}},
        {5, kIdleNoAckActive, {{0, -1, false, kIdleAcked}}},
        {1, kIdleAcked, {{1, 0, false, kDisabled}}},
    };
    for (const Case& c : cases) {
        Prepare(c.rule, c.start);
        for (const Step& step : c.steps) {
            if (step.newCondition < 0)
                cond_->Acknowledge();
            else
                cond_->ChangeCondition(step.oldCondition, step.newCondition, {15000, 1000}, step.retrigger);
            EXPECT_EQ(cond_->GetState(), step.expected) << "rule " << c.rule << " start " << c.start;
        }
    }
}

TEST_F(AlarmCondTest, TransitionsStampTheirTimeAndClearTheActor) {
    Prepare(1, kIdleAcked);
    pString actor = __CreateString(0, "operator");
    CopyString(actor, cond_->ActorID);
    DeleteString(&actor);
    cond_->CurrentDelayTime = {14000, 5};
    cond_->ChangeCondition(1, 2, {15000, 1234}, false);
    EXPECT_EQ(cond_->CondLastActive.ms, 1234);
    EXPECT_EQ(cond_->LastTransTime.day, 15000);
    EXPECT_TRUE(cond_->CurrentDelayTime.IsZero());
    EXPECT_TRUE(StringEmpty(cond_->ActorID));
    cond_->ChangeCondition(2, 1, {15000, 2000}, false);
    EXPECT_EQ(cond_->CondLastActive.ms, 1234);
    EXPECT_EQ(cond_->LastTransTime.ms, 2000);
}

TEST_F(AlarmCondTest, AConditionThatKeepsAlarmingDisablesItself) {
    Prepare(1, kIdleAcked);
    // Each return to idle of an enabled monitored rule-1 condition counts, up to the limit of 3.
    for (int round = 0; round < 3; ++round) {
        cond_->ChangeCondition(1, 2, {15000, round}, false);
        cond_->ChangeCondition(2, 1, {15000, round}, false);
        cond_->Acknowledge();
    }
    EXPECT_EQ(cond_->GetAutoDisableCounter(), 3);
    cond_->ChangeCondition(1, 2, {15000, 10}, false);
    cond_->ChangeCondition(2, 1, {15000, 11}, false);
    EXPECT_EQ(cond_->GetState(), kAutoDisabled);
    cond_->ChangeCondition(1, 2, {15000, 12}, false);
    EXPECT_EQ(cond_->GetState(), kAutoDisabled);
    // A system alarm keeps no count and shows the negated system class.
    cond_->SetType(kSystemAlarm);
    cond_->ChangeCondition(2, 1, {15000, 13}, false);
    EXPECT_EQ(cond_->GetAutoDisableCounter(), 0);
    EXPECT_EQ(cond_->GetShownClass(), -7);
}

TEST_F(AlarmCondTest, TheFilterDelayHoldsTheAlarmBack) {
    cond_->FilterTime = 500;
    AlarmTime time{15000, 1000};
    uint32_t status = 0;
    cond_->CheckFilterDelay(time, {200, 100}, status);
    EXPECT_EQ(status, kAlarmFilterPending);
    AlarmTime later{15000, 1600};
    cond_->CheckFilterDelay(later, {200, 400}, status);
    EXPECT_EQ(status, kAlarmFilterPending);
    cond_->CheckFilterDelay(later, {200, 700}, status);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(later.ms, 1000);
    // Across midnight, and far apart.
    EXPECT_EQ(AlarmTimeDistance({1, 100}, {0, 86399900}), 200);
    EXPECT_EQ(AlarmTimeDistance({0, 0}, {23, 0}), 0x7FFFFFFF);
    cond_->FilterTime = -1;
    AlarmTime untouched{1, 1};
    cond_->CheckFilterDelay(untouched, {200, 9000}, status);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(untouched.ms, 1);
}

TEST_F(AlarmCondTest, SignalReferencesAndMessages) {
    AlarmSignalRef byLocation;
    byLocation.Location = (5u << 16) | 9u;
    cond_->SetSignalRef(byLocation);
    EXPECT_TRUE(cond_->IsSignalRefSet());
    EXPECT_EQ(cond_->SignalRef.POUInstance(), 5);
    AlarmSignalRef byName;
    byName.Location = 0xFFFFFFFFu;
    byName.SignalID = __CreateString(0, "Tank.Level");
    cond_->SetSignalRef(byName);
    DeleteString(&byName.SignalID);
    EXPECT_EQ(std::string(StringTextPtr(cond_->SignalRef.SignalID), StringLength(cond_->SignalRef.SignalID)),
              "Tank.Level");
    EXPECT_EQ(cond_->SignalRef.Location, 0xFFFFFFFFu);
    cond_->SetSignalRef(byName);
    EXPECT_FALSE(cond_->IsSignalRefSet());

    pString out = __NewString(0, 80);
    AlarmManagerValues values = GetAlarmManagerValues();
    values.unavailableMessage = "Message not available";
    SetAlarmManagerValues(values);
    cond_->GetMessage(out);
    EXPECT_EQ(std::string(StringTextPtr(out), StringLength(out)), "Message not available");
    EXPECT_FALSE(cond_->HasMessage());
    cond_->SetMessage(__CreateString(0, "High level"), false);
    EXPECT_TRUE(cond_->HasMessage());
    cond_->GetMessage(out);
    EXPECT_EQ(std::string(StringTextPtr(out), StringLength(out)), "High level");
    cond_->DeleteMessage();
    EXPECT_EQ(cond_->Message, nullptr);
    DeleteString(&out);
}

TEST_F(AlarmCondTest, InvalidRecordsAreReported) {
    pString actor = cond_->ActorID;
    cond_->ActorID = nullptr;
    // A heap element, but no program instance.
    pString notAnInstance = __CreateString(0, "x");
    cond_->ProgramInstance = notAnInstance;
    GUIDTuple* source = CreateGUIDTuple("Tank");
    cond_->SourceGUID = source;
    bool valid = true;
    const auto lines = LogLinesOf([&] { valid = cond_->IsValid(); });
    cond_->ActorID = actor;
    cond_->ProgramInstance = nullptr;
    cond_->SourceGUID = nullptr;
    DisposeGUIDTuple(&source);
    DeleteString(&notAnInstance);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(Contains(lines, "Invalid AlarmCondBase (0x"));
    EXPECT_TRUE(Contains(lines, "SourceName: '<NULL>'"));
    EXPECT_TRUE(Contains(lines, "  Invalid ActorID (null)"));
    EXPECT_TRUE(Contains(lines, "Invalid AlarmCond (0x"));
    EXPECT_TRUE(Contains(lines, "  Invalid ProgramInstance"));
    EXPECT_FALSE(Contains(lines, "Invalid SourceGUID"));
}

} // namespace
