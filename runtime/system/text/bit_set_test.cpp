#include "runtime/system/text/bit_set.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(BitSet, SetBitsAndEmptiness) {
    Bytes set = {0x80, 0x00};
    const int32_t indices[] = {0, 9, 15, 16, -1, 1000};
    SetBits(false, set.data(), 2, indices, 6);
    EXPECT_THAT(set, ::testing::ElementsAre(0x81, 0x82));

    // Index 16 lies beyond a 2-byte set: unchanged.
    const Bytes before = set;
    const int32_t beyond[] = {16};
    SetBits(false, set.data(), 2, beyond, 1);
    EXPECT_EQ(set, before);

    const int32_t one[] = {3};
    SetBits(true, set.data(), 2, one, 1);
    EXPECT_THAT(set, ::testing::ElementsAre(0x08, 0x00));
    EXPECT_FALSE(BitSetIsEmpty(set.data(), 2));
    SetBits(true, set.data(), 2, nullptr, 0);
    EXPECT_TRUE(BitSetIsEmpty(set.data(), 2));
    EXPECT_TRUE(BitSetIsEmpty(nullptr, 0));
}

TEST(BitSet, Combine) {
    struct Case {
        int32_t mode;
        Bytes a, b;
        int32_t resultLength;
        Bytes expected; // the result buffer afterwards (it starts as 0xEE bytes)
    };
    const Case cases[] = {
        {kBitSetUnion, {0x01, 0x10}, {0x02}, 3, {0x03, 0x10, 0x00}},
        {kBitSetUnion, {0x01}, {0x02, 0x20, 0x40}, 4, {0x03, 0x20, 0x40, 0x00}},
        {kBitSetIntersection, {0x03, 0x10}, {0x06}, 3, {0x02, 0x00, 0x00}},
        {kBitSetUnion, {0x01, 0x10}, {0x02}, 1, {0xEE}}, // result shorter than the longer input
        {2, {0x01}, {0x02}, 2, {0xEE, 0xEE}},            // unknown mode
    };
    for (const Case& c : cases) {
        Bytes result(static_cast<size_t>(c.resultLength), 0xEE);
        BitSetCombine(c.mode, c.a.data(), static_cast<int32_t>(c.a.size()), c.b.data(),
                      static_cast<int32_t>(c.b.size()), result.data(), c.resultLength);
        EXPECT_EQ(result, c.expected) << "mode " << c.mode << " result length " << c.resultLength;
    }
    // The result may be one of the inputs.
    Bytes a = {0x01, 0x00, 0x00};
    const Bytes b = {0x02, 0x04};
    BitSetCombine(kBitSetUnion, a.data(), 3, b.data(), 2, a.data(), 3);
    EXPECT_THAT(a, ::testing::ElementsAre(0x03, 0x04, 0x00));
}

TEST(BitSet, Compare) {
    struct Case {
        int32_t mode;
        Bytes a, b;
        bool expected;
    };
    const Case cases[] = {
        {kBitSetSubset, {0x05}, {0x07}, true},
        {kBitSetSubset, {0x09}, {0x07}, false},
        {kBitSetSubset, {0x05, 0xFF}, {0x07}, true}, // over the shorter length only
        {kBitSetSubset, {}, {0x07}, true},
        {kBitSetEqual, {0x05, 0x01}, {0x05, 0x01, 0x80}, true},
        {kBitSetEqual, {0x05, 0x01}, {0x05, 0x02}, false},
        {kBitSetEqual, {}, {}, true},
        {kBitSetOverlap, {0x05}, {0x02}, false},
        {kBitSetOverlap, {0x00, 0x05}, {0x00, 0x04}, true},
        {kBitSetOverlap, {}, {0xFF}, false},
        {7, {0x01}, {0x02}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitSetCompare(c.mode, c.a.data(), static_cast<int32_t>(c.a.size()), c.b.data(),
                                static_cast<int32_t>(c.b.size())),
                  c.expected)
            << "mode " << c.mode;
    }
}

} // namespace
