#pragma once
// Arithmetic shared by the graphics, the diagram editors, the number texts and the PC-side controller
// runtime: integer grids, a floored modulo, rounding of reals, integer powers, ratio approximation and
// the runtime's random-number generator. Free functions without state; the generator's state belongs
// to the caller.

#include <cstdint>

// The largest multiple of |m| not above v, and the smallest not below it; v itself for m 0, 1 and -1.
int32_t FloorToMultiple(int32_t v, int32_t m);
int32_t CeilToMultiple(int32_t v, int32_t m);
// v modulo m with the sign of m (0..m-1 for m > 0, m+1..0 for m < 0); 0 for m 0.
int32_t ModuloFloored(int32_t v, int32_t m);

// The nearest 32-bit integer, halves to the even neighbour, symmetric around 0 (-2.5 gives -2).
// Magnitudes beyond the 32-bit range saturate; a NaN gives 0.
int32_t RoundHalfEven(double x);
// step * floor(x / step + 0.5); x unchanged for a step of 0 or NaN, and when |x / step| reaches
// 2147483647.
double RoundToStep(double x, double step);
// x multiplied n times, or 1 divided |n| times by x. No logarithms: the number texts rely on powers of
// ten coming out the same in the formatter and the scanner.
double PowerInt(double x, int32_t n);

// The continued-fraction convergent of x: a0 = trunc(x) and at most eight further partial quotients,
// stopping early at an exact fraction. A negative non-integral x gives its truncation over 1.
// Expansion also stops where rounding noise would make a quotient leave the 32-bit range, and before a
// convergent whose terms would.
void ContinuedFraction(double x, int32_t* numerator, int32_t* denominator);

// The minimal standard multiplicative generator (16807, modulus 2147483647); both words hold the seed
// after seeding, the current word then moves on. Values lie in 1..2147483646.
struct RandomState {
    uint32_t current;
    uint32_t seed;
};
inline constexpr uint32_t kRandomModulus = 2147483647u;
inline constexpr uint32_t kRandomMultiplier = 16807u;

// A seed of 0 becomes 16807; so do 2147483647 and -2, multiples of the modulus that would stall the
// generator.
void SetRandomSeed(int32_t seed, RandomState* state);
// The next value divided by 2147483647.0: a real in (0, 1].
double NextRandomUniform(RandomState* state);
// Twelve uniform values summed, minus 6.0: about normal with mean 0 and variance 1.
double NextRandomNormal(RandomState* state);

void SwapDouble(double* a, double* b);

// Fills the entries of the runtime's system-function table that have no implementation.
inline constexpr int32_t kNotSupportedStatus = -14;
int32_t NotSupportedStub();
