/*
 * Checks the loaded game data before use and turns the first problem it finds into a fatal-error
 * message. The object count is tested first, then each ball frame in order, then the remaining
 * objects in a fixed list. Three small checkers test a bitmap's kind, colour depth and least size,
 * a palette's kind, and a music module's kind.
 */
#include "shell/data_check.h"

#include <cstdio>

#include "shell/data_objects.h"

namespace {

std::string object_fault(int index, const char *what)
{
    char text[160];
    std::snprintf(text, sizeof text, "Fatal error : vurlo.dat object %d %s", index, what);
    return text;
}

}  // namespace

std::string check_game_data(const DATAFILE *data)
{
    int count = 0;
    while (data[count].type != DAT_END) count++;
    // Objects are found by fixed index, so a short file fails at once. The first absent index
    // equals the count: a file of 40 objects reports object 40 missing.
    if (count < DATA_OBJECT_COUNT) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Fatal error : vurlo.dat holds %d objects, object %d is missing", count, count);
        return text;
    }

    auto bitmap = [&](int i, int min_w, int min_h) -> std::string {
        if (data[i].type != DAT_BITMAP || !data[i].dat) return object_fault(i, "is not a picture");
        const BITMAP *b = static_cast<const BITMAP *>(data[i].dat);
        if (bitmap_color_depth(const_cast<BITMAP *>(b)) != 8) return object_fault(i, "is not an 8-bit picture");
        if (b->w < min_w || b->h < min_h) {
            char what[80];
            std::snprintf(what, sizeof what, "is %dx%d, smaller than %dx%d", b->w, b->h, min_w, min_h);
            return object_fault(i, what);
        }
        return "";
    };
    auto palette = [&](int i) -> std::string {
        if (data[i].type != DAT_PALETTE || !data[i].dat) return object_fault(i, "is not a palette");
        return "";
    };
    auto music = [&](int i) -> std::string {
        if (data[i].type != DAT_XM || !data[i].dat) return object_fault(i, "is not an XM module");
        return "";
    };

    // Frame 0 is checked first, so ball0 is set before any later frame is compared against it.
    const BITMAP *ball0 = nullptr;
    for (int i = BALL_FIRST_FRAME; i < BALL_FRAME_COUNT; i++) {
        std::string fault = bitmap(i, 1, 1);
        if (!fault.empty()) return fault;
        const BITMAP *b = static_cast<const BITMAP *>(data[i].dat);
        if (i == 0) ball0 = b;
        // The ball is erased with a rectangle the size of frame 0.
        else if (b->w > ball0->w || b->h > ball0->h)
            return object_fault(i, "is larger than the first ball frame");
    }
    // Every entry is evaluated when the array is built, and the loop below returns the first fault
    // in the order listed.
    const std::string faults[] = {
        bitmap(FOND_BMP, 640, 463),  // shown from row 17: its rows 0 to 462 are seen
        music(CLOSING_MUSIC),
        bitmap(GLASS_BMP, 1, 1),
        palette(GAME_PAL),
        music(TITLE_MUSIC),
        music(GAME_MUSIC),
        bitmap(FLOOR_BMP, 1, 1),
        bitmap(TITLE_BMP, 640, 480),
        palette(TITLE_PAL),
        bitmap(BANNER_BMP, 446, 152),
        palette(CLOSING_PAL),
    };
    for (const std::string &fault : faults)
        if (!fault.empty()) return fault;
    return "";
}
