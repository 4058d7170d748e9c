// The palette and music fade-out, and the palette step every fade of the game uses.
#include <gtest/gtest.h>

#include "endings/fade.h"
#include "shell/game_state.h"
#include "support/allegro_env.h"
#include "tiny_music.h"

namespace {

struct step_case {
    RGB start;
    int steps;
    RGB expected;
};

// Each case fills the whole palette with one colour and applies darken_palette a set number of
// times; the cases show every call lowers r, g and b by one each, stopping at zero, and leaves
// filler alone. For example, {63, 0, 10, 7} after 10 steps gives red 53, green held at 0, blue
// exactly at 0, and filler still 7.
TEST(PaletteStep, LowersEachNonZeroComponentByOne)
{
    const step_case cases[] = {
        {{63, 0, 10, 7}, 10, {53, 0, 0, 7}},
        {{63, 0, 10, 7}, 63, {0, 0, 0, 7}},
        {{63, 63, 63, 0}, 62, {1, 1, 1, 0}},
        {{0, 0, 0, 9}, 80, {0, 0, 0, 9}},
        {{1, 40, 2, 0}, 1, {0, 39, 1, 0}},
    };
    for (const step_case &c : cases) {
        PALETTE pal;
        // Every entry gets the same start colour, so a step that skipped any entry would show in
        // the per-entry asserts.
        for (int i = 0; i < PAL_SIZE; i++) pal[i] = c.start;
        for (int s = 0; s < c.steps; s++) darken_palette(pal);
        for (int i = 0; i < PAL_SIZE; i++) {
            ASSERT_EQ(pal[i].r, c.expected.r) << "entry " << i << " after " << c.steps;
            ASSERT_EQ(pal[i].g, c.expected.g) << "entry " << i << " after " << c.steps;
            ASSERT_EQ(pal[i].b, c.expected.b) << "entry " << i << " after " << c.steps;
            // filler is checked on its own because darken_palette must not touch it, not even when
            // it is non-zero.
            ASSERT_EQ(pal[i].filler, c.expected.filler) << "entry " << i;
        }
    }
}

// Opens a window and sets a palette in which every entry has green 63 and entry 1 has red 63. A
// black palette afterwards therefore proves at least 63 darkening steps ran on every entry.
class GeneralFadeOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_window();
        PALETTE pal;
        for (int i = 0; i < PAL_SIZE; i++) {
            pal[i].r = static_cast<unsigned char>(i % 64);
            pal[i].g = 63;
            pal[i].b = static_cast<unsigned char>(i / 4);
        }
        pal[1] = {63, 0, 10, 0};
        set_palette(pal);
    }
    void TearDown() override
    {
        // duh_player is not a member of this fixture; it is set back to null after stopping, so no
        // later test finds a player that was already stopped.
        if (duh_player) al_stop_duh(duh_player);
        duh_player = nullptr;
        // In the no-player test duh stays null, so there is nothing to unload.
        if (duh) unload_duh(duh);
    }
    void expect_black()
    {
        PALETTE now;
        get_palette(now);
        for (int i = 0; i < PAL_SIZE; i++) {
            ASSERT_EQ(now[i].r, 0) << "entry " << i;
            ASSERT_EQ(now[i].g, 0) << "entry " << i;
            ASSERT_EQ(now[i].b, 0) << "entry " << i;
        }
    }
    DUH *duh = nullptr;
};

TEST_F(GeneralFadeOut, BlackensThePaletteAndLowersTheVolumeIn64Steps)
{
    duh = make_tiny_duh();
    duh_player = start_tiny_player(duh);
    ASSERT_NE(duh_player, nullptr);
    // The position is taken before the fade, so a later, larger position shows the player was fed
    // while the palette darkened.
    const long before = al_duh_get_position(duh_player);
    general_fade_out(1);
    expect_black();
    // 64 steps of 0.015 from 1.0: 63 steps would leave 0.055, 65 would leave 0.025.
    EXPECT_NEAR(al_duh_get_volume(duh_player), 0.04, 1e-5);
    EXPECT_GT(al_duh_get_position(duh_player), before) << "the music was not fed during the fade";
}

TEST_F(GeneralFadeOut, WithoutMusicFadeTheVolumeIsKeptButTheMusicStillPlays)
{
    duh = make_tiny_duh();
    duh_player = start_tiny_player(duh);
    ASSERT_NE(duh_player, nullptr);
    // A volume other than the start value shows whether passing 0 leaves the volume as it was.
    al_duh_set_volume(duh_player, 0.5f);
    const long before = al_duh_get_position(duh_player);
    general_fade_out(0);
    expect_black();
    EXPECT_FLOAT_EQ(al_duh_get_volume(duh_player), 0.5f);
    EXPECT_GT(al_duh_get_position(duh_player), before) << "the music was not fed during the fade";
}

TEST_F(GeneralFadeOut, WithNoPlayerOnlyThePaletteFades)
{
    // general_fade_out reads duh_player itself, so a null player must be handled, and the player
    // must stay null afterwards.
    duh_player = nullptr;
    general_fade_out(1);
    expect_black();
    EXPECT_EQ(duh_player, nullptr);
}

}  // namespace
