// The opening show, run as the whole program under the headless backend: the still phase, the
// slide on the virtual clock, the scroll sound, the fade music, the clicks, the five beeps and
// the one UM_SETUP_SCREEN that builds the game screen.
#include <memory>

#include "program_fixture.h"

#include "app/gfx/image.h"
#include "app/screen.h"
#include "app/splash.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/sound/audio.h"
#include "platform/sound/beep.h"
#include "platform/windows/clock.h"

namespace {

std::vector<uint8_t> fileBytes(const std::string& relative) {
    std::ifstream in(fs::path(QV_GAME_DIR) / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How long the shipped fade music lasts.
double fadeLengthMs() {
    const std::vector<uint8_t> bytes = fileBytes("mci/fade.mci");
    return plat::readMidiTiming(bytes.data(), bytes.size()).lengthMs;
}

// The top-left pixel of the shipped splash picture.
Pixel pictureCorner() {
    RgbImage image;
    Bitmap bitmap;
    if (readImageFile(image, (fs::path(QV_GAME_DIR) / "grf/splash.grf").string(), plat::IMAGE_PNG) != 0 ||
        imageToBitmap(image, bitmap) != 0) {
        freeImage(image);
        return Pixel(0xFFFFFFFF);
    }
    freeImage(image);
    return bitmap.at(0, 0);
}

constexpr uint32_t GIVE_UP_MS = 200000;  // a show still running then has hung
constexpr uint32_t SCROLL_MS = 20000;    // the shipped snd/scroll.snd: 160020 samples

struct SplashShow : ProgramFixture {
    // Something done at a time after the show started (the slide armed).
    struct Event {
        uint32_t atMs;
        std::function<void()> act;
    };
    std::vector<Event> plan;
    size_t nextEvent = 0;
    // Called once the windows exist, before the show starts.
    std::function<void()> beforeShow;
    // Called at every wait while the show runs (its windows are there).
    std::function<void()> probe;

    uint32_t runStart = 0;
    bool showStarted = false;
    uint32_t showStart = 0;  // the clock when the slide was seen armed
    int setupScreens = 0;
    std::vector<std::pair<uint32_t, int>> slideTops;  // (ms into the show, top of the slide)
    std::vector<uint32_t> beeps;                      // ms into the show
    uint32_t screenUpAt = 0;                          // ms into the show, 0 while it is not up
    std::vector<plat::PlayedSound> sounds;            // what played in the run
    std::vector<plat::PlayedPiece> pieces;

    uint32_t sinceShow() const { return plat::clockMs() - showStart; }

    void watchWait() {
        if (!showStarted && slideArmed) {
            showStarted = true;
            showStart = plat::clockMs();
        }
        if (showStarted && slideWindow) slideTops.push_back({sinceShow(), wm::windowRect(slideWindow).top});
        if (showStarted && (slideWindow || splashWindow) && probe) probe();
        while (showStarted && nextEvent < plan.size() && sinceShow() >= plan[nextEvent].atMs) plan[nextEvent++].act();
        if (screenIsUp() && !screenUpAt) screenUpAt = showStarted ? sinceShow() : 1;
        // A second of play after the screen is up, so that a second UM_SETUP_SCREEN would be seen;
        // time passes even while the idle screen has nothing due.
        if (screenUpAt) plat::advanceClock(10);
        if ((screenUpAt && sinceShow() >= screenUpAt + 1000) || plat::clockMs() - runStart > GIVE_UP_MS)
            wm::postQuit(plat::clockMs() - runStart > GIVE_UP_MS ? 99 : 0);
    }

    // The whole program started without "/NOSPLASH"; its exit code.
    int runShow(const std::string& commandLine = "") {
        // The headless display would switch to the virtual clock itself, but only once started.
        if (!plat::clockIsVirtual()) plat::useVirtualClock(0);
        runStart = plat::clockMs();
        plat::clearPlayedPieces();
        wm::setBeepPlayer([this](unsigned, const std::vector<uint8_t>&) { beeps.push_back(sinceShow()); });
        headless::setWaitHook([this] { watchWait(); });
        StartOptions options;
        options.backend = display::Backend::Headless;
        options.exePath = (folder / "quorvan").string();
        options.commandLine = commandLine;
        int code = 0;
        const bool started = startUp(options, code);
        wm::setBeepPlayer(nullptr);
        if (!started) return code;
        setMessageSink([this](const std::string& text, unsigned) {
            shown.push_back(text);
            return int(IDOK);
        });
        auto base = std::make_shared<wm::WindowProc>();
        *base = wm::setWindowProc(mainWindow, [this, base](wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
            if (msg == UM_SETUP_SCREEN) ++setupScreens;
            return wm::callWindowProc(*base, w, msg, wp, lp);
        });
        wm::setBeepPlayer([this](unsigned, const std::vector<uint8_t>&) { beeps.push_back(sinceShow()); });
        if (beforeShow) beforeShow();
        code = runMessageLoop();
        sounds = plat::playedSounds();  // shut-down closes the mixer, which forgets them
        pieces = plat::playedPieces();
        shutDown();
        wm::setBeepPlayer(nullptr);
        wm::backend::resetAll();
        return code;
    }

    // When the shipped sound file `relative` started, in ms into the show (-1: never).
    long soundStart(const std::string& relative) const {
        const std::vector<uint8_t> bytes = fileBytes(relative);
        for (const plat::PlayedSound& s : sounds)
            if (s.samples == bytes) return long(s.startMs - showStart);
        return -1;
    }
    // When a piece whose path ends with `tail` started, in ms into the show (-1: never).
    long pieceStart(const std::string& tail) const {
        for (const plat::PlayedPiece& p : pieces)
            if (p.path.size() >= tail.size() && p.path.compare(p.path.size() - tail.size(), tail.size(), tail) == 0)
                return long(p.startMs - showStart);
        return -1;
    }

    // The top of the slide at its last sighting.
    int lastSlideTop() const { return slideTops.empty() ? -1 : slideTops.back().second; }
    // When the slide first stood below the top of the screen.
    long firstMove() const {
        for (auto [ms, top] : slideTops)
            if (top > 0) return long(ms);
        return -1;
    }

    // Replaces one folder link of the program folder by a copy whose file `name` holds `bytes`
    // (an empty string: the file is left out).
    void replaceFile(const std::string& dir, const std::string& name, const std::string& bytes, bool leaveOut) {
        fs::remove(folder / dir);
        fs::create_directories(folder / dir);
        for (const auto& e : fs::directory_iterator(fs::path(QV_GAME_DIR) / dir))
            if (e.path().filename() != name) fs::create_symlink(e.path(), folder / dir / e.path().filename());
        if (!leaveOut) std::ofstream(folder / dir / name, std::ios::binary) << bytes;
    }

    void TearDown() override {
        wm::setBeepPlayer(nullptr);
        ProgramFixture::TearDown();
    }
};

// ---- The show at each desktop width, with the scroll sound (20 s) and the fade music ----

struct Desktop {
    int width, height;
    uint32_t stillMs;
};

struct SplashAtWidth : SplashShow, ::testing::WithParamInterface<Desktop> {};

TEST_P(SplashAtWidth, StillPhaseThenSlideUntilTheScrollSoundEndsThenFadeAndFiveBeeps) {
    const Desktop d = GetParam();
    headless::setDesktop(d.width, d.height);
    writeOptionsFile("Effects=1\nMusic=1\n");
    bool covered = true;          // the slide covered the whole screen throughout the still phase
    Pixel corner = 0;             // the screen where the picture's top-left lands, in the fade
    Pixel bottom = 0;             // the screen's bottom-left, in the fade
    long fadeSeen = -1;
    probe = [&] {
        if (sinceShow() < d.stillMs && (!slideWindow || wm::windowRect(slideWindow) != Rect{0, 0, d.width, d.height}))
            covered = false;
        if (isMusicPlaying() && fadeSeen < 0) fadeSeen = long(sinceShow());
        if (!isMusicPlaying()) return;
        corner = headless::screenPixel(std::abs(799 - d.width) / 2, std::abs(577 - d.height) / 2);
        bottom = headless::screenPixel(5, d.height - 5);
    };
    EXPECT_EQ(runShow(), 0);

    EXPECT_EQ(soundStart("snd/scroll.snd"), 0) << "the scroll sound starts the show";
    EXPECT_TRUE(covered);
    // The first step moves by nothing, the second uncovers the first pixel row.
    EXPECT_GE(firstMove(), long(d.stillMs) + 40);
    EXPECT_LE(firstMove(), long(d.stillMs) + 60);
    // One pixel every 20 ms on the virtual clock, for as long as the sound lasts.
    for (auto [ms, top] : slideTops) {
        if (ms > d.stillMs + 60 && ms < SCROLL_MS) {
            EXPECT_NEAR(top, int((ms - d.stillMs) / 20) - 1, 1) << "at " << ms;
        }
    }
    const int expectedStop = int((SCROLL_MS - d.stillMs) / 20) - 1;
    EXPECT_NEAR(lastSlideTop(), expectedStop, 2);
    EXPECT_GE(d.height - lastSlideTop(), 200) << "still tall enough to show the desktop's top";

    // The fade music after the sound, the beeps after the music, the screen after the beeps.
    const long fade = pieceStart("mci/fade.mci");
    ASSERT_GE(fade, long(SCROLL_MS));
    EXPECT_LE(fade, long(SCROLL_MS) + 50);
    EXPECT_GE(fadeSeen, fade);
    EXPECT_EQ(corner, pictureCorner());
    EXPECT_EQ(bottom, PLAIN_DESKTOP) << "the slide still shows the top of the desktop";
    ASSERT_EQ(beeps.size(), 5u);
    const uint32_t fadeEnd = uint32_t(fade) + uint32_t(fadeLengthMs());
    EXPECT_GE(beeps.front(), fadeEnd);
    for (size_t i = 1; i < beeps.size(); ++i) EXPECT_GT(beeps[i], beeps[i - 1]) << "one after the other";
    EXPECT_GE(screenUpAt, beeps.back());
    EXPECT_EQ(setupScreens, 1);
    EXPECT_EQ(slideWindow, 0);
    EXPECT_EQ(splashWindow, 0);
    EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Desktops, SplashAtWidth,
                         ::testing::Values(Desktop{1024, 768, 9000}, Desktop{800, 600, 13000}, Desktop{640, 480, 17000},
                                           Desktop{1280, 1024, 9000}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// ---- Effects 0: no still phase, the full slide, then the fade ----

TEST_P(SplashAtWidth, SilentShowSlidesAtOnceAllTheWayDown) {
    const Desktop d = GetParam();
    headless::setDesktop(d.width, d.height);
    writeOptionsFile("Effects=0\nMusic=1\n");
    Pixel strip = 1;
    probe = [&] {
        if (isMusicPlaying()) strip = headless::screenPixel(d.width / 2, d.height - 5);
    };
    EXPECT_EQ(runShow(), 0);
    EXPECT_EQ(soundStart("snd/scroll.snd"), -1) << "silent";
    EXPECT_LE(firstMove(), 60) << "no still phase";
    // H - 10 steps of 20 ms: the last one leaves an 11-pixel strip at the bottom, painted black.
    EXPECT_EQ(lastSlideTop(), d.height - 11);
    const long fade = pieceStart("mci/fade.mci");
    EXPECT_GE(fade, long(d.height - 10) * 20);
    EXPECT_LE(fade, long(d.height - 10) * 20 + 100);
    EXPECT_EQ(strip, Pixel(0));
    EXPECT_EQ(beeps.size(), 5u);
    EXPECT_EQ(setupScreens, 1);
}

// ---- Clicks ----

TEST_F(SplashShow, ClickInTheStillPhaseEndsTheShowAtOnce) {
    headless::setDesktop(1024, 768);
    writeOptionsFile("Effects=1\nMusic=1\n");
    bool soundCut = false;
    plan = {{3000, [] { headless::click(500, 400); }},
            {3001, [&] { soundCut = !isAnySoundPlaying(); }}};
    EXPECT_EQ(runShow(), 0);
    EXPECT_TRUE(soundCut) << "the scroll sound stops with the slide";
    EXPECT_EQ(lastSlideTop(), 0) << "it never moved";
    EXPECT_LE(screenUpAt, 3100u);
    EXPECT_EQ(pieceStart("mci/fade.mci"), -1);
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(setupScreens, 1);
    EXPECT_TRUE(wm::cursorShown()) << "the game screen has its pointer";
}

TEST_F(SplashShow, ClickBeforeTheShowIsArmedIsIgnored) {
    headless::setDesktop(1024, 768);
    writeOptionsFile("Effects=0\nMusic=0\n");
    bool slideStayed = false;
    beforeShow = [&] {
        // The windows exist, UM_SPLASH_SHOW waits in the queue: the slide is not armed yet.
        ASSERT_FALSE(slideArmed);
        wm::sendMessage(slideWindow, wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::packPoint(500, 400));
        slideStayed = slideWindow != 0 && wm::isWindow(slideWindow);
    };
    EXPECT_EQ(runShow(), 0);
    EXPECT_TRUE(slideStayed);
    EXPECT_EQ(lastSlideTop(), 768 - 11) << "the show ran to its end";
    // Music 0: the fade does not start and the beeps come at once.
    EXPECT_EQ(pieceStart("mci/fade.mci"), -1);
    EXPECT_EQ(beeps.size(), 5u);
    EXPECT_EQ(setupScreens, 1);
}

TEST_F(SplashShow, ClickOnThePictureDuringTheFadeClosesWithoutBeeps) {
    headless::setDesktop(1024, 768);
    writeOptionsFile("Effects=1\nMusic=1\n");
    bool musicCut = false;
    // The fade starts at 20 s; after its first 2 s the mouse is free and the picture takes the click.
    plan = {{22500, [] { headless::click(512, 300); }},
            {22501, [&] { musicCut = !isMusicPlaying() || piecePath != "mci/fade.mci"; }}};
    EXPECT_EQ(runShow(), 0);
    EXPECT_GE(pieceStart("mci/fade.mci"), long(SCROLL_MS));
    EXPECT_TRUE(musicCut);
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(slideWindow, 0);
    EXPECT_LE(screenUpAt, 22600u);
    EXPECT_EQ(setupScreens, 1);
}

// ---- Failures ----

TEST_F(SplashShow, AMissingFileEndsTheProgramWithoutAMessage) {
    for (auto [dir, name] : {std::pair{"grf", "splash.grf"}, {"snd", "scroll.snd"}, {"mci", "fade.mci"}}) {
        SCOPED_TRACE(name);
        replaceFile(dir, name, "", true);
        std::vector<std::string> said;
        setMessageSink([&](const std::string& text, unsigned) {
            said.push_back(text);
            return int(IDOK);
        });
        EXPECT_EQ(runShow(), START_FAILED);
        EXPECT_TRUE(said.empty());
        EXPECT_EQ(slideWindow, 0);
        EXPECT_EQ(splashWindow, 0);
        wm::backend::resetAll();
        fs::remove_all(folder / dir);
        fs::create_symlink(fs::path(QV_GAME_DIR) / dir, folder / dir);
    }
}

TEST_F(SplashShow, AnUnreadablePictureIsReportedAndTheShowGoesOnInBlack) {
    headless::setDesktop(1024, 768);
    writeOptionsFile("Effects=0\nMusic=1\n");
    replaceFile("grf", "splash.grf", "not a picture", false);
    Pixel centre = 1;
    probe = [&] {
        if (isMusicPlaying()) centre = headless::screenPixel(512, 300);
    };
    EXPECT_EQ(runShow(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], formatMessage(1, {std::string("grf/splash.grf")}));
    EXPECT_EQ(centre, Pixel(0));
    EXPECT_EQ(beeps.size(), 5u);
    EXPECT_EQ(setupScreens, 1);
}

TEST_F(SplashShow, TheDesktopsCloseButtonEndsTheProgramDuringTheShow) {
    headless::setDesktop(1024, 768);
    writeOptionsFile("Effects=1\nMusic=1\n");
    plan = {{4000, [] { headless::requestClose(); }}};
    const uint32_t before = plat::clockMs();
    EXPECT_EQ(runShow(), 0);
    EXPECT_LT(plat::clockMs() - before, 4000u + 1000u) << "ended soon after, not at the show's end";
    EXPECT_EQ(setupScreens, 0) << "no screen is built for a program that is ending";
    EXPECT_NE(optionsFileText().find("Effects=1"), std::string::npos) << "options written at exit";
}

}  // namespace
