/*
 * Holds integer helpers that give 0 or a midpoint where a division has no answer, and builds file
 * paths from programFolder.
 */
#include "support/util.h"

#include <cstdio>

std::string programFolder;

std::string formatMinSec(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", divOrZero(seconds, 60), modOrZero(seconds, 60));
    return buf;
}

int divOrZero(int a, int b) {
    // The lowest int divided by -1 overflows, so that pair gives 0 too.
    if (b == 0 || (b == -1 && a == -2147483647 - 1)) return 0;
    return a / b;
}

int modOrZero(int a, int b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

static int mapAxis(int dstLo, int dstHi, int srcLo, int srcHi, int v) {
    if (srcHi == srcLo) return (dstLo + dstHi) / 2;
    // Multiplied in 64 bits before dividing, to keep precision: 3 of 0..8 onto 0..100 is 300 / 8 =
    // 37.
    long long num = static_cast<long long>(dstHi - dstLo) * (v - srcLo);
    return dstLo + static_cast<int>(num / (srcHi - srcLo));
}

MappedPoint mapPoint(int dstLeft, int dstTop, int dstRight, int dstBottom, int srcLeft, int srcTop,
                     int srcRight, int srcBottom, int x, int y) {
    return {mapAxis(dstLeft, dstRight, srcLeft, srcRight, x),
            mapAxis(dstTop, dstBottom, srcTop, srcBottom, y)};
}

std::string dataPath(const std::string& relative) {
    std::string path = programFolder + relative;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}
