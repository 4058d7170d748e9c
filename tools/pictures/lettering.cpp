/*
 * Turns text into a coverage mask through FreeType and thickens masks for outlines. set_text sizes
 * the font from a trial at 100 pixels and shears it. It renders each character into its own copy
 * while tracking the ink box around the baseline, frees FreeType, and then copies every glyph into
 * one padded mask. Any FreeType failure ends the program through check.
 */
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void check(FT_Error e, const char *what)
{
    if (e) {
        std::fprintf(stderr, "vurlo_pictures: FreeType failed to %s (%d)\n", what, e);
        std::exit(1);
    }
}

}  // namespace

mask set_text(const std::string &text, int cap_height, float slant, int spacing, int pad)
{
    FT_Library lib;
    FT_Face face;
    check(FT_Init_FreeType(&lib), "start");
    check(FT_New_Face(lib, VURLO_LETTER_FONT, 0, &face), "open " VURLO_LETTER_FONT);
    // Size the face so that a capital H is cap_height pixels tall.
    check(FT_Set_Pixel_Sizes(face, 0, 100), "size the font");
    check(FT_Load_Char(face, 'H', FT_LOAD_DEFAULT), "load H");
    // Glyph metrics are in 26.6 fixed point. If H is 73 pixels tall at size 100, a cap height of
    // 38 asks for size 52.
    float h100 = face->glyph->metrics.height / 64.0f;
    check(FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::lround(100.0f * cap_height / h100))), "size the font");
    // This is a 16.16 matrix whose xy term moves x by slant per unit of y; a slant of 0.12 gives
    // 7864.
    FT_Matrix shear = {0x10000, FT_Fixed(std::lround(slant * 0x10000)), 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);

    struct glyph {
        int x, top, w, h;
        std::vector<unsigned char> bits;
    };
    std::vector<glyph> glyphs;
    int pen = 0, top = 0, bottom = 0, left = 0, right = 0;
    for (char ch : text) {
        check(FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER), "draw a letter");
        FT_GlyphSlot g = face->glyph;
        glyph gl{pen + g->bitmap_left, g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), {}};
        for (int y = 0; y < gl.h; y++)
            for (int x = 0; x < gl.w; x++) gl.bits.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
        // Blank glyphs such as spaces leave the ink box alone but still advance the pen.
        if (gl.w > 0) {
            top = std::max(top, gl.top);
            bottom = std::max(bottom, gl.h - gl.top);
            left = std::min(left, gl.x);
            right = std::max(right, gl.x + gl.w);
        }
        glyphs.push_back(std::move(gl));
        pen += int(g->advance.x >> 6) + spacing;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    mask m;
    m.w = right - left + 2 * pad;
    m.h = top + bottom + 2 * pad;
    m.a.assign(size_t(m.w) * m.h, 0.0f);
    for (const glyph &gl : glyphs)
        for (int y = 0; y < gl.h; y++)
            for (int x = 0; x < gl.w; x++) {
                int mx = gl.x - left + pad + x, my = top - gl.top + pad + y;
                float &v = m.a[size_t(my) * m.w + mx];
                // Taking the maximum rather than the sum keeps overlapping slanted letters from
                // brightening.
                v = std::max(v, gl.bits[size_t(y) * gl.w + x] / 255.0f);
            }
    return m;
}

mask grow(const mask &m, float radius)
{
    mask out = m;
    // For example, radius 3 gives a 4-pixel window, where the pen is full out to distance 2.5 and
    // zero from 3.5. The mask keeps its size, so any growth past its edge is lost.
    int r = int(std::ceil(radius)) + 1;
    for (int y = 0; y < m.h; y++)
        for (int x = 0; x < m.w; x++) {
            float best = 0;
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++) {
                    float a = m.at(x + dx, y + dy);
                    // The pen never exceeds 1, so a sample no brighter than best cannot raise it.
                    if (a <= best) continue;
                    // A soft round pen: full inside the radius, fading over one pixel.
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    float pen = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, a * pen);
                }
            out.a[size_t(y) * m.w + x] = best;
        }
    return out;
}
