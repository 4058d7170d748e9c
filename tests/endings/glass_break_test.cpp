// The glass break: the shard grid, its flight frame by frame, and the whole transition.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "endings/glass_break.h"
#include "shell/present.h"
#include "support/allegro_env.h"
#include "tiny_music.h"

namespace {

// Fills each of the GLASS_SIDE by GLASS_SIDE shards; shard s owns corners world[4*s] to
// world[4*s+3], which is how covered() and the size checks index them.
void build_grid(V3D *world)
{
    for (int row = 0; row < GLASS_SIDE; row++)
        for (int col = 0; col < GLASS_SIDE; col++) glass_fill_shard(world, row, col);
}

// Row-major shard index; row 0 is the bottom row of the screen.
int shard_of(int row, int col) { return GLASS_SIDE * row + col; }

class GlassFlight : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_headless();
        set_projection_viewport(0, 0, 640, 480);
        build_grid(world);
        canvas = create_bitmap(640, 480);
        texture = create_bitmap(1024, 512);
        // The texture is colour 1 and the canvas is cleared to 0, so any pixel a shard draws
        // counts as covered.
        clear_to_color(texture, 1);
    }
    void TearDown() override
    {
        destroy_bitmap(canvas);
        destroy_bitmap(texture);
    }
    // Pixels of the screen that the given shards cover, drawn as the transition draws them.
    int covered(const std::vector<int> &shards)
    {
        clear_bitmap(canvas);
        for (int s : shards) {
            V3D c[4];
            bool ok = true;
            for (int k = 0; k < 4; k++) {
                c[k] = world[4 * s + k];
                // The projection call comes before the && so that every corner is projected even
                // after one has been refused; written the other way round, short-circuiting would
                // leave later corners unprojected.
                ok = glass_project(world[4 * s + k], c[k]) && ok;
            }
            // A shard with any refused corner is left out entirely, never drawn partly.
            if (ok) quad3d(canvas, POLYTYPE_ATEX, texture, &c[0], &c[1], &c[2], &c[3]);
        }
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) n += canvas->line[y][x] != 0;
        return n;
    }
    V3D world[GLASS_ROOM];
    BITMAP *canvas = nullptr;
    BITMAP *texture = nullptr;
};

// Before any move, projecting each corner must land on its own texture coordinates, so the
// unbroken glass shows the picture unshifted.
TEST_F(GlassFlight, UnbrokenGridShowsThePictureWhereItWas)
{
    for (int i = 0; i < GLASS_CORNERS; i++) {
        V3D shown = world[i];
        ASSERT_TRUE(glass_project(world[i], shown)) << "corner " << i;
        ASSERT_NEAR(fixtof(shown.x), fixtof(world[i].u), 0.01) << "corner " << i;
        ASSERT_NEAR(fixtof(shown.y), fixtof(world[i].v), 0.01) << "corner " << i;
    }
    // Shard 0 is the bottom-right square; corners go right-to-left then up on the screen.
    EXPECT_NEAR(fixtof(world[0].u), 640.0, 1e-4);
    EXPECT_NEAR(fixtof(world[0].v), 480.0, 1e-4);
    EXPECT_NEAR(fixtof(world[2].u), 640.0 - 640.0 / 19, 1e-4);
    EXPECT_NEAR(fixtof(world[2].v), 480.0 - 480.0 / 19, 1e-4);
    // The whole screen is covered once, with no gap.
    std::vector<int> all(GLASS_SHARDS);
    for (int s = 0; s < GLASS_SHARDS; s++) all[s] = s;
    // An exact count of 640*480 means every pixel is drawn by some shard.
    EXPECT_EQ(covered(all), 640 * 480);
}

// Moves the grid until corner 0 reaches GLASS_END_Z, recording the z after each move; the bound of
// 1000 makes a flight that never ends fail instead of hanging.
TEST_F(GlassFlight, FliesExactly180FramesFromMinus9_45)
{
    int frames = 0;
    std::vector<fixed> z;
    while (world[0].z < GLASS_END_Z) {
        glass_move(world);
        z.push_back(world[0].z);
        ASSERT_LT(++frames, 1000);
    }
    EXPECT_EQ(frames, 180);
    EXPECT_EQ(z.front(), ftofix(-9.45));
    EXPECT_EQ(z.back(), -32732);
    // Every corner of every shard moves alike in z; shards keep their size.
    for (int i = 0; i < GLASS_CORNERS; i++) ASSERT_EQ(world[i].z, -32732) << "corner " << i;
    for (int s = 0; s < GLASS_SHARDS; s++) {
        const V3D *c = world + 4 * s;
        // 65536 is 1.0 in Allegro's 16.16 fixed point: corners 0 and 1 stay one unit apart in x,
        // corners 1 and 2 one unit apart in y, and corner 3 shares corner 0's x.
        ASSERT_EQ(c[1].x - c[0].x, 65536);
        ASSERT_EQ(c[2].y - c[1].y, 65536);
        ASSERT_EQ(c[3].x, c[0].x);
    }
}

// Frames 3 and 5 bracket the moment the bottom row leaves the screen. At frame 160 only shard (17,
// 9) still shows, and last_in_view records the last frame in which any shard drew a pixel.
TEST_F(GlassFlight, BottomRowLeavesByTheFifthFrameAndShard17_9IsTheLastInView)
{
    std::vector<int> bottom_row, all, all_but_last;
    for (int col = 0; col < GLASS_SIDE; col++) bottom_row.push_back(shard_of(0, col));
    for (int s = 0; s < GLASS_SHARDS; s++) {
        all.push_back(s);
        if (s != shard_of(17, 9)) all_but_last.push_back(s);
    }
    int last_in_view = 0;
    for (int frame = 1; frame <= 180; frame++) {
        glass_move(world);
        // In the 4th frame its top edge is a fraction of a pixel above the screen's bottom.
        if (frame == 3) {
            EXPECT_GT(covered(bottom_row), 0) << "the bottom row left too early";
        }
        if (frame == 5) {
            EXPECT_EQ(covered(bottom_row), 0);
        }
        if (frame == 160) {
            EXPECT_GT(covered({shard_of(17, 9)}), 0);
            EXPECT_EQ(covered(all_but_last), 0);
        }
        // The result of 160 means frames 161 to 180 draw no shard, which is why GlassBreak expects
        // exactly those frames to show only the background.
        if (covered(all) > 0) last_in_view = frame;
    }
    EXPECT_EQ(last_in_view, 160);
}

// For every shard refused in any frame, the test builds its screen box from its own perspective
// formula and requires the box to lie wholly off the screen.
TEST_F(GlassFlight, ShardsThatCannotBeProjectedAreWhollyOffTheScreen)
{
    int refused_at_the_end = 0;
    for (int frame = 1; frame <= 180; frame++) {
        glass_move(world);
        for (int s = 0; s < GLASS_SHARDS; s++) {
            bool ok = true;
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            for (int k = 0; k < 4; k++) {
                const V3D &c = world[4 * s + k];
                V3D shown = c;
                ok = glass_project(c, shown) && ok;
                // The reference projection for the 640x480 viewport is worked in doubles, so a box
                // can still be found for corners whose fixed-point projection was refused.
                const double x = 320 + 320 * fixtof(c.x) / fixtof(c.z);
                const double y = 240 + 240 * fixtof(c.y) / fixtof(c.z);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (ok) continue;
            if (frame == 180) refused_at_the_end++;
            // The box counts as off the screen when it lies entirely past any one of the four
            // edges.
            ASSERT_TRUE(right < 0 || left >= 640 || bottom < 0 || top >= 480)
                << "shard " << s << " in frame " << frame << " would show but is not drawn";
        }
    }
    // Far out, the fixed-point range ends: such corners are refused, not wrapped.
    EXPECT_GT(refused_at_the_end, 0);
}

// The whole transition in a window.
struct glass_watch {
    // The frame each presented bitmap is compared against.
    BITMAP *background = nullptr;
    int frames = 0;
    std::vector<int> background_only;  // frames that showed nothing but the background
    // retrace_count is read at the first and the last present, to check that frames did not share
    // a retrace.
    int first_retrace = 0, last_retrace = 0;
};
// present_watch hands the callback only the bitmap, so watch_glass reaches its state through this
// pointer, which SetUp sets.
glass_watch *gw = nullptr;

void watch_glass(BITMAP *b)
{
    if (++gw->frames == 1) gw->first_retrace = retrace_count;
    gw->last_retrace = retrace_count;
    bool same = true;
    // The comparison stops at the first row that differs from the background.
    for (int y = 0; y < 480 && same; y++)
        same = std::equal(b->line[y], b->line[y] + 640, gw->background->line[y]);
    if (same) gw->background_only.push_back(gw->frames);
}

// The texture uses indices 1 to 200 and the background uses 201 to 250, so a frame equal to the
// background shows no shard pixel at all.
class GlassBreak : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_window();
        set_projection_viewport(0, 0, 640, 480);  // as the game camera leaves it
        work = create_bitmap(640, 480);
        texture = create_bitmap(1024, 512);
        clear_bitmap(texture);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) texture->line[y][x] = static_cast<unsigned char>(1 + (x + 2 * y) % 200);
        watch.background = create_bitmap(640, 480);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) watch.background->line[y][x] = static_cast<unsigned char>(201 + (x / 16 + y / 16) % 50);
        PALETTE pal;
        // Every entry starts with red 63, so a black palette at the end needs at least 63
        // darkening steps.
        for (int i = 0; i < PAL_SIZE; i++) pal[i] = {63, static_cast<unsigned char>(i % 64), 0, 0};
        set_palette(pal);
        gw = &watch;
        present_watch = watch_glass;
    }
    void TearDown() override
    {
        // The hook is cleared first, so no later present calls watch_glass with this fixture's
        // bitmaps already destroyed.
        present_watch = nullptr;
        destroy_bitmap(work);
        destroy_bitmap(texture);
        destroy_bitmap(watch.background);
    }
    void expect_black()
    {
        PALETTE now;
        get_palette(now);
        for (int i = 0; i < PAL_SIZE; i++) ASSERT_EQ(now[i].r + now[i].g + now[i].b, 0) << "entry " << i;
    }
    BITMAP *work = nullptr;
    BITMAP *texture = nullptr;
    glass_watch watch;
};

TEST_F(GlassBreak, ShowsTheShardsFor160FramesThenTheBackgroundAndFadesTheMusicToSilence)
{
    DUH *duh = make_tiny_duh();
    AL_DUH_PLAYER *player = start_tiny_player(duh);
    ASSERT_NE(player, nullptr);
    const long before = al_duh_get_position(player);
    glassbrk(work, texture, watch.background, 1, player);

    EXPECT_EQ(watch.frames, 180);
    std::vector<int> last20;
    // These frames match the flight test: no shard is in view after frame 160.
    for (int f = 161; f <= 180; f++) last20.push_back(f);
    EXPECT_EQ(watch.background_only, last20);
    // Each frame waits for a retrace of its own, so the shards are seen flying.
    EXPECT_GE(watch.last_retrace - watch.first_retrace, 179);
    expect_black();
    // 80 steps of 0.015 would go below zero; the volume stops at silence.
    EXPECT_EQ(al_duh_get_volume(player), 0.0f);
    EXPECT_GT(al_duh_get_position(player), before);
    al_stop_duh(player);
    unload_duh(duh);
}

TEST_F(GlassBreak, WithMusicOffThePlayerIsLeftAlone)
{
    DUH *duh = make_tiny_duh();
    AL_DUH_PLAYER *player = start_tiny_player(duh);
    ASSERT_NE(player, nullptr);
    const long before = al_duh_get_position(player);
    glassbrk(work, texture, watch.background, 0, player);
    EXPECT_EQ(watch.frames, 180);
    expect_black();
    // With music off the player is not touched at all: its volume and position stay as they were.
    // This differs from general_fade_out(0), which still feeds the music.
    EXPECT_EQ(al_duh_get_volume(player), 1.0f);
    EXPECT_EQ(al_duh_get_position(player), before);
    al_stop_duh(player);
    unload_duh(duh);
}

}  // namespace
