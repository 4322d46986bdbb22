// The picture's place in the window: aspect kept and centred, and changed rectangles scaled
// apart that fit together exactly, each window pixel taken from inside its own rectangle.
#include <gtest/gtest.h>

#include "platform/sdl/screen_scale.h"

using display::detail::ScreenScale;

namespace {

struct Fit {
    int gameW, gameH, windowW, windowH;
    Rect picture;
};

// A game picture whose every pixel holds its own position, scaled in strips of `strip` rows
// and columns; returns the window picture (0xFFFFFFFF where nothing was written).
std::vector<uint32_t> scaleInStrips(const ScreenScale& sc, const Fit& f, int strip, int& written) {
    Surface game(f.gameW, f.gameH);
    for (int y = 0; y < f.gameH; ++y)
        for (int x = 0; x < f.gameW; ++x) game.pixels[size_t(y) * f.gameW + x] = Pixel(y << 12 | x);
    std::vector<uint32_t> win(size_t(f.windowW) * f.windowH, 0xFFFFFFFFu);
    written = 0;
    for (int y = 0; y < f.gameH; y += strip) {
        for (int x = 0; x < f.gameW; x += strip) {
            Rect r{x, y, std::min(x + strip, f.gameW), std::min(y + strip, f.gameH)};
            std::vector<uint32_t> before = win;
            Rect w = sc.scaleInto(game, r, win.data(), f.windowW * 4);
            EXPECT_EQ(w, sc.toWindow(r));
            for (size_t i = 0; i < win.size(); ++i) {
                if (win[i] == before[i]) continue;
                if (before[i] != 0xFFFFFFFFu) {
                    ADD_FAILURE() << "window pixel " << i << " written twice";
                    return win;
                }
                int px = int(win[i] & 0xFFF), py = int(win[i] >> 12);
                EXPECT_TRUE(r.contains({px, py})) << "pixel from outside its rectangle";
                ++written;
            }
        }
    }
    return win;
}

}  // namespace

TEST(ScreenScale, FitsKeepingTheAspectAndTilesChangedRectangles) {
    const Fit fits[] = {
        {320, 240, 320, 240, {0, 0, 320, 240}},     // windowed, same size
        {320, 240, 640, 480, {0, 0, 640, 480}},     // a dense screen: twice the size
        {400, 300, 1920, 1080, {240, 0, 1680, 1080}},  // wide desktop: bars left and right
        {400, 300, 1280, 1024, {0, 32, 1280, 992}},    // tall desktop: bars above and below
        {300, 200, 451, 317, {0, 8, 451, 308}},        // a scale that is no whole number
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(testing::Message() << f.gameW << "x" << f.gameH << " in " << f.windowW << "x" << f.windowH);
        ScreenScale sc;
        sc.fit(f.gameW, f.gameH, f.windowW, f.windowH);
        EXPECT_EQ(sc.picture(), f.picture);
        int written = 0;
        std::vector<uint32_t> win = scaleInStrips(sc, f, 37, written);
        EXPECT_EQ(written, f.picture.width() * f.picture.height());  // no gap, no overlap
        EXPECT_EQ(win[0], f.picture.left == 0 && f.picture.top == 0 ? 0u : 0xFFFFFFFFu);  // bars untouched
    }
}

TEST(ScreenScale, MouseMapsBackToGamePixels) {
    ScreenScale sc;
    sc.fit(400, 300, 1920, 1080);  // 3.6 times, 240 pixels of bar on each side
    EXPECT_EQ(sc.toGame(240, 0), (Point{0, 0}));
    EXPECT_EQ(sc.toGame(1679, 1079), (Point{399, 299}));
    EXPECT_EQ(sc.toGame(960, 540), (Point{200, 150}));
    EXPECT_EQ(sc.toGame(10, 500), (Point{0, 138}));        // on a bar: the nearest edge
    EXPECT_EQ(sc.toGame(5000, -20), (Point{399, 0}));
    // A click lands in the window rectangle of the game pixel it maps to.
    for (int x : {0, 17, 203, 399}) {
        Rect w = sc.toWindow({x, 7, x + 1, 8});
        EXPECT_EQ(sc.toGame(w.left, w.top), (Point{x, 7}));
        EXPECT_EQ(sc.toGame(w.right - 1, w.bottom - 1), (Point{x, 7}));
    }
}

// A resizable window keeps the picture sharp: the largest whole multiple that fits, centred;
// below one whole step it falls back to the largest fit.
TEST(ScreenScale, AResizedWindowScalesByWholeStepsWhereTheyFit) {
    const Fit fits[] = {
        {800, 600, 1600, 1200, {0, 0, 1600, 1200}},     // exactly twice
        {800, 600, 2000, 1300, {200, 50, 1800, 1250}},  // twice, bars all round
        {300, 200, 1000, 700, {50, 50, 950, 650}},      // three times
        {800, 600, 1599, 1300, {399, 350, 1199, 950}},  // just short of twice: once, not 1.999 times
        {800, 600, 500, 500, {0, 62, 500, 437}},        // smaller than the game: letterboxed
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(testing::Message() << f.gameW << "x" << f.gameH << " in " << f.windowW << "x" << f.windowH);
        ScreenScale sc;
        sc.fit(f.gameW, f.gameH, f.windowW, f.windowH, true);
        EXPECT_EQ(sc.picture(), f.picture);
        int written = 0;
        scaleInStrips(sc, f, 151, written);
        EXPECT_EQ(written, f.picture.width() * f.picture.height());
    }
}

// At a scale of 2 every game pixel is a 2 x 2 block and every window pixel of it maps back to
// it; in a letterboxed full screen each game pixel's window rectangle maps back to that pixel
// at all its corners, and the bars clamp to the nearest edge.
TEST(ScreenScale, TheMouseMapsBackExactlyAtTwiceAndLetterboxed) {
    ScreenScale twice;
    twice.fit(800, 600, 1700, 1300, true);  // 2 times, 50 pixels of bar on each side
    ASSERT_EQ(twice.picture(), (Rect{50, 50, 1650, 1250}));
    for (int x = 0; x < 800; ++x)
        for (int y : {0, 299, 599}) {
            EXPECT_EQ(twice.toWindow({x, y, x + 1, y + 1}), (Rect{50 + 2 * x, 50 + 2 * y, 52 + 2 * x, 52 + 2 * y}));
            for (int dx : {0, 1})
                for (int dy : {0, 1}) ASSERT_EQ(twice.toGame(50 + 2 * x + dx, 50 + 2 * y + dy), (Point{x, y}));
        }
    EXPECT_EQ(twice.toGame(49, 49), (Point{0, 0}));
    EXPECT_EQ(twice.toGame(1650, 1250), (Point{799, 599}));

    ScreenScale full;
    full.fit(800, 600, 1920, 1080);  // 1.8 times, 240 pixels of bar left and right
    ASSERT_EQ(full.picture(), (Rect{240, 0, 1680, 1080}));
    for (int x = 0; x < 800; ++x)
        for (int y : {0, 1, 300, 599}) {
            Rect w = full.toWindow({x, y, x + 1, y + 1});
            ASSERT_FALSE(w.empty());
            ASSERT_EQ(full.toGame(w.left, w.top), (Point{x, y}));
            ASSERT_EQ(full.toGame(w.right - 1, w.bottom - 1), (Point{x, y}));
        }
    EXPECT_EQ(full.toGame(0, 540), (Point{0, 300}));
    EXPECT_EQ(full.toGame(1919, 540), (Point{799, 300}));
}
