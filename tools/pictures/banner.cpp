/*
 * Paints the closing banner in full colour at 4x4 supersampling, then quantizes it to the closing
 * palette with every entry allowed. Each sample is tested against the bowed band before the
 * notched tails, so the band covers the tails where they overlap, and samples in neither stay
 * black. Lettering and sparkles are laid on before quantizing, and any pixel still black
 * afterwards is forced to index 0.
 */
#include "banner.h"

#include <cmath>

#include "canvas.h"
#include "lettering.h"
#include "title.h"

namespace {

// The ribbon: a band across the middle, and two tails behind it, lower down, with notched ends.
const int band_left = 52, band_right = BANNER_W - 52, band_top = 26, band_bottom = 112;
const int tail_drop = 22, tail_in = 34, notch = 16;
const rgb ribbon_top = {60, 14, 10}, ribbon_bottom = {30, 4, 6};
const rgb tail_top = {36, 6, 6}, tail_bottom = {18, 2, 4};
const rgb trim = {63, 50, 16};  // gold thread along the band's edges

// Tails span rows 48 to 134 (band_top and band_bottom dropped by tail_drop) and columns 4 to
// band_left + tail_in. A V notch is cut into the outer end: x must exceed 20 on the middle row (y
// = 91), and the notch shrinks to nothing at the top and bottom rows.
bool in_tail(float x, float y)
{
    // Left tail; the right one is its mirror image.
    if (x > BANNER_W / 2.0f) x = BANNER_W - x;
    float top = band_top + tail_drop, bottom = band_bottom + tail_drop;
    if (y < top || y > bottom || x > band_left + tail_in || x < 4) return false;
    float mid = (top + bottom) / 2;
    return x - 4 > notch * (1.0f - std::fabs(y - mid) / ((bottom - top) / 2));
}

bool in_band(float x, float y)
{
    // The band bows gently: its middle sits a few pixels higher than its ends.
    float bow = 6.0f * std::cos((x - BANNER_W / 2.0f) / (BANNER_W / 2.0f) * 1.5708f);
    return x >= band_left && x <= band_right && y >= band_top - bow && y <= band_bottom - bow;
}

}  // namespace

BITMAP *make_banner(const RGB *closing_pal)
{
    canvas c(BANNER_W, BANNER_H);
    const int ss = 4;
    for (int y = 0; y < BANNER_H; y++)
        for (int x = 0; x < BANNER_W; x++) {
            rgb sum = {0, 0, 0};
            for (int j = 0; j < ss; j++)
                for (int i = 0; i < ss; i++) {
                    float sx = x + (i + 0.5f) / ss, sy = y + (j + 0.5f) / ss;
                    // This is the same bow as in_band, so t below is 0 on the band's own top edge
                    // and 1 on its bottom edge at every column.
                    float bow = 6.0f * std::cos((sx - BANNER_W / 2.0f) / (BANNER_W / 2.0f) * 1.5708f);
                    if (in_band(sx, sy)) {
                        float t = (sy - (band_top - bow)) / (band_bottom - band_top);
                        rgb p = mix(ribbon_top, ribbon_bottom, t);
                        // The outer 6% on each side (about 5 of the band's 86 rows) is gold trim,
                        // dimmer along the bottom, and the next 4% is darkened to 0.6.
                        if (t < 0.06f || t > 0.94f) p = trim * (t < 0.5f ? 1.0f : 0.7f);
                        else if (t < 0.10f || t > 0.90f) p = p * 0.6f;
                        sum = sum + p;
                    } else if (in_tail(sx, sy)) {
                        float t = (sy - band_top - tail_drop) / (band_bottom - band_top);
                        sum = sum + mix(tail_top, tail_bottom, t);
                    }
                }
            // Dividing by all 16 samples, black ones included, weights each edge pixel's colour by
            // coverage.
            c.at(x, y) = sum * (1.0f / (ss * ss));
        }

    mask words = set_text("THANK YOU!", 38, 0.12f, 2, 10);
    letter_style st;
    st.outline = 3.0f;
    st.extrude = 6;
    st.extrude_near = {40, 22, 4};
    st.extrude_far = {14, 6, 2};
    st.outline_colour = {8, 2, 2};
    st.face_top = {63, 63, 48};
    st.face_mid = {63, 50, 14};
    st.face_low = {54, 30, 4};
    st.face_bottom = {63, 50, 18};
    st.shadow = 0.5f;
    lay_letters(c, words, BANNER_W / 2 - words.w / 2 - 2, (band_top + band_bottom) / 2 - words.h / 2 - 8, st);

    // A few four-pointed sparkles in the black around the ribbon.
    const float sparkles[][3] = {{24, 18, 9}, {420, 14, 8}, {30, 140, 6}, {414, 138, 7}, {223, 140, 5}};
    for (const auto &s : sparkles)
        for (int y = int(s[1] - s[2]); y <= int(s[1] + s[2]); y++)
            for (int x = int(s[0] - s[2]); x <= int(s[0] + s[2]); x++) {
                float dx = std::fabs(x + 0.5f - s[0]), dy = std::fabs(y + 0.5f - s[1]);
                // Brightness falls with dx * dy as well as with distance, so light stays along the
                // axes: for the radius 9 sparkle it reaches zero about 6.3 pixels out along an
                // axis but only about 2.1 out on a diagonal.
                float a = clamp01(1.2f - (dx * dy * 1.5f + (dx + dy) * 0.9f) / s[2]);
                c.blend(x, y, {63, 58, 36}, a);
            }

    static const colour_match match(closing_pal, std::vector<bool>(256, true));
    BITMAP *bmp = quantize(c, match, 2.5f);
    // Bare black stays colour 0, the colour the fly-over clears its picture to.
    for (int y = 0; y < BANNER_H; y++)
        for (int x = 0; x < BANNER_W; x++) {
            rgb p = c.at(x, y);
            // Dithering can send near-black to some other dark index, and this puts it back to 0.
            if (p.r + p.g + p.b < 0.5f) bmp->line[y][x] = 0;
        }
    return bmp;
}
