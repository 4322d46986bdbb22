#pragma once
// The control panel: the small window at the lower right of the screen in which the player
// composes an order for the selected plane. It draws the pending order over its picture
// from the backdrop (compass needle, altitude and speed markers, the pressed VOR button and
// the target's name), says on its status line what the plane does now, turns clicks into
// the composing operations of control/orders.h and repaints itself one game second after
// every simulation step. It also answers the radar's questions about the selected plane's
// current leg.
#include <cstdint>
#include <string>

#include "platform/drawing/geometry.h"
#include "platform/windows/window.h"
#include "sim/airspace.h"

// Size of the panel window.
constexpr int CONTROL_PANEL_WIDTH = 168;
constexpr int CONTROL_PANEL_HEIGHT = 109;

// Where the panel's controls are, in window coordinates (right and bottom exclusive).
constexpr Rect PANEL_COMPASS = {17, 5, 77, 65};
constexpr Rect PANEL_ALTITUDE = {111, 0, 161, 89};
constexpr Rect PANEL_VOR_BUTTON = {3, 74, 18, 89};
constexpr Rect PANEL_VOR_UP = {79, 73, 90, 82};
constexpr Rect PANEL_VOR_DOWN = {79, 83, 90, 92};
constexpr Rect PANEL_STATUS = {2, 93, 167, 105};

// Makes the panel window (Vesk_CTRL, id 507) on `main` at its place on the screen, the
// panel font and the panel picture copied from the backdrop, empties the selection and
// puts the panel's idle task in place. Called by the screen set-up after the flight panel.
// False if the window cannot be made.
bool createControlPanel(wm::WindowId main);
// Destroys the window, the font and the picture, takes the idle task away (shut-down).
void destroyControlPanel();

// Idle task 6 of the main loop: while a shift runs and a plane is selected, repaints the
// panel once at game times 1, 16, 31, ... so the status line follows each simulation step.
// Reports work only when it repainted.
int controlPanelTask();
// 0 while a repaint is due now, else never: game time moves only through the clock task,
// which runs first in the same pass, or through a message, which wakes the loop anyway.
uint32_t controlPanelDue();

// What the status line says about `plane` now, in Windows-1252 (the degree sign is 0xB0).
// Called by the panel's paint; the tests read it.
std::string controlPanelStatus(const Plane& plane);

// The heading the compass hit rectangles give a point of the panel (first hit wins), or
// -1 outside all eight. Called by the click.
int compassHeadingAt(Point p);

// Whether the panel shows the pointing hand at `p` (window coordinates) for the present
// selection and pending order. Called by the panel's set-cursor.
bool panelPointReacts(Point p);

// The radar's plane menu asks these about the selected plane's current leg.
// Its heading in heading mode, else -1; -1 with no plane.
int queryLegHeading();
// Its altitude; -1 with no plane.
int queryLegAltitude();
// Its speed; -1 with no plane.
int queryLegSpeed();
// -1 on a holding pattern, the object steered to in direct-to mode, else -2; -2 with no plane.
int queryLegTarget();

// Puts the control panel on the list of the screen's child displays (once). Called by
// start-up before the screen is set up, after the flight panel and before the lamps.
void registerControlPanel();
