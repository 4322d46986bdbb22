#pragma once
// The music side of the real sound device, behind platform/music.h: each piece is rendered
// once by the synthesiser into samples of the device's format on a thread of its own, and the
// mixer plays those samples. A looped piece so costs the synthesiser's work once, not on every
// pass. Only music.cpp uses it; nothing here includes SDL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::mididevice {

// The synthesiser's loudness for all music: the pilots must be heard over it, and the loudest
// piece with an alarm and a read-back on top must not clip. The data tests mix them at it.
constexpr double MUSIC_GAIN = 0.2;

// A piece's samples, filled in the background from the start on.
struct Rendered;

// Starts rendering the Standard MIDI File `bytes` with SoundFont `font` for `lengthMs`
// milliseconds (the piece's end as its tempo map says). Null with no open device, no font or
// when the synthesiser refuses the file. openMidi calls it on the device.
Rendered* render(const std::vector<uint8_t>& bytes, const std::string& font, uint64_t lengthMs);
// Plays the piece from its start, instead of whatever played (playMidi).
bool play(Rendered* piece);
// Stops the piece that plays, if it is this one (null: any).
void halt(Rendered* piece);
// Stops the rendering and frees the samples; the piece must not be playing (halt first).
void release(Rendered* piece);

// Samples rendered so far and the whole length, in frames of the device (tests and benches).
size_t framesRendered(const Rendered* piece);
size_t framesTotal(const Rendered* piece);

}  // namespace plat::mididevice
