/*
 * Generates a shift and copies whole airspaces. newShift sets the counts and scores, then fills
 * the plane list in three groups: overflights, departures and arrivals. Each plane is reset, given
 * an origin and destination by pickObject, positioned by placeEntry and named by makeCallSign, in
 * an order that matters because the later steps read the route. Voices and storms come last, since
 * both use the finished schedule. The random choices all go through the airspace's draw, so
 * adding, removing or reordering a draw changes everything drawn after it.
 */
#include "sim/airspace.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "sim/airport.h"
#include "sim/movement.h"
#include "sim/outward.h"

// The shared instance. The functions below work on the airspace they are passed and do not read
// this one, so they serve a copy equally well.
Airspace airspace;

namespace {

// Airline codes by row: airlines 0-10, light and business aircraft 11-15.
constexpr const char* AIRLINES[16] = {"UA", "DL", "NW", "IB", "TW", "AA", "LF", "QA",
                                      "KL", "CO", "US", "CH", "PC", "LR", "GF", "CS"};
constexpr char AIRLINE_CLIP = 77;  // clip code of airline 0
constexpr char DIGIT_CLIP = 59;    // clip code of digit 0
constexpr char HEAVY_CLIP = '1';

struct Level {
    int planes, seconds;
};
constexpr Level LEVELS[4] = {{12, 1200}, {25, 2100}, {35, 2400}, {45, 2400}};

// For values of zero and up: 44 with step 15 gives 30.
int roundDown(int value, int step) { return value - value % step; }

// A plane's first fields, the same for every kind.
void resetPlane(Plane& p) {
    // Wipes the whole plane, so the caller's own fields must be set after this call.
    std::memset(&p, 0, sizeof p);
    p.inPlay = 1;
    p.legCount = 1;
}

// Null for -1, which is what pickObject returns when it finds nothing, so a plane without a runway
// can be asked about.
const MapObject* objectAt(const Airspace& as, int index) {
    return index >= 0 && index < as.objectCount ? &as.objects[index] : nullptr;
}

bool isMajorRunway(const Airspace& as, int index) {
    const MapObject* o = objectAt(as, index);
    return o != nullptr && o->isMajor != 0;
}

void placeStorms(Airspace& as, int skill) {
    as.storms.clear();
    as.stormCount = 0;
    if (skill == SKILL_EASY || as.shiftLength < 240) return;
    // One storm for each full 240 seconds: a 2100-second shift gets 8.
    as.stormCount = as.shiftLength / 240;
    as.storms.assign(size_t(as.stormCount), Storm{});

    const int pictures = as.settings.screenWidth == 1024 ? 16 : 11;
    const int radar = GRID_CELLS * cellPixels(as.settings.screenWidth);
    int g = as.draw(pictures, 0);
    // Integer division snaps the draw to a compass point: 200 / 45 * 45 is 180. It is drawn once,
    // so all storms drift the same way.
    const int heading = as.draw(360, 0) / 45 * 45;
    for (int i = 0; i < as.stormCount; ++i) {
        Storm& s = as.storms[size_t(i)];
        s.picture = g;
        g = (g + 1) % pictures;
        s.active = 1;
        s.heading = heading;
        // A storm with no plane of its own to follow takes this drawn time instead.
        const int drawn = as.draw(as.shiftLength / 2, 0);
        // The number was drawn even if a plane's time is used, so the count of draws does not
        // depend on the number of planes. The time is cut to a multiple of 5.
        s.appearTime = roundDown(i < as.planeCount ? as.planes[size_t(i)].schedTime : drawn, 5);
        int w = 0, h = 0;
        outward::cloudPictureSize(s.picture, w, h);
        // Start just outside the radar, on the side the wind blows from.
        switch (heading) {
            case 0: s.x = as.draw(0, radar - w); s.y = radar; break;
            case 180: s.x = as.draw(0, radar - w); s.y = -h; break;
            case 45: case 90: case 135: s.x = -w; s.y = as.draw(radar, 0); break;
            default: s.x = radar; s.y = as.draw(radar, 0); break;
        }
        s.startX = s.x;
        s.startY = s.y;
    }
    // The first few are already overhead when the shift begins.
    for (int i = 0; i < as.stormCount && i < 3; ++i) {
        // Replaces the time and edge position set above with time 0 and a spot drawn within the
        // radar square.
        Storm& s = as.storms[size_t(i)];
        s.appearTime = 0;
        s.x = s.startX = as.draw(radar, 0);
        s.y = s.startY = as.draw(radar, 0);
    }
}

}  // namespace

// Starts from default members and leaves the work to assignment, so the pointer fix-ups exist in
// one place.
Airspace::Airspace(const Airspace& other) { *this = other; }

Airspace& Airspace::operator=(const Airspace& other) {
    // Returning early also leaves random pointing where it did, where the code below would move it
    // to ownRandom.
    if (this == &other) return *this;
    // Where the pointers of `other` lead, as offsets into its own buffers.
    const uint8_t* otherBytes = other.file.data();
    auto offsetInFile = [otherBytes](const void* p) {
        return static_cast<const uint8_t*>(p) - otherBytes;
    };
    auto planeIndex = [&other](const Plane* p) { return p - other.planes.data(); };

    settings = other.settings;
    file.bytes = other.file.bytes;
    file.size = other.file.size;
    file.path = other.file.path;
    file.loaded = other.file.loaded;
    file.writable = other.file.writable;
    objectTable = other.objectTable;
    // A plain copy would still point into the other airspace, so each pointer is rebuilt as the
    // same offset in this object's buffer. The buffer has to be copied first, as its address may
    // change.
    objects = other.objects ? objectTable.data() + (other.objects - other.objectTable.data()) : nullptr;
    objectCount = other.objectCount;
    pictureBytes = other.pictureBytes && otherBytes ? file.data() + offsetInFile(other.pictureBytes) : nullptr;
    pictureSize = other.pictureSize;
    airportName = other.airportName && otherBytes
                      ? reinterpret_cast<const char*>(file.data()) + offsetInFile(other.airportName)
                      : nullptr;
    routeColour = other.routeColour;
    selectedColour = other.selectedColour;
    planeColour = other.planeColour;
    shiftLength = other.shiftLength;
    planes = other.planes;
    storms = other.storms;
    // Rebuilt by index: if the other airspace's pointer is at its plane 7, this one is at plane 7
    // of the new list.
    collidedA = other.collidedA ? planes.data() + planeIndex(other.collidedA) : nullptr;
    collidedB = other.collidedB ? planes.data() + planeIndex(other.collidedB) : nullptr;
    planeCount = other.planeCount;
    stormCount = other.stormCount;
    possibleScore = other.possibleScore;
    score = other.score;
    bonus = other.bonus;
    std::memcpy(controllerName, other.controllerName, sizeof controllerName);
    nextVoice = other.nextVoice;
    voiceAscending = other.voiceAscending;
    freeOrders = other.freeOrders;
    lastStepTime = other.lastStepTime;
    scoreEvents = other.scoreEvents;
    stripListCount = other.stripListCount;
    // The generator is copied by value and then used from here, so draws made by the copy do not
    // advance the original's.
    ownRandom = *other.random;
    random = &ownRandom;
    return *this;
}

CloudSize designedCloudSize(int index) {
    return index >= 0 && index < int(std::size(CLOUD_PICTURE_SIZES)) ? CLOUD_PICTURE_SIZES[index] : CloudSize{0, 0};
}

// Pays for traffic density, in steps of 25. With 25 planes in 2100 seconds, s is 84, 30 * 16 is
// 480, and the division and multiplication cut it to 475. At 100 seconds per plane the result is
// 0, and shifts under 600 seconds earn nothing.
int bonusFor(int planes, int seconds) {
    if (planes <= 0 || seconds < 600) return 0;
    const int s = seconds / planes;
    if (s > 100) return 0;
    return 30 * (100 - s) / 25 * 25;
}

int pickObject(const Airspace& as, int kind) {
    int candidates[MAX_VORS > MAX_RUNWAYS ? MAX_VORS : MAX_RUNWAYS];
    int n = 0;
    for (int i = 0; i < as.objectCount && n < int(std::size(candidates)); ++i) {
        const MapObject& o = as.objects[i];
        if (kind == PICK_VOR ? o.isVor != 0 : o.isRunway != 0) candidates[n++] = i;
    }
    // Some arrivals are steered to the first major runway in table order. With no major runway the
    // loop falls through to the ordinary pick below.
    if (kind == PICK_ARRIVAL_RUNWAY && as.draw(100, 0) > 50 && n > 0) {
        for (int i = 0; i < n; ++i)
            if (as.objects[candidates[i]].isMajor) return candidates[i];
    }
    // Callers store this -1 as the plane's origin or destination; getObject and isMajorRunway both
    // accept it.
    if (n == 0) return -1;
    return candidates[as.draw(n, 0)];
}

// Needs the plane's origin, destination and their kinds already set, since they decide whether it
// may be heavy. Neighbouring digits differ, but the first and third may match, as in 343. Digits
// 4, 7, 2 on airline row 3 give that row's two letters and 472, with phrase codes 80, 63, 66 and
// 61.
void makeCallSign(const Airspace& as, Plane& p) {
    const int a = as.draw(16, 0);
    const int d1 = as.draw(1, 9);
    int d2 = as.draw(1, 9);
    while (d2 == d1) d2 = as.draw(1, 9);
    int d3 = as.draw(1, 9);
    while (d3 == d2) d3 = as.draw(1, 9);
    p.voiceSeed = as.draw(0x8000, 0);
    const bool threeDigits = as.draw(100, 0) < 80;

    char* sign = p.callSign;
    char* phrase = p.callSignPhrase;
    // Clearing both fields first supplies the terminators, because the characters are written one
    // at a time.
    std::memset(sign, 0, sizeof p.callSign);
    std::memset(phrase, 0, sizeof p.callSignPhrase);
    int n = 0;
    sign[n++] = AIRLINES[a][0];
    sign[n++] = AIRLINES[a][1];
    sign[n++] = char('0' + d1);
    sign[n++] = char('0' + d2);
    if (threeDigits) sign[n++] = char('0' + d3);
    int m = 0;
    phrase[m++] = char(AIRLINE_CLIP + a);
    phrase[m++] = char(DIGIT_CLIP + d1);
    phrase[m++] = char(DIGIT_CLIP + d2);
    if (threeDigits) phrase[m++] = char(DIGIT_CLIP + d3);

    // Only big jets on routes a heavy can fly: through the airspace, or via a major runway.
    const bool eligible = (p.originKind == FROM_EDGE && p.destKind == TO_VOR) ||
                          (p.destKind == TO_RUNWAY && p.originKind == FROM_EDGE && isMajorRunway(as, p.dest)) ||
                          (p.originKind == FROM_RUNWAY && p.destKind == TO_VOR && isMajorRunway(as, p.origin));
    p.heavy = 0;
    // The draw stands before the eligibility test, so an airliner uses up the same random numbers
    // whatever its route.
    if (a <= 10 && as.draw(100, 0) < 25 && eligible) {
        p.heavy = 1;
        sign[n++] = 'H';
        phrase[m++] = HEAVY_CLIP;
    }
}

// Fills the first leg from the route, so origin and dest must be set first. A departure sits on
// its runway at altitude 1, facing the runway's heading as loaded, wind reversal included.
void placeEntry(const Airspace& as, Plane& p) {
    RouteLeg& leg = p.legs[0];
    leg.speed = 0;
    leg.target = -1;
    leg.hold = 0;
    if (p.origin != -1) {
        MapObject runway;
        getObject(as, p.origin, runway);
        leg.x = runway.gridX;
        leg.y = runway.gridY;
        leg.alt = 1;
        leg.heading = runway.heading;
        return;
    }
    MapObject dest;
    getObject(as, p.dest, dest);
    const int qd = quadrantOf(dest.gridX, dest.gridY);
    // Redrawn until it differs from the destination's quadrant, so an arriving plane has to cross
    // part of the airspace.
    int qe = as.draw(0, 3);
    while (qe == qd) qe = as.draw(0, 3);
    int x = 0, y = 0, sx = 0, sy = 0;
    switch (qe) {
        case 0: x = 1; y = as.draw(0, 24); sx = 1; sy = 1; leg.heading = 135; break;
        case 1: x = 48; y = as.draw(1, 24); sx = -1; sy = 1; leg.heading = 225; break;
        case 2: x = 1; y = as.draw(24, 49); sx = 1; sy = -1; leg.heading = 45; break;
        default: x = 48; y = as.draw(24, 49); sx = -1; sy = -1; leg.heading = 315; break;
    }
    // Walk in towards the middle until clear of the cut corner, then one cell more.
    while (inCutCorner(x, y)) {
        // Both steps lead away from the corner, so its distance grows by 2 each time and the loop
        // ends. From the top left, (1, 0) becomes (2, 1), then (3, 2).
        x += sx;
        y += sy;
    }
    leg.x = x + sx;
    leg.y = y + sy;
    leg.alt = as.draw(3, 9);
    // Comes last because it is handed the plane with its finished first leg. Departures have
    // already returned and are not planned here.
    if (as.settings.directEntry) planDirectRoute(as, p, p.dest, leg.alt);
}

// Drops the plane by one altitude level at the first match and stops there. The plane must be the
// element inside as.planes, because it is told apart from the others by address.
void separateOnEntry(const Airspace& as, Plane& p) {
    RouteLeg& mine = p.legs[p.leg];
    for (const Plane& q : as.planes) {
        if (&q == &p || !q.inPlay || q.startTime == 0) continue;
        const RouteLeg& other = q.legs[q.leg];
        const bool near = std::abs(other.x - mine.x) <= 1 || std::abs(other.y - mine.y) <= 1;
        if (near && other.alt == mine.alt) {
            mine.alt -= 1;
            return;
        }
    }
}

// Gives 30000 when no plane is in play.
int firstArrivalTime(const Airspace& as) {
    int first = 30000;
    for (const Plane& p : as.planes)
        if (p.inPlay && p.schedTime < first) first = p.schedTime;
    return first;
}

void newShift(Airspace& as, int skill) {
    as.possibleScore = 0;
    as.score = 0;
    as.scoreEvents.clear();
    as.collidedA = as.collidedB = nullptr;
    const int voices = outward::voiceCount();
    as.nextVoice = as.draw(voices, 0);
    as.voiceAscending = as.draw(100, 0) > 50 ? 1 : 0;

    if (skill >= SKILL_EASY && skill < SKILL_CUSTOM) {
        as.planeCount = LEVELS[skill].planes;
        as.shiftLength = LEVELS[skill].seconds;
        as.bonus = bonusFor(as.planeCount, as.shiftLength);
    } else {
        // A negative count from a hand-edited options file means an empty sky.
        as.planeCount = as.settings.customPlanes > 0 ? as.settings.customPlanes : 0;
        as.shiftLength = as.settings.customSched;
        as.bonus = as.settings.customBonus;
    }
    // The easy level keeps its bonus whatever these two settings say; the other levels gain or
    // lose by them.
    if (skill != SKILL_EASY) {
        if (as.settings.stormTrak) as.bonus += 300;
        if (as.settings.directEntry) as.bonus -= 100;
    }
    as.freeOrders = as.planeCount * 5;

    // A quarter each, rounded down, for departures and arrivals, and the rest fly over. 25 planes
    // give 13 overflights, 6 departures and 6 arrivals; fewer than 4 planes are all overflights.
    const int q = as.planeCount / 4;
    const int overflights = as.planeCount - 2 * q;
    as.planes.assign(size_t(as.planeCount), Plane{});
    const int length = as.shiftLength;
    auto drawSchedule = [&as, length] { return roundDown(as.draw(15, length), 15); };

    for (int i = 0; i < overflights; ++i) {
        Plane& p = as.planes[size_t(i)];
        resetPlane(p);
        // The first plane is fixed at 60, so a shift does not open with a long empty wait.
        p.schedTime = i == 0 ? 60 : drawSchedule();
        p.origin = -1;
        p.originKind = FROM_EDGE;
        p.dest = pickObject(as, PICK_VOR);
        p.destKind = TO_VOR;
        placeEntry(as, p);
        makeCallSign(as, p);
    }
    as.possibleScore += 75 * overflights;

    for (int i = overflights; i < overflights + q; ++i) {
        Plane& p = as.planes[size_t(i)];
        resetPlane(p);
        p.state = WAITING;
        p.schedTime = drawSchedule();
        p.origin = pickObject(as, PICK_RUNWAY);
        p.originKind = FROM_RUNWAY;
        if (as.draw(100, 0) <= 80) {
            p.dest = pickObject(as, PICK_VOR);
            p.destKind = TO_VOR;
            as.possibleScore += 75;
        } else {
            // Land somewhere else; a one-runway airport ends up with its own runway.
            for (int draw = 0; draw < 100; ++draw) {
                // The tries are limited because with a single runway the origin comes up every
                // time and an open loop would never end.
                p.dest = pickObject(as, PICK_ARRIVAL_RUNWAY);
                if (p.dest != p.origin) break;
            }
            p.destKind = TO_RUNWAY;
            as.possibleScore += 150;
        }
        placeEntry(as, p);
        makeCallSign(as, p);
    }

    for (int i = overflights + q; i < as.planeCount; ++i) {
        Plane& p = as.planes[size_t(i)];
        resetPlane(p);
        p.schedTime = drawSchedule();
        p.origin = -1;
        p.originKind = FROM_EDGE;
        p.dest = pickObject(as, PICK_ARRIVAL_RUNWAY);
        p.destKind = TO_RUNWAY;
        as.possibleScore += 150;
        placeEntry(as, p);
        makeCallSign(as, p);
    }
    as.possibleScore += as.bonus;

    // Voices handed out in the order the planes will be heard.
    for (int t = 15; t < as.shiftLength; t += 15) {
        // Stepping by 15 meets the scheduled times because they are multiples of 15. Planes
        // sharing a time take voices in list order. Going down with 4 voices, 0 is followed by 3.
        for (Plane& p : as.planes) {
            if (p.schedTime != t) continue;
            p.voice = as.nextVoice;
            if (voices <= 0) continue;  // nobody speaks; every plane keeps voice 0
            if (as.voiceAscending) as.nextVoice = as.nextVoice + 1 >= voices ? 0 : as.nextVoice + 1;
            else as.nextVoice = as.nextVoice <= 0 ? voices - 1 : as.nextVoice - 1;
        }
    }

    // Has to follow the scheduling, since a storm takes its appearance time from the plane with
    // the same index.
    placeStorms(as, skill);
}
