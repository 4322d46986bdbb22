/*
 * Steps a shift through runShift one game second (15 ticks) at a time, letting the chosen player
 * order first, and tallies orders, near misses and the outcome. The baseline keeps a flag per
 * plane between steps, while the controller is asked afresh each step.
 */
#include "autopilot/whole_shift.h"

#include <vector>

#include "autopilot/controller.h"
#include "sim/airspace.h"
#include "sim/orders.h"
#include "sim/traffic.h"

namespace {

// Over an hour past its length a shift is called off: some plane is flying nowhere.
constexpr int OVERTIME = 3600;

// The baseline's one order for each plane: take-off, or straight home at its exit height.
void baselineOrders(Airspace& as, std::vector<char>& ordered, ShiftResult& result) {
    for (size_t i = 0; i < as.planes.size(); ++i) {
        Plane& p = as.planes[i];
        if (!takesOrders(p) || ordered[i]) continue;
        ControllerOrder order;
        order.plane = int(i);
        if (p.state == WAITING) {
            order.takeoff = true;
        } else if (p.state == AIRBORNE) {
            const RouteLeg& l = p.legs[p.leg];
            order.alt = p.destKind == TO_RUNWAY ? 1 : 10;
            order.heading = l.heading;
            order.speed = l.speed;
            order.target = p.dest;
            // Set before the order is given, so a refused one is not tried again.
            ordered[i] = 1;  // a departure's climb-out is already such a route
        } else {
            continue;
        }
        // Read before giveOrder, since giving the order can use up the last free one.
        const bool paid = as.freeOrders == 0;
        if (giveOrder(as, order)) {
            ++result.orders;
            result.paidOrders += paid ? 1 : 0;
        }
        // A departure still WAITING stays unflagged and is asked again next step.
        if (p.state == CLEARED) ordered[i] = 1;
    }
}

}  // namespace

ShiftResult playWholeShift(Airspace& as, ShiftPlayer player) {
    ShiftResult result;
    result.possibleScore = as.possibleScore;
    std::vector<char> ordered(as.planes.size(), 0);
    const int last = as.shiftLength + OVERTIME;
    // Starts on the next multiple of 15 after the last step: 0 gives 15, and 20 gives 30.
    int t = as.lastStepTime / 15 * 15 + 15;
    for (; t <= last; t += 15) {
        if (player == ShiftPlayer::Controller) {
            for (const ControllerOrder& order : chooseOrders(as, t)) {
                const bool paid = as.freeOrders == 0;
                if (!giveOrder(as, order)) continue;
                ++result.orders;
                result.paidOrders += paid ? 1 : 0;
            }
        } else if (player == ShiftPlayer::Baseline) {
            baselineOrders(as, ordered, result);
        }
        // Cleared before each step, or a 2 left from an earlier one would be counted again.
        for (Plane& p : as.planes) p.mark = 0;
        const int going = runShift(as, t);
        for (const Plane& p : as.planes) result.nearMisses += p.mark == 2 ? 1 : 0;
        if (going == 0) {
            result.collided = as.collidedA != nullptr;
            break;
        }
    }
    result.endTime = t;
    result.score = as.score;
    return result;
}
