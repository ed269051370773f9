/*
 * Prints and previews a view as a single page on one printer shared by the whole application.
 * Printing first lets the view prepare, which may show a dialog or redirect the output to a PDF
 * file, then draws through a CPrinterDC and records the destination and page count. Preview runs
 * the same drawing sequence on the dialog's printer. Settings persist between calls in one static
 * state.
 */
#include "afx/doc.h"
#include "afx/gdi.h"
#include "afx/wnd.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

namespace {

struct PrintState {
    std::unique_ptr<QPrinter> printer; // the application's printer
    QString pdfPath;                   // set: print without a dialog to this file
    int lastPageCount = 0;
    QString lastDestination;
};

PrintState& state()
{
    static PrintState s;
    return s;
}

// Created on first use and then kept, so choices made in the setup or print dialog carry over to
// the next job.
QPrinter& appPrinter()
{
    auto& s = state();
    if (!s.printer) {
        s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        s.printer->setPageSize(QPageSize(QPageSize::A4));
        s.printer->setPageOrientation(QPageLayout::Portrait);
    }
    return *s.printer;
}

// A4 portrait with the whole sheet printable, written as a PDF file.
void configurePdfPrinter(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setResolution(600);
}

QWidget* mainWidget()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetQWidget() : nullptr;
}

// One page: the framework prints a single page when the view sets no count.
void printPage(CView* view, CDC& dc, CPrintInfo& info)
{
    // The page number is set after OnBeginPrinting, and OnPrepareDC comes before OnPrint so that
    // the view draws with its mapping in place.
    view->OnBeginPrinting(&dc, &info);
    info.m_nCurPage = 1;
    view->OnPrepareDC(&dc, &info);
    view->OnPrint(&dc, &info);
    view->OnEndPrinting(&dc, &info);
}

} // namespace

void AfxSetPrintToFile(const char* pdfPath)
{
    auto& s = state();
    const bool wasToFile = !s.pdfPath.isEmpty();
    s.pdfPath = QString::fromUtf8(pdfPath ? pdfPath : "");
    // Back to the user's printer: the next dialog starts from it, not from the file.
    if (wasToFile && s.pdfPath.isEmpty())
        s.printer.reset();
}

int AfxGetLastPrintedPageCount() { return state().lastPageCount; }

CString AfxGetLastPrintDestination() { return CString(state().lastDestination.toUtf8().toStdString()); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    // Preview comes first, so it neither shows the print dialog nor switches the printer to the
    // PDF file. A set file path then wins over both direct printing and the dialog.
    if (pInfo->m_bPreview)
        return TRUE;
    QPrinter& printer = appPrinter();
    if (!state().pdfPath.isEmpty()) {
        configurePdfPrinter(printer, state().pdfPath);
        return TRUE;
    }
    if (pInfo->m_bDirect)
        return TRUE;
    QPrintDialog dialog(&printer, mainWidget());
    dialog.setMinMax(1, 1);
    return dialog.exec() == QDialog::Accepted;
}

void CView::OnFilePrint() { PrintOnePage(FALSE); }
void CView::OnFilePrintDirect() { PrintOnePage(TRUE); }

void CView::PrintOnePage(BOOL bDirect)
{
    // Cleared first, so a cancelled or failed job reports 0 pages.
    state().lastPageCount = 0;
    state().lastDestination.clear();
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info))
        return;
    const QPrinter& printer = appPrinter();
    // Noted before the DC is made, so the destination is known even if the printer fails to start.
    state().lastDestination = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    CPrinterDC dc(&appPrinter());
    if (!dc.GetSafeHdc())
        return;
    printPage(this, dc, info);
    // Counted only once the painter has ended successfully.
    if (dc.EndDoc())
        state().lastPageCount = 1;
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog preview(&appPrinter(), mainWidget());
    // Runs whenever the dialog wants the page drawn. Capturing info by reference works because
    // exec() blocks until the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &info](QPrinter* printer) {
        QPainter painter(printer);
        // The DC borrows the painter, as a device takes only one at a time. Declared second, it is
        // destroyed first, while the painter still exists.
        CPrinterDC dc(printer, &painter);
        printPage(this, dc, info);
    });
    preview.exec();
}

void CWinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&appPrinter(), mainWidget());
    dialog.exec();
}
