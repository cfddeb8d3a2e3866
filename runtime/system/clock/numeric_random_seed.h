#pragma once
// Seeding the runtime's random generator from the clock. It needs the time service, so it lives here
// rather than beside the generator in the runtime base.

struct RandomState;

// Both state words become hour + 24 * (minute + 60 * (second + 60 * millisecond)) of the current UTC
// time; unlike SetRandomSeed, a result of 0 is kept.
void SeedRandomFromClock(RandomState* state);
