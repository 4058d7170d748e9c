#include "play/ball_sprites.h"

#include "shell/data_objects.h"

COMPILED_SPRITE *ball_sprite[35];

// Each frame is copied onto a cleared bitmap through draw_sprite, so colour 0 stays see-through,
// and compiled from there.
void stretch_ball()
{
    for (int i = 0; i < BALL_FRAME_COUNT; i++) {
        BITMAP *picture = data_bitmap(BALL_FIRST_FRAME + i);
        BITMAP *work = create_bitmap(picture->w, picture->h);
        clear_bitmap(work);
        draw_sprite(work, picture, 0, 0);
        ball_sprite[i] = get_compiled_sprite(work, FALSE);
        destroy_bitmap(work);
    }
}
