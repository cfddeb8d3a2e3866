#include "runtime/base/numeric_helpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kInt32Limit = 2147483647.0;
// Levels of the expansion: a0 at depth 1, then depths 2 to 9.
constexpr int32_t kContinuedFractionDepth = 10;

int32_t ToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// trunc(x) as a 32-bit integer, saturated; NaN gives 0.
int32_t TruncToInt32(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= kInt32Limit)
        return std::numeric_limits<int32_t>::max();
    if (x <= -kInt32Limit - 1.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

} // namespace

int32_t FloorToMultiple(int32_t v, int32_t m) {
    const int64_t step = std::llabs(m);
    if (step <= 1)
        return v;
    const int64_t r = ((int64_t{v} % step) + step) % step;
    return ToInt32(int64_t{v} - r);
}

int32_t CeilToMultiple(int32_t v, int32_t m) {
    const int64_t step = std::llabs(m);
    if (step <= 1)
        return v;
    const int64_t r = ((int64_t{v} % step) + step) % step;
    return ToInt32(r == 0 ? int64_t{v} : int64_t{v} - r + step);
}

int32_t ModuloFloored(int32_t v, int32_t m) {
    if (m == 0)
        return 0;
    int64_t r = int64_t{v} % m;
    if (r != 0 && (r < 0) != (m < 0))
        r += m;
    return static_cast<int32_t>(r);
}

int32_t RoundHalfEven(double x) {
    if (x == 0 || std::isnan(x))
        return 0;
    const double magnitude = std::fabs(x);
    const double n = std::floor(magnitude);
    const double d = magnitude - n;
    double rounded = n;
    if (d > 0.5 || (d == 0.5 && std::fmod(n, 2.0) != 0))
        rounded = n + 1;
    return TruncToInt32(x < 0 ? -rounded : rounded);
}

double RoundToStep(double x, double step) {
    if (step == 0 || std::isnan(step) || std::fabs(x / step) >= kInt32Limit)
        return x;
    return step * std::floor(x / step + 0.5);
}

double PowerInt(double x, int32_t n) {
    double result = 1.0;
    if (n >= 0) {
        for (int32_t i = 0; i < n; ++i)
            result *= x;
    } else {
        for (int32_t i = 0; i > n; --i)
            result /= x;
    }
    return result;
}

void ContinuedFraction(double x, int32_t* numerator, int32_t* denominator) {
    int32_t quotients[kContinuedFractionDepth];
    int32_t count = 0;
    quotients[count++] = TruncToInt32(x);
    double f = x - std::trunc(x);
    // Beyond the 32-bit range there is no fraction to speak of.
    if (std::fabs(x) >= kInt32Limit)
        f = 0;
    for (int32_t depth = 2; f > 0 && depth < kContinuedFractionDepth; ++depth) {
        const double y = 1 / f;
        // A fractional part of a few units in the last place is noise, not a further quotient.
        if (y >= kInt32Limit)
            break;
        quotients[count++] = static_cast<int32_t>(y);
        f = y - std::trunc(y);
    }
    // Convergents front to back; the last whose terms fit is the result.
    int64_t h = quotients[0], hPrev = 1, k = 1, kPrev = 0;
    for (int32_t i = 1; i < count; ++i) {
        const int64_t hNext = quotients[i] * h + hPrev;
        const int64_t kNext = quotients[i] * k + kPrev;
        if (!FitsInt32(hNext) || !FitsInt32(kNext))
            break;
        hPrev = h;
        kPrev = k;
        h = hNext;
        k = kNext;
    }
    *numerator = static_cast<int32_t>(h);
    *denominator = static_cast<int32_t>(k);
}

void SetRandomSeed(int32_t seed, RandomState* state) {
    // Multiples of the modulus (2147483647, and -2 read as unsigned) would hold the generator at 1.0
    // for ever, as 0 would.
    const uint32_t word = static_cast<uint32_t>(seed);
    const uint32_t value = word % kRandomModulus == 0 ? kRandomMultiplier : word;
    state->current = value;
    state->seed = value;
}

// Schrage's method: 16807 * s mod (2^31 - 1) without overflow.
double NextRandomUniform(RandomState* state) {
    const uint32_t s = state->current;
    const int64_t q = s / 127773u;
    const int64_t r = s % 127773u;
    int64_t next = int64_t{kRandomMultiplier} * r - 2836 * q;
    if (next < 1)
        next += kRandomModulus;
    state->current = static_cast<uint32_t>(next);
    return static_cast<double>(next) / static_cast<double>(kRandomModulus);
}

double NextRandomNormal(RandomState* state) {
    double sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += NextRandomUniform(state);
    return sum - 6.0;
}

void SwapDouble(double* a, double* b) {
    const double t = *a;
    *a = *b;
    *b = t;
}

int32_t NotSupportedStub() {
    return kNotSupportedStatus;
}
