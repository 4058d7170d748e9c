#include "title.h"

#include <cmath>

#include "ball.h"
#include "floor_tile.h"
#include "palettes.h"
#include "scenery.h"

namespace {

const float horizon = 262.0f;     // the title's horizon row
const float camera_height = 2.2f;
const float camera_x = 1.0f;      // over the middle of the track, as in play
const float camera_z = -1.0f;
const float ball_depth = 6.2f;    // the ball, a little ahead on the track
const float ball_radius = 0.35f;  // world units, as the sprite shows it in play
const int band_top = 430, band_bottom = 474;  // the dark band behind the credit lines
const float band_darkness = 0.93f;
const rgb band_colour = {1, 1, 5}, band_trim = {50, 34, 10};
const float fog_from = 16.0f, fog_to = 42.0f;  // far tiles melt into the evening haze
const rgb fog_colour = {40, 24, 40};

// A short stretch of track: full in the middle, with side tiles coming and going and a gap.
bool tile_at(int row, int col)
{
    if (row < 1) return false;
    if (row % 10 == 7) return col == 3 || col == 4;
    if (col >= 2 && col <= 5) return true;
    if (col == 1 || col == 6) return (row / 3) % 2 == 0;
    return (row / 5) % 3 == 1;
}

}  // namespace

void lay_letters(canvas &c, const mask &m, int x0, int y0, const letter_style &st)
{
    mask thick = grow(m, st.outline);
    mask soft = grow(m, st.outline + 6);
    // Soft shadow, below and to the right.
    for (int y = 0; y < soft.h; y++)
        for (int xx = 0; xx < soft.w; xx++)
            c.blend(x0 + xx + st.extrude + 4, y0 + y + st.extrude + 6, {0, 0, 4}, soft.at(xx, y) * st.shadow);
    // Extrusion: the outlined letters repeated, far layers first.
    for (int k = st.extrude; k >= 1; k--) {
        rgb col = mix(st.extrude_near, st.extrude_far, float(k) / st.extrude);
        for (int y = 0; y < thick.h; y++)
            for (int xx = 0; xx < thick.w; xx++)
                c.blend(x0 + xx + k / 2, y0 + y + k, col, thick.at(xx, y));
    }
    // Outline, then the graded face.
    int top = m.h, bottom = 0;
    for (int y = 0; y < m.h; y++)
        for (int xx = 0; xx < m.w; xx++)
            if (m.at(xx, y) > 0.5f) {
                if (y < top) top = y;
                if (y > bottom) bottom = y;
            }
    for (int y = 0; y < thick.h; y++)
        for (int xx = 0; xx < thick.w; xx++) {
            c.blend(x0 + xx, y0 + y, st.outline_colour, thick.at(xx, y));
            float a = m.at(xx, y);
            if (a <= 0) continue;
            float t = clamp01(float(y - top) / float(bottom - top + 1));
            rgb face;
            if (t < 0.52f)
                face = mix(st.face_top, st.face_mid, t / 0.52f);
            else
                face = mix(st.face_low, st.face_bottom, (t - 0.52f) / 0.48f);
            c.blend(x0 + xx, y0 + y, face, a);
        }
}

BITMAP *make_title(const RGB *title_pal, const RGB *game_pal, BITMAP *floor_tile)
{
    game_view v = measure_game_view();
    canvas c = paint_scene(640, 480, horizon, v.focal, dusk_style());

    // The track, seen like the game sees it: textured tiles lit by distance as in play.
    const int ss = 3;
    for (int y = int(horizon) + 1; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            rgb sum = {0, 0, 0};
            int hits = 0;
            for (int j = 0; j < ss; j++)
                for (int i = 0; i < ss; i++) {
                    float sx = x + (i + 0.5f) / ss, sy = y + (j + 0.5f) / ss;
                    float depth = v.focal * camera_height / (sy - horizon);
                    float wx = (sx - 320.0f) * depth / v.focal + camera_x;
                    float wz = depth + camera_z;
                    int col = int(std::floor((wx + 8.0f) / 2.0f));
                    int row = int(std::floor((wz + 1.0f) / 2.0f));
                    if (col < 0 || col > 7 || !tile_at(row, col)) continue;
                    int u = int((wx - (2 * col - 8)) / 2.0f * FLOOR_SIZE) & (FLOOR_SIZE - 1);
                    int t = int((wz - (2 * row - 1)) / 2.0f * FLOOR_SIZE) & (FLOOR_SIZE - 1);
                    float level = clamp01((285.0f - 8.0f * depth) / 255.0f);
                    rgb lit = from_palette(game_pal[floor_tile->line[t][u]]) * level;
                    sum = sum + mix(lit, fog_colour, smoothstep(fog_from, fog_to, depth));
                    hits++;
                }
            if (hits) c.blend(x, y, sum * (1.0f / hits), float(hits) / (ss * ss));
        }

    // The ball on the track.
    float ball_floor = horizon + v.focal * camera_height / ball_depth;
    float r = v.focal * ball_radius / ball_depth;
    float bx = 320.0f + (1.0f - camera_x) * v.focal / ball_depth;
    paint_ball(c, bx, ball_floor - r, r, 0.6f);

    // The calm band for the credit lines.
    for (int y = band_top; y < band_bottom; y++) {
        float k = smoothstep(float(band_top), band_top + 3.0f, float(y)) *
                  (1.0f - smoothstep(band_bottom - 3.0f, float(band_bottom), float(y)));
        for (int x = 0; x < 640; x++) c.at(x, y) = mix(c.at(x, y), band_colour, k * band_darkness);
    }
    for (int x = 0; x < 640; x++) {
        // Thin gold rules above and below the band, fading toward the sides.
        float a = 1.0f - smoothstep(120.0f, 320.0f, std::fabs(x + 0.5f - 320.0f));
        c.blend(x, band_top, band_trim, a);
        c.blend(x, band_bottom - 1, band_trim, a);
    }

    // The logo.
    mask logo = set_text("VURLO", 100, 0.22f, 4, 24);
    letter_style st;
    st.outline = 4.5f;
    st.extrude = 16;
    st.extrude_near = {46, 14, 6};
    st.extrude_far = {14, 3, 8};
    st.outline_colour = {6, 3, 14};
    st.face_top = {63, 63, 52};
    st.face_mid = {63, 50, 12};
    st.face_low = {56, 24, 4};
    st.face_bottom = {63, 52, 20};
    st.shadow = 0.7f;
    lay_letters(c, logo, 320 - logo.w / 2 - st.extrude / 4, 34, st);

    static const colour_match match(title_pal, all_colours_but_zero());
    return quantize(c, match, 3.0f);
}
