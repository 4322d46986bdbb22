#pragma once
// EXEC: the order composed in the control panel carried out for the selected plane. The
// rules of the order are in sim/orders.h; this is the screen's side of it.

// Carries out PendingOrder for selectedPlane (the set click, the charge, the new route or
// take-off clearance and the read-back), then repaints the control panel and, for a
// take-off, the flight strips. Nothing happens without a running shift or a selected
// plane in play; a selection left over from an earlier plane array is cleared. Called by
// command 506: the EXEC button, Enter, and after every order of the radar's plane menu.
void executeOrders();
