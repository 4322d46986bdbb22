/*
 * Turns an airport description into the bytes of an airport file: a header, a table of map objects
 * and a JPEG of the map. The map is painted step by step on a floating-point canvas, where most
 * shapes first gather coverage per pixel and a commit then blends one colour through it and clears
 * it for the next shape. Hills and grain come from noise computed from coordinates and a seed, so
 * the same description gives the same picture. Positions and sizes are in grid cells and are
 * scaled to pixels when drawn, so one description serves both screen widths.
 */
#include "build.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "sim/apt_format.h"

namespace aptbuild {
namespace {

// Scrambles 32 bits so that neighbouring inputs give unrelated outputs. Each xor-shift and each
// multiplication by an odd number can be undone, so different inputs stay different. Zero maps to
// zero.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A fixed pseudo-random value from 0 to 1, both included, for a whole-number grid point. The
// arithmetic is unsigned so that negative coordinates and overflow wrap in a defined way.
double lattice(int ix, int iy, int seed) {
    uint32_t h = mix(uint32_t(ix) * 0x9E3779B1U ^ mix(uint32_t(iy) + 0x85EBCA77U * uint32_t(seed + 1)));
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Smooth value noise in 0..1 at (x, y), in units of the noise's own grid.
double valueNoise(double x, double y, int seed) {
    // Floor instead of a plain cast keeps the fractions in 0..1 left of zero too: x = -0.25 gives
    // ix = -1 and fx = 0.75.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = x - ix, fy = y - iy;
    // Eases the fraction so that the slope is zero at grid points, which hides the grid lines:
    // 0.25 becomes 0.0625 * 2.5 = 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Adds five layers of noise, each with half the strength and about twice the detail of the one
// before. Dividing by the summed strengths, 1.9375, brings the result back to 0..1. The factor
// 2.03 and the seed offset keep the layers' grids from lining up.
double fractal(double x, double y, int seed) {
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < 5; ++o) {
        sum += amp * valueNoise(x, y, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Holds the colours in px_ and a coverage mask in cov_. area, line and spots only add to the mask,
// and commit paints it. The mask has to be empty between map steps, or one step's shape would be
// painted again in the next step's colour.
class Canvas {
public:
    explicit Canvas(int n) : n_(n), px_(size_t(n) * n * 3, 0.0f), cov_(size_t(n) * n, 0.0f) {}
    int size() const { return n_; }
    double cellPx() const { return n_ / double(GRID_CELLS); }

    void fill(Rgb c) {
        for (size_t i = 0; i < cov_.size(); ++i) put(i, c, 1.0f);
    }
    // Blends colour `c` over every pixel with the coverage left in cov_, then clears it.
    void commit(Rgb c) {
        for (size_t i = 0; i < cov_.size(); ++i) {
            if (cov_[i] > 0) put(i, c, std::min(cov_[i], 1.0f));
            cov_[i] = 0;
        }
    }
    // Moves the pixel towards c by the share a: 0 leaves it and 1 replaces it. From 10 towards 200
    // at 0.25 gives 57.5, and the fraction is kept, so many thin layers do not pile up rounding
    // errors.
    void put(size_t i, Rgb c, float a) {
        float* p = &px_[i * 3];
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }
    float* pixel(int x, int y) { return &px_[(size_t(y) * n_ + x) * 3]; }

    // Polygon coverage by the even-odd rule, four sub-rows a pixel row, exact along x.
    void area(const std::vector<Point>& pts) {
        double s = cellPx();
        const int SUB = 4;
        std::vector<double> xs;
        for (int y = 0; y < n_; ++y) {
            for (int k = 0; k < SUB; ++k) {
                // The sample lines run through the middle of each quarter row, at y + 0.125,
                // 0.375, 0.625 and 0.875.
                double sy = y + (k + 0.5) / SUB;
                xs.clear();
                for (size_t i = 0; i < pts.size(); ++i) {
                    const Point& a = pts[i];
                    const Point& b = pts[(i + 1) % pts.size()];
                    double ay = a.y * s, by = b.y * s;
                    // Skips edges with both ends on the same side of the sample line. Since an end
                    // exactly on the line counts as above it, a corner is not counted twice and
                    // the crossings come in pairs. Level edges are skipped too, so the division
                    // below cannot be by zero.
                    if ((ay <= sy) == (by <= sy)) continue;
                    double t = (sy - ay) / (by - ay);
                    xs.push_back((a.x + (b.x - a.x) * t) * s);
                }
                std::sort(xs.begin(), xs.end());
                for (size_t i = 0; i + 1 < xs.size(); i += 2) span(y, xs[i], xs[i + 1], 1.0 / SUB);
            }
        }
    }
    // Round-capped thick lines through the points, width in cells.
    void line(const std::vector<Point>& pts, double width) {
        double s = cellPx(), half = width * s / 2;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            double ax = pts[i].x * s, ay = pts[i].y * s, bx = pts[i + 1].x * s, by = pts[i + 1].y * s;
            // Only pixels within the line's half width plus one of the segment are visited, cut to
            // the canvas.
            int l = std::max(0, int(std::floor(std::min(ax, bx) - half - 1)));
            int r = std::min(n_ - 1, int(std::ceil(std::max(ax, bx) + half + 1)));
            int t = std::max(0, int(std::floor(std::min(ay, by) - half - 1)));
            int b = std::min(n_ - 1, int(std::ceil(std::max(ay, by) + half + 1)));
            double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            for (int y = t; y <= b; ++y)
                for (int x = l; x <= r; ++x) {
                    double px = x + 0.5, py = y + 0.5;
                    // The position along the segment of the point nearest to the pixel centre.
                    // Clamping it to 0..1 gives the round caps, and a segment of no length is
                    // drawn as a dot.
                    double u = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
                    double d = std::hypot(px - (ax + u * dx), py - (ay + u * dy));
                    // Thin lines fade instead of vanishing between pixels.
                    double c = std::clamp(half + 0.5 - d, 0.0, 1.0) * std::min(1.0, 2 * half + 0.35);
                    keepMax(x, y, c);
                }
        }
    }
    void spots(const std::vector<Point>& pts, double radius, bool soft) {
        double s = cellPx(), r = radius * s;
        for (const Point& p : pts) {
            // A soft spot is cut off at 2.2 radii, where its strength has fallen to about 0.008. A
            // hard one needs only a pixel more than its radius for the smoothed edge.
            double cx = p.x * s, cy = p.y * s, reach = soft ? r * 2.2 : r + 1;
            for (int y = std::max(0, int(cy - reach)); y <= std::min(n_ - 1, int(cy + reach)); ++y)
                for (int x = std::max(0, int(cx - reach)); x <= std::min(n_ - 1, int(cx + reach)); ++x) {
                    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                    double c = soft ? std::exp(-(d / r) * (d / r)) : std::clamp(r + 0.5 - d, 0.0, 1.0);
                    keepMax(x, y, c);
                }
        }
    }
    std::vector<float>& coverage() { return cov_; }

private:
    // Takes the larger value instead of the sum, so the joints of a line and overlapping spots
    // come out no denser than the rest.
    void keepMax(int x, int y, double c) {
        float& v = cov_[size_t(y) * n_ + x];
        v = std::max(v, float(c));
    }
    // Adds the share of each pixel that lies between x0 and x1. From 2.25 to 4.5, pixels 2, 3 and
    // 4 get 0.75, 1 and 0.5, times the weight. Sums are right here because the four sub-rows of a
    // pixel row build up to full coverage.
    void span(int y, double x0, double x1, double weight) {
        x0 = std::max(x0, 0.0);
        x1 = std::min(x1, double(n_));
        if (x1 <= x0) return;
        // An x1 at the right edge equals n_, so last is held at n_ - 1 to stay within the row.
        int first = int(x0), last = std::min(n_ - 1, int(x1));
        for (int x = first; x <= last; ++x) {
            double part = std::min(x1, x + 1.0) - std::max(x0, double(x));
            if (part > 0) cov_[size_t(y) * n_ + x] += float(part * weight);
        }
    }

    int n_;
    std::vector<float> px_, cov_;
};

// Three passes of a box blur along both axes: close to a Gaussian of the given reach.
void soften(std::vector<float>& v, int n, int reach) {
    int r = std::max(1, reach / 3);
    std::vector<float> tmp(v.size());
    // Six rounds, alternating across and down, make the three passes along each axis.
    for (int pass = 0; pass < 6; ++pass) {
        bool across = pass % 2 == 0;
        for (int a = 0; a < n; ++a) {
            double sum = 0;
            int count = 0;
            auto at = [&](int b) -> float& { return across ? v[size_t(a) * n + b] : v[size_t(b) * n + a]; };
            auto out = [&](int b) -> float& { return across ? tmp[size_t(a) * n + b] : tmp[size_t(b) * n + a]; };
            // Loads the first r values only, because the loop below adds the value at b + r before
            // it writes b.
            for (int b = 0; b < std::min(r, n); ++b) sum += at(b), ++count;
            for (int b = 0; b < n; ++b) {
                // The window slides along by adding one value and dropping one, so the cost does
                // not grow with r. The count shrinks at the borders, so the average there covers
                // only values inside the map and does not fade towards zero.
                if (b + r < n) sum += at(b + r), ++count;
                if (b - r - 1 >= 0) sum -= at(b - r - 1), --count;
                out(b) = float(sum / count);
            }
        }
        v.swap(tmp);
    }
}

// Writes the low 16 bits, low byte first, whatever the byte order of the machine. The buffer must
// already be long enough, as in put32.
void put16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

Picture drawMap(const AirportDesc& desc, int size) {
    Canvas cv(size);
    std::vector<float> height;  // the last hills, for contour lines
    double s = cv.cellPx();
    for (const MapStep& st : desc.map) {
        // The meaning of st.size depends on the kind: the scale of hills in cells, the number of
        // contour levels, a line's width or a spot's radius in cells, and the strength of grain in
        // colour levels.
        switch (st.kind) {
        case MapStep::Fill: cv.fill(st.colour); break;
        case MapStep::Hills: {
            // Hills over the whole map, or only within their area.
            std::vector<float> where(size_t(size) * size, 1.0f);
            if (!st.points.empty()) {
                cv.area(st.points);
                where.swap(cv.coverage());
                // The swap left the array of ones in the canvas. Unless it is cleared, the next
                // commit would paint the whole map.
                cv.coverage().assign(where.size(), 0.0f);
                // Hills fade in over about two cells instead of starting at a hard edge.
                soften(where, size, int(2 * s));
            }
            // Starts again from zero, so contours follow only the latest hills and pixels outside
            // their area stay at level 0.
            height.assign(size_t(size) * size, 0);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    float a = std::min(1.0f, where[size_t(y) * size + x]);
                    if (a <= 0) continue;
                    double h = fractal((x + 0.5) / s / st.size, (y + 0.5) / s / st.size, st.seed);
                    // Stretches the middle half of the noise to the full range, so 0.4 becomes
                    // 0.3. Below 0.25 the ground is flat and above 0.75 it is a plateau.
                    h = std::clamp((h - 0.25) / 0.5, 0.0, 1.0);
                    // The height is scaled by the area's strength, so contours run down towards
                    // its edge. The colour uses the unscaled height, since the blend already
                    // applies that strength.
                    height[size_t(y) * size + x] = float(h) * a;
                    Rgb c{uint8_t(st.colour.r + (st.colour2.r - st.colour.r) * h),
                          uint8_t(st.colour.g + (st.colour2.g - st.colour.g) * h),
                          uint8_t(st.colour.b + (st.colour2.b - st.colour.b) * h)};
                    cv.put(size_t(y) * size + x, c, a);
                }
            break;
        }
        case MapStep::Contours:
            // Contours before any hills have nothing to follow and draw nothing.
            if (height.empty()) break;
            for (int y = 1; y + 1 < size; ++y)
                for (int x = 1; x + 1 < size; ++x) {
                    // A contour passes where the level number changes between neighbours.
                    auto level = [&](int xx, int yy) { return int(height[size_t(yy) * size + xx] * st.size); };
                    int c = level(x, y);
                    // Comparing only with the right and lower neighbours marks a boundary on one
                    // side, which keeps the line thin. Pixels at level 0 are not marked, and the
                    // loops stop short of the border so that the neighbours exist.
                    if (c > 0 && (level(x + 1, y) != c || level(x, y + 1) != c))
                        cv.coverage()[size_t(y) * size + x] = 0.55f;
                }
            cv.commit(st.colour);
            break;
        case MapStep::Area:
        case MapStep::Water:
            cv.area(st.points);
            cv.commit(st.colour);
            break;
        case MapStep::Line:
            cv.line(st.points, st.size);
            cv.commit(st.colour);
            break;
        case MapStep::Spot:
        case MapStep::Glow:
            cv.spots(st.points, st.size, st.kind == MapStep::Glow);
            cv.commit(st.colour);
            break;
        case MapStep::Grain:
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // One offset between -size and +size goes to all three channels, so the grain
                    // changes brightness more than hue. It may push values outside 0..255, which
                    // the final conversion clamps.
                    float n = float((lattice(x, y, st.seed) - 0.5) * 2 * st.size);
                    float* p = cv.pixel(x, y);
                    for (int k = 0; k < 3; ++k) p[k] += n;
                }
            break;
        }
    }
    Picture pic;
    pic.size = size;
    pic.rgb.resize(size_t(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float* p = cv.pixel(x, y);
            for (int k = 0; k < 3; ++k)
                pic.rgb[(size_t(y) * size + x) * 3 + k] = uint8_t(std::clamp(std::lround(p[k]), 0L, 255L));
        }
    return pic;
}

// Compresses the picture in memory. The libjpeg calls depend on their order: the error handler
// before the create call, the colour space before the defaults, and the defaults before the
// quality, which they would otherwise reset.
std::vector<uint8_t> encodeJpeg(const Picture& picture, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = JDIMENSION(picture.size);
    cinfo.image_height = JDIMENSION(picture.size);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&picture.rgb[size_t(cinfo.next_scanline) * picture.size * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and its size are final only after jpeg_finish_compress. The library leaves the
    // buffer to the caller, so it is copied and then freed here; destroying the compressor does
    // not free it.
    std::vector<uint8_t> out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

std::vector<uint8_t> buildAirport(const AirportDesc& desc, int screenWidth) {
    // Any width other than the 1024 one gets the cell size of the 800 screen, while the header
    // stores the width as given.
    const bool big = screenWidth == APT_WIDTH_1024;
    const int cell = big ? CELL_PIXELS_1024 : CELL_PIXELS_800;
    const int size = cell * GRID_CELLS;
    std::vector<uint8_t> jpeg = encodeJpeg(drawMap(desc, size), 88);
    const size_t objectsAt = sizeof(AptHeader);
    const size_t pictureAt = objectsAt + desc.objects.size() * sizeof(MapObject);
    // Starting from zeros matters: fields not written below read as 0, and the names copied below
    // are followed by zero bytes.
    std::vector<uint8_t> f(pictureAt + jpeg.size(), 0);

    put16(f, offsetof(AptHeader, magic), APT_MAGIC);
    // Copies at most 31 bytes of the name, so a longer one is cut.
    std::memcpy(&f[offsetof(AptHeader, airportName)], desc.name.data(), std::min<size_t>(desc.name.size(), 31));
    put16(f, offsetof(AptHeader, objectCount), uint32_t(desc.objects.size()));
    put32(f, offsetof(AptHeader, objectsOffset), uint32_t(objectsAt));
    put32(f, offsetof(AptHeader, pictureOffset), uint32_t(pictureAt));
    put32(f, offsetof(AptHeader, pictureSize), uint32_t(jpeg.size()));
    put16(f, offsetof(AptHeader, screenWidth), uint32_t(screenWidth));
    put16(f, offsetof(AptHeader, complete1), 1);
    put16(f, offsetof(AptHeader, complete2), 1);
    put16(f, offsetof(AptHeader, complete3), 1);
    put16(f, offsetof(AptHeader, formatOne), 1);
    put32(f, offsetof(AptHeader, routeColour), desc.routeColour.colorref());
    put32(f, offsetof(AptHeader, selectedColour), desc.selectedColour.colorref());
    put32(f, offsetof(AptHeader, planeColour), desc.planeColour.colorref());

    for (size_t i = 0; i < desc.objects.size(); ++i) {
        const ObjectDesc& o = desc.objects[i];
        size_t at = objectsAt + i * sizeof(MapObject);
        std::memcpy(&f[at + offsetof(MapObject, name)], o.name.data(), std::min<size_t>(o.name.size(), 3));
        std::memcpy(&f[at + offsetof(MapObject, longName)], o.longName.data(), std::min<size_t>(o.longName.size(), 19));
        put16(f, at + offsetof(MapObject, gridX), uint32_t(o.cellX));
        put16(f, at + offsetof(MapObject, gridY), uint32_t(o.cellY));
        // The centre of the object's cell.
        put16(f, at + offsetof(MapObject, pixelX), uint32_t(o.cellX * cell + cell / 2));
        put16(f, at + offsetof(MapObject, pixelY), uint32_t(o.cellY * cell + cell / 2));
        put16(f, at + offsetof(MapObject, isVor), o.vor ? 1 : 0);
        put16(f, at + offsetof(MapObject, isRunway), o.runway ? 1 : 0);
        put16(f, at + offsetof(MapObject, isMajor), o.major ? 1 : 0);
        // Heading and flip chance are stored as 0 for anything but a runway, whatever the
        // description says.
        put16(f, at + offsetof(MapObject, heading), uint32_t(o.runway ? o.heading : 0));
        put32(f, at + offsetof(MapObject, labelColour), o.labelColour.colorref());
        put32(f, at + offsetof(MapObject, symbolColour), o.symbolColour.colorref());
        put32(f, at + offsetof(MapObject, runwayColour), o.runwayColour.colorref());
        // The casts keep a negative place as 16-bit two's complement, so -1 is stored as 0xFFFF.
        put16(f, at + offsetof(MapObject, labelPlace), uint32_t(uint16_t(int16_t(o.labelPlace))));
        put16(f, at + offsetof(MapObject, flipChance), uint32_t(o.runway ? o.flipChance : 0));
    }
    // The JPEG goes last, at the offset and with the size already written into the header, and
    // fills the buffer exactly to its end.
    std::copy(jpeg.begin(), jpeg.end(), f.begin() + long(pictureAt));
    return f;
}

}  // namespace aptbuild
