#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <algorithm>

#include "app/attract.h"
#include "app/game.h"
#include "app/hear_command.h"
#include "app/instance.h"
#include "app/loop.h"
#include "app/main_window.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/replay.h"
#include "app/screen.h"
#include "app/splash.h"
#include "app/spoken_orders.h"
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
#include "platform/sound/capture.h"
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

// Takes "--demo" (or "/DEMO") out of the command line; true when it was there.
bool takeDemoFlag(std::string& commandLine) {
    std::string rest;
    bool found = false;
    size_t at = 0;
    while (at < commandLine.size()) {
        const size_t end = std::min(commandLine.find(' ', at), commandLine.size());
        const std::string word = commandLine.substr(at, end - at);
        if (strcasecmp(word.c_str(), "--demo") == 0 || strcasecmp(word.c_str(), "/DEMO") == 0) found = true;
        else if (!word.empty()) rest += (rest.empty() ? "" : " ") + word;
        at = end + 1;
    }
    commandLine = rest;
    return found;
}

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
    programFolder = findDataFolder(folderOf(exe), options.dataFolder);
    playerFiles = placePlayerFiles(exe, programFolder);
    iniPath = playerFiles.options;
    readOptions(iniPath);
    setWindowedForRun(options.windowed);

    if (!display::openDisplay(options.backend)) return failStart(nullptr, exitCode);  // the display said why
    desktopWidth = display::desktopSize().width;
    desktopHeight = display::desktopSize().height;
    chooseResolution();

    // The opening show slides away a picture of the desktop as it was before the game
    // appeared, so it is taken now, before the first window; the show itself covers the
    // whole desktop, and the game screen takes its own size when it is set up.
    std::string commandLine = options.commandLine;
    const bool demo = takeDemoFlag(commandLine);
    // "--replay FILE" plays a shift log once the screen is up; the show would only delay it.
    const std::string replayFlag = "--replay ";
    const bool replaying = commandLine.rfind(replayFlag, 0) == 0;
    prepareStartCheck(replaying ? commandLine.substr(replayFlag.size()) : std::string());
    skipSplash = replaying || options.noSplash || wantsNoSplash(commandLine);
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
    // Said once, so that the player knows before changing anything.
    if (const std::string warning = unwritableWarning(playerFiles); !warning.empty())
        showMessage(warning, MB_OK | MB_ICONWARNING);
    // A clock that is not reset when the program starts, so that shifts differ from launch to launch.
    seedRandom(plat::bootClockMs() & 0xFFFF);
    // The displays put their own idle tasks in place as they are made; the simulation's
    // is there from the start (it does nothing while no shift runs).
    // (Its task also gives the demo's controller its turn and watches the idle screen.)
    setUpAttractMode(demo);
    // The screen's child displays, in the order the set-up makes them.
    registerTicker();
    registerClockAndScope();
    registerFlightPanel();
    registerControlPanel();
    registerLamps();
    registerRadarDisplay();
    // The microphone is opened once; without one the spoken orders' item says so.
    plat::openCapture();
    setUpSpokenOrders();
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
    shutDownSpokenOrders();
    plat::closeCapture();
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
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    // One spoken order heard from a file, without a screen: its own small command line.
    if (argc > 1 && std::strcmp(argv[1], "--hear") == 0) return hearCommand(argc, argv);
    const CommandLine line = parseCommandLine(args);
    if (!line.error.empty()) {
        std::fprintf(stderr, "quorvan: %s\n\n%s", line.error.c_str(), usageText);
        return USAGE_ERROR;
    }
    if (line.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("quorvan %s\n", QV_VERSION);
        return 0;
    }
    if (!line.dataFolder.empty() && !holdsGameData(line.dataFolder)) {
        std::fprintf(stderr, "quorvan: %s holds no game data (no apt folder)\n", line.dataFolder.c_str());
        return USAGE_ERROR;
    }

    StartOptions options;
    options.exePath = executablePath(argc > 0 ? argv[0] : nullptr);
    for (const std::string& a : args) options.commandLine += (options.commandLine.empty() ? "" : " ") + a;
    options.noSplash = line.noSplash;
    options.windowed = line.windowed;
    // The game never changes folder, but a relative --data is taken from where it started.
    if (char* real = line.dataFolder.empty() ? nullptr : ::realpath(line.dataFolder.c_str(), nullptr)) {
        options.dataFolder = real;
        std::free(real);
    }
    int code = 0;
    if (!startUp(options, code)) return code;
    code = runMessageLoop();
    shutDown();
    return code;
}
