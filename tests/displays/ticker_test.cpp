// The radio ticker: the queue of eight with the emergency rule, one pixel per interval, the
// line's trace wiped by its own spare pixels, colours by kind, and the result reported once.
#include "display_fixture.h"
#include "platform/drawing/font.h"

namespace {

class TickerTest : public DisplayTest {
protected:
    // One pixel step: the virtual clock past the interval, then the step.
    int step(int interval = 13) {
        plat::advanceClock(uint32_t(interval + 1));
        return tickerStep();
    }
    // Steps until the current line has gone; how many steps that took.
    int runLineOut(int interval = 13) {
        int steps = 0;
        while (tickerScrolling() && steps < 5000) {
            step(interval);
            ++steps;
        }
        return steps;
    }
    int queuedCount() {
        int n = 0;
        for (int i = 0; i < TICKER_SLOTS; ++i) n += tickerSlot(i).queued != 0;
        return n;
    }
};

TEST_F(TickerTest, EightLinesWaitAndTheNinthIsRefused) {
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(postTicker("UA" + std::to_string(i) + " with you", TICKER_INFO)) << i;
    EXPECT_FALSE(postTicker("one too many", TICKER_INFO));
    EXPECT_EQ(queuedCount(), 8);
    // A long text is cut to 63 characters.
    clearTicker();
    EXPECT_TRUE(postTicker(std::string(100, 'x'), TICKER_GOOD));
    EXPECT_EQ(std::string(tickerSlot(0).text), std::string(63, 'x'));
}

TEST_F(TickerTest, AnEmergencyLineBlocksEveryOtherUntilItHasGone) {
    ASSERT_TRUE(postTicker("Near miss: AA12 and DL40", TICKER_EMERGENCY));
    EXPECT_FALSE(postTicker("UA7 with you at 10,000", TICKER_INFO));
    EXPECT_FALSE(postTicker("Near miss: BA3 and KL8", TICKER_EMERGENCY));
    tickerStep();  // the emergency line starts
    ASSERT_TRUE(tickerScrolling());
    EXPECT_FALSE(postTicker("UA7 with you at 10,000", TICKER_INFO));  // still on its way
    runLineOut();
    EXPECT_TRUE(postTicker("UA7 with you at 10,000", TICKER_INFO));
}

TEST_F(TickerTest, AFreedLowSlotIsTakenFirstSoALaterLineOvertakes) {
    postTicker("first", TICKER_INFO);
    postTicker("second", TICKER_INFO);
    tickerStep();
    runLineOut();
    postTicker("third", TICKER_INFO);  // into slot 0, ahead of "second" in slot 1
    tickerStep();
    EXPECT_EQ(tickerCurrent(), 0);
    EXPECT_STREQ(tickerSlot(tickerCurrent()).text, "third");
}

// A text whose line is `width` pixels wide in the ticker font (its width plus 2), made of
// wide, middling and narrow letters; empty if no such mix fits.
std::string textOfLineWidth(int width) {
    auto font = plat::Font::create({"Arial", -16, 0, plat::FW_BOLD, false, false, plat::VARIABLE_PITCH | plat::FF_SWISS});
    for (int wide = 0; wide < 20; ++wide)
        for (int middling = 0; middling < 20; ++middling)
            for (int narrow = 0; narrow < 20; ++narrow) {
                std::string text = std::string(wide, 'W') + std::string(middling, 'e') + std::string(narrow, 'i');
                if (font->measure(text).cx + 2 == width) return text;
            }
    return "";
}

TEST_F(TickerTest, ALineOf200PixelsMoves540StepsAcrossThe340PixelStrip) {
    const std::string text = textOfLineWidth(200);
    ASSERT_TRUE(postTicker(text, TICKER_INFO));
    ASSERT_EQ(tickerSlot(0).lineWidth, 200) << text;
    EXPECT_EQ(tickerStep(), 1);  // starts just right of the strip
    EXPECT_EQ(tickerScrollX(), 340);
    // Not before more than 13 ms have passed.
    plat::advanceClock(13);
    tickerStep();
    EXPECT_EQ(tickerScrollX(), 340);
    EXPECT_EQ(tickerDue(), 1u);
    plat::advanceClock(1);
    tickerStep();
    EXPECT_EQ(tickerScrollX(), 339);
    // From 340 to -200 on screen, then the step that finds it gone.
    int steps = 1;
    while (tickerSlot(0).queued && steps < 1000) {
        step();
        if (tickerSlot(0).queued) ++steps;
    }
    EXPECT_EQ(steps, 540);
    EXPECT_FALSE(tickerScrolling());
    EXPECT_EQ(tickerStep(), 0);  // the queue is empty
    EXPECT_EQ(tickerDue(), IDLE_NEVER);
}

TEST_F(TickerTest, TheBigScreenStepsEvery10Ms) {
    TearDown();
    openScreen(1024, 768);
    postTicker("DL45 request departure", TICKER_INFO);
    tickerStep();
    EXPECT_EQ(tickerScrollX(), 562);
    plat::advanceClock(10);
    tickerStep();
    EXPECT_EQ(tickerScrollX(), 562);
    plat::advanceClock(1);
    tickerStep();
    EXPECT_EQ(tickerScrollX(), 561);
}

TEST_F(TickerTest, TheLineIsDrawnInItsKindsColourAndLeavesNoTrace) {
    const struct {
        int kind;
        Pixel colour;
    } kinds[] = {{TICKER_GOOD, 0x00C800}, {TICKER_FAULT, 0xDCDC00}, {TICKER_EMERGENCY, 0xDC0000},
                 {TICKER_INFO, 0x24BEBC}, {99, 0x24BEBC}};
    for (const auto& k : kinds) {
        clearTicker();
        pump();
        ASSERT_TRUE(postTicker("Welcome to the tower", k.kind));
        tickerStep();
        for (int i = 0; i < 250; ++i) step();
        const int left = tickerScrollX() + 1;  // where the last copy went
        const int right = left + tickerSlot(tickerCurrent()).lineWidth;
        Surface strip = shot(ID_TICKER);
        int own = 0;
        for (int y = 0; y < strip.height; ++y)
            for (int x = 0; x < strip.width; ++x) {
                Pixel p = strip.at(x, y);
                if (p == k.colour) ++own;
                // Left of the line nothing was ever drawn; right of it the spare pixels wiped the trace.
                if (x < left || x >= right - 2) {
                    EXPECT_EQ(p, 0u) << k.kind << " at " << x << "," << y;
                }
            }
        EXPECT_GT(own, 20) << k.kind;
        EXPECT_EQ(strip.at(left + 4, 0), 0u);  // the line is copied one pixel down
    }
}

TEST_F(TickerTest, TheResultIsReportedOnceAfterTheFinalLine) {
    postTicker("UA7 landed", TICKER_GOOD);
    tickerStep();
    // Game over: the ticker is cleared, the final line queued and the report asked for.
    clearTicker();
    setResultPending(true);
    postTicker("Game Over.   Score: 120 out of a possible 300 ", TICKER_INFO);
    tickerStep();
    runLineOut();
    pump();
    EXPECT_EQ(showResults(), 0);  // it has only just gone: the next step finds the queue empty
    EXPECT_EQ(tickerStep(), 0);
    for (int i = 0; i < 50; ++i) step();
    pump();
    EXPECT_EQ(showResults(), 1);

    // Cleared with the report pending and nothing queued: reported at the next step.
    clearTicker();
    tickerStep();
    pump();
    EXPECT_EQ(showResults(), 2);
    // Not once the handler has taken it back.
    setResultPending(false);
    clearTicker();
    tickerStep();
    pump();
    EXPECT_EQ(showResults(), 2);
}

TEST_F(TickerTest, ClearingBlanksTheStripAndDropsEveryLine) {
    postTicker("Near miss: AA12 and DL40", TICKER_EMERGENCY);
    tickerStep();
    for (int i = 0; i < 200; ++i) step();
    clearTicker();
    pump();
    EXPECT_FALSE(tickerScrolling());
    EXPECT_EQ(queuedCount(), 0);
    Surface strip = shot(ID_TICKER);
    EXPECT_EQ(strip.pixels, std::vector<Pixel>(strip.pixels.size(), 0));
    EXPECT_TRUE(postTicker("UA7 with you", TICKER_INFO));  // the emergency is gone with it
}

}  // namespace
