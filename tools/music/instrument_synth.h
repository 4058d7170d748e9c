// Making an instrument's samples from its definition: no recorded sound, only maths.
#pragma once
#include "instrument_defs.h"
#include "xm_writer.h"

// Pitched instruments get one looped, band-limited sample per octave (so high notes never
// fold back into noise at 22050 Hz); drums one unlooped sample played at its own pitch on C-4.
// Throws std::invalid_argument when a definition cannot be built.
xm_instrument synthesize_instrument(const instrument_def &def);

// The frequency a pitched instrument sounds for XM note 1..96 (C-0..B-7): C-4 is 261.63 Hz.
double note_frequency(int xm_note);
