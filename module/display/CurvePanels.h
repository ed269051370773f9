// Pieces the curve styles (Spectrum, Vector Graph, Source Force, Source
// Decomposition) have in common beyond the shared drawing elements: the
// cursor line, the level grid, the readout texts, guarded reads of the
// workspace at the cursor line and the whole page of the two source styles.
#pragma once

#include "display/DrawCommon.h"

#include <functional>
#include <vector>

class CTULOView;

// The largest value of rows[0 .. count - 1] over lines first .. last,
// starting from 0 (missing rows count as 0).
double LargestRowsValue(double* const* rows, int count, int first, int last);

// Text at (x, y) in the given colour; the colour stays set.
void WriteText(CDC* pDC, int x, int y, const CString& text, COLORREF colour);
// The page's title above the plots of the spectrum and vector graph pages.
void WriteTpaTitle(CDC* pDC, const CTULOView& view, const PageContext& page, const CRect& area, COLORREF colour);

// "Target: %s" / "目标:　%s": the target's row of a readout column.
CString TargetReadoutLabel(const CTULOView& view, const PageContext& page);
// "%.2fdB(%s)" of a power and its unit, as a readout column shows a level.
CString LevelReadoutText(double power, const CString& unit);

// ---- the series of a readout column -------------------------------------------------------

// Which series a readout column lists and in which slots.
struct ReadoutLegend {
    std::vector<int> series; // in the order written
    std::vector<int> slots;  // the slot of each
    int more = 0;            // shown series not listed, counted in the slot after the last
};
// While all `levels.size()` slots fit, every shown series j in slot j (a
// hidden one leaves its slot empty). Otherwise the shown series with the
// highest levels at the cursor, highest first, in consecutive slots: as
// many as fit, the last slot saying how many more there are.
ReadoutLegend PlanReadoutLegend(const std::vector<double>& levels, const std::vector<bool>& shown, int fittingSlots);
// The rows of one series at a column offset.
using SeriesRowsWriter = std::function<void(int series, int offset)>;
// Writes the series rows of a column: slot s at offset first + s step, its
// last row lastRow below that, every row above the axis's text; "+ M more"
// in the page text colour where not all fit.
void WriteReadoutLegend(ReadoutColumn& column, const PageContext& page, COLORREF textColour,
                        const std::vector<double>& levels, const std::vector<bool>& shown, int first, int step,
                        int lastRow, const SeriesRowsWriter& writeRows);

// The first rows of the readout column of the spectrum panel and the
// vector graph's strip: line number, frequency and speed at the cursor.
void WriteCursorLineHeader(ReadoutColumn& column, const CTULOView& view, COLORREF colour);

// Seven horizontal grid lines inside a panel from L to R, at eighths of
// T .. areaBottom, in the current pen.
void DrawLevelGrid(CDC* pDC, int L, int T, int R, int areaBottom);

// ---- the bar chart's labels -------------------------------------------------------------

// The label of one slot of the cursor bar chart and the width it may take:
// up to just short of the next label (the slots after it may have none).
struct BarLabel {
    CString text;
    int room = 0;
};
// The labels of the target's, the total sum's and every series' slot, the
// slots slotWidth wide: the full labels while a slot holds a few
// characters; otherwise "T", "Σ" (narrow in both languages) and the series
// numbers, every k-th number where even they would run into the next.
std::vector<BarLabel> BarChartLabels(const CDC* pDC, const CTULOView& view, const PageContext& page, int slotWidth);

// ---- level axis values ----------------------------------------------------------------

// The room the values of a level axis take left of a panel, the same for
// every range so that a panel does not move when its range changes.
int LevelAxisValuesWidth(const CDC* pDC);
// The values (dB) of the level grid of a panel from top to bottom whose
// range starts at lo: each centred on its line and right-aligned just left
// of the panel's left edge L, in the current text colour; where the font is
// taller than the lines' spacing, every k-th line's.
void DrawLevelAxisValues(CDC* pDC, int L, int top, int bottom, double lo);
// What the levels of a page are referred to: the squares of the selected
// response's unit / of the forces' units ("dB re 1 Pa²").
CString ResponseLevelReference(const CTULOView& view, const PageContext& page);
CString ForceLevelReference(const CTULOView& view, const PageContext& page);
// The range label "%.0fdB to %.0fdB" of lo at (x, y) and, after it on its
// row, the reference of the levels.
void WriteLevelRange(CDC* pDC, int x, int y, double lo, const CString& reference);
// The x of a title meant for x on the row of a range label at rangeX: x, or
// just right of the widest range label with that reference where they
// would meet (a narrow page), so that neither covers the other.
int ClearOfLevelRange(const CDC* pDC, int x, int rangeX, const CString& reference);
// A title written at x, elided to the room left on the page.
CString FitTitle(const CDC* pDC, const CString& title, int x, const CRect& page);
// The cursor line of line cur, from just inside the bottom up to just inside
// the top, with the cursor pen; the pen in force before is kept.
void DrawCursorLine(CDC* pDC, GraphPens& pens, int L, int T, int R, int B, int cur, int X);

// A whole page of the two source styles: the title, one level curve per row
// of spectra (one row per series) with the level range and cursor line, the
// readout column's line number and frequency, then the style's own rows,
// written by writeRows from the column's x and the panel's top, the logo
// and the printed footer.
using SourceRowWriter = std::function<void(const PageContext& context, ReadoutColumn& column)>;
void DrawSourcePage(CTULOView& view, CDC* pDC, const BilingualText& title, double* const* spectra,
                    const BilingualText& product, const SourceRowWriter& writeRows);

// The frequency axis of a curve panel for 0 .. fs/2.
void DrawHalfBandAxis(CDC* pDC, const CTULOView& view, const CRect& panel, const FrequencyAxisLayout& layout);
