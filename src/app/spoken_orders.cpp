/*
 * Turns one finished hearing into a ticker line and, when a plane matches during a running shift,
 * into pending panel values that are then executed.
 */
#include "app/spoken_orders.h"

#include "app/game.h"
#include "control/execute.h"
#include "control/orders.h"
#include "displays/ticker.h"
#include "voiceorders/spoken_order.h"

void giveSpokenOrder(const std::string& words, const HeardOrder& order) {
    if (!running) return;
    postTicker(lineHeard(words), TICKER_CONTROLLER);
    Plane* plane = planeForOrder(airspace, order);
    if (!plane) {
        // The plane asks back when its call sign was heard; otherwise nobody knows who.
        sayAgain(planeNamed(airspace, order));
        return;
    }
    // Must come first: the pending setters and executeOrders take no plane argument, so they rely
    // on this selection.
    selectIntoPanel(plane);
    if (!order.takeoff) {
        if (order.heading != NOT_HEARD) setPendingHeading(order.heading);
        if (order.alt != NOT_HEARD) setPendingAltitude(order.alt);
        if (order.speed != NOT_HEARD) setPendingSpeed(order.speed);
        if (order.target == HEARD_HOLD) setPendingTarget(HOLD_INDEX());
        else if (order.target >= 0) setPendingTarget(order.target);
    }
    // A takeoff order gets here with no field set, even if a heading or altitude was heard with
    // it.
    executeOrders();
}
