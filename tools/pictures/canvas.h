// Pictures are painted in full colour first (components 0..63, like an Allegro palette), then
// turned into 8-bit pictures of a palette with an ordered dither.
#pragma once
#include <allegro.h>

#include <string>
#include <vector>

struct rgb {
    float r, g, b;
};

inline rgb operator+(rgb a, rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline rgb operator*(rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline rgb mix(rgb a, rgb b, float t) { return a * (1.0f - t) + b * t; }
inline rgb from_palette(const RGB &c) { return {float(c.r), float(c.g), float(c.b)}; }

float clamp01(float v);
float smoothstep(float e0, float e1, float v);

struct canvas {
    int w, h;
    std::vector<rgb> px;
    canvas(int width, int height, rgb fill = {0, 0, 0});
    rgb &at(int x, int y) { return px[size_t(y) * w + x]; }
    const rgb &at(int x, int y) const { return px[size_t(y) * w + x]; }
    // Lays colour c over pixel (x, y) with coverage a (0..1); outside the canvas is ignored.
    void blend(int x, int y, rgb c, float a);
};

// Nearest palette colour for every 6-bit colour, searched among the allowed entries only.
class colour_match {
public:
    colour_match(const RGB *pal, const std::vector<bool> &allowed);
    int nearest(rgb c) const;

private:
    std::vector<unsigned char> table_;
};

std::vector<bool> all_colours_but_zero();

// The canvas as an 8-bit picture; `dither` is the strength of the ordered dither in palette
// units (0 for none). The caller destroys the bitmap.
BITMAP *quantize(const canvas &c, const colour_match &match, float dither);

// Deterministic noise: a hash of integer coordinates, and smooth value noise built on it.
float hash01(int x, int y, int seed);
float value_noise(float x, float y, int seed);
float fractal_noise(float x, float y, int seed, int octaves);

// Writes an 8-bit picture with its palette (PCX, through Allegro's save_bitmap).
void save_picture(const std::string &path, BITMAP *bmp, const RGB *pal);
