/*
 * Arranges child windows as the columns of one horizontal QSplitter. CreateStatic fixes the column
 * count and creates the widget; CreateView then makes the panes, whose control ids encode their
 * columns, and AddChildWidget puts them in order by those ids. RecalcLayout applies the ideal
 * widths once enough panes are there, and stops doing so after the user has moved a bar, which
 * m_bLaidOut records.
 */
#include "afx/wnd.h"
#include "wndwidget.h"

#include <QSignalBlocker>
#include <QSplitter>

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

CSplitterWnd::CSplitterWnd() = default;
CSplitterWnd::~CSplitterWnd() = default;

// The limit of 16 columns matches AddChildWidget, which takes a pane's column from its id modulo
// 16: an offset of 16 would read as column 0.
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
    // A QSplitter is not a bridge widget, so without this filter its resizes would not reach
    // OnSize and RecalcLayout.
    CWndWidgetBridge::InstallSizeForwarding(this, splitter);
    // Once the user has dragged the bar, the columns keep what they chose.
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [this](int, int) { m_bLaidOut = true; });
    return splitter;
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit,
                              CCreateContext* pContext)
{
    // An occupied cell is refused because GetPane finds panes by id, and two panes would share
    // one.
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
    QWidget* widget = child->GetQWidget();
    const int col = static_cast<int>(child->GetDlgCtrlID() - AFX_IDW_PANE_FIRST) % 16;
    // Counts the panes that belong before the new one: with columns 0 and 2 present, column 1 gets
    // index 1. The new widget may already sit in the splitter as its Qt child, so it is skipped.
    int index = 0;
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* w = splitter->widget(i);
        CWnd* other = CWnd::FromWidget(w);
        if (w == widget || !other)
            continue;
        if (static_cast<int>(other->GetDlgCtrlID() - AFX_IDW_PANE_FIRST) % 16 > col)
            break;
        ++index;
    }
    splitter->insertWidget(index, widget);
    // The position is read back because insertWidget moves a widget that was already in the
    // splitter.
    index = splitter->indexOf(widget);
    // Only the last column stretches, so the others keep their widths when the splitter grows.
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
    // Kept even when the column has no pane yet; AddChildWidget applies the minimum once the pane
    // arrives.
    m_idealWidth[col] = cxIdeal;
    m_minWidth[col] = cxMin;
    if (CWnd* pane = GetPane(0, col))
        pane->GetQWidget()->setMinimumWidth(cxMin);
    RecalcLayout();
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = cxMin = 0;
    // GetPane also rejects a column out of range, so m_minWidth is indexed only with a valid one.
    CWnd* pane = GetPane(0, col);
    if (!pane)
        return;
    cxCur = pane->GetQWidget()->width();
    cxMin = m_minWidth[col];
}

// Until the user drags the bar, every column but the last has its ideal
// width (as far as the splitter is wide enough) and the last takes the rest.
void CSplitterWnd::RecalcLayout()
{
    auto* splitter = static_cast<QSplitter*>(m_pWidget);
    if (!splitter || m_bLaidOut || splitter->width() <= 0 || splitter->count() < m_nCols)
        return;
    QList<int> sizes;
    int left = splitter->width();
    // With a width of 500, handles of 4 and ideal widths 200 and 400, the first column gets 200,
    // the second the 296 that remain, and the last 0 because left has dropped to -4.
    for (int c = 0; c + 1 < m_nCols; ++c) {
        const int w = std::clamp(m_idealWidth[c], 0, std::max(0, left));
        sizes << w;
        left -= w + splitter->handleWidth();
    }
    sizes << std::max(0, left);
    // Blocked signals keep a layout made by code from setting m_bLaidOut as a drag would.
    const QSignalBlocker quiet(splitter);
    splitter->setSizes(sizes);
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane)
        return;
    // A view is activated through its frame, so that the frame's active view follows; other panes,
    // or a view without a frame, just take the focus.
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
