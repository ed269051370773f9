/*
 * Works out page geometry and cursor lines as plain values, without drawing. ComputePageSetup
 * derives the page, extents and font height from either the window or the printer. Clicks are
 * mapped through the left margin of the display style, keys step from the current line, and both
 * return the current line for input they cannot use.
 */
#include "display/ViewLayout.h"

#include "display/DeviceCoord.h"

#include <algorithm>
#include <cmath>

namespace {

// The printed page keeps the proportions of the printable area; a printer
// that reports no area prints as on A4 portrait.
void PrintedArea(const PrinterCaps& caps, int& w, int& h)
{
    w = DeviceCoord(caps.horzSizeMm * 0.85);
    h = DeviceCoord(caps.vertSizeMm * 0.85);
    if (w <= 0 || h <= 0) {
        // 0.85 of A4's 210 by 297 mm; a positive w also keeps the caller's h / w defined.
        w = 178;
        h = 252;
    }
}

} // namespace

PageSetup ComputePageSetup(bool printing, const CRect& client, bool fixedSize, const PrinterCaps& printer,
                           int screenLogPixelsY)
{
    PageSetup s;
    s.printing = printing;
    s.page = fixedSize ? kFixedPage : client;
    // The printed font follows the height of the window on the screen.
    const int printerFont = s.page.Height() / 30 + 1;
    if (printing) {
        int w = 0;
        int h = 0;
        PrintedArea(printer, w, h);
        s.pageRatio = static_cast<double>(h) / w;
        s.windowExt = CSize(1600, DeviceCoord(s.pageRatio * 1600));
        s.viewportExt = CSize(DeviceCoord(printer.logPixelsX * static_cast<double>(w) / 25.4),
                              DeviceCoord(printer.logPixelsY * static_cast<double>(h) / 25.4));
        s.page = CRect(120, DeviceCoord(120 * s.pageRatio), 1720, DeviceCoord(1720 * s.pageRatio));
        // Taken from the screen page before it was replaced above: a height of 900 gives 31.
        s.fontHeight = printerFont;
    } else {
        // Nine points in pixels: 96 per inch gives -12.
        s.fontHeight = -DeviceCoord(std::round(9.0 * screenLogPixelsY / 72.0));
        s.pageRatio = s.page.Width() > 0 ? static_cast<double>(s.page.Height()) / s.page.Width() : 0.0;
    }
    return s;
}

bool PageTooSmall(const CRect& page) { return page.Width() < kMinPageWidth || page.Height() < kMinPageHeight; }

int PlotLeftMargin(int displayStyle)
{
    switch (displayStyle) {
    case 0: return 80;
    // Has to match the strip's left edge in VectorLayout, or clicks select a different line from
    // the one under the mouse.
    case 1:
    case 2: return 40;
    case 3:
    case 4: return kSourcePlotLeftMargin;
    case kInversionQualityPage: return 70;
    default: return 0;
    }
}

int CursorFromClick(int x, const CRect& client, int displayStyle, int lines, int current)
{
    const int margin = PlotLeftMargin(displayStyle);
    const int plotWidth = client.right - client.left - margin - kPlotRightMargin;
    if (plotWidth <= 0 || lines < 2)
        return current;
    const long long line = static_cast<long long>(x - client.left - margin) * (lines - 2) / plotWidth;
    return static_cast<int>(std::clamp<long long>(line, 0, lines - 2));
}

int CursorFromKey(UINT key, int lines, int current)
{
    int step = 0;
    switch (key) {
    case VK_LEFT: step = -1; break;
    case VK_RIGHT: step = 1; break;
    case VK_UP: step = 10; break;
    case VK_DOWN: step = -10; break;
    default: return current;
    }
    // std::clamp needs an upper bound not below the lower one.
    if (lines <= 0)
        return current;
    return std::clamp(current + step, 0, lines - 1);
}
