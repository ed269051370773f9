/*
 * Builds a form from a dialog template out of Qt widgets and carries values between its controls
 * and the form's variables. CreateWidget finds the template, works out from the font how many
 * pixels a dialog unit takes, and has BuildControls make a widget and a CWnd wrapper for each
 * template item on a canvas inside a scroll area. Clicks, edit focus changes and combo box choices
 * return to the form as WM_COMMAND. UpdateData runs DoDataExchange, in which the DDX functions
 * find controls by id or by template order, so the controls must have been built first.
 */
#include "afx/dialog.h"
#include "afx/gdi.h"
#include "controls.h"
#include "wndwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>

#include <cmath>

IMPLEMENT_DYNAMIC(CFormView, CView)

// ---- pure helpers -----------------------------------------------------------

int AfxMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Widened before multiplying, so the product of two ints cannot overflow.
    const long long num = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (num < 0) != (c < 0);
    // Works on magnitudes and puts the sign back afterwards, so halves round away from zero: 7 * 6
    // / 4 is (42 + 2) / 4 = 11, and -7 * 6 / 4 is -11.
    const long long q = (std::llabs(num) + half) / std::llabs(c);
    return static_cast<int>(negative ? -q : q);
}

// A base unit is 4 dialog units across and 8 down. With a base of 6 x 13, 50 x 14 units become 75
// x 23 pixels. Edges are converted rather than sizes, so two items that share an edge in the
// template also share it in pixels.
CRect AfxDialogUnitsToPixels(const CRect& dlu, CSize base)
{
    return CRect(AfxMulDiv(dlu.left, base.cx, 4), AfxMulDiv(dlu.top, base.cy, 8), AfxMulDiv(dlu.right, base.cx, 4),
                 AfxMulDiv(dlu.bottom, base.cy, 8));
}

CSize AfxBaseUnitsFromMetrics(int widthOf52Letters, int cellHeight)
{
    // The average letter width, rounded by halving only at the end: 338 pixels give 338 / 26 = 13,
    // then (13 + 1) / 2 = 7, while 312 give 12 and then 6.
    return CSize((widthOf52Letters / 26 + 1) / 2, cellHeight);
}

namespace {

QString qs(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Focus changes of an edit become EN_SETFOCUS / EN_KILLFOCUS to its form.
class EditFocusNotifier : public QObject {
public:
    // The edit is passed as parent, so the notifier is deleted along with it; the form must live
    // as long as the edit can get focus events.
    EditFocusNotifier(CWnd* form, UINT id, QObject* parent) : QObject(parent), m_form(form), m_id(id) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_form->SendMessage(WM_COMMAND, MAKEWPARAM(m_id, EN_KILLFOCUS), 1);
        else if (e->type() == QEvent::FocusIn)
            m_form->SendMessage(WM_COMMAND, MAKEWPARAM(m_id, EN_SETFOCUS), 1);
        // The event goes on to the edit, which still does its own focus handling after the form
        // was notified.
        return false;
    }

private:
    CWnd* m_form;
    UINT m_id;
};

void notifyClicked(CWnd* form, UINT id) { form->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 1); }

QFont dialogFont(const ResDialog& dlg, QWidget* reference)
{
    AfxEnsureFonts();
    QFont font(qs(dlg.fontFace));
    const qreal dpi = reference && reference->screen() ? reference->screen()->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch, so 8 points at 96 dpi are 768 / 72, rounded to 11 pixels. The floor of
    // 1 is there because Qt does not accept a pixel size of 0.
    font.setPixelSize(std::max(1, AfxMulDiv(dlg.pointSize, static_cast<int>(std::lround(dpi)), 72)));
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace

// ---- CFormView --------------------------------------------------------------

CFormView::CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
CFormView::~CFormView() = default;

// Returns null when no template has the id. The order matters: the font gives the base units,
// these give the canvas size, and BuildControls needs both the canvas and the units.
QWidget* CFormView::CreateWidget(QWidget* parentWidget, const CREATESTRUCT&)
{
    const ResDialog* dlg = AfxFindDialog(m_nIDTemplate);
    if (!dlg)
        return nullptr;
    auto* area = new QScrollArea(parentWidget);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    m_pCanvas = new QWidget;
    // Set before any control exists; the controls inherit this font as children of the canvas, so
    // they match the measured base units.
    m_pCanvas->setFont(dialogFont(*dlg, parentWidget));
    const QFontMetrics fm(m_pCanvas->font());
    m_baseUnits = AfxBaseUnitsFromMetrics(
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")), fm.height());
    const CRect size = AfxDialogUnitsToPixels(CRect(0, 0, dlg->cx, dlg->cy), m_baseUnits);
    m_totalSize = size.Size();
    // The dialog's size at least, the pane's where that is larger; a form
    // that lays its controls out anew does so on WM_SIZE.
    m_pCanvas->setMinimumSize(m_totalSize.cx, m_totalSize.cy);
    // The scroll area takes ownership of the canvas, which was made without a parent.
    area->setWidget(m_pCanvas);
    area->setWidgetResizable(true);
    BuildControls(*dlg);
    CWndWidgetBridge::InstallSizeForwarding(this, m_pCanvas);
    return area;
}

// The form keeps pointers to the items of dlg, so the template must outlive the form.
void CFormView::BuildControls(const ResDialog& dlg)
{
    QButtonGroup* radioGroup = nullptr;
    for (const ResDialogItem& item : dlg.items) {
        const CRect px = AfxDialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), m_baseUnits);
        const QString text = qs(item.text);
        QWidget* w = nullptr;
        std::unique_ptr<CWnd> wrapper;
        // WS_GROUP on an item of whatever kind ends the current radio group; the next radio button
        // opens a new one. Radio buttons A, B, C, D with the style on A and C form the groups A, B
        // and C, D.
        if (item.style & WS_GROUP)
            radioGroup = nullptr;
        // Each kind needs a case that sets both w and wrapper, since the code after the switch
        // uses them without a check.
        switch (item.kind) {
        case ResControlKind::PushButton: {
            auto* b = new QPushButton(text, m_pCanvas);
            QObject::connect(b, &QPushButton::clicked, b, [this, id = item.id] { notifyClicked(this, id); });
            w = b;
            wrapper = std::make_unique<CButton>();
            break;
        }
        case ResControlKind::RadioButton: {
            auto* b = new QRadioButton(text, m_pCanvas);
            // All radio buttons share the canvas as parent, which Qt would by default treat as one
            // exclusive set; the QButtonGroup sets the limits instead.
            b->setAutoExclusive(false);
            if (!radioGroup) {
                radioGroup = new QButtonGroup(m_pCanvas);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(b);
            QObject::connect(b, &QRadioButton::clicked, b, [this, id = item.id] { notifyClicked(this, id); });
            w = b;
            wrapper = std::make_unique<CButton>();
            break;
        }
        case ResControlKind::CheckBox: {
            auto* b = new QCheckBox(text, m_pCanvas);
            QObject::connect(b, &QCheckBox::clicked, b, [this, id = item.id] { notifyClicked(this, id); });
            w = b;
            wrapper = std::make_unique<CButton>();
            break;
        }
        case ResControlKind::Edit: {
            auto* e = new QLineEdit(text, m_pCanvas);
            e->setReadOnly(item.style & ES_READONLY);
            if (item.style & ES_READONLY) {
                // As Windows draws a read-only edit: on the dialog's colour.
                QPalette palette = e->palette();
                palette.setColor(QPalette::Base, palette.color(QPalette::Window));
                e->setPalette(palette);
            }
            e->setFrame(item.style & WS_BORDER);
            e->installEventFilter(new EditFocusNotifier(this, item.id, e));
            w = e;
            wrapper = std::make_unique<CEdit>();
            break;
        }
        case ResControlKind::Static: {
            auto* s = new StaticTextWidget(text, item.style & SS_CENTER, m_pCanvas);
            if (item.style & SS_SUNKEN)
                s->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            else if (item.style & WS_BORDER)
                s->setFrameStyle(QFrame::Box | QFrame::Plain);
            w = s;
            wrapper = std::make_unique<CStatic>();
            break;
        }
        case ResControlKind::GroupBox: {
            auto* g = new QGroupBox(text, m_pCanvas);
            // Lets clicks inside the frame through to what lies beneath it.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = g;
            wrapper = std::make_unique<CButton>(); // a group box is a button on Windows
            break;
        }
        case ResControlKind::ComboBox: {
            auto* c = new ElidingComboBox(m_pCanvas);
            // The template height is that of the dropped list; the box itself
            // is one line high.
            const int lineHeight = c->sizeHint().height();
            // Rows that fit below the box: a template height of 100 with a 24 pixel box and 16
            // pixel text gives 76 / 16 = 4. A template no higher than the box still gets one row.
            c->setMaxVisibleItems(
                std::max(1, (px.Height() - lineHeight) / std::max(1, QFontMetrics(c->font()).height())));
            // activated comes from a choice made by the user, even of the entry already current,
            // and not from an index set by code.
            QObject::connect(c, &QComboBox::activated, c,
                             [this, id = item.id](int) { SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 1); });
            w = c;
            w->setGeometry(px.left, px.top, px.Width(), lineHeight);
            wrapper = std::make_unique<CComboBox>();
            break;
        }
        case ResControlKind::ProgressBar: {
            auto* p = new QProgressBar(m_pCanvas);
            p->setTextVisible(false);
            p->setRange(0, 100);
            p->setValue(0);
            w = p;
            wrapper = std::make_unique<CProgressCtrl>();
            break;
        }
        case ResControlKind::ListView: {
            auto* t = new QTreeWidget(m_pCanvas);
            t->setRootIsDecorated(false);
            t->setUniformRowHeights(true);
            t->setHeaderLabels({QString()});
            t->header()->setStretchLastSection(false);
            t->setProperty("afxcolumns", 0);
            // Names that differ only at their end stay apart in a narrow column.
            t->setTextElideMode(Qt::ElideMiddle);
            w = t;
            wrapper = std::make_unique<CListCtrl>();
            break;
        }
        }
        // A combo box already has its one-line geometry; the full template height would stretch
        // the box itself.
        if (item.kind != ResControlKind::ComboBox)
            w->setGeometry(px.left, px.top, px.Width(), px.Height());
        // NoFocus rules out clicking as well as tabbing. An edit without WS_TABSTOP must still
        // take the caret, and a radio button is still reached with the arrow keys of its group.
        if (!(item.style & WS_TABSTOP) && item.kind != ResControlKind::Edit && item.kind != ResControlKind::RadioButton)
            w->setFocusPolicy(Qt::NoFocus);
        if (item.kind == ResControlKind::GroupBox)
            w->lower(); // frames stay behind the controls they surround
        wrapper->Attach(w, this, item.id);
        m_children.push_back(wrapper.get());
        // m_children and m_items hold plain pointers; m_ownedControls owns the wrappers. Moving
        // the unique_ptr there leaves the addresses unchanged.
        m_items.push_back({wrapper.get(), &item});
        m_ownedControls.push_back(std::move(wrapper));
    }
    // Has to wait for the whole loop, as a group box may come later in the template than the
    // buttons inside it.
    GiveButtonsRoom();
}

// A radio button or check box may widen to the inside of the group box it
// sits in (or to the dialog's edge) when its text needs more than its
// template width.
void CFormView::GiveButtonsRoom()
{
    for (const Item& item : m_items) {
        auto* button = qobject_cast<QAbstractButton*>(item.wnd->GetQWidget());
        // Push buttons keep their template width; what is left are radio buttons and check boxes.
        if (!button || qobject_cast<QPushButton*>(button))
            continue;
        const QRect own = button->geometry();
        int right = m_pCanvas->width();
        for (const Item& other : m_items) {
            auto* group = qobject_cast<QGroupBox*>(other.wnd->GetQWidget());
            // Both rectangles are in canvas coordinates, so they compare directly. A button that
            // sticks out of the frame does not count as inside; with nested frames the smallest
            // right limit wins.
            if (group && group->geometry().contains(own))
                right =
                    std::min(right, group->geometry().right() -
                                        group->style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, group) / 2);
        }
        // For a button at left 20 in a frame whose right edge is 199 with a margin of 9, the limit
        // is 199 - 4 = 195 and the room 175 pixels.
        SetButtonRoom(button, right - own.left());
    }
}

void CFormView::OnInitialUpdate()
{
    // Binds and fills the controls before the base class does its part of the first update.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

// TRUE copies from the controls to the variables, FALSE the other way. The result is TRUE in both
// cases, so it tells nothing about the values.
BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

// ---- data exchange ----------------------------------------------------------

void DDX_Control(CDataExchange* pDX, UINT nIDC, CWnd& control)
{
    // DoDataExchange runs on every UpdateData, in both directions, but a control is bound only the
    // first time.
    if (control.GetQWidget())
        return; // bound already
    CWnd* item = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    // The form's own wrapper stays in place; from here on it and control refer to the same widget.
    if (item && item != &control)
        control.Attach(item->GetQWidget(), pDX->m_pDlgWnd, nIDC);
}

// nIDC names the first button of the group, and value is the index among its radio buttons: with
// the second of three checked it is 1. An unknown id gives an empty group, so saving yields -1 and
// loading changes nothing.
void DDX_Radio(CDataExchange* pDX, UINT nIDC, int& value)
{
    const auto& items = pDX->m_pDlgWnd->GetItems();
    size_t first = 0;
    while (first < items.size() && items[first].res->id != nIDC)
        ++first;
    std::vector<CButton*> group;
    for (size_t i = first; i < items.size(); ++i) {
        // The first item may carry WS_GROUP itself, so only a later one ends the group. Items of
        // other kinds in between are passed over and do not count in the index.
        if (i > first && (items[i].res->style & WS_GROUP))
            break;
        if (items[i].res->kind == ResControlKind::RadioButton)
            group.push_back(static_cast<CButton*>(items[i].wnd));
    }
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button is checked.
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->GetCheck() == BST_CHECKED)
                value = static_cast<int>(i);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Check(CDataExchange* pDX, UINT nIDC, int& value)
{
    auto* button = dynamic_cast<CButton*>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    // An id that is missing or belongs to something other than a button leaves value as it was.
    if (!button)
        return;
    // Saving stores the check state as GetCheck reports it, while loading turns any non-zero value
    // into BST_CHECKED.
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
}
