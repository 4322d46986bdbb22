#pragma once
// The MIDI player: Standard MIDI Files rendered once each by the FluidSynth synthesiser with a
// General MIDI SoundFont of the system's and played from those samples, one piece heard at a time. The end of a piece is told to a window as
// MM_MCINOTIFY at the piece's true end, worked out from the file's own tempo map (the synthesiser
// itself reports it seconds late). Headless, and with no sound device, a piece plays silently on
// the clock for the same length.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows/window.h"

namespace plat {

// The notice a window gets when a piece stops: wparam a notice code, lparam the piece's id.
constexpr unsigned MM_MCINOTIFY = 0x03B9;
enum : unsigned {
    MCI_NOTIFY_SUCCESSFUL = 0x0001,  // played to its end
    MCI_NOTIFY_SUPERSEDED = 0x0002,
    MCI_NOTIFY_ABORTED = 0x0004,     // closed while it played
    MCI_NOTIFY_FAILURE = 0x0008,
};

// A piece opened by openMidi; ids are never reused, so a late notice can be told from a new one.
using MidiId = int;

// What a Standard MIDI File says about its timing.
struct MidiTiming {
    bool valid = false;
    int format = 0;
    int tracks = 0;
    double lengthMs = 0;  // from the start to the last event of the longest track
};
// Reads the header and every track of a Standard MIDI File and sums its tempo map (120 beats a
// minute until the first tempo event; SMPTE time divisions in frames). Invalid when the file is
// not one or a track runs past its end.
MidiTiming readMidiTiming(const uint8_t* data, size_t size);

// Opens a piece from a file path: reads its timing and, with a device, loads it for the
// synthesiser. 0 when the file is missing or no Standard MIDI File.
MidiId openMidi(const std::string& path);
// Plays the piece from its start; `notify` gets MM_MCINOTIFY (MCI_NOTIFY_SUCCESSFUL, id) at its end.
// False for an unknown piece or when the synthesiser refuses it.
bool playMidi(MidiId id, wm::WindowId notify);
// Stops and forgets a piece. A piece still playing sends MCI_NOTIFY_ABORTED to its window; one that
// has ended may ring out in the synthesiser until the next piece starts.
void closeMidi(MidiId id);
// True from playMidi until the piece's end or closeMidi.
bool midiPlaying(MidiId id);
// The piece's length in milliseconds (0 for an unknown piece).
double midiLengthMs(MidiId id);
// The SoundFont the synthesiser uses: the first of the system's General MIDI fonts that exists
// ("" when none; the piece then plays silent, still timed).
std::string midiSoundFont();

// Stops and frees every piece. Called by closeAudio before the device goes.
void releaseAllMidi();

// ---- Headless form: what played, for tests ----
struct PlayedPiece {
    MidiId id = 0;
    std::string path;
    uint32_t startMs = 0;
};
// Every start since the last clearPlayedPieces, oldest first.
const std::vector<PlayedPiece>& playedPieces();
void clearPlayedPieces();

}  // namespace plat
