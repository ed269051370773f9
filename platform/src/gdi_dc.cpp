// Device contexts: creation and handles, object selection, device caps,
// mapping modes, text attributes and recording.
#include "gdi_impl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// DCs handed out by Detach or ::CreateCompatibleDC.
std::unordered_map<HDC, std::shared_ptr<DcImpl>>& detachedDcs()
{
    // Owns the state behind each handle listed here: the entry's shared_ptr keeps the DcImpl alive
    // until Attach moves it out or ::DeleteDC erases it. Being a function-local static, the map is
    // built on first use.
    static std::unordered_map<HDC, std::shared_ptr<DcImpl>> dcs;
    return dcs;
}

// Device coordinates beyond this are clamped before drawing: far outside any
// device, and inside what the rasteriser handles.
constexpr long long kDrawLimit = 1 << 22;

int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// num / den rounded to the nearest integer, halves away from zero.
long long roundDiv(long long num, long long den)
{
    // The sign is moved to the numerator first, so that the rounding below works on magnitudes. A
    // negative divisor occurs when an axis is flipped. Example: roundDiv(7, -2) becomes -7 / 2,
    // then -((7 + 1) / 2) = -4, while roundDiv(7, 2) gives 4. The divisor must not be zero.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

int signOf(int v) { return v < 0 ? -1 : 1; }

void disableSmoothing(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Gives a new memory DC a single opaque black pixel, so it has a bitmap slot to swap from at once;
// DcImpl::select dereferences the current bitmap without a null check.
std::shared_ptr<GdiData> defaultBitmap()
{
    auto bitmap = std::make_shared<BitmapData>();
    bitmap->image = QImage(1, 1, QImage::Format_RGB32);
    bitmap->image.fill(0xFF000000u);
    return bitmap;
}

// Records() returns a reference, so a CDC without a context needs an empty list that outlives the
// call.
const std::vector<DcRecord>& noRecords()
{
    static const std::vector<DcRecord> none;
    return none;
}

} // namespace

// ---- DcImpl ----------------------------------------------------------------------

DcImpl::DcImpl(DcKind k) : kind(k)
{
    pen = stockData(BLACK_PEN);
    brush = stockData(WHITE_BRUSH);
    font = stockData(SYSTEM_FONT);
    // Memory DCs start with a bitmap of their own; the other kinds refuse bitmap selection. The
    // back pointer selectedInto is what lets select() keep a bitmap in one DC at a time, so it is
    // set here as it is on each later selection.
    if (kind == DcKind::Memory) {
        bitmap = defaultBitmap();
        dataAs<BitmapData>(bitmap)->selectedInto = this;
    }
}

// The painter has to end before the image it draws on can go. The bitmap data is shared and may
// outlive this DC, so its back pointer is cleared, which also frees it for selection elsewhere.
DcImpl::~DcImpl()
{
    endPainter();
    if (bitmap)
        dataAs<BitmapData>(bitmap)->selectedInto = nullptr;
}

CGdiObject* DcImpl::wrapperFor(const std::shared_ptr<GdiData>& data)
{
    if (!data)
        return nullptr;
    if (data->owner && wrapperFits(*data->owner, data->kind))
        return data->owner;
    auto& standIn = standIns[data.get()];
    if (!standIn)
        standIn = makeStandIn(data);
    else if (GdiAccess::data(*standIn) != data)
        GdiAccess::data(*standIn) = data; // somebody deleted the stand-in's object meanwhile
    return standIn.get();
}

// Swaps data into the slot for its kind and returns what was there, so the caller can restore it.
// Null means nothing changed: empty data, a kind that is not selectable, a bitmap on a DC that is
// not a memory DC, or a bitmap held by another DC.
std::shared_ptr<GdiData> DcImpl::select(const std::shared_ptr<GdiData>& data)
{
    if (!data)
        return nullptr;
    std::shared_ptr<GdiData>* slot = nullptr;
    switch (data->kind) {
    case GdiKind::Pen: slot = &pen; break;
    case GdiKind::Brush: slot = &brush; break;
    case GdiKind::Font:
        slot = &font;
        // The font cache is keyed by address, and a new font may be allocated where a freed one
        // lay, so the address alone cannot prove that the cached font still applies.
        invalidateFont();
        break;
    case GdiKind::Bitmap: {
        if (kind != DcKind::Memory)
            return nullptr;
        auto* incoming = dataAs<BitmapData>(data);
        if (incoming->selectedInto && incoming->selectedInto != this)
            return nullptr; // already in another DC
        // The open painter draws on the outgoing image, so it ends before the swap. Clearing the
        // old back pointer comes before setting the new one: when the same bitmap is selected
        // again both are the same field, and the reverse order would leave it marked as
        // unselected.
        endPainter();
        dataAs<BitmapData>(bitmap)->selectedInto = nullptr;
        incoming->selectedInto = this;
        slot = &bitmap;
        break;
    }
    case GdiKind::Palette: // carried along only
    case GdiKind::None: return nullptr;
    }
    // Copied before the slot is overwritten, so the outgoing object stays alive for the caller
    // even if the slot held the last reference.
    std::shared_ptr<GdiData> previous = *slot;
    *slot = data;
    return previous;
}

namespace {

// Scales one offset by viewport / window extent; equal extents (the plain
// pixel mapping every screen paint uses) need no division.
long long scaleOffset(long long offset, int viewportExtent, int windowExtent)
{
    if (viewportExtent == windowExtent)
        return offset;
    return roundDiv(offset * viewportExtent, windowExtent);
}

} // namespace

// Maps logical to device: subtract the window origin, scale by viewport / window extent, add the
// viewport origin. The subtraction is widened first because the difference of two ints may not fit
// an int. Example: with zero origins, window extent 5080 and viewport extent 1920, x = 100 gives
// 192000 / 5080 = 37.8, rounded to 38.
CPoint DcImpl::toDevice(CPoint p) const
{
    const long long x = scaleOffset(static_cast<long long>(p.x) - windowOrg.x, viewportExt.cx, windowExt.cx);
    const long long y = scaleOffset(static_cast<long long>(p.y) - windowOrg.y, viewportExt.cy, windowExt.cy);
    return {clampToInt(x + viewportOrg.x), clampToInt(y + viewportOrg.y)};
}

// Runs the mapping backwards with the extents exchanged. Both directions round, so a round trip
// need not return the starting point: with window extent 5080, viewport extent 1920 and zero
// origins, logical 100 maps to device 38, which maps back to 101.
CPoint DcImpl::toLogical(CPoint p) const
{
    const long long x = roundDiv((static_cast<long long>(p.x) - viewportOrg.x) * windowExt.cx, viewportExt.cx);
    const long long y = roundDiv((static_cast<long long>(p.y) - viewportOrg.y) * windowExt.cy, viewportExt.cy);
    return {clampToInt(x + windowOrg.x), clampToInt(y + windowOrg.y)};
}

CPoint DcImpl::toDeviceClamped(CPoint p) const
{
    const CPoint d = toDevice(p);
    return {static_cast<int>(std::clamp<long long>(d.x, -kDrawLimit, kDrawLimit)),
            static_cast<int>(std::clamp<long long>(d.y, -kDrawLimit, kDrawLimit))};
}

// Sorts the mapped corners, because a flipped axis or swapped arguments would otherwise give a
// negative size. Right and bottom are exclusive: under the plain pixel mapping, (10, 20, 30, 5)
// becomes x 10, y 5, width 20, height 15. Clamping the corners first also keeps the width and
// height subtractions within int.
QRect DcImpl::toDeviceRect(int left, int top, int right, int bottom) const
{
    const CPoint a = toDeviceClamped({left, top});
    const CPoint b = toDeviceClamped({right, bottom});
    const int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    const int t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
    return QRect(l, t, r - l, btm - t);
}

// Device pixels per logical unit, as a magnitude: the direction of the axis is dropped, since pen
// widths and font heights need sizes alone. Window extents must be non-zero, which the extent
// setters ensure by ignoring zeros.
double DcImpl::scaleX() const { return std::abs(double(viewportExt.cx) / windowExt.cx); }
double DcImpl::scaleY() const { return std::abs(double(viewportExt.cy) / windowExt.cy); }

// Isotropic mode keeps a logical unit equally long on both axes: the axis
// with the larger scale gets its viewport extent shrunk to match the other.
void DcImpl::fixIsotropic()
{
    // Compares physical lengths, not pixel counts, so pixels that are not square are allowed for.
    // Example at equal DPI: window 1000 x 1000 and viewport 800 x 600 give scales 0.8 and 0.6, so
    // the x extent becomes 800 * 0.6 / 0.8 = 600.
    const double mmPerPixelX = 25.4 / std::max(caps.logPixelsX, 1);
    const double mmPerPixelY = 25.4 / std::max(caps.logPixelsY, 1);
    const double unitX = scaleX() * mmPerPixelX; // mm per logical unit along x
    const double unitY = scaleY() * mmPerPixelY;
    if (unitX > unitY) {
        const int cx = static_cast<int>(std::lround(std::abs(viewportExt.cx) * unitY / unitX));
        // The sign carries the axis direction and is kept; the minimum of 1 stops rounding from
        // producing a zero extent, which toLogical would divide by.
        viewportExt.cx = signOf(viewportExt.cx) * std::max(cx, 1);
    } else if (unitY > unitX) {
        const int cy = static_cast<int>(std::lround(std::abs(viewportExt.cy) * unitX / unitY));
        viewportExt.cy = signOf(viewportExt.cy) * std::max(cy, 1);
    }
}

// Pen width in pixels, scaled by the x axis alone. A null pen gives 0, and width 0 gives one pixel
// at any scale. Other widths are held at one pixel or more, so a pen of width 1 at scale 0.1 still
// draws.
int DcImpl::penDeviceWidth() const
{
    const PenData& p = penData();
    if (p.style == PS_NULL)
        return 0;
    if (p.width == 0)
        return 1;
    const long long w = std::llround(p.width * scaleX());
    return static_cast<int>(std::clamp<long long>(w, 1, kDrawLimit));
}

// Realizes the selected font at its current pixel height and caches the result until the font or
// that height changes. The reference points into the cache, so a later call may invalidate it.
const RealizedFont& DcImpl::realizedFont() const
{
    const LOGFONT& lf = fontData().lf;
    int deviceHeight = 0;
    // A zero lfHeight is passed on as 0 for realizeFont to deal with. Otherwise the magnitude is
    // scaled by the y axis and kept at 1 or more, so a tiny font cannot collapse into that special
    // 0; the sign is still available in lf.
    if (lf.lfHeight != 0) {
        const double h = std::abs(double(lf.lfHeight)) * scaleY();
        deviceHeight = static_cast<int>(std::clamp<double>(std::lround(h), 1, kDrawLimit));
    }
    if (!fontCache || fontCacheKey != font.get() || fontCacheHeight != deviceHeight) {
        fontCache = realizeFont(lf, deviceHeight, caps.logPixelsY);
        fontCacheKey = font.get();
        fontCacheHeight = deviceHeight;
    }
    return *fontCache;
}

// The pixels of the selected bitmap, or null for other DC kinds and for a bitmap whose image is
// null.
QImage* DcImpl::image() const
{
    if (kind != DcKind::Memory || !bitmap)
        return nullptr;
    QImage* img = &dataAs<BitmapData>(bitmap)->image;
    return img->isNull() ? nullptr : img;
}

// Returns the painter to draw with, or null if there is none. A memory DC opens one lazily on its
// bitmap and keeps it for later calls; other kinds use whatever painter was set on them. Fetch it
// anew for each drawing operation: selecting a bitmap or writing pixels directly ends it, and pen,
// brush or clip settings made on the old painter go with it.
QPainter* DcImpl::activePainter()
{
    if (kind == DcKind::Memory) {
        QImage* img = image();
        if (!img)
            return nullptr;
        if (painter && !img->isDetached())
            endPainter(); // somebody holds a copy: begin anew on our own pixels
        if (!painter) {
            ownPainter = std::make_unique<QPainter>();
            if (!ownPainter->begin(img)) {
                ownPainter.reset();
                return nullptr;
            }
            disableSmoothing(*ownPainter);
            painter = ownPainter.get();
        }
        return painter;
    }
    if (painter && !painter->isActive())
        return nullptr;
    // Hints are switched off again on every fetch, as code sharing this painter may have turned
    // them on in between.
    if (painter)
        disableSmoothing(*painter);
    return painter;
}

// Ends and frees the painter this DC owns, and forgets a borrowed one without ending it. Returns
// true when there was nothing to end, so false means QPainter::end itself failed.
bool DcImpl::endPainter()
{
    bool ended = true;
    if (ownPainter && ownPainter->isActive())
        ended = ownPainter->end();
    ownPainter.reset();
    painter = nullptr;
    return ended;
}

// For direct pixel access. If the pixels are shared with a copy, detaching moves this image to a
// new buffer, so the painter working on the old one is ended first. An unshared image keeps its
// painter open.
QImage* DcImpl::writableImage()
{
    QImage* img = image();
    if (img && !img->isDetached()) {
        endPainter();
        img->detach();
    }
    return img;
}

// Takes a snapshot of the attributes in force, so later selections do not alter earlier records.
// Device points are the unclamped mapping, unlike the coordinates used for drawing. The recording
// flag is not tested here, and the returned reference holds until the next record is added or the
// list is cleared.
DcRecord& DcImpl::record(const char* call, const CPoint* points, int count)
{
    DcRecord r;
    r.call = call;
    for (int i = 0; i < count; ++i) {
        r.points.push_back(points[i]);
        r.devicePoints.push_back(toDevice(points[i]));
    }
    const PenData& p = penData();
    r.penColor = p.color;
    r.penStyle = p.style;
    r.penWidth = p.width;
    r.penDeviceWidth = penDeviceWidth();
    r.brushColor = brushData().color;
    r.nullBrush = brushData().null;
    r.textColor = textColor;
    r.bkColor = bkColor;
    r.bkMode = bkMode;
    records.push_back(std::move(r));
    return records.back();
}

DcRecord& DcImpl::record(const char* call, std::initializer_list<CPoint> points)
{
    return record(call, points.begin(), static_cast<int>(points.size()));
}

// ---- screen caps ---------------------------------------------------------------------

GdiDeviceCaps AfxScreenDeviceCaps(const QWidget* widget)
{
    // Without a QGuiApplication or a screen, the defaults of GdiDeviceCaps are returned, so DCs
    // can be created with no GUI running.
    GdiDeviceCaps caps;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return caps;
    QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return caps;
    // DPI is kept at 1 or more because it is a divisor below and in fixIsotropic.
    caps.logPixelsX = std::max(1, qRound(screen->logicalDotsPerInchX()));
    caps.logPixelsY = std::max(1, qRound(screen->logicalDotsPerInchY()));
    caps.horzRes = screen->geometry().width();
    caps.vertRes = screen->geometry().height();
    caps.horzSizeMm = qRound(screen->physicalSize().width());
    caps.vertSizeMm = qRound(screen->physicalSize().height());
    // Screens may report no physical size; it is then derived from resolution and DPI. Example:
    // 1920 pixels at 96 DPI give 1920 * 25.4 / 96 = 508 mm.
    if (caps.horzSizeMm <= 0)
        caps.horzSizeMm = qRound(caps.horzRes * 25.4 / caps.logPixelsX);
    if (caps.vertSizeMm <= 0)
        caps.vertSizeMm = qRound(caps.vertRes * 25.4 / caps.logPixelsY);
    caps.bitsPixel = screen->depth() > 0 ? screen->depth() : 32;
    caps.planes = 1;
    caps.rasterCaps = RC_BITBLT;
    caps.sizePalette = 0;
    if (caps.bitsPixel <= 8) {
        caps.rasterCaps |= RC_PALETTE;
        caps.sizePalette = 1 << caps.bitsPixel;
    }
    return caps;
}

// ---- CDC: the context ---------------------------------------------------------------

CDC::CDC() = default;
CDC::~CDC() = default;

// The handle is the address of the state itself and adds no reference, so it is valid only while a
// CDC or the detached map holds that state.
HDC CDC::GetSafeHdc() const { return reinterpret_cast<HDC>(m_impl.get()); }

// The new state is complete before it replaces m_impl, so passing this CDC itself as pDC still
// copies its caps. A context held before is released.
BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    auto impl = std::make_shared<DcImpl>(DcKind::Memory);
    impl->caps = pDC && pDC->m_impl ? pDC->m_impl->caps : AfxScreenDeviceCaps();
    m_impl = std::move(impl);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_impl)
        return FALSE;
    m_impl.reset();
    return TRUE;
}

// Takes ownership of a handle out of the detached map. Fails if this CDC already has a context, or
// if the handle is not listed, as when another CDC still holds it.
BOOL CDC::Attach(HDC hdc)
{
    auto& dcs = detachedDcs();
    auto it = dcs.find(hdc);
    if (m_impl || it == dcs.end())
        return FALSE;
    m_impl = std::move(it->second);
    dcs.erase(it);
    return TRUE;
}

HDC CDC::Detach()
{
    if (!m_impl)
        return nullptr;
    // The handle is read before the move, which empties m_impl and would leave GetSafeHdc
    // returning null.
    HDC h = GetSafeHdc();
    detachedDcs()[h] = std::move(m_impl);
    return h;
}

BOOL CDC::IsPrinting() const { return m_impl && m_impl->kind == DcKind::Printer; }

HDC CreateCompatibleDC(HDC hdc)
{
    // A handle is its DC's state, whether detached or still held by a CDC.
    auto impl = std::make_shared<DcImpl>(DcKind::Memory);
    impl->caps = hdc ? reinterpret_cast<const DcImpl*>(hdc)->caps : AfxScreenDeviceCaps();
    HDC h = reinterpret_cast<HDC>(impl.get());
    detachedDcs()[h] = std::move(impl);
    return h;
}

// Works on detached handles alone: a DC still held by a CDC is not in the map, so the call returns
// FALSE and leaves it untouched.
BOOL DeleteDC(HDC hdc) { return detachedDcs().erase(hdc) ? TRUE : FALSE; }

namespace {
// A 256-colour system palette: Windows' 20 static colours, 10 at each end,
// around a 6 x 6 x 6 colour cube and a ramp of 20 greys.
std::vector<PALETTEENTRY> systemPalette()
{
    auto entry = [](int r, int g, int b) { return PALETTEENTRY{BYTE(r), BYTE(g), BYTE(b), 0}; };
    std::vector<PALETTEENTRY> p = {
        entry(0, 0, 0),     entry(128, 0, 0),   entry(0, 128, 0),     entry(128, 128, 0),   entry(0, 0, 128),
        entry(128, 0, 128), entry(0, 128, 128), entry(192, 192, 192), entry(192, 220, 192), entry(166, 202, 240),
    };
    // Six levels per channel in steps of 51 run from 0 to 255. With the greys below, 12 to 240 in
    // steps of 12, the total is 10 + 216 + 20 + 10 = 256 entries.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back(entry(r * 51, g * 51, b * 51));
    for (int i = 1; i <= 20; ++i)
        p.push_back(entry(i * 12, i * 12, i * 12));
    for (const PALETTEENTRY e :
         {entry(255, 251, 240), entry(160, 160, 164), entry(128, 128, 128), entry(255, 0, 0), entry(0, 255, 0),
          entry(255, 255, 0), entry(0, 0, 255), entry(255, 0, 255), entry(0, 255, 255), entry(255, 255, 255)})
        p.push_back(e);
    return p;
}
} // namespace

// Copies entries from start until count or the end of the palette is reached, and returns how many
// were written. Example: with 256 entries, start 250 and count 10 copy 6. A start past the end
// gives 0, as does a device without RC_PALETTE.
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!hdc || !entries)
        return 0;
    const auto* impl = reinterpret_cast<const DcImpl*>(hdc);
    if (!(impl->caps.rasterCaps & RC_PALETTE))
        return 0;
    static const std::vector<PALETTEENTRY> palette = systemPalette();
    // A negative sizePalette is raised to 0 first; converted to unsigned it would become a huge
    // limit.
    const UINT size = std::min<UINT>(static_cast<UINT>(palette.size()), std::max(impl->caps.sizePalette, 0));
    UINT copied = 0;
    for (UINT i = start; i < size && copied < count; ++i)
        entries[copied++] = palette[i];
    return copied;
}

// ---- CDC: objects --------------------------------------------------------------------

namespace {
// Shared by the typed SelectObject overloads. The kind check is what makes the cast valid:
// select() returns the former content of the slot for that same kind, and wrapperFor yields a
// wrapper fitting it. Null means that nothing was selected.
template <class T>
T* selectTyped(DcImpl* impl, CGdiObject* object, GdiKind kind)
{
    if (!impl || !object)
        return nullptr;
    const auto& data = GdiAccess::data(*object);
    if (!data || data->kind != kind)
        return nullptr;
    return static_cast<T*>(impl->wrapperFor(impl->select(data)));
}
} // namespace

CPen* CDC::SelectObject(CPen* pen) { return selectTyped<CPen>(m_impl.get(), pen, GdiKind::Pen); }
CBrush* CDC::SelectObject(CBrush* brush) { return selectTyped<CBrush>(m_impl.get(), brush, GdiKind::Brush); }
CFont* CDC::SelectObject(CFont* font) { return selectTyped<CFont>(m_impl.get(), font, GdiKind::Font); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) { return selectTyped<CBitmap>(m_impl.get(), bitmap, GdiKind::Bitmap); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!m_impl || !object || !GdiAccess::data(*object))
        return nullptr;
    return m_impl->wrapperFor(m_impl->select(GdiAccess::data(*object)));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    if (!m_impl)
        return nullptr;
    return m_impl->wrapperFor(m_impl->select(stockData(index)));
}

CPen* CDC::GetCurrentPen() const { return m_impl ? static_cast<CPen*>(m_impl->wrapperFor(m_impl->pen)) : nullptr; }
CBrush* CDC::GetCurrentBrush() const
{
    return m_impl ? static_cast<CBrush*>(m_impl->wrapperFor(m_impl->brush)) : nullptr;
}
CFont* CDC::GetCurrentFont() const { return m_impl ? static_cast<CFont*>(m_impl->wrapperFor(m_impl->font)) : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const
{
    return m_impl ? static_cast<CBitmap*>(m_impl->wrapperFor(m_impl->bitmap)) : nullptr;
}

int CDC::GetDeviceCaps(int index) const
{
    if (!m_impl)
        return 0;
    const GdiDeviceCaps& c = m_impl->caps;
    switch (index) {
    case LOGPIXELSX: return c.logPixelsX;
    case LOGPIXELSY: return c.logPixelsY;
    case HORZSIZE: return c.horzSizeMm;
    case VERTSIZE: return c.vertSizeMm;
    case HORZRES: return c.horzRes;
    case VERTRES: return c.vertRes;
    case BITSPIXEL: return c.bitsPixel;
    case PLANES: return c.planes;
    // Up to 8 bits the count is 2 to the depth, so 256 for 8 bits; deeper devices report -1.
    case NUMCOLORS: return c.bitsPixel <= 8 ? (1 << c.bitsPixel) : -1;
    case RASTERCAPS: return c.rasterCaps;
    case SIZEPALETTE: return c.sizePalette;
    case PHYSICALWIDTH: return c.physicalWidth;
    case PHYSICALHEIGHT: return c.physicalHeight;
    case PHYSICALOFFSETX: return c.physicalOffsetX;
    case PHYSICALOFFSETY: return c.physicalOffsetY;
    default: return 0;
    }
}

// Replaces the caps alone. Extents already derived from the old resolution or DPI stay as they are
// until the mapping is set again.
void CDC::SetDeviceCapsForTest(const GdiDeviceCaps& caps)
{
    if (m_impl)
        m_impl->caps = caps;
}

QPainter* CDC::painter() const { return m_impl ? m_impl->activePainter() : nullptr; }

// ---- CDC: mapping --------------------------------------------------------------------

int CDC::SetMapMode(int mode)
{
    if (!m_impl || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    DcImpl& d = *m_impl;
    const int previous = d.mapMode;
    if (mode == MM_TEXT) {
        d.windowExt = d.viewportExt = CSize(1, 1);
    } else if (mode == MM_ISOTROPIC) {
        // Starts from the 0.1 mm metric scale, y upwards, as Windows does;
        // callers set their own extents next.
        d.windowExt = CSize(std::max(1, d.caps.horzSizeMm * 10), std::max(1, d.caps.vertSizeMm * 10));
        // The negative y extent turns the axis upwards. A screen 508 mm and 1920 pixels wide gets
        // window extent 5080 and viewport extent 1920 on x, before fixIsotropic evens out the two
        // axes.
        d.viewportExt = CSize(std::max(1, d.caps.horzRes), -std::max(1, d.caps.vertRes));
    }
    // Anisotropic keeps the extents in force.
    d.mapMode = mode;
    if (mode == MM_ISOTROPIC)
        d.fixIsotropic();
    // The y scale may have changed, and with it the pixel height of the font; the extent setters
    // invalidate it for the same reason.
    d.invalidateFont();
    return previous;
}

int CDC::GetMapMode() const { return m_impl ? m_impl->mapMode : 0; }

// Returns the previous extent even when the new one is ignored, so the result does not tell
// whether the call took effect. In isotropic mode this may shrink the viewport extent, which is
// not grown back later, so set the window extent first and the viewport extent after it.
CSize CDC::SetWindowExt(int cx, int cy)
{
    if (!m_impl)
        return {};
    DcImpl& d = *m_impl;
    const CSize previous = d.windowExt;
    if (d.mapMode == MM_TEXT || cx == 0 || cy == 0)
        return previous; // fixed by the mode, or no extent at all
    d.windowExt = CSize(cx, cy);
    if (d.mapMode == MM_ISOTROPIC)
        d.fixIsotropic();
    d.invalidateFont();
    return previous;
}

// In isotropic mode the stored extent can be smaller than the one passed, as fixIsotropic reduces
// one axis; GetViewportExt returns the adjusted value.
CSize CDC::SetViewportExt(int cx, int cy)
{
    if (!m_impl)
        return {};
    DcImpl& d = *m_impl;
    const CSize previous = d.viewportExt;
    if (d.mapMode == MM_TEXT || cx == 0 || cy == 0)
        return previous;
    d.viewportExt = CSize(cx, cy);
    if (d.mapMode == MM_ISOTROPIC)
        d.fixIsotropic();
    d.invalidateFont();
    return previous;
}

// Origins can be set in every mapping mode, MM_TEXT included. They shift points without changing
// scale, so the font cache stays valid.
CPoint CDC::SetWindowOrg(int x, int y)
{
    if (!m_impl)
        return {};
    return std::exchange(m_impl->windowOrg, CPoint(x, y));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    if (!m_impl)
        return {};
    return std::exchange(m_impl->viewportOrg, CPoint(x, y));
}

CSize CDC::GetWindowExt() const { return m_impl ? m_impl->windowExt : CSize(); }
CSize CDC::GetViewportExt() const { return m_impl ? m_impl->viewportExt : CSize(); }
CPoint CDC::GetWindowOrg() const { return m_impl ? m_impl->windowOrg : CPoint(); }
CPoint CDC::GetViewportOrg() const { return m_impl ? m_impl->viewportOrg : CPoint(); }

void CDC::LPtoDP(CPoint* points, int count) const
{
    if (!m_impl || !points)
        return;
    for (int i = 0; i < count; ++i)
        points[i] = m_impl->toDevice(points[i]);
}

// Maps the two corners without sorting them, so with an upward y axis the result can have top
// greater than bottom. DcImpl::toDeviceRect is the variant that normalises.
void CDC::LPtoDP(CRect* rect) const
{
    if (!m_impl || !rect)
        return;
    const CPoint a = m_impl->toDevice(rect->TopLeft());
    const CPoint b = m_impl->toDevice(rect->BottomRight());
    rect->SetRect(a.x, a.y, b.x, b.y);
}

void CDC::DPtoLP(CPoint* points, int count) const
{
    if (!m_impl || !points)
        return;
    for (int i = 0; i < count; ++i)
        points[i] = m_impl->toLogical(points[i]);
}

void CDC::DPtoLP(CRect* rect) const
{
    if (!m_impl || !rect)
        return;
    const CPoint a = m_impl->toLogical(rect->TopLeft());
    const CPoint b = m_impl->toLogical(rect->BottomRight());
    rect->SetRect(a.x, a.y, b.x, b.y);
}

// ---- CDC: text attributes ------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF color)
{
    // The top byte is masked off, so a colour stored here cannot be mistaken for CLR_INVALID, the
    // answer when there is no context.
    return m_impl ? std::exchange(m_impl->textColor, color & 0xFFFFFF) : CLR_INVALID;
}
COLORREF CDC::GetTextColor() const { return m_impl ? m_impl->textColor : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF color)
{
    return m_impl ? std::exchange(m_impl->bkColor, color & 0xFFFFFF) : CLR_INVALID;
}
COLORREF CDC::GetBkColor() const { return m_impl ? m_impl->bkColor : CLR_INVALID; }

int CDC::SetBkMode(int mode)
{
    if (!m_impl || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(m_impl->bkMode, mode);
}
int CDC::GetBkMode() const { return m_impl ? m_impl->bkMode : 0; }
UINT CDC::SetTextAlign(UINT flags) { return m_impl ? std::exchange(m_impl->textAlign, flags) : 0; }
UINT CDC::GetTextAlign() const { return m_impl ? m_impl->textAlign : 0; }

// ---- CDC: recording ------------------------------------------------------------------

void CDC::StartRecording()
{
    // Each start discards the earlier records, while StopRecording keeps them for reading through
    // Records().
    if (!m_impl)
        return;
    m_impl->records.clear();
    m_impl->recording = true;
}

void CDC::StopRecording()
{
    if (m_impl)
        m_impl->recording = false;
}

const std::vector<DcRecord>& CDC::Records() const { return m_impl ? m_impl->records : noRecords(); }

// ---- window DCs on a widget -----------------------------------------------------------

CPaintDC::CPaintDC(QWidget* widget)
{
    if (!widget)
        return;
    m_impl = std::make_shared<DcImpl>(DcKind::Paint);
    m_impl->caps = AfxScreenDeviceCaps(widget);
    m_rcPaint = CRect(0, 0, widget->width(), widget->height());
    // Qt paints a widget only from its paint event; asking elsewhere just
    // fails with a warning.
    auto painter = std::make_unique<QPainter>();
    if (!widget->testAttribute(Qt::WA_WState_InPaintEvent) || !painter->begin(widget)) {
        m_impl.reset(); // not inside the widget's paint event
        return;
    }
    disableSmoothing(*painter);
    m_impl->ownPainter = std::move(painter);
    m_impl->painter = m_impl->ownPainter.get();
}

CPaintDC::~CPaintDC() = default;

// Opens no painter, unlike CPaintDC: the context carries caps, attributes, mapping and selected
// objects.
CClientDC::CClientDC(QWidget* widget)
{
    m_impl = std::make_shared<DcImpl>(DcKind::Client);
    m_impl->caps = AfxScreenDeviceCaps(widget);
}

CClientDC::~CClientDC() = default;

// ---- CSelectGuard ------------------------------------------------------------------------

CSelectGuard::CSelectGuard(CDC& dc, CGdiObject& object) : m_dc(&dc) { Select(&object); }

CSelectGuard::CSelectGuard(CDC* dc, CGdiObject* object) : m_dc(dc) { Select(object); }

// Selects through DcImpl directly and keeps the previous object as shared data, so it stays alive
// for the restore even if its wrapper is deleted meanwhile.
CSelectGuard::CSelectGuard(CDC& dc, int stockObject) : m_dc(&dc)
{
    if (dc.m_impl)
        m_previous = dc.m_impl->select(stockData(stockObject));
}

void CSelectGuard::Select(CGdiObject* object)
{
    // A missing DC, context or object leaves m_previous empty, as does a refused selection, and
    // the destructor then restores nothing.
    if (m_dc && m_dc->m_impl && object && GdiAccess::data(*object))
        m_previous = m_dc->m_impl->select(GdiAccess::data(*object));
}

// Puts the previous object back. The guard holds a plain pointer to the CDC, which must therefore
// outlive it; nested guards on one DC restore correctly because scopes unwind in reverse order.
CSelectGuard::~CSelectGuard()
{
    if (m_previous && m_dc && m_dc->m_impl)
        m_dc->m_impl->select(m_previous);
}
