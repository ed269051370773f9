#include "afx/wnd.h"
#include "wndwidget.h"

#include <QSplitter>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParent, int nRows, int nCols, DWORD style, UINT nID)
{
    // One row of panes is all the layer offers.
    if (nRows != 1 || nCols < 1 || nCols > 16)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    m_idealWidth.assign(nCols, 0);
    m_minWidth.assign(nCols, 0);
    return Create(nullptr, nullptr, style, CRect(), pParent, nID);
}

QWidget* CSplitterWnd::CreateWidget(QWidget* parentWidget, const CREATESTRUCT&)
{
    auto* splitter = new QSplitter(Qt::Horizontal, parentWidget);
    splitter->setChildrenCollapsible(true);
    splitter->setOpaqueResize(true);
    CWndWidgetBridge::InstallSizeForwarding(this, splitter);
    return splitter;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit,
                              CCreateContext* pContext)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col))
        return FALSE;
    auto* wnd = dynamic_cast<CWnd*>(pViewClass->CreateObject());
    if (!wnd)
        return FALSE;
    const CRect rect(0, 0, sizeInit.cx, sizeInit.cy);
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, this, IdFromRowCol(row, col), pContext)) {
        delete wnd;
        return FALSE;
    }
    return TRUE;
}

// Panes keep their column order whatever order they were created in.
void CSplitterWnd::AddChildWidget(CWnd* child)
{
    auto* splitter = static_cast<QSplitter*>(m_pWidget);
    const int col = static_cast<int>(child->GetDlgCtrlID() - AFX_IDW_PANE_FIRST) % 16;
    int index = 0;
    while (index < splitter->count()) {
        CWnd* other = CWnd::FromWidget(splitter->widget(index));
        if (other && static_cast<int>(other->GetDlgCtrlID() - AFX_IDW_PANE_FIRST) % 16 > col)
            break;
        ++index;
    }
    splitter->insertWidget(index, child->GetQWidget());
    splitter->setStretchFactor(index, col == m_nCols - 1 ? 1 : 0);
    splitter->setCollapsible(index, true);
    child->GetQWidget()->setMinimumWidth(m_minWidth.empty() ? 0 : m_minWidth[col]);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols)
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col < 0 || col >= m_nCols)
        return;
    m_idealWidth[col] = cxIdeal;
    m_minWidth[col] = cxMin;
    if (CWnd* pane = GetPane(0, col))
        pane->GetQWidget()->setMinimumWidth(cxMin);
    m_bLaidOut = false;
    RecalcLayout();
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = cxMin = 0;
    CWnd* pane = GetPane(0, col);
    if (!pane)
        return;
    cxCur = pane->GetQWidget()->width();
    cxMin = m_minWidth[col];
}

// The first layout gives every column but the last its ideal width; later
// the user's bar position stays.
void CSplitterWnd::RecalcLayout()
{
    auto* splitter = static_cast<QSplitter*>(m_pWidget);
    if (!splitter || m_bLaidOut || splitter->width() <= 0 || splitter->count() < m_nCols)
        return;
    QList<int> sizes;
    int used = 0;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        sizes << m_idealWidth[c];
        used += m_idealWidth[c] + splitter->handleWidth();
    }
    sizes << std::max(0, splitter->width() - used);
    splitter->setSizes(sizes);
    m_bLaidOut = true;
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane)
        return;
    if (auto* view = dynamic_cast<CView*>(pane))
        if (CFrameWnd* frame = GetParentFrame()) {
            frame->SetActiveView(view);
            return;
        }
    pane->SetFocus();
}

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()
