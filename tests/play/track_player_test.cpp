// The built-in track and the example levels can be played to the end without falling in.
#include <gtest/gtest.h>

#include <allegro.h>
#include <dirent.h>
#include <loadpng.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "maps/track_map.h"
#include "play/track_player.h"
#include "support/allegro_env.h"

namespace {

// ASSERT_FALSE and ASSERT_TRUE return from this helper on failure, so the printout below only runs
// for a finished run. Falling is checked first so that a fall's report, with its row, column and
// track drawing, is the message shown.
void expect_finished(const PlayResult &result, const std::string &track)
{
    ASSERT_FALSE(result.fell) << track << ": " << result.report;
    ASSERT_TRUE(result.finished) << track << ": " << result.report;
    std::cout << track << ": finished in " << result.frames << " frames with " << result.jumps << " jumps\n"
              << speed_profile(result, 100) << "rows where fewest plans survived:";
    for (int r : result.hard_rows) std::cout << ' ' << r;
    std::cout << '\n';
}

// 70 frames a second is one tick a frame; a machine that shows only 35 gets two.
class BuiltInTrack : public ::testing::TestWithParam<int> {};

TEST_P(BuiltInTrack, CanBeFinishedWithoutFallingIn)
{
    start_allegro_headless();
    select_builtin_track();
    PlayerOptions options;
    // The planner and play_track both use this count, so the plan is made under the same ticks a
    // frame as it is played.
    options.ticks_per_frame = GetParam();
    expect_finished(play_track(options), "built-in track, " + std::to_string(GetParam()) + " ticks a frame");
}

INSTANTIATE_TEST_SUITE_P(TicksPerFrame, BuiltInTrack, ::testing::Values(1, 2));

std::vector<std::string> example_levels()
{
    std::vector<std::string> names;
    // If the directory can't be opened, the list stays empty and the test fails on its ASSERT
    // rather than passing with no level played.
    if (DIR *dir = opendir(build_path("levels").c_str())) {
        while (dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Only names longer than four characters and ending in ".png" are kept, so "." and
            // ".." drop out here.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".png") names.push_back(name);
        }
        closedir(dir);
    }
    // readdir gives no set order; sorting makes the levels play and report in the same order on
    // every run.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ExampleLevels, EachCanBeFinishedWithoutFallingIn)
{
    start_allegro_headless();
    register_png_file_type();
    const std::vector<std::string> levels = example_levels();
    ASSERT_FALSE(levels.empty()) << "no level images in " << build_path("levels");
    for (const std::string &name : levels) {
        SCOPED_TRACE(name);
        std::string path = build_path("levels/" + name);
        // load_level takes a non-const char pointer, hence data() on a local copy. Each level
        // replaces the track in use before play_track, which calls init_world itself.
        load_level(path.data());
        expect_finished(play_track(PlayerOptions{}), name);
    }
}

}  // namespace
