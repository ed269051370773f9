// The colours of a project: the 0x00BBGGRR layout the module draws with,
// and the default palette of paths and components, which the host's
// contract hands on.
#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR, the layout of the module's COLORREF.
using ProjectColor = std::uint32_t;
constexpr ProjectColor ProjectRgb(int r, int g, int b)
{
    return static_cast<ProjectColor>(r & 0xFF) | static_cast<ProjectColor>(g & 0xFF) << 8 |
           static_cast<ProjectColor>(b & 0xFF) << 16;
}
constexpr int RedOf(ProjectColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ProjectColor c) { return static_cast<int>(c >> 8 & 0xFF); }
constexpr int BlueOf(ProjectColor c) { return static_cast<int>(c >> 16 & 0xFF); }

// The distinct palette of paths and components: easy to tell apart, also
// for the colour-blind, in the order paths take them.
inline constexpr ProjectColor kProjectDefaultPathColors[] = {
    ProjectRgb(0x00, 0x72, 0xB2), // blue
    ProjectRgb(0xE6, 0x9F, 0x00), // orange
    ProjectRgb(0x00, 0x9E, 0x73), // bluish green
    ProjectRgb(0xCC, 0x79, 0xA7), // reddish purple
    ProjectRgb(0x56, 0xB4, 0xE9), // sky blue
    ProjectRgb(0xD5, 0x5E, 0x00), // vermillion
    ProjectRgb(0x33, 0x22, 0x88), // indigo
    ProjectRgb(0xCC, 0xBB, 0x44), // olive yellow
    ProjectRgb(0x88, 0x22, 0x55), // wine
    ProjectRgb(0x11, 0x77, 0x33), // dark green
    ProjectRgb(0x8C, 0x51, 0x0A), // brown
    ProjectRgb(0xAA, 0x44, 0x99), // purple
};
