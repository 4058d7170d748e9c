// Level images: every format load_bitmap reads, and PNG; refused files end with the message.
#include <allegro.h>
#include <gtest/gtest.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "maps/track_map.h"
#include "support/allegro_env.h"

namespace {

const char *const FORMATS[] = {"pcx", "bmp", "tga", "png"};

// Allegro as the game has it when the command line is read: no colour depth or graphics mode
// chosen yet, and no display (so allegro_message writes to the standard output).
class LevelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("DISPLAY");
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        register_png_file_type();
        char tmpl[] = "/tmp/vurlo-levels-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string &name) const { return dir + "/" + name; }

    // An image of the given depth whose pixel (x, y) is value(x, y); saved by Allegro itself.
    std::string save(const std::string &name, int depth, int w, int h, const std::function<int(int, int)> &value)
    {
        BITMAP *b = create_bitmap_ex(depth, w, h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) putpixel(b, x, y, value(x, y));
        PALETTE pal;
        for (int i = 0; i < 256; i++) pal[i].r = pal[i].g = pal[i].b = static_cast<unsigned char>(i / 4);
        std::string file = path(name);
        EXPECT_EQ(save_bitmap(file.c_str(), b, pal), 0) << file;
        destroy_bitmap(b);
        return file;
    }

    std::string dir;
};

void load(const std::string &file)
{
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    load_level(name.data());
}

// The map as rows of '#' and '.', through the one lookup the game uses.
std::vector<std::string> rows_of_map()
{
    std::vector<std::string> rows;
    for (int r = 0; r < level_size; r++) {
        std::string s;
        for (int c = 0; c < TRACK_WIDTH; c++) s += map_cell(r, c) ? '#' : '.';
        rows.push_back(s);
    }
    return rows;
}

const std::vector<std::string> PATTERN = {"#.#.#.#.", ".#.#.#.#", "##....##", "........", "....#...",
                                          "########"};
bool pattern_floor(int x, int y) { return x < 8 && PATTERN[y % PATTERN.size()][x] == '#'; }

TEST_F(LevelFile, EightBitImagesInEveryFormat)
{
    for (const char *ext : FORMATS) {
        // Floor pixels take different palette indices, 1 and 255 among them: all are floor.
        std::string file = save(std::string("eight.") + ext, 8, 8, 12,
                                [](int x, int y) { return pattern_floor(x, y) ? 1 + (x * 37 + y * 91) % 255 : 0; });
        load(file);
        EXPECT_EQ(level_size, 12) << ext;
        EXPECT_EQ(map_rows, 12) << ext;
        std::vector<std::string> expected;
        for (int y = 0; y < 12; y++) expected.push_back(PATTERN[y % PATTERN.size()]);
        EXPECT_EQ(rows_of_map(), expected) << ext;
    }
}

TEST_F(LevelFile, IndicesOneAnd255AreTheSameFloor)
{
    for (const char *ext : FORMATS) {
        std::string file = save(std::string("ends.") + ext, 8, 8, 3, [](int x, int y) { return y == 0 ? 0 : (x % 2 ? 255 : 1); });
        load(file);
        EXPECT_EQ(rows_of_map(), (std::vector<std::string>{"........", "########", "########"})) << ext;
    }
}

TEST_F(LevelFile, KeepsTheFilesOwnValuesWhateverDepthIsSet)
{
    // Whatever colour depth and conversion are in force, a level is read as the file holds it.
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    std::string file = save("deep.pcx", 8, 8, 4, [](int x, int) { return x == 3 ? 0 : 200; });
    load(file);
    EXPECT_EQ(rows_of_map(), std::vector<std::string>(4, "###.####"));
    EXPECT_EQ(get_color_conversion(), COLORCONV_TOTAL);
}

TEST_F(LevelFile, OnlyTheFirstEightColumnsOfAWideImageCount)
{
    std::string file = save("wide.bmp", 8, 40, 5, [](int x, int y) { return x >= 8 ? 9 : (x == y ? 3 : 0); });
    load(file);
    EXPECT_EQ(rows_of_map(),
              (std::vector<std::string>{"#.......", ".#......", "..#.....", "...#....", "....#..."}));
}

TEST_F(LevelFile, ANarrowImageHasWaterInTheMissingColumns)
{
    for (const char *ext : FORMATS) {
        std::string file = save(std::string("narrow.") + ext, 8, 3, 4, [](int, int) { return 5; });
        load(file);
        EXPECT_EQ(rows_of_map(), std::vector<std::string>(4, "###.....")) << ext;
    }
}

TEST_F(LevelFile, TruecolourImagesHaveWaterWherePureBlack)
{
    for (int depth : {24, 32}) {
        for (const char *ext : FORMATS) {
            if (depth == 32 && std::string(ext) != "tga" && std::string(ext) != "png") continue;
            // Pure black is water; every other colour, however dark, is floor.
            const int colours[] = {makecol_depth(depth, 0, 0, 0), makecol_depth(depth, 0, 0, 8),
                                   makecol_depth(depth, 255, 255, 255), makecol_depth(depth, 8, 0, 0)};
            std::string file = save(std::string("true.") + ext, depth, 8, 4,
                                    [&](int x, int y) { return colours[(x + y) % 4]; });
            load(file);
            EXPECT_EQ(rows_of_map(), (std::vector<std::string>{".###.###", "###.###.", "##.###.#", "#.###.##"}))
                << ext << " " << depth;
        }
    }
}

TEST_F(LevelFile, TheTopRowIsRowZeroAndTheMapStaysAfterTheImage)
{
    std::string file = save("top.png", 8, 8, 30, [](int x, int y) { return (y == 0 && x == 0) || (y == 29 && x == 7); });
    load(file);
    const unsigned char *first = map;
    EXPECT_EQ(map_cell(0, 0), 1);
    EXPECT_EQ(map_cell(29, 7), 1);
    EXPECT_EQ(map_cell(30, 7), 0);
    // A second level gets a map of its own; the first stays intact.
    std::string other = save("other.png", 8, 8, 3, [](int, int) { return 0; });
    load(other);
    EXPECT_NE(map, first);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[29 * 8 + 7], 1);
    EXPECT_EQ(level_size, 3);
}

// ---- Files that are refused: the message with the file's name, exit code 0, never a crash ----

// What allegro_message writes goes to the standard output without a display; the death test
// reads the standard error, so the child joins the two.
#define EXPECT_REFUSED(file)                                                                    \
    EXPECT_EXIT(                                                                                \
        {                                                                                       \
            dup2(2, 1);                                                                         \
            load(file);                                                                         \
            std::fprintf(stderr, "accepted\n");                                                 \
            std::exit(3);                                                                       \
        },                                                                                      \
        ::testing::ExitedWithCode(0), testing_message(file))

std::string testing_message(const std::string &file)
{
    std::string quoted;
    for (char c : file) {
        if (std::string("\\.^$|()[]{}*+?").find(c) != std::string::npos) quoted += '\\';
        quoted += c;
    }
    return quoted + " is not a valid level file";
}

TEST_F(LevelFile, AMissingFileIsRefused)
{
    EXPECT_REFUSED(path("no-such-level.png"));
    EXPECT_REFUSED(path("no-such-level.pcx"));
}

TEST_F(LevelFile, AnImageOfTwoRowsIsRefused)
{
    for (const char *ext : FORMATS) EXPECT_REFUSED(save(std::string("short.") + ext, 8, 8, 2, [](int, int) { return 1; }));
}

TEST_F(LevelFile, AFormatNothingReadsIsRefused)
{
    std::string file = path("level.txt");
    std::ofstream(file) << "...#....\n";
    EXPECT_REFUSED(file);
    std::string empty = path("empty.png");
    std::ofstream{empty};
    EXPECT_REFUSED(empty);
}

std::vector<char> read_all(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::string &file, const std::vector<char> &bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(LevelFile, TruncatedFilesAreRefused)
{
    for (const char *ext : FORMATS) {
        for (int depth : {8, 24}) {
            std::string whole = save(std::string("whole.") + ext, depth, 8, 64,
                                     [depth](int x, int y) { return (x * 5 + y * 3) % 7 ? makecol_depth(depth, 90, 20, 200) - (depth == 8 ? 0 : x) : 0; });
            std::vector<char> bytes = read_all(whole);
            ASSERT_GT(bytes.size(), 40u) << ext;
            for (size_t keep : {size_t(0), size_t(5), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
                std::string cut = path("cut" + std::to_string(keep) + "." + ext);
                write_all(cut, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
                SCOPED_TRACE(cut);
                EXPECT_REFUSED(cut);
            }
        }
    }
}

TEST_F(LevelFile, CorruptedFilesAreRefused)
{
    for (const char *ext : FORMATS) {
        std::string whole = save(std::string("whole.") + ext, 8, 8, 64, [](int x, int y) { return (x + y) % 3; });
        std::vector<char> bytes = read_all(whole);
        // The header's first bytes, its sizes and its body, each spoilt in turn.
        for (size_t at : {size_t(0), size_t(2), size_t(4), size_t(8), size_t(12), size_t(18), size_t(22),
                          size_t(24), size_t(30), bytes.size() / 2}) {
            for (unsigned char value : {0x00, 0x7f, 0xff}) {
                std::vector<char> spoilt = bytes;
                for (size_t i = at; i < at + 4 && i < spoilt.size(); i++) spoilt[i] = static_cast<char>(value);
                std::string bad = path("bad" + std::to_string(at) + "-" + std::to_string(value) + "." + ext);
                write_all(bad, spoilt);
                SCOPED_TRACE(bad);
                // A spoilt byte may leave a readable image (a changed pixel, say); what must
                // never happen is a crash, or a map other than the image's own size.
                EXPECT_EXIT(
                    {
                        dup2(2, 1);
                        load(bad);
                        bool sane = level_size >= 3 && level_size == map_rows;
                        std::exit(sane ? 0 : 4);
                    },
                    ::testing::ExitedWithCode(0), "");
            }
        }
    }
}

}  // namespace
