// The view's picture leaves the program as a clipboard bitmap at the view's
// size, or as a 1280 x 800 bitmap file.
#include "display/BitmapExport.h"

#include "BitmapToDib.h"
#include "afx/clipboard.h"
#include "afx/filedialog.h"
#include "display/DisplayTexts.h"
#include "display/StatusNote.h"
#include "display/TULOView.h"

#include <algorithm>
#include <array>

CString ProposedBitmapName(const CString& testName)
{
    // The name is only a proposal for the dialog: test name "Run7" gives "Run7TPA.bmp", and an
    // empty one gives plain "TPA.bmp".
    CString name;
    name.Format("%sTPA.bmp", testName.GetString());
    return name;
}

CString BitmapSavePath(const CString& chosenPath)
{
    std::string path = chosenPath.str();
    if (path.empty())
        return chosenPath;
    // The last character, not the last byte: a UTF-8 sequence goes whole.
    std::size_t last = path.size() - 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the walk goes back to its lead
    // byte. For a path ending in E7 9B AE it steps from AE over 9B and stops at E7. The test on
    // last keeps the index from running below 0.
    while (last > 0 && (static_cast<unsigned char>(path[last]) & 0xC0) == 0x80)
        --last;
    // The count npos removes everything from last to the end, so a three-byte character shrinks to
    // the single "p" instead of leaving stray bytes behind it.
    path.replace(last, std::string::npos, "p");
    return CString(path);
}

std::vector<std::uint8_t> PackBitmap(const CBitmap& picture, const CPalette& palette, int screenBitsPerPixel)
{
    BITMAP info;
    // A failed query and missing pixel memory both give the empty vector, which OnSaveBitmap
    // reports as a picture that could not be written.
    if (!picture.GetBitmap(&info) || !picture.GetPixelRow(0))
        return {};
    DeviceBitmapView view;
    view.nWidth = info.bmWidth;
    view.nHeight = info.bmHeight;
    view.pPixels = picture.GetPixelRow(0);
    // The stride is counted in 32-bit pixels, not bytes: a row of 5120 bytes gives 1280.
    view.nStride = info.bmWidthBytes / 4;
    std::vector<PaletteColor> colours;
    // A palette that was never created has no handle and counts as empty; BuildExportPalette
    // leaves it so on devices without a palette.
    const int entries = palette.GetSafeHandle() ? palette.GetEntryCount() : 0;
    if (entries > 0) {
        std::vector<PALETTEENTRY> raw(entries);
        palette.GetPaletteEntries(0, entries, raw.data());
        for (const PALETTEENTRY& e : raw)
            colours.push_back({e.peRed, e.peGreen, e.peBlue, e.peFlags});
    }
    // Eight bits need both a shallow screen and at least one colour. Without colours the indices
    // would have nothing to refer to, so the picture is then packed at 32 bits.
    view.nBitCount = screenBitsPerPixel <= 8 && !colours.empty() ? 8 : 32;
    return BitmapToDib(view, kDibCompressionRgb, colours);
}

bool WriteDibFile(const std::vector<std::uint8_t>& packedDib, const CString& path, WriteFailure* why)
{
    // Starts out as a failure, so that a block for which no header can be built is reported
    // without the file being opened. Only Commit replaces this value.
    WriteFailure failure{WriteFailure::Step::kWrite, 0};
    std::array<std::uint8_t, kDibFileHeaderSize> header{};
    if (BuildDibFileHeader(packedDib, header)) {
        SafeFile file(path.str());
        file.Write(header.data(), header.size());
        file.Write(packedDib.data(), packedDib.size());
        // Success is judged here alone, after header and block were handed over in file order.
        failure = file.Commit();
    }
    if (why)
        *why = failure;
    return !failure;
}

void CTULOView::OnCopyBitmap()
{
    // The off-screen painting below needs the view's own memory DC, so without one the command
    // does nothing.
    if (!m_pMemDC)
        return;
    if (!Model().m_bComputed) {
        ShowNothingToExport();
        return;
    }
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    m_pBitmap = new CBitmap;
    PaintOffScreen(dc, *m_pMemDC, *m_pBitmap, PictureTarget::View);
    // The clipboard owns the picture once it took it; when it is busy or
    // refuses, the picture is deleted with m_pBitmap as usual.
    bool copied = false;
    if (OpenClipboard(this)) {
        EmptyClipboard();
        // Detach takes the handle away from the CBitmap first; otherwise deleting m_pBitmap below
        // would destroy a picture that belongs to the clipboard.
        HGDIOBJ handle = m_pBitmap->Detach();
        copied = SetClipboardData(CF_BITMAP, handle) != nullptr;
        // After Detach no object owns the handle, so a refused one has to be deleted by hand. If
        // the clipboard never opened, Detach did not run and the delete of m_pBitmap frees the
        // picture.
        if (!copied)
            DeleteObject(handle);
        CloseClipboard();
    }
    delete m_pBitmap;
    m_pBitmap = nullptr;
    CString size;
    size.Format("%d x %d", client.Width(), client.Height());
    if (copied)
        ShowStatusNote(DisplayTexts::kBitmapCopied, size.GetString());
    else
        ShowStatusNote(DisplayTexts::kBitmapNotCopied, size.GetString());
}

namespace {

// On a palette device the file takes the system palette (its first 255
// entries); elsewhere the palette stays empty.
void BuildExportPalette(CDC& windowDC, CPalette& palette)
{
    if (!(windowDC.GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
        return;
    constexpr int kRoom = 256;
    // LOGPALETTE already contains one entry, so 255 more make room for 256.
    std::vector<std::uint8_t> buffer(sizeof(LOGPALETTE) + (kRoom - 1) * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logPalette->palVersion = 0x300;
    // The entry count is what the system call reports, which can be less than the 255 asked for.
    logPalette->palNumEntries =
        static_cast<WORD>(GetSystemPaletteEntries(windowDC.GetSafeHdc(), 0, 255, logPalette->palPalEntry));
    palette.CreatePalette(logPalette);
}

} // namespace

// Asks for the path before painting, so a cancelled dialog costs no drawing. The picture is then
// painted anew for the file target, packed and written.
void CTULOView::OnSaveBitmap()
{
    if (!Model().m_bComputed) {
        ShowNothingToExport();
        return;
    }
    CWindowDC windowDC(this);
    CFileDialog dialog(FALSE, "bmp", ProposedBitmapName(m_pApp->m_strTestName), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "BMP Files (*.bmp)|*.bmp||", AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = BitmapSavePath(dialog.GetPathName());

    CDC memDC;
    memDC.CreateCompatibleDC(&windowDC);
    CBitmap picture;
    PaintOffScreen(windowDC, memDC, picture, PictureTarget::File);

    CPalette palette;
    BuildExportPalette(windowDC, palette);
    const std::vector<std::uint8_t> packed = PackBitmap(picture, palette, windowDC.GetDeviceCaps(BITSPIXEL));
    WriteFailure failure{WriteFailure::Step::kWrite, 0}; // a picture that could not be packed
    // With an empty block WriteDibFile is not called and failure keeps its initial write error, so
    // the message below has a cause to show in either case.
    if (!packed.empty() && WriteDibFile(packed, path, &failure))
        ShowStatusNote(DisplayTexts::kBitmapSaved, path.GetString());
    else
        ShowCannotWrite(path.str(), failure, &DisplayTexts::kBitmapNotSaved);
    palette.DeleteObject();
    picture.DeleteObject();
    memDC.DeleteDC();
}

// Follows the same course as OnSaveBitmap, but hands PaintOffScreen its own drawing callback,
// writes a PNG and uses the dialog's path unchanged.
void CTULOView::OnSaveDiagnostics()
{
    const bool english = m_pApp && m_pApp->m_bEnglish;
    if (!Model().m_bComputed) {
        AfxMessageBox(DisplayTexts::kInversionQualityNeedsComputation.In(english), MB_OK);
        return;
    }
    CString name;
    name.Format("%sInversion.png", m_pApp ? m_pApp->m_strTestName.GetString() : "");
    CFileDialog dialog(FALSE, "png", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PNG Files (*.png)|*.png||",
                       AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    CWindowDC windowDC(this);
    CDC memDC;
    memDC.CreateCompatibleDC(&windowDC);
    CBitmap picture;
    // The callback loads the application's graph colours into m_crColor before it draws, because
    // page drawing in this view reads its colours from that array, as DrawSourcePage does for its
    // text.
    PaintOffScreen(windowDC, memDC, picture, PictureTarget::File, [this](CDC* dc) {
        std::copy(std::begin(m_pApp->m_crGraph), std::end(m_pApp->m_crGraph), m_crColor);
        DrawInversionQualityPage(dc);
    });
    const CString path = dialog.GetPathName();
    if (AfxSaveBitmapPng(picture, path))
        ShowStatusNote(DisplayTexts::kInversionQualitySaved, path.GetString());
    else // the picture writer tells no reason
        ShowCannotWrite(path.str(), {WriteFailure::Step::kWrite, 0}, &DisplayTexts::kInversionQualityNotSaved);
    picture.DeleteObject();
    memDC.DeleteDC();
}
