// The pilots' read-backs as the player reads them when the voices are off.
#include <gtest/gtest.h>

#include <string>

#include "media/voice.h"

// Codes are joined into one sentence: digits 1, 2, 3 read as 123, altitude 5 as 5,000 and heading
// 0 as 360. A code outside the clip range empties the whole caption, even after a valid airline
// code.
TEST(Captions, PhrasesReadAsThePilotSaysThem) {
    auto phrase = [](std::initializer_list<char> codes) { return std::string(codes); };
    const struct {
        std::string phrase;
        const char* caption;
    } cases[] = {
        {phrase({airlineCode(0), digitCode(1), digitCode(2), digitCode(3), '"', altitudeCode(5)}),
         "United 123, descending to 5,000."},
        {phrase({airlineCode(15), digitCode(9), '#', altitudeCode(10)}), "Cessna 9, climbing to 10,000."},
        {phrase({airlineCode(1), digitCode(4), digitCode(5), headingCode(0)}), "Delta 45, turning heading 360."},
        {phrase({airlineCode(6), digitCode(7), '1', '2'}), "Lufthansa 7, heavy, say again"},  // no comma left hanging
        {phrase({'4'}), "roger."},
        {phrase({airlineCode(3), digitCode(2), '8'}), "Iberia 2, mayday, mayday!"},
        {std::string(1, char(FIRST_CLIP_CODE - 1)), ""},  // names no clip
        {phrase({airlineCode(0), char(LAST_CLIP_CODE + 1)}), ""},
        {"", ""},
    };
    // c_str() hands over a zero-terminated string, so the empty phrase arrives as a lone
    // terminator and must give an empty caption.
    for (const auto& c : cases) EXPECT_EQ(phraseCaption(c.phrase.c_str()), c.caption) << c.caption;
}
