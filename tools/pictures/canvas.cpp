/*
 * Painting helpers shared by the picture makers: a float canvas written directly or by coverage
 * blends, a nearest-colour table over every 6-bit colour, an ordered-dither quantizer,
 * deterministic hash noise, and a saver. A colour_match is built once from a palette and is then
 * only read: quantize adds a dither offset to each pixel and looks the result up in that table to
 * get the 8-bit bitmap.
 */
#include "canvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float smoothstep(float e0, float e1, float v)
{
    // For example, smoothstep(0, 10, 2.5) has t = 0.25 and returns 0.15625; values past either
    // edge clamp to 0 or 1.
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

canvas::canvas(int width, int height, rgb fill) : w(width), h(height), px(size_t(width) * height, fill) {}

void canvas::blend(int x, int y, rgb c, float a)
{
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f) return;
    rgb &p = at(x, y);
    p = mix(p, c, clamp01(a));
}

namespace {

// Colour distance weighted for the eye: green counts most, blue least.
float distance(float r, float g, float b, const RGB &p)
{
    float dr = r - p.r, dg = g - p.g, db = b - p.b;
    return 3.0f * dr * dr + 4.0f * dg * dg + 2.0f * db * db;
}

int to6(float v)
{
    // Rounding and clamping let dithered or out-of-range values still index the table: 63.4 gives
    // 63, and -0.7 gives 0.
    int i = int(std::lround(v));
    return i < 0 ? 0 : (i > 63 ? 63 : i);
}

}  // namespace

// All 262144 entries are filled up front, each by a scan of the allowed entries; the strict
// comparison keeps the lowest index on ties.
colour_match::colour_match(const RGB *pal, const std::vector<bool> &allowed) : table_(64 * 64 * 64)
{
    for (int r = 0; r < 64; r++)
        for (int g = 0; g < 64; g++)
            for (int b = 0; b < 64; b++) {
                int best = -1;
                float best_d = 0;
                for (int i = 0; i < 256; i++) {
                    if (!allowed[i]) continue;
                    float d = distance(float(r), float(g), float(b), pal[i]);
                    if (best < 0 || d < best_d) {
                        best = i;
                        best_d = d;
                    }
                }
                table_[(r * 64 + g) * 64 + b] = static_cast<unsigned char>(best);
            }
}

int colour_match::nearest(rgb c) const { return table_[(to6(c.r) * 64 + to6(c.g)) * 64 + to6(c.b)]; }

std::vector<bool> all_colours_but_zero()
{
    std::vector<bool> a(256, true);
    a[0] = false;
    return a;
}

BITMAP *quantize(const canvas &c, const colour_match &match, float dither)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    BITMAP *bmp = create_bitmap_ex(8, c.w, c.h);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            // Bayer entries 0..15 become offsets from -0.47 to +0.47 times dither. With dither
            // 2.5, entry 0 shifts all three components down by about 1.17.
            float d = dither * ((bayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f);
            rgb p = c.at(x, y);
            bmp->line[y][x] = static_cast<unsigned char>(match.nearest({p.r + d, p.g + d, p.b + d}));
        }
    return bmp;
}

float hash01(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 0x8da6b343u ^ unsigned(y) * 0xd8163841u ^ unsigned(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits, scaled into [0, 1).
    return float(h & 0xffffff) / float(0x1000000);
}

float value_noise(float x, float y, int seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // The smoothstep fade gives the blend zero slope at lattice points, so the noise shows no
    // creases there.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

float fractal_noise(float x, float y, int seed, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; i++) {
        sum += amp * value_noise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Each octave multiplies the frequency by 2.03 and halves the amplitude. Dividing by the
    // summed amplitudes (0.9375 for four octaves) keeps the result within 0..1.
    return sum / norm;
}

void save_picture(const std::string &path, BITMAP *bmp, const RGB *pal)
{
    if (save_bitmap(path.c_str(), bmp, pal) != 0) {
        std::fprintf(stderr, "vurlo_pictures: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}
