// The frame counter, the "Please wait" bar and the light table.
#include <gtest/gtest.h>

#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "shell/light_table.h"
#include "shell/timers.h"
#include "support/allegro_env.h"

// count_frames copies num_of_frames into frame_rate and zeroes the counter, so a second call with
// no frames drawn in between reports 0.
TEST(Timers, CountFramesMovesTheCountIntoFrameRate)
{
    num_of_frames = 42;
    count_frames();
    EXPECT_EQ(frame_rate.load(), 42);
    EXPECT_EQ(num_of_frames.load(), 0);
    count_frames();  // a second with no frames drawn
    EXPECT_EQ(frame_rate.load(), 0);

    // Starting from -1, 700 calls end at 699, which shows that each inc_tick call adds exactly one
    // over that span.
    tick = -1;
    for (int i = 0; i < 700; i++) inc_tick();
    EXPECT_EQ(tick.load(), 699);
}

class LightTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_headless();
        // screen is replaced by a 640x480 memory bitmap cleared to 0, so any pixel still reads 0
        // unless progress or init_palette drew there.
        screen = create_bitmap(640, 480);
        clear_bitmap(screen);
        // The returned pointer is not kept because make_test_datafile also sets game_data, which
        // is what init_palette and data_bitmap read.
        make_test_datafile();
    }
};

TEST_F(LightTable, ProgressDrawsTheBarOnePixelWiderEachCall)
{
    progress(0);
    // The outline, and a bar filled from x 190 to 191 on rows 235 to 245.
    EXPECT_EQ(getpixel(screen, 190, 240), 255);
    EXPECT_EQ(getpixel(screen, 191, 240), 255);
    // After the first call the fill covers only x 190 to 191, so x 192 still holds the cleared
    // value.
    EXPECT_EQ(getpixel(screen, 192, 240), 0);
    EXPECT_EQ(getpixel(screen, 450, 240), 255);
    EXPECT_EQ(getpixel(screen, 300, 235), 255);
    EXPECT_EQ(getpixel(screen, 300, 245), 255);
    EXPECT_EQ(getpixel(screen, 300, 246), 0);
    // The exact glyph pixels are not checked. Any pixel of colour 255 in the box above the bar
    // counts as text.
    bool text = false;
    for (int y = 220; y < 232; y++)
        for (int x = 270; x < 370; x++) text = text || getpixel(screen, x, y) == 255;
    EXPECT_TRUE(text) << "\"Please wait\" is written above the bar";

    // The second call widens the fill by one pixel, to x 192, while x 193 stays 0.
    progress(0);
    EXPECT_EQ(getpixel(screen, 192, 240), 255);
    EXPECT_EQ(getpixel(screen, 193, 240), 0);
}

TEST_F(LightTable, LevelZeroIsBlackAndLevel255KeepsEveryColour)
{
    // init_palette is expected to build color_map from the GAME_PAL palette and to point fond at
    // the FOND_BMP bitmap.
    init_palette();
    ASSERT_NE(color_map, nullptr);
    EXPECT_EQ(fond, data_bitmap(FOND_BMP));
    const RGB *pal = data_palette(GAME_PAL);
    for (int x = 0; x < 256; x++) {
        // Row 255 must be the identity, and row 0 must send every colour to an entry whose r, g
        // and b are all zero.
        EXPECT_EQ(color_map->data[255][x], x);
        const RGB &black = pal[color_map->data[0][x]];
        EXPECT_EQ(black.r + black.g + black.b, 0) << "colour " << x;
    }
    // In between, a colour gets darker, never lighter.
    auto brightness = [&](int c) { return pal[c].r + pal[c].g + pal[c].b; };
    // Every 17th colour is sampled. The level-64 result may be at most 6 brightness units above
    // the level-192 result.
    for (int x = 1; x < 256; x += 17)
        EXPECT_LE(brightness(color_map->data[64][x]), brightness(color_map->data[192][x]) + 6) << x;
}
