#pragma once
#include <allegro.h>

void general_fade_out(int fade_music);

// One step of a palette fade: every red, green and blue that is not 0 goes down by one.
// The fourth byte of each entry is left alone.
void darken_palette(RGB *pal);

// The music volume one fade step lower: 0.015 off, kept in single precision.
float lower_volume(float volume);
