/*
 * Implements the control wrappers and a few custom widgets on top of Qt, matching how the Windows
 * controls behave. Each wrapper method casts the window's widget to the Qt class it needs and
 * falls back to a neutral result when the cast gives null. State that Qt has no place for, such as
 * full button texts, progress ranges and list column counts, lives in dynamic properties named
 * "afx..." on the widget, so it goes with the widget and not with the wrapper.
 */
#include "controls.h"
#include "afx/dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTreeWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
// Gives null both for a missing widget and for one of another class, so callers need just one
// check.
template <class W>
W* as(QWidget* w)
{
    return qobject_cast<W*>(w);
}

QString qs(const char* text) { return QString::fromUtf8(text ? text : ""); }
CString cs(const QString& text) { return CString(text.toUtf8().toStdString()); }
} // namespace

// ---- static text ------------------------------------------------------------

StaticTextWidget::StaticTextWidget(const QString& text, bool centered, QWidget* parent)
    : QFrame(parent), m_centered(centered)
{
    // The text is kept as a property, so code that knows only a QWidget can change it; event()
    // then sees the change and repaints.
    setProperty("afxtext", text);
}

QString StaticTextWidget::text() const { return property("afxtext").toString(); }

QString StaticTextWidget::displayText(const QString& text)
{
    QString t = text;
    // Without this, splitting at "\n" would leave a "\r" at the end of each line of a Windows
    // text.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

bool StaticTextWidget::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange)
        update();
    return QFrame::event(e);
}

// Lines follow each other at the height of the control's own font (and a
// pixel), close to how GDI lays them out: a line with Chinese glyphs from a
// fallback font with a taller line does not push the next one down (and
// out of the box).
void StaticTextWidget::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    QTextOption option(m_centered ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    // Tab stops lie eight average characters apart: 48 pixels when the average is 6.
    option.setTabStopDistance(8.0 * fontMetrics().averageCharWidth());
    p.setPen(palette().color(QPalette::WindowText));
    p.setClipRect(contentsRect());
    const QRectF area(contentsRect());
    const QFontMetricsF metrics(font());
    qreal top = area.top();
    for (const QString& paragraph : displayText(text()).split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set first: it decides which text falls on this line, and so the
            // ascent used to place it.
            line.setLineWidth(area.width());
            // The baseline where the own font puts it.
            line.setPosition(QPointF(0, top + metrics.ascent() - line.ascent()));
            // Steps by the control's font and not by line.height(): with a font height of 14,
            // lines start 0, 15, 30 pixels below the top. A blank paragraph still makes one line
            // and keeps its gap.
            top += metrics.height() + 1;
        }
        layout.endLayout();
        // The line positions already include the top of the area, so only the left edge is added
        // here.
        layout.draw(&p, QPointF(area.left(), 0));
    }
}

// ---- fitting texts ----------------------------------------------------------

void ElidingComboBox::showPopup()
{
    // Widens the list, never below the box itself, so that long items can be read in full. A text
    // 100 pixels wide with an average character of 6 asks for 124; the extra leaves space around
    // the text.
    int widest = width();
    const QFontMetrics metrics(view()->font());
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)) + 4 * metrics.averageCharWidth());
    view()->setMinimumWidth(widest);
    QComboBox::showPopup();
}

// Draws the box as usual but shortens the middle of a text too long for its field. Only the style
// option is changed, so the item itself keeps its full text.
void ElidingComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// Call this while the button still has its template width, as the current width is recorded as the
// lower limit for later fitting. The room is the width it may grow to.
void SetButtonRoom(QAbstractButton* button, int room)
{
    button->setProperty("afxtemplatewidth", button->width());
    button->setProperty("afxroom", room);
    SetFittedButtonText(button, button->text());
}

// Fits the button between its template width and its room. With 80 and 120, a text needing 60
// gives a width of 80, one needing 100 gives 100, and one needing 150 gives 120 with the text
// shortened and the full text as tool tip.
void SetFittedButtonText(QAbstractButton* button, const QString& text)
{
    button->setText(text);
    if (!button->property("afxroom").isValid())
        return; // a button without room of its own (a push button) keeps its size
    // Kept before any shortening, so FittedButtonText can return the whole text.
    button->setProperty("afxfulltext", text);
    const int templateWidth = button->property("afxtemplatewidth").toInt();
    // A room smaller than the template width is raised to it; std::clamp needs its bounds in
    // order.
    const int room = std::max(templateWidth, button->property("afxroom").toInt());
    // The size hint depends on the text, so it must be read after the full text is set.
    const int needed = button->sizeHint().width();
    button->resize(std::clamp(needed, templateWidth, room), button->height());
    if (needed <= room) {
        button->setToolTip(QString());
        return;
    }
    // What the hint needs beyond the text is the button's own indicator and margins. With a need
    // of 150 for a text of 130 that is 20, so a room of 120 leaves 100 for the text.
    const int textRoom = room - (needed - button->fontMetrics().horizontalAdvance(text));
    button->setText(button->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(0, textRoom)));
    button->setToolTip(text);
}

// Read the text through this and not through text(), which may hold the shortened form.
QString FittedButtonText(const QAbstractButton* button)
{
    const QVariant full = button->property("afxfulltext");
    return full.isValid() ? full.toString() : button->text();
}

// ---- buttons ----------------------------------------------------------------

int CButton::GetCheck() const
{
    auto* b = as<QAbstractButton>(m_pWidget);
    return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* b = as<QAbstractButton>(m_pWidget))
        b->setChecked(nCheck == BST_CHECKED);
}

// Goes through Qt's click, so the button's signals fire as for a mouse click, and a disabled
// button ignores it.
void CButton::Click()
{
    if (auto* b = as<QAbstractButton>(m_pWidget))
        b->click();
}

BOOL CEdit::GetReadOnly() const
{
    auto* e = as<QLineEdit>(m_pWidget);
    return e && e->isReadOnly();
}

// ---- combo box --------------------------------------------------------------

int CComboBox::AddString(const char* text)
{
    auto* c = as<QComboBox>(m_pWidget);
    if (!c)
        return CB_ERR;
    c->addItem(qs(text));
    return c->count() - 1;
}

void CComboBox::ResetContent()
{
    if (auto* c = as<QComboBox>(m_pWidget))
        c->clear();
}

int CComboBox::GetCount() const
{
    auto* c = as<QComboBox>(m_pWidget);
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const
{
    auto* c = as<QComboBox>(m_pWidget);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    auto* c = as<QComboBox>(m_pWidget);
    if (!c)
        return CB_ERR;
    // An index outside the list, -1 included, clears the selection and returns CB_ERR.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(index);
    return index;
}

void CComboBox::GetLBText(int index, CString& text) const { text = GetLBText(index); }

CString CComboBox::GetLBText(int index) const
{
    auto* c = as<QComboBox>(m_pWidget);
    if (!c || index < 0 || index >= c->count())
        return {};
    return cs(c->itemText(index));
}

void CComboBox::SelectByUser(int index)
{
    auto* c = as<QComboBox>(m_pWidget);
    if (!c || index < 0 || index >= c->count())
        return;
    // Qt emits activated only for a choice made by the user, so setting the index alone would not
    // reach its listeners. It is emitted even if the item was already selected.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// ---- progress bar -----------------------------------------------------------

namespace {

// The range as the program set it; Qt's own range differs for an empty one.
std::pair<int, int> ProgressRange(const QProgressBar* p)
{
    // Until SetRange stores both bounds, the widget's own range counts.
    const QVariant lower = p->property("afxlower"), upper = p->property("afxupper");
    if (!lower.isValid() || !upper.isValid())
        return {p->minimum(), p->maximum()};
    return {lower.toInt(), upper.toInt()};
}

// Qt shows a busy animation for an empty range, Windows an empty bar.
void ShowProgress(QProgressBar* p, int pos)
{
    const auto [lower, upper] = ProgressRange(p);
    // A range of 5 to 5 is given to Qt as 5 to 6 with the value 5, which draws an empty bar.
    if (lower == upper) {
        p->setRange(lower, lower + 1);
        p->setValue(lower);
    } else {
        p->setRange(lower, upper);
        p->setValue(pos);
    }
}

} // namespace

void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    auto* p = as<QProgressBar>(m_pWidget);
    if (!p)
        return;
    p->setProperty("afxlower", static_cast<int>(nLower));
    // An upper bound below the lower one makes an empty range: 10 and 5 become 10 and 10. It also
    // keeps the bounds in order for the clamp in SetPos.
    p->setProperty("afxupper", std::max<int>(nLower, nUpper));
    // The bounds must be stored first: if no position was set yet, GetPos answers with the new
    // lower bound.
    ShowProgress(p, GetPos());
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    auto* p = as<QProgressBar>(m_pWidget);
    nLower = p ? ProgressRange(p).first : 0;
    nUpper = p ? ProgressRange(p).second : 0;
}

// Windows clamps the position into the range; so does this.
int CProgressCtrl::SetPos(int nPos)
{
    auto* p = as<QProgressBar>(m_pWidget);
    if (!p)
        return 0;
    // Read before the property is overwritten, as the caller gets the old position. In a range of
    // 0 to 100, SetPos(150) stores 100.
    const int previous = GetPos();
    const auto [lower, upper] = ProgressRange(p);
    const int pos = std::clamp(nPos, lower, upper);
    p->setProperty("afxpos", pos);
    ShowProgress(p, pos);
    return previous;
}

int CProgressCtrl::GetPos() const
{
    auto* p = as<QProgressBar>(m_pWidget);
    if (!p)
        return 0;
    // The position comes from the property and not from the bar's value, which ShowProgress
    // changes for an empty range.
    return p->property("afxpos").isValid() ? p->property("afxpos").toInt() : ProgressRange(p).first;
}

// ---- list view --------------------------------------------------------------

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* col)
{
    auto* t = as<QTreeWidget>(m_pWidget);
    if (!t || !col)
        return -1;
    QTreeWidgetItem* header = t->headerItem();
    const int count = GetColumnCount();
    // Positions out of range go to the nearest end: with two columns, 9 becomes 2 and -1 becomes
    // 0. The position really used is returned.
    const int at = std::clamp(nCol, 0, count);
    // The header labels are set as a whole, so the present titles are collected and the new one is
    // put among them.
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << header->text(i);
    titles.insert(at, (col->mask & LVCF_TEXT) ? qs(col->pszText) : QString());
    t->setColumnCount(count + 1);
    t->setHeaderLabels(titles);
    // GetColumnCount reads this property, so it must be kept in step with Qt's column count.
    t->setProperty("afxcolumns", count + 1);
    const int align = col->fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                      : col->fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    header->setTextAlignment(at, Qt::Alignment(align) | Qt::AlignVCenter);
    // Qt aligns each cell by itself, so the column's alignment is stored for SetItemText to apply
    // to the cells it fills.
    t->setProperty(("afxalign" + std::to_string(at)).c_str(), align);
    if (col->mask & LVCF_WIDTH)
        t->setColumnWidth(at, std::max(0, col->cx));
    return at;
}

int CListCtrl::InsertColumn(int nCol, const char* heading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN col;
    // A negative width or subitem means "not given" and leaves its flag out, so the column then
    // keeps Qt's default width.
    col.mask = LVCF_TEXT | LVCF_FMT | (nWidth >= 0 ? LVCF_WIDTH : 0u) | (nSubItem >= 0 ? LVCF_SUBITEM : 0u);
    col.pszText = heading;
    col.fmt = nFormat;
    col.cx = nWidth;
    col.iSubItem = nSubItem;
    return InsertColumn(nCol, &col);
}

int CListCtrl::GetColumnCount() const
{
    auto* t = as<QTreeWidget>(m_pWidget);
    // A fresh tree reports one unnamed column; a report list starts with none.
    return t ? t->property("afxcolumns").toInt() : 0;
}

CString CListCtrl::GetColumnText(int nCol) const
{
    auto* t = as<QTreeWidget>(m_pWidget);
    return t && nCol >= 0 && nCol < GetColumnCount() ? cs(t->headerItem()->text(nCol)) : CString();
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    auto* t = as<QTreeWidget>(m_pWidget);
    return t && nCol >= 0 && nCol < GetColumnCount() ? t->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    auto* t = as<QTreeWidget>(m_pWidget);
    if (!t || nCol < 0 || nCol >= GetColumnCount() || cx < 0)
        return FALSE;
    t->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::InsertItem(int nItem, const char* text)
{
    auto* t = as<QTreeWidget>(m_pWidget);
    if (!t)
        return -1;
    // An index past the end appends: in a list of three rows, 100 becomes 3, and that is returned.
    const int at = std::clamp(nItem, 0, t->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, qs(text));
    // From here the tree owns the item and deletes it.
    t->insertTopLevelItem(at, item);
    return at;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* text)
{
    auto* t = as<QTreeWidget>(m_pWidget);
    // Column 0 is accepted even before a column was inserted, as a row already has its first text
    // from InsertItem.
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount() || nSubItem < 0 || nSubItem >= std::max(1, GetColumnCount()))
        return FALSE;
    QTreeWidgetItem* item = t->topLevelItem(nItem);
    item->setText(nSubItem, qs(text));
    const QVariant align = t->property(("afxalign" + std::to_string(nSubItem)).c_str());
    if (align.isValid())
        item->setTextAlignment(nSubItem, Qt::Alignment(align.toInt()) | Qt::AlignVCenter);
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    auto* t = as<QTreeWidget>(m_pWidget);
    // A subitem past the last column needs no check: Qt returns an empty text for it.
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount() || nSubItem < 0)
        return {};
    return cs(t->topLevelItem(nItem)->text(nSubItem));
}

int CListCtrl::GetItemCount() const
{
    auto* t = as<QTreeWidget>(m_pWidget);
    return t ? t->topLevelItemCount() : 0;
}

BOOL CListCtrl::DeleteAllItems()
{
    auto* t = as<QTreeWidget>(m_pWidget);
    if (!t)
        return FALSE;
    // Deletes the rows only; the columns and their stored alignments stay for the next filling.
    t->clear();
    return TRUE;
}
