"""A small Standard MIDI File writer: format 1, one conductor track with the
tempo map and time signature, then one track per instrument."""
import struct

DIVISION = 480  # ticks per quarter note


def vlq(value):
    """Variable-length quantity as MIDI delta times use it."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """Events of one track; times are in ticks."""

    def __init__(self, name):
        self.events = []  # (tick, order, bytes): at one tick, metas, then note offs, then the rest
        self.meta(0, 0x03, name.encode("ascii"))

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data))

    def tempo(self, tick, bpm):
        micro = int(round(60_000_000 / bpm))
        self.meta(tick, 0x51, micro.to_bytes(3, "big"))

    def time_signature(self, tick, beats, unit=4):
        self.meta(tick, 0x58, bytes([beats, unit.bit_length() - 1, 24, 8]))

    def key_signature(self, tick, sharps, minor=False):
        self.meta(tick, 0x59, bytes([sharps & 0xFF, 1 if minor else 0]))

    def program(self, tick, channel, program):
        self.events.append((tick, 2, bytes([0xC0 | channel, program])))

    def control(self, tick, channel, number, value):
        self.events.append((tick, 2, bytes([0xB0 | channel, number, value])))

    def note(self, tick, channel, pitch, velocity, length):
        if length <= 0:
            raise ValueError("a note needs a length")
        if not (0 <= pitch < 128 and 0 < velocity < 128):
            raise ValueError(f"note out of range: {pitch} {velocity}")
        self.events.append((tick, 3, bytes([0x90 | channel, pitch, velocity])))
        self.events.append((tick + length, 1, bytes([0x80 | channel, pitch, 0])))

    def last_tick(self):
        return max(t for t, _, _ in self.events)

    def chunk(self, end):
        """The MTrk chunk, closed by its end-of-track event at `end`."""
        if self.last_tick() > end:
            raise ValueError("an event lies after the end of the piece")
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks, end):
    """Write tracks (the first is the conductor) as one file; every track ends at `end`,
    so a looped piece restarts exactly on its bar line."""
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), DIVISION)
    data += b"".join(t.chunk(end) for t in tracks)
    with open(path, "wb") as f:
        f.write(data)
