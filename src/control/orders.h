#pragma once
// The controller's hand on the traffic: the one selected plane, the order being composed
// for it, and the composing operations that the keypad, the control panel and the radar's
// plane menu share. Executing the order (EXEC) is in control/execute.h.
#include "sim/airspace.h"

// The plane shown in the control panel, or none. EXEC is enabled exactly while it is set.
extern Plane* selectedPlane;
// The order being composed: a copy of the selected plane's current leg, then edited. Its
// x and y are copied but not used.
extern RouteLeg PendingOrder;
// Game time of the last click in the control panel; 0 after every EXEC.
extern int panelEditTime;

// The target index that means a holding pattern: one past the last map object.
inline int HOLD_INDEX() { return airspace.objectCount; }

// Shows `plane` in the control panel: it becomes selectedPlane, the pending order is its
// current leg, the panel is repainted and EXEC enabled. Called by every way of selecting.
void selectIntoPanel(Plane* plane);
// Empties the control panel: no selected plane, EXEC disabled. Called by endShift.
void clearPanelPlane();
// Clears the `selected` flag of the first plane that has it; its index, or -1 if none.
int deselectAll();

// Composing. Each checks its guard (a selected plane in play and airborne; the speed also
// not heavy); when it fails nothing happens and nothing sounds. Otherwise it changes the
// pending order, plays the control click and repaints the control panel.
void setPendingHeading(int heading);
void setPendingAltitude(int alt);
// Up: 1,000 ft higher, down: lower, never past 10 or 1 (a click even at the limit).
void stepPendingAltitude(bool up);
void setPendingSpeed(int speed);
// `target` a map object index, or HOLD_INDEX() for the holding pattern.
void setPendingTarget(int target);
// Heading mode to the first object, or any target back to heading mode.
void toggleTargetMode();
// The next or previous target: objects in table order, then the holding pattern, round.
// A plane in heading mode is switched to target mode instead. Its guard asks only for a
// selected plane in play.
void stepPendingTarget(bool forwards);

// Whether `plane` may take composed changes: in play and airborne.
bool acceptsOrders(const Plane* plane);
