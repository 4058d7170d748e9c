// What the game relies on in the built vurlo.dat: kinds, sizes and the colour rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "shell/data_objects.h"
#include "support/allegro_env.h"

namespace {

class built_data : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_allegro_headless();
        ASSERT_NE(load_built_datafile(), nullptr);
    }
};

int count_objects()
{
    int n = 0;
    while (game_data[n].type != DAT_END) n++;
    return n;
}

// The opaque pixels of a ball frame, as a mask.
std::vector<bool> silhouette(BITMAP *b)
{
    std::vector<bool> m;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) m.push_back(b->line[y][x] != 0);
    return m;
}

}  // namespace

TEST_F(built_data, holds_every_object_of_the_catalogue_in_order_with_its_kind)
{
    ASSERT_EQ(count_objects(), DATA_OBJECT_COUNT);
    for (int i = 0; i < DATA_OBJECT_COUNT; i++) {
        int want = DAT_BITMAP;
        if (i == GAME_PAL || i == TITLE_PAL || i == CLOSING_PAL) want = DAT_PALETTE;
        if (i == CLOSING_MUSIC || i == TITLE_MUSIC || i == GAME_MUSIC) want = DAT_XM;
        if (i == DATA_NOTES) want = DAT_DATA;
        EXPECT_EQ(game_data[i].type, want) << "object " << i;
        if (want == DAT_BITMAP) {
            EXPECT_EQ(bitmap_color_depth(data_bitmap(i)), 8) << "object " << i;
        }
    }
}

TEST_F(built_data, pictures_have_the_sizes_the_screens_need)
{
    struct size_rule {
        int object, min_w, min_h, max_w, max_h;
    };
    const size_rule rules[] = {
        {FOND_BMP, 640, 463, 1 << 16, 1 << 16},  // shown from row 17: rows 0..462 are seen
        {GLASS_BMP, 640, 480, 640, 480},         // fills the screen under the shards
        {TITLE_BMP, 640, 480, 640, 480},
        {BANNER_BMP, 446, 152, 446, 152},
    };
    for (const size_rule &r : rules) {
        BITMAP *b = data_bitmap(r.object);
        EXPECT_GE(b->w, r.min_w) << "object " << r.object;
        EXPECT_GE(b->h, r.min_h) << "object " << r.object;
        EXPECT_LE(b->w, r.max_w) << "object " << r.object;
        EXPECT_LE(b->h, r.max_h) << "object " << r.object;
    }
    // The polygon filler wraps texture coordinates with a mask: power-of-two sides only.
    BITMAP *floor_tile = data_bitmap(FLOOR_BMP);
    EXPECT_EQ(floor_tile->w & (floor_tile->w - 1), 0);
    EXPECT_EQ(floor_tile->h & (floor_tile->h - 1), 0);
    EXPECT_GE(floor_tile->w, 32);
}

TEST_F(built_data, palettes_stay_within_six_bits_and_play_shows_black_at_zero)
{
    for (int p : {GAME_PAL, TITLE_PAL, CLOSING_PAL})
        for (int i = 0; i < 256; i++) {
            const RGB &c = data_palette(p)[i];
            EXPECT_LE(c.r, 63);
            EXPECT_LE(c.g, 63);
            EXPECT_LE(c.b, 63);
        }
    const RGB &zero = data_palette(GAME_PAL)[0];
    EXPECT_EQ(zero.r + zero.g + zero.b, 0);
    const RGB &closing_zero = data_palette(CLOSING_PAL)[0];
    EXPECT_EQ(closing_zero.r + closing_zero.g + closing_zero.b, 0);
}

TEST_F(built_data, ball_frames_are_82_wide_ringed_by_colour_0_and_none_larger_than_the_first)
{
    BITMAP *first = data_bitmap(BALL_FIRST_FRAME);
    for (int i = 0; i < BALL_FRAME_COUNT; i++) {
        BITMAP *b = data_bitmap(BALL_FIRST_FRAME + i);
        EXPECT_EQ(b->w, 82) << "frame " << i;
        EXPECT_LE(b->w, first->w) << "frame " << i;
        EXPECT_LE(b->h, first->h) << "frame " << i;
        int opaque = 0, border = 0;
        for (int y = 0; y < b->h; y++)
            for (int x = 0; x < b->w; x++) {
                bool edge = x == 0 || y == 0 || x == b->w - 1 || y == b->h - 1;
                if (b->line[y][x] == 0) continue;
                opaque++;
                if (edge) border++;
            }
        EXPECT_EQ(border, 0) << "frame " << i << " touches its border: the sprite would show a cut edge";
        // A round ball fills about pi/4 of its square.
        EXPECT_GT(opaque, b->w * b->h * 7 / 10) << "frame " << i;
        EXPECT_LT(opaque, b->w * b->h * 8 / 10) << "frame " << i;
    }
}

TEST_F(built_data, ball_keeps_its_outline_while_its_pattern_moves_on_every_frame)
{
    std::vector<bool> outline = silhouette(data_bitmap(BALL_FIRST_FRAME));
    for (int i = 0; i < BALL_FRAME_COUNT; i++) {
        BITMAP *a = data_bitmap(BALL_FIRST_FRAME + i);
        BITMAP *b = data_bitmap(BALL_FIRST_FRAME + (i + 1) % BALL_FRAME_COUNT);  // 34 wraps to 0
        EXPECT_EQ(silhouette(a), outline) << "frame " << i << " changes the ball's outline";
        int changed = 0;
        for (int y = 0; y < a->h; y++)
            for (int x = 0; x < a->w; x++) changed += a->line[y][x] != b->line[y][x];
        EXPECT_GT(changed, 200) << "frames " << i << " and " << (i + 1) % BALL_FRAME_COUNT << " look the same";
    }
}

TEST_F(built_data, ball_at_rest_touches_the_floor_of_the_cell_under_it)
{
    // At rest the sprite's top-left corner is at (279, 390). The floor row under the ball's
    // lowest pixel tells how far ahead the ball touches the floor; the cell under the ball
    // (the row 4.14 units ahead, a tile being 2 units long) is entered from 2.14 units ahead.
    set_projection_viewport(0, 0, 640, 480);
    MATRIX cam;
    get_camera_matrix(&cam, itofix(1), ftofix(-2.0), 0, 0, 0, itofix(1), 0, ftofix(-1.0), 0, itofix(48), itofix(1));
    auto floor_row = [&](double depth) {
        fixed vx, vy, vz, px, py;
        apply_matrix(&cam, itofix(1), 0, ftofix(depth), &vx, &vy, &vz);
        persp_project(vx, vy, vz, &px, &py);
        return fixtof(py);
    };
    BITMAP *b = data_bitmap(BALL_FIRST_FRAME);
    int bottom = -1, left = b->w, right = -1;
    for (int row = 0; row < b->h; row++)
        for (int col = 0; col < b->w; col++)
            if (b->line[row][col]) {
                bottom = row;
                left = std::min(left, col);
                right = std::max(right, col);
            }
    ASSERT_GE(bottom, 0);
    double contact = 390 + bottom + 1;  // the lower edge of the lowest pixel
    EXPECT_LE(contact, floor_row(2.14)) << "the ball hangs below the floor of its cell";
    EXPECT_GE(contact, floor_row(4.14)) << "the ball floats above the floor of its cell";
    EXPECT_NEAR(279 + (left + right + 1) / 2.0, 320, 1.0) << "the ball is not centred on the screen";
}
