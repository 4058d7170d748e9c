// The ball's compiled frames.
#include <gtest/gtest.h>

#include "play/ball_sprites.h"
#include "shell/data_objects.h"
#include "support/allegro_env.h"

namespace {

// Each compiled frame draws its picture, with colour 0 left see-through.
TEST(BallSprites, EachFrameDrawsItsPictureWithColourZeroSeeThrough)
{
    // stretch_ball builds ball_sprite from the frame bitmaps, so Allegro and the test datafile
    // must be set up first.
    start_allegro_headless();
    make_test_datafile();
    stretch_ball();
    for (int i = 0; i < BALL_FRAME_COUNT; i++) {
        SCOPED_TRACE(i);
        const BITMAP *picture = data_bitmap(BALL_FIRST_FRAME + i);
        ASSERT_NE(ball_sprite[i], nullptr);
        BITMAP *canvas = create_bitmap(picture->w + 20, picture->h + 20);
        // A 10-pixel margin filled with 77 exposes any pixel the sprite writes outside its picture
        // or over a colour-0 pixel.
        clear_to_color(canvas, 77);
        draw_compiled_sprite(canvas, ball_sprite[i], 10, 10);
        int wrong = 0, see_through = 0;
        for (int y = 0; y < canvas->h; y++)
            for (int x = 0; x < canvas->w; x++) {
                const bool inside = x >= 10 && y >= 10 && x < 10 + picture->w && y < 10 + picture->h;
                const int colour = inside ? getpixel(const_cast<BITMAP *>(picture), x - 10, y - 10) : 0;
                // Outside the picture, and wherever the picture holds colour 0, the canvas must
                // still show 77.
                const int expected = colour == 0 ? 77 : colour;
                if (getpixel(canvas, x, y) != expected) wrong++;
                if (inside && colour == 0) see_through++;
            }
        EXPECT_EQ(wrong, 0);
        // Requiring some colour-0 pixels makes sure each frame really tests the see-through case.
        EXPECT_GT(see_through, 0);
        destroy_bitmap(canvas);
    }
}

}  // namespace
