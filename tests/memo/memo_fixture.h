#pragma once
// The whole program for the end-of-shift screens: a program folder whose hiscore.dat is a copy
// of its own (the shipped one stays untouched) and whose grf folder can be changed file by file,
// with helpers to start a shift and to run the clock.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/shift_settings.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"
#include "program_fixture.h"
#include "radar/radar.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "support/util.h"

// The first two planes of the shift in the air on one cell at 3000 ft, heading apart: the next
// step finds them there and ends the shift in a collision.
inline void twoPlanesOnOneCell() {
    for (int i = 0; i < 2; ++i) {
        Plane& p = airspace.planes[size_t(i)];
        p.inPlay = 1;
        p.startTime = 1;
        p.state = AIRBORNE;
        p.originKind = FROM_EDGE;
        p.leg = 0;
        p.legCount = 1;
        p.legs[0] = RouteLeg{24, 24, 3, 90 * i, 1, -1, 0};
    }
}

struct MemoFixture : ProgramFixture {
    void SetUp() override {
        ProgramFixture::SetUp();
        running = paused = 0;
        fs::remove(folder / "hiscore.dat");
        fs::copy_file(fs::path(QV_GAME_DIR) / "hiscore.dat", folder / "hiscore.dat");
        fs::remove(folder / "grf");
        fs::create_directories(folder / "grf");
        for (const auto& e : fs::directory_iterator(fs::path(QV_GAME_DIR) / "grf"))
            fs::create_symlink(e.path(), folder / "grf" / e.path().filename());
        plat::clearPlayedPieces();
        plat::clearPlayedSounds();
    }

    // Puts `bytes` in place of a shipped picture or video.
    void replaceGrf(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::remove(folder / "grf" / name);
        std::ofstream(folder / "grf" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::vector<uint8_t> hiscoreBytes() const {
        std::ifstream in(folder / "hiscore.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes the screen as `name` into QV_LOOK_DIR when that is set.
    static void look(const std::string& name) {
        if (const char* dir = std::getenv("QV_LOOK_DIR")) headless::saveScreenPng(std::string(dir) + "/" + name);
    }

    // A shift on the airport as the New Game command would start it.
    static void startShift(const char* apt, const char* controller) {
        airspace.settings = shiftSettings();
        ASSERT_TRUE(loadAirport(airspace, dataPath(apt)));
        std::strcpy(airspace.controllerName, controller);
        resetClock();
        newShift(airspace, SKILL_EASY);
        running = 1;
        shiftHooks().rebuildRadar();
    }

    // One game second as the clock runs it (a tick needs more than 400 ms).
    static void gameSecond() {
        plat::advanceClock(401);
        advanceGameTime();
    }

    // True when a one-shot sound of the file's length and first bytes played.
    static bool soundPlayed(const std::string& relative) {
        std::ifstream in(std::string(QV_GAME_DIR) + "/" + relative, std::ios::binary);
        std::vector<uint8_t> want{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const plat::PlayedSound& s : plat::playedSounds())
            if (s.samples == want) return true;
        return false;
    }
};
