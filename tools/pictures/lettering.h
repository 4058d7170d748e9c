// Lettering: text set in DejaVu Sans Bold through FreeType, as a coverage mask.
#pragma once
#include <string>
#include <vector>

struct mask {
    int w = 0, h = 0;
    std::vector<float> a;  // coverage 0..1, row by row
    float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : a[size_t(y) * w + x]; }
};

// The text at the given pixel height of its capitals, slanted by `slant` (horizontal shift per
// pixel of height, 0 for upright), with `spacing` extra pixels between letters and a margin
// of `pad` empty pixels all round.
mask set_text(const std::string &text, int cap_height, float slant, int spacing, int pad);

// The mask grown by `radius` pixels (a round pen drawn around the letters).
mask grow(const mask &m, float radius);
