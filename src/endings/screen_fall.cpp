// The last picture tips over backwards, hinged at its bottom edge, as the palette darkens.
#include "endings/screen_fall.h"

#include "endings/fade.h"
#include "shell/present.h"

namespace {
constexpr int FALL_FRAMES = 80;
}

// u runs from w at x = -9.5 to 0 at x = 9.5, and v runs from 0 at the top edge y = 9.5 to h at the
// bottom.
void screen_fall_quad(V3D world[4], V3D shown[4], int w, int h)
{
    static const double corner[4][2] = {{-9.5, 9.5}, {9.5, 9.5}, {9.5, -9.5}, {-9.5, -9.5}};
    const fixed u[4] = {itofix(w), 0, 0, itofix(w)};
    const fixed v[4] = {0, 0, itofix(h), itofix(h)};
    for (int i = 0; i < 4; i++) {
        world[i].x = ftofix(corner[i][0]);
        world[i].y = ftofix(corner[i][1]);
        world[i].z = ftofix(-9.5);
        world[i].u = u[i];
        world[i].v = v[i];
        world[i].c = 0;
        shown[i] = world[i];
    }
}

void screen_fall_turn(MATRIX *m)
{
    MATRIX t1, r, m1, t2;
    get_translation_matrix(&t1, 0, ftofix(9.5), ftofix(9.5));
    // One Allegro angle unit is 1/256 of a turn, so the 80 frames tip the board 80/256 of a
    // circle, 112.5 degrees.
    get_rotation_matrix(&r, itofix(1), 0, 0);
    matrix_mul(&t1, &r, &m1);
    get_translation_matrix(&t2, 0, ftofix(-9.5), ftofix(-9.5));
    matrix_mul(&m1, &t2, m);
}

void screen_fall_step(V3D world[4], V3D shown[4], MATRIX *turn)
{
    for (int i = 0; i < 4; i++) {
        // Projecting before turning makes the first frame show the board still upright.
        persp_project(world[i].x, world[i].y, world[i].z, &shown[i].x, &shown[i].y);
        apply_matrix(turn, world[i].x, world[i].y, world[i].z, &world[i].x, &world[i].y, &world[i].z);
    }
}

int screen_fall(BITMAP *source, int music_on, AL_DUH_PLAYER *player)
{
    (void)music_on;  // the game music simply plays on
    const int w = source->w;
    const int h = source->h;
    BITMAP *work = create_bitmap(w, h);
    // For a 640-wide picture the texture is 1024 by 512. It is cleared first, so the area outside
    // the picture is colour 0.
    BITMAP *texture = create_bitmap(w * 512 / 320, w * 256 / 320);
    if (!work || !texture) {
        // Out of memory: the game ends without the fall.
        if (work) destroy_bitmap(work);
        if (texture) destroy_bitmap(texture);
        // Returns 0 here, the same value as the normal path.
        return 0;
    }

    PALETTE pal;
    get_palette(pal);
    clear_bitmap(texture);
    blit(source, texture, 0, 0, 0, 0, w, h);
    V3D world[4], shown[4];
    screen_fall_quad(world, shown, w, h);
    MATRIX turn;
    screen_fall_turn(&turn);

    for (int f = 0; f < FALL_FRAMES; f++) {
        darken_palette(pal);
        set_palette(pal);
        screen_fall_step(world, shown, &turn);
        // The work bitmap is cleared every frame because the board's projected outline changes and
        // nothing else repaints behind it.
        clear_bitmap(work);
        quad3d(work, POLYTYPE_ATEX, texture, &shown[0], &shown[1], &shown[2], &shown[3]);
        vsync();
        al_poll_duh(player);
        present(work, w, h);
    }

    destroy_bitmap(texture);
    destroy_bitmap(work);
    return 0;
}
