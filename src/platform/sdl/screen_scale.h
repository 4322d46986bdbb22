#pragma once
// Where the game's picture sits in the program's window and how its pixels map there: the
// largest picture of the game's aspect that fits the window, centred (black bars round it),
// nearest-neighbour scaled. A resizable window asks for whole steps: the picture is then the
// largest whole multiple of the game that fits, so every game pixel is the same square block;
// a window smaller than the game falls back to the largest fit. Only changed rectangles are scaled: each game rectangle maps to a
// window rectangle whose pixels all come from inside it, so pieces scaled apart fit together.
// No SDL here: the SDL backend uses it to present, the tests check the arithmetic.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"

namespace display::detail {

class ScreenScale {
public:
    // Fits a game picture of gameW x gameH into a window of windowW x windowH, by whole steps
    // when `wholeSteps` is set. Called whenever the window surface is (re)made or changes size.
    void fit(int gameW, int gameH, int windowW, int windowH, bool wholeSteps = false);

    // The window rectangle the whole picture covers.
    Rect picture() const { return area; }
    // The window rectangle that shows game rectangle `r` (clipped to the game's picture).
    Rect toWindow(Rect r) const;
    // The game pixel under window point (x, y), clamped to the picture.
    Point toGame(int x, int y) const;

    // Scales game rectangle `r` of `game` into a 32-bit window picture at `dest` (its rows
    // `pitch` bytes apart); returns the window rectangle it wrote.
    Rect scaleInto(const Surface& game, Rect r, uint32_t* dest, int pitch) const;

private:
    int gameW = 0, gameH = 0;
    Rect area{};
    std::vector<int> sourceColumn;  // for each window column of the picture, its game column
    std::vector<int> sourceRow;     // for each window row of the picture, its game row
    int edge(int x, int gameSize, int windowSize) const;
};

}  // namespace display::detail
