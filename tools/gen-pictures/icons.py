"""Makes the desktop icons packaging/icons/N.png (16 to 256 px): the program icon's radar
scope, drawn again at each size (four times larger, then scaled down) so that the large
sizes are as sharp as the small ones."""
from PIL import Image, ImageDraw

from common import out_path

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
OVERSAMPLE = 4


def scope(size):
    """The icon of bitmaps.py, laid out on its 32-unit grid and drawn at `size` pixels."""
    big = size * OVERSAMPLE
    k = big / 32.0
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)

    def box(a, b, c, e):
        return [a * k, b * k, (c + 1) * k - 1, (e + 1) * k - 1]

    ring = (30, 120, 60, 255)
    line = max(1, round(k))
    d.ellipse(box(0, 0, 31, 31), fill=(40, 46, 54, 255))
    d.ellipse(box(2, 2, 29, 29), fill=(4, 28, 12, 255))
    for r in (13, 9, 5):
        d.ellipse(box(16 - r, 16 - r, 15 + r, 15 + r), outline=ring, width=line)
    d.line([(2 * k, 16.5 * k), (30 * k, 16.5 * k)], fill=ring, width=line)
    d.line([(16.5 * k, 2 * k), (16.5 * k, 30 * k)], fill=ring, width=line)
    d.pieslice(box(3, 3, 28, 28), 300, 340, fill=(60, 200, 100, 255))
    d.line([(16.5 * k, 16.5 * k), (26.5 * k, 6.5 * k)], fill=(170, 255, 190, 255), width=2 * line)
    d.rectangle(box(8, 19, 10, 21), fill=(255, 230, 80, 255))
    d.rectangle(box(20, 9, 22, 11), fill=(255, 255, 255, 255))
    return img.resize((size, size), Image.LANCZOS)


def main():
    for size in SIZES:
        # No time stamp or other chunk that would change from run to run.
        scope(size).save(out_path("packaging", "icons", "%d.png" % size), optimize=True)


if __name__ == "__main__":
    main()
