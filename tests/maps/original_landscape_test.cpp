// The built-in track, checked figure by figure against the table the game plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "maps/track_map.h"

namespace {

// Rows 1 to 1032 are the ones a player meets; rows 0 and 1033 on are water.
constexpr int FIRST = 1;
constexpr int LAST = 1032;

bool floor_at(int row, int col) { return original_landscape[row * TRACK_WIDTH + col] != 0; }

int tiles(int row)
{
    int n = 0;
    for (int c = 0; c < TRACK_WIDTH; c++) n += floor_at(row, c);
    return n;
}

// Lanes are the runs of side-by-side floor cells in a row: ".#..##.." has two.
int lanes(int row)
{
    int n = 0;
    for (int c = 0; c < TRACK_WIDTH; c++)
        if (floor_at(row, c) && (c == 0 || !floor_at(row, c - 1))) n++;
    return n;
}

std::string cells(int row)
{
    std::string s;
    for (int c = 0; c < TRACK_WIDTH; c++) s += floor_at(row, c) ? '#' : '.';
    return s;
}

// A sideways step: a row with tiles that shares no column with the row before, which has tiles.
bool sideways_step(int row)
{
    if (tiles(row) == 0 || tiles(row - 1) == 0) return false;
    for (int c = 0; c < TRACK_WIDTH; c++)
        if (floor_at(row, c) && floor_at(row - 1, c)) return false;
    return true;
}

struct Gap {
    int first, length;
};

std::vector<Gap> gaps()
{
    std::vector<Gap> found;
    for (int r = FIRST; r <= LAST; r++) {
        if (tiles(r) != 0) continue;
        int start = r;
        while (r <= LAST && tiles(r) == 0) r++;
        found.push_back({start, r - start});
    }
    return found;
}

TEST(OriginalLandscape, EveryCellIsZeroOrOne)
{
    for (int i = 0; i < ORIGINAL_LANDSCAPE_ROWS * TRACK_WIDTH; i++)
        ASSERT_TRUE(original_landscape[i] == 0 || original_landscape[i] == 1) << "byte " << i;
}

TEST(OriginalLandscape, TellingRowsAndTheRowsEqualToThem)
{
    struct Rows {
        int first, last;
        const char *cells;
    };
    const Rows table[] = {
        {0, 0, "........"},       {1, 1, "########"},       {2, 2, "....#..."},
        {3, 8, "...###.."},       {9, 10, "...##..."},      {293, 293, ".##....."},
        {294, 294, ".###...."},   {295, 297, ".#.#...."},   {298, 298, ".#.##..."},
        {299, 299, ".#..#..."},   {309, 309, ".#....#."},   {310, 310, ".#....##"},
        {311, 314, ".#.....#"},   {315, 317, ".......#"},   {382, 382, "...##..."},
        {383, 384, "...###.."},   {385, 386, "........"},   {387, 388, "...###.."},
        {793, 794, "...#...."},   {795, 801, "........"},   {802, 802, "...#...."},
        {1024, 1026, "...##..."}, {1027, 1028, "..####.."}, {1029, 1030, ".######."},
        {1031, 1032, "########"}, {1033, 1035, "........"},
    };
    for (const Rows &rows : table)
        for (int r = rows.first; r <= rows.last; r++) EXPECT_EQ(cells(r), rows.cells) << "row " << r;
}

TEST(OriginalLandscape, RowsByTileCount)
{
    std::map<int, int> count;
    for (int r = FIRST; r <= LAST; r++) count[tiles(r)]++;
    const std::map<int, int> expected = {{0, 99}, {1, 468}, {2, 329}, {3, 110},
                                          {4, 17}, {5, 3},   {6, 3},   {8, 3}};
    EXPECT_EQ(count, expected);

    std::vector<int> full;
    for (int r = FIRST; r <= LAST; r++)
        if (tiles(r) == TRACK_WIDTH) full.push_back(r);
    EXPECT_EQ(full, (std::vector<int>{1, 1031, 1032}));
}

// The view draws rows ymap - 1 to ymap + 14 around the ball's row ymap; with this track a pass
// draws at most 58 tiles, wherever the ball is.
TEST(OriginalLandscape, AtMostFiftyEightTilesInView)
{
    int most = 0, most_at = 0;
    for (int ymap = 2; ymap <= LAST; ymap++) {
        int in_view = 0;
        for (int r = ymap - 1; r <= std::min(ymap + 14, LAST); r++) in_view += tiles(r);
        EXPECT_LE(in_view, 58) << "view at row " << ymap;
        if (in_view > most) {
            most = in_view;
            most_at = ymap;
        }
    }
    // The square, where the track is widest, comes close.
    EXPECT_GE(most, 50) << "at row " << most_at;
}

TEST(OriginalLandscape, FortySevenGapsOfTheGivenLengths)
{
    std::vector<Gap> all = gaps();
    EXPECT_EQ(all.size(), 47u);
    std::map<int, int> by_length;
    for (const Gap &g : all) by_length[g.length]++;
    const std::map<int, int> expected = {{1, 17}, {2, 17}, {3, 9}, {4, 1}, {5, 2}, {7, 1}};
    EXPECT_EQ(by_length, expected);

    int sevens = 0;
    for (const Gap &g : all)
        if (g.length == 7) {
            sevens++;
            EXPECT_EQ(g.first, 795);
        }
    EXPECT_EQ(sevens, 1);
}

TEST(OriginalLandscape, SteppingStones)
{
    // Twelve blocks of three-tile rows, two rows each and the last three, with two rows of
    // water between them: rows 383 to 429.
    int row = 383;
    for (int block = 0; block < 12; block++) {
        int length = block < 11 ? 2 : 3;
        for (int i = 0; i < length; i++, row++) EXPECT_EQ(tiles(row), 3) << "row " << row;
        if (block == 11) break;
        for (int i = 0; i < 2; i++, row++) EXPECT_EQ(tiles(row), 0) << "row " << row;
    }
    EXPECT_EQ(row, 430);
    EXPECT_NE(tiles(382), 0);
    EXPECT_NE(tiles(430), 0);
}

TEST(OriginalLandscape, SidewaysStepsExactlyWhereThePathJumps)
{
    std::vector<int> steps;
    for (int r = 2; r <= LAST; r++)
        if (sideways_step(r)) steps.push_back(r);
    EXPECT_EQ(steps, (std::vector<int>{463, 468, 476, 528, 689, 692, 727, 732, 911}));
}

TEST(OriginalLandscape, TwoLaneRowsAndTheForkAt295)
{
    int two = 0;
    for (int r = FIRST; r <= LAST; r++) {
        EXPECT_LE(lanes(r), 2) << "row " << r << " " << cells(r);
        two += lanes(r) == 2;
    }
    EXPECT_EQ(two, 77);

    // From row 295 one lane keeps to column 1 and ends at row 314; the other drifts right and
    // reaches column 7, where the track goes on.
    int right_lane_column = 3;
    for (int r = 295; r <= 314; r++) {
        EXPECT_EQ(lanes(r), 2) << "row " << r;
        EXPECT_TRUE(floor_at(r, 1)) << "row " << r;
        EXPECT_FALSE(floor_at(r, 2)) << "row " << r;
        int rightmost = 7;
        while (!floor_at(r, rightmost)) rightmost--;
        EXPECT_GE(rightmost, right_lane_column) << "row " << r;
        right_lane_column = rightmost;
    }
    EXPECT_EQ(right_lane_column, 7);
    EXPECT_FALSE(floor_at(315, 1));
}

TEST(OriginalLandscape, EveryColumnIsUsedBeyondTheFirstRow)
{
    for (int c = 0; c < TRACK_WIDTH; c++) {
        bool used = false;
        for (int r = 2; r <= LAST && !used; r++) used = floor_at(r, c);
        EXPECT_TRUE(used) << "column " << c;
    }
}

TEST(OriginalLandscape, FunnelWidensToTheFullWidth)
{
    int previous = tiles(1024);
    for (int r = 1025; r <= 1032; r++) {
        EXPECT_GE(tiles(r), previous) << "row " << r;
        previous = tiles(r);
        for (int c = 0; c < TRACK_WIDTH; c++)
            if (floor_at(r - 1, c)) {
                EXPECT_TRUE(floor_at(r, c)) << "row " << r << " column " << c;
            }
    }
}

// Every gap apart from the stepping stones can be jumped from a straight run-up and landed on
// a straight stretch: some column holds floor for at least eight rows on both sides.
TEST(OriginalLandscape, GapsHaveRunUpAndLanding)
{
    for (const Gap &g : gaps()) {
        if (g.first >= 383 && g.first < 430) continue;
        int best = 0;
        for (int c = 0; c < TRACK_WIDTH; c++) {
            int before = 0, after = 0;
            while (g.first - 1 - before >= FIRST && floor_at(g.first - 1 - before, c)) before++;
            while (floor_at(g.first + g.length + after, c)) after++;
            best = std::max(best, std::min(before, after));
        }
        EXPECT_GE(best, 8) << "gap at row " << g.first;
    }
}

TEST(OriginalLandscape, SelectingItPlaysRowsUpTo1032)
{
    select_builtin_track();
    EXPECT_EQ(map, original_landscape);
    EXPECT_EQ(level_size, 1033);
    EXPECT_EQ(map_rows, 1036);
    EXPECT_EQ(map_cell(1032, 0), 1);
    EXPECT_EQ(map_cell(2, 4), 1);
}

}  // namespace
