"""The new-high-score celebration: fireworks over the airport at dusk while a jet
climbs out, drawn frame by frame and written as raw RGB to stdout for the encoder,
and its soundtrack, timed to the same bursts, written as a .snd file.
Usage: gen_video.py fps | frames > raw.rgb | sound OUT.snd"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen-sounds"))
from synth import band, decay, fade, noise, place, seconds, times, tone, write_snd  # noqa: E402

WIDTH, HEIGHT = 320, 240
FPS = 20
DURATION = 8.0
FRAMES = int(DURATION * FPS)
HORIZON = 196
RISE = 0.6  # seconds from launch to burst

# (launch time s, burst x, burst y, colour, particle count)
BURSTS = [
    (0.6, 90, 70, (255, 80, 200), 46),
    (1.4, 230, 55, (255, 230, 90), 52),
    (2.2, 160, 90, (90, 200, 255), 46),
    (3.0, 60, 50, (120, 255, 120), 50),
    (3.7, 260, 85, (255, 140, 60), 52),
    (4.4, 140, 45, (255, 80, 200), 60),
    (5.0, 210, 70, (255, 255, 255), 56),
    # the finale: three at once
    (5.8, 80, 60, (255, 230, 90), 64),
    (5.8, 165, 40, (255, 80, 200), 64),
    (5.8, 250, 60, (90, 200, 255), 64),
]
JET_START, JET_END = 0.3, 6.8


def jet_position(t):
    """The jet climbs out from the lower left to the upper right."""
    u = (t - JET_START) / (JET_END - JET_START)
    x = -40 + u * (WIDTH + 80)
    y = HORIZON - 12 - 150 * u ** 1.4
    return x, y, math.atan2(-150 * 1.4 * u ** 0.4, WIDTH + 80)


def sky():
    top, bottom = np.array([8, 8, 34.0]), np.array([92, 40, 96.0])
    rows = np.linspace(0, 1, HORIZON)[:, None] ** 1.6
    grad = top * (1 - rows) + bottom * rows
    img = np.zeros((HEIGHT, WIDTH, 3))
    img[:HORIZON] = grad[:, None, :]
    img[HORIZON:] = (14, 14, 20)
    return img


STAR_RNG = np.random.default_rng(7)
STARS = np.column_stack([STAR_RNG.integers(0, WIDTH, 70), STAR_RNG.integers(0, HORIZON - 40, 70),
                         STAR_RNG.uniform(0, 2 * math.pi, 70)])
PARTICLES = [np.random.default_rng(100 + i).uniform(0, 1, (b[4], 2)) for i, b in enumerate(BURSTS)]


def splat(img, x, y, colour, strength, radius):
    """Add a soft glowing dot."""
    r = int(radius * 2 + 1)
    x0, x1 = max(0, int(x) - r), min(WIDTH, int(x) + r + 1)
    y0, y1 = max(0, int(y) - r), min(HEIGHT, int(y) + r + 1)
    if x0 >= x1 or y0 >= y1:
        return
    yy, xx = np.mgrid[y0:y1, x0:x1]
    w = np.exp(-((xx - x) ** 2 + (yy - y) ** 2) / (2 * radius ** 2)) * strength
    img[y0:y1, x0:x1] += w[..., None] * np.array(colour, dtype=float)


def draw_fireworks(img, t):
    for (launch, bx, by, colour, _count), parts in zip(BURSTS, PARTICLES):
        age = t - launch
        if age < 0:
            continue
        if age < RISE:  # the rocket climbing with a spark trail
            u = age / RISE
            y = HORIZON - (HORIZON - by) * (1 - (1 - u) ** 2)
            for k in range(5):
                splat(img, bx + math.sin(age * 30 + k) * 0.6, y + k * 3, (255, 210, 150), 0.7 - k * 0.12, 1.0)
            continue
        a = age - RISE
        life = 1.8
        if a > life:
            continue
        fadeout = (1 - a / life) ** 1.5
        if a < 0.12:  # the flash of the burst
            splat(img, bx, by, (255, 255, 255), 1.4 * (1 - a / 0.12), 10)
        angle = parts[:, 0] * 2 * math.pi
        speed = 45 + 40 * parts[:, 1]
        twinkle = 0.75 + 0.25 * np.sin(a * 25 + parts[:, 1] * 40)
        # Each spark with a short tail of where it has just been.
        for lag, level in ((0.0, 1.0), (0.06, 0.45), (0.12, 0.2)):
            b = max(0.0, a - lag)
            spread = speed * (1 - math.exp(-b * 2.2)) / 2.2 * 1.6
            px = bx + np.cos(angle) * spread
            py = by + np.sin(angle) * spread + 14 * b * b
            for x, y, tw in zip(px, py, twinkle):
                splat(img, x, y, colour, 0.9 * fadeout * tw * level, 1.2)


def draw_scene(t):
    img = sky()
    for x, y, ph in STARS:
        img[int(y), int(x)] += 60 + 50 * math.sin(t * 3 + ph)
    draw_fireworks(img, t)
    pic = Image.fromarray(np.clip(img, 0, 255).astype(np.uint8))
    d = ImageDraw.Draw(pic)
    # The tower and the terminal against the glow.
    d.polygon([(262, HORIZON), (266, 132), (258, 132), (256, 120), (286, 120), (284, 132), (276, 132),
               (280, HORIZON)], fill=(18, 16, 30))
    d.rectangle([259, 123, 283, 130], fill=(120, 200, 160) if int(t * 2) % 2 == 0 else (90, 160, 130))
    d.rectangle([180, 180, 250, HORIZON], fill=(22, 20, 34))
    for wx in range(184, 248, 8):
        d.rectangle([wx, 186, wx + 4, 189], fill=(230, 200, 120))
    # Runway edge lights, and the approach strobes running towards the runway.
    d.rectangle([0, HORIZON + 16, WIDTH, HORIZON + 22], fill=(30, 30, 36))
    for lx in range(6, WIDTH, 16):
        d.ellipse([lx - 1, HORIZON + 13, lx + 1, HORIZON + 15], fill=(250, 240, 200))
        d.ellipse([lx - 1, HORIZON + 23, lx + 1, HORIZON + 25], fill=(250, 240, 200))
    strobe = int(t * FPS) % 10
    sx = WIDTH - 10 - strobe * 14
    d.ellipse([sx - 3, HORIZON + 5, sx + 3, HORIZON + 11], fill=(255, 255, 255))
    if JET_START <= t <= JET_END:
        draw_jet(d, t)
    frame = np.asarray(pic, dtype=float)
    if t > DURATION - 0.6:  # fade to black as the table comes up
        frame *= max(0.0, (DURATION - t) / 0.6)
    return np.clip(frame, 0, 255).astype(np.uint8)


def draw_jet(d, t):
    x, y, ang = jet_position(t)
    ca, sa = math.cos(ang), math.sin(ang)

    def pt(u, v):
        return (x + u * ca - v * sa, y + u * sa + v * ca)
    body = [(-22, -2), (18, -2.5), (24, 0), (18, 2.5), (-22, 2)]
    wing = [(2, 0), (-8, 16), (-12, 16), (-6, 0), (-12, -16), (-8, -16)]
    tail = [(-16, 0), (-24, -8), (-26, -8), (-22, 0), (-26, 8), (-24, 8)]
    for shape in (wing, tail, body):
        d.polygon([pt(u, v) for u, v in shape], fill=(40, 40, 58))
    blink = int(t * 4) % 2 == 0
    d.ellipse([*(c - 1.5 for c in pt(-10, -16)), *(c + 1.5 for c in pt(-10, -16))], fill=(255, 40, 40))
    d.ellipse([*(c - 1.5 for c in pt(-10, 16)), *(c + 1.5 for c in pt(-10, 16))], fill=(40, 255, 80))
    if blink:
        d.ellipse([*(c - 2 for c in pt(0, 0)), *(c + 2 for c in pt(0, 0))], fill=(255, 255, 255))
    for k in range(3):  # landing lights still on after take-off
        gx, gy = pt(24 + k * 4, 0)
        d.ellipse([gx - 2 + k, gy - 2 + k, gx + 2 - k, gy + 2 - k], fill=(255, 250, 220))


def frames():
    out = sys.stdout.buffer
    for i in range(FRAMES):
        out.write(draw_scene(i / FPS).tobytes())


# ------------------------------------------------------------------ soundtrack
def launch_whoosh():
    d = RISE
    t = times(d)
    hiss = band(noise(len(t), 201), 900, 3600) * (t / d) ** 1.5
    whistle = tone(900 + 1600 * t / d, d, partials=((1, 1.0),)) * 0.12 * (t / d)
    return fade(0.35 * hiss + whistle, fade_in=0.05, fade_out=0.02)


def burst_bang(seed):
    d = 1.6
    n = seconds(d)
    boom = band(noise(n, seed), 40, 400) * decay(d, 0.22, attack=0.002)
    crack = band(noise(n, seed + 1), 1200, 3800) * decay(d, 0.03, attack=0.0005)
    rng = np.random.default_rng(seed + 2)
    fizz = np.zeros(n)
    spark = band(noise(seconds(0.01), seed + 3), 2000, 3900)
    for start in rng.uniform(0.15, 1.4, 30):
        i = seconds(start)
        fizz[i:i + len(spark)] += spark * 0.25 * (1 - start / 1.5)
    return 1.6 * boom + crack + fizz


def fanfare():
    """A bright brass-like call: rising C major with a held top note."""
    notes = [(0.0, 523.25, 0.18), (0.2, 659.25, 0.18), (0.4, 783.99, 0.18), (0.6, 1046.5, 1.2)]
    parts = []
    for start, f, d in notes:
        t = times(d)
        vib = 1 + 0.006 * np.sin(2 * math.pi * 5.5 * t) * np.clip(t / 0.3, 0, 1)
        brass = tone(f * vib, d, partials=((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.2)))
        parts.append((start, fade(brass * decay(d, d * 1.5, attack=0.03), fade_out=0.06)))
    return place(2.0, parts)


def soundtrack():
    n_total = DURATION
    parts = [(0.05, fanfare() * 0.9)]
    for i, (launch, _x, _y, _c, _n) in enumerate(BURSTS):
        parts.append((launch, launch_whoosh() * 0.6))
        parts.append((launch + RISE, burst_bang(300 + 10 * i)))
    t = times(n_total)
    u = np.clip((t - JET_START) / (JET_END - JET_START), 0, 1)
    near = np.exp(-((u - 0.45) / 0.25) ** 2)
    jet = band(noise(len(t), 400), 80, 1500) * near * 0.5 + tone(1700 - 300 * u, n_total) * near * 0.05
    parts.append((0.0, jet))
    mix = place(n_total, parts)
    mix = np.tanh(1.5 * mix / np.max(np.abs(mix)))
    return fade(mix, fade_out=0.6)


def main():
    if sys.argv[1] == "fps":
        print(FPS)
    elif sys.argv[1] == "frames":
        frames()
    elif sys.argv[1] == "sound":
        write_snd(sys.argv[2], soundtrack(), 0.9)
    else:
        sys.exit("usage: gen_video.py fps | frames | sound OUT.snd")


if __name__ == "__main__":
    main()
