// Measures of how palette colours look: WCAG relative luminance and contrast, CIE lightness.
#pragma once
#include <allegro.h>

#include <algorithm>
#include <cmath>

// Relative luminance (WCAG 2) of a palette colour; components 0..63 are shown scaled to 0..255.
inline double relative_luminance(const RGB &c)
{
    auto lin = [](int v6) {
        double c8 = (v6 * 255.0 / 63.0) / 255.0;
        return c8 <= 0.03928 ? c8 / 12.92 : std::pow((c8 + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// WCAG contrast ratio, 1 (none) to 21 (black on white).
inline double contrast_ratio(const RGB &a, const RGB &b)
{
    double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE L*, 0 (black) to 100 (white): steps of equal size look equal to the eye.
inline double lightness(const RGB &c)
{
    double y = relative_luminance(c);
    return y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y;
}
