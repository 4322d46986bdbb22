/*
 * Plays every shift on a fresh Airspace that is loaded from the bytes in memory, and adds up the
 * controller's results for each skill. Each finished skill leaves its line in the report, but only
 * the Hard collisions decide whether the airport is refused. The screen width is fixed at 800, so
 * the bytes must be those built for that width.
 */
#include "check.h"

#include <cstdio>

#include "autopilot/whole_shift.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/random.h"

namespace aptbuild {
namespace {

// Indexed by the skill number, so the order must follow SKILL_EASY to SKILL_HARD.
constexpr const char* SKILL_NAMES[4] = {"Easy", "Normal", "Moderate", "Hard"};
// Hard shifts with a collision, in percent, from which an airport is refused.
constexpr int REFUSED_FROM_PERCENT = 5;

bool loadBytes(Airspace& as, const std::vector<uint8_t>& bytes, const std::string& name) {
    as.file.bytes = bytes;
    as.file.size = uint32_t(bytes.size());
    as.file.loaded = 1;
    return prepareLoadedAirport(as, name);
}

}  // namespace

// Multiplies instead of dividing, so no percentage is rounded: of 50 shifts, 2 collisions give 200
// against 250 and pass, 3 give 300 and are refused.
bool tooManyCollisions(int collisions, int shifts) { return collisions * 100 >= REFUSED_FROM_PERCENT * shifts; }

bool checkByPlaying(const std::vector<uint8_t>& bytes, const std::string& name, int shifts, std::string& report,
                    std::string& reason) {
    int hardCollisions = 0;
    for (int skill = SKILL_EASY; skill <= SKILL_HARD; ++skill) {
        long score = 0, possible = 0, nearMisses = 0;
        int collisions = 0;
        for (int s = 0; s < shifts; ++s) {
            Airspace as;
            as.settings.screenWidth = 800;
            // Shift s gets the same seed at every skill, so the skills meet the same series of
            // seeds.
            seedRandom(unsigned(s + 1));  // the runways' wind is drawn as the file loads
            if (!loadBytes(as, bytes, name)) {
                reason = "the airport file does not load";
                return false;
            }
            newShift(as, skill);
            const ShiftResult r = playWholeShift(as, ShiftPlayer::Controller);
            score += r.score;
            possible += r.possibleScore;
            nearMisses += r.nearMisses;
            collisions += r.collided ? 1 : 0;
        }
        char line[160];
        // When no points were possible the share is printed as 0, which avoids a division by zero.
        std::snprintf(line, sizeof line, "%-8s %d shifts: %d collisions, %.2f near misses a shift, %.0f %% of the possible score\n",
                      SKILL_NAMES[skill], shifts, collisions, double(nearMisses) / shifts,
                      possible > 0 ? 100.0 * double(score) / double(possible) : 0.0);
        report += line;
        if (skill == SKILL_HARD) hardCollisions = collisions;
    }
    if (tooManyCollisions(hardCollisions, shifts)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "even the computer controller collides in %d of %d Hard shifts (%d %% or more is refused)",
                      hardCollisions, shifts, REFUSED_FROM_PERCENT);
        reason = text;
        return false;
    }
    return true;
}

}  // namespace aptbuild
