/*
 * Advances a linear generator and reduces its values to ranges by remainder; the free functions
 * share one function-local instance.
 */
#include "support/random.h"

#include "support/util.h"

int Random::next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

int Random::range(int a, int b) {
    // Drawn before the branch, so each call moves the stream one step.
    const int r = next();
    if (b != 0) return a + modOrZero(r, b - a + 1);
    return modOrZero(r, a);
}

Random& gameRandom() {
    static Random generator;
    return generator;
}

void seedRandom(unsigned seed) { gameRandom().state = seed; }

int nextRandom() { return gameRandom().next(); }

int randomRange(int a, int b) { return gameRandom().range(a, b); }
