// The command line: the music switch and which track is played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "maps/track_map.h"
#include "shell/command_line.h"
#include "support/allegro_env.h"

namespace {

// Builds an argc/argv pair from strings: argv holds pointers into the strings of text, so they
// stay valid only while this Args lives and text is not changed.
struct Args {
    std::vector<std::string> text;
    std::vector<char *> argv;
    explicit Args(std::vector<std::string> a) : text(std::move(a))
    {
        for (auto &s : text) argv.push_back(&s[0]);
    }
    int argc() const { return static_cast<int>(argv.size()); }
    char **data() { return argv.data(); }
};

// A one-column level image of the given rows ('#' floor, '.' water), saved as PCX.
std::string make_level(const std::string &name, const std::vector<std::string> &rows)
{
    // Width 8 gives one pixel per track column and the height is the row count; each row string
    // must have at least 8 characters.
    BITMAP *b = create_bitmap_ex(8, 8, static_cast<int>(rows.size()));
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < 8; x++) b->line[y][x] = rows[y][x] == '#' ? 1 : 0;
    PALETTE pal;
    // A grey ramp, where i / 4 keeps each component within Allegro's 0 to 63 palette range.
    for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
    std::string path = ::testing::TempDir() + name;
    // A failed save is only reported here; the path is still returned.
    EXPECT_EQ(save_bitmap(path.c_str(), b, pal), 0);
    destroy_bitmap(b);
    return path;
}

}  // namespace

// Only an argument equal to -nozik, in any case, turns music off. A longer word or one without the
// dash leaves music on, and the other arguments around it do not matter.
TEST(MusicSwitch, NozikInAnyCaseTurnsMusicOff)
{
    struct Case { std::vector<std::string> args; int music; } cases[] = {
        {{"vurlo"}, 1},
        {{"vurlo", "-nozik"}, 0},
        {{"vurlo", "-NOZIK"}, 0},
        {{"vurlo", "-NoZiK", "-lfoo.pcx"}, 0},
        {{"vurlo", "-nozikk"}, 1},
        {{"vurlo", "nozik"}, 1},
    };
    for (auto &c : cases) {
        Args a(c.args);
        // The last argument is printed so that a failing case can be told apart.
        EXPECT_EQ(music_switch_from(a.argc(), a.data()), c.music) << a.text.back();
    }
}

class TrackSelection : public ::testing::Test {
protected:
    // Loading a level needs Allegro, so it is started before each test.
    void SetUp() override { start_allegro_headless(); }
};

TEST_F(TrackSelection, NoArgumentsPlaysTheBuiltInTrack)
{
    Args a({"vurlo"});
    select_track_from(a.argc(), a.data());
    // With no -l argument the map is the built-in array itself, and level_size is its 1033 rows.
    EXPECT_EQ(map, original_landscape);
    EXPECT_EQ(level_size, 1033);
}

TEST_F(TrackSelection, CapitalLIsNoLevelArgument)
{
    std::string level = make_level("capital.pcx", {"........", "########", "....#...", "....#..."});
    // The last argument starts with -L, which is not a level argument, so the built-in track is
    // played even though a -l level comes before it.
    Args a({"vurlo", "-l" + level, "-L" + level});
    select_track_from(a.argc(), a.data());
    EXPECT_EQ(map, original_landscape);
    EXPECT_EQ(level_size, 1033);
}

TEST_F(TrackSelection, LastTrackArgumentWins)
{
    std::string first = make_level("first.pcx", {"........", "########", "....#..."});
    std::string second = make_level("second.pcx", {"........", "#.......", "....#...", "....#...", "....##.."});

    // Track selection goes by the last argument, so a trailing -nozik selects the built-in track,
    // while the music switch still sees -nozik anywhere.
    Args level_then_nozik({"vurlo", "-l" + first, "-nozik"});
    select_track_from(level_then_nozik.argc(), level_then_nozik.data());
    EXPECT_EQ(map, original_landscape) << "an argument after the level selects the built-in track";
    EXPECT_EQ(music_switch_from(level_then_nozik.argc(), level_then_nozik.data()), 0);

    Args nozik_then_level({"vurlo", "-nozik", "-l" + first});
    select_track_from(nozik_then_level.argc(), nozik_then_level.data());
    // level_size is the image height, 3 rows, and map_cell(row, column) reads the '#' at row 1,
    // column 0.
    EXPECT_EQ(level_size, 3);
    EXPECT_EQ(map_cell(1, 0), 1);

    Args two_levels({"vurlo", "-l" + first, "-l" + second});
    select_track_from(two_levels.argc(), two_levels.data());
    EXPECT_EQ(level_size, 5);
    // Row 1 of the second level is '#.......' and row 4 has '#' at column 5, so these cells can
    // only come from that file.
    EXPECT_NE(map_cell(1, 0), 0);
    EXPECT_EQ(map_cell(1, 1), 0);
    EXPECT_NE(map_cell(4, 5), 0);
}

// Exit code 0 is expected even when the load fails. dup2 points standard output at standard error,
// where EXPECT_EXIT matches the message.
TEST_F(TrackSelection, EveryLevelNamedIsLoadedEvenWhenAnotherIsPlayed)
{
    std::string good = make_level("good.pcx", {"........", "########", "....#..."});
    std::string missing = ::testing::TempDir() + "no-such-level.pcx";
    Args a({"vurlo", "-l" + missing, "-l" + good});
    // The missing file ends the program at once, before the good one is reached.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            select_track_from(a.argc(), a.data());
        },
        ::testing::ExitedWithCode(0), "no-such-level.pcx is not a valid level file");
}

TEST_F(TrackSelection, LevelNamesHaveNoLengthLimit)
{
    // A 60-character file name under the temporary directory, and all 4 rows of the image are
    // loaded.
    std::string level = make_level(std::string(60, 'n') + ".pcx", {"........", "########", "....#...", "........"});
    Args a({"vurlo", "-l" + level});
    select_track_from(a.argc(), a.data());
    EXPECT_EQ(level_size, 4);
}

TEST(TrackSelectionMessages, BareLAndMissingFileEndWithTheMessage)
{
    // Each pattern is a regular expression anchored at the start of the output. A bare -l names an
    // empty file, so its message begins with " is".
    struct Case { std::string arg; std::string message; } cases[] = {
        {"-l", "^ is not a valid level file\n"},
        {"-l/no/such/track.pcx", "^/no/such/track.pcx is not a valid level file\n"},
    };
    for (auto &c : cases) {
        Args a({"vurlo", c.arg});
        // The child of the death test starts Allegro itself. It flushes standard output before the
        // redirect, so text buffered earlier goes to the old descriptor rather than into the
        // matched stream.
        EXPECT_EXIT(
            {
                start_allegro_headless();
                std::fflush(stdout);
                // Without a display the message goes to standard output; send it to stderr
                // where the death test reads it.
                dup2(2, 1);
                select_track_from(a.argc(), a.data());
            },
            ::testing::ExitedWithCode(0), c.message)
            << c.arg;
    }
}
