#pragma once
// The hint key: the computer controller shows the player what it would do next.

struct ControllerOrder;

// Selects the order's plane as a click on it would and composes the order in the control
// panel (nothing to compose for a take-off clearance). The hint and the demo, which then
// presses EXEC.
void composeInPanel(const ControllerOrder& order);

// Selects the plane the controller would give an order to next and composes that order in
// the control panel, without executing it: the player presses EXEC or changes it. Costs
// nothing; does nothing while no shift runs or when the controller has nothing to say.
// Called for the H key (command 4044).
void giveHint();
