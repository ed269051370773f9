// Page set-up and cursor arithmetic of the analysis view, as plain
// functions of numbers so they are tested without windows.
#pragma once

#include "afx/types.h"

// The fixed page that the bitmap file is drawn on.
constexpr CRect kFixedPage(0, 0, 1280, 800);

// What a display style sets up before it draws.
struct PageSetup {
    bool printing = false;
    CRect page;             // logical units
    int fontHeight = 0;     // font height argument (negative: character height)
    double pageRatio = 0.0; // page height / page width
    CSize windowExt;        // printing only: the anisotropic mapping
    CSize viewportExt;
};

// Printer capabilities the printed page depends on.
struct PrinterCaps {
    int horzSizeMm = 0;
    int vertSizeMm = 0;
    int logPixelsX = 0;
    int logPixelsY = 0;
};

// client: the view's client rectangle; fixedSize: draw on kFixedPage;
// screenLogPixelsY: dots per inch of the screen (screen font size).
PageSetup ComputePageSetup(bool printing, const CRect& client, bool fixedSize, const PrinterCaps& printer,
                           int screenLogPixelsY);

// What the view shows in place of display styles 0 to 4 when its
// inversion-quality command is on.
constexpr int kInversionQualityPage = 5;
// Below this size a window page has no room for the plots (their margins
// would cross and the panels turn inside out), so the view shows a note.
constexpr int kMinPageWidth = 300;
constexpr int kMinPageHeight = 260;
bool PageTooSmall(const CRect& page);

// Left margin of the plot area of a display style, in pixels (0 for a style
// that has none). The source styles' margin holds their level values.
constexpr int kSourcePlotLeftMargin = 40;
int PlotLeftMargin(int displayStyle);
constexpr int kPlotRightMargin = 120;

// The cursor line for a click at client x; the current line when the click
// has no meaningful line (no plot width, fewer than two lines).
int CursorFromClick(int x, const CRect& client, int displayStyle, int lines, int current);
// The cursor line after an arrow key; other keys, and no lines, leave it.
int CursorFromKey(UINT key, int lines, int current);
