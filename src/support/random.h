#pragma once
// The game's one random generator: a linear congruential generator with 15-bit output,
// x' = x * 214013 + 2531011 (mod 2^32), value = (x' >> 16) & 0x7FFF. Seeded once at
// start-up from the low 16 bits of the millisecond clock; tests seed it themselves.

// Sets the generator's state.
void seedRandom(unsigned seed);

// Next raw value, 0..32767.
int nextRandom();

// b != 0: a value in [a, b]; b == 0: a value in [0, a - 1] (0 when a is 0).
int randomRange(int a, int b);
