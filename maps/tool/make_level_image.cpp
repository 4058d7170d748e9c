// Turns a level written as text into a level image, as an author's image editor would save it.
//
//   make_level_image LEVEL.txt IMAGE.(png|pcx|bmp|tga)
//
// One line a row, the top line row 0; '#' is floor (palette index 1), '.' water (index 0).
// Lines starting with ';' and blank lines are notes. The image is as wide as the longest row.
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_level_image LEVEL.txt IMAGE.png\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> rows;
    std::string line;
    int number = 0;
    size_t width = 0;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.find_first_not_of("#.") != std::string::npos) {
            std::fprintf(stderr, "%s:%d: a row is made of '#' and '.'\n", argv[1], number);
            return 1;
        }
        rows.push_back(line);
        if (line.size() > width) width = line.size();
    }
    if (rows.empty()) {
        std::fprintf(stderr, "%s: no rows\n", argv[1]);
        return 1;
    }

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    register_png_file_type();
    BITMAP *image = create_bitmap_ex(8, static_cast<int>(width), static_cast<int>(rows.size()));
    clear_to_color(image, 0);
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++)
            if (rows[y][x] == '#') image->line[y][x] = 1;

    // Water dark blue, floor light grey, the rest black: only the indices matter to the game.
    PALETTE palette;
    for (int i = 0; i < 256; i++) palette[i].r = palette[i].g = palette[i].b = 0;
    palette[0].b = 32;
    palette[1].r = palette[1].g = palette[1].b = 50;
    int failed = save_bitmap(argv[2], image, palette);
    destroy_bitmap(image);
    if (failed) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
