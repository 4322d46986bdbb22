#include <gtest/gtest.h>

#include "platform/drawing/text.h"

using namespace plat;

TEST(CodePage, BytesToCodePoints) {
    struct Case {
        uint8_t byte;
        char32_t cp;
    };
    for (Case c : {Case{0x41, U'A'}, {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0x81, 0x81},
                   {0xA0, 0xA0}, {0xB0, 0xB0}, {0xE9, 0xE9}, {0xFF, 0xFF}}) {
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(unicodeToCp1252(c.cp), c.byte) << int(c.byte);
    }
    EXPECT_EQ(unicodeToCp1252(0x20AD), -1);
    EXPECT_EQ(unicodeToCp1252(0x0100), -1);
    EXPECT_EQ(unicodeToCp1252(0x0080), -1);  // the euro sign's byte belongs to the euro sign
}

TEST(CodePage, EveryByteSurvivesUtf8AndBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    const std::string utf8 = cp1252ToUtf8(all);
    EXPECT_GT(utf8.size(), all.size());
    EXPECT_EQ(utf8ToCp1252(utf8), all);
    EXPECT_EQ(cp1252ToUtf8("270\xB0"), "270\xC2\xB0");
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
}

TEST(CodePage, Utf8DropsWhatTheCodePageCannotHold) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"12\xC2\xB0" "C", "12\xB0" "C"},                  // degree sign
        {"\xE2\x82\xAC" "5", "\x80" "5"},                  // euro sign
        {"Z\xC3\xBCrich", "Z\xFCrich"},                    // u umlaut
        {"\xE6\x97\xA5" "ab", "ab"},                       // a CJK character is dropped
        {"a\xF0\x9F\x9B\xAB" "b", "ab"},                   // an aeroplane emoji is dropped
        {"a\xC3", "a"},                                    // truncated sequence
        {"a\x80\xBF" "b", "ab"},                           // stray continuation bytes
        {"\xC0\xAF" "x", "x"},                             // overlong slash
        {"\xED\xA0\x80" "y", "y"},                         // surrogate
        {"\xC3(", "("},                                    // bad continuation keeps the next byte
    };
    for (const Case& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}
