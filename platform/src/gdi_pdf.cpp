// PDF document DCs: pages of a QPdfWriter, drawn through the printer path.
#include "SafeFileDevice.h"
#include "gdi_impl.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace {

// The resolution of the print command's PDF file, so that a page looks
// the same in both.
constexpr int kPdfDotsPerInch = 600;

// Sizes the page as a full A4 sheet, 210 by 297 mm or roughly 4960 by 7016 pixels at 600 dots per
// inch. Printable and physical sizes are equal because StartDoc lays the page out with zero
// margins, so the two must change together.
GdiDeviceCaps pdfCaps()
{
    const QPageSize a4(QPageSize::A4);
    const QSize sheet = a4.sizePixels(kPdfDotsPerInch);
    const QSizeF mm = a4.size(QPageSize::Millimeter);
    GdiDeviceCaps caps;
    caps.logPixelsX = caps.logPixelsY = kPdfDotsPerInch;
    caps.horzRes = caps.physicalWidth = sheet.width();
    caps.vertRes = caps.physicalHeight = sheet.height();
    caps.horzSizeMm = qRound(mm.width());
    caps.vertSizeMm = qRound(mm.height());
    caps.bitsPixel = 24;
    caps.planes = 1;
    caps.rasterCaps = RC_BITBLT;
    return caps;
}

} // namespace

// The order of the members matters: the writer keeps a pointer to the device, and as the later
// member it is destroyed first.
struct CPdfDocumentDC::Document {
    explicit Document(const std::string& path) : device(path) {}
    SafeFileDevice device; // the writer's bytes go to a temporary file until EndDoc
    std::unique_ptr<QPdfWriter> writer;
};

CPdfDocumentDC::CPdfDocumentDC()
{
    m_impl = std::make_shared<DcImpl>(DcKind::Printer);
    m_impl->caps = pdfCaps();
}

// A document still open here is dropped rather than saved; only EndDoc brings the file to its
// target.
CPdfDocumentDC::~CPdfDocumentDC()
{
    if (m_document)
        AbortDoc();
}

int CPdfDocumentDC::StartDoc(const DOCINFO* info)
{
    if (m_document || !info || !info->lpszOutput || !*info->lpszOutput)
        return SP_ERROR;
    // A finished file that nobody took from the previous document is given up here.
    m_finished.reset();
    auto document = std::make_unique<Document>(info->lpszOutput);
    m_failure = document->device.File().Failure();
    if (m_failure)
        return SP_ERROR;
    document->writer = std::make_unique<QPdfWriter>(&document->device);
    QPdfWriter& writer = *document->writer;
    writer.setResolution(kPdfDotsPerInch);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    if (info->lpszDocName)
        writer.setTitle(QString::fromUtf8(info->lpszDocName));
    writer.setCreator(QStringLiteral("KOVU"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&writer))
        return SP_ERROR; // the temporary file goes with the document
    // The painter and the document become members only after every step has succeeded, so a failed
    // StartDoc leaves no document open and can be tried again.
    m_impl->ownPainter = std::move(painter);
    m_impl->painter = m_impl->ownPainter.get();
    m_document = std::move(document);
    m_nPages = 0;
    m_bPageOpen = false;
    return 1;
}

// The painter begins on the first page; every later page is a new one.
int CPdfDocumentDC::StartPage()
{
    if (!m_document || m_bPageOpen)
        return SP_ERROR;
    if (m_nPages > 0 && !m_document->writer->newPage())
        return SP_ERROR;
    ++m_nPages;
    m_bPageOpen = true;
    if (m_impl->recording)
        m_impl->record("StartPage", {});
    return 1;
}

// Only closes the page. The next sheet is begun by StartPage, so the last EndPage leaves no blank
// page behind it.
int CPdfDocumentDC::EndPage()
{
    if (!m_document || !m_bPageOpen)
        return SP_ERROR;
    m_bPageOpen = false;
    return 1;
}

int CPdfDocumentDC::EndDoc()
{
    if (!m_document)
        return SP_ERROR;
    m_bPageOpen = false;
    // The order is fixed: ending the painter completes the PDF through the writer, the writer then
    // lets go of the device, and only after that is the file taken from it.
    const bool ended = m_impl->endPainter();
    // Moved out of the member first, so that the document is closed even when a later step fails.
    std::unique_ptr<Document> document = std::move(m_document);
    document->writer.reset();
    std::unique_ptr<SafeFile> file = document->device.TakeFile();
    if (!ended)
        file->Fail(WriteFailure::Step::kWrite, 0);
    // A deferred commit only finishes the file and keeps it for TakeFinishedFile, leaving the
    // caller to decide when the target is replaced.
    m_failure = m_bDeferCommit ? file->Finish() : file->Commit();
    if (m_failure)
        return SP_ERROR;
    if (m_bDeferCommit)
        m_finished = std::move(file);
    return 1;
}

// Ownership passes to the caller; a second call returns null.
std::unique_ptr<SafeFile> CPdfDocumentDC::TakeFinishedFile() { return std::move(m_finished); }

int CPdfDocumentDC::AbortDoc()
{
    if (!m_document)
        return SP_ERROR;
    // The painter draws on the writer that m_document owns, so it must end before the reset. Its
    // result does not matter, as the output is discarded.
    m_impl->endPainter();
    m_document.reset(); // and with it the temporary file
    m_bPageOpen = false;
    return 1;
}
