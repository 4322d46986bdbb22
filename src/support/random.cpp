#include "support/random.h"

#include "support/util.h"

namespace {
unsigned state = 1;
}

void seedRandom(unsigned seed) { state = seed; }

int nextRandom() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

int randomRange(int a, int b) {
    int r = nextRandom();
    if (b != 0) return a + modOrZero(r, b - a + 1);
    return modOrZero(r, a);
}
