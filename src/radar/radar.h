#pragma once
// The radar: the square child window with the airport map, the planes with their tags
// and routes, the storm clouds and the sweep. The window and the static background it
// keeps for a whole game, the frame painted from it, the sweep and the per-second work
// of its idle task, and the growing red circles of a collision.
#include <optional>
#include <vector>

#include "platform/controls/menu.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/region.h"
#include "platform/drawing/surface.h"
#include "platform/windows/window.h"
#include "sim/airspace.h"

// Every measure of the radar; they depend only on the screen width.
struct RadarGeometry {
    int left = 0, top = 0;       // the window's place in the main window's client area
    int width = 0, height = 0;   // the window's size (49 cells)
    Rect scopeRect;              // bounding rectangle of the elliptic scope
    int cellPixels = 0;          // pixels per grid cell
    int gridCells = 0;           // cells per side
    int cornerCut = 0;           // cells cut off each corner
    int symbolSize = 0;          // diameter of a map object's circle
    int mapFontPoints = 0;       // point size of the map labels
    int scoreX = 0, scoreY = 0;  // top-left of the score text
};

// The measures for a screen `width` pixels wide: 1024, or anything else as 800.
RadarGeometry radarGeometryFor(int width);

// The measures of the running game, set by createRadarWindow.
extern RadarGeometry radarGeometry;

// The radar's drawing objects, made by createRadarWindow and kept for the whole run.
extern wm::WindowId radarWindow;
extern plat::FontPtr tagFont;      // call signs, altitudes, the score
extern plat::FontPtr pauseFont;    // "PAUSE"
extern Bitmap radarFrame;          // blinking planes are drawn in it on their way to the screen
extern plat::Region scopeRegion;   // the scope ellipse everything inside is clipped to
extern Bitmap cloudPictures[16];   // an empty one draws nothing
// The composed static background and the route pen: none until the first game.
extern std::optional<Bitmap> radarBackground;
extern std::optional<plat::Pen> routePen;

// The loaded airport's picture as the scope shows it (decoded with the airport file).
extern Bitmap airportPicture;

// The key colour of the cloud pictures: pure yellow.
constexpr Colour CLOUD_KEY = rgb(255, 255, 0);

// Puts the radar on the list of child displays the screen set-up makes (last of them),
// and gives the New Game command its background step. Called once at start-up; a second
// call does nothing.
void registerRadarDisplay();

// Makes the radar window (hidden, child 511 of `parent`), its fonts, frame bitmap, scope
// region and the 16 cloud pictures. False when the window cannot be made. Called by the
// screen set-up.
bool createRadarWindow(wm::WindowId parent);

// Frees everything the radar made and forgets its window class. Called at shut-down.
void destroyRadarWindow();

// Composes the static background from the frame picture, the airport `picture` (or black
// when MapDetails is off), the map objects with their labels and the grid dots, renews
// the route pen and shows the radar. Called by New Game after the airport is loaded, and
// when Grid or Background Image is flipped during a shift. A frame picture that cannot be
// read is reported (message 1) and leaves the radar without a background and hidden.
void composeRadarBackground(const Bitmap& picture);

// A VOR's circle, centre dot and label, drawn on the background with the selected font.
void drawVorSymbol(plat::DrawContext& dc, const MapObject& object);
// A runway's circle, approach cone, strip, landing arrow and label.
void drawRunwaySymbol(plat::DrawContext& dc, const MapObject& object);

// Where a label `w` x `h` pixels goes (its top-left) beside a VOR or a runway.
Point vorLabelPlace(const MapObject& object, int w, int h, const RadarGeometry& g);
Point runwayLabelPlace(const MapObject& object, int w, int h, const RadarGeometry& g);

// ---- Frames (radar_paint.cpp) ----

// The radar window's paint: the whole frame, composed in the screen picture in one go
// (which is shown only between messages). Called by the radar's window procedure for
// every paint.
void paintRadar(wm::WindowId window);

// A whole frame onto a context for the radar's area: background, routes, planes and
// rings, the lamps, the score, the storms (which drift 2 pixels) and PAUSE. paintRadar
// calls it; the tests call it on a surface of their own.
void composeRadarFrame(plat::DrawContext& dc);
void composeRadarFrame(Surface& frame);

// Routes, then every shown plane with its glyph, call sign, altitude and mark ring, onto
// a context already clipped to the scope with the tag font selected. Runs the ticker step
// after each plane. Returns the lamp level the marks ask for (3: no mark).
int drawTraffic(plat::DrawContext& dc, const Airspace& world);

// True when the plane is on the radar: in play, started and airborne.
bool planeShown(const Plane& plane);

// The colour of a shown plane's symbol and tag: by its mark, then its selection.
Colour planeColourOf(const Plane& plane, const Airspace& world);

// A plane's glyph, call sign and altitude in `colour` (the text colour is set to it).
// Used by the frame and the blinking of new planes.
void drawPlaneTag(plat::DrawContext& dc, const Plane& plane, Colour colour);

// An 8 x 8 aeroplane seen from above, nose toward `heading` (0, 45, ... 315; any other
// heading draws nothing), with its top-left at (left, top). Used by the frame and the
// blinking of new planes.
void drawPlaneGlyph(plat::DrawContext& dc, int left, int top, Colour colour, int heading);

// Moves a storm 2 pixels along its heading; false once it has left the radar (its
// `picture` gives the size it needs to be wholly outside). Called once per full frame.
bool driftStorm(Storm& storm, const Bitmap& picture);

// The ticker's scroll step, run after each plane of a frame; null runs nothing. Set by
// whoever owns the ticker.
extern int (*radarTickerStep)();
// The scope's plane dots refreshed every 5 game seconds; null does nothing. Set by whoever
// owns the clock and scope.
extern void (*radarScopeDots)();

// ---- The idle task and the sweep (radar_sweep.cpp) ----

// Sweep state, zero at start and kept across games.
extern int sweepX, sweepY;      // the line's moving end, radar pixels
extern int sweepOutward;        // 1 while it swings outward
extern int sweepFresh;          // set after a full frame: no line is on the screen
extern uint32_t lastSweepTick;  // clock of the last step
extern int lastRadarSecond;     // the last game second handled

// The radar's idle task: the sweep step when at least 6 ms have passed, and once per
// game second (flag 0 only) the blinking of new planes, a full frame every 5 seconds and
// the score line every 900. Returns 0 while the radar is hidden, else 1. Called by the
// main loop with 0 and by paintRadar with -1.
int radarIdle(int flag);

// Milliseconds until radarIdle next has a sweep step to do (IDLE_NEVER when no sweep
// runs); the main loop waits for it.
uint32_t radarIdleDue();

// Moves the sweep line's end one pixel along the border, turning at the ends.
void advanceSweep();

// One row of the sweep line: pixels left .. right - 1 of row y (radar coordinates).
struct SweepRow {
    int y, left, right;
};
// The rows the sweep line covers at its present place, top first: the thin sliver from
// its end to the bottom-left corner, within the scope. Worked out row by row, since the
// sweep builds it every 6 ms.
void sweepLineRows(std::vector<SweepRow>& out);
// The same as a region (the tests and the blinking compare with it).
plat::Region sweepLineRegion();

// Blinks planes that entered at most 14 game seconds ago: drawn on even seconds, erased
// on odd ones, straight on the screen. Called by radarIdle once per game second.
void blinkNewPlanes(int second);

// The collision: red circles growing 4 pixels a side every 100 ms around the plane for
// 8 seconds, on the screen, while the program goes on pumping messages. Called by the
// end of a shift after a collision, before the press release.
void collisionEffect(const Plane& plane);

// ---- The mouse and the plane menu (radar_mouse.cpp, plane_menu.cpp) ----

// The commands of the plane menu (menu 156): the heading items
// 4053 + heading / 45, one per map object 4061 + n (at most 32), the altitudes 4092 + 1..10,
// the speeds 4104 + -1, 0, 1, and the holding pattern.
enum : int {
    CMD_PLANE_HEADING_0 = 4053,
    CMD_PLANE_HEADING_315 = 4060,
    CMD_PLANE_OBJECT_0 = 4061,
    CMD_PLANE_OBJECT_LAST = 4092,
    CMD_PLANE_ALTITUDE_BASE = 4092,  // + thousands of feet: 4093 1K .. 4102 10K
    CMD_PLANE_SLOW = 4103,
    CMD_PLANE_NORMAL = 4104,
    CMD_PLANE_FAST = 4105,
    CMD_PLANE_HOLD = 4106,
};
// Map objects the plane menu can offer.
constexpr int PLANE_MENU_OBJECTS = 32;

// True for a plane a click can hit: in play and started, or announced (so waiting
// departures and planes not yet entered count too). The same planes the strips list.
bool clickablePlane(const Plane& plane);

// The rectangle where a click hits `plane`, in radar pixels: round its current leg's
// cell, from 4 left and 10 above to 14 right and 8 below (right and bottom outside).
Rect planeHitBox(const Plane& plane, int cellPixels);

// Selects the clickable plane under (x, y) (the first in plane order of those hit): the
// select sound, its strip scrolled into view and lit, the radar repainted, the control
// panel showing it. True when a plane was hit, also one selected already. For 10 game
// seconds after a click in the control panel it selects nothing and returns false.
// Called for UM_RADAR_SELECT and by the plane menu.
bool selectPlaneAt(int x, int y);

// The right click at (x, y): selects the plane there and opens the plane menu on it with
// its current leg's heading, altitude, speed and target marked. Nothing while no shift
// runs or when no plane is hit. Returns when the menu has closed.
void openPlaneMenu(int x, int y);

// The plane menu as it opens for `plane` (none: no marks): the objects' items named
// "name - long name", those past the airport's objects taken out. The tests look.
ui::Menu planeMenuFor(const Plane* plane);

// The pointing hand over the whole radar. Called for the radar's set-cursor; true.
bool setRadarCursor();

// The radar window's mouse messages: true when `msg` was one of them (left and right
// button down and double click, set-cursor, UM_RADAR_SELECT), with its `result`.
bool radarMouseMessage(unsigned msg, intptr_t lparam, intptr_t& result);
