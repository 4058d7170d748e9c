#include "floor_tile.h"

#include <algorithm>
#include <cmath>

#include "palettes.h"

namespace {

// Widths in texels, from the tile's edge inward.
const int joint = 7;   // dark joint between neighbouring tiles
const int bevel = 6;   // sloped rim of the slab
const int inset = 22;  // where the faint engraved square starts
// Steps of the stone ramp (0 darkest .. 15 brightest).
const int joint_step = 2;
const int lit_bevel_step = 15;   // the rims facing the light (left and far)
const int shade_bevel_step = 8;  // the rims turned away (right and near)
const int face_step = 12;        // the slab's top
const int engraved_step = 10;
const int emblem_step = 14;

}  // namespace

BITMAP *make_floor_tile()
{
    BITMAP *bmp = create_bitmap_ex(8, FLOOR_SIZE, FLOOR_SIZE);
    const int n = FLOOR_SIZE;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            // Distances to the four sides; texture row 0 lies on the tile's near edge.
            int left = x, right = n - 1 - x, near_side = y, far_side = n - 1 - y;
            int edge = std::min(std::min(left, right), std::min(near_side, far_side));
            int step;
            if (edge < joint) {
                step = joint_step;
            } else if (edge < joint + bevel) {
                bool lit = (edge == left || edge == far_side) && !(edge == right || edge == near_side);
                step = lit ? lit_bevel_step : shade_bevel_step;
            } else {
                // The face: a faint engraved square and a diamond in the middle; no fine grain,
                // so that the far tiles do not shimmer.
                int c = n / 2;
                int diamond = std::abs(x - c) + std::abs(y - c);
                bool engraved = edge == inset || edge == inset + 1;
                step = face_step;
                if (engraved) step = engraved_step;
                if (diamond < 14) step = emblem_step;
                if (diamond == 14 || diamond == 15) step = engraved_step;
            }
            bmp->line[y][x] = static_cast<unsigned char>(ramp_index(RAMP_STONE, step));
        }
    return bmp;
}
