#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/minimap.h"
#include "render_support.h"

namespace {

class MinimapTest : public RenderTest {
protected:
    void TearDown() override
    {
        if (bmp_) destroy_bitmap(bmp_);
    }

    // Draws the panel for the ball on the given row over a bitmap of colour 77.
    void draw_at(int row)
    {
        ymap = row;
        bmp_ = create_bitmap(640, 480);
        clear_to_color(bmp_, 77);
        draw_map(bmp_);
    }

    static bool is_mark(int x, int y) { return y == 200 || y == 208 || y == 40 || y == 240 || x == 576; }

    // Track row shown on screen row y: 8 rows per cell, the ball's row on 201 to 208.
    int shown_row(int y) const { return ymap + static_cast<int>(std::floor((208 - y) / 8.0)); }

    bool is_floor(int row, int col) const { return row >= 0 && row < level_size && map[row * 8 + col] != 0; }

    // Compares every panel pixel but the marks with the light table, and checks the marks.
    void expect_panel()
    {
        int wrong = 0;
        for (int y = 40; y <= 240; y++)
            for (int x = 576; x < 640; x++) {
                int expected = is_mark(x, y) ? 0
                                             : color_map->data[is_floor(shown_row(y), (x - 576) / 8) ? 125 : 200]
                                                              [fond->line[y + 17][x]];
                if (bmp_->line[y][x] != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(bmp_->line[y][x]) << ", expected "
                                  << expected;
            }
        EXPECT_EQ(wrong, 0);
        int outside = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if ((x < 576 || y < 40 || y > 240) && bmp_->line[y][x] != 77) outside++;
        EXPECT_EQ(outside, 0) << "pixels changed outside the panel";
    }

    BITMAP *bmp_ = nullptr;
};

TEST_F(MinimapTest, StartOfPlayOnTheBuiltInTrack)
{
    select_builtin_track();
    draw_at(2);
    expect_panel();
    // Rows -2 and -1 lie before the track: water on screen rows 225 to 240.
    for (int y = 225; y < 240; y++)
        EXPECT_EQ(bmp_->line[y][600], color_map->data[200][fond->line[y + 17][600]]) << y;
}

TEST_F(MinimapTest, EndOfTheBuiltInTrack)
{
    select_builtin_track();
    ASSERT_EQ(level_size, 1033);
    draw_at(1032);
    expect_panel();
    for (int y = 41; y < 200; y++)
        for (int x = 577; x < 640; x++)
            ASSERT_EQ(bmp_->line[y][x], color_map->data[200][fond->line[y + 17][x]]) << "water above the ball " << x << "," << y;
}

// One floor cell at a time: the band it lights up on the screen, and its column.
TEST_F(MinimapTest, EachCellHasItsBand)
{
    struct Case {
        int ahead, col, top, bottom, left;
    };
    const Case cases[] = {
        {-4, 0, 233, 240, 576}, {0, 3, 201, 208, 600}, {1, 7, 193, 200, 632}, {-2, 5, 217, 224, 616}, {21, 2, 40, 40, 592},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> cells(60 * 8, 0);
        cells[(30 + c.ahead) * 8 + c.col] = 1;
        map = cells.data();
        map_rows = 60;
        level_size = 60;
        if (bmp_) destroy_bitmap(bmp_);
        draw_at(30);
        expect_panel();
        // Away from the marks, exactly the cell's 8 x 8 block (or what shows of it) is floor.
        for (int y = 41; y < 240; y++)
            for (int x = 577; x < 640; x++) {
                if (y == 200 || y == 208) continue;
                bool floor = y >= c.top && y <= c.bottom && x >= c.left && x < c.left + 8;
                ASSERT_EQ(bmp_->line[y][x], color_map->data[floor ? 125 : 200][fond->line[y + 17][x]])
                    << "cell " << c.ahead << "," << c.col << " pixel " << x << "," << y;
            }
    }
}

TEST_F(MinimapTest, LinesAndFrameAreColourZero)
{
    std::vector<unsigned char> cells(60 * 8, 1);
    map = cells.data();
    map_rows = 60;
    level_size = 60;
    draw_at(20);
    for (int x = 576; x < 640; x++) {
        EXPECT_EQ(bmp_->line[208][x], 0);
        EXPECT_EQ(bmp_->line[200][x], 0);
        EXPECT_EQ(bmp_->line[40][x], 0);
        EXPECT_EQ(bmp_->line[240][x], 0);
    }
    for (int y = 40; y <= 240; y++) EXPECT_EQ(bmp_->line[y][576], 0);
    EXPECT_NE(bmp_->line[204][639], 0) << "no frame on the right: column 640 is off the bitmap";
    EXPECT_NE(bmp_->line[199][600], 0);
    EXPECT_NE(bmp_->line[201][600], 0);
}

}  // namespace
