/*
 * Checks the text formatter, the numbered message table and the way a message reaches the
 * installed sink. Formatting is tested by itself first, then through table entries picked by
 * number, and last through showNumberedMessage, whose result is whatever the sink returns. The
 * sink is shared by the whole program, so the test that installs one clears it again.
 */
#include <gtest/gtest.h>

#include "support/messages.h"

TEST(FormatText, FollowsThePrintfLikeRules) {
    struct Case { const char* templ; std::initializer_list<MessageArg> args; const char* out; };
    const Case cases[] = {
        {"Welcome %s-  First plane arrives at %02d:%02d", {std::string("Ann"), 3L, 5L},
         "Welcome Ann-  First plane arrives at 03:05"},
        {"%ld of %s", {76L, std::string("x.apt")}, "76 of x.apt"},
        {"%d%%", {50L}, "50%"},
        {"%5d|%-4s|", {42L, std::string("ab")}, "   42|ab  |"},
        {"%c%c", {65L, 66L}, "AB"},
        {"%x", {255L}, "ff"},
        // A bare %l still shows its number.
        {"allocate %l bytes", {4096L}, "allocate 4096 bytes"},
        // Missing arguments read as 0 and "" instead of reading stray memory.
        {"%s and %d", {}, " and 0"},
        {"%d", {std::string("12abc")}, "12"},
        {"trailing %", {}, "trailing "},
    };
    for (const Case& c : cases) EXPECT_EQ(formatText(c.templ, c.args), c.out) << c.templ;
}

TEST(FormatText, NeverGrowsPastTheBuffer) {
    std::string huge(5000, 'x');
    // The three strings make 15000 characters, and the result is cut at exactly MESSAGE_MAX.
    EXPECT_EQ(formatText("%s%s%s", {huge, huge, huge}).size(), MESSAGE_MAX);
    // A huge field width must not make the padding outgrow the limit either.
    EXPECT_EQ(formatText("%999999999d", {1L}).size() <= MESSAGE_MAX, true);
}

TEST(FormatMessage, UsesTheStringTable) {
    EXPECT_EQ(formatMessage(1, {std::string("/x/grf/bkgnd8.grf")}),
              "Can't open the file /x/grf/bkgnd8.grf. Please re-install.");
    EXPECT_EQ(formatMessage(30, {120L, 900L}), "Game Over.   Score: 120 out of a possible 900 ");
    // A number without a table entry gives an empty text.
    EXPECT_EQ(formatMessage(9999), "");
}

TEST(ShowMessage, GoesToTheInstalledSinkWithItsFlags) {
    std::string seen;
    unsigned seenFlags = 0;
    // The sink refers to local variables, so it must be removed before the test returns.
    setMessageSink([&](const std::string& text, unsigned flags) {
        seen = text;
        seenFlags = flags;
        return IDNO;
    });
    EXPECT_EQ(showNumberedMessage(22, MB_YESNO | MB_ICONWARNING), IDNO);
    EXPECT_EQ(seen.substr(0, 16), "You must restart");
    EXPECT_EQ(seenFlags, MB_YESNO | MB_ICONWARNING);
    setMessageSink(nullptr);
}
