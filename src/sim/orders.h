#pragma once
// Carrying out the controller's order for one plane: the charge, the take-off clearance,
// the new route (a turn and climb, a direct course to a map object or a holding circuit)
// and the pilot's read-back. Works on any airspace without a window, so the EXEC command,
// the trace tool and simulated copies of a shift all give orders the same way.

class Airspace;
struct Plane;
struct RouteLeg;

// What an order came to, for the caller's repaints and the trace.
enum OrderOutcome : int {
    ORDER_IGNORED,         // the plane is not (or no longer, or not yet) in the shift: not charged
    ORDER_TAKEOFF,         // a waiting departure was cleared for take-off
    ORDER_CHARGED_ONLY,    // a plane taking off, or an order naming no object: paid, nothing else
    ORDER_UNCHANGED,       // the order repeats the current leg: "roger", route kept
    ORDER_TOO_CLOSE,       // a direct course to an object too near: refused, route kept
    ORDER_HEADING,         // a new heading, altitude or speed
    ORDER_DIRECT,          // a direct course to a map object
    ORDER_HOLD,            // one clockwise circuit over eight cells
};

// The outcome's name in the trace ("takeoff", "heading", ...).
const char* orderOutcomeName(OrderOutcome outcome);

// Whether the plane can be given an order at all: it belongs to the shift and has entered
// it (or asked to depart). Asked before EXEC plays its click.
bool takesOrders(const Plane& plane);

// The order the control panel would hold for `plane` after the player set these values
// (heading first, then altitude, speed and target), with the panel's own guards: a plane
// that is not airborne keeps its current leg, a heavy its speed. `target` is -1 for a
// heading, an object index, or the airspace's objectCount for the holding pattern. Used
// by the trace tool and by anything that gives orders without the panel.
RouteLeg composedOrder(const Airspace& airspace, const Plane& plane, int alt, int heading, int speed, int target);

// Carries out `pending` for `plane` as EXEC does: charges a free order or 5 points, clears
// a waiting departure, or rewrites the route from leg 0 and has the pilot read it back
// (outward::playPhrase; a refused course also posts its radio line). Called by EXEC and
// the trace tool.
OrderOutcome applyOrder(Airspace& airspace, Plane& plane, const RouteLeg& pending);
