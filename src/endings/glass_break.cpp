// Quitting breaks the last picture into shards that fly apart over a still background.
#include "endings/glass_break.h"

#include "endings/fade.h"
#include "shell/present.h"

namespace {

// These are 16.16 fixed-point values: ONE is 1.0, and PROJECT_LIMIT is 8192 pixels in the same
// format, the bound fits holds a screen coordinate to.
constexpr fixed ONE = 65536;
constexpr fixed SPREAD = 66191;  // 1.01
constexpr fixed SINK = -6554;    // -0.1
constexpr fixed CLOSER = 3277;   // 0.05
constexpr long long PROJECT_LIMIT = 8192LL << 16;
constexpr int FADE_STEPS = 80;

// For example, a ratio of 30.0 with a scale and an offset of 320 gives 9920 pixels, which is
// beyond 8192, so the result is false.
bool fits(fixed ratio, fixed scale, fixed offset)
{
    // persp_project's own sum, done where it cannot overflow.
    long long p = ((static_cast<long long>(ratio) * scale) >> 16) + offset;
    return p >= -PROJECT_LIMIT && p <= PROJECT_LIMIT;
}

// Only corner 0 moves freely; the other three are rebuilt from it one unit right, up, or both, so
// every shard stays a unit square while its position spreads.
void set_corners(V3D *c)
{
    c[1].x = c[0].x + ONE;
    c[1].y = c[0].y;
    c[2].x = c[0].x + ONE;
    c[2].y = c[0].y + ONE;
    c[3].x = c[0].x;
    c[3].y = c[0].y + ONE;
}

}  // namespace

void glass_fill_shard(V3D *world, int row, int col)
{
    const double du = 640.0 / 19.0;
    const double dv = 480.0 / 19.0;
    const double x[4] = {col - 9.5, col - 8.5, col - 8.5, col - 9.5};
    const double y[4] = {row - 9.5, row - 9.5, row - 8.5, row - 8.5};
    // u runs backward across columns: column 0 shows u from 640 down to about 606.3, and column 18
    // from about 33.7 down to 0. v does the same across rows.
    const double u[4] = {(19 - col) * du, (18 - col) * du, (18 - col) * du, (19 - col) * du};
    const double v[4] = {(19 - row) * dv, (19 - row) * dv, (18 - row) * dv, (18 - row) * dv};
    // For example, row 1, column 2 is shard 21, which owns corners 84 to 87.
    V3D *c = world + 4 * (GLASS_SIDE * row + col);
    for (int k = 0; k < 4; k++) {
        c[k].x = ftofix(x[k]);
        c[k].y = ftofix(y[k]);
        c[k].z = ftofix(-9.5);
        c[k].u = ftofix(u[k]);
        c[k].v = ftofix(v[k]);
        c[k].c = 0;
    }
}

void glass_move(V3D *world)
{
    for (int s = 0; s < GLASS_SHARDS; s++) {
        V3D *c = world + 4 * s;
        // Scaling about the origin pushes each shard away from the picture's centre; 1.01 per
        // frame comes to about six times over the whole flight.
        c[0].x = fixmul(c[0].x, SPREAD);
        c[0].y = fixmul(c[0].y, SPREAD) + SINK;
        set_corners(c);
    }
    for (int i = 0; i < GLASS_CORNERS; i++) world[i].z += CLOSER;
}

bool glass_project(const V3D &corner, V3D &shown)
{
    // Rejecting a z of 0 or more keeps the divisions below away from a zero or positive depth.
    if (corner.z >= 0) return false;
    if (!fits(fixdiv(corner.x, corner.z), _persp_xscale, _persp_xoffset)) return false;
    if (!fits(fixdiv(corner.y, corner.z), _persp_yscale, _persp_yoffset)) return false;
    persp_project(corner.x, corner.y, corner.z, &shown.x, &shown.y);
    return true;
}

void glassbrk(BITMAP *work, BITMAP *texture, BITMAP *background, int music_on, AL_DUH_PLAYER *player)
{
    V3D world[GLASS_ROOM];
    V3D shown[GLASS_ROOM];
    bool drawn[GLASS_SHARDS];

    for (int row = 0; row < GLASS_SIDE; row++)
        for (int col = 0; col < GLASS_SIDE; col++) {
            if (music_on) al_poll_duh(player);
            glass_fill_shard(world, row, col);
        }
    for (int i = 0; i < GLASS_CORNERS; i++) {
        if (music_on) al_poll_duh(player);
        shown[i].u = world[i].u;
        shown[i].v = world[i].v;
        shown[i].z = 0;
        shown[i].c = 0;
    }

    // z starts at -9.5 (-622592) and gains 3277 a frame, so the flight lasts 180 frames before z
    // reaches -32768.
    while (world[0].z < GLASS_END_Z) {
        if (music_on) al_poll_duh(player);
        glass_move(world);
        for (int s = 0; s < GLASS_SHARDS; s++) {
            bool ok = true;
            // Each corner is projected even after an earlier one fails, and the shard is drawn
            // only if all four succeed.
            for (int k = 0; k < 4; k++) ok = glass_project(world[4 * s + k], shown[4 * s + k]) && ok;
            drawn[s] = ok;
        }
        // The whole background is copied every frame, which wipes out the previous frame's shards.
        blit(background, work, 0, 0, 0, 0, background->w, background->h);
        for (int s = 0; s < GLASS_SHARDS; s++)
            if (drawn[s])
                quad3d(work, POLYTYPE_ATEX, texture, &shown[4 * s], &shown[4 * s + 1], &shown[4 * s + 2],
                       &shown[4 * s + 3]);
        vsync();
        present(work, 640, 480);
    }

    PALETTE pal;
    get_palette(pal);
    float volume = 1.0f;
    for (int step = 0; step < FADE_STEPS; step++) {
        if (music_on) al_poll_duh(player);
        darken_palette(pal);
        set_palette(pal);
        if (music_on) {
            volume = lower_volume(volume);
            if (volume < 0.0f) volume = 0.0f;  // a volume below silence means nothing
            al_duh_set_volume(player, volume);
            al_poll_duh(player);
        }
    }
}
