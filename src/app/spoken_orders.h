#pragma once
// Spoken orders in the game: what the controller was heard to say goes on the radio line
// and becomes the same composed order and EXEC a player gives with the panel.
#include <string>

#include "voiceorders/phrases.h"

// Shows `words` on the ticker in the controller's colour, then gives `order` as the panel
// would: the plane selected into the panel, each heard field composed, EXEC. An order not
// understood, or one no plane of the shift can take, gets the pilot's "say again" and gives
// nothing. Called by the main loop for each finished hearing.
void giveSpokenOrder(const std::string& words, const HeardOrder& order);
