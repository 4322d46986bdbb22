#include "app/startup.h"

#include <cstdio>
#include <cstring>

#include "app/game.h"
#include "app/hear_command.h"
#include "app/instance.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/screen.h"
#include "app/splash.h"
#include "control/control_panel.h"
#include "displays/clock.h"
#include "displays/flight_panel.h"
#include "displays/lamps.h"
#include "displays/press_release.h"
#include "displays/ticker.h"
#include "media/high_score_video.h"
#include "media/music.h"
#include "media/sound.h"
#include "radar/radar.h"
#include "platform/windows/clock.h"
#include "platform/windows/signals.h"
#include "platform/windows/window.h"
#include "sim/traffic.h"
#include "support/messages.h"
#include "support/random.h"
#include "support/util.h"

std::string iniPath;
bool skipSplash = false;

namespace {

bool guardTaken = false;

void chooseResolution() {
    if (Resolution == 2) {
        screenWidth = 800, screenHeight = 600;
    } else if (Resolution == 3) {
        screenWidth = 1024, screenHeight = 768;
    } else if (desktopWidth >= 1024) {
        screenWidth = 1024, screenHeight = 768, Resolution = 3;
    } else {
        screenWidth = 800, screenHeight = 600, Resolution = 2;
    }
}

const char* const usage =
    "Usage: quorvan [/NOSPLASH | --nosplash]\n"
    "An air-traffic-control game: keep the planes of your terminal area apart, land the\n"
    "arrivals, clear the departures and send the overflights out at 10,000 ft.\n"
    "\n"
    "  /NOSPLASH, --nosplash  start without the opening splash screen\n"
    "  --hear FILE.wav [--airport FILE.apt]\n"
    "                         hear one spoken order and print it, without a screen\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and exit\n"
    "\n"
    "Options are kept in quorvan.ini beside the executable, high scores in hiscore.dat.\n";

// A start that cannot go on: why on standard error (what failed has said what it knows),
// then shut-down, and an exit code that says so.
bool failStart(const char* why, int& exitCode) {
    if (why) std::fprintf(stderr, "Quorvan: the game cannot start: %s\n", why);
    shutDown();
    exitCode = START_FAILED;
    return false;
}

}  // namespace

bool startUp(const StartOptions& options, int& exitCode) {
    exitCode = 0;
    if (!takeInstanceGuard()) return false;
    guardTaken = true;
    // From here a SIGTERM, SIGINT or SIGHUP ends the game through its loops, options written.
    wm::catchQuitSignals();

    std::string exe = options.exePath.empty() ? executablePath(nullptr) : options.exePath;
    iniPath = iniPathFor(exe);
    programFolder = folderOf(exe);
    readOptions(iniPath);

    if (!display::openDisplay(options.backend)) return failStart(nullptr, exitCode);  // the display said why
    desktopWidth = display::desktopSize().width;
    desktopHeight = display::desktopSize().height;
    chooseResolution();

    // The opening show slides away a picture of the desktop as it was before the game
    // appeared, so it is taken now, before the first window; the show itself covers the
    // whole desktop, and the game screen takes its own size when it is set up.
    skipSplash = wantsNoSplash(options.commandLine);
    if (!skipSplash) keepDesktopPicture();

    // The screen comes first, so that every message of the start (the sound system's too)
    // is shown to the player in a window, not only on a terminal.
    const bool screenMade = skipSplash ? display::initDisplay(screenWidth, screenHeight, Windowed == 0)
                                       : display::initDisplay(desktopWidth, desktopHeight, true);
    if (!screenMade) {
        showNumberedMessage(2, MB_OK | MB_ICONERROR);
        return failStart("the game's screen could not be made", exitCode);
    }
    if (!createMainWindow()) return failStart("the main window or its sound system could not be made", exitCode);
    // A clock that is not reset when the program starts, so that shifts differ from launch to launch.
    seedRandom(plat::bootClockMs() & 0xFFFF);
    // The displays put their own idle tasks in place as they are made; the simulation's
    // is there from the start (it does nothing while no shift runs).
    static_assert(SIMULATION_NEVER == IDLE_NEVER);
    setIdleTask(IDLE_SIMULATION, simulationTask, simulationDue);
    // The screen's child displays, in the order the set-up makes them.
    registerTicker();
    registerClockAndScope();
    registerFlightPanel();
    registerControlPanel();
    registerLamps();
    registerRadarDisplay();
    registerPressRelease();
    registerHighScoreVideo();
    // The radar's frame keeps the radio line moving and refreshes the scope's dots.
    radarTickerStep = tickerStep;
    radarScopeDots = computeScopeDots;

    // "/NOSPLASH" builds the screen at once; otherwise the splash does when it goes.
    if (skipSplash) {
        wm::postMessage(mainWindow, UM_SETUP_SCREEN);
        return true;
    }
    splashNotifyWindow = mainWindow;
    if (!startSplash()) return failStart("the opening show could not start", exitCode);
    return true;
}

void shutDown() {
    writeOptions(iniPath);
    setIdleTask(IDLE_SIMULATION, nullptr);
    if (mainWindow && wm::isWindow(mainWindow)) wm::destroyWindow(mainWindow);
    mainWindow = 0;
    releaseSplash();
    releaseScreen();
    releaseMainWindow();
    shutDownMusic();
    shutDownSound();
    display::closeDisplay();
    if (guardTaken) releaseInstanceGuard();
    guardTaken = false;
    wm::releaseQuitSignals();
}

int quorvanMain(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    if (commandLine == "--help" || commandLine == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (commandLine == "--version") {
        std::printf("quorvan %s\n", QV_VERSION);
        return 0;
    }

    if (argc > 1 && std::strcmp(argv[1], "--hear") == 0) return hearCommand(argc, argv);

    StartOptions options;
    options.exePath = executablePath(argc > 0 ? argv[0] : nullptr);
    options.commandLine = commandLine;
    int code = 0;
    if (!startUp(options, code)) return code;
    code = runMessageLoop();
    shutDown();
    return code;
}
