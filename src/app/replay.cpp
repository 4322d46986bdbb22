#include "app/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/game.h"
#include "app/paths.h"
#include "app/replay_log.h"
#include "app/screen.h"
#include "app/startup.h"
#include "dialogs/new_game.h"
#include "displays/clock.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/windows/clock.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/outward.h"
#include "sim/traffic.h"
#include "support/messages.h"
#include "support/random.h"
#include "support/util.h"

namespace {

constexpr int TICKER_INFORMATION = 13;
constexpr int LAMPS_OUT = 3;

// The log of the shift being played.
struct Recorder {
    bool on = false;
    unsigned seed = 0;
    std::string text;
    int lastSeen = 0;  // the game time the simulation task last saw
    std::string ended;  // the whole log of the shift just ended, until the debrief takes it
};
Recorder recorder;

// The log being played back on the screen.
struct Playback {
    bool on = false;
    ShiftLog log;
    ShiftReplay replay;
    int speed = 1;
    // The game seconds added on top of the clock's own since the speed was last set.
    uint32_t speedSetAt = 0;
    int extraGiven = 0;
};
Playback playback;

std::string startReplayFile;
// Set once the start check has been posted, so it is posted a single time.
bool startCheckDone = false;

// The whole log written beside itself, then moved over the old one: a crash leaves either.
void saveLog() {
    const std::string path = lastShiftLogPath();
    const std::string temp = path + ".new";
    {
        // The inner block closes the stream before the rename. A failed open or flush returns
        // early and leaves the old log in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return;  // a folder that cannot be written keeps no log
        out << recorder.text;
        if (!out.flush()) return;
    }
    std::rename(temp.c_str(), path.c_str());
}

void record(LogEvent e) {
    if (!recorder.on) return;
    // Tells an event that came after the step of its own second from one that came before it: at t
    // = 30 it is 1 only if the step at 30 has already run.
    e.stepped = airspace.lastStepTime == e.t ? 1 : 0;
    recorder.text += logEventLine(e);
    saveLog();
}

bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

void refuse(const std::string& path, const LogError& error) {
    std::string where = error.line > 0 ? ", line " + std::to_string(error.line) : "";
    showMessage("The shift log " + path + " cannot be played" + where + ": " + error.what + ".",
                MB_OK | MB_ICONERROR);
}

// Checks that a log read from `path` can be played whole on this screen. False (message
// shown) when not.
bool checkLog(const std::string& path, const ShiftLog& log) {
    LogError error;
    if (log.settings.screenWidth != screenWidth) {
        refuse(path, LogError{4, "it was played at a screen " + std::to_string(log.settings.screenWidth) +
                                     " pixels wide"});
        return false;
    }
    Airspace check;
    if (!dryRunLog(log, dataPath("apt/" + log.airportFile), check, error)) {
        refuse(path, error);
        return false;
    }
    return true;
}

// Reads and checks a log for this screen. False (message shown) when it cannot be played.
bool readLog(const std::string& path, ShiftLog& log) {
    std::string text;
    LogError error;
    if (!readWhole(path, text)) {
        refuse(path, LogError{0, "it cannot be read"});
        return false;
    }
    if (!parseShiftLog(text, log, error)) {
        refuse(path, error);
        return false;
    }
    return checkLog(path, log);
}

// The screen as a new shift has it, for the shift now in the program's airspace.
void showShiftStarted() {
    shiftHooks().rebuildRadar();
    running = 1;
    setPaused(0);
    outward::setLamp(LAMPS_OUT);
}

// Ends a running shift first when the player agrees; false when not.
bool giveUpRunningShift() {
    if (!running) return true;
    // Asked only once the log has passed its checks, so an unplayable log does not cost the player
    // the running shift.
    if (showNumberedMessage(5, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL) return false;
    stopMusic();
    endShift();
    return true;
}

// The replay's extra game seconds at 2x..8x: the clock task brings one a tick (401 ms), the
// replay speed - 1 more in the same time, counted from when the speed was set so that a
// late pass makes them up.
constexpr uint32_t TICK_MS = 401;

int extraSecondsOwed() {
    if (playback.speed <= 1) return 0;
    const uint64_t since = plat::clockMs() - playback.speedSetAt;
    return int(since * uint64_t(playback.speed - 1) / TICK_MS) - playback.extraGiven;
}

// When the next extra second is owed, in ms from now (0: now).
uint32_t msUntilExtraSecond() {
    if (extraSecondsOwed() > 0) return 0;
    const uint64_t due = (uint64_t(playback.extraGiven + 1) * TICK_MS + uint64_t(playback.speed - 2)) /
                         uint64_t(playback.speed - 1);
    const uint64_t since = plat::clockMs() - playback.speedSetAt;
    return due > since ? uint32_t(due - since) : 0;
}

int playbackTask() {
    if (!running) {
        playback.on = false;
        return 0;
    }
    int owed = extraSecondsOwed();
    // A long stall (a dialog, a paused program) is not made up in one burst.
    if (owed > 2 * playback.speed) {
        playback.speedSetAt = plat::clockMs();
        playback.extraGiven = 0;
        owed = 1;
    }
    if (owed > 0 && !paused) {
        playback.extraGiven += owed;
        // The face changes every fifth second; the clock's own tick may land past it.
        if ((gameTime + owed) / 5 != gameTime / 5) clockShowTime();
        gameTime += owed;
    }
    playback.replay.playTo(gameTime, true, false);
    stripListCount = airspace.stripListCount;
    // A log that stops without the shift's end (the player quit) leaves the shift to the
    // player from there.
    if (!playback.replay.ended() && !playback.replay.eventsLeft() && playback.replay.expectedScore() < 0)
        playback.on = false;
    return 1;
}

// Plays a checked log on the screen, from its start or, silently up to game second `from`,
// from there; `name` is what the messages call it.
bool playLogOnScreen(const std::string& name, const ShiftLog& log, int from) {
    if (!giveUpRunningShift()) return false;
    recorder.on = false;
    recorder.ended.clear();
    LogError error;
    // Up to `from` the shift is played silently, as resume does, then shown from there.
    silentOutward = from > 0 ? 1 : 0;
    const bool started = startLoggedShift(airspace, log, dataPath("apt/" + log.airportFile), error);
    if (started) {
        playback.replay = ShiftReplay(airspace, log);
        if (from > 0) playback.replay.playTo(from, true, true);
    }
    silentOutward = 0;
    if (!started || playback.replay.ended()) {
        refuse(name, started ? LogError{0, "its shift has ended before " + formatMinSec(from)} : error);
        return false;
    }
    playback.log = log;
    playback.on = true;
    setReplaySpeed(1);
    if (from > 0) {
        outward::decodeAirportPicture(airspace.pictureBytes, airspace.pictureSize);
        gameTime = playback.replay.now();
        lastTickTime = int(plat::clockMs());  // the first second shown lasts a whole tick
    }
    showShiftStarted();
    if (from > 0) {
        stripListCount = airspace.stripListCount;
        outward::refreshFlightStrips();
        clockShowTime();
        outward::postTicker("Replay from " + formatMinSec(gameTime), TICKER_INFORMATION);
    } else {
        const int first = firstArrivalTime(airspace);
        outward::postTicker(formatMessage(31, {std::string(airspace.controllerName), long(first / 60), long(first % 60)}),
                            TICKER_INFORMATION);
    }
    stopAllSounds();
    playMusic("mci/game.mci", 1);
    return true;
}

}  // namespace

std::string lastShiftLogPath() {
    const std::string folder = folderOf(iniPath);
    // folderOf already ends in a slash; the doubled one is read as a single slash.
    return (folder.empty() ? std::string(".") : folder) + "/last.qvr";
}

void noteShiftSeed() { recorder.seed = gameRandom().state; }

void beginShiftLog() {
    playback.on = false;
    ShiftLog log;
    const std::string path = airspace.file.path;
    const size_t slash = path.find_last_of('/');
    log.airportFile = slash == std::string::npos ? path : path.substr(slash + 1);
    log.checksum = airportChecksum(airspace.file.data(), airspace.file.size);
    log.skill = gameSetup.skill;
    log.settings = airspace.settings;
    log.voices = outward::voiceCount();
    log.lastStep = airspace.lastStepTime;
    log.seed = recorder.seed;
    log.controllerName = std::string(airspace.controllerName, strnlen(airspace.controllerName, sizeof airspace.controllerName));
    recorder.text = shiftLogHeader(log);
    recorder.ended.clear();
    recorder.lastSeen = 0;
    recorder.on = true;
    saveLog();
}

void recordOrder(const Plane& plane, const RouteLeg& order) {
    // During a replay the orders come from the log and must not be logged again.
    if (playback.on || airspace.planes.empty()) return;
    const Plane* first = airspace.planes.data();
    // The log names a plane by its index, so only an element of airspace.planes can be recorded;
    // the third plane is written as 2.
    if (&plane < first || &plane >= first + airspace.planes.size()) return;
    LogEvent e;
    e.t = gameTime;
    e.kind = LogEvent::ORDER;
    e.plane = int(&plane - first);
    e.order = order;
    record(e);
}

void recordQuit() {
    if (!running || playback.on) return;
    LogEvent e;
    e.t = gameTime;
    // A log that ends in QUIT has no END, so startCheck offers to resume it.
    e.kind = LogEvent::QUIT;
    record(e);
}

int shiftTask() {
    if (!startCheckDone && screenIsUp() && mainWindow) {
        startCheckDone = true;
        wm::postMessage(mainWindow, wm::WM_COMMAND, wm::makeWParam(CMD_REPLAY_START_CHECK, 0), 0);
    }
    if (playback.on) return playbackTask();
    if (!running) return simulationTask();
    // Steps the clock jumped over (Space twice before a pass, or a tick after a jump) never ran.
    if (recorder.on) {
        for (int t = recorder.lastSeen / 15 * 15 + 15; t < gameTime; t += 15) {
            if (t <= recorder.lastSeen || t == airspace.lastStepTime) continue;
            LogEvent e;
            e.t = t;
            e.kind = LogEvent::NOSTEP;
            record(e);
        }
        recorder.lastSeen = gameTime;
    }
    const int busy = simulationTask();
    if (busy == 0 && recorder.on) {
        LogEvent e;
        e.t = gameTime;
        e.kind = LogEvent::END;
        e.score = airspace.score;
        record(e);
        recorder.on = false;
        recorder.ended = recorder.text;
    }
    return busy;
}

uint32_t shiftTaskDue() {
    if (!startCheckDone) return 50;
    if (!playback.on) return simulationDue();
    const uint32_t tick = msUntilGameTime(gameTime + 1);
    if (playback.speed <= 1 || paused) return tick;
    const uint32_t untilExtra = msUntilExtraSecond();
    return untilExtra < tick ? untilExtra : tick;
}

void prepareStartCheck(const std::string& replayFile) {
    startReplayFile = replayFile;
    startCheckDone = false;
}

void startCheck() {
    if (!startReplayFile.empty()) {
        const std::string path = startReplayFile;
        // Cleared before playing, so a later check does not start the same file again.
        startReplayFile.clear();
        replayShiftLog(path);
        return;
    }
    const std::string path = lastShiftLogPath();
    std::string text;
    ShiftLog log;
    LogError error;
    // A missing or unreadable last log is passed over silently, since the player did not ask for
    // it.
    if (running || !readWhole(path, text) || !parseShiftLog(text, log, error)) return;
    // A log without events has nothing to go back to, and one that ends in END was played to its
    // finish.
    if (log.events.empty() || log.events.back().kind == LogEvent::END) return;
    const std::string at = formatMinSec(log.events.back().t);
    const int answer = showMessage("Your last shift was left at " + at + " of game time. Resume it?",
                                   MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
        resumeShiftLog(path);
    } else {
        // Declining removes the log, so the question does not come back at the next start.
        std::remove(path.c_str());
    }
}

bool replayShiftLog(const std::string& path) {
    ShiftLog log;
    if (!readLog(path, log)) return false;
    return playLogOnScreen(path, log, 0);
}

bool endedShiftLog(ShiftLog& log) {
    if (playback.on) {
        log = playback.log;
        return true;
    }
    if (recorder.ended.empty()) return false;
    LogError error;
    const bool good = parseShiftLog(recorder.ended, log, error);
    recorder.ended.clear();
    return good;
}

bool replayShiftFromLine(const ShiftLog& log, int lineTime) {
    const std::string name = lastShiftLogPath();
    if (!checkLog(name, log)) return false;
    return playLogOnScreen(name, log, std::max(0, lineTime - REPLAY_LEAD_SECONDS));
}

void setReplaySpeed(int times) {
    if (!playback.on) return;
    playback.speed = times == 2 || times == 4 || times == 8 ? times : 1;
    playback.speedSetAt = plat::clockMs();
    playback.extraGiven = 0;
}

bool replayRunning() { return playback.on; }

bool resumeShiftLog(const std::string& path) {
    ShiftLog log;
    if (!readLog(path, log)) return false;
    if (!giveUpRunningShift()) return false;
    // Keeps the load and the catching up away from the displays and speakers. It is cleared before
    // any message or drawing below, or those outward calls would be dropped too.
    silentOutward = 1;
    LogError error;
    const bool started = startLoggedShift(airspace, log, dataPath("apt/" + log.airportFile), error);
    ShiftReplay replay;
    if (started) {
        replay = ShiftReplay(airspace, log);
        replay.playToLastEvent(true);
    }
    silentOutward = 0;
    if (!started || replay.ended()) {
        refuse(path, started ? LogError{0, "its shift has ended"} : error);
        return false;
    }
    // The picture the silent load skipped, and the screen of a shift in progress, paused.
    outward::decodeAirportPicture(airspace.pictureBytes, airspace.pictureSize);
    // Moves the game clock from the start to the moment the replay reached.
    gameTime = replay.now();
    showShiftStarted();
    stripListCount = airspace.stripListCount;
    outward::refreshFlightStrips();
    setPaused(1);
    // The shift goes on being logged where it was left.
    std::string text;
    readWhole(path, text);
    // A new event must begin on a line of its own even if the file lacks its last line end.
    if (!text.empty() && text.back() != '\n') text += '\n';
    recorder.text = text;
    recorder.seed = log.seed;
    // Without this, shiftTask would take the jump to the resumed time for skipped steps and log a
    // NOSTEP for them.
    recorder.lastSeen = gameTime;
    recorder.on = true;
    playback.on = false;
    return true;
}
