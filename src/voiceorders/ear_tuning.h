#pragma once
// The ear's tuning: the speech model was made from people's voices in quiet rooms, and each
// transform here moves its sounds towards voices heard through radio hiss, one for each
// band a voice comes through, in hiss as a whole (20 and 10 dB) and in heavy hiss (10 dB).
// Learnt on the tuning utterances by tools/tune-ear/tune-ear.sh, in the recogniser's own
// text form for such transforms (classes, streams, then each stream's matrix, shift and
// variance scales).
extern const char* const FULL_BAND_TUNING;
extern const char* const FULL_BAND_HEAVY_TUNING;
extern const char* const NARROW_BAND_TUNING;
extern const char* const NARROW_BAND_HEAVY_TUNING;
