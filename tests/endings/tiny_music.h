// A small real piece of music for the tests: a two-channel XM module made in memory.
#pragma once
#include <aldumb.h>

// A looping square-wave note, one pattern of 64 rows. Release it with unload_duh.
DUH *make_tiny_duh();

// install_sound with no MIDI, then a player for the tiny module (the test fails if either is
// refused).
AL_DUH_PLAYER *start_tiny_player(DUH *duh);
