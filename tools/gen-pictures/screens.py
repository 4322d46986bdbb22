"""Makes the pictures of data/grf: the two console backdrops, the two radar frames,
the splash, the About picture and the high-score table's picture."""
import math

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from common import (AMBER, ORANGE, PHOSPHOR, bevel, brushed_metal, font, out_path,
                    rng, screw, text_centre, tiny_text, value_noise)

LABEL = (150, 170, 160)


class Layout:
    """Where the child windows and hot spots of the game screen sit."""

    def __init__(self, w):
        self.W = w
        self.H = 600 if w == 800 else 768
        big = w == 1024
        self.radar = (70, 70, 756, 756) if big else (16, 61, 555, 600)
        self.panel = (w - 155, 71, w - 16, 71 + (541 if big else 371))
        self.ctrl = (w - 200, self.H - 128, w - 32, self.H - 19)
        self.exec = (w - 32, self.H - 112, w - 18, self.H - 44)
        self.ticker = (443, 19, 443 + (562 if big else 340), 39)
        self.rows = 14 if big else 10
        self.down_y = 604 if big else 436


def sunk_well(d, box, margin=3, fill=(0, 0, 0)):
    """A recessed bay around a child window's rectangle."""
    l, t, r, b = box
    d.rectangle([l - margin, t - margin, r + margin - 1, b + margin - 1], fill=(14, 16, 19))
    bevel(d, (l - margin, t - margin, r + margin, b + margin), raised=False, depth=2)
    d.rectangle([l, t, r - 1, b - 1], fill=fill)


def control_panel(w=168, h=109):
    """The control panel's artwork, in its own coordinates."""
    img = Image.new("RGB", (w, h), (0, 0, 0))
    d = ImageDraw.Draw(img)
    dim = (120, 74, 38)
    # Compass rose: ring, eight spokes and ticks around the centre (47, 35).
    cx, cy = 46.5, 34.5
    d.ellipse([19, 7, 74, 62], outline=dim)
    d.ellipse([29, 17, 64, 52], outline=(60, 38, 20))
    for k in range(72):
        a = math.radians(k * 5)
        r1 = 27.5 if k % 9 == 0 else (26 if k % 3 == 0 else 27)
        d.point((cx + r1 * math.sin(a), cy - r1 * math.cos(a)), fill=dim)
    for k in range(8):
        a = math.radians(k * 45)
        r0, r1 = 6, 24 if k % 2 == 0 else 20
        d.line([(cx + r0 * math.sin(a), cy - r0 * math.cos(a)), (cx + r1 * math.sin(a), cy - r1 * math.cos(a))],
               fill=(70, 44, 22))
    tiny_text(d, 45, 0, "N", ORANGE)
    tiny_text(d, 78, 32, "E", ORANGE)
    tiny_text(d, 45, 64, "S", ORANGE)
    tiny_text(d, 13, 32, "W", ORANGE)
    d.ellipse([44, 32, 49, 37], outline=ORANGE)
    # Altitude column: 10K at the top down to 1K, 9 pixels a step.
    d.rectangle([111, 0, 160, 88], fill=(8, 6, 4))
    d.line([(112, 0), (112, 88)], fill=dim)
    for alt in range(10, 0, -1):
        top = 90 - 9 * alt
        d.line([(113, top + 8), (150, top + 8)], fill=(44, 28, 14))
        d.line([(113, top + 4), (116, top + 4)], fill=dim)
        label = f"{alt}K"
        tiny_text(d, 161 - (len(label) * 4 - 1), top + 2, label, ORANGE)
    # Speed buttons: fast, normal, slow with their names below.
    for y, name in ((11, "FAST"), (31, "NORM"), (51, "SLOW")):
        d.rectangle([93, y, 101, y + 8], fill=(16, 12, 8))
        d.line([(93, y + 9), (93, y), (102, y)], fill=(20, 20, 20))
        d.line([(94, y + 9), (102, y + 9), (102, y + 1)], fill=(150, 150, 150))
        tiny_text(d, 82, y + 12, name, dim)
    # VOR button, raised; the panel paints its pressed look over it.
    d.ellipse([5, 77, 15, 87], fill=(60, 36, 16), outline=(0, 0, 0))
    d.line([(17, 75), (3, 75), (3, 89)], fill=(255, 255, 255))
    d.line([(4, 89), (17, 89), (17, 76)], fill=(0, 0, 0))
    d.line([(16, 76), (16, 88), (4, 88)], fill=(90, 90, 90))
    tiny_text(d, 22, 79, "VOR", ORANGE)
    # Target name field and the two arrows that step through the targets.
    d.rectangle([51, 75, 76, 89], outline=dim)
    d.polygon([(79, 81), (89, 81), (84, 74)], fill=ORANGE)
    d.polygon([(79, 84), (89, 84), (84, 91)], fill=ORANGE)
    # Status line.
    d.line([(1, 92), (167, 92)], fill=dim)
    d.line([(1, 106), (167, 106)], fill=dim)
    return img


def selector_place(d, x, y):
    d.rectangle([x - 2, y - 2, x + 21, y + 13], fill=(12, 13, 16))
    bevel(d, (x - 2, y - 2, x + 22, y + 14), raised=False, depth=1)


def arrow(d, box, up):
    l, t, r, b = box
    d.rectangle([l, t, r - 1, b - 1], fill=(12, 13, 16))
    if up:
        d.polygon([(l + 1, b - 2), (r - 2, b - 2), ((l + r - 1) / 2, t + 1)], fill=PHOSPHOR)
    else:
        d.polygon([(l + 1, t + 1), (r - 2, t + 1), ((l + r - 1) / 2, b - 2)], fill=PHOSPHOR)


def backdrop(w):
    L = Layout(w)
    W, H = L.W, L.H
    img = brushed_metal(W, H, 7 + w)
    d = ImageDraw.Draw(img)
    # Outer frame and the top instrument strip.
    bevel(d, (0, 0, W, H), raised=True, depth=2)
    d.rectangle([8, 8, W - 9, 51], fill=(36, 41, 48))
    bevel(d, (8, 8, W - 8, 52), raised=False, depth=1)
    # System box: a small square button in the top-left corner.
    d.rectangle([2, 1, 7, 6], fill=(150, 156, 164))
    d.line([(2, 6), (2, 1), (7, 1)], fill=(235, 235, 235))
    d.line([(3, 6), (7, 6), (7, 2)], fill=(10, 10, 10))
    d.line([(4, 4), (5, 4)], fill=(10, 10, 10))
    # Button row: a recess behind File, Options and Help.
    sunk_well(d, (28, 17, 210, 42), margin=0, fill=(22, 25, 30))
    # Mini scope: a bezel ring and the dark scope glass (region 4..28 of the 30 x 30).
    sx, sy = 215, 14
    d.ellipse([sx, sy, sx + 29, sy + 29], fill=(64, 70, 78), outline=(10, 12, 14))
    d.ellipse([sx + 2, sy + 2, sx + 27, sy + 27], fill=(28, 32, 36))
    d.ellipse([sx + 4, sy + 4, sx + 27, sy + 27], fill=(0, 26, 8))
    d.ellipse([sx + 10, sy + 10, sx + 21, sy + 21], outline=(0, 70, 24))
    d.line([(sx + 4, sy + 15), (sx + 27, sy + 15)], fill=(0, 56, 20))
    d.line([(sx + 15, sy + 4), (sx + 15, sy + 27)], fill=(0, 56, 20))
    # Clock window well.
    sunk_well(d, (261, 21, 312, 36), margin=3)
    tiny_text(d, 275, 42, "TIME", LABEL)
    # Lamps: one plate with three sockets.
    d.rectangle([316, 12, 407, 47], fill=(24, 27, 32))
    bevel(d, (316, 12, 408, 48), raised=False, depth=1)
    for x in (320, 348, 376):
        d.ellipse([x, 16, x + 27, 43], fill=(10, 11, 13))
        d.ellipse([x - 1, 15, x + 28, 44], outline=(96, 104, 114))
    # Ticker well with its label.
    sunk_well(d, L.ticker, margin=3)
    tiny_text(d, L.ticker[0], 43, "RADIO", LABEL)
    # Flight strip panel: a tall well with a header, the scroll arrows and the selectors.
    pl, pt, pr, pb = L.panel
    d.rectangle([W - 196, 60, W - 9, pb + 8], fill=(34, 38, 45))
    bevel(d, (W - 196, 60, W - 8, pb + 9), raised=True, depth=1)
    sunk_well(d, L.panel, margin=3)
    tiny_text(d, pl, 63, "FLIGHT STRIPS", LABEL)
    arrow(d, (W - 172, 69, W - 161, 78), True)
    arrow(d, (W - 172, L.down_y, W - 161, L.down_y + 9), False)
    for i in range(L.rows):
        selector_place(d, W - 190, 81 + 37 * i)
    # Control panel plate, the panel artwork and the EXEC button well.
    cl, ct, cr, cb = L.ctrl
    d.rectangle([cl - 8, ct - 14, W - 9, H - 9], fill=(34, 38, 45))
    bevel(d, (cl - 8, ct - 14, W - 8, H - 8), raised=True, depth=1)
    tiny_text(d, cl, ct - 10, "CONTROL", LABEL)
    img.paste(control_panel(), (cl, ct))
    bevel(d, (cl - 1, ct - 1, cr + 1, cb + 1), raised=False, depth=1)
    ex = L.exec
    d.rectangle([ex[0] - 2, ex[1] - 2, ex[2] + 1, ex[3] + 1], fill=(12, 13, 16))
    # Radar bay: dark glass with the game's name until the first shift shows the radar.
    rl, rt, rr, rb = L.radar
    well = (rl, rt, rr, min(rb, H - 2))
    d.rectangle([rl - 4, rt - 4, rr + 3, well[3] + 3], fill=(14, 16, 19))
    bevel(d, (rl - 4, rt - 4, rr + 4, well[3] + 4), raised=False, depth=2)
    glass = radar_idle(rr - rl, well[3] - rt)
    img.paste(glass, (rl, rt))
    return img


def radar_idle(w, h):
    """What the radar bay shows while no shift runs: dim scope rings and the name."""
    img = Image.new("RGB", (w, h), (2, 10, 6))
    d = ImageDraw.Draw(img)
    cx, cy = w / 2, w / 2
    range_rings(d, cx, cy, w / 2, (0, 40, 18), (0, 28, 12), rings=5, step=30)
    big = font(w // 9, bold=True)
    text_centre(d, (cx, cy - w / 22), "QUORVAN", big, (30, 110, 60))
    text_centre(d, (cx, cy + w / 14), "AIR TRAFFIC CONTROL", font(w // 34, bold=True), (40, 90, 60))
    text_centre(d, (cx, cy + w / 8), "File - New Game to take over the scope", font(w // 44), (50, 100, 70))
    return img


def bearing_label_place(a, size, cx, cy, rx, ry, half_w=11, half_h=7):
    """Where the label of bearing a goes: beyond its mark when there is room; where the
    scope comes close to the frame's edge (the east side at 800 x 600), slid along the edge
    away from the middle until it clears the marks. None when there is no room at all."""
    t = math.radians(a)
    x = min(max(cx + (rx + 36) * math.sin(t), 16), size - 16)
    y = min(max(cy - (ry + 36) * math.cos(t), 10), size - 10)
    away = -1 if y < cy else 1

    def clear(px, py):
        corners = [(px + sx * half_w, py + sy * half_h) for sx in (-1, 1) for sy in (-1, 1)]
        return all(((qx - cx) / (rx + 27)) ** 2 + ((qy - cy) / (ry + 27)) ** 2 >= 1 for qx, qy in corners)

    for shift in range(0, 40):
        py = y + away * shift
        if 10 <= py <= size - 10 and clear(x, py):
            return x, py
    return None


def radar_frame(size, scope):
    """The metal around the scope: bezel rings, degree marks and corner screws."""
    img = brushed_metal(size, size, 100 + size, base=(40, 45, 52), strength=8)
    d = ImageDraw.Draw(img)
    bevel(d, (0, 0, size, size), raised=True, depth=2)
    l, t, r, b = scope
    cx, cy = (l + r - 1) / 2, (t + b - 1) / 2
    rx, ry = (r - l) / 2, (b - t) / 2
    for k in range(6, 0, -1):  # a soft ring that darkens towards the glass
        g = 24 + k * 6
        d.ellipse([cx - rx - k * 2, cy - ry - k * 2, cx + rx + k * 2, cy + ry + k * 2], outline=(g, g + 4, g + 10), width=2)
    for a in range(0, 360, 5):
        t_ = math.radians(a)
        long = a % 30 == 0
        r0, r1 = (16, 26) if long else (16, 21)
        p0 = (cx + (rx + r0) * math.sin(t_), cy - (ry + r0) * math.cos(t_))
        p1 = (cx + (rx + r1) * math.sin(t_), cy - (ry + r1) * math.cos(t_))
        d.line([p0, p1], fill=(170, 180, 170) if long else (110, 120, 115))
    f = font(10, bold=True)
    for a in range(0, 360, 30):
        pos = bearing_label_place(a, size, cx, cy, rx, ry)
        if pos:
            text_centre(d, pos, f"{a:03d}", f, (190, 200, 190))
    for x, y in ((12, 12), (size - 13, 12), (12, size - 13), (size - 13, size - 13)):
        screw(d, x, y, 5)
    return img


def scope_sky(w, h, seed):
    """A dark radar scope full of soft phosphor haze, for the splash and About."""
    n = value_noise(w, h, 64, seed, 5)
    arr = np.zeros((h, w, 3))
    arr[:, :, 1] = 8 + n * 26
    arr[:, :, 2] = 4 + n * 14
    return Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB")


def range_rings(d, cx, cy, r, ring, spoke, rings=4, step=45):
    """Range rings and bearing spokes of a scope."""
    for k in range(1, rings + 1):
        rr = r * k / rings
        d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=ring)
    for a in range(0, 360, step):
        t = math.radians(a)
        d.line([(cx, cy), (cx + r * math.sin(t), cy - r * math.cos(t))], fill=spoke)


def draw_scope(d, cx, cy, r, sweep_deg, blips):
    d.ellipse([cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6], fill=(50, 56, 64), outline=(10, 12, 14))
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(0, 22, 8))
    range_rings(d, cx, cy, r, (0, 80, 30), (0, 60, 22))
    for k in range(40, 0, -1):  # the fading trail behind the sweep, oldest first
        g = int(170 * (1 - k / 40) ** 2)
        d.pieslice([cx - r, cy - r, cx + r, cy + r], sweep_deg - 90 - k, sweep_deg - 90 - k + 1.5,
                   fill=(0, 30 + g, 10 + g // 3))
    a = math.radians(sweep_deg)
    d.line([(cx, cy), (cx + r * math.sin(a), cy - r * math.cos(a))], fill=(150, 255, 180), width=2)
    for bx, by, label in blips:
        x, y = cx + bx * r, cy + by * r
        d.rectangle([x - 2, y - 2, x + 2, y + 2], fill=(255, 255, 255))
        d.text((x + 6, y - 14), label, font=font(11, bold=True), fill=(80, 255, 140))


def splash():
    w, h = 799, 577
    img = scope_sky(w, h, 51)
    d = ImageDraw.Draw(img)
    draw_scope(d, 600, 300, 185, 50, [(0.35, -0.55, "QRV12"), (-0.5, 0.2, "AAL301"), (0.2, 0.6, "UAL88"),
                                      (-0.2, -0.3, "DAL5")])
    title = font(76, bold=True)
    glow = Image.new("L", (w, h), 0)
    ImageDraw.Draw(glow).text((40, 120), "QUORVAN", font=title, fill=255)
    glow = glow.filter(ImageFilter.GaussianBlur(8))
    img = Image.composite(Image.new("RGB", (w, h), (40, 200, 100)), img, glow.point(lambda v: v * 0.6))
    d = ImageDraw.Draw(img)
    d.text((40, 120), "QUORVAN", font=title, fill=(200, 255, 210))
    d.text((46, 230), "AIR TRAFFIC CONTROL", font=font(26, bold=True), fill=AMBER)
    d.line([(46, 268), (330, 268)], fill=AMBER, width=2)
    d.text((46, 282), "Version 3.0", font=font(16), fill=(150, 190, 160))
    lines = ["Clear the arrivals to land,", "send the overflights out at 10,000 ft,",
             "and keep every plane apart."]
    for i, line in enumerate(lines):
        d.text((46, 340 + 24 * i), line, font=font(17), fill=(170, 210, 180))
    d.text((46, 530), "Click to continue", font=font(13), fill=(90, 140, 100))
    return img


def about():
    w, h = 480, 320
    img = brushed_metal(w, h, 77, base=(38, 43, 50))
    d = ImageDraw.Draw(img)
    bevel(d, (0, 0, w, h), raised=True, depth=2)
    d.rectangle([14, 14, w - 15, 206], fill=(0, 16, 6))
    bevel(d, (12, 12, w - 12, 208), raised=False, depth=2)
    draw_scope(d, 370, 110, 78, 300, [(0.3, -0.4, ""), (-0.45, 0.35, "")])
    d.text((30, 30), "QUORVAN", font=font(44, bold=True), fill=(170, 255, 190))
    d.text((32, 84), "AIR TRAFFIC CONTROL", font=font(16, bold=True), fill=AMBER)
    credits = ["A game of the terminal area:", "arrivals, departures and", "overflights on one radar.",
               "Copyright (C) the Quorvan developers"]
    for i, line in enumerate(credits):
        d.text((32, 120 + 18 * i), line, font=font(13), fill=(150, 200, 165))
    # Room below for the OK button (centred, 20 pixels above the bottom) and the version.
    d.line([(14, 222), (w - 15, 222)], fill=(70, 78, 88))
    return img


def hiscore():
    w, h = 689, 600
    # Light paper so the table's dark green and red lines read well.
    n = value_noise(w, h, 48, 89, 4)
    arr = np.zeros((h, w, 3))
    arr[:, :, 0] = 236 + n * 12
    arr[:, :, 1] = 232 + n * 12
    arr[:, :, 2] = 214 + n * 10
    img = Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, 46], fill=(0, 0, 96))
    d.text((10, 4), "TOP TEN CONTROLLERS", font=font(22, bold=True), fill=(255, 255, 255))
    small = font(11, bold=True)
    d.text((440, 12), "QUORVAN AIR TRAFFIC CONTROL", font=small, fill=(190, 200, 255))
    # Column heads over the name, score and airport columns (x 5, 120 and 165).
    hdr = font(10, bold=True)
    for x, text in ((5, "CONTROLLER"), (120, "SCORE"), (165, "AIRPORT")):
        d.text((x, 32), text, font=hdr, fill=(255, 220, 120))
    # The ten rows end near y 300; below them, down to the buttons at y 575, a field at dusk.
    airfield_at_dusk(img, (8, 312, w - 8, 566))
    d.text((10, 578), "Land them, route them, keep them apart.", font=font(11), fill=(130, 120, 100))
    return img


def airfield_at_dusk(img, box):
    """A runway running to the horizon under a dusk sky, its edge lights on, the tower
    beside it and an airliner climbing out: the picture under the high-score table."""
    l, t, r, b = box
    w, h = r - l, b - t
    sky = np.zeros((h, w, 3))
    fade = np.linspace(0, 1, h)[:, None]
    horizon = int(h * 0.58)
    for k, (top, low) in enumerate(((18, 190), (26, 110), (70, 80))):  # navy above, amber at the horizon
        sky[:, :, k] = top + (low - top) * np.clip(fade / (horizon / h), 0, 1) ** 1.6
    ground = np.linspace(0, 1, h - horizon)[:, None]
    for k, (near, far) in enumerate(((14, 40), (18, 36), (16, 30))):
        sky[horizon:, :, k] = far + (near - far) * ground
    sky += value_noise(w, h, 24, 97, 3)[:, :, None] * 6
    panel = Image.fromarray(sky.clip(0, 255).astype(np.uint8), "RGB")
    d = ImageDraw.Draw(panel)
    # Stars in the upper sky.
    rnd = rng(131)
    for _ in range(70):
        x, y = int(rnd.integers(0, w)), int(rnd.integers(0, horizon // 2))
        v = int(rnd.integers(120, 230))
        d.point((x, y), fill=(v, v, min(255, v + 20)))
    # Distant city lights along the horizon.
    for _ in range(160):
        x, y = int(rnd.integers(0, w)), horizon - int(rnd.integers(0, 4))
        d.point((x, y), fill=(255, int(rnd.integers(170, 230)), 120))
    # The runway in perspective: from a wide threshold at the bottom to a point near the horizon.
    vx, vy = w * 0.42, horizon + 2
    near_l, near_r = w * 0.16, w * 0.70
    d.polygon([(near_l, h), (near_r, h), (vx + 14, vy), (vx - 14, vy)], fill=(34, 36, 40))
    d.line([((near_l + near_r) / 2, h), (vx, vy)], fill=(200, 200, 190), width=1)
    for i in range(1, 15):  # edge lights, closer together towards the horizon
        f = (i / 15) ** 1.8
        for side_x, far_x in ((near_l, vx - 14), (near_r, vx + 14)):
            x = side_x + (far_x - side_x) * (1 - f)
            y = vy + (h - vy) * f
            rad = 0.6 + 2.4 * f
            d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=(255, 236, 170))
    for i in range(5):  # the green threshold bar
        x = near_l + (near_r - near_l) * (i + 0.5) / 5
        d.ellipse([x - 3, h - 7, x + 3, h - 1], fill=(90, 255, 140))
    # The tower on the right: a shaft, the lit cab and its roof.
    tx = int(w * 0.83)
    d.polygon([(tx - 9, horizon + 40), (tx + 9, horizon + 40), (tx + 6, horizon - 70), (tx - 6, horizon - 70)],
              fill=(12, 14, 20))
    d.polygon([(tx - 22, horizon - 96), (tx + 22, horizon - 96), (tx + 16, horizon - 70), (tx - 16, horizon - 70)],
              fill=(230, 190, 110))
    for k in range(-2, 3):
        d.line([(tx + k * 8, horizon - 95), (tx + k * 6, horizon - 71)], fill=(40, 36, 30))
    d.rectangle([tx - 25, horizon - 102, tx + 25, horizon - 96], fill=(12, 14, 20))
    d.line([(tx, horizon - 102), (tx, horizon - 118)], fill=(12, 14, 20), width=2)
    d.ellipse([tx - 2, horizon - 121, tx + 2, horizon - 117], fill=(255, 60, 50))
    # An airliner climbing out over the field: a side view, nose up.
    ax, ay, climb = w * 0.26, h * 0.30, math.radians(14)
    parts = [
        [(64, 0), (58, 4), (42, 6), (-50, 6), (-64, 10), (-70, 10), (-66, 0), (-50, -5), (42, -5), (58, -4)],
        [(-46, 6), (-58, 6), (-74, 32), (-64, 32)],      # fin
        [(-56, 1), (-64, 1), (-80, -5), (-72, -5)],      # tailplane
        [(12, -2), (-4, -2), (-30, -26), (-20, -26)],    # wing
        [(8, -9), (24, -9), (24, -16), (8, -16)],        # engine
    ]
    for part in parts:
        pts = [(ax + x * math.cos(climb) - y * math.sin(climb), ay - (x * math.sin(climb) + y * math.cos(climb)))
               for x, y in part]
        d.polygon(pts, fill=(10, 12, 18))
    for x, y, c in ((-25, -26, (255, 40, 40)), (-72, 32, (255, 255, 255))):
        px, py = ax + x * math.cos(climb) - y * math.sin(climb), ay - (x * math.sin(climb) + y * math.cos(climb))
        d.ellipse([px - 2, py - 2, px + 2, py + 2], fill=c)
    img.paste(panel, (l, t))
    frame = ImageDraw.Draw(img)
    frame.rectangle([l - 1, t - 1, r, b], outline=(0, 0, 96))
    frame.rectangle([l - 3, t - 3, r + 2, b + 2], outline=(0, 0, 96))


def main():
    backdrop(800).save(out_path("data", "grf", "bkgnd8.grf"), "PNG")
    backdrop(1024).save(out_path("data", "grf", "bkgnd10.grf"), "PNG")
    radar_frame(539, (27, 15, 535, 520)).save(out_path("data", "grf", "r8frame.grf"), "PNG")
    radar_frame(686, (0, 0, 686, 686)).save(out_path("data", "grf", "r10frame.grf"), "PNG")
    splash().save(out_path("data", "grf", "splash.grf"), "PNG")
    about().save(out_path("data", "grf", "about.grf"), "PNG")
    hiscore().save(out_path("data", "grf", "hiscore.grf"), "JPEG", quality=90)
    with open(out_path("data", "hiscore.dat"), "wb") as f:
        f.write(bytes(1040))


if __name__ == "__main__":
    main()
