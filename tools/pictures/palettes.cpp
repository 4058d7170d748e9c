#include "palettes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct ramp_top {
    int r, g, b;
};

// The brightest colour of each ramp, in ramp_name order (components 0..63).
const ramp_top ramp_tops[RAMP_COUNT] = {
    {63, 63, 63},  // grey
    {18, 26, 63},  // blue
    {36, 52, 63},  // sky
    {42, 30, 63},  // violet
    {63, 30, 44},  // rose
    {63, 38, 10},  // orange
    {63, 60, 22},  // yellow
    {63, 49, 30},  // stone
    {10, 48, 52},  // teal
    {6, 26, 50},   // ocean
    {63, 10, 8},   // red
    {18, 48, 22},  // green
    {46, 34, 50},  // mauve
    {40, 63, 63},  // cyan
    {63, 54, 44},  // peach
    {44, 30, 18},  // earth
};

// The credit lines of the title: a pale warm yellow, bright on the dark band under them.
const RGB title_text = {63, 60, 44, 0};
// The closing texts: near white, on black.
const RGB closing_text = {63, 63, 56, 0};
// Gold for the lit floor under the closing palette: dark amber up to a pale gold.
const RGB gold_top = {63, 52, 18, 0};
const RGB gold_shine = {63, 60, 36, 0};

unsigned char comp(float v)
{
    long i = std::lround(v);
    return static_cast<unsigned char>(i < 0 ? 0 : (i > 63 ? 63 : i));
}

}  // namespace

int ramp_steps(int ramp) { return ramp == RAMP_EARTH ? RAMP_STEPS - 1 : RAMP_STEPS; }

int ramp_index(int ramp, int step)
{
    int n = ramp_steps(ramp);
    if (step < 0) step = 0;
    if (step > RAMP_STEPS - 1) step = RAMP_STEPS - 1;
    // A 15-step ramp drops its darkest step.
    if (n < RAMP_STEPS) step = step == 0 ? 0 : step - 1;
    return 1 + ramp * RAMP_STEPS + step;
}

void make_game_palette(RGB *pal)
{
    pal[0] = {0, 0, 0, 0};
    for (int k = 0; k < RAMP_COUNT; k++) {
        int n = ramp_steps(k);
        for (int s = 0; s < n; s++) {
            float t = float(s + 1 + (RAMP_STEPS - n)) / RAMP_STEPS;
            RGB &c = pal[1 + k * RAMP_STEPS + s];
            c.r = comp(ramp_tops[k].r * t);
            c.g = comp(ramp_tops[k].g * t);
            c.b = comp(ramp_tops[k].b * t);
            c.filler = 0;
        }
    }
}

void make_title_palette(RGB *pal)
{
    make_game_palette(pal);
    pal[TITLE_TEXT_COLOUR] = title_text;
}

std::vector<bool> lit_closure(const RGB *pal, const std::vector<bool> &used)
{
    COLOR_MAP *table = new COLOR_MAP;
    create_light_table(table, const_cast<RGB *>(pal), 0, 0, 0, nullptr);
    std::vector<bool> out(256, false);
    for (int x = 0; x < 256; x++)
        if (used[x])
            for (int l = 0; l < 256; l++) out[table->data[l][x]] = true;
    delete table;
    return out;
}

float luma(const RGB &c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 63.0f; }

void make_closing_palette(RGB *pal, const std::vector<bool> &floor_lit)
{
    make_game_palette(pal);
    // Brightness is kept, hue becomes gold; the brightest steps lean toward a pale shine.
    float top = 0;
    for (int i = 1; i < 256; i++)
        if (floor_lit[i] && luma(pal[i]) > top) top = luma(pal[i]);
    for (int i = 1; i < 256; i++) {
        if (!floor_lit[i]) continue;
        float t = luma(pal[i]) / top;
        float shine = t > 0.8f ? (t - 0.8f) / 0.2f : 0.0f;
        RGB &c = pal[i];
        c.r = comp(t * (gold_top.r + (gold_shine.r - gold_top.r) * shine));
        c.g = comp(t * (gold_top.g + (gold_shine.g - gold_top.g) * shine));
        c.b = comp(t * (gold_top.b + (gold_shine.b - gold_top.b) * shine));
    }
    if (floor_lit[CLOSING_TEXT_COLOUR]) {
        std::fprintf(stderr, "vurlo_pictures: the lit floor reaches colour %d\n", CLOSING_TEXT_COLOUR);
        std::exit(1);
    }
    pal[0] = {0, 0, 0, 0};
    pal[CLOSING_TEXT_COLOUR] = closing_text;
}
