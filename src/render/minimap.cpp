#include "render/minimap.h"

#include "maps/track_map.h"
#include "render/camera.h"
#include "shell/game_state.h"

namespace {

constexpr int PANEL_LEFT = 576;
constexpr int PANEL_TOP = 40;
constexpr int PANEL_BOTTOM = 240;
constexpr int BALL_BAND_BOTTOM = 208;  // lowest screen row of the ball's row
constexpr int CELL = 8;                // pixels per cell, both ways
constexpr int FLOOR_LEVEL = 125;
constexpr int WATER_LEVEL = 200;

// Track row shown on screen row y: rows farther along are higher up, 8 pixels each.
int panel_row(int y) { return ymap + ((BALL_BAND_BOTTOM - y) >> 3); }

}  // namespace

void draw_map(BITMAP *bmp)
{
    // The shading of each cell of the row in hand, fetched once per 8-pixel band.
    const unsigned char *shade[TRACK_WIDTH];
    int shaded_row = 0;
    bool have_row = false;

    for (int y = PANEL_BOTTOM; y >= PANEL_TOP; y--) {
        int r = panel_row(y);
        if (!have_row || r != shaded_row) {
            for (int c = 0; c < TRACK_WIDTH; c++)
                shade[c] = color_map->data[map_cell(r, c) != 0 ? FLOOR_LEVEL : WATER_LEVEL];
            shaded_row = r;
            have_row = true;
        }
        // The panel shows the background 17 rows further down than the play screen does.
        const unsigned char *src = fond->line[y + FOND_TOP] + PANEL_LEFT;
        unsigned char *dst = bmp->line[y] + PANEL_LEFT;
        for (int c = 0; c < TRACK_WIDTH; c++) {
            const unsigned char *lut = shade[c];
            for (int i = 0; i < CELL; i++) dst[i] = lut[src[i]];
            src += CELL;
            dst += CELL;
        }
    }

    hline(bmp, PANEL_LEFT, BALL_BAND_BOTTOM, 640, 0);
    hline(bmp, PANEL_LEFT, BALL_BAND_BOTTOM - CELL, 640, 0);
    rect(bmp, PANEL_LEFT, PANEL_TOP, 640, PANEL_BOTTOM, 0);
}
