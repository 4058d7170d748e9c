/*
 * Starts Allegro for tests, either headless in 8-bit colour or with a real windowed mode, keyboard
 * and timer, and it must run before any bitmap is created. make_test_datafile builds a datafile in
 * memory from generated patterned bitmaps, ball frames and ramp palettes, with the entries placed
 * at the catalogue's object indices. load_built_datafile instead loads the built file from disk.
 * Both functions set the global game_data, so whichever ran last decides what the code under test
 * reads.
 */
#include "support/allegro_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "shell/data_objects.h"

// Both helpers join a compile-time directory and a relative path with a single "/".
std::string build_path(const std::string &relative) { return std::string(VURLO_BUILD_DIR) + "/" + relative; }
std::string source_path(const std::string &relative) { return std::string(VURLO_SOURCE_DIR) + "/" + relative; }

void start_allegro_headless()
{
    // SYSTEM_NONE installs Allegro with no display driver. errno serves as the error slot, and
    // atexit registers Allegro's shutdown.
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(8);
    // COLORCONV_NONE keeps bitmaps at their own depth, so palette indices are never remapped.
    set_color_conversion(COLORCONV_NONE);
}

void start_allegro_window()
{
    // The DISPLAY check comes first, so running without an X server fails with a readable message
    // instead of a driver error.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display (run it under xvfb-run)";
    ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0) << allegro_error;
    ASSERT_EQ(install_keyboard(), 0);
    ASSERT_EQ(install_timer(), 0);
    set_color_depth(8);
    ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0), 0) << allegro_error;
    set_color_conversion(COLORCONV_NONE);
}

namespace {

BITMAP *pattern_bitmap(int w, int h, int seed)
{
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            b->line[y][x] = static_cast<unsigned char>(1 + (x * 7 + y * 13 + seed) % 254);
    return b;
}

// All frames are 82x82 with colour 0 around a disc of colour 10+seed. The highlight's x moves with
// seed % 20: frame 0 puts it at 30, and frame 25 at 35.
BITMAP *ball_bitmap(int seed)
{
    BITMAP *b = create_bitmap_ex(8, 82, 82);
    clear_to_color(b, 0);
    circlefill(b, 41, 41, 38, 10 + seed);
    circlefill(b, 30 + seed % 20, 30, 6, 200);
    return b;
}

RGB *ramp_palette(int shift)
{
    // The block holds 256 RGB entries, the size of a PALETTE. The datafile entry that receives it
    // takes the pointer.
    RGB *pal = static_cast<RGB *>(std::malloc(sizeof(PALETTE)));
    for (int i = 0; i < 256; i++) {
        pal[i].r = static_cast<unsigned char>((i + shift) % 64);
        pal[i].g = static_cast<unsigned char>((i / 4 + shift) % 64);
        // Blue falls from 63 at index 0 to 0 at index 255, while red and green wrap modulo 64 and
        // are offset by shift.
        pal[i].b = static_cast<unsigned char>((255 - i) / 4);
        pal[i].filler = 0;
    }
    // Black at 0 and at a second entry, as every game palette has: the light table never
    // picks entry 0 for its darkest level.
    pal[0].r = pal[0].g = pal[0].b = 0;
    pal[16].r = pal[16].g = pal[16].b = 0;
    return pal;
}

}  // namespace

DATAFILE *make_test_datafile()
{
    // calloc zeroes every entry, including the extra one after the catalogue, which then receives
    // the DAT_END terminator.
    DATAFILE *d = static_cast<DATAFILE *>(std::calloc(DATA_OBJECT_COUNT + 1, sizeof(DATAFILE)));
    auto put = [&](int i, int type, void *dat, long size) {
        d[i].dat = dat;
        d[i].type = type;
        d[i].size = size;
        d[i].prop = nullptr;
    };
    for (int i = 0; i < BALL_FRAME_COUNT; i++) put(i, DAT_BITMAP, ball_bitmap(i), 0);
    put(DATA_NOTES, DAT_DATA, std::calloc(1, 4), 4);
    put(FOND_BMP, DAT_BITMAP, pattern_bitmap(640, 480, 3), 0);
    // The three XM entries have no data, so tests that need them non-null must fill them.
    put(CLOSING_MUSIC, DAT_XM, nullptr, 0);
    put(GLASS_BMP, DAT_BITMAP, pattern_bitmap(640, 480, 77), 0);
    put(GAME_PAL, DAT_PALETTE, ramp_palette(0), sizeof(PALETTE));
    put(TITLE_MUSIC, DAT_XM, nullptr, 0);
    put(GAME_MUSIC, DAT_XM, nullptr, 0);
    put(FLOOR_BMP, DAT_BITMAP, pattern_bitmap(64, 64, 11), 0);
    put(TITLE_BMP, DAT_BITMAP, pattern_bitmap(640, 480, 5), 0);
    put(TITLE_PAL, DAT_PALETTE, ramp_palette(9), sizeof(PALETTE));
    put(BANNER_BMP, DAT_BITMAP, pattern_bitmap(446, 152, 21), 0);
    put(CLOSING_PAL, DAT_PALETTE, ramp_palette(17), sizeof(PALETTE));
    d[DATA_OBJECT_COUNT].type = DAT_END;
    game_data = d;
    return d;
}

DATAFILE *load_built_datafile()
{
    dumb_register_dat_xm(DAT_XM);
    game_data = load_datafile(build_path("vurlo.dat").c_str());
    EXPECT_NE(game_data, nullptr) << "build/vurlo.dat could not be loaded";
    return game_data;
}
