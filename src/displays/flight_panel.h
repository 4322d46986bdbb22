#pragma once
// The flight panel: the column of flight strips at the right of the screen, one row per
// plane in the air, waiting to depart or due within two minutes, latest-due on top. Each
// row shows the call sign with where the plane comes from and goes to, and its heading
// and altitude, its takeoff status or the time it is due. The panel also decides which
// selector beside its rows is lit.
#include <string>

#include "app/layout.h"
#include "platform/drawing/draw.h"
#include "platform/windows/window.h"
#include "sim/airspace.h"

// The plane index (into airspace.planes) each row shows, -1 for an empty row. Only the
// first slotCount entries are used.
extern int slotPlane[MAX_STRIP_ROWS];
// How many planes of the list are skipped above the first row.
extern int stripScroll;

// The panel's ground colour, behind the text and the whole panel.
constexpr Colour STRIP_GROUND = rgb(64, 8, 0);

// Makes the panel window (Vesk_PANEL, id 505) on `main` with its font, every row empty
// and the scroll at the top, and fills the end-of-shift hook that empties it. Called by
// the screen set-up after the clock. False when the window cannot be made.
bool createFlightPanel(wm::WindowId main);
// Destroys the window and its font (shut-down).
void destroyFlightPanel();

// Empties every row and the list count, scroll at the top, and repaints. Called at the end
// of a shift and the end of a game.
void clearFlightStrips();
// The end of a shift: the rows emptied and the selection let go with them, since the planes
// the rows and the selection point at are replaced by the next shift.
void clearStripsAndSelection();

// While a shift runs: clamps the scroll to the list, fills the rows with the list's planes
// after the first stripScroll, sorts them latest-due first and repaints. Called by the
// rules after each step, by every selection and EXEC, and by the scroll operations.
void refreshFlightStrips();

// One row up or down the list; true when the rows moved. Both refresh the rows either way.
// Called by the scroll arrows, the Up and Down keys and the radar's selection.
bool scrollStripsUp();
bool scrollStripsDown();

// The plane index row `row` shows (-1: empty or no such row). The strip selection asks.
int planeInSlot(int row);
// The first row showing plane `index`, -1 when none does. The radar's selection asks.
int slotOfPlane(int index);

// True for a plane the list holds: in play and started, or announced.
bool listedPlane(const Plane& plane);

// The two text lines of a plane's strip (Windows-1252: the degree sign is 0xB0) and its
// colour. The paint uses them; the tests read them.
std::string stripLine1(const Plane& plane, const Airspace& world);
std::string stripLine2(const Plane& plane);
Colour stripColour(const Plane& plane, const Airspace& world);
// Whether a row showing `plane` lights its selector.
bool stripLightsSelector(const Plane& plane);

// The panel's paint handler: composes the rows off screen and copies them in one piece.
void paintFlightPanel(wm::WindowId window);
// The panel's picture for the running shift onto `dc` (a surface of the panel's size),
// lighting the selectors as it goes. paintFlightPanel and the benchmark call it.
void composeFlightPanel(plat::DrawContext& dc, const Rect& area);

// Puts the panel on the list of the screen's child displays (once). Called by start-up
// between the clock and the lamps.
void registerFlightPanel();
