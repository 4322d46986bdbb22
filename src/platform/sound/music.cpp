// The MIDI player of platform/music.h.
// Implements: the Standard MIDI File timing reader (formats 0, 1 and 2, running status, tempo
// map, SMPTE divisions), playback of the piece rendered once by the device (platform/sdl) with a
// SoundFont found on the system, and the end notice from a window timer set for the piece's
// computed end. A piece of no length, or of 2^31 ms or more, is refused: its end would come at
// once, and a looped one would be opened again and again.
// Leaves out: pausing, seeking, volume; a second piece at once (one replaces the other).
#include "platform/sound/music.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/sdl/midi_device.h"
#include "platform/sound/audio.h"
#include "platform/windows/clock.h"

namespace plat {
namespace {

// ---- Reading the file's timing ----

struct TempoChange {
    uint64_t tick;
    uint32_t usPerQuarter;
};

class Reader {
public:
    Reader(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool have(size_t n) const { return n <= size - pos; }
    uint8_t byte() { return data[pos++]; }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | data[pos++];
        return v;
    }
    // A variable-length quantity of at most four bytes; false when cut short or too long.
    bool vlq(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            if (!have(1)) return false;
            uint8_t b = byte();
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(size_t n) {
        if (!have(n)) return false;
        pos += n;
        return true;
    }
    size_t pos = 0;

private:
    const uint8_t* data;
    size_t size;
};

// Walks one track's events; gives the tick of its last event and its tempo changes.
bool readTrack(Reader r, uint64_t& endTick, std::vector<TempoChange>& tempos) {
    uint64_t tick = 0;
    uint8_t running = 0;
    endTick = 0;
    while (r.have(1)) {
        uint32_t delta = 0;
        if (!r.vlq(delta)) return false;
        tick += delta;
        if (!r.have(1)) return false;
        uint8_t status = r.byte();
        if (status < 0x80) {
            if (!running) return false;  // data with no status before it
            status = running;
            r.pos -= 1;
        }
        if (status == 0xFF) {
            running = 0;
            if (!r.have(1)) return false;
            uint8_t type = r.byte();
            uint32_t len = 0;
            if (!r.vlq(len) || !r.have(len)) return false;
            if (type == 0x51 && len == 3) {
                uint32_t us = r.be(3);
                if (us > 0) tempos.push_back({tick, us});
            } else {
                r.skip(len);
            }
            endTick = tick;
            if (type == 0x2F) return true;  // end of track
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t len = 0;
            if (!r.vlq(len) || !r.skip(len)) return false;
            endTick = tick;
            continue;
        }
        if (status >= 0xF0) return false;  // no other system message belongs in a file
        running = status;
        size_t dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (!r.skip(dataBytes)) return false;
        endTick = tick;
    }
    return true;  // a track without its end marker still ends with its last event
}

// Milliseconds at `tick` through the sorted tempo map.
double ticksToMs(uint64_t tick, const std::vector<TempoChange>& tempos, int ticksPerQuarter) {
    double ms = 0;
    uint64_t at = 0;
    double usPerQuarter = 500000.0;
    for (const TempoChange& t : tempos) {
        if (t.tick >= tick) break;
        ms += static_cast<double>(t.tick - at) * usPerQuarter / ticksPerQuarter / 1000.0;
        at = t.tick;
        usPerQuarter = t.usPerQuarter;
    }
    return ms + static_cast<double>(tick - at) * usPerQuarter / ticksPerQuarter / 1000.0;
}

// ---- Pieces ----

// The longest piece the device renders whole: ten minutes are 106 MB at 44.1 kHz stereo. The
// game's pieces last two minutes at most; a longer one falls silent after this.
constexpr uint64_t LONGEST_RENDER_MS = 10 * 60 * 1000;

struct Piece {
    std::string path;
    MidiTiming timing;
    uint64_t lengthMs = 0;  // the timing's length, whole milliseconds
    mididevice::Rendered* music = nullptr;
    bool playing = false;
    wm::WindowId notify = 0;
    uint32_t endMs = 0;
};

const char* const CLOCK_CLASS = "qv.midiclock";
std::map<MidiId, Piece> pieces;
MidiId nextPiece = 1;
std::map<wm::WindowId, wm::WindowId> clocks;  // notify window -> its hidden timer child
std::vector<PlayedPiece> played;
// The last piece closed stays rendered: a looped piece reopens at its seam without rendering
// again. Only one is kept, so a new piece frees the old one's samples.
std::string keptPath;
mididevice::Rendered* kept = nullptr;
std::string keptFont;

bool onDevice() { return audioBackend() == AudioBackend::Device; }

void forgetKept() {
    mididevice::release(kept);
    kept = nullptr;
    keptPath.clear();
}

wm::WindowId clockOf(wm::WindowId notify, bool make);

// The timer child's procedure: one timer per piece, fired at the piece's computed end.
intptr_t clockProc(wm::WindowId w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == wm::WM_DESTROY) {
        for (auto it = clocks.begin(); it != clocks.end(); ++it) {
            if (it->second == w) {
                clocks.erase(it);
                break;
            }
        }
        return 0;
    }
    if (msg != wm::WM_TIMER) return wm::defaultWindowProc(w, msg, wparam, lparam);
    MidiId id = static_cast<MidiId>(wparam);
    wm::killTimer(w, wparam);
    auto it = pieces.find(id);
    if (it == pieces.end() || !it->second.playing) return 0;
    Piece& p = it->second;
    int32_t left = static_cast<int32_t>(p.endMs - clockMs());
    if (left > 0) {
        wm::setTimer(w, wparam, static_cast<uint32_t>(left));
        return 0;
    }
    // The last notes ring out in the synthesiser; a restart or a new piece cuts them off.
    p.playing = false;
    wm::postMessage(p.notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
    return 0;
}

wm::WindowId clockOf(wm::WindowId notify, bool make) {
    auto it = clocks.find(notify);
    if (it != clocks.end() && wm::isWindow(it->second)) return it->second;
    if (!make) return 0;
    // Refused when already known, which is fine: the window system may also have been reset.
    wm::registerClass({CLOCK_CLASS, clockProc, nullptr, false});
    wm::WindowId w = wm::createWindow(CLOCK_CLASS, "", wm::WS_CHILD, Rect{0, 0, 0, 0}, notify);
    if (w) clocks[notify] = w;
    return w;
}

void stopPiece(MidiId id, Piece& p) {
    if (!p.playing) return;
    p.playing = false;
    mididevice::halt(p.music);
    if (wm::WindowId c = clockOf(p.notify, false)) wm::killTimer(c, static_cast<uintptr_t>(id));
    wm::postMessage(p.notify, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, id);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

MidiTiming readMidiTiming(const uint8_t* data, size_t size) {
    MidiTiming t;
    if (!data) return t;
    Reader r(data, size);
    if (!r.have(14) || r.be(4) != 0x4D546864) return t;  // "MThd"
    uint32_t headerLength = r.be(4);
    if (headerLength < 6) return t;
    size_t headerStart = r.pos;
    int format = static_cast<int>(r.be(2));
    int declared = static_cast<int>(r.be(2));
    uint32_t division = r.be(2);
    if (format > 2 || division == 0) return t;
    r.pos = headerStart;
    if (!r.skip(headerLength)) return t;

    double msPerTick = 0;  // SMPTE: a fixed tick length
    int ticksPerQuarter = 0;
    if (division & 0x8000) {
        int fps = -static_cast<int8_t>(division >> 8);
        int perFrame = static_cast<int>(division & 0xFF);
        if (fps <= 0 || perFrame == 0) return t;
        double rate = fps == 29 ? 29.97 : fps;
        msPerTick = 1000.0 / (rate * perFrame);
    } else {
        ticksPerQuarter = static_cast<int>(division);
    }

    std::vector<TempoChange> tempos;
    uint64_t endTick = 0;
    double sequentialMs = 0;  // format 2: each track is its own piece, one after another
    int tracks = 0;
    while (tracks < declared && r.have(8)) {
        uint32_t id = r.be(4);
        uint32_t length = r.be(4);
        if (!r.have(length)) return t;
        if (id == 0x4D54726B) {  // "MTrk"
            uint64_t trackEnd = 0;
            std::vector<TempoChange> own;
            if (!readTrack(Reader(data + r.pos, length), trackEnd, own)) return t;
            if (format == 2) {
                std::stable_sort(own.begin(), own.end(),
                                 [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
                sequentialMs += msPerTick > 0 ? static_cast<double>(trackEnd) * msPerTick
                                              : ticksToMs(trackEnd, own, ticksPerQuarter);
            }
            tempos.insert(tempos.end(), own.begin(), own.end());
            endTick = std::max(endTick, trackEnd);
            ++tracks;
        }
        r.skip(length);
    }
    if (tracks == 0) return t;
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    t.valid = true;
    t.format = format;
    t.tracks = tracks;
    if (format == 2) {
        t.lengthMs = sequentialMs;
    } else {
        t.lengthMs = msPerTick > 0 ? static_cast<double>(endTick) * msPerTick
                                   : ticksToMs(endTick, tempos, ticksPerQuarter);
    }
    return t;
}

std::string midiSoundFont() {
    static const char* const fonts[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",   // small and unpacked: quick to load at each piece
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/FluidR3_GM.sf3",
    };
    std::error_code ec;
    for (const char* f : fonts) {
        if (std::filesystem::is_regular_file(f, ec)) return f;
    }
    return "";
}

MidiId openMidi(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) return 0;
    MidiTiming timing = readMidiTiming(bytes.data(), bytes.size());
    if (!timing.valid) return 0;
    // Whole milliseconds in 64 bits: no length wraps into a short or negative one.
    const double ms = std::ceil(timing.lengthMs);
    if (!(ms >= 1 && ms <= double(INT32_MAX))) return 0;
    Piece p;
    p.path = path;
    p.timing = timing;
    p.lengthMs = static_cast<uint64_t>(ms);
    if (onDevice()) {
        const std::string font = midiSoundFont();
        if (kept && keptPath == path && keptFont == font) {
            p.music = kept;
            kept = nullptr;
            keptPath.clear();
        } else {
            forgetKept();
            // No SoundFont: the piece is still timed, silent.
            p.music = mididevice::render(bytes, font, std::min(p.lengthMs, LONGEST_RENDER_MS));
            keptFont = font;
        }
    }
    MidiId id = nextPiece++;
    pieces.emplace(id, std::move(p));
    return id;
}

bool playMidi(MidiId id, wm::WindowId notify) {
    auto it = pieces.find(id);
    if (it == pieces.end()) return false;
    Piece& p = it->second;
    for (auto& [other, q] : pieces) stopPiece(other, q);
    wm::WindowId clock = clockOf(notify, true);
    if (!clock) return false;
    if (p.music) mididevice::play(p.music);
    p.playing = true;
    p.notify = notify;
    uint32_t now = clockMs();
    const auto length = static_cast<uint32_t>(p.lengthMs);  // 1 .. 2^31 - 1, checked by openMidi
    p.endMs = now + length;
    wm::setTimer(clock, static_cast<uintptr_t>(id), length);
    played.push_back({id, p.path, now});
    return true;
}

void closeMidi(MidiId id) {
    auto it = pieces.find(id);
    if (it == pieces.end()) return;
    Piece& p = it->second;
    stopPiece(id, p);
    if (p.music) {
        forgetKept();
        kept = p.music;
        keptPath = p.path;
    }
    pieces.erase(it);
}

bool midiPlaying(MidiId id) {
    auto it = pieces.find(id);
    return it != pieces.end() && it->second.playing;
}

double midiLengthMs(MidiId id) {
    auto it = pieces.find(id);
    return it == pieces.end() ? 0 : it->second.timing.lengthMs;
}

void releaseAllMidi() {
    for (auto& [id, p] : pieces) {
        stopPiece(id, p);
        mididevice::release(p.music);
    }
    pieces.clear();
    forgetKept();
    keptFont.clear();
}

const std::vector<PlayedPiece>& playedPieces() { return played; }

void clearPlayedPieces() { played.clear(); }

}  // namespace plat
