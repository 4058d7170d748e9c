// The example level images made at build time hold exactly the rows of their text files.
#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "maps/track_map.h"
#include "support/allegro_env.h"

namespace {

// Keeps every line that is neither empty nor starts with ';'. A missing file gives an empty
// vector, which the test rejects.
std::vector<std::string> text_rows(const std::string &file)
{
    std::ifstream in(file);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != ';') rows.push_back(line);
    return rows;
}

TEST(ExampleLevels, ImagesMatchTheirText)
{
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    register_png_file_type();
    for (const char *name : {"three_rows", "water_at_start", "short_course"}) {
        std::vector<std::string> expected = text_rows(source_path(std::string("levels/") + name + ".txt"));
        ASSERT_FALSE(expected.empty()) << name;
        std::string image = build_path(std::string("levels/") + name + ".png");
        ASSERT_TRUE(std::ifstream(image).good()) << image << " is missing: build the vurlo_levels target";
        // load_level takes a char pointer, so the path is copied into a writable, NUL-terminated
        // buffer.
        std::vector<char> file(image.begin(), image.end());
        file.push_back('\0');
        load_level(file.data());
        std::vector<std::string> got;
        for (int r = 0; r < level_size; r++) {
            std::string row;
            // A cell prints as '#' when map_cell is non-zero and as '.' otherwise, across
            // TRACK_WIDTH columns.
            for (int c = 0; c < TRACK_WIDTH; c++) row += map_cell(r, c) ? '#' : '.';
            got.push_back(row);
        }
        EXPECT_EQ(got, expected) << name;
    }
    // What the end-to-end tests rely on.
    load_level(const_cast<char *>(build_path("levels/three_rows.png").c_str()));
    EXPECT_EQ(level_size, 3);
    // Cell (2, 4) is floor in three_rows and water in water_at_start.
    EXPECT_NE(map_cell(2, 4), 0);
    load_level(const_cast<char *>(build_path("levels/water_at_start.png").c_str()));
    EXPECT_EQ(map_cell(2, 4), 0);
}

}  // namespace
