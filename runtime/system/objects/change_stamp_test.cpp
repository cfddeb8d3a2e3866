#include "runtime/system/objects/change_stamp.h"

#include "runtime/base/crc_ccitt.h"
#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/pack_stream.h"
#include "runtime/system/host/child_process_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

int gTypeChanges = 0;
bool gPendingTypeChange = false;

class ChangeStampTest : public testing::Test {
protected:
    void SetUp() override {
        gTypeChanges = 5;
        gPendingTypeChange = false;
        SetTypeChangeCounter([] { return gTypeChanges; },
                             [] {
                                 if (gPendingTypeChange)
                                     ++gTypeChanges;
                                 gPendingTypeChange = false;
                             });
    }
    void TearDown() override {
        SetTypeChangeCounter(nullptr, nullptr);
        SetChangeStampTraceQuery(nullptr);
    }
};

TEST_F(ChangeStampTest, ConstructorsAndTheDateCode) {
    gPendingTypeChange = true;
    const ChangeStamp stamp(145, 1000, true);
    EXPECT_EQ(stamp.DateCode(), 46 * 100);
    EXPECT_EQ(stamp.ModelVersion(), 6); // the pending change counted first
    EXPECT_TRUE(stamp.IsValid());
    EXPECT_FALSE(ChangeStamp(145, 1000, false).IsValid());
    EXPECT_EQ(ChangeStamp(299, 86399999, true).DateCode(), 100 * 8639999);

    const ChangeStamp empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.DateCode(), 0);
    const ChangeStamp code(1234);
    EXPECT_EQ(code.DateCode(), 1234);
    EXPECT_EQ(code.m_ChangeTime.Date, 0);
    EXPECT_FALSE(code.IsValid());
    const ChangeStamp owned(77, ChangeStamp::OwnerWord{0xCAFE});
    EXPECT_EQ(owned.DateCode(), 77);
    EXPECT_EQ(owned.Owner(), 0xCAFEu);
    const ChangeStamp ownerOnly(ChangeStamp::OwnerWord{9});
    EXPECT_EQ(ownerOnly.Owner(), 9u);
    EXPECT_EQ(ownerOnly.DateCode(), 0);
}

TEST_F(ChangeStampTest, FoldingAndCombining) {
    const struct {
        int32_t a, b, combined;
    } cases[] = {
        {2000000000, 2000000000, 2000000000}, // negative 32-bit sum: minus 2000000000 once
        {2000000000, 1, 1},
        {1999999999, 1, 2000000000},
        {2147483647, 1, 147483648},
        {-1, 0, 294967295},
        {0, 0, 0},
        {1500000000, 1500000000, 1000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeStamp::Combine(c.a, c.b), c.combined) << c.a << " + " << c.b;
    for (int32_t value : {INT32_MIN, -2000000000, -1, 0, 2000000000, 2000000001, INT32_MAX}) {
        const int32_t folded = ChangeStamp::Fold(value);
        EXPECT_GE(folded, 0) << value;
        EXPECT_LE(folded, 2000000000) << value;
    }
    ChangeStamp s;
    s.SetDateCode(2000000001);
    EXPECT_EQ(s.DateCode(), 1);
}

TEST_F(ChangeStampTest, MergingKeepsTheLaterTime) {
    ChangeStamp a(10, 4, true);
    const ChangeStamp b(10, 5, false);
    const int32_t combined = ChangeStamp::Combine(a.DateCode(), b.DateCode());
    a.Merge(b);
    EXPECT_EQ(a.m_ChangeTime.Date, 10);
    EXPECT_EQ(a.m_ChangeTime.Time, 5);
    EXPECT_TRUE(a.IsValid()); // an invalid stamp merged into a valid one leaves it valid
    EXPECT_EQ(a.DateCode(), combined);

    ChangeStamp later(12, 0, false);
    later.m_ModelVersion = 2;
    ChangeStamp earlier(11, 86399999, true);
    earlier.m_ModelVersion = 9;
    const ChangeStamp merged = later + earlier;
    EXPECT_EQ(merged.m_ChangeTime.Date, 12);
    EXPECT_EQ(merged.m_ChangeTime.Time, 0);
    EXPECT_EQ(merged.ModelVersion(), 9);
    EXPECT_TRUE(merged.IsValid());
    EXPECT_EQ(later.m_ChangeTime.Date, 12); // the operands stay as they were
    EXPECT_FALSE(later.IsValid());

    ChangeStamp code(1999999999);
    code.Merge(2);
    EXPECT_EQ(code.DateCode(), 1);
}

TEST_F(ChangeStampTest, ComparisonAndModelVersion) {
    ChangeStamp a(20, 100, true);
    ChangeStamp b(20, 100, false);
    b.m_ModelVersion = 99;
    EXPECT_TRUE(a == b); // validity and model version do not count
    b.SetDateCode(b.DateCode() + 1);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a != a.DateCode());
    EXPECT_TRUE(a != a.DateCode() + 1);
    EXPECT_TRUE(ChangeStamp(21, 0, true).IsLaterThan(ChangeStamp(20, 86399999, true)));
    EXPECT_TRUE(ChangeStamp(20, 101, true).IsLaterThan(a));
    EXPECT_FALSE(a.IsLaterThan(a));

    ChangeStamp m;
    m.SetChangeCount(3);
    EXPECT_EQ(m.ModelVersion(), 3);
    m.SetChangeCount(2);
    EXPECT_EQ(m.ModelVersion(), 3);
    gPendingTypeChange = true;
    m.SetChangeCount(0);
    EXPECT_EQ(m.ModelVersion(), 6);
}

// Fails every add from the second on, to show that AddToCRC stops at the first failure.
class FailingCRC : public CRC {
public:
    uint32_t GetCRC() const override { return calls; }
    void Reset() override { calls = 0; }
    uint32_t calls = 0;

protected:
    CRCResult Calculate(const unsigned char*, uint32_t) override {
        return ++calls > 1 ? CRC_NIL_DATA : CRC_SUCCESS;
    }
};

TEST_F(ChangeStampTest, AddToCRCAddsDayMillisecondAndCode) {
    const ChangeStamp stamp(145, 1000, true);
    CRC_CCITT expected;
    expected.AddInt32(145);
    expected.AddInt32(1000);
    expected.AddInt32(4600);
    CRC_CCITT crc;
    testing::internal::CaptureStdout();
    EXPECT_EQ(stamp.AddToCRC(crc), CRC_SUCCESS);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // tracing is off
    EXPECT_EQ(crc.GetCRC(), expected.GetCRC());

    SetChangeStampTraceQuery([] { return true; });
    CRC_CCITT traced;
    testing::internal::CaptureStdout();
    stamp.AddToCRC(traced);
    const std::string log = testing::internal::GetCapturedStdout();
    CRC_CCITT step;
    std::string lines;
    const std::pair<int32_t, const char*> fields[] = {
        {145, "m_ChangeTime.Date"}, {1000, "m_ChangeTime.Time"}, {4600, "m_DateCode"}};
    for (const auto& [value, name] : fields) {
        step.AddInt32(value);
        char line[100];
        std::snprintf(line, sizeof line, "INT32 0x%08x (\"%s\") CRC=%u\n", static_cast<unsigned>(value), name,
                      step.GetCRC());
        lines += line;
    }
    EXPECT_EQ(log, lines);

    SetChangeStampTraceQuery(nullptr);
    FailingCRC failing;
    EXPECT_EQ(stamp.AddToCRC(failing), CRC_NIL_DATA);
    EXPECT_EQ(failing.calls, 2u);
}

TEST_F(ChangeStampTest, NineDigitsAndTheIdentifier) {
    ChangeStamp stamp(1234567890);
    EXPECT_EQ(stamp.DateCodeNine(), 234567890);
    unsigned char id[33];
    std::memset(id, '#', sizeof id);
    EXPECT_EQ(stamp.FormatDateCodeIdentifier(id, 'P', "Tank_42_with_a_very_long_name"), 234567890);
    EXPECT_EQ(id[0], 23);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id + 1), 23), "P234567890ith_a_very_lo");
    EXPECT_EQ(id[24], '#');

    ChangeStamp small(42);
    std::memset(id, '#', sizeof id);
    id[0] = 5;
    id[1] = 'X';
    EXPECT_EQ(small.FormatDateCodeIdentifier(id, 'P', nullptr), 42);
    EXPECT_EQ(id[0], 5); // without a name only the digits are written
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id + 1), 11), "X000000042#");
}

TEST_F(ChangeStampTest, TheStampTravelsAsATripleInThePackStream) {
    testing::internal::CaptureStdout();
    InitHeap();
    InitStrings();
    InitByteSequences();
    testing::internal::GetCapturedStdout();
    ChangeStamp stamp(145, 1000, true);
    pByteSeq seq = nullptr;
    bool ok = false;
    NewByteSeq(&seq, &ok);
    uint32_t status = 0;
    PackUnpackStampTriple(&stamp, kOpPack, seq, &status);
    EndByteSeqWrite(seq, false);
    ChangeStamp back(ChangeStamp::OwnerWord{3});
    back.m_ModelVersion = 8;
    back.m_Valid = 1;
    PackUnpackStampTriple(&back, kOpUnpack, seq, &status);
    EXPECT_EQ(status, kPackOk);
    EXPECT_TRUE(back == stamp);
    EXPECT_EQ(back.ModelVersion(), 0);
    EXPECT_FALSE(back.IsValid());
    EXPECT_EQ(back.Owner(), 3u);
    ReleaseByteSeq(&seq);
}

// The time service registers its log stamp when created, so it is created in a child.
TEST_F(ChangeStampTest, SetNowStampsTheCurrentUTCTime) {
    EXPECT_EQ(system_test::InChild([] {
                  ChangeStamp stamp;
                  stamp.SetNow();
                  EXPECT_TRUE(stamp.IsValid());
                  EXPECT_GT(stamp.m_ChangeTime.Date, 16000); // after 2023
                  EXPECT_LT(stamp.m_ChangeTime.Time, 86400000);
                  EXPECT_EQ(stamp.DateCode(),
                            (stamp.m_ChangeTime.Date % 100 + 1) * (stamp.m_ChangeTime.Time / 10));
                  EXPECT_EQ(stamp.ModelVersion(), 5);
              }),
              0);
}

} // namespace
