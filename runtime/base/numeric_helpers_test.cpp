#include "runtime/base/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(NumericGrid, MultiplesOfTheMagnitude) {
    struct Case {
        int32_t v, m, floor, ceil;
    } cases[] = {
        {-7, 3, -9, -6},           {7, -3, 6, 9}, {7, 3, 6, 9},    {-7, -3, -9, -6}, {6, 3, 6, 6},
        {-6, 3, -6, -6},           {0, 5, 0, 0},  {13, 0, 13, 13}, {13, 1, 13, 13},  {-13, -1, -13, -13},
        {kMax, 2, kMax - 1, kMax}, // the ceiling would leave the range
        {kMin, 3, kMin, kMin + 2}, // the floor would leave the range
        {5, kMin, 0, kMax},        // |m| itself is beyond the range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloorToMultiple(c.v, c.m), c.floor) << c.v << " " << c.m;
        EXPECT_EQ(CeilToMultiple(c.v, c.m), c.ceil) << c.v << " " << c.m;
    }
}

TEST(NumericGrid, ModuloTakesTheSignOfTheDivisor) {
    struct Case {
        int32_t v, m, r;
    } cases[] = {
        {-7, 3, 2},   {7, -3, -2}, {6, 3, 0},     {-6, -3, 0},  {7, 3, 1},
        {-7, -3, -1}, {5, 0, 0},   {kMin, -1, 0}, {kMin, 3, 1}, {kMax, kMin, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuloFloored(c.v, c.m), c.r) << c.v << " mod " << c.m;
}

TEST(NumericRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        int32_t r;
    } cases[] = {
        {2.5, 2},          {3.5, 4},
        {2.5000001, 3},    {-2.5, -2},
        {-3.5, -4},        {0.5, 0},
        {-0.5, 0},         {1.5, 2},
        {2.4999, 2},       {0.0, 0},
        {-0.0, 0},         {7.0, 7},
        {-7.6, -8},        {2147483646.5, 2147483646},
        {1e12, kMax},      {-1e12, kMin},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
}

TEST(NumericRounding, RoundToStep) {
    EXPECT_DOUBLE_EQ(RoundToStep(7.4, 0.5), 7.5);
    EXPECT_DOUBLE_EQ(RoundToStep(7.2, 0.5), 7.0);
    EXPECT_DOUBLE_EQ(RoundToStep(-7.25, 0.5), -7.0); // halves go up, not away from 0
    EXPECT_DOUBLE_EQ(RoundToStep(1234.0, 100.0), 1200.0);
    EXPECT_DOUBLE_EQ(RoundToStep(7.4, 0.0), 7.4);
    EXPECT_DOUBLE_EQ(RoundToStep(7.4, std::nan("")), 7.4);
    // x / step at or beyond the 32-bit range: unchanged.
    EXPECT_DOUBLE_EQ(RoundToStep(3e9 + 0.3, 1.0), 3e9 + 0.3);
    EXPECT_DOUBLE_EQ(RoundToStep(2147483646.4, 1.0), 2147483646.0);
}

TEST(NumericPower, RepeatedMultiplicationAndDivision) {
    EXPECT_DOUBLE_EQ(PowerInt(2.0, -3), 0.125);
    EXPECT_DOUBLE_EQ(PowerInt(2.0, 10), 1024.0);
    EXPECT_DOUBLE_EQ(PowerInt(-3.0, 3), -27.0);
    EXPECT_EQ(PowerInt(0.0, 0), 1.0);
    EXPECT_EQ(PowerInt(123.0, 0), 1.0);
    EXPECT_TRUE(std::isinf(PowerInt(0.0, -1)));
    // Bit for bit the product of the steps, as the number texts rely on.
    double product = 1.0;
    for (int i = 0; i < 23; ++i)
        product /= 10.0;
    EXPECT_EQ(PowerInt(10.0, -23), product);
}

TEST(NumericContinuedFraction, Convergents) {
    struct Case {
        double x;
        int32_t num, den;
    } cases[] = {
        {1.25, 5, 4},
        {0.5, 1, 2},
        {0.1, 1, 10},
        {0.0, 0, 1},
        {-1.5, -1, 1},
        {-3.0, -3, 1},
        {7.0, 7, 1},
        // Rounding noise after the exact quotients ends the expansion.
        {1.75, 7, 4},
        {0.3, 3, 10},
        {2.0 / 3.0, 2, 3},
        // Nine quotients at most: [3; 7, 15, 1, 292, 1, 1, 1, 2].
        {3.141592653589793, 833719, 265381},
        // A first quotient beyond the 32-bit range leaves the integer part.
        {1e-12, 0, 1},
    };
    for (const Case& c : cases) {
        int32_t num = -99, den = -99;
        ContinuedFraction(c.x, &num, &den);
        EXPECT_EQ(num, c.num) << c.x;
        EXPECT_EQ(den, c.den) << c.x;
    }
}

TEST(NumericContinuedFraction, TermsStayInRange) {
    // [0; 50000, 50000, ...]: each quotient fits, the second convergent's denominator (2.5e9) does not,
    // so the first convergent stands.
    double t = 50000.0;
    for (int i = 0; i < 5; ++i)
        t = 50000.0 + 1.0 / t;
    int32_t num = 0, den = 0;
    ContinuedFraction(1.0 / t, &num, &den);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(den, 50000);
}

TEST(NumericRandom, MinimalStandardSequence) {
    RandomState state{};
    SetRandomSeed(0, &state);
    EXPECT_EQ(state.current, 16807u);
    EXPECT_EQ(state.seed, 16807u);
    EXPECT_DOUBLE_EQ(NextRandomUniform(&state), 16807.0 * 16807.0 / 2147483647.0);
    EXPECT_EQ(state.current, 282475249u);
    EXPECT_EQ(state.seed, 16807u);

    // The generator's published check: seed 1, the 10000th value is 1043618065.
    SetRandomSeed(1, &state);
    for (int i = 0; i < 10000; ++i)
        NextRandomUniform(&state);
    EXPECT_EQ(state.current, 1043618065u);

    // Seeds that are multiples of the modulus would stall the generator at 1.0; they start as 0 does.
    for (int32_t seed : {kMax, -2}) {
        SetRandomSeed(seed, &state);
        EXPECT_EQ(state.current, 16807u) << seed;
        EXPECT_LT(NextRandomUniform(&state), 1.0) << seed;
    }
}

TEST(NumericRandom, ValuesStayInTheOpenRange) {
    RandomState state{};
    for (int32_t seed : {1, -1, -2, 2147483646, kMax, kMin, 127773, 42}) {
        SetRandomSeed(seed, &state);
        for (int i = 0; i < 1000; ++i) {
            const double u = NextRandomUniform(&state);
            ASSERT_GT(u, 0.0) << seed;
            ASSERT_LE(u, 1.0) << seed;
            ASSERT_GE(state.current, 1u);
            ASSERT_LE(state.current, 2147483646u);
        }
    }
}

TEST(NumericRandom, NormalValuesHaveMeanZeroAndUnitVariance) {
    RandomState state{};
    SetRandomSeed(12345, &state);
    constexpr int kCount = 20000;
    double sum = 0, squares = 0;
    for (int i = 0; i < kCount; ++i) {
        const double v = NextRandomNormal(&state);
        ASSERT_GE(v, -6.0);
        ASSERT_LE(v, 6.0);
        sum += v;
        squares += v * v;
    }
    const double mean = sum / kCount;
    EXPECT_NEAR(mean, 0.0, 0.05);
    EXPECT_NEAR(squares / kCount - mean * mean, 1.0, 0.05);
}

TEST(NumericSmall, SwapAndStub) {
    double a = 1.5, b = -2.25;
    SwapDouble(&a, &b);
    EXPECT_EQ(a, -2.25);
    EXPECT_EQ(b, 1.5);
    EXPECT_EQ(NotSupportedStub(), -14);
}

} // namespace
