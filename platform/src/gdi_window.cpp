// Paint and client DCs of a window (a CWnd with its widget).
#include "afx/gdi.h"
#include "afx/wnd.h"

namespace {
QWidget* widgetOf(const CWnd* wnd) { return wnd ? wnd->GetQWidget() : nullptr; }
} // namespace

CPaintDC::CPaintDC(CWnd* pWnd) : CPaintDC(widgetOf(pWnd)) {}

CClientDC::CClientDC(CWnd* pWnd) : CClientDC(widgetOf(pWnd)) {}
