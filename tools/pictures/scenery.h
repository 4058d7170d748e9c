// The sea under the sky: the play background, the picture behind the broken glass, and the
// backdrop of the title.
#pragma once
#include <allegro.h>

#include <vector>

#include "canvas.h"

// Where the game camera (2 units above the floor, looking along the track, field of view 48,
// the whole 640x480 screen as viewport) puts things, measured with Allegro's own camera maths.
struct game_view {
    float horizon_y;  // screen row of the horizon
    float focal;      // pixels per world unit at a depth of one unit
};
game_view measure_game_view();

struct sky_stop {
    float at;  // 0 at the top of the picture, 1 at the horizon
    rgb colour;
};

struct scene_style {
    std::vector<sky_stop> sky;
    float stars;  // share of sky pixels holding a star, at the top of the sky
    float sun_x, sun_height, sun_radius;  // sun (or moon) centre: column, pixels above the horizon
    rgb sun_colour, glow_colour;
    float glow_radius;
    float clouds;  // 0 for none
    rgb cloud_lit, cloud_shade;
    rgb far_hills, near_hills;  // the two ranges of hills, far and near
    float hills_scale;          // their height
    float hills_fade_x;         // beyond this column they sink to the sea
    rgb water_far, water_near;
    rgb glint;
    int seed;
};

scene_style dusk_style();   // play background and title
scene_style night_style();  // behind the broken glass

// A picture w x h with the horizon on row `horizon`; `focal` as in game_view, for the
// perspective of the waves.
canvas paint_scene(int w, int h, float horizon, float focal, const scene_style &s);

BITMAP *make_background(const RGB *game_pal);
BITMAP *make_glass_picture(const RGB *game_pal);
