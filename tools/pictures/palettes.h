// The three palettes, designed together.
//
// The game palette is made of ramps: each ramp runs from near black up to one bright colour in
// equal steps, because the floor and the minimap are shaded through a light table that mixes
// every colour toward black and picks the nearest entry: a colour darkened by any amount finds
// its own ramp again. Entry 0 is black.
#pragma once
#include <allegro.h>

#include <vector>

enum ramp_name {
    RAMP_GREY,      // white highlights, clouds, glints, the ball's white panels
    RAMP_BLUE,      // deep sky, the ball's blue panel
    RAMP_SKY,       // light sky
    RAMP_VIOLET,    // dusk sky, far mountains
    RAMP_ROSE,      // dusk glow
    RAMP_ORANGE,    // sun glow near the horizon
    RAMP_YELLOW,    // the sun, the ball's yellow panel
    RAMP_STONE,     // the floor tiles (gold under the closing palette)
    RAMP_TEAL,      // shallow water
    RAMP_OCEAN,     // deep water
    RAMP_RED,       // the ball's red panel, the closing banner's ribbon
    RAMP_GREEN,     // island trees
    RAMP_MAUVE,     // mountain haze
    RAMP_CYAN,      // water glints
    RAMP_PEACH,     // lit haze at the horizon
    RAMP_EARTH,     // rocks (15 steps: the last entries of the palette)
    RAMP_COUNT
};

constexpr int RAMP_STEPS = 16;
constexpr int TITLE_TEXT_COLOUR = 97;     // the two credit lines of the title screen
constexpr int CLOSING_TEXT_COLOUR = 180;  // the closing texts, drawn on colour 0

// Palette index of step s (0 darkest .. 15 brightest) of a ramp.
int ramp_index(int ramp, int step);
int ramp_steps(int ramp);

void make_game_palette(RGB *pal);

// The title palette: the game palette with colour 97 as the credit lines' colour.
void make_title_palette(RGB *pal);

// Every index that a picture made of `used` indices can show once lit through the light
// table of `pal` (create_light_table toward black), at any level.
std::vector<bool> lit_closure(const RGB *pal, const std::vector<bool> &used);

// The closing palette: the game palette, where every index the lit floor can show is turned
// to gold of the same brightness, and colour 180 is the closing texts' colour.
void make_closing_palette(RGB *pal, const std::vector<bool> &floor_lit);

// Brightness of a palette colour, 0..1 (luma of the components).
float luma(const RGB &c);
