// GDI objects: pens, brushes, fonts, bitmaps, the stock objects and
// detached handles.
#include "gdi_impl.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

namespace {

// Objects handed out by Detach, alive until ::DeleteObject or Attach.
std::unordered_map<HGDIOBJ, std::shared_ptr<GdiData>>& detachedObjects()
{
    // Each entry holds a share of its object, so an object with no wrapper left stays alive for as
    // long as it is listed here.
    static std::unordered_map<HGDIOBJ, std::shared_ptr<GdiData>> objects;
    return objects;
}

// A handle is simply the object's address, so it identifies the object only while something still
// holds a share of it.
HGDIOBJ handleOf(const GdiData* data) { return reinterpret_cast<HGDIOBJ>(const_cast<GdiData*>(data)); }

std::shared_ptr<GdiData> makePen(int style, int width, COLORREF color)
{
    auto pen = std::make_shared<PenData>();
    pen->style = style;
    pen->width = std::max(0, width);
    // Keeps the three colour bytes and drops the top one: 0x02FF8040 is stored as 0xFF8040.
    pen->color = color & 0xFFFFFF;
    return pen;
}

std::shared_ptr<GdiData> makeBrush(bool null, COLORREF color)
{
    auto brush = std::make_shared<BrushData>();
    brush->null = null;
    brush->color = color & 0xFFFFFF;
    return brush;
}

// Copies UTF-8 into a face name field without cutting a character in two.
void copyFaceName(char (&dst)[LF_FACESIZE], const char* src)
{
    // Zeroing the whole field supplies the terminator, since at most LF_FACESIZE - 1 bytes are
    // copied below.
    std::memset(dst, 0, LF_FACESIZE);
    if (!src)
        return;
    size_t n = strnlen(src, LF_FACESIZE);
    if (n == LF_FACESIZE) {
        n = LF_FACESIZE - 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts
        // at LF_FACESIZE - 2, src[n] is its second byte; n steps back once to the lead byte and
        // the copy ends just before it.
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
            --n; // src[n] continues a character: drop that character whole
    }
    std::memcpy(dst, src, n);
}

std::shared_ptr<GdiData> makeFont(const LOGFONT& lf)
{
    auto font = std::make_shared<FontData>();
    font->lf = lf;
    // A caller's LOGFONT may fill the name field to the last byte, and later readers treat it as a
    // C string.
    font->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

std::shared_ptr<GdiData> makeStockFont(const char* face, int height, int weight, BYTE pitchAndFamily)
{
    LOGFONT lf;
    // The sign matters to realizeFont: a positive height is the cell height, a negative one the em
    // height.
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitchAndFamily;
    copyFaceName(lf.lfFaceName, face);
    return makeFont(lf);
}

// Both arrays are indexed by stock index. Indexes that name no object stay null, so users of the
// table check for that.
struct StockTable {
    std::shared_ptr<GdiData> objects[DEFAULT_GUI_FONT + 1];
    std::unique_ptr<CGdiObject> wrappers[DEFAULT_GUI_FONT + 1];
};

StockTable& stockTable()
{
    // Never destroyed: DCs living in static storage may still use them.
    static StockTable* table = [] {
        auto* t = new StockTable;
        auto& o = t->objects;
        o[WHITE_BRUSH] = makeBrush(false, RGB(255, 255, 255));
        o[LTGRAY_BRUSH] = makeBrush(false, RGB(192, 192, 192));
        o[GRAY_BRUSH] = makeBrush(false, RGB(128, 128, 128));
        o[DKGRAY_BRUSH] = makeBrush(false, RGB(64, 64, 64));
        o[BLACK_BRUSH] = makeBrush(false, RGB(0, 0, 0));
        o[NULL_BRUSH] = makeBrush(true, 0);
        o[WHITE_PEN] = makePen(PS_SOLID, 0, RGB(255, 255, 255));
        o[BLACK_PEN] = makePen(PS_SOLID, 0, RGB(0, 0, 0));
        o[NULL_PEN] = makePen(PS_NULL, 0, 0);
        o[OEM_FIXED_FONT] = makeStockFont("Monospace", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        o[ANSI_FIXED_FONT] = makeStockFont("Monospace", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        o[ANSI_VAR_FONT] = makeStockFont("Tahoma", 12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        o[SYSTEM_FONT] = makeStockFont("Tahoma", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
        o[DEVICE_DEFAULT_FONT] = makeStockFont("Tahoma", 16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        o[SYSTEM_FIXED_FONT] = makeStockFont("Monospace", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
        o[DEFAULT_GUI_FONT] = makeStockFont("Tahoma", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
        for (int i = 0; i <= DEFAULT_GUI_FONT; ++i) {
            if (!o[i])
                continue;
            o[i]->stock = true;
            // makeStandIn leaves the owner alone and Adopt skips stock objects, so the owner is
            // set by hand on the next line. DeleteObject and Detach recognise the table's own
            // wrapper by that link.
            t->wrappers[i] = makeStandIn(o[i]);
            o[i]->owner = t->wrappers[i].get();
        }
        return t;
    }();
    return *table;
}

bool isStockHandle(HGDIOBJ handle)
{
    for (const auto& o : stockTable().objects)
        if (o && handleOf(o.get()) == handle)
            return true;
    return false;
}

// The handle is only compared with known addresses and never dereferenced, so an unknown value
// just yields null.
std::shared_ptr<GdiData> stockByHandle(HGDIOBJ handle)
{
    for (const auto& o : stockTable().objects)
        if (o && handleOf(o.get()) == handle)
            return o;
    return nullptr;
}

} // namespace

std::shared_ptr<GdiData> stockData(int index)
{
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    return stockTable().objects[index];
}

std::unique_ptr<CGdiObject> makeStandIn(const std::shared_ptr<GdiData>& data)
{
    std::unique_ptr<CGdiObject> w;
    switch (data->kind) {
    case GdiKind::Pen: w = std::make_unique<CPen>(); break;
    case GdiKind::Brush: w = std::make_unique<CBrush>(); break;
    case GdiKind::Font: w = std::make_unique<CFont>(); break;
    case GdiKind::Bitmap: w = std::make_unique<CBitmap>(); break;
    case GdiKind::Palette: w = std::make_unique<CPalette>(); break;
    case GdiKind::None: w = std::make_unique<CGdiObject>(); break;
    }
    // Written directly rather than through Adopt, which would make the new wrapper the owner of a
    // non-stock object.
    GdiAccess::data(*w) = data;
    return w;
}

bool wrapperFits(const CGdiObject& wrapper, GdiKind kind) { return GdiAccess::wrapperKind(wrapper) == kind; }

// ---- CGdiObject ----------------------------------------------------------------

CGdiObject::~CGdiObject()
{
    if (m_data && m_data->owner == this)
        m_data->owner = nullptr;
}

// Every change of a wrapper's object after construction goes through here, apart from makeStandIn.
// The old object loses its owner before its share is released, because that release may destroy
// it.
void CGdiObject::Adopt(std::shared_ptr<GdiData> data)
{
    if (m_data && m_data->owner == this)
        m_data->owner = nullptr;
    m_data = std::move(data);
    // A stock object keeps the table's wrapper as its owner, however many other wrappers share it.
    if (m_data && !m_data->stock)
        m_data->owner = this;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_data)
        return FALSE;
    if (m_data->stock && m_data->owner == this)
        return TRUE; // the stock object itself: deleting it does nothing
    // This drops only the wrapper's share. An object still selected in a DC lives on there, now
    // without an owner.
    Adopt(nullptr);
    return TRUE;
}

HGDIOBJ CGdiObject::GetSafeHandle() const { return m_data ? handleOf(m_data.get()) : nullptr; }

HGDIOBJ CGdiObject::Detach()
{
    if (!m_data)
        return nullptr;
    HGDIOBJ h = handleOf(m_data.get());
    if (m_data->stock && m_data->owner == this)
        return h;
    // Stock objects are kept alive by their table and need no entry. For others the map must take
    // its share before Adopt(nullptr) drops the wrapper's, or the object could be destroyed and
    // the returned handle would dangle.
    if (!m_data->stock)
        detachedObjects()[h] = m_data;
    Adopt(nullptr);
    return h;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A wrapper that already holds an object refuses a new one, so nothing is released by
    // accident.
    if (m_data || !handle)
        return FALSE;
    auto& detached = detachedObjects();
    std::shared_ptr<GdiData> data;
    if (auto it = detached.find(handle); it != detached.end())
        data = it->second;
    else
        data = stockByHandle(handle);
    // A plain CGdiObject, whose kind is None, takes any object; the derived wrappers take only
    // their own kind. The static casts in dataAs rely on this check.
    if (!data || (WrapperKind() != GdiKind::None && WrapperKind() != data->kind))
        return FALSE;
    // Erased only after the checks, so a refused handle stays detached and usable. The local share
    // keeps the object alive meanwhile; for a stock handle there is nothing to erase.
    detached.erase(handle);
    Adopt(std::move(data));
    return TRUE;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    auto data = stockData(index);
    if (!data || (WrapperKind() != GdiKind::None && WrapperKind() != data->kind))
        return FALSE;
    Adopt(std::move(data));
    return TRUE;
}

GdiKind CGdiObject::GetKind() const { return m_data ? m_data->kind : GdiKind::None; }

BOOL DeleteObject(HGDIOBJ handle)
{
    if (isStockHandle(handle))
        return TRUE;
    // Only detached objects are listed, so the handle of an object still held by its wrapper gives
    // FALSE and changes nothing.
    return detachedObjects().erase(handle) ? TRUE : FALSE;
}

// ---- pens, brushes, fonts --------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    Adopt(makePen(style, width, color));
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    Adopt(makeBrush(false, color));
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    // Checked before Adopt, so a failed call leaves the current font in place.
    if (!logFont)
        return FALSE;
    Adopt(makeFont(*logFont));
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    copyFaceName(lf.lfFaceName, faceName);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* pDC)
{
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : AfxScreenDeviceCaps().logPixelsY;
    // Tenths of a point to pixels, with 720 tenths to the inch and half of that added to round. At
    // 96 dpi, 85 gives (8160 + 360) / 720 = 11. The 64-bit product keeps large sizes from
    // overflowing.
    const int devicePixels = static_cast<int>((static_cast<long long>(pointSizeTenths) * dpi + 360) / 720);
    LOGFONT lf;
    lf.lfHeight = -devicePixels;
    if (pDC) {
        CPoint ends[2] = {{0, 0}, {0, devicePixels}};
        // Converting two points and subtracting cancels the mapping's origins, leaving just the
        // scaled length. The absolute value covers mappings whose y axis points up, so the height
        // stays an em height.
        pDC->DPtoLP(ends, 2);
        lf.lfHeight = -std::abs(ends[1].y - ends[0].y);
    }
    copyFaceName(lf.lfFaceName, faceName);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!m_data || !logFont)
        return 0;
    *logFont = dataAs<FontData>(m_data)->lf;
    return static_cast<int>(sizeof(LOGFONT));
}

// ---- bitmaps ---------------------------------------------------------------------

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int width, int height)
{
    // Cap at what QImage takes (and a sane amount of memory: 1 GiB).
    constexpr long long maxPixels = 1LL << 28;
    // The product is limited as well as each side: 20000 x 20000 passes the side test but exceeds
    // the 268,435,456 pixel cap.
    if (width < 0 || height < 0 || width > 32767 || height > 32767 ||
        static_cast<long long>(width) * height > maxPixels)
        return FALSE;
    // A zero side gives a 1 x 1 bitmap whatever the other side is, so 0 x 50 becomes 1 x 1.
    if (width == 0 || height == 0)
        width = height = 1;
    auto bitmap = std::make_shared<BitmapData>();
    bitmap->image = QImage(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image. Returning before Adopt keeps the
    // wrapper's previous bitmap.
    if (bitmap->image.isNull())
        return FALSE;
    bitmap->image.fill(0xFF000000u); // black, as a new Windows bitmap usually is
    Adopt(std::move(bitmap));
    return TRUE;
}

// Points into the shared object, so the result must not be used after the last share of the bitmap
// is gone.
const QImage* CBitmap::image() const { return m_data ? &dataAs<BitmapData>(m_data)->image : nullptr; }

int CBitmap::GetBitmap(BITMAP* info) const
{
    const QImage* img = image();
    if (!img || !info)
        return 0;
    *info = BITMAP{};
    info->bmWidth = img->width();
    info->bmHeight = img->height();
    info->bmWidthBytes = static_cast<LONG>(img->bytesPerLine());
    return static_cast<int>(sizeof(BITMAP));
}

// Encoded in memory first: the PNG encoder leaks when a write fails under
// it, and a picture of a page is a few hundred kilobytes at most.
WriteFailure AfxWritePngFile(const QImage& image, const std::string& pngPath)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SafeFile file(pngPath);
    // Encoding is skipped when the file has already failed, which keeps the first failure as the
    // one reported.
    if (!file.Failed() && !QImageWriter(&buffer, "png").write(image))
        file.Fail(WriteFailure::Step::kWrite, 0); // no picture to encode
    file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return file.Commit();
}

bool AfxSaveBitmapPng(const CBitmap& bitmap, const char* pngPath, WriteFailure* failure)
{
    const QImage* picture = bitmap.image();
    if (!picture || !pngPath)
        return false;
    const WriteFailure written = AfxWritePngFile(*picture, pngPath);
    // Filled in on success too, but left untouched when the picture or path is null and the
    // function returns early.
    if (failure)
        *failure = written;
    // A WriteFailure tests true when something went wrong, hence the negation.
    return !written;
}

CSize CBitmap::GetSize() const
{
    const QImage* img = image();
    return img ? CSize(img->width(), img->height()) : CSize();
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const
{
    const QImage* img = image();
    if (!img || !bits)
        return 0;
    auto* out = static_cast<std::uint32_t*>(bits);
    // Only whole pixels are copied: a count of 10 allows two, and 8 is returned.
    const DWORD maxWords = count / 4;
    DWORD written = 0;
    for (int y = 0; y < img->height() && written < maxWords; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(img->constScanLine(y));
        // Rows follow each other from the top without padding, and the opaque alpha byte of the
        // image is cleared.
        for (int x = 0; x < img->width() && written < maxWords; ++x)
            out[written++] = row[x] & 0x00FFFFFFu;
    }
    return written * 4;
}

const std::uint32_t* CBitmap::GetPixelRow(int y) const
{
    const QImage* img = image();
    if (!img || y < 0 || y >= img->height())
        return nullptr;
    // Unlike GetBitmapBits, this exposes the stored pixels, with the top byte unmasked.
    return reinterpret_cast<const std::uint32_t*>(img->constScanLine(y));
}

// ---- palettes ----------------------------------------------------------------------

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette || logPalette->palNumEntries == 0 || logPalette->palNumEntries > 256)
        return FALSE;
    auto palette = std::make_shared<PaletteData>();
    // The entries are copied, so the caller may free its LOGPALETTE afterwards; it must really
    // hold palNumEntries entries.
    palette->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    Adopt(std::move(palette));
    return TRUE;
}

int CPalette::GetEntryCount() const
{
    return m_data ? static_cast<int>(dataAs<PaletteData>(m_data)->entries.size()) : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    if (!m_data || !entries)
        return 0;
    const auto& all = dataAs<PaletteData>(m_data)->entries;
    UINT copied = 0;
    // Stops at the end of the palette: with 256 entries, start 250 and count 10 copy 6. A start
    // past the end copies none.
    for (UINT i = start; i < all.size() && copied < count; ++i)
        entries[copied++] = all[i];
    return copied;
}

const QImage* AfxGetBitmapImage(HBITMAP handle)
{
    auto& detached = detachedObjects();
    auto it = detached.find(handle);
    // Only detached bitmaps are found; a handle whose object is still held by its wrapper gives
    // null.
    if (it == detached.end() || it->second->kind != GdiKind::Bitmap)
        return nullptr;
    return &dataAs<BitmapData>(it->second)->image;
}
