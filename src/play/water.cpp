#include "play/water.h"

#include <cmath>

#include "maps/track_map.h"
#include "play/motion.h"
#include "render/camera.h"
#include "render/minimap.h"
#include "render/tiles.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "shell/present.h"

int test_col(BITMAP *bmp, AL_DUH_PLAYER *player)
{
    const signed char cell = static_cast<signed char>(map_cell(ymap, xmap));
    if (cell == 0 && jump_state == 0) plouf(bmp, player);
    return cell;
}

namespace {

// Halving that rounds toward minus infinity: -3 halves to -2.
int half_down(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

// One picture of the glide: the track from the current camera, no ball.
void draw_glide_view(BITMAP *bmp)
{
    update_world();
    clear_world(bmp);
    render(bmp);
    draw_map(bmp);
}

}  // namespace

// The leftmost tile of the first row that has one, searching backward from about 25 rows
// behind the row at z. Row 0 is never taken; a tile in row 1 or 2 would put the camera
// behind the track, so the start position stands in for it.
void restart_target(fixed z, fixed *target_x, fixed *target_z)
{
    int row = 0, col = 0;
    for (int r = half_down(fixtoi(z)) - 23; r > 0 && row == 0; r--) {
        for (int c = 0; c < TRACK_WIDTH; c++) {
            if (map_cell(r, c) != 0) {
                row = r;
                col = c;
                break;
            }
        }
    }
    if (row != 0 && 2 * row - 5 >= 0) {
        *target_x = itofix(2 * col - 7);
        *target_z = itofix(2 * row - 5);
    } else {
        *target_x = itofix(1);
        *target_z = itofix(0);
    }
}

void plouf(BITMAP *bmp, AL_DUH_PLAYER *player)
{
    const BITMAP *ball = data_bitmap(BALL_FIRST_FRAME);
    blit(fond, bmp, 279, 390 - FOND_TOP - ball_y, 279, 390 - ball_y, ball->w, ball->h);
    clear_keybuf();
    lspeed = 0.0f;
    speed = 0.0f;

    fixed target_x, target_z;
    restart_target(zpos, &target_x, &target_z);

    // Sideways first, then back along the track, one picture per retrace.
    do {
        xpos += ftofix(fixtof(target_x - xpos) >= 0 ? 0.05 : -0.05);
        draw_glide_view(bmp);
        al_poll_duh(player);
        present(bmp);
        vsync();
    } while (std::fabs(fixtof(target_x - xpos)) > 0.1);

    do {
        zpos += ftofix(fixtof(target_z - zpos) >= 0 ? 0.5 : -0.5);
        draw_glide_view(bmp);
        present(bmp);
        al_poll_duh(player);
        vsync();
    } while (std::fabs(fixtof(target_z - zpos)) > 0.5);

    xpos = target_x;
    zpos = target_z;
}
