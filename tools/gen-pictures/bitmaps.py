"""Makes the bitmaps, cursors and icon embedded in the program:
storm clouds, alert lamps, row selectors, the press-release letterhead, the
high-score banner, the window icon and the two cursors."""
import numpy as np
from PIL import Image, ImageDraw

from common import (font, out_path, rng, value_noise, write_bmp, write_icon_file)

RES = ("src", "resources")

# Width and height of each storm cloud, in the order of their names CLOUD0..CLOUD15.
CLOUD_SIZES = [(25, 25), (30, 50), (90, 30), (25, 100), (50, 70), (75, 75), (150, 40),
               (50, 150), (80, 100), (70, 120), (100, 100), (100, 130), (200, 80),
               (300, 100), (150, 200), (200, 200)]
KEY = (255, 255, 0)
# Clear cursor pixels keep a magenta colour so a reader that drops alpha still tells
# them from the black outline.
CLEAR = (255, 0, 255, 0)


def cloud_palette():
    # Index 0 is the transparent yellow; the rest is a ramp of storm greys.
    pal = [KEY]
    for i in range(1, 256):
        g = 58 + (i - 1) * 170 // 254
        pal.append((g, g, min(255, g + 6)))
    return pal


def make_cloud(n, w, h):
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # An elliptic envelope times fractal noise: a ragged cloud with holes and outliers.
    ex = (xx + 0.5 - w / 2) / (w / 2)
    ey = (yy + 0.5 - h / 2) / (h / 2)
    envelope = np.clip(1.0 - (ex * ex + ey * ey), 0, 1) ** 0.7
    scale = max(5, min(w, h) // 3)
    shape = value_noise(w, h, scale, 1000 + n, 4)
    field = envelope * (0.35 + shape)
    inside = field > 0.56
    # Dense storm cores are darker; fine grain keeps the grey from looking flat.
    core = value_noise(w, h, max(4, scale // 2), 2000 + n, 3)
    level = np.clip((field - 0.56) / 0.5, 0, 1)
    shade = 225 - level * 95 - core * 45
    idx = np.clip(((shade - 58) * 254 / 170).round() + 1, 1, 255).astype(np.uint8)
    idx[~inside] = 0
    return Image.fromarray(idx, "P")


def lamp(colour_dark, colour_bright, lit):
    """A 28 x 28 glass lamp: a shaded dome in its colour with a highlight when lit."""
    s = 28
    yy, xx = np.mgrid[0:s, 0:s].astype(float)
    cx = cy = 13.5
    d = np.hypot(xx - cx, yy - cy) / 13.0
    base = np.array(colour_bright if lit else colour_dark, float)
    # Brighter towards the upper left, darker at the rim.
    light = np.clip(1.1 - 0.55 * d ** 2 - 0.015 * ((xx - 9) + (yy - 9)), 0.25, 1.2)
    img = base[None, None, :] * light[:, :, None]
    if lit:
        glow = np.exp(-(d / 0.45) ** 2)[:, :, None]
        img = img * (1 - 0.5 * glow) + np.array([255, 255, 235])[None, None, :] * 0.5 * glow
    spot = np.exp(-(((xx - 9.5) / 3.2) ** 2 + ((yy - 8.5) / 2.4) ** 2))[:, :, None]
    img = img + spot * (150 if lit else 70)
    rim = (d > 0.93) & (d <= 1.05)
    img[rim] = img[rim] * 0.45
    img[d > 1.05] = (24, 27, 32)
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def selectors():
    """107 (pressed, dark, with a lit amber pilot light) and 108 (raised, light)."""
    pal = [(0, 0, 0)] * 256
    named = {"black": (0, 0, 0), "white": (255, 255, 255), "light": (196, 200, 206),
             "face": (160, 166, 174), "shadow": (92, 98, 106), "dark": (40, 44, 50),
             "deep": (22, 24, 28), "amber": (255, 190, 60), "amber2": (190, 110, 20)}
    index = {}
    for i, (k, v) in enumerate(named.items()):
        pal[i] = v
        index[k] = i
    out = {}
    for num, pressed in ((107, True), (108, False)):
        img = Image.new("P", (20, 12), index["face"])
        img.putpalette([c for rgb in pal for c in rgb])
        d = ImageDraw.Draw(img)
        if pressed:
            d.rectangle([0, 0, 19, 11], fill=index["dark"])
            d.line([(0, 11), (0, 0), (19, 0)], fill=index["black"])
            d.line([(1, 10), (1, 1), (18, 1)], fill=index["deep"])
            d.line([(1, 11), (19, 11), (19, 1)], fill=index["white"])
            d.rectangle([6, 4, 13, 7], fill=index["amber2"])
            d.rectangle([7, 4, 12, 6], fill=index["amber"])
        else:
            d.line([(0, 11), (0, 0), (19, 0)], fill=index["white"])
            d.line([(1, 10), (1, 1), (18, 1)], fill=index["light"])
            d.line([(1, 11), (19, 11), (19, 1)], fill=index["black"])
            d.line([(2, 10), (18, 10), (18, 2)], fill=index["shadow"])
            d.rectangle([6, 4, 13, 7], fill=index["shadow"])
            d.rectangle([7, 5, 12, 7], fill=index["dark"])
        out[num] = (img, pal)
    return out


def quantise(img, palette):
    """Maps every pixel of an RGB picture to the nearest palette entry (no dithering)."""
    arr = np.asarray(img.convert("RGB")).astype(int)
    pal = np.array(palette)
    dist = ((arr[:, :, None, :] - pal[None, None, :, :]) ** 2).sum(-1)
    return Image.fromarray(dist.argmin(-1).astype(np.uint8), "P")


def emblem(d, cx, cy, r):
    """Our agency's seal: a navy ring round a globe crossed by a swept wing."""
    navy, blue, gold, grid = (20, 40, 110), (60, 100, 180), (200, 160, 40), (170, 200, 235)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=navy)
    d.ellipse([cx - r + 4, cy - r + 4, cx + r - 4, cy + r - 4], fill=(255, 255, 255))
    g = r - 7
    d.ellipse([cx - g, cy - g, cx + g, cy + g], fill=blue)
    for k in (1, 2):  # meridians
        w = g * k / 3
        d.ellipse([cx - w, cy - g, cx + w, cy + g], outline=grid)
    d.line([(cx, cy - g), (cx, cy + g)], fill=grid)
    for f in (-0.5, 0, 0.5):  # parallels
        y = cy + f * g
        half = g * (1 - f * f) ** 0.5
        d.line([(cx - half, y), (cx + half, y)], fill=grid)
    # The wing: a swept delta rising to the upper right, with a gold leading edge.
    wing = [(cx - g + 2, cy + g * 0.45), (cx + g * 0.9, cy - g * 0.75), (cx + g * 0.2, cy - g * 0.05),
            (cx + g * 0.55, cy + g * 0.35), (cx - g * 0.1, cy + g * 0.2)]
    d.polygon(wing, fill=(255, 255, 255), outline=navy)
    d.line([wing[0], wing[1]], fill=gold, width=2)
    for a in range(0, 360, 30):  # stars on the ring
        t = np.radians(a)
        x, y = cx + (r - 2) * np.cos(t), cy + (r - 2) * np.sin(t)
        d.rectangle([x - 0.5, y - 0.5, x + 0.5, y + 0.5], fill=gold)


def letterhead():
    pal = [(255, 255, 255), (0, 0, 0), (20, 40, 110), (60, 100, 180), (170, 200, 235),
           (200, 160, 40), (96, 96, 96), (160, 160, 160), (210, 210, 210), (120, 140, 190),
           (40, 40, 40), (230, 236, 246), (128, 112, 70), (70, 80, 120), (190, 195, 210), (236, 220, 170)]
    img = Image.new("RGB", (250, 100), (255, 255, 255))
    d = ImageDraw.Draw(img)
    emblem(d, 40, 38, 33)
    d.text((86, 2), "FAA", font=font(50, bold=True), fill=(20, 40, 110))
    d.line([(86, 60), (246, 60)], fill=(20, 40, 110), width=2)
    d.text((86, 63), "Federal Aviation Administration", font=font(10, bold=True), fill=(0, 0, 0))
    d.text((6, 77), "800 Independence Avenue, S.W.", font=font(10), fill=(40, 40, 40))
    d.text((6, 88), "Washington, D.C. 20591", font=font(10), fill=(40, 40, 40))
    d.text((158, 88), "Office of Public Affairs", font=font(9), fill=(20, 40, 110))
    return quantise(img, pal), pal


def banner():
    """600 x 240: black, the two lines of congratulation in the left 280 pixels."""
    w, h = 600, 240
    magenta, yellow = np.array([255, 0, 255]), np.array([255, 255, 0])
    pal = [(0, 0, 0)]
    pal += [tuple(int(c) for c in magenta * i / 100) for i in range(1, 101)]
    pal += [tuple(int(c) for c in yellow * i / 100) for i in range(1, 101)]
    pal += [tuple(int(255 * i / 54) for _ in range(3)) for i in range(1, 55)]
    assert len(pal) == 255
    pal.append((0, 0, 128))
    layers = []
    for text, size, y in (("Congratulations", 36, 62), ("A New High Score!", 28, 128)):
        m = Image.new("L", (w, h), 0)
        d = ImageDraw.Draw(m)
        f = font(size, bold=True)
        x = 14
        while d.textbbox((x, y), text, font=f)[2] > 272:  # keep clear of the video at 280
            size -= 1
            f = font(size, bold=True)
        d.text((x, y), text, font=f, fill=255)
        layers.append(np.asarray(m).astype(int))
    idx = np.zeros((h, w), np.uint8)
    mg = (layers[0] * 100 + 127) // 255
    yl = (layers[1] * 100 + 127) // 255
    idx[mg > 0] = mg[mg > 0]
    idx[yl > 0] = 100 + yl[yl > 0]
    # A scatter of small white sparks, also only left of the video.
    r = rng(132)
    for _ in range(40):
        x, y = int(r.integers(4, 270)), int(r.integers(4, 236))
        if idx[y, x] == 0:
            idx[y, x] = 200 + int(r.integers(20, 54))
    # A thin navy underline below the second line.
    idx[176:178, 14:266] = 255
    return Image.fromarray(idx, "P"), pal


CURSOR_ARROW = [
    "X", "XX", "X.X", "X..X", "X...X", "X....X", "X.....X", "X......X", "X.......X",
    "X........X", "X.....XXXXX", "X..X..X", "X.XX..X", "XX..X..X", "X...X..X",
    ".....X..X", ".....X..X", "......X..X", "......X..X", ".......XX",
]

# The pointing hand; its finger tip is the hot spot (6, 0).
CURSOR_HAND = [
    ".....XX", "....X..X", "....X..X", "....X..X", "....X..X", "....X..XXX",
    "....X..X..XXX", "....X..X..X..XX", "....X..X..X..X.X", ".XX.X..X..X..X.X",
    "X..XX..........X", "X...X..........X", ".X.............X", "..X............X",
    "..X............X", "...X...........X", "...X..........X", "....X.........X",
    "....X.........X", ".....X.......X", ".....X.......X", ".....XXXXXXXXX",
]


def cursor_image(rows):
    """A 32 x 32 cursor: the outline of rows in black, white inside, clear outside."""
    img = Image.new("RGBA", (32, 32), CLEAR)
    px = img.load()
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "X":
                px[x, y] = (0, 0, 0, 255)
    return flood_outside(img)


def flood_outside(img):
    """Makes everything enclosed by the black outline white; the rest stays clear."""
    w, h = img.size
    px = img.load()
    seen = set()
    stack = [(x, y) for x in range(w) for y in (0, h - 1)] + [(x, y) for y in range(h) for x in (0, w - 1)]
    while stack:
        x, y = stack.pop()
        if (x, y) in seen or not (0 <= x < w and 0 <= y < h):
            continue
        seen.add((x, y))
        if px[x, y][3] and px[x, y][:3] == (0, 0, 0):
            continue
        px[x, y] = CLEAR
        stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    for y in range(h):
        for x in range(w):
            if (x, y) not in seen:
                if px[x, y][:3] != (0, 0, 0) or px[x, y][3] == 0:
                    px[x, y] = (255, 255, 255, 255)
    return img


def icon():
    """A small radar scope: dark glass, green rings, a sweep and two blips."""
    s = 32
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, 31, 31], fill=(40, 46, 54, 255))
    d.ellipse([2, 2, 29, 29], fill=(4, 28, 12, 255))
    for r in (13, 9, 5):
        d.ellipse([16 - r, 16 - r, 15 + r, 15 + r], outline=(30, 120, 60, 255))
    d.line([(2, 16), (29, 16)], fill=(30, 120, 60, 255))
    d.line([(16, 2), (16, 29)], fill=(30, 120, 60, 255))
    d.pieslice([3, 3, 28, 28], 300, 340, fill=(60, 200, 100, 255))
    d.line([(16, 16), (26, 6)], fill=(170, 255, 190, 255), width=2)
    d.rectangle([8, 19, 10, 21], fill=(255, 230, 80, 255))
    d.rectangle([20, 9, 22, 11], fill=(255, 255, 255, 255))
    return img


def main():
    pal = cloud_palette()
    for n, (w, h) in enumerate(CLOUD_SIZES):
        write_bmp(out_path(*RES, "bitmaps", f"CLOUD{n}.bmp"), make_cloud(n, w, h), 8, pal)
    lamps = {105: ((0, 70, 16), (70, 255, 90), False), 106: ((0, 70, 16), (70, 255, 90), True),
             109: ((90, 6, 6), (255, 60, 40), False), 110: ((90, 6, 6), (255, 60, 40), True),
             111: ((92, 80, 0), (255, 230, 40), False), 112: ((92, 80, 0), (255, 230, 40), True)}
    for num, (dark, bright, lit) in lamps.items():
        write_bmp(out_path(*RES, "bitmaps", f"{num}.bmp"), lamp(dark, bright, lit), 24)
    for num, (img, p) in selectors().items():
        write_bmp(out_path(*RES, "bitmaps", f"{num}.bmp"), img, 8, p)
    img, p = letterhead()
    write_bmp(out_path(*RES, "bitmaps", "131.bmp"), img, 4, p)
    img, p = banner()
    write_bmp(out_path(*RES, "bitmaps", "132.bmp"), img, 8, p)
    write_icon_file(out_path(*RES, "icon", "101.ico"), [icon()], 1)
    write_icon_file(out_path(*RES, "cursors", "129.cur"), [cursor_image(CURSOR_ARROW)], 2, [(0, 0)])
    write_icon_file(out_path(*RES, "cursors", "126.cur"), [cursor_image(CURSOR_HAND)], 2, [(6, 0)])


if __name__ == "__main__":
    main()
