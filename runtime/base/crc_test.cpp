#include "runtime/base/crc.h"
#include "runtime/base/crc_ccitt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

uint32_t CrcOfBytes(const std::vector<unsigned char>& bytes) {
    CRC_CCITT crc;
    crc.AddUChar(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return crc.GetCRC();
}

uint32_t CrcOfText(const char* text) {
    CRC_CCITT crc;
    crc.AddUChar(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(std::strlen(text)));
    return crc.GetCRC();
}

} // namespace

TEST(CrcCcitt, CheckValuesOfKnownInputs) {
    EXPECT_EQ(CrcOfText(""), 0xFFFFu);
    EXPECT_EQ(CrcOfText("abc"), 0xD278u);
    EXPECT_EQ(CrcOfText("123456789"), 0xA69Du);
    EXPECT_EQ(CrcOfBytes({0x00}), 0xE1F0u);
    EXPECT_EQ(CrcOfBytes({0x00, 0x01, 0x00, 0x01}), 0x94E0u);
}

TEST(CrcCcitt, TableIsPolynomial1021MostSignificantBitFirst) {
    EXPECT_EQ(CRC_CCITT::m_LookupTable[0], 0x0000);
    EXPECT_EQ(CRC_CCITT::m_LookupTable[1], 0x1021);
    EXPECT_EQ(CRC_CCITT::m_LookupTable[2], 0x2042);
    EXPECT_EQ(CRC_CCITT::m_LookupTable[3], 0x3063);
    EXPECT_EQ(CRC_CCITT::m_LookupTable[128], 0x9188);
    EXPECT_EQ(CRC_CCITT::m_LookupTable[255], 0x1EF0);
}

TEST(CrcCcitt, SplittingTheInputDoesNotChangeTheValue) {
    const unsigned char* digits = reinterpret_cast<const unsigned char*>("123456789");
    CRC_CCITT crc;
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(crc.AddUChar(digits + i), CRC_SUCCESS);
    EXPECT_EQ(crc.GetCRC(), 0xA69Du);

    // The inlined step used by other modules must agree with the class.
    uint16_t v = kCrcCcittStart;
    for (int i = 0; i < 9; ++i)
        v = CrcCcittStep(v, digits[i]);
    EXPECT_EQ(v, 0xA69D);
    EXPECT_EQ(CrcCcittUpdate(kCrcCcittStart, digits, 9), 0xA69D);
}

TEST(CrcCcitt, ResetAndFreshValueAre0xFFFF) {
    CRC_CCITT crc;
    EXPECT_EQ(crc.GetCRC(), 0xFFFFu);
    crc.AddUInt32(0xDEADBEEF);
    EXPECT_NE(crc.GetCRC(), 0xFFFFu);
    crc.Reset();
    EXPECT_EQ(crc.GetCRC(), 0xFFFFu);
}

// Each add must feed exactly these bytes, most significant first, whatever the host order.
TEST(CrcCcitt, ValuesAreAddedBigEndian) {
    struct Case {
        const char* name;
        std::function<CRCResult(CRC&)> add;
        std::vector<unsigned char> bytes;
        uint32_t expected; // computed by hand from the bytes, so a wrong order cannot match both
    };
    const Case cases[] = {
        {"bool true", [](CRC& c) { return c.AddBool(true); }, {0x01}, 0xE1F1},
        {"bool false", [](CRC& c) { return c.AddBool(false); }, {0x00}, 0xE1F0},
        {"BOOL 2 is not true", [](CRC& c) { return c.AddBool(2); }, {0x00}, 0xE1F0},
        {"int16 -1", [](CRC& c) { return c.AddInt16(-1); }, {0xFF, 0xFF}, 0xE2F0},
        {"uint16 0x1234", [](CRC& c) { return c.AddUInt16(0x1234); }, {0x12, 0x34}, 0x0F3B},
        {"uint32 1", [](CRC& c) { return c.AddUInt32(1); }, {0x00, 0x00, 0x00, 0x01}, 0x84C1},
        {"int32 -2", [](CRC& c) { return c.AddInt32(-2); }, {0xFF, 0xFF, 0xFF, 0xFE}, 0x6631},
        {"float 1.0", [](CRC& c) { return c.AddFloat(1.0f); }, {0x3F, 0x80, 0x00, 0x00}, 0x00E3},
    };
    for (const Case& c : cases) {
        CRC_CCITT crc;
        EXPECT_EQ(c.add(crc), CRC_SUCCESS) << c.name;
        EXPECT_EQ(crc.GetCRC(), c.expected) << c.name;
        EXPECT_EQ(CrcOfBytes(c.bytes), c.expected) << c.name;
    }
}

TEST(CrcCcitt, NilArgumentsAreRefusedAndLeaveTheValue) {
    CRC_CCITT crc;
    crc.AddUChar(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(crc.AddUChar(nullptr, 5), CRC_NIL_ARGUMENT);
    EXPECT_EQ(crc.AddUChar(static_cast<const unsigned char*>(nullptr)), CRC_NIL_ARGUMENT);
    EXPECT_EQ(crc.AddCRCAble(nullptr), CRC_NIL_ARGUMENT);
    EXPECT_EQ(crc.GetCRC(), 0xD278u);
}

TEST(CrcCcitt, ByteOrderHelpersSwap) {
    EXPECT_EQ(CRC::crc_htonus(0x1234), 0x3412);
    EXPECT_EQ(CRC::crc_htonss(static_cast<int16_t>(0x80FF)), static_cast<int16_t>(0xFF80));
    EXPECT_EQ(CRC::crc_htonui(0x12345678u), 0x78563412u);
    EXPECT_EQ(CRC::crc_htonsi(1), static_cast<int32_t>(0x01000000));
}

namespace {
class Point : public CRCAble {
public:
    Point(int16_t x, int16_t y, CRCResult answer = CRC_SUCCESS) : m_x(x), m_y(y), m_answer(answer) {}
    CRCResult AddToCRC(CRC& crc) override {
        crc.AddInt16(m_x);
        crc.AddInt16(m_y);
        return m_answer;
    }

private:
    int16_t m_x, m_y;
    CRCResult m_answer;
};
} // namespace

TEST(CrcCcitt, CRCAbleAddsItselfAndItsResultIsPassedOn) {
    CRC_CCITT viaObject;
    Point p(0x0102, 0x0304);
    EXPECT_EQ(viaObject.AddCRCAble(&p), CRC_SUCCESS);
    EXPECT_EQ(viaObject.GetCRC(), CrcOfBytes({0x01, 0x02, 0x03, 0x04}));

    CRC_CCITT failing;
    Point bad(1, 2, CRC_NIL_DATA);
    EXPECT_EQ(failing.AddCRCAble(&bad), CRC_NIL_DATA);
}

TEST(CrcCcitt, IsThisYouKnowsOnlyItself) {
    CRC_CCITT a, b;
    EXPECT_TRUE(a.isThisYou(&a));
    EXPECT_FALSE(a.isThisYou(&b));
    EXPECT_FALSE(a.isThisYou(nullptr));
    const CRC& base = a;
    EXPECT_TRUE(base.isThisYou(static_cast<const CRC*>(&a)));
}

TEST(CrcCcitt, ADestroyedAccumulatorIsNoLongerLive) {
    alignas(CRC_CCITT) unsigned char storage[sizeof(CRC_CCITT)];
    CRC* crc = new (storage) CRC_CCITT;
    EXPECT_TRUE(CRC::IsLiveAccumulator(crc));
    crc->~CRC();
    EXPECT_FALSE(CRC::IsLiveAccumulator(crc));
    EXPECT_FALSE(CRC::IsLiveAccumulator(nullptr));
    const uint32_t foreign[4] = {1, 2, 3, 4};
    EXPECT_FALSE(CRC::IsLiveAccumulator(foreign));
}

TEST(CrcCcitt, CopiesContinueFromTheSameValueAndAreLiveThemselves) {
    const auto* abc = reinterpret_cast<const unsigned char*>("abc");
    CRC_CCITT original;
    original.AddUChar(abc, 3);
    CRC_CCITT copy(original);
    EXPECT_EQ(copy.GetCRC(), 0xD278u);
    original.AddUChar(abc, 3);
    copy.AddUChar(abc, 3);
    EXPECT_EQ(copy.GetCRC(), original.GetCRC());
    EXPECT_TRUE(copy.isThisYou(&copy));
    EXPECT_FALSE(copy.isThisYou(&original));

    CRC_CCITT assigned;
    CRC_CCITT& result = (assigned = original);
    EXPECT_EQ(&result, &assigned);
    EXPECT_EQ(assigned.GetCRC(), original.GetCRC());
    EXPECT_TRUE(CRC::IsLiveAccumulator(&assigned));
    EXPECT_FALSE(assigned.isThisYou(&original));
}
