// The title picture: the VURLO logo over the dusk sea, a track running to the horizon with
// the ball on it, and a calm dark band under the two credit lines (rows 436 to 468).
#pragma once
#include <allegro.h>

#include "canvas.h"
#include "lettering.h"

BITMAP *make_title(const RGB *title_pal, const RGB *game_pal, BITMAP *floor_tile);

// Lays lettering over a canvas at (x, y) (the mask's top-left corner): a drop shadow, a deep
// extrusion, a dark outline and a face graded from `face_top` to `face_bottom` with a bright
// band across the middle. Shared by the title and the closing banner.
struct letter_style {
    float outline;     // pixels
    int extrude;       // pixels down and to the right
    rgb extrude_near, extrude_far, outline_colour;
    rgb face_top, face_mid, face_low, face_bottom;
    float shadow;      // strength of the soft shadow under the whole
};
void lay_letters(canvas &c, const mask &m, int x, int y, const letter_style &st);
