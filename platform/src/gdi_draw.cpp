// Drawing: lines, rectangles, ellipses, fills, pixels, text, icons and block
// copies, all in device pixels after the DC's mapping.
#include "gdi_impl.h"

#include "afx/resource.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Dashed, dotted and the mixed styles only at one pixel, as on Windows.
bool isStyled(const PenData& pen) { return pen.width <= 1 && !linePatternOf(pen.style, 96).empty(); }

// An empty pattern means a solid line to qtPen, rasterLine and LinePattern::On, so wide pens and
// plain styles take one path. isStyled passes 96 merely to ask whether the style has a pattern at
// all; the real lengths are scaled here by the DC's own resolution.
LinePattern devicePattern(const DcImpl& d, const PenData& pen)
{
    return isStyled(pen) ? linePatternOf(pen.style, d.caps.logPixelsX) : LinePattern{};
}

// A COLORREF keeps red in its lowest byte while QRgb keeps blue there, so the channels are taken
// apart and put together again: 0x000000FF (red) becomes 0xFFFF0000, with full alpha.
QRgb opaque(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Callers handle a width of 0 (no outline) before coming here, since Qt would take it for a
// one-pixel cosmetic pen.
QPen qtPen(const PenData& pen, int deviceWidth, const LinePattern& pattern)
{
    QPen p(toQColor(pen.color));
    p.setWidth(deviceWidth);
    if (!pattern.empty()) {
        // Qt measures dashes in pen widths.
        QList<qreal> dashes;
        // Dividing by the width keeps the lengths in device pixels: {18, 6} with a pen 3 wide
        // becomes {6, 2}, which Qt multiplies by 3 again. The cast keeps fractions that integer
        // division would drop.
        for (int length : pattern.lengths)
            dashes.append(double(length) / std::max(deviceWidth, 1));
        p.setDashPattern(dashes);
        p.setCapStyle(Qt::FlatCap);
    } else if (deviceWidth <= 1) {
        p.setCapStyle(Qt::FlatCap); // leaves the end point out, as GDI does
        p.setJoinStyle(Qt::MiterJoin);
    } else {
        p.setCapStyle(Qt::RoundCap); // GDI's geometric pens are round
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

QPoint toQ(CPoint p) { return QPoint(p.x, p.y); }

// The pixels of a picture that writableImage has made unshared: the const
// access, because the other one checks for sharing (and counts a detach)
// on every call, which shows when thousands of lines are drawn.
uchar* unsharedBits(const QImage& image) { return const_cast<uchar*>(image.constBits()); }

// Fills a device rectangle of a memory DC's picture by writing its pixels,
// the pixels the painter's fill would give (no clip, no transform, opaque
// colour, 32-bit picture) without its per-call set-up, which shows when a
// map is drawn as tens of thousands of small cells. False when the DC has
// no such picture: the caller then paints.
bool fillDeviceRectDirectly(DcImpl& d, const QRect& r, COLORREF color)
{
    // Returning true means the fill is done, even if nothing was visible; false asks the caller to
    // use the painter. Callers must not paint after true.
    if (d.kind != DcKind::Memory)
        return false;
    QImage* img = d.writableImage();
    if (!img || img->format() != QImage::Format_RGB32)
        return false;
    // Clipping to the picture keeps the writes below inside its memory. A rectangle wholly outside
    // counts as done.
    const QRect area = r.intersected(img->rect());
    if (area.isEmpty())
        return true;
    const QRgb pixel = opaque(color);
    uchar* const bits = unsharedBits(*img);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * img->bytesPerLine());
        // QRect's right() is the last column inside the rectangle, while std::fill wants one past
        // the end, hence the + 1. The row loop includes bottom() for the same reason.
        std::fill(line + area.left(), line + area.right() + 1, pixel);
    }
    return true;
}

// Strokes a polyline given in device pixels with the selected pen.
void strokeDevicePolyline(DcImpl& d, const std::vector<QPoint>& points)
{
    const int width = d.penDeviceWidth();
    // A width of 0 stands for a pen that draws nothing, and a single point has no segment to
    // stroke.
    if (width == 0 || points.size() < 2)
        return;
    const PenData& pen = d.penData();
    const LinePattern pattern = devicePattern(d, pen);
    if (width == 1) {
        if (QImage* img = d.writableImage()) {
            // The phase is carried from one segment to the next so that dashes run on round
            // corners. With the pattern {3, 3}, a first segment of 10 steps leaves phase 10 % 6 =
            // 4, so the second one starts inside a gap.
            long long phase = 0;
            for (size_t i = 1; i < points.size(); ++i)
                rasterLine(*img, points[i - 1], points[i], opaque(pen.color), &pattern, &phase);
            return;
        }
    }
    // Reached for wider pens and for DCs without a writable picture. The painter's pen and brush
    // are set anew here, because other drawing methods leave their own behind.
    QPainter* p = d.activePainter();
    if (!p)
        return;
    p->setPen(qtPen(pen, width, pattern));
    p->setBrush(Qt::NoBrush);
    p->drawPolyline(points.data(), static_cast<int>(points.size()));
}

// A solid frame of the given thickness inside the rectangle.
void fillFrame(QPainter& p, const QRect& r, int thickness, const QColor& color)
{
    // Half the size, rounded up, is the most each bar may take, so a thick frame fills a small
    // rectangle without leaving it. For 5 pixels and thickness 4, tx is 3: the left bar covers
    // columns 0 to 2 and the right one 2 to 4.
    const int tx = std::min(thickness, (r.width() + 1) / 2);
    const int ty = std::min(thickness, (r.height() + 1) / 2);
    p.fillRect(QRect(r.left(), r.top(), r.width(), ty), color);
    p.fillRect(QRect(r.left(), r.bottom() - ty + 1, r.width(), ty), color);
    p.fillRect(QRect(r.left(), r.top(), tx, r.height()), color);
    p.fillRect(QRect(r.right() - tx + 1, r.top(), tx, r.height()), color);
}

// The path a pen of the given width follows so that its stroke stays inside r.
QRectF insidePath(const QRect& r, int width)
{
    // The path is the centre line of the stroke, so half the pen lies on each side of it. A pen 3
    // wide in a rectangle 10 wide gives an inset of 1 and a path 7 wide; path plus pen width make
    // up the 10 again.
    const double inset = (width - 1) / 2.0;
    return QRectF(r.left() + inset, r.top() + inset, r.width() - width, r.height() - width);
}

// Each row is a string with one hexadecimal digit per pixel, an index into the icon palette. The
// picture starts out transparent, so missing rows, null rows and the rest of short rows need no
// handling of their own.
QImage iconPicture(const ResIconImage& icon)
{
    QImage img(icon.width, icon.height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < icon.height && y < static_cast<int>(icon.rows.size()); ++y) {
        const char* row = icon.rows[y];
        if (!row)
            continue;
        // strnlen stops at the icon's width, so a longer row cannot write past the picture and a
        // shorter one ends at its terminator.
        const int length = static_cast<int>(strnlen(row, icon.width));
        for (int x = 0; x < length; ++x) {
            const char c = row[x];
            int index = -1;
            if (c >= '0' && c <= '9')
                index = c - '0';
            else if (c >= 'a' && c <= 'f')
                index = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                index = c - 'A' + 10;
            if (index >= 0) // anything else, '.' included, stays transparent
                img.setPixel(x, y, opaque(AfxIconPaletteColor(index)));
        }
    }
    return img;
}

} // namespace

// The lengths alternate between dash and gap, starting with a dash, and their number is even, as
// Qt's dash patterns require. Styles without a pattern give an empty result with period 0, which
// callers must check before dividing by the period.
LinePattern linePatternOf(int penStyle, int logPixels)
{
    // Windows' patterns, in pixels of a 96 dpi screen.
    std::vector<int> screen;
    switch (penStyle) {
    case PS_DASH: screen = {18, 6}; break;
    case PS_DOT: screen = {3, 3}; break;
    case PS_DASHDOT: screen = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: screen = {9, 3, 3, 3, 3, 3}; break;
    default: return {};
    }
    LinePattern pattern;
    for (int length : screen) {
        // Resolutions below 96 dpi use the screen lengths unchanged; higher ones scale up. At 600
        // dpi PS_DASH gives 18 * 600 / 96 = 112.5, rounded to 113, and 37.5, rounded to 38, for a
        // period of 151. The lower bound of 1 keeps the period above zero.
        const long long scaled = std::max<long long>(1, std::llround(length * std::max(logPixels, 96) / 96.0));
        pattern.lengths.push_back(static_cast<int>(std::min<long long>(scaled, 1 << 20)));
        pattern.period += pattern.lengths.back();
    }
    return pattern;
}

bool LinePattern::On(long long distance) const
{
    if (empty())
        return true;
    // The second modulo brings a negative distance into the range from 0 to period - 1 too.
    long long at = ((distance % period) + period) % period;
    // Walks the lengths until the position falls inside one; even entries are dashes, odd ones
    // gaps. For {9, 6, 3, 6} and distance 40, the position is 16, then 7, then 1, which lies in
    // entry 2: a dash.
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (at < lengths[i])
            return i % 2 == 0;
        at -= lengths[i];
    }
    return false;
}

// Draws a one-pixel line that includes its start and leaves out its end, so joined segments do not
// draw the shared point twice. The picture must have 32-bit pixels and be unshared already, since
// the pixels are written through a const access that does not detach.
void rasterLine(QImage& image, QPoint from, QPoint to, QRgb color, const LinePattern* pattern, long long* phase)
{
    // An empty pattern has period 0, so treating it as no pattern also keeps the modulo at the end
    // from dividing by zero.
    if (pattern && pattern->empty())
        pattern = nullptr;
    const long long dx = to.x() - from.x();
    const long long dy = to.y() - from.y();
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0)
        return;
    // The major axis is the one with the longer distance and advances one pixel per step; a tie
    // goes to x. The minor axis then moves by no more than one pixel per step.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long majorStart = xMajor ? from.x() : from.y();
    const long long minorStart = xMajor ? from.y() : from.x();
    const long long majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorDelta = xMajor ? dy : dx;
    const long long minorSign = minorDelta < 0 ? -1 : 1;
    const long long minorAbs = std::llabs(minorDelta);
    const long long majorSize = xMajor ? image.width() : image.height();
    const long long minorSize = xMajor ? image.height() : image.width();

    // Only the steps whose major coordinate lies on the picture.
    long long first = 0, last = steps - 1;
    // Limits the loop to the picture's size however long the line is. On a picture 100 wide, a
    // line going right from x = -50 runs from step 50 to at most 149; one going left from x = 150
    // runs from step 51 to at most 150. A line wholly outside leaves first above last, and the
    // loop does not run.
    if (majorSign > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorSize - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorSize - 1));
        last = std::min(last, majorStart);
    }
    const long long phase0 = pattern && phase ? *phase : 0;
    // The minor offset is (2 i |d| + steps) / (2 steps), rounded to the
    // nearest pixel as Bresenham does; kept as quotient and remainder, it
    // grows by at most one per step since |d| <= steps.
    const long long denominator = 2 * steps;
    // Starting the remainder at steps, half the denominator, is what rounds to the nearest pixel.
    // A line from (0,0) to (4,3) has denominator 8 and remainders 4, 2, 0, 6, which gives y = 0,
    // 1, 2, 2.
    long long offset = 0, remainder = steps; // at step 0, no division needed
    // Jumps straight to the state that stepping through the skipped part would have reached, so a
    // clipped line hits the same pixels as an unclipped one.
    if (first > 0) {
        const long long numerator = 2 * first * minorAbs + steps;
        offset = numerator / denominator;
        remainder = numerator % denominator;
    }
    uchar* const bits = unsharedBits(image);
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (long long i = first; i <= last; ++i) {
        // The offset must be advanced before the tests below skip a pixel, or gaps and off-picture
        // steps would bend the line.
        if (i > first) {
            remainder += 2 * minorAbs;
            if (remainder >= denominator) {
                remainder -= denominator;
                ++offset;
            }
        }
        // The step number counts from the line's true start, clipped part included, so dashes stay
        // in place when the line begins off the picture.
        if (pattern && !pattern->On(phase0 + i))
            continue;
        const long long minor = minorStart + minorSign * offset;
        // The minor axis was not clipped beforehand, so each pixel is tested. The loop goes on,
        // because a slanted line may still enter the picture later.
        if (minor < 0 || minor >= minorSize)
            continue;
        const long long major = majorStart + majorSign * i;
        const long long x = xMajor ? major : minor;
        const long long y = xMajor ? minor : major;
        reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = color;
    }
    // Advances by the full length, drawn or not, so the next segment continues the pattern
    // correctly. The modulo keeps the value small over long polylines.
    if (pattern && phase)
        *phase = (phase0 + steps) % pattern->period;
}

// ---- lines -----------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    if (!m_impl)
        return {};
    // The position is kept in logical coordinates and mapped when a line is drawn, so a mapping
    // changed in between applies to the start point as well.
    return std::exchange(m_impl->position, CPoint(x, y));
}

CPoint CDC::GetCurrentPosition() const { return m_impl ? m_impl->position : CPoint(); }

BOOL CDC::LineTo(int x, int y)
{
    if (!m_impl)
        return FALSE;
    DcImpl& d = *m_impl;
    const CPoint from = d.position;
    // The position moves even if the pen draws nothing, so that the next LineTo starts from here.
    d.position = CPoint(x, y);
    if (d.recording)
        d.record("LineTo", {from, CPoint(x, y)});
    // Each call strokes a polyline of its own, so dashes start afresh with every LineTo; Polyline
    // carries them across its points.
    strokeDevicePolyline(d, {toQ(d.toDeviceClamped(from)), toQ(d.toDeviceClamped({x, y}))});
    return TRUE;
}

// Neither uses nor moves the current position, unlike LineTo.
BOOL CDC::Polyline(const CPoint* points, int count)
{
    if (!m_impl || !points || count < 2)
        return FALSE;
    DcImpl& d = *m_impl;
    if (d.recording)
        d.record("Polyline", points, count);
    std::vector<QPoint> device;
    device.reserve(count);
    for (int i = 0; i < count; ++i)
        device.push_back(toQ(d.toDeviceClamped(points[i])));
    strokeDevicePolyline(d, device);
    return TRUE;
}

// ---- shapes and fills ---------------------------------------------------------------------

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_impl)
        return FALSE;
    DcImpl& d = *m_impl;
    if (d.recording)
        d.record("Rectangle", {CPoint(left, top), CPoint(right, bottom)});
    const QRect r = d.toDeviceRect(left, top, right, bottom);
    // An empty rectangle or a DC without a painter still counts as success; the call has been
    // recorded by then.
    if (r.isEmpty() || !d.activePainter())
        return TRUE;
    const int width = d.penDeviceWidth();
    const BrushData& brush = d.brushData();
    if (width == 0) {
        // Without an outline GDI fills one pixel less each way.
        if (!brush.null && r.width() > 1 && r.height() > 1)
            d.activePainter()->fillRect(r.adjusted(0, 0, -1, -1), toQColor(brush.color));
        return TRUE;
    }
    // The fill covers just the area inside the outline, which is drawn separately afterwards in
    // one of three ways: solid bars, one-pixel dashes or a wider dashed pen.
    const QRect inner = r.adjusted(width, width, -width, -width);
    if (!brush.null && !inner.isEmpty())
        d.activePainter()->fillRect(inner, toQColor(brush.color));
    const PenData& pen = d.penData();
    if (!isStyled(pen)) {
        fillFrame(*d.activePainter(), r, width, toQColor(pen.color));
    } else if (width == 1) {
        // QRect's corners are the outermost pixels themselves. As each side leaves out its end
        // point, which the next side starts with, the raster path meets every corner once: a
        // rectangle of 10 by 5 takes 9 + 4 + 9 + 4 = 26 pixels.
        const QPoint tl = r.topLeft(), tr = r.topRight(), br = r.bottomRight(), bl = r.bottomLeft();
        strokeDevicePolyline(d, {tl, tr, br, bl, tl});
    } else if (QPainter* p = d.activePainter()) {
        p->setPen(qtPen(pen, width, devicePattern(d, pen)));
        p->setBrush(Qt::NoBrush);
        p->drawRect(insidePath(r, width));
    }
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_impl)
        return FALSE;
    DcImpl& d = *m_impl;
    if (d.recording)
        d.record("Ellipse", {CPoint(left, top), CPoint(right, bottom)});
    const QRect r = d.toDeviceRect(left, top, right, bottom);
    QPainter* p = d.activePainter();
    if (r.isEmpty() || !p)
        return TRUE;
    const int width = d.penDeviceWidth();
    const BrushData& brush = d.brushData();
    // Qt fills and strokes in one call, so both brush and pen are set each time, including to
    // none, to replace what earlier drawing left on the painter.
    p->setBrush(brush.null ? QBrush(Qt::NoBrush) : QBrush(toQColor(brush.color)));
    if (width == 0) {
        p->setPen(Qt::NoPen);
        p->drawEllipse(r);
    } else {
        p->setPen(qtPen(d.penData(), width, devicePattern(d, d.penData())));
        p->drawEllipse(insidePath(r, width));
    }
    return TRUE;
}

void CDC::FillRect(const CRect& rect, CBrush* brush)
{
    // Uses the brush passed in, not the selected one. The kind has to be checked before dataAs
    // treats the data as a brush's.
    if (!m_impl || !brush || GdiAccess::data(*brush) == nullptr || GdiAccess::data(*brush)->kind != GdiKind::Brush)
        return;
    DcImpl& d = *m_impl;
    const BrushData& b = *dataAs<BrushData>(GdiAccess::data(*brush));
    if (d.recording)
        d.record("FillRect", {rect.TopLeft(), rect.BottomRight()}).color = b.color;
    const QRect r = d.toDeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    // The order matters: a null brush must stop here before the direct fill would write its
    // colour.
    if (b.null || r.isEmpty() || fillDeviceRectDirectly(d, r, b.color))
        return;
    if (QPainter* p = d.activePainter())
        p->fillRect(r, toQColor(b.color));
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    if (!m_impl)
        return;
    DcImpl& d = *m_impl;
    // The background colour changes even if the rectangle turns out empty, and a later TextOut in
    // OPAQUE mode fills with it.
    d.bkColor = color & 0xFFFFFF;
    if (d.recording)
        d.record("FillSolidRect", {rect.TopLeft(), rect.BottomRight()}).color = d.bkColor;
    const QRect r = d.toDeviceRect(rect.left, rect.top, rect.right, rect.bottom);
    if (r.isEmpty() || fillDeviceRectDirectly(d, r, color))
        return;
    if (QPainter* p = d.activePainter())
        p->fillRect(r, toQColor(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (!m_impl)
        return CLR_INVALID;
    DcImpl& d = *m_impl;
    // Dropping the top byte also keeps a returned colour distinct from CLR_INVALID, which has all
    // bits set.
    color &= 0xFFFFFF;
    if (d.recording)
        d.record("SetPixel", {CPoint(x, y)}).color = color;
    const CPoint p = d.toDeviceClamped({x, y});
    // A memory DC reports a point outside its picture as CLR_INVALID; other DCs return the colour
    // without a bounds check.
    if (d.kind == DcKind::Memory) {
        QImage* img = d.writableImage();
        if (!img || !img->rect().contains(p.x, p.y))
            return CLR_INVALID;
        reinterpret_cast<QRgb*>(img->scanLine(p.y))[p.x] = opaque(color);
        return color;
    }
    if (QPainter* painter = d.activePainter())
        painter->fillRect(QRect(p.x, p.y, 1, 1), toQColor(color));
    return color;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_impl)
        return CLR_INVALID;
    // Needs a DC with a picture; without one, or outside it, the result is CLR_INVALID. The const
    // scan line reads the pixel without detaching a shared image.
    const QImage* img = m_impl->image();
    const CPoint p = m_impl->toDeviceClamped({x, y});
    if (!img || !img->rect().contains(p.x, p.y))
        return CLR_INVALID;
    return fromQRgb(reinterpret_cast<const QRgb*>(img->constScanLine(p.y))[p.x]);
}

// ---- text -------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

// The count is in bytes of UTF-8, not characters, and a negative one is taken as 0. Alignment is
// worked out in device pixels, after the reference point has been mapped.
BOOL CDC::TextOut(int x, int y, LPCTSTR text, int byteCount)
{
    if (!m_impl || !text)
        return FALSE;
    DcImpl& d = *m_impl;
    byteCount = std::max(0, byteCount);
    const RealizedFont& font = d.realizedFont();
    const QString s = QString::fromUtf8(text, byteCount);
    const CPoint at = d.toDeviceClamped({x, y});
    const int width = static_cast<int>(std::lround(textAdvance(font, s)));

    int left = at.x;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared as a whole and first; a plain bit
    // test would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM below overlap in
    // the same way.
    if ((d.textAlign & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (d.textAlign & TA_RIGHT)
        left -= width;
    // The painter places text by its baseline, so the other alignments are converted to it. With
    // ascent 12, descent 3 and a reference y of 100, top alignment gives 112, baseline 100 and
    // bottom 97.
    int baseline = at.y + font.ascent;
    if ((d.textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = at.y;
    else if (d.textAlign & TA_BOTTOM)
        baseline = at.y - font.descent;
    if (d.recording) {
        DcRecord& r = d.record("TextOut", {CPoint(x, y)});
        r.text.assign(text, byteCount);
        r.fontFace = d.fontData().lf.lfFaceName;
        r.fontHeight = d.fontData().lf.lfHeight;
        r.fontEmPixels = font.em;
        r.fontCellPixels = font.ascent + font.descent;
        // The extent is in logical units, whereas the rectangle on the next line is in device
        // pixels.
        r.textExtent = GetTextExtent(text, byteCount);
        r.textDeviceRect = CRect(left, baseline - font.ascent, left + width, baseline + font.descent);
    }
    QPainter* p = d.activePainter();
    if (!p)
        return TRUE;

    if (d.bkMode == OPAQUE)
        p->fillRect(QRect(left, baseline - font.ascent, width, font.ascent + font.descent), toQColor(d.bkColor));
    p->setFont(font.font);
    p->setPen(toQColor(d.textColor));
    p->drawText(QPoint(left, baseline), s);
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

CSize CDC::GetTextExtent(LPCTSTR text, int byteCount) const
{
    if (!m_impl || !text)
        return {};
    const RealizedFont& font = m_impl->realizedFont();
    const QString s = QString::fromUtf8(text, std::max(0, byteCount));
    const double width = textAdvance(font, s);
    // The text is measured in device pixels and divided by the scale to give logical units: 50
    // pixels at scale 2 are 25 units. The height is the font's cell and does not depend on the
    // text.
    return CSize(static_cast<int>(std::lround(width / m_impl->scaleX())),
                 static_cast<int>(std::lround((font.ascent + font.descent) / m_impl->scaleY())));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    if (!m_impl || !metrics)
        return FALSE;
    const RealizedFont& font = m_impl->realizedFont();
    const double sx = m_impl->scaleX(), sy = m_impl->scaleY();
    auto toLogical = [](double v, double scale) { return static_cast<LONG>(std::lround(v / scale)); };
    *metrics = TEXTMETRIC{};
    metrics->tmAscent = toLogical(font.ascent, sy);
    metrics->tmDescent = toLogical(font.descent, sy);
    // Rounded from the sum, as in GetTextExtent, so the two heights agree. It can differ from
    // tmAscent + tmDescent: 11 and 3 pixels at scale 2 round to 6 and 2, but their sum to 7.
    metrics->tmHeight = toLogical(font.ascent + font.descent, sy);
    metrics->tmInternalLeading = std::max<LONG>(0, toLogical(font.ascent + font.descent - font.em, sy));
    metrics->tmAveCharWidth = toLogical(font.averageWidth, sx);
    metrics->tmMaxCharWidth = toLogical(font.maxWidth, sx);
    return TRUE;
}

// ---- icons and block copies -------------------------------------------------------------

BOOL CDC::DrawIcon(int x, int y, UINT iconId)
{
    if (!m_impl)
        return FALSE;
    DcImpl& d = *m_impl;
    if (d.recording)
        d.record("DrawIcon", {CPoint(x, y)}).iconId = iconId;
    const ResIconGroup* group = AfxFindIcon(iconId);
    const ResIconImage* icon = group ? AfxPickIconImage(*group, 32) : nullptr;
    // Icons without a usable size, or larger than 256 either way, are refused before a picture is
    // allocated for them.
    if (!icon || icon->width <= 0 || icon->height <= 0 || icon->width > 256 || icon->height > 256)
        return FALSE;
    // The icon's pixel size is taken as logical units, so the mapping scales the icon along with
    // the rest of the drawing.
    const QRect r = d.toDeviceRect(x, y, x + icon->width, y + icon->height);
    if (QPainter* p = d.activePainter(); p && !r.isEmpty())
        p->drawImage(r, iconPicture(*icon));
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    if (!m_impl || !src || !src->m_impl || rop != SRCCOPY)
        return FALSE;
    DcImpl& d = *m_impl;
    if (d.recording)
        d.record("BitBlt", {CPoint(x, y), CPoint(x + width, y + height)});
    const QImage* source = src->m_impl->image();
    if (!source)
        return FALSE; // only memory DCs have pixels to copy
    const QRect to = d.toDeviceRect(x, y, x + width, y + height);
    // Each rectangle goes through its own DC's mapping, so their device sizes may differ;
    // drawImage then stretches the source to fit.
    const QRect from = src->m_impl->toDeviceRect(xSrc, ySrc, xSrc + width, ySrc + height);
    QPainter* p = d.activePainter();
    if (!p || to.isEmpty() || from.isEmpty())
        return TRUE;
    p->save();
    // Source mode replaces the target pixels instead of blending with them. The surrounding save
    // and restore keep the mode from affecting later drawing.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    if (source == d.image())
        p->drawImage(to, source->copy(from)); // overlapping copy within one picture
    else
        p->drawImage(to, *source, from);
    p->restore();
    return TRUE;
}
