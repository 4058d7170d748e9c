// The one lookup every reader of a map goes through: outside the map is water.
#include <gtest/gtest.h>

#include <vector>

#include "maps/track_map.h"

namespace {

TEST(MapCell, OutsideTheMapIsWater)
{
    // A map of 4 rows, every cell floor, with guard bytes around it that must never be read.
    std::vector<unsigned char> bytes(6 * TRACK_WIDTH, 7);
    map = bytes.data() + TRACK_WIDTH;
    map_rows = 4;
    level_size = 4;

    EXPECT_EQ(map_cell(0, 0), 7);
    EXPECT_EQ(map_cell(3, 7), 7);
    struct Cell {
        int row, col;
    };
    for (Cell c : {Cell{-1, 0}, Cell{4, 0}, Cell{0, -1}, Cell{0, 8}, Cell{1, 100}, Cell{-100000, 3},
                   Cell{1 << 28, 3}, Cell{3, -2147483647 - 1}})
        EXPECT_EQ(map_cell(c.row, c.col), 0) << c.row << "," << c.col;

    // Rows from level_size on are water even where the map holds them ...
    level_size = 2;
    EXPECT_EQ(map_cell(1, 0), 7);
    EXPECT_EQ(map_cell(2, 0), 0);
    // ... and rows past the map's own are water whatever level_size says.
    level_size = 6;
    EXPECT_EQ(map_cell(3, 0), 7);
    EXPECT_EQ(map_cell(4, 0), 0);
    EXPECT_EQ(map_cell(5, 0), 0);
}

TEST(MapCell, NoMapIsAllWater)
{
    map = nullptr;
    map_rows = 0;
    level_size = 10;
    EXPECT_EQ(map_cell(2, 4), 0);
}

TEST(MapCell, ClosingMapKeepsTheTracksLevelSize)
{
    select_builtin_track();
    select_closing_map();
    EXPECT_EQ(map, thanks_for_playing);
    EXPECT_EQ(level_size, 1033);
    EXPECT_EQ(map_rows, 105);
    // The closing map holds 105 rows: the rows the track would still have are water here.
    EXPECT_EQ(map_cell(81, 0), 1);
    EXPECT_EQ(map_cell(105, 3), 0);
    EXPECT_EQ(map_cell(200, 3), 0);
}

}  // namespace
