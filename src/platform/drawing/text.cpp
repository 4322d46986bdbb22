// Windows-1252 <-> Unicode and UTF-8.
#include "platform/drawing/text.h"

namespace plat {

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the code page equals Latin-1. The five
// unassigned bytes keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The lead byte tells the length and each later byte carries six bits: 0xB0 becomes C2 B0.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp1252ToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    // The unassigned bytes are found here too, so U+0081 returns to 0x81.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) appendUtf8(out, cp1252ToUnicode(uint8_t(ch)));
    return out;
}

int32_t nextUtf8(std::string_view& s) {
    // Nothing is consumed here, so a caller's loop must test for empty text and not wait for a
    // positive result.
    if (s.empty()) return -1;
    const auto b0 = uint8_t(s[0]);
    int len;
    char32_t c, min;
    if (b0 < 0x80) {
        s.remove_prefix(1);
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this length; a smaller result is an overlong
        // form.
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        // A continuation byte with no lead, or a byte of 0xF8 and above.
        s.remove_prefix(1);
        return -1;
    }
    if (s.size() < size_t(len)) {
        s.remove_prefix(1);
        return -1;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = uint8_t(s[size_t(i)]);
        if ((b & 0xC0) != 0x80) {
            // Drops the lead byte alone, so the byte that broke the sequence is read afresh: C3 41
            // gives -1, then 'A'.
            s.remove_prefix(1);
            return -1;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // From here the sequence has the right shape and is consumed whole, even if its value is then
    // refused. C0 80 decodes to 0, below the minimum 0x80, and both bytes are gone.
    s.remove_prefix(size_t(len));
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return int32_t(c);
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const int32_t c = nextUtf8(utf8);
        // Skipping cannot loop for ever, because nextUtf8 removes at least one byte from text that
        // is not empty.
        if (c < 0) continue;
        const int b = unicodeToCp1252(char32_t(c));
        if (b >= 0) out += char(b);
    }
    return out;
}

}  // namespace plat
