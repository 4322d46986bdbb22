#pragma once
// The game world: the loaded airport, the planes of the shift with their planned
// routes, the storms, the score. And the generation of a new shift.
#include <cstdint>
#include <vector>

#include "sim/apt_format.h"
#include "sim/settings.h"
#include "sim/traffic.h"
#include "support/filebuffer.h"
#include "support/random.h"

// Room for a plane's planned path; a planned route uses at most MAX_ROUTE_LEGS of them.
constexpr int LEG_SLOTS = 48;
constexpr int MAX_ROUTE_LEGS = 47;

// Skill levels of newShift.
enum Skill : int { SKILL_EASY = 0, SKILL_NORMAL = 1, SKILL_MODERATE = 2, SKILL_HARD = 3, SKILL_CUSTOM = 4 };

// One cell of a planned path.
struct RouteLeg {
    int x, y;     // grid cell
    int alt;      // thousands of feet, 1..10
    int heading;  // degrees, steps of 45
    int speed;    // 1 fast, 0 normal, -1 slow
    int target;   // object steered to, -1 none; 1 on holding legs
    int hold;     // 1 on holding legs
};

// Where a plane comes from (`originKind`) and where it goes (`destKind`); the numbers are
// those of the traces and the game's records.
enum PlaneEnd : int { FROM_EDGE = 0, TO_VOR = 1, FROM_RUNWAY = 2, TO_RUNWAY = 3 };

// Plane `state` values.
enum PlaneState : int { AIRBORNE = 0, ROLLING = 1, CLEARED = 2, WAITING = 3 };

struct Plane {
    int inPlay;           // 1 until landed, gone or lost
    int startTime;        // game time it entered or first asked to depart; 0 not yet
    int announced;        // 1 in the 120 s before schedTime while not started
    int schedTime;        // multiple of 15
    int origin;           // departure runway, -1 for an edge entry
    int dest;             // VOR to leave by or runway to land on
    int originKind;       // FROM_EDGE or FROM_RUNWAY
    int destKind;         // TO_VOR or TO_RUNWAY
    char callSign[8];     // "UA123", "DL45H"
    char callSignPhrase[8];
    int voice;
    RouteLeg legs[LEG_SLOTS];
    int leg;              // current leg
    int legCount;         // valid legs, 1..48
    int selected;
    int mark;             // 0 none, 1 success, -1 fault, 2 near miss
    int state;            // PlaneState
    int heavy;
    int voiceSeed;        // speaker tag for the voice system
};

struct Storm {
    int active;
    int appearTime;
    int startX, startY;  // radar pixels, top-left of the cloud picture
    int x, y;
    int heading;         // drift direction
    int picture;         // cloud picture index
};

// Designed size of each cloud picture, radar pixels (what the recorders answer with).
struct CloudSize {
    int width, height;
};
constexpr CloudSize CLOUD_PICTURE_SIZES[16] = {
    {25, 25}, {30, 50},  {90, 30},   {25, 100},  {50, 70},  {75, 75},   {150, 40},  {50, 150},
    {80, 100}, {70, 120}, {100, 100}, {100, 130}, {200, 80}, {300, 100}, {150, 200}, {200, 200},
};
// The designed size of cloud picture `index`, 0 x 0 for an index that has none.
CloudSize designedCloudSize(int index);

// The game world of one shift. It can be copied: a copy owns copies of the file, the
// planes and the storms, points into its own buffers, and draws its random numbers from a
// stream of its own that starts where the original's stood, so copies can be simulated side
// by side, each playing on exactly as the original would have.
class Airspace {
public:
    Airspace() = default;
    ~Airspace() = default;
    Airspace(const Airspace& other);
    Airspace& operator=(const Airspace& other);

    SimSettings settings;                // screen width and options, set before loadAirport
    FileBuffer file;                     // the whole airport file
    std::vector<MapObject> objectTable;  // its objects, copied out aligned and wind-adjusted
    MapObject* objects = nullptr;        // objectTable's first entry, or none
    int objectCount = 0;
    const uint8_t* pictureBytes = nullptr;  // the JPEG inside `file`
    uint32_t pictureSize = 0;
    const char* airportName = nullptr;      // inside `file`'s header
    uint32_t routeColour = 0, selectedColour = 0, planeColour = 0;

    int shiftLength = 0;
    std::vector<Plane> planes;  // planeCount zero-filled planes
    std::vector<Storm> storms;  // stormCount zero-filled storms
    Plane* collidedA = nullptr;  // the plane that was there
    Plane* collidedB = nullptr;  // the plane that moved into it
    int planeCount = 0;
    int stormCount = 0;
    int possibleScore = 0;
    int score = 0;
    int bonus = 0;
    char controllerName[32] = {};
    int nextVoice = 0;
    int voiceAscending = 0;
    // Orders the player may give this shift without paying for them (the command side
    // spends them); set by newShift.
    int freeOrders = 0;
    // Game time of the last step that ran. Kept across shifts (newShift leaves it), so the
    // first step of a new shift at that same time is skipped.
    int lastStepTime = 0;
    // Every change of the score this shift, with its reason (changeScore adds them,
    // newShift empties the list); the debrief reads them.
    std::vector<ScoreEvent> scoreEvents;
    // Planes the flight strips list: announced ones and started ones in play, recounted at
    // each step.
    int stripListCount = 0;

    // A value from the airspace's random numbers: see Random::range.
    int draw(int a, int b) const { return random->range(a, b); }

private:
    Random* random = &gameRandom();  // the program's generator, or ownRandom in a copy
    mutable Random ownRandom;
};

// The one game world, from before start-up until exit.
extern Airspace airspace;

// Bonus formula: 0 for no planes or under 600 s, else 30 x (100 - seconds/planes) in
// steps of 25, 0 past 100 s a plane. Also the Custom level's default bonus.
int bonusFor(int planes, int seconds);

// Generates the shift for the loaded airport. Called by the New Game command right after
// a successful loadAirport.
void newShift(Airspace& airspace, int skill);

// Smallest schedTime of the planes in play, 30000 when there is none (the welcome line).
int firstArrivalTime(const Airspace& airspace);

// Object kinds for pickObject.
enum PickKind : int { PICK_VOR = 1, PICK_RUNWAY = 2, PICK_ARRIVAL_RUNWAY = 3 };

// A random VOR (1), runway (2), or arrival runway (3: major runways preferred). -1 when
// the airport has none of that kind.
int pickObject(const Airspace& airspace, int kind);

// Draws the plane's call sign, its phrase, speaker tag and whether it is heavy.
void makeCallSign(const Airspace& airspace, Plane& plane);

// Sets the plane's first leg: its runway, or a random place at the edge away from its
// destination (with a direct route there when the directEntry setting is on).
void placeEntry(const Airspace& airspace, Plane& plane);

// Lowers an entering plane 1,000 ft when a started plane at its altitude is within one
// row or column. Called by the simulation task as the plane enters.
void separateOnEntry(const Airspace& airspace, Plane& plane);
