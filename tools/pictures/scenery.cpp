#include "scenery.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "palettes.h"

namespace {

const float camera_height = 2.0f;
const int background_row = 17;  // the play background is shown from screen row 17

rgb sky_at(const scene_style &s, float t)
{
    if (t <= s.sky.front().at) return s.sky.front().colour;
    for (size_t i = 1; i < s.sky.size(); i++)
        if (t <= s.sky[i].at) {
            float k = (t - s.sky[i - 1].at) / (s.sky[i].at - s.sky[i - 1].at);
            return mix(s.sky[i - 1].colour, s.sky[i].colour, smoothstep(0, 1, k));
        }
    return s.sky.back().colour;
}

// Height of a range of hills above the horizon at column x.
float hills(float x, int seed, float scale, float fade_x, float base, float amp, float width)
{
    float n = fractal_noise(x / width, 0.5f, seed, 4);
    float h = base + amp * (n - 0.35f);
    h *= 1.0f - smoothstep(fade_x - 120.0f, fade_x, x);
    return h * scale;
}

}  // namespace

game_view measure_game_view()
{
    set_projection_viewport(0, 0, 640, 480);
    MATRIX cam;
    get_camera_matrix(&cam, itofix(1), ftofix(-2.0), 0, 0, 0, itofix(1), 0, ftofix(-1.0), 0, itofix(48), itofix(1));
    auto screen_y = [&](int depth) {
        fixed x, y, z, sx, sy;
        apply_matrix(&cam, itofix(1), 0, itofix(depth), &x, &y, &z);
        persp_project(x, y, z, &sx, &sy);
        return fixtof(sy);
    };
    game_view v;
    v.horizon_y = screen_y(20000);
    v.focal = (screen_y(10) - v.horizon_y) * 10.0f / camera_height;
    return v;
}

scene_style dusk_style()
{
    scene_style s;
    s.sky = {{0.00f, {10, 10, 30}}, {0.30f, {22, 16, 44}}, {0.58f, {42, 22, 46}},
             {0.80f, {58, 30, 36}}, {0.93f, {62, 44, 26}}, {1.00f, {63, 52, 34}}};
    s.stars = 0.010f;
    s.sun_x = 168;
    s.sun_height = 26;
    s.sun_radius = 30;
    s.sun_colour = {63, 60, 34};
    s.glow_colour = {63, 40, 14};
    s.glow_radius = 150;
    s.clouds = 1.0f;
    s.cloud_lit = {62, 40, 40};
    s.cloud_shade = {34, 18, 40};
    s.far_hills = {38, 24, 46};
    s.near_hills = {18, 10, 26};
    s.hills_scale = 1.0f;
    s.hills_fade_x = 560;
    s.water_far = {30, 20, 40};
    s.water_near = {3, 12, 28};
    s.glint = {63, 58, 40};
    s.seed = 11;
    return s;
}

scene_style night_style()
{
    scene_style s;
    s.sky = {{0.00f, {2, 3, 12}}, {0.50f, {5, 8, 24}}, {0.85f, {10, 18, 36}}, {1.00f, {18, 28, 44}}};
    s.stars = 0.030f;
    s.sun_x = 420;
    s.sun_height = 150;
    s.sun_radius = 24;
    s.sun_colour = {60, 62, 63};
    s.glow_colour = {20, 30, 48};
    s.glow_radius = 120;
    s.clouds = 0.6f;
    s.cloud_lit = {26, 32, 46};
    s.cloud_shade = {6, 8, 20};
    s.far_hills = {10, 14, 28};
    s.near_hills = {3, 5, 12};
    s.hills_scale = 0.9f;
    s.hills_fade_x = 660;
    s.water_far = {12, 20, 36};
    s.water_near = {1, 4, 14};
    s.glint = {56, 60, 63};
    s.seed = 23;
    return s;
}

canvas paint_scene(int w, int h, float horizon, float focal, const scene_style &s)
{
    canvas c(w, h);
    std::vector<float> open(size_t(w) * h, 1.0f);  // how much of a pixel is bare sky
    int hz = int(std::ceil(horizon));  // first row of water
    // Sky, sun glow, clouds, stars.
    for (int y = 0; y < hz && y < h; y++)
        for (int x = 0; x < w; x++) {
            float t = clamp01(float(y) / horizon);
            rgb p = sky_at(s, t);
            float sy = horizon - s.sun_height;
            float d = std::sqrt((x - s.sun_x) * (x - s.sun_x) + (y - sy) * (y - sy) * 1.6f);
            float glow = std::exp(-d / s.glow_radius * 2.2f);
            p = mix(p, s.glow_colour, clamp01(glow * 0.85f));
            if (s.clouds > 0) {
                // Long thin streaks: noise stretched across the sky.
                float n = fractal_noise(x / 190.0f, y / 11.0f, s.seed + 3, 5);
                float band = smoothstep(0.15f, 0.45f, t) * (1.0f - smoothstep(0.78f, 0.92f, t));
                float a = smoothstep(0.52f, 0.72f, n) * band * s.clouds;
                float lit = clamp01(1.2f * t - 0.2f + 0.5f * glow);
                rgb cc = mix(s.cloud_shade, s.cloud_lit, lit);
                // Calm sky behind the map panel on the right.
                a *= 1.0f - 0.7f * smoothstep(500, 570, float(x));
                p = mix(p, cc, a * 0.8f);
            }
            c.at(x, y) = p;
        }
    // Sun (or moon) disc, soft edged, with its lower part hidden by the sea.
    float sy = horizon - s.sun_height;
    for (int y = int(sy - s.sun_radius - 2); y <= int(sy + s.sun_radius + 2); y++)
        for (int x = int(s.sun_x - s.sun_radius - 2); x <= int(s.sun_x + s.sun_radius + 2); x++) {
            if (y < 0 || y >= hz || x < 0 || x >= w) continue;
            float d = std::sqrt((x + 0.5f - s.sun_x) * (x + 0.5f - s.sun_x) + (y + 0.5f - sy) * (y + 0.5f - sy));
            float a = clamp01(s.sun_radius - d + 0.5f);
            // Faint bands across a low sun, as seen through the haze.
            bool low = s.sun_height < 2 * s.sun_radius;
            float band = (low && y > sy && int(y - sy) % 7 < 2) ? 0.85f : 1.0f;
            c.blend(x, y, s.sun_colour * band, a);
            open[size_t(y) * w + x] *= 1.0f - a;
        }
    // Two ranges of hills; the far one hazy, the near one darker.
    for (int x = 0; x < w; x++) {
        float far_h = hills(float(x), s.seed + 5, s.hills_scale, s.hills_fade_x, 34, 46, 95);
        float near_h = hills(float(x) + 40, s.seed + 9, s.hills_scale, s.hills_fade_x - 80, 10, 44, 60);
        for (int y = 0; y < hz && y < h; y++) {
            float up = horizon - (y + 0.5f);
            float af = clamp01(far_h - up);
            if (af > 0) {
                float haze = clamp01(1.0f - up / (far_h + 1));
                rgb hc = mix(s.far_hills, mix(s.far_hills, c.at(x, y), 0.5f), haze * 0.7f);
                c.blend(x, y, hc, af);
                open[size_t(y) * w + x] *= 1.0f - af;
            }
            float an = clamp01(near_h - up);
            if (an > 0) {
                float rim = clamp01(1.0f - (near_h - up) / 3.0f);  // a lit rim along the crest
                c.blend(x, y, mix(s.near_hills, s.glow_colour * 0.6f, rim * 0.6f), an);
                open[size_t(y) * w + x] *= 1.0f - an;
            }
        }
    }
    // The sea mirrors the sky without its stars; the stars come last.
    canvas sky = c;
    for (int y = 0; y < hz && y < h; y++)
        for (int x = 0; x < w; x++) {
            float t = clamp01(float(y) / horizon);
            if (s.stars > 0 && hash01(x, y, s.seed) < s.stars * (1.0f - t) * (1.0f - t)) {
                float b = 0.4f + 0.6f * hash01(x, y, s.seed + 1);
                c.blend(x, y, {60, 60, 63}, b * open[size_t(y) * w + x]);
            }
        }
    // Water: the sky mirrored and broken by waves, darkening toward the viewer, with glints.
    for (int y = hz; y < h; y++) {
        float below = y + 0.5f - horizon;
        float depth = focal * camera_height / below;
        // 0 at the far sea, 1 at our feet; spread over the whole height of the water, so the
        // sea darkens gently toward the viewer.
        float near = clamp01(below / (h - horizon));
        for (int x = 0; x < w; x++) {
            float wx = (x + 0.5f - 320.0f) * depth / focal;
            float wave = fractal_noise(wx * 0.9f, depth * 2.2f, s.seed + 13, 4);
            float ripple = value_noise(wx * 12.0f, depth * 30.0f, s.seed + 17);
            // Mirror row above the horizon, shifted by the waves.
            float my = horizon - below * (1.0f + 0.9f * (wave - 0.5f)) - 1.0f;
            int mr = int(my);
            if (mr < 0) mr = 0;
            if (mr >= hz) mr = hz - 1;
            rgb mirrored = sky.at(x, mr);
            float fresnel = 0.80f - 0.62f * smoothstep(0.0f, 1.0f, near);
            rgb base = mix(s.water_far, s.water_near, smoothstep(0.0f, 1.0f, near));
            // Under the map panel the mirror is dimmed so the water darkens gently from the
            // horizon and the panel's floor and water cells keep apart.
            fresnel *= 1.0f - 0.35f * smoothstep(530.0f, 570.0f, float(x));
            rgb p = mix(base, mirrored, fresnel);
            // Wave shading: crests lighter, troughs darker.
            p = p * (0.82f + 0.36f * wave);
            // Glints: the sun's path, and a scatter of sparkles over the whole sea.
            float path = std::exp(-std::fabs(x + 0.5f - s.sun_x) / (18.0f + below * 0.9f));
            float sparkle = smoothstep(0.78f, 0.92f, ripple * wave * 1.6f) * (1.0f - 0.5f * near);
            float scatter = hash01(x / 3, y, s.seed + 29) < 0.004f * (0.3f + near) ? 0.7f : 0.0f;
            float g = clamp01(path * (0.35f + 1.4f * sparkle) * (1.0f - 0.6f * near) + sparkle * 0.25f + scatter * wave);
            // Calm water under the map panel on the right: no glints there.
            g *= 1.0f - smoothstep(530.0f, 570.0f, float(x));
            p = mix(p, s.glint, g);
            c.at(x, y) = p;
        }
    }
    return c;
}

BITMAP *make_background(const RGB *game_pal)
{
    game_view v = measure_game_view();
    float horizon = v.horizon_y - background_row;  // the background is shown 17 rows down
    canvas c = paint_scene(640, 480, horizon, v.focal, dusk_style());
    static const colour_match match(game_pal, all_colours_but_zero());
    return quantize(c, match, 3.0f);
}

BITMAP *make_glass_picture(const RGB *game_pal)
{
    game_view v = measure_game_view();
    canvas c = paint_scene(640, 480, v.horizon_y + 40, v.focal, night_style());
    static const colour_match match(game_pal, all_colours_but_zero());
    return quantize(c, match, 3.0f);
}
