// The pieces every display style of the analysis view draws with: graph
// colours and pens, level curves, the frequency axis,
// the bar chart of levels at the cursor line, the logo, the printed footer,
// the series labels and page title, and the page context (selected
// response, component mode) read from the view's own control panel. Everything draws through CDC only, so screen,
// paper and bitmap export share one path. The arithmetic of the scales is in
// display/Scales.h.
#pragma once

#include "BilingualText.h"
#include "afx/gdi.h"
#include "afx/string.h"
#include "display/DeviceCoord.h"
#include "display/Scales.h"
#include "shell/HostApp.h"

#include <ctime>
#include <vector>

class CTULOView;

// ---- colours, pens and brushes -------------------------------------------------

// Indices into CTULOView::m_crColor (graph colour n is index n - 1).
enum GraphColourIndex : int {
    kPageColour = 0,    // page background on screen
    kPlotColour = 1,    // fill of plot frames on screen
    kTargetColour = 2,  // target level; first classic series colour
    kGridColour = 3,    // grid lines, tick marks
    kTextColour = 4,    // text
    kTotalColour = 5,   // total sum, cursor
    kSeries2Colour = 6, // second classic series colour
    kBarColour = 7,     // fourth classic series colour; bar fill
    kFrameColour = 8,   // third classic series colour; frames
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// How series j is drawn: the host's path colours in turn, leaving out any
// that is the target's or the total's colour, so that no series is taken
// for either; after each round of them the next line style (solid, dashed,
// dotted, dash-dotted, dash-dot-dotted). With the classic palette (or no
// usable path colour) graph colours 3, 7, 9, 8 in turn, all solid.
struct SeriesLook {
    COLORREF colour = 0;
    int penStyle = PS_SOLID;
};
SeriesLook SeriesLookOf(const CTULOView& view, int j);
// Its colour, kept also when printing in black (readout texts).
COLORREF SeriesColour(const CTULOView& view, int j);
// Graph colour 5 on screen and in export, black on paper.
COLORREF PageTextColour(const CTULOView& view, const CDC* pDC);
// Whether a drawing on this DC takes the black pens of a monochrome page:
// printing (or the report) while the host's "Print in Black" is on.
bool DrawsInBlack(const CTULOView& view, const CDC* pDC);

// The pens and brushes of one drawing. On paper they keep the screen's
// colours (the plot is white there, and the cursor dashed, since dots
// vanish on paper); printing in black every pen is black and solid. They
// are deleted with the object, so a style keeps one on its stack for the
// length of its drawing; restore the DC's previous pen and brush
// (CSelectGuard) before this goes.
struct GraphPens {
    GraphPens(const CTULOView& view, const CDC* pDC);

    CPen grid;   // solid 1, colour 4
    CPen target; // solid 2, colour 3
    CPen total;  // solid 2, colour 6
    CPen frame;  // solid 0, colour 9
    CPen cursor; // width 1, colour 6: dotted on screen, dashed on paper
    CBrush plot; // colour 2, white on paper
    CBrush bar;  // colour 8, also on paper

    // In the series' look, width 0 (one device pixel); on paper in colour
    // width 1.
    CPen& Series(int j) { return m_series[((j % kMaxPaths) + kMaxPaths) % kMaxPaths]; }

private:
    CPen m_series[kMaxPaths];
};

// ---- what a page shows ------------------------------------------------------------

// The control panel state a drawing reads: the selected response item r, its
// point number n (the integer that starts the item's text, "%d (%s)"), the
// component switch, and the language.
struct PageContext {
    int r = 0;
    int n = 1;
    bool componentMode = false;
    bool english = false;
};

// Read from the panel of the view's own frame (or, while a report is drawn,
// the report's page). Without a panel or selection it is item 0, point 1,
// paths, and the host's language.
PageContext ReadPageContext(const CTULOView& view);

// Rows of the selected response [r]: measured power T, synthesised total S.
const double* TargetRow(const CTULOView& view, const PageContext& page);
const double* TotalRow(const CTULOView& view, const PageContext& page);
// Rows [j][r] of series j: path contributions, or component contributions in
// component mode. Null when the array does not exist.
const double* SeriesPowerRow(const CTULOView& view, const PageContext& page, int j);
const double* SeriesReRow(const CTULOView& view, const PageContext& page, int j);
const double* SeriesImRow(const CTULOView& view, const PageContext& page, int j);
// A series is drawn when component mode is on or its path has an FRF at the
// selected response point.
bool SeriesShown(const CTULOView& view, const PageContext& page, int j);
// The number of series: the host's path count.
int SeriesCount(const CTULOView& view);

// The largest of T, S and every series power (shown or not) over lines
// firstLine .. lastLine, starting from 0; 0 for an empty range.
double LargestPageValue(const CTULOView& view, const PageContext& page, int firstLine, int lastLine);

// The name of the selected response point, marked " (validation)" /
// "（验证）" when the last computation held it out of the identification.
CString TargetName(const CTULOView& view, const PageContext& page);
// "Exact least squares", "Tikhonov, α = A", "Truncated SVD, τ = T" and
// their Chinese texts.
struct TpaInversion;
CString InversionMethodText(const TpaInversion& inversion, bool english);
// The same texts every style labels its series with.
CString TargetLabel(const CTULOView& view, const PageContext& page);        // "Target %s" / "目标 %s"
CString TotalLabel(const PageContext& page);                                // "Total sum" / "合成"
CString SeriesLabel(const CTULOView& view, const PageContext& page, int j); // "Path %s" / "Component %d"
// The same with other texts: a component's takes its number, a path's its name.
CString SeriesLabel(const CTULOView& view, const PageContext& page, int j, const BilingualText& componentText,
                    const BilingualText& pathText);
// "TPA of Target %s" / "目标%s的传递路径分析": the page title of styles 0 to 2.
CString FormatTpaTitle(const CTULOView& view, const PageContext& page);

// The last step of every drawing: the readout and path list of the view's
// own panel for the cursor line (not for a report's pages).
void RefreshCursorReadout(CTULOView& view);

// ---- fitting texts into their room -------------------------------------------------

// The text when it is at most maxWidth wide in the current font; otherwise
// its middle replaced by an ellipsis, keeping as much of both ends as fits
// ("Engine…left"), so names that differ at either end stay apart. Empty
// when not even the ellipsis fits.
CString ElideMiddle(const CDC* pDC, const CString& text, int maxWidth);

// The height of a line of text in the current font, in logical units.
int TextLineHeight(const CDC* pDC);

// The horizontal room of a page's texts: the page itself on screen and in a
// file; on paper the printable sheet less a margin, since the printed page
// rectangle leaves a strip of the sheet free on each side.
struct TextRoom {
    int left = 0;
    int right = 0;
};
TextRoom PageTextRoom(const CDC* pDC, const CRect& page);

// A readout column: rows at offsets from its top that are laid out 15 units
// apart for the screen font. On paper the font follows the window's height
// and is mostly taller than that; the offsets are then spread by the
// ratio, so no row overprints the next. Each row is elided to the room
// right of the column. A row that would cross the text the axis writes at
// axisRowTop ("(Hz)" at the panel's bottom right corner) goes below it, and
// the rows after it follow.
class ReadoutColumn {
public:
    ReadoutColumn(CDC* pDC, const CRect& page, int x, int top, int axisRowTop);
    void Write(int offset, const CString& text, COLORREF colour);
    // The bottom of the lowest row written so far (the top before any).
    int Bottom() const { return m_bottom; }
    // Whether a row at this offset ends above the axis's text, in its place.
    bool FitsAboveAxisRow(int offset) const;

private:
    CDC* m_pDC;
    int m_x;
    int m_top;
    double m_spread;
    int m_width;
    int m_lineHeight;
    int m_axisRowTop;
    int m_shift = 0;
    int m_bottom;
};

// The y of a text that should sit at y but must stay clear of a row of
// text whose top is rowTop: y, or just below that row when the font is
// too tall for the gap (on paper).
int ClearOfRowAbove(const CDC* pDC, int y, int rowTop);
// Likewise for a row of text below whose top is rowTop: y, or just above it.
int ClearOfRowBelow(const CDC* pDC, int y, int rowTop);

// ---- levels -------------------------------------------------------------------------

// One polyline through lines 1 .. X - 2 at their level positions, in the
// current pen; nothing for fewer than two points or a missing row.
void DrawLevelCurve(CDC* pDC, const double* values, int X, int L, int R, int base, double lo, double K);

// ---- frequency axis -------------------------------------------------------------------

// Panel layout (styles 1 to 4): labels at B + 1, "(Hz)" at (R, B + 1); at each
// label x other than L and R - 1 a tick from (x, topTickFrom) to
// (x, topTickTo) and one from (x, bottomTickFrom) to (x, bottomTickTo); minor
// lines i = 1 .. minorLines from (x, minorTop) to (x, minorBottom).
// Strip layout (style 0): "(Hz)" and labels at B + 16 through DrawUnitText,
// ticks from (x, B - 1) to (x, B + 14) at every label, edges included, no
// minor lines.
struct FrequencyAxisLayout {
    enum Kind { Panel, Strip } kind = Panel;
    int topTickFrom = 0, topTickTo = 0;
    int bottomTickFrom = 0, bottomTickTo = 0;
    int minorLines = 20;
    int minorTop = 0, minorBottom = 0;

    static FrequencyAxisLayout MakeStrip();
    static FrequencyAxisLayout MakePanel(int topTickFrom, int topTickTo, int bottomTickFrom, int bottomTickTo,
                                         int minorLines, int minorTop, int minorBottom);
};

// Labels, tick marks and minor lines in the current pen and text colour; a
// label that would run past R is moved left to end at R.
void DrawFrequencyAxis(CDC* pDC, int L, int R, int B, double fLo, double fHi, const FrequencyAxisLayout& layout);
// ---- bar chart, logo, footer -------------------------------------------------------------

// Levels at the cursor line in (BL, BT, BR, BB): range label above, frame,
// seven level ticks from BL + tickInset, one slot each for the target, the
// total sum and every series (bars of shown series only, labels always).
// Sets the text colour to graph colour 5, also on paper; leaves the DC's pen
// and brush as it found them.
void DrawCursorBarChart(CDC* pDC, const CTULOView& view, const PageContext& page, GraphPens& pens, int BL, int BT,
                        int BR, int BB, int tickInset);
// The top-quarter chart rectangle styles 0 and 1 use for the page (L0, T0, R0, B0).
CRect TopQuarterChartRect(const CRect& page);

// The suite's icon (a host resource) at its natural size; a missing icon
// draws nothing.
constexpr UINT kLogoIconId = 996;
void DrawLogoIcon(CDC* pDC, int x, int y);
// The icon, unless a long readout column reaches down to it: the numbers
// matter more than the logo.
void DrawLogoIconClearOf(CDC* pDC, int x, int y, const ReadoutColumn& column);

// "Date: Y-m-d     Time: X" / "日期：Y-m-d      时间：X" of a local time.
CString FormatFooterDateLine(const std::tm& local, bool english);
// The date/time line at (x, yDate) and the product line at (x, yProduct),
// in the current text colour, the product line one of the DisplayTexts
// kProduct... entries. Only drawn when printing. The lower line moves down
// when the font is taller than the gap between them.
void DrawPrintFooter(CDC* pDC, int x, int yDate, int yProduct, const BilingualText& product, bool english);
