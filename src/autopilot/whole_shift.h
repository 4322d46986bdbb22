#pragma once
// A whole shift played headless from its first step to its end, by the computer
// controller or by the plain baseline, with what came of it. Used by the strength table,
// the airport builder's check, the benchmarks and the tests.

class Airspace;

// Who gives the orders.
enum class ShiftPlayer {
    Controller,  // the computer controller
    Baseline,    // clears departures at once and sends every plane straight to its
                 // destination at its exit altitude, once
    Nobody,      // no orders at all
};

// What came of a shift.
struct ShiftResult {
    int score = 0;
    int possibleScore = 0;
    bool collided = false;
    int nearMisses = 0;  // one per plane that reported one
    int orders = 0;      // orders given
    int paidOrders = 0;  // orders given once the free ones were spent
    int endTime = 0;     // game time of the last step
};

// Plays the shift generated in `airspace` (newShift just called, no step run) to its end:
// every plane home, a collision, or an hour past its length. The airspace's outward calls
// go wherever the program has linked them.
ShiftResult playWholeShift(Airspace& airspace, ShiftPlayer player);
