// Printer DCs: a page of a QPrinter, with the printer's caps.
#include "gdi_impl.h"

#include <QPrinter>

namespace {

GdiDeviceCaps printerCaps(QPrinter& printer)
{
    GdiDeviceCaps caps;
    caps.logPixelsX = std::max(1, printer.logicalDpiX());
    caps.logPixelsY = std::max(1, printer.logicalDpiY());
    // The printable area, which is also where the painter's origin lies.
    caps.horzRes = printer.width();
    caps.vertRes = printer.height();
    caps.horzSizeMm = printer.widthMM();
    caps.vertSizeMm = printer.heightMM();
    caps.bitsPixel = printer.depth() > 0 ? printer.depth() : 24;
    caps.planes = 1;
    caps.rasterCaps = RC_BITBLT;
    caps.sizePalette = 0;
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = page.x() - paper.x();
    caps.physicalOffsetY = page.y() - paper.y();
    return caps;
}

} // namespace

CPrinterDC::CPrinterDC(QPrinter* printer) : CPrinterDC(printer, nullptr) {}

CPrinterDC::CPrinterDC(QPrinter* printer, QPainter* activePainter)
{
    if (!printer)
        return;
    m_impl = std::make_shared<DcImpl>(DcKind::Printer);
    m_impl->caps = printerCaps(*printer);
    if (activePainter) {
        m_impl->painter = activePainter; // the caller's: it ends it
    } else {
        auto painter = std::make_unique<QPainter>();
        if (painter->begin(printer)) {
            m_impl->ownPainter = std::move(painter);
            m_impl->painter = m_impl->ownPainter.get();
        }
    }
    if (!m_impl->painter || !m_impl->painter->isActive())
        m_impl.reset(); // no page to draw on: GetSafeHdc says so
}

CPrinterDC::~CPrinterDC() { EndDoc(); }

BOOL CPrinterDC::EndDoc() { return m_impl && m_impl->endPainter(); }
