#pragma once
// aptbuild --check: an airport built is played by the computer controller before it is
// kept, so that no airport ships where even the controller cannot keep planes apart.
#include <cstdint>
#include <string>
#include <vector>

namespace aptbuild {

// Shifts played of each skill.
constexpr int CHECK_SHIFTS = 50;

// True when `collisions` of `shifts` Hard shifts is too many to keep the airport.
bool tooManyCollisions(int collisions, int shifts);

// Plays `shifts` seeded shifts of each skill, Easy to Hard, on the airport file `bytes`
// (named `name` in messages) with the controller. Writes a line of figures per skill to
// `report`. False, with the reason in `reason`, when the file does not load or when 5 %
// or more of the Hard shifts end in a collision.
bool checkByPlaying(const std::vector<uint8_t>& bytes, const std::string& name, int shifts, std::string& report,
                    std::string& reason);

}  // namespace aptbuild
