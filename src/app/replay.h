#pragma once
// Every shift kept: the log of the shift being played (last.qvr beside the options file),
// a log played back on the screen at 1x to 8x, and a shift left by quitting resumed at the
// next start. The log's form and player are in app/replay_log.h.
#include <cstdint>
#include <string>

struct Plane;
struct RouteLeg;

// Command ids of the replay: File > Replay Last Shift, the speed keys 1..4, and the check
// at start-up (the --replay file, or the question whether to resume).
enum : int {
    CMD_REPLAY_LAST = 4111,  // after the plane menu's orders (4053..4106) and the colours (4110)
    CMD_REPLAY_SPEED_1 = 4112,  // 4113 2x, 4114 4x, 4115 8x
    CMD_REPLAY_SPEED_8 = 4115,
    CMD_REPLAY_START_CHECK = 4116,
};

// Where the last shift's log is kept: last.qvr in the options file's folder.
std::string lastShiftLogPath();

// Notes the random numbers' state before the New Game command loads the airport.
void noteShiftSeed();

// Starts the log of the shift just made (after newShift); any replay stops.
void beginShiftLog();

// Logs the order about to be carried out for `plane` by EXEC.
void recordOrder(const Plane& plane, const RouteLeg& order);

// Logs that the player left the game here (Exit, the window's close, the boss key).
void recordQuit();

// The simulation's idle task with the log and the replay around it: logs the steps that
// were skipped over and the end of the shift, or plays the replayed log up to the present
// game time. Put in the simulation's slot at start-up.
int shiftTask();
uint32_t shiftTaskDue();

// Arms the check made once the screen is up, with the log to play then (quorvan --replay
// FILE; empty: none). Called by start-up.
void prepareStartCheck(const std::string& replayFile);

// Once the screen is up: plays the --replay file, or offers to resume a shift that was
// left by quitting (No discards its log). Command CMD_REPLAY_START_CHECK.
void startCheck();

// Plays the log at `path` on the screen from its start; refuses it with a message naming
// the line when it cannot be played whole. True when the replay started.
bool replayShiftLog(const std::string& path);

// The log of the shift that has just ended, played or replayed, for its debrief. False when
// there is none (the shift was not logged); a played shift's log is handed out once.
struct ShiftLog;
bool endedShiftLog(ShiftLog& log);

// A replay from a line of the debrief starts this many game seconds before the line's time.
constexpr int REPLAY_LEAD_SECONDS = 10;

// Replays the shift in `log` on the screen from just before game second `lineTime`: the
// shift is played silently up to REPLAY_LEAD_SECONDS before it, then on the screen at the
// game's own pace. From the start when that is before the shift's first second. False
// with a message when the log cannot be played.
bool replayShiftFromLine(const ShiftLog& log, int lineTime);

// Replay speed: 1, 2, 4 or 8 times the game's pace (keys 1..4); only during a replay.
void setReplaySpeed(int times);

// True while a log is being played back: the player's orders are not taken.
bool replayRunning();

// Resumes the shift in the log at `path` silently up to where it was left, handing it back
// paused. False with a message when the log cannot be played.
bool resumeShiftLog(const std::string& path);
