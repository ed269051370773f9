#include "afx/doc.h"
#include "afx/gdi.h"
#include "afx/wnd.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

struct PrintState {
    std::unique_ptr<QPrinter> printer; // the application's printer
    QString pdfPath;                   // set: print without a dialog to this file
    int lastPageCount = 0;
    QString lastDestination;
    WriteFailure lastFailure;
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

// A job on the printer as it is set; false when it could not be finished.
bool printJob(CView* view, CPrintInfo& info, QPrinter& printer)
{
    CPrinterDC dc(&printer);
    if (!dc.GetSafeHdc())
        return false;
    printPage(view, dc, info);
    return dc.EndDoc();
}

// The printer's writer keeps its write errors to itself: a file it could
// not write whole lacks the end-of-file marker of its last line.
bool isWholePdf(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kTail = 64;
    file.seek(std::max<qint64>(0, file.size() - kTail));
    return file.read(kTail).trimmed().endsWith("%%EOF");
}

// Why the writer stopped, as far as one more byte at the end of what it
// wrote tells: a full disk or a file grown too large fails that byte too.
// 0 when it does not fail. The file is to be thrown away.
int errorAtTheEnd(int fd)
{
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return 0;
    const char byte = 0;
    return ::pwrite(fd, &byte, 1, info.st_size) == 1 ? 0 : errno;
}

// The printer opens its file itself: it is given a temporary file beside
// the target, which replaces the target only when a whole PDF was written.
WriteFailure printJobToFile(CView* view, CPrintInfo& info, QPrinter& printer, const QString& target)
{
    SafeFile file(target.toStdString());
    if (file.Failed())
        return file.Failure();
    printer.setOutputFileName(QString::fromStdString(file.TemporaryPath()));
    const bool ended = printJob(view, info, printer);
    printer.setOutputFileName(target); // where the next dialog starts
    if (!ended || !isWholePdf(file.TemporaryPath()))
        file.Fail(WriteFailure::Step::kWrite, errorAtTheEnd(file.Descriptor()));
    return file.Commit();
}

void reportPrintFailure(const WriteFailure& failure, const QString& target)
{
    const CWinApp* app = AfxGetApp();
    const std::string text = WriteFailureText(failure, target.toStdString(), app ? app->MessagesInEnglish() : true);
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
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

WriteFailure AfxGetLastPrintFailure() { return state().lastFailure; }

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
    auto& s = state();
    s.lastPageCount = 0;
    s.lastDestination.clear();
    s.lastFailure = {};
    CPrintInfo info;
    info.m_bDirect = bDirect;
    if (!OnPreparePrinting(&info))
        return;
    QPrinter& printer = appPrinter();
    const QString file = printer.outputFileName();
    if (file.isEmpty()) {
        s.lastDestination = printer.printerName();
        if (printJob(this, info, printer))
            s.lastPageCount = 1;
        return;
    }
    s.lastDestination = file;
    s.lastFailure = printJobToFile(this, info, printer, file);
    if (s.lastFailure)
        reportPrintFailure(s.lastFailure, file);
    else
        s.lastPageCount = 1;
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
