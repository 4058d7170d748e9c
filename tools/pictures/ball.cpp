#include "ball.h"

#include <cmath>
#include <vector>

#include "palettes.h"

namespace {

const float pi = 3.14159265358979f;

// At rest the sprite shows a ball 0.35 units in radius touching the floor 3.12 units ahead of
// the camera, which is 2 units above the floor: it is seen from about 28 degrees above its
// centre.
const float view_down = std::atan2(2.0f - 0.35f, 3.12f);

// Panels around the axis the ball rolls about (the axis across the track).
const rgb panel_colours[6] = {
    {62, 9, 7}, {60, 60, 58}, {14, 22, 60}, {60, 60, 58}, {62, 57, 18}, {60, 60, 58},
};
const rgb cap_colour = {60, 60, 58};
const float cap_size = 0.94f;  // the white caps round the ends of the axis (cosine of their angle)

// Light from above, a little from the left and from behind the camera.
const float light[3] = {-0.32f, 0.88f, -0.35f};
const float ambient = 0.30f;
const float diffuse = 0.78f;
const float shine = 0.85f;       // strength of the highlight
const float shine_power = 70.0f; // its tightness
const rgb bounce = {10, 8, 5};   // warm light thrown up by the floor

struct sample {
    rgb colour;
    bool inside;
};

// The colour seen at (u, v) on the ball's disc, u to the right and v up, both -1..1.
sample shade(float u, float v, float turn)
{
    float r2 = u * u + v * v;
    if (r2 >= 1.0f) return {{0, 0, 0}, false};
    float toward = std::sqrt(1.0f - r2);
    // Surface normal in the world: x right, y up, z along the track away from the camera.
    float cd = std::cos(view_down), sd = std::sin(view_down);
    float nx = u, ny = v * cd + toward * sd, nz = v * sd - toward * cd;
    // The ball's own frame, turned back by the roll (forward roll carries the top toward +z).
    float by = ny * std::cos(turn) + nz * std::sin(turn);
    float bz = -ny * std::sin(turn) + nz * std::cos(turn);
    rgb base;
    if (std::fabs(nx) > cap_size) {
        base = cap_colour;
    } else {
        float a = std::atan2(bz, by) + pi;
        int panel = int(a / (2 * pi / 6)) % 6;
        base = panel_colours[panel];
    }
    float ll = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    float lx = light[0] / ll, ly = light[1] / ll, lz = light[2] / ll;
    float ndl = nx * lx + ny * ly + nz * lz;
    float lit = ambient + diffuse * (ndl > 0 ? ndl : 0.0f);
    // Toward the rim the ball darkens: a soft edge against whatever lies behind it.
    float rim = 0.55f + 0.45f * smoothstep(0.0f, 0.55f, toward);
    rgb c = base * (lit * rim);
    if (ny < 0) c = c + bounce * (-ny * rim);
    // Highlight: half-way vector between the light and the eye.
    float vx = 0, vy = sd, vz = -cd;
    float hx = lx + vx, hy = ly + vy, hz = lz + vz;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float ndh = (nx * hx + ny * hy + nz * hz) / hl;
    if (ndh > 0) {
        float s = shine * std::pow(ndh, shine_power);
        c = mix(c, {63, 63, 63}, clamp01(s));
    }
    return {c, true};
}

}  // namespace

void paint_ball(canvas &c, float cx, float cy, float radius, float turn)
{
    const int ss = 4;  // samples per pixel side
    int x0 = int(std::floor(cx - radius)) - 1, x1 = int(std::ceil(cx + radius)) + 1;
    int y0 = int(std::floor(cy - radius)) - 1, y1 = int(std::ceil(cy + radius)) + 1;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            rgb sum = {0, 0, 0};
            int n = 0;
            for (int j = 0; j < ss; j++)
                for (int i = 0; i < ss; i++) {
                    float u = (x + (i + 0.5f) / ss - cx) / radius;
                    float v = (cy - (y + (j + 0.5f) / ss)) / radius;
                    sample s = shade(u, v, turn);
                    if (!s.inside) continue;
                    sum = sum + s.colour;
                    n++;
                }
            if (n) c.blend(x, y, sum * (1.0f / n), float(n) / (ss * ss));
        }
}

BITMAP *make_ball_frame(int i, const RGB *game_pal)
{
    // The ball fills the frame but for a one-pixel border of colour 0. At rest its top is on
    // screen row 391 and its lowest pixels on row 470: the size and place of a ball 0.35 units
    // in radius resting on the floor 3.12 units ahead of the game camera.
    const float radius = 40.0f, centre = 41.0f;
    const int ss = 4;
    float turn = 2 * pi * BALL_TURNS_PER_CYCLE * float(i) / BALL_FRAMES;
    canvas c(BALL_FRAME_SIZE, BALL_FRAME_SIZE);
    paint_ball(c, centre, centre, radius, turn);
    static const colour_match match(game_pal, all_colours_but_zero());
    BITMAP *bmp = quantize(c, match, 2.0f);
    for (int y = 0; y < BALL_FRAME_SIZE; y++)
        for (int x = 0; x < BALL_FRAME_SIZE; x++) {
            int inside = 0;
            for (int j = 0; j < ss; j++)
                for (int k = 0; k < ss; k++) {
                    float u = x + (k + 0.5f) / ss - centre, v = y + (j + 0.5f) / ss - centre;
                    if (u * u + v * v < radius * radius) inside++;
                }
            float a = float(inside) / (ss * ss);
            if (a < 0.5f)
                bmp->line[y][x] = 0;  // transparent
            else if (a < 1.0f)        // edge pixels: the ball's own colour, not its mix with black
                bmp->line[y][x] = static_cast<unsigned char>(match.nearest(c.at(x, y) * (1.0f / a)));
        }
    return bmp;
}
