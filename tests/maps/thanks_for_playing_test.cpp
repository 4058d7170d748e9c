// The closing map, read as a picture: row 104 at the top, column 0 on the left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/track_map.h"

namespace {

// Renders one row as eight characters, '#' for any nonzero byte and '.' for zero; rows lie one
// after another, TRACK_WIDTH bytes each, and the row is not range-checked, so callers keep it
// within 0 to THANKS_FOR_PLAYING_ROWS - 1.
std::string cells(int row)
{
    std::string s;
    for (int c = 0; c < TRACK_WIDTH; c++) s += thanks_for_playing[row * TRACK_WIDTH + c] ? '#' : '.';
    return s;
}

// The rows from `top` down to `bottom`, as they are seen from above.
std::vector<std::string> picture(int top, int bottom)
{
    std::vector<std::string> rows;
    // Counts down so the highest row comes first, as the picture is read top to bottom:
    // picture(82, 74) gives nine strings, row 82 first; a top below bottom gives none.
    for (int r = top; r >= bottom; r--) rows.push_back(cells(r));
    return rows;
}

TEST(ThanksForPlaying, SpellsThanksFromTopToBottom)
{
    // The shape is listed top row first, in the order picture returns, and the name only labels a
    // failing letter.
    struct Letter {
        char name;
        int top, bottom;
        std::vector<std::string> shape;
    };
    const Letter letters[] = {
        {'T', 82, 74, {"########", "########", "...##...", "...##...", "...##...", "...##...",
                       "...##...", "...##...", "...##..."}},
        {'H', 69, 62, {"##....##", "##....##", "##....##", "########", "########", "##....##",
                       "##....##", "##....##"}},
        {'A', 57, 50, {"...##...", "..####..", "##....##", "##....##", "########", "########",
                       "##....##", "##....##"}},
        {'N', 45, 38, {"##....##", "###...##", "####..##", "##.##.##", "##..####", "##...###",
                       "##....##", "##....##"}},
        {'K', 33, 26, {"##...##.", "##..##..", "##.##...", "####....", "####....", "##.##...",
                       "##..##..", "##...##."}},
        {'S', 21, 14, {"..####..", ".##..##.", "##....##", "..##....", "....##..", "##....##",
                       ".##..##.", "..####.."}},
        {'!', 8, 1, {"...##...", "...##...", "...##...", "...##...", "...##...", "........",
                     "...##...", "...##..."}},
    };
    // Comparing whole vectors reports every differing row of a letter at once.
    for (const Letter &l : letters) EXPECT_EQ(picture(l.top, l.bottom), l.shape) << l.name;
}

TEST(ThanksForPlaying, WaterBetweenAndAroundTheLetters)
{
    // Everything not inside one of the letters' rows is water.
    const int letter_rows[][2] = {{74, 82}, {62, 69}, {50, 57}, {38, 45}, {26, 33}, {14, 21}, {1, 8}};
    // Both ends of each span count as letter rows, so this checks rows 0, 9 to 13, 22 to 25 and so
    // on, up to 83 to 104 above the T.
    for (int r = 0; r < THANKS_FOR_PLAYING_ROWS; r++) {
        bool in_letter = false;
        for (auto &l : letter_rows) in_letter |= r >= l[0] && r <= l[1];
        if (!in_letter) {
            EXPECT_EQ(cells(r), "........") << "row " << r;
        }
    }
    // cells shows any nonzero byte as '#', so this loop separately pins every byte to exactly 0 or
    // 1; ASSERT stops at the first stray byte rather than flooding the output.
    for (int i = 0; i < THANKS_FOR_PLAYING_ROWS * TRACK_WIDTH; i++)
        ASSERT_TRUE(thanks_for_playing[i] == 0 || thanks_for_playing[i] == 1);
}

}  // namespace
