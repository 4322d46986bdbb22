"""Shared helpers of the picture generators: fonts, colours, bevels, noise and the
writers for the uncompressed bitmaps, cursors and icon that the game embeds."""
import os
import struct
import zlib

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_DIR = "/usr/share/fonts/truetype/liberation2"

# Console palette: dark blue-grey metal, phosphor green and the panel orange.
METAL = (46, 52, 60)
METAL_LIGHT = (88, 97, 108)
METAL_DARK = (20, 23, 28)
PHOSPHOR = (60, 220, 110)
ORANGE = (255, 159, 82)
AMBER = (230, 170, 60)


def font(size, bold=False, mono=False):
    name = ("LiberationMono" if mono else "LiberationSans") + ("-Bold" if bold else "-Regular")
    return ImageFont.truetype(os.path.join(FONT_DIR, name + ".ttf"), size)


def out_path(*parts):
    path = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def rng(seed):
    return np.random.default_rng(seed)


def value_noise(w, h, cell, seed, octaves=4):
    """Smooth fractal noise in 0..1, made of bilinearly interpolated random grids."""
    r = rng(seed)
    total = np.zeros((h, w))
    amp, norm = 1.0, 0.0
    for _ in range(octaves):
        gw, gh = w // cell + 3, h // cell + 3
        grid = r.random((gh, gw))
        ys = np.arange(h) / cell
        xs = np.arange(w) / cell
        y0 = ys.astype(int)
        x0 = xs.astype(int)
        fy = (ys - y0)[:, None]
        fx = (xs - x0)[None, :]
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        c = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        total += amp * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy)
        norm += amp
        amp *= 0.5
        cell = max(1, cell // 2)
    return total / norm


def brushed_metal(w, h, seed, base=METAL, strength=10):
    """A dark metal plate with fine horizontal grain."""
    r = rng(seed)
    streak = r.normal(0, 1, (1, w)).repeat(h, 0) * 0.3 + r.normal(0, 1, (h, w)) * 0.5
    rows = r.normal(0, 1, (h, 1)) * 0.6
    n = (streak + rows) * strength / 3
    img = np.array(base, float)[None, None, :] + n[:, :, None]
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def bevel(draw, box, raised=True, depth=2, light=(150, 160, 172), dark=(8, 10, 12)):
    """Draws a bevelled edge around box (left, top, right, bottom; right and bottom
    exclusive): light top-left and dark bottom-right when raised, the other way round
    when sunk."""
    l, t, r, b = box
    hi, lo = (light, dark) if raised else (dark, light)
    for i in range(depth):
        draw.line([(l + i, b - 1 - i), (l + i, t + i), (r - 1 - i, t + i)], fill=hi)
        draw.line([(l + i + 1, b - 1 - i), (r - 1 - i, b - 1 - i), (r - 1 - i, t + i + 1)], fill=lo)


def screw(draw, x, y, r=4):
    draw.ellipse([x - r, y - r, x + r, y + r], fill=(70, 76, 84), outline=(12, 14, 16))
    draw.ellipse([x - r + 1, y - r + 1, x + r - 2, y + r - 2], outline=(120, 128, 138))
    draw.line([(x - r + 2, y + r - 2), (x + r - 2, y - r + 2)], fill=(22, 24, 28))


def text_centre(draw, xy, text, fnt, fill):
    x, y = xy
    l, t, r, b = draw.textbbox((0, 0), text, font=fnt)
    draw.text((x - (r - l) / 2 - l, y - (b - t) / 2 - t), text, font=fnt, fill=fill)


# Tiny 3 x 5 pixel letters for the control panel's crowded labels.
TINY = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"], "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "##.", "..#", "##."],
    "6": [".##", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "##."],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "F": ["###", "#..", "##.", "#..", "#.."],
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."], "N": ["#.#", "###", "###", "#.#", "#.#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "W": ["#.#", "#.#", "###", "###", "#.#"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "H": ["#.#", "#.#", "###", "#.#", "#.#"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "E": ["###", "#..", "##.", "#..", "###"],
    "P": ["##.", "#.#", "##.", "#..", "#.."], "I": ["###", ".#.", ".#.", ".#.", "###"],
    "C": [".##", "#..", "#..", "#..", ".##"], "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    " ": ["...", "...", "...", "...", "..."],
}


def tiny_text(draw, x, y, text, fill):
    """Draws text in the 3 x 5 pixel letters with one pixel between them; returns the width."""
    cx = x
    for ch in text:
        for row, bits in enumerate(TINY[ch]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    draw.point((cx + col, y + row), fill=fill)
        cx += 4
    return cx - x - 1


# ---- uncompressed bitmap files (14-byte file header, 40-byte info header) ----

def write_bmp(path, img, bits, palette=None):
    """Writes img (RGB for 24 bits, or 'P'/'L' indices with palette for 4 and 8 bits)
    as a bottom-up uncompressed bitmap with a 40-byte header."""
    w, h = img.size
    if bits == 24:
        arr = np.asarray(img.convert("RGB"))[:, :, ::-1]
        row_bytes = (w * 3 + 3) & ~3
        rows = [arr[y].tobytes().ljust(row_bytes, b"\0") for y in range(h - 1, -1, -1)]
        table = b""
        colours = 0
    else:
        idx = np.asarray(img)
        colours = len(palette)
        table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
        if bits == 8:
            row_bytes = (w + 3) & ~3
            rows = [idx[y].astype(np.uint8).tobytes().ljust(row_bytes, b"\0") for y in range(h - 1, -1, -1)]
        elif bits == 4:
            row_bytes = ((w + 1) // 2 + 3) & ~3
            rows = []
            for y in range(h - 1, -1, -1):
                line = idx[y].astype(np.uint8)
                if w % 2:
                    line = np.append(line, 0)
                packed = (line[0::2] << 4) | line[1::2]
                rows.append(packed.astype(np.uint8).tobytes().ljust(row_bytes, b"\0"))
        else:
            raise ValueError(bits)
    pixels = b"".join(rows)
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(pixels), 2835, 2835, colours, 0)
    fileh = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(fileh + info + table + pixels)


def png_bytes(img):
    """PNG bytes of an RGBA picture, written by hand so the bytes never depend on the
    encoder's version."""
    w, h = img.size
    raw = b"".join(b"\0" + np.asarray(img.convert("RGBA"))[y].tobytes() for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_icon_file(path, images, kind, hotspots=None):
    """Writes an icon (kind 1) or cursor (kind 2) file whose entries are PNG pictures.
    A cursor entry keeps its hot spot in the two fields that an icon uses for planes
    and bit count."""
    datas = [png_bytes(im) for im in images]
    head = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for i, (im, data) in enumerate(zip(images, datas)):
        w, h = im.size
        a, b = (hotspots[i] if kind == 2 else (1, 32))
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, a, b, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(head + entries + b"".join(datas))


def save_png(img, *parts):
    path = out_path(*parts)
    img.save(path, "PNG", optimize=False, compress_level=9)
    return path
