// The music pieces: Standard MIDI Files that parse to the end, name General MIDI
// programs before they play, carry a tempo map giving a sensible length, and
// (for the looped pieces) end on a bar line with music right up to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Piece {
    int format = -1, division = 0;
    std::vector<std::uint64_t> trackEnds;              // tick of each track's end-of-track event
    std::vector<std::pair<std::uint64_t, int>> tempos;  // tick, microseconds per quarter
    int barBeats = 4;                                   // from the time signature (quarters)
    std::uint64_t firstNoteOn = UINT64_MAX, lastNoteOff = 0;
    int hangingNotes = 0;      // note-ons never switched off
    int unvoicedChannels = 0;  // melodic channels that play before any program change
    double seconds() const {
        std::uint64_t end = 0, at = 0;
        for (auto e : trackEnds) end = std::max(end, e);
        double s = 0;
        int tempo = 500000;  // the file format's default before a tempo event
        for (auto [tick, micro] : tempos) {
            s += double(tick - at) * tempo / division / 1e6;
            at = tick;
            tempo = micro;
        }
        return s + double(end - at) * tempo / division / 1e6;
    }
};

struct Reader {
    const Bytes& b;
    std::size_t pos, end;
    bool ok = true;
    std::uint32_t u(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | byte();
        return v;
    }
    std::uint8_t byte() {
        if (pos >= end) {
            ok = false;
            return 0;
        }
        return b[pos++];
    }
    std::uint32_t vlq() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t c = byte();
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        ok = false;  // longer than four bytes: not a MIDI quantity
        return v;
    }
};

// Parses the whole file; an error string says where it stopped making sense.
std::optional<std::string> parse(const Bytes& b, Piece& p) {
    Reader r{b, 0, b.size()};
    if (r.u(4) != 0x4D546864 || r.u(4) != 6) return "no MThd header of length 6";
    p.format = int(r.u(2));
    int tracks = int(r.u(2));
    p.division = int(r.u(2));
    if (p.format > 1 || tracks < 1 || p.division <= 0 || (p.division & 0x8000)) return "bad header values";
    std::map<int, int> sounding;  // channel * 128 + pitch -> open notes
    bool programmed[16] = {};
    programmed[9] = true;  // percussion needs no program
    for (int t = 0; t < tracks; ++t) {
        if (r.u(4) != 0x4D54726B) return "track " + std::to_string(t) + " is not an MTrk chunk";
        std::uint32_t length = r.u(4);
        if (!r.ok || length > b.size() - r.pos) return "track " + std::to_string(t) + " runs past the file";
        Reader tr{b, r.pos, r.pos + length};
        std::uint64_t tick = 0;
        std::uint8_t status = 0;
        bool ended = false;
        while (tr.ok && tr.pos < tr.end && !ended) {
            tick += tr.vlq();
            std::uint8_t c = tr.byte();
            if (c == 0xFF) {
                std::uint8_t kind = tr.byte();
                std::uint32_t n = tr.vlq();
                if (n > tr.end - tr.pos) return "meta event runs past its track";
                if (kind == 0x51 && n == 3) p.tempos.push_back({tick, int(tr.u(3))});
                else if (kind == 0x58 && n == 4) {
                    int num = tr.byte(), den = tr.byte();
                    tr.pos += 2;
                    p.barBeats = num * 4 / (1 << den);
                } else if (kind == 0x2F) {
                    if (n != 0) return "end of track with data";
                    ended = true;
                    p.trackEnds.push_back(tick);
                } else tr.pos += n;
                continue;
            }
            if (c == 0xF0 || c == 0xF7) {
                std::uint32_t n = tr.vlq();
                if (n > tr.end - tr.pos) return "sysex runs past its track";
                tr.pos += n;
                continue;
            }
            if (c & 0x80) status = c;
            else if (status) --tr.pos;  // running status: c was the first data byte
            else return "data byte with no status";
            int kind = status & 0xF0, channel = status & 0x0F;
            std::uint8_t d1 = tr.byte(), d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : tr.byte();
            if ((d1 | d2) & 0x80) return "data byte above 127";
            if (kind == 0xC0) programmed[channel] = true;
            bool on = kind == 0x90 && d2 > 0, off = kind == 0x80 || (kind == 0x90 && d2 == 0);
            if (on) {
                if (!programmed[channel]) ++p.unvoicedChannels, programmed[channel] = true;
                p.firstNoteOn = std::min(p.firstNoteOn, tick);
                ++sounding[channel * 128 + d1];
            } else if (off && sounding[channel * 128 + d1] > 0) {
                --sounding[channel * 128 + d1];
                p.lastNoteOff = std::max(p.lastNoteOff, tick);
            }
        }
        if (!tr.ok || !ended || tr.pos != tr.end) return "track " + std::to_string(t) + " does not close at its end";
        r.pos += length;
    }
    if (r.pos != b.size()) return "bytes after the last track";
    for (auto& [key, open] : sounding) p.hangingNotes += open;
    return std::nullopt;
}

struct MusicCase {
    const char* path;
    double minSeconds, maxSeconds;
    bool looped;
};

const MusicCase PIECES[] = {
    {"mci/idle.mci", 60, 120, true},   {"mci/game.mci", 60, 120, true}, {"mci/faa.mci", 7, 13, false},
    {"mci/splash.mci", 40, 60, false}, {"mci/fade.mci", 3, 7, false},
};

TEST(MusicPieces, ParseAndLastAsLongAsTheirMoment) {
    for (const auto& c : PIECES) {
        SCOPED_TRACE(c.path);
        Piece p;
        auto error = parse(qvdata::readAll(qvdata::dataDir() / c.path), p);
        ASSERT_FALSE(error) << *error;
        EXPECT_FALSE(p.tempos.empty()) << "no tempo map";
        EXPECT_GE(p.seconds(), c.minSeconds);
        EXPECT_LE(p.seconds(), c.maxSeconds);
        EXPECT_EQ(p.hangingNotes, 0);
        EXPECT_EQ(p.unvoicedChannels, 0) << "a channel plays before it chose an instrument";
        EXPECT_EQ(p.firstNoteOn, 0u) << "silence at the start";
    }
}

// A looped piece restarts the moment it ends: the end must be a bar line, every
// track must end there, and notes must sound into the last beat.
TEST(MusicPieces, LoopedPiecesEndOnABarLineWithoutTrailingSilence) {
    for (const auto& c : PIECES) {
        if (!c.looped) continue;
        SCOPED_TRACE(c.path);
        Piece p;
        ASSERT_FALSE(parse(qvdata::readAll(qvdata::dataDir() / c.path), p));
        std::uint64_t end = p.trackEnds.front();
        for (auto e : p.trackEnds) EXPECT_EQ(e, end) << "tracks end at different ticks";
        std::uint64_t bar = std::uint64_t(p.division) * p.barBeats;
        EXPECT_EQ(end % bar, 0u);
        EXPECT_GE(p.lastNoteOff + std::uint64_t(p.division), end);
        EXPECT_LE(p.lastNoteOff, end);
    }
}

// The checker itself must reject what a broken writer would produce.
TEST(MusicPieces, ParserRejectsDamagedFiles) {
    Bytes good = qvdata::readAll(qvdata::dataDir() / "mci/fade.mci");
    ASSERT_GT(good.size(), 40u);
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes badLength = good;
    badLength[14 + 7] += 1;  // first track's length one byte too long
    Bytes noEnd = good;
    noEnd[14 + 8 + 2] = 0x2F, noEnd[14 + 8 + 3] = 0x00;  // an end of track with events after it
    for (const auto& b : {truncated, badLength, noEnd}) {
        Piece p;
        EXPECT_TRUE(parse(b, p));
    }
}

}  // namespace
