// Inside of the GDI layer: the objects behind the wrappers and the state of a
// device context. Only the gdi*.cpp files include this.
#pragma once

#include "afx/gdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

inline QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF fromQRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

struct GdiData {
    explicit GdiData(GdiKind k) : kind(k) {}
    virtual ~GdiData() = default;
    const GdiKind kind;
    bool stock = false;
    // The wrapper that owns the object; null once it deleted, detached or
    // lost it. DCs then hand out stand-in wrappers of their own.
    CGdiObject* owner = nullptr;
};

struct PenData : GdiData {
    PenData() : GdiData(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
};

struct BrushData : GdiData {
    BrushData() : GdiData(GdiKind::Brush) {}
    bool null = false;
    COLORREF color = 0;
};

struct FontData : GdiData {
    FontData() : GdiData(GdiKind::Font) {}
    LOGFONT lf;
};

struct BitmapData : GdiData {
    BitmapData() : GdiData(GdiKind::Bitmap) {}
    QImage image;
    // A bitmap can be selected into one memory DC at a time, as on Windows.
    const DcImpl* selectedInto = nullptr;
};

struct PaletteData : GdiData {
    PaletteData() : GdiData(GdiKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

// Reaches the object behind a wrapper.
struct GdiAccess {
    static std::shared_ptr<GdiData>& data(CGdiObject& o) { return o.m_data; }
    static const std::shared_ptr<GdiData>& data(const CGdiObject& o) { return o.m_data; }
    static GdiKind wrapperKind(const CGdiObject& o) { return o.WrapperKind(); }
};

template <class T>
T* dataAs(const std::shared_ptr<GdiData>& d)
{
    return static_cast<T*>(d.get());
}

// The stock object of an index (owned by its own immortal wrapper), or null
// for an unknown index.
std::shared_ptr<GdiData> stockData(int index);
// A new wrapper of the class matching the object's kind, sharing the object
// without owning it.
std::unique_ptr<CGdiObject> makeStandIn(const std::shared_ptr<GdiData>& data);
// Whether the wrapper is of the class for the object's kind.
bool wrapperFits(const CGdiObject& wrapper, GdiKind kind);

// A font made ready for one device scale.
struct RealizedFont {
    QFont font;
    int em = 0;     // device pixels
    int ascent = 0; // device pixels, Windows cell metrics
    int descent = 0;
    double averageWidth = 0;
    double maxWidth = 0;
    QString key; // the font's QFont::key(), which names its widths
};
// The advance of a text in the font, in device pixels: looked up when the
// same text was measured before in the same font (labels are measured to
// fit, then drawn, on every repaint; shaping them anew each time shows).
double textAdvance(const RealizedFont& font, const QString& text);
// `deviceHeight` is |lfHeight| through the mapping, in device pixels; the
// sign of lfHeight picks em or cell height, 0 the device's default size.
RealizedFont realizeFont(const LOGFONT& lf, int deviceHeight, int deviceDpiY);

enum class DcKind { Memory, Printer, Paint, Client };

struct DcImpl {
    explicit DcImpl(DcKind k);
    ~DcImpl();
    DcImpl(const DcImpl&) = delete;
    DcImpl& operator=(const DcImpl&) = delete;

    DcKind kind;
    GdiDeviceCaps caps;

    std::shared_ptr<GdiData> pen, brush, font, bitmap;
    // Wrappers handed out by SelectObject for objects whose own wrapper has
    // gone; kept for the DC's life so returned pointers stay valid.
    std::unordered_map<const GdiData*, std::unique_ptr<CGdiObject>> standIns;

    int mapMode = MM_TEXT;
    CPoint windowOrg, viewportOrg;
    CSize windowExt{1, 1}, viewportExt{1, 1};

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    CPoint position;

    // Printer and paint DCs: the painter that draws on the device (owned or
    // lent by the caller). Memory DCs begin theirs on the selected bitmap.
    std::unique_ptr<QPainter> ownPainter;
    QPainter* painter = nullptr;

    bool recording = false;
    std::vector<DcRecord> records;

    // ---- objects ----
    CGdiObject* wrapperFor(const std::shared_ptr<GdiData>& data);
    // Puts the object in its slot; returns the previous one (null on failure).
    std::shared_ptr<GdiData> select(const std::shared_ptr<GdiData>& data);
    const PenData& penData() const { return *dataAs<PenData>(pen); }
    const BrushData& brushData() const { return *dataAs<BrushData>(brush); }
    const FontData& fontData() const { return *dataAs<FontData>(font); }

    // ---- mapping ----
    CPoint toDevice(CPoint p) const;
    CPoint toLogical(CPoint p) const;
    // Device coordinates for drawing, kept in a range the rasteriser takes.
    CPoint toDeviceClamped(CPoint p) const;
    // Device rectangle of two logical corners, normalised.
    QRect toDeviceRect(int left, int top, int right, int bottom) const;
    double scaleX() const;
    double scaleY() const;
    void fixIsotropic();
    int penDeviceWidth() const;

    // ---- font ----
    const RealizedFont& realizedFont() const;
    void invalidateFont() { fontCache.reset(); }

    // ---- painting ----
    QImage* image() const; // the selected picture of a memory DC
    // The painter to draw with, begun on demand, or null when this DC does
    // not paint.
    QPainter* activePainter();
    // False when the device failed to take what was drawn (a print job).
    bool endPainter();
    // Direct pixel writes need the picture unshared, or the painter would
    // keep drawing into the copy.
    QImage* writableImage();

    // ---- recording ----
    DcRecord& record(const char* call, std::initializer_list<CPoint> points);
    DcRecord& record(const char* call, const CPoint* points, int count);

private:
    mutable std::optional<RealizedFont> fontCache;
    mutable const GdiData* fontCacheKey = nullptr;
    mutable int fontCacheHeight = 0;
};

// The dashes of a styled pen on a device: on and off lengths in device
// pixels, starting with a dash. Empty for a solid pen.
struct LinePattern {
    std::vector<int> lengths;
    long long period = 0;
    bool empty() const { return lengths.empty(); }
    // Whether the pixel at this distance along the line is drawn.
    bool On(long long distance) const;
};
// The pattern of a pen of this style on a device of this resolution.
LinePattern linePatternOf(int penStyle, int logPixels);

// Draws a 1-pixel line into a picture, from (x0, y0) to just before
// (x1, y1); with a pattern, `phase` carries it across segments.
void rasterLine(QImage& image, QPoint from, QPoint to, QRgb color, const LinePattern* pattern = nullptr,
                long long* phase = nullptr);
