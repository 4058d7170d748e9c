// The closing fly-over over the THANKS! map, its texts and its fade.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "endings/closing.h"
#include "maps/track_map.h"
#include "render/camera.h"
#include "render/tiles.h"
#include "shell/light_table.h"
#include "shell/data_objects.h"
#include "shell/game_state.h"
#include "shell/present.h"
#include "support/allegro_env.h"
#include "tiny_music.h"

namespace {

TEST(Flyover, TakesFrom150ToMinus40In9498Frames)
{
    start_allegro_headless();
    make_test_datafile();
    static COLOR_MAP light;  // the game's light table, as init_palette makes it
    create_light_table(&light, data_palette(GAME_PAL), 0, 0, 0, nullptr);
    color_map = &light;
    select_builtin_track();
    select_closing_map();
    zpos = ftofix(150.0);
    init_win();
    BITMAP *bmp = create_bitmap(640, 480);
    int frames = 0;
    while (flyover_goes_on(zpos)) {
        render_win(bmp);
        if (++frames == 1) {
            EXPECT_EQ(ymap, 77);
        }
        ASSERT_LT(frames, 20000);
    }
    EXPECT_EQ(frames, 9498);
    EXPECT_LE(fixtof(zpos), -40.0);
    EXPECT_GT(fixtof(zpos), -40.02);
    destroy_bitmap(bmp);
}

// The frames wongame shows; Esc is held once `esc_after` frames have been shown.
struct closing_watch {
    int esc_after = 1;
    int frames = 0;
    int first_ymap = -1;
    std::vector<unsigned char> first;
    PALETTE palette_then;
    int first_retrace = 0, last_retrace = 0;
};
closing_watch *cw = nullptr;

void watch_closing(BITMAP *b)
{
    cw->last_retrace = retrace_count;
    if (++cw->frames == 1) {
        cw->first_retrace = retrace_count;
        cw->first_ymap = ymap;
        for (int y = 0; y < 480; y++) cw->first.insert(cw->first.end(), b->line[y], b->line[y] + 640);
        get_palette(cw->palette_then);
    }
    if (cw->frames >= cw->esc_after) key[KEY_ESC] = 1;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void game_text_mode() { text_mode(0); }
#pragma GCC diagnostic pop

class Closing : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_window();
        ASSERT_EQ(install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr), 0) << allegro_error;
        make_test_datafile();
        duh = make_tiny_duh();
        game_data[CLOSING_MUSIC].dat = duh;
        init_palette();
        select_builtin_track();
        game_text_mode();
        key[KEY_ESC] = 0;
        cw = &watch;
        present_watch = watch_closing;
    }
    void TearDown() override
    {
        present_watch = nullptr;
        key[KEY_ESC] = 0;
        if (duh_player) al_stop_duh(duh_player);
        duh_player = nullptr;
        game_data[CLOSING_MUSIC].dat = nullptr;
        unload_duh(duh);
    }
    // Seconds wongame took.
    double run()
    {
        auto t0 = std::chrono::steady_clock::now();
        wongame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Pixels of the given colour on the screen in rows y .. y+7.
    int text_pixels(int y, int colour)
    {
        int n = 0;
        for (int r = y; r < y + 8; r++)
            for (int x = 0; x < 640; x++) n += getpixel(screen, x, r) == colour;
        return n;
    }
    DUH *duh = nullptr;
    closing_watch watch;
};

TEST_F(Closing, FliesUnderTheBannerThenWritesTheTextsAndFadesWithItsOwnMusic)
{
    duh_player = nullptr;  // the music was turned off for the game
    watch.esc_after = 10;
    const double seconds = run();

    EXPECT_EQ(watch.frames, 10) << "Esc ends the fly-over before its next frame";
    EXPECT_GE(watch.last_retrace - watch.first_retrace, 9) << "each frame waits for a retrace";
    EXPECT_EQ(watch.first_ymap, 77);
    EXPECT_EQ(map, thanks_for_playing);
    EXPECT_EQ(level_size, ORIGINAL_LANDSCAPE_PLAYED);
    // The closing palette, and the banner opaque at the top.
    const RGB *closing = data_palette(CLOSING_PAL);
    for (int i = 0; i < PAL_SIZE; i++) {
        ASSERT_EQ(watch.palette_then[i].r, closing[i].r) << "entry " << i;
        ASSERT_EQ(watch.palette_then[i].b, closing[i].b) << "entry " << i;
    }
    BITMAP *banner = data_bitmap(BANNER_BMP);
    for (int y = 0; y < 152; y++)
        for (int x = 0; x < 446; x++)
            ASSERT_EQ(watch.first[y * 640 + 98 + x], banner->line[y][x]) << x << "," << y;
    int tiles = 0;
    for (int i = 152 * 640; i < 480 * 640; i++) tiles += watch.first[i] != 0;
    EXPECT_GT(tiles, 1000) << "the letters of the closing map are not drawn";

    // Three lines in colour 180 on colour 0, after two pauses of a second.
    for (int y : {300, 350, 400}) {
        EXPECT_GT(text_pixels(y, 180), 100) << "text at " << y;
        EXPECT_GT(text_pixels(y, 0), 100) << "text background at " << y;
    }
    EXPECT_GE(seconds, 2.0);

    // The closing music played even so, and faded with the picture.
    ASSERT_NE(duh_player, nullptr);
    EXPECT_NEAR(al_duh_get_volume(duh_player), 0.04, 1e-5);
    EXPECT_GT(al_duh_get_position(duh_player), 0);
    PALETTE now;
    get_palette(now);
    for (int i = 0; i < PAL_SIZE; i++) ASSERT_EQ(now[i].r + now[i].g + now[i].b, 0) << "entry " << i;
}

TEST_F(Closing, EscHeldAtTheStartDrawsNoFlyoverFrame)
{
    clear_to_color(screen, 7);
    key[KEY_ESC] = 1;
    const double seconds = run();
    EXPECT_EQ(watch.frames, 0);
    // The texts go over what the screen showed; the rest of it is untouched.
    EXPECT_GT(text_pixels(300, 180), 100);
    EXPECT_GT(text_pixels(400, 180), 100);
    EXPECT_EQ(text_pixels(200, 7), 8 * 640);
    EXPECT_EQ(text_pixels(450, 7), 8 * 640);
    EXPECT_GE(seconds, 2.0);
}

// The far rows of the closing map lie past the end of a short track and are not drawn.
TEST_F(Closing, RowsPastTheEndOfThePlayedTrackAreNotDrawn)
{
    struct shot {
        int level;
        std::vector<unsigned char> first;
    };
    std::vector<shot> shots;
    for (int level : {ORIGINAL_LANDSCAPE_PLAYED, 82, 3}) {
        level_size = level;
        watch = closing_watch();
        key[KEY_ESC] = 0;
        run();
        ASSERT_EQ(watch.frames, 1);
        shots.push_back({level, watch.first});
    }
    auto lit = [](const std::vector<unsigned char> &f) {
        int n = 0;
        for (size_t i = 152 * 640; i < f.size(); i++) n += f[i] != 0;
        return n;
    };
    const auto &full = shots[0].first, &short82 = shots[1].first, &tiny = shots[2].first;
    EXPECT_LT(lit(short82), lit(full)) << "row 82 of the map still shows";
    EXPECT_GT(lit(short82), 0);
    for (size_t i = 152 * 640; i < full.size(); i++)
        if (short82[i] != 0) {
            ASSERT_NE(full[i], 0) << "pixel " << i << " drawn only for the short track";
        }
    EXPECT_EQ(lit(tiny), 0) << "a 3-row track shows none of the letters here";
}

}  // namespace
