#pragma once
// A heard order meets the shift: which plane it names, whether that plane can take it,
// and the pilot's "say again" when it cannot. Works on any airspace, so the program, the
// trace tool and the tests judge spoken orders the same way.
#include <string>
#include <vector>

#include "sim/airspace.h"
#include "voiceorders/phrases.h"

// The call signs of every plane of the shift, for the grammar the shift is heard with.
std::vector<std::string> shiftCallSigns(const Airspace& airspace);

// The plane of the shift a heard order names (its call sign with or without "heavy"), in
// play and able to take that order: a take-off clearance only a waiting departure, any
// other order only a plane in the air. Null when there is none: the order is not given.
Plane* planeForOrder(Airspace& airspace, const HeardOrder& order);

// The plane of the shift, on the radio now, whose call sign was heard in an order it could
// not take: it is the one to ask again. Null when no such call sign was heard.
const Plane* planeNamed(const Airspace& airspace, const HeardOrder& order);

// The pending order the control panel would hold once the heard fields were set on the
// plane's current leg, the unheard ones kept. HEARD_HOLD becomes the airspace's hold index.
RouteLeg pendingForOrder(const Airspace& airspace, const Plane& plane, const HeardOrder& order);

// The pilot's "say again": the plane's call sign first when it is known. Played through
// the rules' outward calls.
void sayAgain(const Plane* plane);
