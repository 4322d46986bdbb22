#pragma once
// The game's random numbers: a linear congruential generator with 15-bit output,
// x' = x * 214013 + 2531011 (mod 2^32), value = (x' >> 16) & 0x7FFF. The program has one
// generator, seeded once at start-up from the millisecond clock; tests seed it themselves.
// A copied airspace carries a stream of its own (sim/airspace.h).

// One stream of random numbers.
struct Random {
    unsigned state = 1;

    // Next raw value, 0..32767.
    int next();
    // b != 0: a value in [a, b]; b == 0: a value in [0, a - 1] (0 when a is 0).
    int range(int a, int b);
};

// The program's one generator, which the voices and the program's airspace draw from.
Random& gameRandom();

// Sets the program generator's state.
void seedRandom(unsigned seed);

// Next raw value of the program generator, 0..32767.
int nextRandom();

// randomRange(a, b) of the program generator: see Random::range.
int randomRange(int a, int b);
