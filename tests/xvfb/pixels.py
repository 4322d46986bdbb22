#!/usr/bin/env python3
"""Reads screenshots of the real game for the Xvfb scripts: where the planes stand on the
radar and which way they point, how many pixels of a colour a rectangle holds, whether a
planned route leaves a plane the way the rules steer it, and what an airport file says.

Pictures are read through ImageMagick's convert as PPM, so only the standard library is
needed. Every subcommand prints its answer on standard output; `count` and `route` print
numbers for the calling script to judge, and say why on standard error when they cannot.
"""
import struct
import subprocess
import sys

# The aeroplane seen from above for each heading: per row 0..7, the set columns.
GLYPH_ROWS = {
    0: ["3-4", "3-4", "2-5", "1-6", "1,3-4,6", "3-4", "2-5", ""],
    45: ["", "5-6", "1-6", "3-5", "2-5", "0-3,5", "1-2,5", "2"],
    90: ["", "3-4", "1,4-5", "1-7", "1-7", "1,4-5", "3-4", ""],
    135: ["2", "1-2,5", "0-3,5", "2-5", "3-5", "1-6", "5-6", ""],
    180: ["", "2-5", "3-4", "1,3-4,6", "1-6", "2-5", "3-4", "3-4"],
    225: ["5", "2,5-6", "2,4-7", "2-5", "2-4", "1-6", "1-2", ""],
    270: ["", "3-4", "2-3,6", "0-6", "0-6", "2-3,6", "3-4", ""],
    315: ["", "1-2", "1-6", "2-4", "2-5", "2,4-7", "2,5-6", "5"],
}

# The heading a direct course takes next, by the current heading and the sector in which
# the target lies as seen from the plane's cell.
NEXT_HEADING = {
    0: {"N": 0, "NE": 45, "E": 45, "SE": 45, "S": 45, "NW": 315, "W": 315, "SW": 315},
    45: {"N": 0, "NW": 0, "W": 0, "NE": 45, "E": 90, "SE": 90, "S": 90, "SW": 90},
    90: {"NE": 45, "N": 45, "NW": 45, "E": 90, "SE": 135, "S": 135, "SW": 135, "W": 135},
    135: {"E": 90, "NE": 90, "N": 90, "SE": 135, "S": 180, "SW": 180, "W": 180, "NW": 180},
    180: {"SE": 135, "E": 135, "NE": 135, "S": 180, "SW": 225, "W": 225, "NW": 225, "N": 225},
    225: {"S": 180, "SE": 180, "E": 180, "SW": 225, "W": 270, "NW": 270, "N": 270, "NE": 270},
    270: {"SW": 225, "S": 225, "SE": 225, "E": 225, "W": 270, "NW": 315, "N": 315, "NE": 315},
    315: {"N": 0, "NE": 0, "E": 0, "SE": 0, "W": 270, "SW": 270, "S": 270, "NW": 315},
}

# One cell along each heading (y grows southwards).
STEP = {0: (0, -1), 45: (1, -1), 90: (1, 0), 135: (1, 1), 180: (0, 1), 225: (-1, 1), 270: (-1, 0), 315: (-1, -1)}


def glyph_pixels(heading):
    """The (x, y) offsets of a glyph's pixels from its top-left corner."""
    cells = []
    for y, row in enumerate(GLYPH_ROWS[heading]):
        for part in filter(None, row.split(",")):
            first, _, last = part.partition("-")
            for x in range(int(first), int(last or first) + 1):
                cells.append((x, y))
    return cells


class Picture:
    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                              stdout=subprocess.PIPE).stdout
        # P6 header: magic, width, height, maximum, each ended by white space.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        if fields[0] != b"P6" or fields[3] != b"255":
            raise SystemExit(f"{path}: not an 8-bit picture")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def at(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


def near(pixel, colour, tolerance):
    return pixel is not None and all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def colour_arg(text):
    parts = [int(v) for v in text.split(",")]
    if len(parts) != 3:
        raise SystemExit(f"colour {text!r}: want R,G,B")
    return tuple(parts)


def rect_arg(text):
    """x,y,w,h"""
    parts = [int(v) for v in text.split(",")]
    if len(parts) != 4:
        raise SystemExit(f"rectangle {text!r}: want x,y,w,h")
    return parts


def find_glyphs(pic, area, colour):
    """Planes drawn in exactly `colour` inside `area`: (P.x, P.y, heading) in the area's own
    coordinates, P being the point the glyph's 8 x 8 box is centred on (left and top P - 4).
    A glyph counts when all its pixels have the colour and hardly any other pixel of its box
    has: the call sign just above may reach into the box, but a tag is never read as a plane."""
    ax, ay, aw, ah = area
    exact = set()
    for y in range(ay, ay + ah):
        for x in range(ax, ax + aw):
            if pic.at(x, y) == colour:
                exact.add((x, y))
    candidates = []
    for heading in GLYPH_ROWS:
        cells = glyph_pixels(heading)
        anchor = cells[0]
        wanted = set(cells)
        for (x, y) in exact:
            left, top = x - anchor[0], y - anchor[1]
            if not all((left + cx, top + cy) in exact for cx, cy in cells):
                continue
            extra = sum((left + cx, top + cy) in exact
                        for cx in range(8) for cy in range(8) if (cx, cy) not in wanted)
            candidates.append((extra, left + 4 - ax, top + 4 - ay, heading))
    # Where two readings overlap, the one that leaves fewer stray pixels in its box wins.
    found = []
    for extra, x, y, heading in sorted(candidates):
        if extra <= 3 and all(max(abs(x - fx), abs(y - fy)) >= 8 for fx, fy, _ in found):
            found.append((x, y, heading))
    return sorted(found)


def sector(dx, dy):
    if dx == 0 and dy == 0:
        return None
    ns = "N" if dy < 0 else "S" if dy > 0 else ""
    ew = "E" if dx > 0 else "W" if dx < 0 else ""
    return ns + ew


def direct_path(cell, heading, target, legs):
    """The cells a direct course to `target` passes, from `cell` flying `heading`, and the
    heading of each leg after the first cell."""
    path, headings = [cell], []
    for _ in range(legs):
        x, y = path[-1]
        s = sector(target[0] - x, target[1] - y)
        if s is None:
            break
        heading = NEXT_HEADING[heading][s]
        dx, dy = STEP[heading]
        path.append((x + dx, y + dy))
        headings.append(heading)
    return path, headings


def in_own_tag(dx, dy):
    """Whether a point (dx, dy) from a plane's P lies under its glyph (8 x 8 around P), its
    call sign (11 pixels high from P.y - 13, at most 7 characters from P.x - 4) or its
    altitude (from (P.x + 6, P.y - 4), at most "10K")."""
    return ((-4 <= dx < 4 and -4 <= dy < 4) or (-4 <= dx < 46 and -13 <= dy < -2)
            or (6 <= dx < 28 and -4 <= dy < 8))


def line_pixels(a, b):
    """The pixels of a line from a to b, b excluded: the routes' lines are straight or at
    45 degrees, so every step moves by one pixel on each axis that changes."""
    (x0, y0), (x1, y1) = a, b
    n = max(abs(x1 - x0), abs(y1 - y0))
    sx = (x1 > x0) - (x1 < x0)
    sy = (y1 > y0) - (y1 < y0)
    return [(x0 + i * sx, y0 + i * sy) for i in range(n)]


def read_airport(path):
    with open(path, "rb") as f:
        data = f.read()
    count, offset = struct.unpack_from("<HI", data, 34)
    route, selected, plane = struct.unpack_from("<III", data, 60)
    rgb = lambda v: (v & 0xFF, v >> 8 & 0xFF, v >> 16 & 0xFF)
    objects = []
    for i in range(count):
        name, _long, _gx, _gy, px, py, is_vor = struct.unpack_from("<4s20sHHHHH", data, offset + 56 * i)
        objects.append((name.split(b"\0")[0].decode("latin-1"), px, py, is_vor))
    return rgb(route), rgb(selected), rgb(plane), objects


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    command, args = argv[1], argv[2:]
    if command == "colours" and len(args) == 1:
        # colours APT: route, selected and plane colours as R,G,B, one a line.
        for c in read_airport(args[0])[:3]:
            print(",".join(map(str, c)))
    elif command == "target" and len(args) == 5:
        # target APT CELL PX PY HEADING: for a plane at radar point (PX, PY) flying HEADING,
        # the VOR to send it to, as "index name gridX gridY": one it must turn for, if any,
        # and of those the farthest. Its index is what the keypad's target steps count.
        cell, px, py, heading = (int(v) for v in args[1:5])
        x, y = px // cell, py // cell
        choices = []
        for i, (name, ox, oy, is_vor) in enumerate(read_airport(args[0])[3]):
            tx, ty = ox // cell, oy // cell
            # A VOR exactly 0 or 2 cells off on both axes is refused as too close.
            if not is_vor or (tx - x in (-2, 0, 2) and ty - y in (-2, 0, 2)):
                continue
            turns = NEXT_HEADING[heading][sector(tx - x, ty - y)] != heading
            choices.append((turns, (tx - x) ** 2 + (ty - y) ** 2, i, name, tx, ty))
        if not choices:
            raise SystemExit("the airport has no VOR to fly to")
        print(*max(choices)[2:])
    elif command == "step" and len(args) == 1:
        # step HEADING: the cell step "dx dy" of one leg along HEADING.
        print(*STEP[int(args[0])])
    elif command == "glyphs" and len(args) == 3:
        # glyphs SHOT AREA COLOUR: one "x y heading" line for each plane found.
        for x, y, h in find_glyphs(Picture(args[0]), rect_arg(args[1]), colour_arg(args[2])):
            print(x, y, h)
    elif command == "count" and len(args) == 4:
        # count SHOT RECT COLOUR TOLERANCE: the pixels of RECT within TOLERANCE of COLOUR.
        pic, (x0, y0, w, h) = Picture(args[0]), rect_arg(args[1])
        colour, tolerance = colour_arg(args[2]), int(args[3])
        print(sum(near(pic.at(x, y), colour, tolerance)
                  for y in range(y0, y0 + h) for x in range(x0, x0 + w)))
    elif command == "route" and len(args) == 8:
        # route SHOT ORIGIN CELL PX PY HEADING TX,TY COLOUR: for a plane at radar point
        # (PX, PY) flying HEADING on a direct course to cell (TX, TY), prints the headings
        # of its next four legs and the share (0..100) of the pixels on their lines, away
        # from the plane's own tag, that have the route colour; the radar's top-left is
        # ORIGIN (x,y) on the screen.
        pic = Picture(args[0])
        ox, oy = (int(v) for v in args[1].split(","))
        cell, px, py, heading = (int(v) for v in args[2:6])
        target = tuple(int(v) for v in args[6].split(","))
        colour = colour_arg(args[7])
        path, headings = direct_path((px // cell, py // cell), heading, target, 4)
        points = [(x * cell + ox, y * cell + oy) for x, y in path]
        line = [p for a, b in zip(points, points[1:]) for p in line_pixels(a, b)]
        # The plane's glyph, call sign and altitude are drawn over the start of its route.
        line = [(x, y) for x, y in line if not in_own_tag(x - ox - px, y - oy - py)]
        if len(line) < 10:
            raise SystemExit("the target is too near: too little of the route to look at")
        hits = sum(pic.at(x, y) == colour for x, y in line)
        print(" ".join(map(str, headings)), 100 * hits // len(line))
    else:
        raise SystemExit(f"unknown command or arguments: {' '.join(argv[1:])}")


if __name__ == "__main__":
    main(sys.argv)
