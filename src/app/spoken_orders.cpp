#include "app/spoken_orders.h"

#include <cctype>

#include "app/game.h"
#include "control/execute.h"
#include "control/orders.h"
#include "displays/ticker.h"
#include "voiceorders/spoken_order.h"

namespace {

// "united two three four hold" -> "United two three four hold": the line as heard.
std::string heardLine(const std::string& words) {
    std::string line;
    for (char c : words) {
        if (c == '(' || c == ')') continue;
        line += c;
    }
    if (!line.empty()) line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    return line.empty() ? "(not heard)" : line;
}

}  // namespace

void giveSpokenOrder(const std::string& words, const HeardOrder& order) {
    if (!running) return;
    postTicker(heardLine(words), TICKER_CONTROLLER);
    Plane* plane = planeForOrder(airspace, order);
    if (!plane) {
        // The plane asks back when its call sign was heard; otherwise nobody knows who.
        sayAgain(planeNamed(airspace, order));
        return;
    }
    selectIntoPanel(plane);
    if (!order.takeoff) {
        if (order.heading != NOT_HEARD) setPendingHeading(order.heading);
        if (order.alt != NOT_HEARD) setPendingAltitude(order.alt);
        if (order.speed != NOT_HEARD) setPendingSpeed(order.speed);
        if (order.target == HEARD_HOLD) setPendingTarget(HOLD_INDEX());
        else if (order.target >= 0) setPendingTarget(order.target);
    }
    executeOrders();
}
