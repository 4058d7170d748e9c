// The closing banner, 446x152, under the closing palette: "THANK YOU!" in gold on a red
// ribbon with folded ends, on colour 0 (the black of the fly-over).
#pragma once
#include <allegro.h>

constexpr int BANNER_W = 446, BANNER_H = 152;

BITMAP *make_banner(const RGB *closing_pal);
