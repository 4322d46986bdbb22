#pragma once
// The short warning beeps that come before a message box, one tone per icon kind, made by the
// program itself as 8-bit PCM at the game's sound rate.
#include <cstdint>
#include <functional>
#include <vector>

namespace wm {

// Plays the beep for a message-box icon (MB_ICONERROR, MB_ICONWARNING, MB_ICONQUESTION,
// MB_ICONINFORMATION, or 0 for the plain beep) on the sound mixer's beep voice, or through the
// player a test installed. Silent when there is no sound device. Called by messageBox.
void beep(unsigned iconKind);

// The beep's samples: unsigned 8-bit mono at BEEP_RATE samples per second, a short enveloped tone.
constexpr int BEEP_RATE = 8001;
std::vector<uint8_t> beepSamples(unsigned iconKind);

// Replaces the mixer as the beeps' player (tests install a recorder); null goes back to the mixer.
using BeepPlayer = std::function<void(unsigned iconKind, const std::vector<uint8_t>& samples)>;
void setBeepPlayer(BeepPlayer player);

}  // namespace wm
