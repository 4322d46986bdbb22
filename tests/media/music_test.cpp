/*
 * Builds Standard MIDI Files in memory and checks two layers with them: the length computed from a
 * file's tempo map, and the player that starts, loops and ends a piece by that length. The
 * builders nest, events into a track and tracks into a file, so a test spells out just what it
 * varies. The player tests write such files into the fixture's folder, start them through
 * playMusic and step a virtual clock while pumping window messages, because the end of a piece
 * arrives as a message. What was started is then read from the log of played pieces, which set-up
 * empties last.
 */
#include <gtest/gtest.h>

#include "media/music.h"
#include "media_fixture.h"
#include "platform/windows/display.h"
#include "platform/sound/music.h"
#include "platform/windows/window.h"

namespace {

// A small Standard MIDI File writer: tracks of (delta, event bytes).
struct Event {
    uint32_t delta;
    std::vector<uint8_t> bytes;
};
// Splits the value into groups of seven bits, lowest first, then writes them in reverse so the
// highest comes first; bit 7 marks every byte but the last. 480 is stored as 0x60, 0x83 and
// written as 0x83 0x60. Four bytes hold 28 bits, so v must not exceed 0x0FFFFFFF.
void putVlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    int n = 0;
    b[n++] = v & 0x7F;
    while (v >>= 7) b[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
    while (n) out.push_back(b[--n]);
}
// The track length is big-endian and counts the end marker when there is one, so it can be written
// only after the body is complete. Passing false for endMarker leaves a track that simply stops
// after its last event.
std::vector<uint8_t> track(const std::vector<Event>& events, bool endMarker = true) {
    std::vector<uint8_t> body;
    for (const Event& e : events) {
        putVlq(body, e.delta);
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    if (endMarker) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(body.size() >> s));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
// The format and the number of tracks each go into the low byte of a two-byte field, so both must
// stay below 256. The division keeps both bytes because an SMPTE division needs the high one.
std::vector<uint8_t> smf(int format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format), 0,
                                static_cast<uint8_t>(tracks.size()), static_cast<uint8_t>(division >> 8),
                                static_cast<uint8_t>(division)};
    for (const auto& t : tracks) out.insert(out.end(), t.begin(), t.end());
    return out;
}
// The tempo is microseconds per quarter note in three bytes: 500000 becomes 07 A1 20, which is 120
// beats a minute. Values above 0xFFFFFF would lose their top bits.
Event tempo(uint32_t delta, uint32_t us) {
    return {delta, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}};
}
Event on(uint32_t delta) { return {delta, {0x90, 60, 100}}; }
Event off(uint32_t delta) { return {delta, {0x80, 60, 0}}; }
// A piece of one note `ms` long at 480 ticks a quarter and 120 beats a minute (1 tick = 1.0417 ms).
std::vector<uint8_t> pieceOf(uint32_t quarterNotes) {
    return smf(0, 480, {track({tempo(0, 500000), on(0), off(480 * quarterNotes)})});
}

// Returns -1 for a rejected file, which no real length can equal, so a valid file of length 0
// stays distinct from a bad one.
double lengthOf(const std::vector<uint8_t>& file) {
    plat::MidiTiming t = plat::readMidiTiming(file.data(), file.size());
    return t.valid ? t.lengthMs : -1;
}

TEST(MidiTiming, FollowsTheTempoMapOfTheFile) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        double ms;
    };
    // Worked lengths: the tempo change gives 480 ticks at 500 ms a quarter plus 480 at 250 ms, 750
    // in all. In format 1 the tempo track governs the other track, so 960 ticks take 2000 ms.
    // Division 0xE728 is -25 and 40, hence 1000 ticks a second whatever the tempo. In format 2 the
    // lengths add up, and the second track's tempo does not reach back into the first: 500 + 1000.
    const Case cases[] = {
        {"two beats at 120", pieceOf(2), 1000},
        {"no tempo: 120 a minute", smf(0, 96, {track({on(0), off(192)})}), 1000},
        {"tempo halves after one beat", smf(0, 480, {track({tempo(0, 500000), on(0), tempo(480, 250000), off(480)})}),
         750},
        {"format 1: tempo track, longer note track",
         smf(1, 480, {track({tempo(0, 1000000)}), track({on(0), off(960)})}), 2000},
        {"running status", smf(0, 480, {track({on(0), {480, {60, 0}}, {480, {62, 0}}})}), 1000},
        {"sysex and other meta events count", smf(0, 480, {track({{0, {0xF0, 0x02, 0x7E, 0xF7}},
                                                                 {960, {0xFF, 0x01, 0x02, 'h', 'i'}}})}),
         1000},
        {"SMPTE 25 frames of 40 ticks", smf(0, 0xE728, {track({on(0), off(1500)})}), 1500},
        {"format 2 tracks follow each other",
         smf(2, 480, {track({on(0), off(480)}), track({tempo(0, 1000000), on(0), off(480)})}), 1500},
        {"a track without its end marker", smf(0, 480, {track({on(0), off(960)}, false)}), 1000},
    };
    for (const Case& c : cases) EXPECT_NEAR(lengthOf(c.file), c.ms, 0.01) << c.what;
}

TEST(MidiTiming, RejectsWhatIsNoStandardMidiFile) {
    std::vector<uint8_t> cut = pieceOf(2);
    // Cuts into the end marker, so the track header promises three more bytes than the file has.
    cut.resize(cut.size() - 3);
    // The first event begins with a data byte, and there is no earlier status for it to run on.
    std::vector<uint8_t> noStatus = smf(0, 480, {track({{0, {60, 100}}})});
    std::vector<uint8_t> longVlq = smf(0, 480, {track({{0, {0x90, 60, 100}}})});
    longVlq.insert(longVlq.end() - 4, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F});  // a five-byte delta
    // Byte 21 is the low byte of the track length: 14 bytes of file header, four of tag, then the
    // length in 18 to 21. Adding 5 makes it cover the inserted bytes.
    longVlq[21] = static_cast<uint8_t>(longVlq[21] + 5);
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}, cut, noStatus, longVlq,
        smf(0, 0, {track({on(0), off(10)})}), smf(0, 480, {}),
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(lengthOf(bad[i]), -1) << i;
}

class MusicTest : public MediaFixture {
protected:
    // The base set-up comes first because it makes the folder the pieces are written to. The music
    // window is a child of main, so main must exist before initMusic.
    void SetUp() override {
        MediaFixture::SetUp();
        wm::backend::resetAll();
        ASSERT_TRUE(display::openDisplay(display::Backend::Headless));
        plat::useVirtualClock(5000);
        ASSERT_TRUE(initSound());
        wm::registerClass({"TestMain", wm::defaultWindowProc, nullptr, false});
        main = wm::createWindow("TestMain", "Quorvan", wm::WS_POPUP, Rect{0, 0, 800, 600});
        ASSERT_NE(main, 0);
        ASSERT_TRUE(initMusic(main));
        writeFile("mci/idle.mci", pieceOf(2));  // 1000 ms
        writeFile("mci/game.mci", pieceOf(3));  // 1500 ms
        plat::clearPlayedPieces();
    }
    void TearDown() override {
        // A test may have destroyed the main window already, and a set-up that failed early never
        // made one. The base class goes last, as it closes the audio and deletes the folder.
        if (wm::isWindow(main)) wm::destroyWindow(main);
        shutDownMusic();
        wm::backend::resetAll();
        MediaFixture::TearDown();
    }
    // Moves the clock a millisecond at a time, handling every message due.
    void runFor(uint32_t ms) {
        // Pumps ms + 1 times but advances ms times, so messages due at the very last millisecond
        // are handled before it returns. Without that final pass, runFor(999) followed by
        // runFor(1) would miss an end at 1000.
        for (uint32_t i = 0; i <= ms; ++i) {
            wm::Message m;
            while (wm::peekMessage(m, wm::PM_REMOVE)) wm::dispatchMessage(m);
            if (i < ms) plat::advanceClock(1);
        }
    }
    const std::vector<plat::PlayedPiece>& pieces() { return plat::playedPieces(); }
    wm::WindowId main = 0;
};

TEST_F(MusicTest, TheHiddenMusicWindowIsChild513OfTheMainWindow) {
    EXPECT_EQ(wm::childById(main, 513), musicWindow);
    EXPECT_EQ(wm::classNameOf(musicWindow), "Vesk_MIDI");
    EXPECT_EQ(wm::windowText(musicWindow), "Vesk_MIDI");
    EXPECT_FALSE(wm::isWindowVisible(musicWindow));
    EXPECT_TRUE(wm::rectInParent(musicWindow).empty());
}

TEST_F(MusicTest, ALoopedPieceStartsAgainTheMomentItEnds) {
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    uint32_t start = plat::clockMs();
    runFor(999);
    EXPECT_EQ(pieces().size(), 1u);
    runFor(1);
    ASSERT_EQ(pieces().size(), 2u);
    EXPECT_EQ(pieces()[1].startMs, start + 1000);
    EXPECT_EQ(pieces()[1].path, dir.string() + "/mci/idle.mci");
    // Two more seams, at 2000 and 3000 ms after the start, bring the count from two to four.
    runFor(2000);
    EXPECT_EQ(pieces().size(), 4u);
    EXPECT_TRUE(isMusicPlaying());
}

TEST_F(MusicTest, APiecePlayedOnceEndsInSilence) {
    ASSERT_TRUE(playMusic("mci/game.mci", 0));
    runFor(1499);
    EXPECT_TRUE(isMusicPlaying());
    runFor(1);
    EXPECT_FALSE(isMusicPlaying());
    runFor(3000);
    EXPECT_EQ(pieces().size(), 1u);
}

TEST_F(MusicTest, ANoticeForAStoppedAndReplacedPieceIsIgnored) {
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    // Notices are told apart by device id, so the id is kept before the next playMusic replaces
    // it.
    plat::MidiId old = pieceDevice;
    runFor(400);
    stopMusic();
    ASSERT_TRUE(playMusic("mci/game.mci", 0));
    plat::MidiId current = pieceDevice;
    // The old piece's end, late, and the abort notice its closing sent.
    wm::postMessage(musicWindow, plat::MM_MCINOTIFY, plat::MCI_NOTIFY_SUCCESSFUL, old);
    // Stays within the 1500 ms of the new piece, so if it stopped here, the stale notice would be
    // the cause.
    runFor(1000);
    EXPECT_EQ(pieceDevice, current);
    EXPECT_TRUE(isMusicPlaying());
    EXPECT_EQ(pieces().size(), 2u);
    // Only a notice that the current piece ended counts.
    wm::sendMessage(musicWindow, plat::MM_MCINOTIFY, plat::MCI_NOTIFY_ABORTED, current);
    EXPECT_TRUE(isMusicPlaying());
    // Completes the 1500 ms. The replaced piece was looped and this one is not, so a third entry
    // would mean the old loop setting had survived.
    runFor(500);
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_EQ(pieces().size(), 2u);
}

TEST_F(MusicTest, WithMusicOffNothingEverPlays) {
    Music = 0;
    EXPECT_FALSE(playMusic("mci/idle.mci", 1));
    // The option handler must respect the switch as well, not just playMusic.
    musicOptionChanged(false);
    runFor(100);
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_TRUE(pieces().empty());
}

TEST_F(MusicTest, TheMusicSwitchStopsOrPlaysThePieceOfTheMoment) {
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    Music = 0;
    musicOptionChanged(true);
    EXPECT_FALSE(isMusicPlaying());
    Music = 1;
    // The argument picks the piece: true starts game.mci, false idle.mci. With Music at 0 the same
    // call stops what is playing.
    musicOptionChanged(true);
    ASSERT_EQ(pieces().size(), 2u);
    EXPECT_NE(pieces()[1].path.find("mci/game.mci"), std::string::npos);
    EXPECT_EQ(loopFlag, 0);
    musicOptionChanged(false);
    EXPECT_NE(pieces()[2].path.find("mci/idle.mci"), std::string::npos);
    runFor(1000);
    EXPECT_FALSE(isMusicPlaying());  // once, not looped
}

TEST_F(MusicTest, AMissingOrBrokenPieceFailsQuietly) {
    // Six bytes, too short for a header; splash.mci below does not exist at all. Neither failure
    // may raise a message.
    writeFile("mci/faa.mci", {'M', 'T', 'h', 'd', 1, 2});
    EXPECT_FALSE(playMusic("mci/faa.mci", 0));
    EXPECT_FALSE(playMusic("mci/splash.mci", 0));
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MusicTest, DestroyingTheMusicWindowStopsTheMusic) {
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    wm::destroyWindow(main);
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_EQ(musicWindow, 0);
    // Twice the length of the looped piece, so a restart that outlived its window would show up in
    // the log.
    runFor(2000);
    EXPECT_EQ(pieces().size(), 1u);
}

// A piece whose end would come at once is not played at all, so a looped one is not opened
// again and again: no length, and lengths past 2^31 ms (and past 2^32, which would wrap).
TEST_F(MusicTest, APieceThatWouldEndAtOnceIsNotPlayed) {
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        double lengthMs;
    } cases[] = {
        {"no events", smf(0, 480, {track({})}), 0},
        {"one note of no length", smf(0, 480, {track({on(0), off(0)})}), 0},
        // 2^28 - 1 ticks at the slowest tempo: about 9.3 million seconds.
        {"past 2^32 ms", smf(0, 480, {track({tempo(0, 0xFFFFFF), on(0), off(0x0FFFFFFF)})}),
         0x0FFFFFFF * double(0xFFFFFF) / 480 / 1000},
        // 2^31 ms and a little: 2^31 + 2 ms at 1 ms a tick (tempo 480000 us for 480 ticks).
        {"just past 2^31 ms", smf(0, 480, {track({tempo(0, 480000), on(0), off(0x0FFFFFFF), off(0x0FFFFFFF),
                                                  off(0x0FFFFFFF), off(0x0FFFFFFF), off(0x0FFFFFFF),
                                                  off(0x0FFFFFFF), off(0x0FFFFFFF), off(0x0FFFFFFF), off(10)})}),
         8.0 * 0x0FFFFFFF + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The timing reader accepts these files and reports their true length; it is playMusic
        // that must refuse them. A delta holds at most 2^28 - 1 ticks, which is why the last case
        // needs eight of them.
        EXPECT_NEAR(lengthOf(c.file), c.lengthMs, 1);
        writeFile("mci/idle.mci", c.file);
        plat::clearPlayedPieces();
        EXPECT_FALSE(playMusic("mci/idle.mci", 1));
        runFor(50);
        EXPECT_FALSE(isMusicPlaying());
        EXPECT_TRUE(pieces().empty());
    }
    // A piece of one millisecond still plays, and loops once a millisecond at most.
    writeFile("mci/idle.mci", smf(0, 480, {track({tempo(0, 480000), on(0), off(1)})}));
    ASSERT_TRUE(playMusic("mci/idle.mci", 1));
    runFor(10);
    // The first start plus one restart at each of the ten milliseconds.
    EXPECT_EQ(pieces().size(), 11u);
}

}  // namespace
