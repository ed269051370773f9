// Device contexts and GDI objects with the framework's names, drawn with
// QPainter. Drawing follows GDI's conventions where the display code relies
// on them:
//  - logical coordinates go through the DC's mapping (SetMapMode, window and
//    viewport origin and extent) to device pixels, rounded to the nearest
//    pixel; everything is then drawn in device pixels without antialiasing;
//  - rectangles and ellipses exclude their right and bottom edge, lines
//    exclude their end point;
//  - a pen of width 0 is one device pixel whatever the mapping, a wider pen
//    scales with the mapping's x scale;
//  - font heights are logical units through the mapping's y scale, negative
//    for the em height and positive for the cell height (ascent + descent);
//  - TextOut places the top-left corner of the text cell at (x, y).
// Nothing here includes a Qt header; Qt classes are only forward declared for
// the layer's own code (marked "layer-internal").
#pragma once

#include "afx/string.h"
#include "afx/types.h"

#include "SafeFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;
class CDC;
class CWnd;

// ---- handles -----------------------------------------------------------------
// Opaque handles. A handle stays valid while some wrapper owns the object or,
// after Detach, until ::DeleteObject / ::DeleteDC releases it.
struct HDC__;
struct HGDIOBJ__;
using HDC = HDC__*;
using HGDIOBJ = HGDIOBJ__*;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;

// ---- constants (values as on Windows) -------------------------------------------
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };
enum : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : UINT {
    TA_NOUPDATECP = 0,
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
// Stock objects.
enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};
// GetDeviceCaps indices.
enum : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    SIZEPALETTE = 104,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};
enum : int { RC_BITBLT = 0x0001, RC_PALETTE = 0x0100 };
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Font creation.
enum : int { FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500, FW_BOLD = 700 };
// Plain constants rather than enums: callers combine pitch and family.
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, GB2312_CHARSET = 134;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3;
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40,
               FF_DECORATIVE = 0x50;
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;       // ignored: glyphs keep their natural width
    LONG lfEscapement = 0;  // ignored: text is always horizontal
    LONG lfOrientation = 0; // ignored
    LONG lfWeight = FW_DONTCARE;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    // Character set, precisions and quality are ignored: every script comes
    // through font fallback, and text is never antialiased.
    BYTE lfCharSet = ANSI_CHARSET;
    BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
    BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
    BYTE lfQuality = DEFAULT_QUALITY;
    // The family picks a serif, sans or fixed face only when the named face
    // is missing; a fixed pitch asks for a fixed-pitch face.
    BYTE lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    char lfFaceName[LF_FACESIZE] = {}; // UTF-8
};

// Cell metrics of the selected font, in logical units.
struct TEXTMETRIC {
    LONG tmHeight = 0; // ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0; // cell height minus em height
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0; // bytes from one row to the next
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
    void* bmBits = nullptr; // never set: use CBitmap::GetBitmapBits
};

// Makes the fonts the layer asks for by name available: registers the free
// Tahoma of Debian's fonts-wine when installed (a sans font stands in for it
// otherwise). Chinese glyphs come from the system's CJK font through Qt's
// font fallback. Needs a QGuiApplication; safe to call often. Returns false
// while no application object exists (it then retries on the next call).
bool AfxEnsureFonts();

// ---- GDI objects ---------------------------------------------------------------
struct GdiData; // the object itself, shared by its wrapper and the DCs it is selected into

enum class GdiKind { None, Pen, Brush, Font, Bitmap, Palette };

// Base of the object wrappers. A wrapper owns its object until DeleteObject,
// Detach or its destruction. A DC that has the object selected keeps it alive
// on its own, so deleting a selected object (or the wrapper) never leaves the
// DC with a dangling object; the object goes when the last user lets go.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Releases the wrapper's object; stock objects are never destroyed.
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const;
    // Hands the object out as a handle (the clipboard takes bitmaps this way).
    HGDIOBJ Detach();
    // Takes over a detached handle or a stock object's handle.
    BOOL Attach(HGDIOBJ handle);
    BOOL CreateStockObject(int index);
    GdiKind GetKind() const;

protected:
    // The kind a wrapper class holds; None accepts any.
    virtual GdiKind WrapperKind() const { return GdiKind::None; }
    void Adopt(std::shared_ptr<GdiData> data);

    std::shared_ptr<GdiData> m_data;

    friend class CDC;
    friend class CSelectGuard;
    friend struct GdiAccess;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT or PS_NULL;
    // width in logical units, 0 for one device pixel. A styled pen wider
    // than 1 unit draws solid, as on Windows. The patterns are Windows'
    // (dash 18 on 6 off, dot 3 on 3 off, ...) in pixels of a 96 dpi
    // screen, and as long on a device of finer pixels (paper).
    BOOL CreatePen(int style, int width, COLORREF color);

protected:
    GdiKind WrapperKind() const override { return GdiKind::Pen; }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);

protected:
    GdiKind WrapperKind() const override { return GdiKind::Brush; }
};

// Heights are logical units, turned into device pixels through the mapping's
// y scale of the DC the font draws on: negative for the em height, positive
// for the cell height (ascent + descent as Windows measures them: usWinAscent
// and usWinDescent of the face), 0 for about 9 points on the device. Device
// sizes above 4096 pixels are capped.
class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName);
    // Convenience: a face at a size in tenths of a point on the screen's
    // resolution (or the given DC's).
    BOOL CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* logFont) const;

protected:
    GdiKind WrapperKind() const override { return GdiKind::Font; }
};

// A 32-bit RGB picture (the screen's format). Rows run top to bottom.
class CBitmap : public CGdiObject {
public:
    // A width or height of 0 gives a 1 x 1 bitmap, as on Windows; fails for
    // negative sizes or when the memory cannot be had. The compatible DC only
    // supplies the device (any DC will do: the picture is always RGB).
    BOOL CreateCompatibleBitmap(CDC* pDC, int width, int height);
    int GetBitmap(BITMAP* info) const;
    CSize GetSize() const;
    // Copies up to `count` bytes of pixel rows, 4 bytes a pixel as
    // 0x00RRGGBB words, rows of width x 4 bytes from the top; returns the
    // bytes copied.
    DWORD GetBitmapBits(DWORD count, void* bits) const;
    // One row of pixel words 0xXXRRGGBB, the top byte unused (mask it off);
    // null outside the bitmap. Rows lie bmWidthBytes apart, so row 0 with a
    // stride of bmWidthBytes / 4 pixels views the whole picture. Valid until
    // the bitmap is changed or deleted.
    const std::uint32_t* GetPixelRow(int y) const;

    // Layer-internal: the picture itself (null when there is none).
    const QImage* image() const;

protected:
    GdiKind WrapperKind() const override { return GdiKind::Bitmap; }
};

// Writes the picture to a PNG file, whole or not at all (the old file stays
// otherwise); false when there is no picture or the file cannot be written,
// with why in *failure when given.
bool AfxSaveBitmapPng(const CBitmap& bitmap, const char* pngPath, WriteFailure* failure = nullptr);
// Layer-internal: the image as a PNG file through SafeFile; empty when written.
WriteFailure AfxWritePngFile(const QImage& image, const std::string& pngPath);

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// Allocated with room for palNumEntries entries, as on Windows.
struct LOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[1];
};

// A logical palette. Only carried along (to bitmap export); selecting one
// into a DC does nothing.
class CPalette : public CGdiObject {
public:
    // Copies palNumEntries entries (at most 256).
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

protected:
    GdiKind WrapperKind() const override { return GdiKind::Palette; }
};

// Layer-internal: the picture of a (detached) bitmap handle, for the clipboard.
const QImage* AfxGetBitmapImage(HBITMAP handle);
// Releases a detached object; TRUE when the handle was held.
BOOL DeleteObject(HGDIOBJ handle);

// ---- device contexts -------------------------------------------------------------
// What GetDeviceCaps reports. A memory DC copies the caps of the DC it is
// compatible with; printers take them from the QPrinter, windows from their
// screen.
struct GdiDeviceCaps {
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzSizeMm = 508;
    int vertSizeMm = 286;
    int horzRes = 1920;
    int vertRes = 1080;
    int bitsPixel = 32;
    int planes = 1;
    int rasterCaps = RC_BITBLT; // RC_PALETTE only on palette devices (8 bits or less)
    int sizePalette = 0;
    int physicalWidth = 0; // printers only, device pixels
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

// Layer-internal: caps of the screen the widget is on (the primary screen
// for null, plain defaults without an application object).
GdiDeviceCaps AfxScreenDeviceCaps(const QWidget* widget = nullptr);

// One drawing call of a recording DC: logical and device coordinates and the
// drawing state in force.
struct DcRecord {
    std::string call;                 // "LineTo", "Polyline", "Rectangle", "Ellipse", "FillRect",
                                      // "FillSolidRect", "SetPixel", "TextOut", "DrawIcon", "BitBlt",
                                      // "StartPage" (a document DC's new page)
    std::vector<CPoint> points;       // logical: a line's start and end, a polyline's points,
                                      // a rectangle's top-left and bottom-right, a text's position
    std::vector<CPoint> devicePoints; // the same points in device pixels
    COLORREF color = 0;               // the call's own colour: FillSolidRect, SetPixel, FillRect's brush
    COLORREF penColor = 0;
    int penStyle = PS_SOLID;
    int penWidth = 0;       // logical, as created
    int penDeviceWidth = 1; // pixels; 0 for a null pen
    COLORREF brushColor = 0;
    bool nullBrush = false;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = OPAQUE;
    std::string text;       // TextOut
    std::string fontFace;   // font in force for TextOut
    int fontHeight = 0;     // lfHeight, logical
    int fontEmPixels = 0;   // device pixels of the em
    int fontCellPixels = 0; // device pixels of ascent + descent
    CSize textExtent;       // TextOut: the text's extent, logical, as GetTextExtent gives it
    CRect textDeviceRect;   // TextOut: the cell the text covers, device pixels
    UINT iconId = 0;        // DrawIcon
};

struct DcImpl; // the device context itself

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // ---- the context ----
    // Null when the object holds no DC, or holds one that cannot draw (a
    // paint DC outside a paint event, a printer that would not start).
    HDC GetSafeHdc() const;
    // A memory DC with a 1 x 1 bitmap selected, taking its caps from pDC
    // (the screen for null). Replaces whatever the object held.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    // Takes over a detached handle (from Detach or ::CreateCompatibleDC).
    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL IsPrinting() const;

    // ---- objects ----
    // Each returns the previously selected object of the same kind (null on
    // failure). The pointer stays valid while the DC lives, so it can be
    // selected back.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap); // memory DCs only
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    int GetDeviceCaps(int index) const;

    // ---- mapping ----
    int SetMapMode(int mode); // returns the previous mode, 0 for an unknown one
    int GetMapMode() const;
    CSize SetWindowExt(int cx, int cy); // the previous extent
    CSize SetWindowExt(CSize size) { return SetWindowExt(size.cx, size.cy); }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(CSize size) { return SetViewportExt(size.cx, size.cy); }
    CPoint SetWindowOrg(int x, int y); // the previous origin
    CPoint SetWindowOrg(CPoint p) { return SetWindowOrg(p.x, p.y); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
    CSize GetWindowExt() const;
    CSize GetViewportExt() const;
    CPoint GetWindowOrg() const;
    CPoint GetViewportOrg() const;
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;

    // ---- text ----
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, LPCTSTR text, int byteCount);
    // Width of the text and height of the font's cell, in logical units.
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(LPCTSTR text, int byteCount) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // ---- drawing ----
    CPoint MoveTo(int x, int y); // returns the previous position
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y); // the end point is not drawn; it becomes the position
    BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const CPoint* points, int count); // the last point is not drawn
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    void FillRect(const CRect& rect, CBrush* brush);
    // Also leaves the background colour set to `color`, as the framework does.
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    COLORREF SetPixel(int x, int y, COLORREF color); // one device pixel
    COLORREF SetPixel(CPoint p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    // Memory DCs only; CLR_INVALID elsewhere or outside the bitmap.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(CPoint p) const { return GetPixel(p.x, p.y); }
    // Draws an icon resource of the resource chain (its 32 x 32 image, or
    // the nearest) at its natural size in logical units, top-left at (x, y),
    // leaving transparent pixels alone. A missing icon draws nothing.
    BOOL DrawIcon(int x, int y, UINT iconId);
    BOOL DrawIcon(CPoint p, UINT iconId) { return DrawIcon(p.x, p.y, iconId); }
    // SRCCOPY from a memory DC; the source rectangle has the destination's
    // logical size in the source's mapping (scaled if the mappings differ).
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);

    // ---- recording, for tests ----
    // From StartRecording on, every drawing call is also kept as a DcRecord
    // (drawing still happens). StartRecording clears earlier records.
    void StartRecording();
    void StopRecording();
    const std::vector<DcRecord>& Records() const;

    // TEST HOOK: replaces what GetDeviceCaps reports (memory DCs made
    // compatible with this DC afterwards inherit the new caps).
    void SetDeviceCapsForTest(const GdiDeviceCaps& caps);

    // Layer-internal: the painter drawing on the device (null when nothing
    // paints, e.g. a client DC or a memory DC that has not drawn yet).
    QPainter* painter() const;

protected:
    std::shared_ptr<DcImpl> m_impl;

    friend class CSelectGuard;
};

// Layer-internal free functions on handles.
HDC CreateCompatibleDC(HDC hdc); // a detached memory DC; null hdc for the screen
BOOL DeleteDC(HDC hdc);          // releases a detached DC
// Entries of the system palette of a palette device (RASTERCAPS has
// RC_PALETTE): the 20 static colours at both ends around a colour cube and a
// grey ramp. Returns the entries copied, 0 for a device without a palette.
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);

// Paints a window: constructed inside the window's paint event (its
// OnPaint handler), draws on the widget until destroyed. Constructed
// anywhere else it holds no DC.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    explicit CPaintDC(QWidget* widget); // layer-internal
    ~CPaintDC() override;
    // The area to paint: the whole client area.
    CRect m_rcPaint;
};

// A window's client DC. Qt cannot paint a widget outside its paint event, so
// this DC draws nothing (recording still works); it answers GetDeviceCaps
// from the window's screen, so memory DCs and bitmaps made compatible with
// it work. For a window without a widget it stands for the screen.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    explicit CClientDC(QWidget* widget); // layer-internal
    ~CClientDC() override;
};

// The whole window; for the layer the same as the client DC.
class CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* pWnd) : CClientDC(pWnd) {}
};

// Layer-internal: a printer or print preview page. Either begins painting on
// the printer itself (and ends it, finishing the job, on destruction or
// EndDoc) or draws with a painter the caller has already begun on it. When
// the printer does not start it holds no DC.
class CPrinterDC : public CDC {
public:
    explicit CPrinterDC(QPrinter* printer);
    CPrinterDC(QPrinter* printer, QPainter* activePainter);
    ~CPrinterDC() override;
    // Ends the painter this DC began (finishing the job); later drawing does
    // nothing. False when the job could not be finished.
    BOOL EndDoc();
};

// What StartDoc is given: the document's title and the file it goes to.
struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    LPCTSTR lpszDocName = nullptr; // the document's title
    LPCTSTR lpszOutput = nullptr;  // the file to write (UTF-8)
    LPCTSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
constexpr int SP_ERROR = -1;

// A PDF document of A4 portrait sheets, drawn as a printer's pages are:
// IsPrinting is TRUE and GetDeviceCaps reports the whole sheet as printable
// (HORZSIZE 210, VERTSIZE 297) at 600 dots per inch, as the print command's
// PDF file has them. StartDoc opens the file, each page is drawn between
// StartPage and EndPage, EndDoc finishes the file. Results as on Windows:
// above 0 for success, SP_ERROR for failure. A recording DC also keeps a
// "StartPage" record at the start of every page.
class CPdfDocumentDC : public CDC {
public:
    CPdfDocumentDC();
    // A document not finished by EndDoc is aborted.
    ~CPdfDocumentDC() override;
    int StartDoc(const DOCINFO* info);
    int StartPage();
    int EndPage();
    // Writes the rest of the file and puts it in place of the old one;
    // SP_ERROR when it could not be written whole, the old file untouched.
    int EndDoc();
    // Stops the document and removes its unfinished file.
    int AbortDoc();
    // Pages started so far in this document.
    int GetPageCount() const { return m_nPages; }
    // Why the last document could not be written; empty when it was.
    const WriteFailure& GetWriteFailure() const { return m_failure; }

    // For a file that must appear together with others: called before
    // StartDoc, EndDoc leaves the finished file under its temporary name,
    // and TakeFinishedFile hands it over to be committed with the rest.
    void DeferCommit() { m_bDeferCommit = true; }
    std::unique_ptr<SafeFile> TakeFinishedFile();

private:
    struct Document;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<SafeFile> m_finished;
    WriteFailure m_failure;
    int m_nPages = 0;
    bool m_bPageOpen = false;
    bool m_bDeferCommit = false;
};

// Selects an object for a scope and restores the previous one at its end.
// It holds the previous object itself, so restoring works even when the
// wrapper that was selected before has gone meanwhile.
class CSelectGuard {
public:
    CSelectGuard(CDC& dc, CGdiObject& object);
    CSelectGuard(CDC* dc, CGdiObject* object);
    CSelectGuard(CDC& dc, int stockObject);
    ~CSelectGuard();
    CSelectGuard(const CSelectGuard&) = delete;
    CSelectGuard& operator=(const CSelectGuard&) = delete;
    // Whether the selection took place.
    bool selected() const { return m_previous != nullptr; }

private:
    void Select(CGdiObject* object);
    CDC* m_dc = nullptr;
    std::shared_ptr<GdiData> m_previous;
};
