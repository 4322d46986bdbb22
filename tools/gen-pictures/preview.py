"""Screenshots for docs/look: airports as the radar shows them (frame, map picture,
runways, VORs and labels), and sheets of the embedded bitmaps.

Usage: preview.py OUTDIR"""
import glob
import io
import os
import struct
import sys

from PIL import Image, ImageDraw

from common import ROOT, font

HEADER = struct.Struct("<H32sHIIIHHHHH2sIII4s")
OBJECT = struct.Struct("<4s20sHHHHHHHHIIIhH")


def colour(ref):
    return (ref & 255, (ref >> 8) & 255, (ref >> 16) & 255)


def read_apt(path):
    data = open(path, "rb").read()
    h = HEADER.unpack_from(data, 0)
    name = h[1].split(b"\0")[0].decode("cp1252")
    count, objs_at, pic_at, pic_size, width = h[2], h[3], h[4], h[5], h[6]
    objects = [OBJECT.unpack_from(data, objs_at + 56 * i) for i in range(count)]
    picture = Image.open(io.BytesIO(data[pic_at:pic_at + pic_size])).convert("RGB")
    return name, width, objects, picture


# The runway strip's two lines by heading (0 stands for 0 and 180, and so on), at
# 800 and at 1024 pixels wide, as the radar draws them.
STRIPS = {
    False: {0: [((-1, -10), (-1, 10)), ((1, -10), (1, 10))], 90: [((-10, -1), (10, -1)), ((-10, 1), (10, 1))],
            45: [((6, -7), (-7, 6)), ((8, -6), (-6, 8))], 135: [((-8, -7), (7, 8)), ((-6, -8), (9, 7))]},
    True: {0: [((-2, -13), (-2, 13)), ((2, -13), (2, 13))], 90: [((-13, -2), (13, -2)), ((-13, 2), (13, 2))],
           45: [((9, -11), (-11, 9)), ((11, -9), (-9, 11))], 135: [((-12, -10), (10, 12)), ((-10, -12), (12, 10))]},
}


def _arrow(rows):
    return [(x, y) for xs, ys in rows for x in xs for y in ys]


def _r(a, b):
    return range(a, b + 1)


# The landing arrow's pixels, offsets from the runway's centre.
ARROWS = {
    False: {0: _arrow([([0], [12]), (_r(-1, 1), [13]), (_r(-2, 2), [14])]),
            180: _arrow([([0], [-12]), (_r(-1, 1), [-13]), (_r(-2, 2), [-14])]),
            90: _arrow([([-12], [0]), ([-13], _r(-1, 1)), ([-14], _r(-2, 2))]),
            270: _arrow([([12], [0]), ([13], _r(-1, 1)), ([14], _r(-2, 2))]),
            45: _arrow([(_r(-12, -9), [9]), (_r(-11, -9), [10]), (_r(-10, -9), [11]), ([-9], [12])]),
            225: _arrow([([9], _r(-11, -8)), ([10], _r(-10, -8)), ([11], _r(-9, -8)), ([12], [-8])]),
            135: _arrow([([-8], _r(-12, -9)), ([-9], _r(-11, -9)), ([-10], _r(-10, -9)), ([-11], [-9])]),
            315: _arrow([([9], _r(9, 12)), ([10], _r(9, 11)), ([11], _r(9, 10)), ([12], [9])])},
    True: {0: _arrow([([0], [15]), (_r(-1, 1), [16]), (_r(-2, 2), [17])]),
           180: _arrow([([0], [-15]), (_r(-1, 1), [-16]), (_r(-2, 2), [-17])]),
           90: _arrow([([-15], [0]), ([-16], _r(-1, 1)), ([-17], _r(-2, 2))]),
           270: _arrow([([15], [0]), ([16], _r(-1, 1)), ([17], _r(-2, 2))]),
           45: _arrow([(_r(-14, -11), [11]), (_r(-13, -11), [12]), (_r(-12, -11), [13]), ([-11], [14])]),
           225: _arrow([([11], _r(-14, -11)), ([12], _r(-13, -11)), ([13], _r(-12, -11)), ([14], [-11])]),
           135: _arrow([([-12], _r(-15, -12)), ([-13], _r(-14, -12)), ([-14], _r(-13, -12)), ([-15], [-12])]),
           315: _arrow([([12], _r(12, 15)), ([13], _r(12, 14)), ([14], _r(12, 13)), ([15], [12])])},
}


def render_airport(path):
    """The radar as a new shift shows it: frame outside the scope, map and symbols inside."""
    name, width, objects, picture = read_apt(path)
    big = width == 1024
    size = 686 if big else 539
    scope = (0, 0, 686, 686) if big else (27, 15, 535, 520)
    G, D, E = (14, 16, 9) if big else (11, 12, 6)
    frame = Image.open(os.path.join(ROOT, "data", "grf", "r10frame.grf" if big else "r8frame.grf")).convert("RGB")
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).ellipse([scope[0], scope[1], scope[2] - 1, scope[3] - 1], fill=255)
    img = Image.composite(picture, frame, mask)
    layer = img.copy()
    d = ImageDraw.Draw(layer)
    f = font(9 if big else 8)
    for o in objects:
        short = o[0].split(b"\0")[0].decode("cp1252")
        x, y, runway, heading = o[4], o[5], o[7], o[9]
        label_c, sym_c, rwy_c, place = colour(o[10]), colour(o[11]), colour(o[12]), o[13]
        r = D // 2
        d.ellipse([x - r + 1, y - r + 1, x + r - 1, y + r - 1], outline=sym_c)
        d.point((x, y), fill=sym_c)
        l, t, rr, b = d.textbbox((0, 0), short, font=f)
        w, h = rr - l, b - t + 2
        if runway:
            cone = tuple(2 * (c // 3) for c in rwy_c)
            vec = {0: (0, 1), 45: (-1, 1), 90: (-1, 0), 135: (-1, -1), 180: (0, -1), 225: (1, -1), 270: (1, 0),
                   315: (1, 1)}[heading]
            ax, ay = x + vec[0] * G, y + vec[1] * G
            if vec[0] == 0 or vec[1] == 0:
                px, py = -vec[1], vec[0]
                ends = [(x + vec[0] * 3 * G + s * px * G // 2, y + vec[1] * 3 * G + s * py * G // 2) for s in (-1, 1)]
            else:
                ends = [(x + vec[0] * 2 * G, y + vec[1] * 3 * G), (x + vec[0] * 3 * G, y + vec[1] * 2 * G)]
            for e in ends:
                d.line([(ax, ay), e], fill=cone)
            for (x0, y0), (x1, y1) in STRIPS[big][heading % 180]:
                d.line([(x + x0, y + y0), (x + x1, y + y1)], fill=rwy_c)
            for px, py in ARROWS[big][heading]:
                d.point((x + px, y + py), fill=rwy_c)
            if place == 0:
                tx, ty = x - D // 2 - w - 3 - (E if heading in (135, 315) else 0), y - D // 2 - 6
            elif place == 1:
                tx, ty = x + D // 2 + 3 + (E if heading in (45, 225) else 0), y - D // 2 - 6
            elif place == 2:
                tx, ty = x - D // 2 - w - 3 - (E if heading in (45, 225) else 0), y + D // 2
            else:
                tx, ty = x + D // 2 + 4 + (E if heading in (135, 315) else 0), y + D // 2
        else:
            tx, ty = {0: (x - w // 2, y - D - 5), 1: (x - D // 2 - w - 3, y - h // 2),
                      2: (x + D // 2 + 3, y - h // 2)}.get(place, (x - w // 2, y + D // 2 + 3))
        d.text((tx, ty - t), short, font=f, fill=label_c)
    img = Image.composite(layer, img, mask)
    return name, img


def sheet(files, key=None, scale=1, bg=(24, 28, 34), width=1000):
    ims = []
    for path in files:
        im = Image.open(path).convert("RGB")
        if scale != 1:
            im = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
        ims.append(im)
    x = y = rowh = 0
    places = []
    for im in ims:
        if x + im.width > width:
            x, y, rowh = 0, y + rowh + 8, 0
        places.append((x + 8, y + 8))
        x += im.width + 8
        rowh = max(rowh, im.height)
    out = Image.new("RGB", (width + 16, y + rowh + 16), bg)
    for im, p in zip(ims, places):
        if key is not None:
            m = Image.eval(im, lambda v: v).convert("RGB")
            keymask = Image.new("L", im.size, 0)
            px, kp = im.load(), keymask.load()
            for yy in range(im.height):
                for xx in range(im.width):
                    if px[xx, yy] != key:
                        kp[xx, yy] = 255
            out.paste(m, p, keymask)
        else:
            out.paste(im, p)
    return out


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    for stem in ("boston", "chicago"):
        for suffix in ("8", "10"):
            path = os.path.join(ROOT, "data", "apt", f"{stem}{suffix}.apt")
            if os.path.exists(path):
                render_airport(path)[1].save(os.path.join(outdir, f"{stem}{suffix}.png"))
    # Every airport at each width: 1024 at half size, 800 at its own 539 pixels in a smaller grid.
    for pattern, tile, cols, name in (("*10.apt", 343, 4, "airports.png"), ("*8.apt", 539, 3, "airports-800.png")):
        tiles = [render_airport(p)[1].resize((tile, tile), Image.LANCZOS)
                 for p in sorted(glob.glob(os.path.join(ROOT, "data", "apt", pattern)))]
        rows = (len(tiles) + cols - 1) // cols
        board = Image.new("RGB", (cols * tile, rows * tile), (0, 0, 0))
        for i, t in enumerate(tiles):
            board.paste(t, ((i % cols) * tile, (i // cols) * tile))
        board.save(os.path.join(outdir, name))
    bmp = os.path.join(ROOT, "src", "resources", "bitmaps")
    sheet([os.path.join(bmp, f"CLOUD{i}.bmp") for i in range(16)], key=(255, 255, 0),
          bg=(6, 30, 14)).save(os.path.join(outdir, "clouds.png"))
    sheet([os.path.join(bmp, f"{n}.bmp") for n in (105, 106, 111, 112, 109, 110, 108, 107)],
          scale=4, width=1000).save(os.path.join(outdir, "lamps-selectors.png"))
    for name, grf in (("backdrop-800.png", "bkgnd8.grf"), ("backdrop-1024.png", "bkgnd10.grf")):
        Image.open(os.path.join(ROOT, "data", "grf", grf)).save(os.path.join(outdir, name))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "look"))
