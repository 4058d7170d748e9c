// The screen fall: the board's corners frame by frame, and the whole transition on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "endings/screen_fall.h"
#include "shell/game_state.h"
#include "shell/present.h"
#include "support/allegro_env.h"
#include "tiny_music.h"

namespace {

// One projected corner in screen pixels.
struct corner_xy {
    double x, y;
};

// The projected corners of every frame, in the order screen_fall makes them.
std::vector<std::array<corner_xy, 4>> fall_corners()
{
    // Sets its own viewport, builds the 640x480 board and the turn matrix once, then steps 80
    // times, recording the shown corners after each step; element f is frame f+1.
    set_projection_viewport(0, 0, 640, 480);
    V3D world[4], shown[4];
    screen_fall_quad(world, shown, 640, 480);
    MATRIX turn;
    screen_fall_turn(&turn);
    std::vector<std::array<corner_xy, 4>> frames;
    for (int f = 0; f < 80; f++) {
        screen_fall_step(world, shown, &turn);
        std::array<corner_xy, 4> c;
        for (int i = 0; i < 4; i++) c[i] = {fixtof(shown[i].x), fixtof(shown[i].y)};
        frames.push_back(c);
    }
    return frames;
}

// After one step, corners 0 to 3 sit at top-right, top-left, bottom-left and bottom-right of the
// screen, and each u,v equals its screen position as an integer fixed, so the texture maps one to
// one.
TEST(ScreenFallBoard, StartsAsThePictureWithTextureMatchingTheScreen)
{
    start_allegro_headless();
    set_projection_viewport(0, 0, 640, 480);
    V3D world[4], shown[4];
    screen_fall_quad(world, shown, 640, 480);
    MATRIX turn;
    screen_fall_turn(&turn);
    screen_fall_step(world, shown, &turn);
    const double expected[4][2] = {{640, 0}, {0, 0}, {0, 480}, {640, 480}};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(fixtof(shown[i].x), expected[i][0], 0.01) << "corner " << i;
        EXPECT_NEAR(fixtof(shown[i].y), expected[i][1], 0.01) << "corner " << i;
        EXPECT_EQ(shown[i].u, itofix(static_cast<int>(expected[i][0]))) << "corner " << i;
        EXPECT_EQ(shown[i].v, itofix(static_cast<int>(expected[i][1]))) << "corner " << i;
    }
}

// The top corners must be at the listed row at each sampled frame, within one pixel. At frame 65
// the top edge spans about 213 to 427 in x, the middle third of the width.
TEST(ScreenFallBoard, TopEdgeSinksAndNarrowsWhileTheBottomEdgeStays)
{
    start_allegro_headless();
    const auto frames = fall_corners();
    ASSERT_EQ(frames.size(), 80u);
    struct {
        int frame;  // counted from 1
        double top;
    } const rows[] = {{1, 0.0}, {2, 11.4}, {33, 198.8}, {65, 320.0}, {80, 384.0}};
    for (const auto &r : rows) {
        const auto &c = frames[r.frame - 1];
        EXPECT_NEAR(c[0].y, r.top, 1.0) << "frame " << r.frame;
        EXPECT_NEAR(c[1].y, r.top, 1.0) << "frame " << r.frame;
    }
    // A quarter turn: the picture lies flat.
    EXPECT_NEAR(frames[64][1].x, 213.3, 1.0);
    EXPECT_NEAR(frames[64][0].x, 426.7, 1.0);
    // The bottom corners stay within half a pixel of the screen's bottom corners in every frame,
    // and the top edge moves down strictly from frame to frame.
    for (size_t f = 0; f < frames.size(); f++) {
        EXPECT_NEAR(frames[f][2].x, 0.0, 0.5) << "frame " << f + 1;
        EXPECT_NEAR(frames[f][2].y, 480.0, 0.5) << "frame " << f + 1;
        EXPECT_NEAR(frames[f][3].x, 640.0, 0.5) << "frame " << f + 1;
        EXPECT_NEAR(frames[f][3].y, 480.0, 0.5) << "frame " << f + 1;
        if (f > 0) {
            EXPECT_GT(frames[f][0].y, frames[f - 1][0].y) << "frame " << f + 1;
        }
    }
}

// What the screen showed, frame by frame.
struct shown_frame {
    std::vector<unsigned char> pixels;
    // Red of palette entry 1 at the moment the frame was presented.
    int red_of_entry_1;
};
// The present callback gets only the bitmap, so the frames are collected through this pointer.
std::vector<shown_frame> *watched = nullptr;

void watch(BITMAP *b)
{
    shown_frame f;
    for (int y = 0; y < b->h; y++) f.pixels.insert(f.pixels.end(), b->line[y], b->line[y] + b->w);
    PALETTE pal;
    get_palette(pal);
    f.red_of_entry_1 = pal[1].r;
    watched->push_back(std::move(f));
}

TEST(ScreenFall, EightyFramesEachOnePaletteStepDarkerWithTheMusicFed)
{
    start_allegro_window();
    set_projection_viewport(0, 0, 640, 480);  // as the game camera leaves it
    BITMAP *source = create_bitmap(640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) source->line[y][x] = static_cast<unsigned char>(1 + (x / 8 + y / 8 * 3) % 250);
    PALETTE pal;
    for (int i = 0; i < PAL_SIZE; i++) pal[i] = {static_cast<unsigned char>(i % 64), 20, 0, 0};
    // Entry 1 starts at 63 in every component, so its red shows how many darkening steps have run.
    pal[1] = {63, 63, 63, 0};
    set_palette(pal);
    DUH *duh = make_tiny_duh();
    AL_DUH_PLAYER *player = start_tiny_player(duh);
    ASSERT_NE(player, nullptr);
    const long before = al_duh_get_position(player);

    std::vector<shown_frame> frames;
    watched = &frames;
    present_watch = watch;
    EXPECT_EQ(screen_fall(source, 1, player), 0);
    present_watch = nullptr;

    ASSERT_EQ(frames.size(), 80u);
    for (size_t k = 0; k < frames.size(); k++)
        EXPECT_EQ(frames[k].red_of_entry_1, std::max(0, 63 - static_cast<int>(k) - 1)) << "frame " << k + 1;

    // The first frame is the picture itself, unturned.
    int differ = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) differ += frames[0].pixels[y * 640 + x] != source->line[y][x];
    // Fewer than half a percent of pixels may differ, which allows for resampling at the edges.
    EXPECT_LT(differ, 640 * 480 / 200) << "pixels of the first frame that are not the picture's";

    // The last: the board lies beyond flat, its top edge near row 384, nothing above it.
    const auto &last = frames.back().pixels;
    int above = 0, below = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) (y < 382 ? above : below) += last[y * 640 + x] != 0;
    EXPECT_EQ(above, 0);
    // More than half of the 96-row band from row 384 down to the bottom must be drawn.
    EXPECT_GT(below, 640 * 96 / 2);  // a trapezoid wider at the bottom

    EXPECT_GT(al_duh_get_position(player), before) << "the music was not fed";
    // The volume stays 1.0 while the position advances, so the music was fed but not faded.
    EXPECT_FLOAT_EQ(al_duh_get_volume(player), 1.0f);
    PALETTE now;
    get_palette(now);
    for (int i = 0; i < PAL_SIZE; i++) ASSERT_EQ(now[i].r + now[i].g + now[i].b, 0) << "entry " << i;
    al_stop_duh(player);
    unload_duh(duh);
    destroy_bitmap(source);
}

TEST(ScreenFall, RunsWithNoPlayer)
{
    start_allegro_window();
    set_projection_viewport(0, 0, 640, 480);  // as the game camera leaves it
    BITMAP *source = create_bitmap(640, 480);
    clear_to_color(source, 5);
    int shown = 0;
    // A captureless lambda is needed to convert to the present_watch function pointer, so the
    // counter is reached through a static pointer rather than a capture.
    static int *count;
    count = &shown;
    present_watch = [](BITMAP *) { ++*count; };
    EXPECT_EQ(screen_fall(source, 0, nullptr), 0);
    present_watch = nullptr;
    // All 80 frames are presented even with no player.
    EXPECT_EQ(shown, 80);
    destroy_bitmap(source);
}

}  // namespace
