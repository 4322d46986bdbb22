#pragma once
#include <cstdint>
// The simulation step every 15 game seconds: planes brought into play, departures
// nagging, movement, landings, exits, losses, near misses, collisions and the score.

class Airspace;

// The program airspace's count of planes the flight strips list (Airspace::stripListCount),
// copied out by the simulation task at each step; the flight panel reads it.
extern int stripListCount;

// Idle task of the main loop: runShift on the program's airspace at the present game time
// while a shift runs. 0 when no shift is running or the shift has just ended, else 1.
int simulationTask();

// At game time t: when t is a new multiple of 15, runs a step, then brings planes in and
// nags about waiting departures (the end of the shift goes out as outward::shiftOver). 0
// when the shift has just ended, else 1. Works on any airspace, so copies can run side by
// side; the simulation task runs it on the program's.
int runShift(Airspace& airspace, int t);

// When the simulation task next has work, in milliseconds of the platform clock: 0 when a
// step is due now, else the time until game time reaches the next multiple of 15;
// SIMULATION_NEVER while no shift runs. The main loop asks it to know how long it may sleep.
constexpr uint32_t SIMULATION_NEVER = UINT32_MAX;
uint32_t simulationDue();

// One step at game time t: 1 go on, 0 the shift is finished (bonus added), -1 two
// planes collided (collidedA and collidedB set).
int simulationStep(Airspace& airspace, int t);

// Why the score changed: the event of a step or the paid order.
enum ScoreReason : int {
    SCORE_LANDING,          // +150 a plane landed
    SCORE_EXIT,             // +75 a plane left by its VOR at 10,000 ft
    SCORE_MISSED_APPROACH,  // -150 at its runway too high or off its heading
    SCORE_FAILED_EXIT,      // -100 at its VOR too low
    SCORE_LOST,             // -200 flew into a cut corner
    SCORE_NEAR_MISS,        // -100 next to another plane at its altitude
    SCORE_WAITING,          // -50 a departure left waiting at its runway
    SCORE_ORDER,            // -5 an order past the free ones
    SCORE_BONUS,            // the bonus at the end of the shift
    SCORE_OTHER,            // a change the rules did not name
};

// One change of the score as the airspace keeps it (Airspace::scoreEvents).
struct ScoreEvent {
    int reason;     // ScoreReason
    int plane;      // index into the planes, -1 none
    int other;      // the other plane of a near miss, -1 none
    int t;          // game time
    int asked;      // the change the rules asked for
    int applied;    // what it made of the score (a penalty stops at 0)
};

// Every change of the score; a penalty never takes it below 0. The change is kept in
// airspace.scoreEvents with its reason, plane and game time `t`.
void changeScore(Airspace& airspace, int delta, int reason = SCORE_OTHER, int plane = -1, int t = 0, int other = -1);
