#include "platform/sdl/screen_scale.h"

#include <algorithm>

namespace display::detail {

// Window offset (within the picture) of game edge x: the first window pixel whose centre
// maps to x or beyond. ceil(x * windowSize / gameSize), in 64 bits.
int ScreenScale::edge(int x, int gameSize, int windowSize) const {
    int64_t n = int64_t(x) * windowSize;
    return static_cast<int>((n + gameSize - 1) / gameSize);
}

void ScreenScale::fit(int gw, int gh, int ww, int wh, bool wholeSteps) {
    gameW = gw;
    gameH = gh;
    sourceColumn.clear();
    sourceRow.clear();
    area = {};
    if (gw <= 0 || gh <= 0 || ww <= 0 || wh <= 0) return;
    // The largest size of the game's aspect that fits: limited by width or by height.
    int w = ww, h = static_cast<int>(int64_t(ww) * gh / gw);
    if (h > wh) {
        h = wh;
        w = static_cast<int>(int64_t(wh) * gw / gh);
    }
    // Whole steps keep the picture sharp; below one step there is no whole size to keep.
    if (const int step = std::min(ww / gw, wh / gh); wholeSteps && step >= 1) {
        w = gw * step;
        h = gh * step;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    area = {(ww - w) / 2, (wh - h) / 2, (ww - w) / 2 + w, (wh - h) / 2 + h};
    sourceColumn.resize(size_t(w));
    sourceRow.resize(size_t(h));
    for (int x = 0; x < w; ++x) sourceColumn[size_t(x)] = static_cast<int>(int64_t(x) * gw / w);
    for (int y = 0; y < h; ++y) sourceRow[size_t(y)] = static_cast<int>(int64_t(y) * gh / h);
}

Rect ScreenScale::toWindow(Rect r) const {
    r = intersect(r, {0, 0, gameW, gameH});
    if (r.empty() || area.empty()) return {};
    int w = area.width(), h = area.height();
    return {area.left + edge(r.left, gameW, w), area.top + edge(r.top, gameH, h),
            area.left + edge(r.right, gameW, w), area.top + edge(r.bottom, gameH, h)};
}

Point ScreenScale::toGame(int x, int y) const {
    if (area.empty()) return {0, 0};
    int cx = std::clamp(x - area.left, 0, area.width() - 1);
    int cy = std::clamp(y - area.top, 0, area.height() - 1);
    return {sourceColumn[size_t(cx)], sourceRow[size_t(cy)]};
}

Rect ScreenScale::scaleInto(const Surface& game, Rect r, uint32_t* dest, int pitch) const {
    if (game.width != gameW || game.height != gameH) return {};
    r = intersect(r, game.bounds());
    Rect out = toWindow(r);
    if (out.empty()) return out;
    const bool sameSize = area.width() == gameW && area.height() == gameH;
    for (int y = out.top; y < out.bottom; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dest) + int64_t(y) * pitch);
        const Pixel* from = game.row(sourceRow[size_t(y - area.top)]);
        if (sameSize) {
            std::copy(from + r.left, from + r.left + out.width(), line + out.left);
            continue;
        }
        for (int x = out.left; x < out.right; ++x) line[x] = from[sourceColumn[size_t(x - area.left)]];
    }
    return out;
}

}  // namespace display::detail
