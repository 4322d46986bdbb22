"""The game's five pieces, written as General MIDI files into data/mci.
Usage: compose.py OUT_DIR"""
import os
import sys
from smf import DIVISION, Track, write

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "sus4": (0, 5, 7), "7sus4": (0, 5, 7, 10), "dim": (0, 3, 6),
    "add9": (0, 4, 7, 14), "m9": (0, 3, 7, 10, 14),
}
DRUMS = 9  # the General MIDI percussion channel
KICK, STICK, SNARE, CLOSED_HAT, OPEN_HAT, CRASH, RIDE, TAMBOURINE = 36, 37, 38, 42, 46, 49, 51, 54


def ticks(beats):
    return int(round(beats * DIVISION))


def pitch(name):
    """'C#5' -> 73 (middle C is C4, 60)."""
    letter, rest = name[0], name[1:]
    semis = NAMES[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semis


def chord(name):
    """'F#m7' -> (root pitch class, intervals, bass pitch class); 'G/B' puts B in the bass."""
    name, _, bass = name.partition("/")
    root = name[0] + (name[1] if len(name) > 1 and name[1] in "#b" else "")
    pc = pitch(root + "0") - 12
    quality = name[len(root):]
    bass_pc = pitch(bass + "0") - 12 if bass else pc
    return pc, QUALITIES[quality], bass_pc


def voicing(name, low, high):
    """The chord's tones stacked upwards from the lowest one at or above `low`, below `high`."""
    pc, intervals, _ = chord(name)
    tones = sorted({(pc + i) % 12 for i in intervals})
    out = [p for p in range(low, high) if p % 12 in tones]
    seen, picked = set(), []
    for p in out:
        if p % 12 not in seen:
            seen.add(p % 12)
            picked.append(p)
    return picked


def bass_note(name, low=36):
    """The chord's bass note in the octave from `low`."""
    _, _, bass_pc = chord(name)
    return low + (bass_pc - low) % 12


class Piece:
    """A piece in 4/4 (or another metre) built bar by bar on named channels."""

    def __init__(self, title, bpm, beats_per_bar=4):
        self.conductor = Track(title)
        self.conductor.time_signature(0, beats_per_bar)
        self.conductor.tempo(0, bpm)
        self.bar_beats = beats_per_bar
        self.parts = {}

    def part(self, name, channel, program, volume=100, pan=64, reverb=40):
        t = Track(name)
        if channel != DRUMS:
            t.program(0, channel, program)
        t.control(0, channel, 7, volume)
        t.control(0, channel, 10, pan)
        t.control(0, channel, 91, reverb)
        self.parts[name] = (t, channel)
        return name

    def tempo(self, beat, bpm):
        self.conductor.tempo(ticks(beat), bpm)

    def note(self, part, beat, p, length, velocity):
        t, ch = self.parts[part]
        t.note(ticks(beat), ch, p, velocity, max(1, ticks(length)))

    def line(self, part, beat, text, velocity, legato=0.92, shift=0):
        """Play a line written as 'E5:1.5 D5:.5 r:1 ...' (pitch:beats); returns the beat after it."""
        for word in text.split():
            name, _, length = word.partition(":")
            length = float(length)
            if name != "r":
                accent = 8 if (beat % self.bar_beats) == 0 else 0
                self.note(part, beat, pitch(name) + shift, length * legato, min(127, velocity + accent))
            beat += length
        return beat

    def hold(self, part, beat, chord_name, length, velocity, low, high):
        for p in voicing(chord_name, low, high):
            self.note(part, beat, p, length, velocity)

    def save(self, path, bars):
        end = ticks(bars * self.bar_beats)
        write(path, [self.conductor] + [t for t, _ in self.parts.values()], end)
        return end


def bars_of(progression):
    return progression.split()


# ---------------------------------------------------------------- idle: night shift
def idle():
    """Calm jazz ballad of a quiet tower at night: electric piano, pad, fretless bass,
    vibraphone tune, brushed kit. 32 bars; bar 32's dominant leads back into bar 1."""
    p = Piece("Quiet Tower", 84)
    ep = p.part("Electric piano", 0, 4, volume=104, pan=50)
    pad = p.part("Pad", 1, 89, volume=76, pan=78, reverb=70)
    bass = p.part("Bass", 2, 35, volume=112)
    vib = p.part("Vibraphone", 3, 11, volume=114, pan=70, reverb=60)
    kit = p.part("Kit", DRUMS, 0, volume=82)

    verse = bars_of("Dmaj7 Bm7 Gmaj7 A7sus4 Dmaj7 F#m7 Em7 A7")
    bridge = bars_of("Gmaj7 F#m7 Em7 Dmaj7 Gmaj7 F#m7 Em7 A7sus4")
    form = verse + verse + bridge + verse
    tune_verse = ("F#5:1.5 E5:.5 D5:1 A4:1 B4:1.5 C#5:.5 D5:1 F#5:1 G5:2 F#5:1 E5:1 E5:3 r:1 "
                  "F#5:1.5 A5:.5 A5:1 F#5:1 E5:1.5 C#5:.5 A4:2 B4:1 D5:1 G5:1 F#5:1 E5:2 C#5:1 r:1")
    tune_bridge = ("D5:1 G5:1 B5:2 A5:1.5 F#5:.5 E5:2 G5:1 E5:1 B4:1 D5:1 C#5:1.5 D5:.5 A4:2 "
                   "B4:1 D5:1 G5:1 A5:1 A5:1 C#6:1 A5:1 F#5:1 G5:2 E5:1 C#5:1 E5:3 r:1")
    for bar, name in enumerate(form):
        b = bar * 4
        soft = bar < 8
        for offset, length in ((0, 1.4), (1.5, 1.4), (3, 0.9)):
            p.hold(ep, b + offset, name, length, 52 if soft else 60, 57, 76)
        p.hold(pad, b, name, 3.95, 44, 50, 69)
        nxt = form[(bar + 1) % len(form)]
        root, approach = bass_note(name), bass_note(nxt) + 1
        fifth = root + 7
        for offset, q, length, vel in ((0, root, 1.9, 84), (2, fifth, 0.9, 72), (3, approach, 0.9, 70)):
            p.note(bass, b + offset, q, length, vel)
        for beat in range(4):
            p.note(kit, b + beat, RIDE, 0.5, 40 + (6 if beat % 2 else 0))
        if not soft:
            p.note(kit, b + 1, STICK, 0.25, 44)
            p.note(kit, b + 3, STICK, 0.25, 48)
            p.note(kit, b, KICK, 0.5, 52)
            p.note(kit, b + 2.5, KICK, 0.5, 40)
    p.line(vib, 8 * 4, tune_verse, 72)
    p.line(vib, 16 * 4, tune_bridge, 74)
    p.line(vib, 24 * 4, tune_verse, 76)
    return p, len(form)


# ---------------------------------------------------------------- game: rush hour
def game():
    """Driving minor-key groove for a running shift: synth bass in eighths, muted
    guitar, strings, a saw lead and a full kit. 48 bars ending on the dominant."""
    p = Piece("Rush Hour", 126)
    bass = p.part("Synth bass", 0, 38, volume=100)
    gtr = p.part("Muted guitar", 1, 28, volume=78, pan=40)
    strings = p.part("Strings", 2, 48, volume=72, pan=88, reverb=70)
    lead = p.part("Lead", 3, 81, volume=80, pan=60, reverb=50)
    kit = p.part("Kit", DRUMS, 0, volume=96)

    a = bars_of("Am F C G Am F E7sus4 E")
    c = bars_of("Dm Am F E Dm Am Bb E")
    sections = [("intro", a), ("tune", a), ("middle", c), ("tune", a), ("break", a), ("tune", a)]
    tune = ("E5:1.5 D5:.5 C5:1 E5:1 F5:1.5 E5:.5 C5:2 G5:1.5 F5:.5 E5:1 C5:1 D5:3 r:1 "
            "E5:1.5 D5:.5 C5:1 A4:1 C5:1.5 D5:.5 F5:1 A5:1 A5:2 G#5:2 B5:1.5 A5:.5 G#5:2")
    middle = ("F5:1 A5:1 D6:2 C6:1.5 B5:.5 A5:2 A5:1 G5:1 F5:1 E5:1 G#5:3 r:1 "
              "D5:1 F5:1 A5:2 E5:1.5 C5:.5 A4:2 D5:1 F5:1 Bb5:2 G#5:2 B5:2")
    bar = 0
    for kind, progression in sections:
        start = bar
        for name in progression:
            b = bar * 4
            root = bass_note(name, 33)
            pattern = (root, root, root + 12, root, root, root + 7, root + 12, root)
            if kind != "break":
                for i, q in enumerate(pattern):
                    p.note(bass, b + i * 0.5, q, 0.42, 96 if i % 2 == 0 else 80)
            tones = voicing(name, 55, 72)
            arp = tones + tones[-2:0:-1]
            for i in range(8):
                p.note(gtr, b + i * 0.5, arp[i % len(arp)], 0.4, 70 if i % 2 == 0 else 58)
            if kind in ("tune", "middle", "break"):
                p.hold(strings, b, name, 3.9, 58 if kind == "break" else 52, 52, 72)
            # Kit: kick and snare backbeat, eighth hats; the break keeps only hats.
            for i in range(8):
                p.note(kit, b + i * 0.5, CLOSED_HAT, 0.25, 64 if i % 2 == 0 else 48)
            if kind != "break":
                for beat in (0, 1.5, 2, 2.75):
                    p.note(kit, b + beat, KICK, 0.25, 100 if beat == 0 else 82)
                p.note(kit, b + 1, SNARE, 0.25, 92)
                p.note(kit, b + 3, SNARE, 0.25, 96)
            if bar - start == 7:
                p.note(kit, b + 3.5, OPEN_HAT, 0.5, 70)
                if kind != "break":
                    for i, beat in enumerate((3.25, 3.5, 3.75)):
                        p.note(kit, b + beat, SNARE, 0.2, 70 + 8 * i)
            bar += 1
        if kind != "intro":
            p.note(kit, start * 4, CRASH, 2, 88)
        if kind == "tune":
            p.line(lead, start * 4, tune, 84)
        elif kind == "middle":
            p.line(lead, start * 4, middle, 86)
    return p, bar


# ---------------------------------------------------------------- faa: the authority
def faa():
    """Stern brass fanfare in C minor for the aviation authority's press release,
    with timpani and a broadening last bar. About 10 s."""
    p = Piece("Official Statement", 76)
    brass = p.part("Brass", 0, 61, volume=100, pan=54, reverb=60)
    trumpet = p.part("Trumpet", 1, 56, volume=110, pan=70, reverb=60)
    horns = p.part("Horns", 2, 60, volume=92, pan=40, reverb=70)
    timp = p.part("Timpani", 3, 47, volume=100, reverb=60)
    kit = p.part("Cymbal", DRUMS, 0, volume=80)
    p.line(trumpet, 0, "G4:.33 G4:.33 G4:.34 C5:2.5 r:.5 Eb5:1 D5:.5 C5:.5 Ab4:1 Bb4:1 C5:4", 96, legato=0.9)
    p.line(horns, 0, "r:1 G3:2.5 r:.5 C4:2 F4:2 D4:4", 80)
    for beat, name, length in ((0, "Cm", 0.9), (1, "Cm", 2.9), (4, "Ab", 2), (6, "Fm", 1), (7, "G", 1), (8, "Cm", 4)):
        p.hold(brass, beat, name, length * 0.95, 84 if beat else 70, 48, 68)
    for beat, q, vel in ((0, 36, 70), (0.33, 36, 74), (0.66, 36, 80), (1, 36, 104), (4, 44, 90), (7, 43, 96)):
        p.note(timp, beat, q, 0.3, vel)
    for i in range(16):  # a roll into the last chord
        p.note(timp, 7 + i / 16 * 1.0, 43, 0.06, 60 + 2 * i)
    p.note(timp, 8, 36, 3, 110)
    p.note(kit, 1, CRASH, 2, 84)
    p.note(kit, 8, CRASH, 3, 100)
    p.tempo(8, 62)
    return p, 3


# ---------------------------------------------------------------- splash: hall of fame
def splash():
    """Bright march in C for the high-score table: strings, horns, trumpet tune,
    timpani and snare. 24 bars, played once, ending on a held chord."""
    p = Piece("Hall of Fame", 112)
    strings = p.part("Strings", 0, 48, volume=86, pan=80, reverb=70)
    horns = p.part("Horns", 1, 60, volume=88, pan=44, reverb=60)
    trumpet = p.part("Trumpet", 2, 56, volume=104, pan=62, reverb=55)
    low = p.part("Tuba", 3, 58, volume=92)
    timp = p.part("Timpani", 4, 47, volume=96)
    kit = p.part("Kit", DRUMS, 0, volume=78)
    form = bars_of("C G/B Am F C F G G7 C E7 Am F Dm7 G C C F G Em Am Dm G7 C C")
    tune_a = ("G4:1.5 C5:.5 E5:1 G5:1 G5:1.5 F5:.5 D5:2 E5:1.5 C5:.5 A4:1 C5:1 F5:2 A5:2 "
              "G5:1.5 E5:.5 C5:1 E5:1 F5:1 A5:1 C6:1 A5:1 G5:3 D5:1 D5:2 F5:1 B4:1")
    tune_b = ("C5:1.5 E5:.5 G5:1 C6:1 B5:1.5 G#5:.5 E5:2 A5:1.5 E5:.5 C5:1 A4:1 F5:2 C6:2 "
              "A5:1.5 F5:.5 D5:1 F5:1 G5:1 B5:1 D6:1 B5:1 C6:4 C6:2 G5:2")
    tune_c = ("A5:1.5 G5:.5 F5:1 C5:1 B4:1 D5:1 G5:2 G5:1 E5:1 B4:1 E5:1 E5:1.5 C5:.5 A4:2 "
              "F5:1 A5:1 D6:1 C6:1 B5:1.5 A5:.5 G5:1 F5:1 E5:4 C6:4")
    p.line(trumpet, 0, tune_a, 90)
    p.line(trumpet, 32, tune_b, 92)
    p.line(trumpet, 64, tune_c, 96)
    for bar, name in enumerate(form):
        b = bar * 4
        last = bar >= len(form) - 2
        if last:
            if bar == len(form) - 2:
                p.hold(strings, b, name, 7.8, 84, 52, 79)
                p.hold(horns, b, name, 7.8, 80, 48, 67)
                p.note(low, b, bass_note(name, 36), 7.8, 96)
                p.note(kit, b, CRASH, 4, 100)
                for i in range(24):
                    p.note(timp, b + 4 + i / 8, 36, 0.1, 56 + 2 * i)
                p.note(timp, b, 36, 1, 110)
            continue
        for off in (0, 1, 2, 3):
            p.hold(strings, b + off, name, 0.45, 66 if off % 2 == 0 else 56, 55, 76)
        p.hold(horns, b, name, 1.9, 66, 48, 67)
        p.hold(horns, b + 2, name, 1.9, 60, 48, 67)
        root = bass_note(name, 36)
        p.note(low, b, root, 0.9, 90)
        fifth = 36 + (chord(name)[0] + 7 - 36) % 12  # the chord's own fifth, also over a slash bass
        p.note(low, b + 2, fifth, 0.9, 80)
        if root in (36, 43):  # the timpani are tuned to C and G only
            p.note(timp, b, root, 0.4, 90)
        for off in (0, 1, 2, 3):
            p.note(kit, b + off, SNARE, 0.2, 60 if off % 2 else 74)
        p.note(kit, b + 3.5, SNARE, 0.2, 52)
        if bar % 8 == 0:
            p.note(kit, b, CRASH, 2, 90)
    p.tempo((len(form) - 1) * 4, 96)
    return p, len(form)


# ---------------------------------------------------------------- fade: curtain
def fade():
    """A short ending after the splash: rising piano over strings, F major seventh
    settling on C, slowing down. About 5 s."""
    p = Piece("Curtain", 96)
    piano = p.part("Piano", 0, 0, volume=96, reverb=70)
    strings = p.part("Strings", 1, 48, volume=84, reverb=80)
    harp = p.part("Harp", 2, 46, volume=80, pan=84, reverb=80)
    p.line(piano, 0, "F3:.5 A3:.5 C4:.5 E4:.5 F4:.5 A4:.5 C5:.5 E5:.5", 70, legato=2.0)
    p.line(piano, 4, "G5:4", 76)
    p.hold(piano, 4, "C", 4, 64, 48, 65)
    p.hold(strings, 0, "Fmaj7", 3.9, 60, 53, 77)
    p.hold(strings, 4, "Cadd9", 3.9, 66, 48, 76)
    # Harp sweep up the C pentatonic scale as the chord lands.
    sweep = [q for q in range(60, 97) if q % 12 in (0, 2, 4, 7, 9)]
    for i, q in enumerate(sweep):
        p.note(harp, 4 + i * 0.06, q, 3.5 - i * 0.06, 50 + i)
    p.tempo(4, 80)
    return p, 2


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in (("idle", idle), ("game", game), ("faa", faa), ("splash", splash), ("fade", fade)):
        piece, bars = make()
        piece.save(os.path.join(out, name + ".mci"), bars)
        print(f"{name}.mci: {bars} bars")


if __name__ == "__main__":
    main()
