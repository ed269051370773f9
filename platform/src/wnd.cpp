/*
 * Gives window objects their message behaviour on top of Qt widgets. A dynamic property on the
 * widget leads back to its CWnd; bridge widgets and event filters turn Qt events into SendMessage
 * calls, which WindowProc routes to the command handler, the message map or DefWindowProc. Create
 * builds the widget, links it into the parent and then calls OnCreate, while DestroyWindow undoes
 * this and may delete the object through PostNcDestroy. The shared flag m_pAlive tells code still
 * running on such an object that it is gone.
 */
#include "afx/wnd.h"

#include "afx/doc.h"
#include "controls.h"
#include "wndwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

#include <algorithm>

namespace {

// Holds the address of the owning CWnd as a quintptr. SetWidget writes it, FromWidget reads it and
// DetachWidget clears it, so that a widget that lives on does not lead to a dead object.
constexpr const char* kOwnerProperty = "afxwnd";

// Size and move events of widgets whose painting Qt does itself.
class SizeForwarder : public QObject {
public:
    SizeForwarder(CWnd* owner, QObject* parent) : QObject(parent), m_owner(owner) {}
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        // The filter runs before the widget's own handler, but Qt has already given the widget its
        // new geometry, so the values read here are current.
        if (e->type() == QEvent::Resize) {
            auto* w = static_cast<QWidget*>(obj);
            m_owner->SendMessage(WM_SIZE, 0, MAKELPARAM(w->width(), w->height()));
        } else if (e->type() == QEvent::Move) {
            auto* w = static_cast<QWidget*>(obj);
            m_owner->SendMessage(WM_MOVE, 0, MAKELPARAM(w->x(), w->y()));
        }
        // False lets the widget process the event as well; its own layout depends on that.
        return false;
    }

private:
    CWnd* m_owner;
};

// Drops the fraction and packs x into the low word and y into the high word: (10.7, 20.2) becomes
// 10 and 20.
LPARAM pointParam(const QPointF& p) { return MAKELPARAM(static_cast<int>(p.x()), static_cast<int>(p.y())); }

} // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

// ---- bridge -----------------------------------------------------------------

void CWndWidgetBridge::InstallSizeForwarding(CWnd* owner, QWidget* widget)
{
    // The widget is the filter's Qt parent and deletes it, so nothing else has to keep track of
    // it.
    widget->installEventFilter(new SizeForwarder(owner, widget));
}

void CWndWidgetBridge::paintEvent(QPaintEvent*)
{
    if (CWnd* w = owner())
        w->SendMessage(WM_PAINT);
}

void CWndWidgetBridge::mousePressEvent(QMouseEvent* e)
{
    CWnd* w = owner();
    // Other buttons send no message. The focus is requested first, so that a handler already finds
    // the focus here.
    if (w && e->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        w->SendMessage(WM_LBUTTONDOWN, 1 /* MK_LBUTTON */, pointParam(e->position()));
    }
}

void CWndWidgetBridge::mouseMoveEvent(QMouseEvent* e)
{
    // Unless mouse tracking is turned on, Qt delivers moves only while a button is held.
    if (CWnd* w = owner())
        w->SendMessage(WM_MOUSEMOVE, (e->buttons() & Qt::LeftButton) ? 1 : 0, pointParam(e->position()));
}

void CWndWidgetBridge::keyPressEvent(QKeyEvent* e)
{
    CWnd* w = owner();
    const UINT vk = AfxVirtualKeyFromQt(e->key());
    // A key without a virtual key goes to QWidget, which ignores it so that Qt offers it to the
    // parent widget. A mapped key ends here, whether or not a handler used it.
    if (!w || !vk) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Laid out as on Windows: the low word is a repeat count of 1, and bit 30 says that the key
    // was already down.
    const LPARAM repeat = e->isAutoRepeat() ? (1 << 30) : 0;
    w->SendMessage(WM_KEYDOWN, vk, 1 | repeat);
}

void CWndWidgetBridge::resizeEvent(QResizeEvent*)
{
    if (CWnd* w = owner())
        w->SendMessage(WM_SIZE, 0, MAKELPARAM(width(), height()));
}

void CWndWidgetBridge::moveEvent(QMoveEvent*)
{
    if (CWnd* w = owner())
        w->SendMessage(WM_MOVE, 0, MAKELPARAM(x(), y()));
}

UINT AfxVirtualKeyFromQt(int key)
{
    switch (key) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Tab: return 0x09;
    default: break;
    }
    // Qt's codes for digits and capital letters are their ASCII values, as are the Windows virtual
    // keys, so they pass unchanged: Key_A is 0x41 in both.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    // The function keys are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 0x70 + static_cast<UINT>(key - Qt::Key_F1);
    return 0;
}

// ---- CWnd -------------------------------------------------------------------

CWnd::CWnd() : m_pAlive(std::make_shared<bool>(true)) {}

CWnd::~CWnd()
{
    *m_pAlive = false;
    if (m_pWidget && !m_bAttached)
        DestroyWindow();
    DetachWidget();
    if (m_pParent) {
        auto& siblings = m_pParent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children that are still listed lose their parent link, since GetParentFrame and their own
    // destruction would otherwise follow it into freed memory.
    for (CWnd* child : m_children)
        child->m_pParent = nullptr;
}

CWnd* CWnd::FromWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    const QVariant v = widget->property(kOwnerProperty);
    return v.isValid() ? reinterpret_cast<CWnd*>(v.value<quintptr>()) : nullptr;
}

void CWnd::SetWidget(QWidget* widget)
{
    // A previous widget must lose its back pointer first, or two widgets would lead to this
    // object.
    DetachWidget();
    m_pWidget = widget;
    if (!widget)
        return;
    widget->setProperty(kOwnerProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    // The guard is the context of the connection, so deleting it disconnects the lambda, which
    // then cannot run on a dead object. If Qt deletes the widget first, the lambda clears the
    // pointer.
    m_pGuard = new QObject;
    QObject::connect(widget, &QObject::destroyed, m_pGuard, [this] { m_pWidget = nullptr; });
}

void CWnd::DetachWidget()
{
    delete m_pGuard;
    m_pGuard = nullptr;
    // Another CWnd may have taken the widget over with SetWidget in the meantime; its back pointer
    // must stay.
    if (m_pWidget && FromWidget(m_pWidget) == this)
        m_pWidget->setProperty(kOwnerProperty, QVariant());
    m_pWidget = nullptr;
}

void CWnd::Attach(QWidget* widget, CWnd* parent, UINT nID)
{
    SetWidget(widget);
    // An attached widget belongs to someone else: DestroyWindow lets go of it without deleting it.
    // The parent's child list is not changed here either.
    m_bAttached = true;
    m_nID = nID;
    if (!m_pParent && parent) {
        m_pParent = parent;
    }
}

BOOL CWnd::Create(const char* /*className*/, const char* windowName, DWORD style, const CRect& rect, CWnd* pParent,
                  UINT nID, CCreateContext* pContext)
{
    CREATESTRUCT cs;
    cs.lpszName = windowName ? windowName : "";
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.pParent = pParent;
    cs.nID = nID;
    cs.pContext = pContext;

    // Id and parent are set before the widget is made and handed to the parent, because a parent
    // such as the splitter places its children by id.
    m_nID = nID;
    m_pParent = pParent;
    QWidget* parentWidget = pParent ? pParent->GetClientWidget() : nullptr;
    QWidget* w = CreateWidget(parentWidget, cs);
    if (!w) {
        m_pParent = nullptr;
        return FALSE;
    }
    // Must precede AddChildWidget, which may ask this object for its widget.
    SetWidget(w);
    if (pParent) {
        pParent->m_children.push_back(this);
        pParent->AddChildWidget(this);
    }
    // An empty rectangle leaves the geometry to Qt or to a layout; one positive dimension is
    // enough to apply it.
    if (cs.cx > 0 || cs.cy > 0)
        w->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    if (*cs.lpszName)
        SetWindowText(cs.lpszName);
    // Widget, parent link, position and text are in place by now, so OnCreate can use them and
    // create children. A result of -1 tears the window down again and makes Create fail.
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // A window without a parent stays hidden until ShowWindow, even with WS_VISIBLE.
    if (pParent && (style & WS_VISIBLE))
        w->show();
    return TRUE;
}

QWidget* CWnd::CreateWidget(QWidget* parentWidget, const CREATESTRUCT&) { return new CWndWidgetBridge(parentWidget); }

void CWnd::AddChildWidget(CWnd* /*child*/) {}

BOOL CWnd::DestroyWindow()
{
    // Nothing is left to destroy, as on a second call; PostNcDestroy is not run again.
    if (!m_pWidget && m_children.empty())
        return FALSE;
    // A copy of the shared pointer keeps the flag readable even after this object has been
    // deleted.
    auto alive = m_pAlive;
    // Children go first, the latest created first.
    std::vector<CWnd*> children = m_children;
    // Walks a copy because each child erases itself from m_children. The search in the live list
    // skips a child that went away while another was being destroyed, and it comes first so that
    // such a pointer is not dereferenced.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CWnd* c = *it;
        if (std::find(m_children.begin(), m_children.end(), c) != m_children.end() && !c->m_bAttached)
            c->DestroyWindow();
    }
    // Destroying a child may have deleted this object as well, and then no member may be touched.
    if (!*alive)
        return TRUE;
    QWidget* w = m_pWidget;
    const bool owned = !m_bAttached;
    // Detached before the delete, so that events Qt sends while the widget goes down find no CWnd
    // and the destroyed handler does not run.
    DetachWidget();
    if (w && owned)
        delete w;
    if (m_pParent) {
        auto& siblings = m_pParent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_pParent = nullptr;
    }
    // Comes last because an override may delete this object, as CView does; only a constant is
    // returned after it.
    PostNcDestroy();
    return TRUE;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame gets the frame around it and not itself.
    for (CWnd* p = m_pParent; p; p = p->m_pParent)
        if (auto* f = dynamic_cast<CFrameWnd*>(p))
            return f;
    return nullptr;
}

CWnd* CWnd::GetDlgItem(UINT nID) const
{
    // Looks at direct children only, and the first match wins. If another object has since taken
    // over the child's widget, that object is returned, so callers reach the one that receives the
    // messages.
    for (CWnd* c : m_children)
        if (c->m_nID == nID) {
            CWnd* owner = FromWidget(c->m_pWidget);
            return owner ? owner : c;
        }
    return nullptr;
}

void CWnd::SetWindowText(const char* text)
{
    if (!m_pWidget)
        return;
    // Null counts as empty text. The kind of widget decides where the text goes, and a widget with
    // an "afxtext" property keeps it there; GetWindowText tests in the same order, so that it
    // reads back what was set here.
    const QString t = QString::fromUtf8(text ? text : "");
    if (auto* e = qobject_cast<QLineEdit*>(m_pWidget))
        e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(m_pWidget))
        SetFittedButtonText(b, t);
    else if (auto* g = qobject_cast<QGroupBox*>(m_pWidget))
        g->setTitle(t);
    else if (m_pWidget->property("afxtext").isValid())
        m_pWidget->setProperty("afxtext", t);
    else
        m_pWidget->setWindowTitle(t);
}

CString CWnd::GetWindowText() const
{
    if (!m_pWidget)
        return {};
    QString t;
    if (auto* e = qobject_cast<QLineEdit*>(m_pWidget))
        t = e->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(m_pWidget))
        t = FittedButtonText(b);
    else if (auto* g = qobject_cast<QGroupBox*>(m_pWidget))
        t = g->title();
    else if (m_pWidget->property("afxtext").isValid())
        t = m_pWidget->property("afxtext").toString();
    else
        t = m_pWidget->windowTitle();
    return CString(t.toUtf8().toStdString());
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowText(); }

void CWnd::SetDlgItemText(UINT nID, const char* text)
{
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(text);
}

void CWnd::GetDlgItemText(UINT nID, CString& text) const
{
    // A missing control gives an empty string rather than leaving the old text in place.
    CWnd* w = GetDlgItem(nID);
    text = w ? w->GetWindowText() : CString();
}

void CWnd::GetClientRect(CRect* rect) const
{
    const QWidget* w = GetClientWidget();
    *rect = w ? CRect(0, 0, w->width(), w->height()) : CRect();
}

void CWnd::GetWindowRect(CRect* rect) const
{
    if (!m_pWidget) {
        *rect = CRect();
        return;
    }
    // Right and bottom lie one past the last pixel: a widget of 200 x 80 at (100, 50) gives (100,
    // 50, 300, 130). A top-level window's frame is not included.
    const QPoint tl = m_pWidget->mapToGlobal(QPoint(0, 0));
    *rect = CRect(tl.x(), tl.y(), tl.x() + m_pWidget->width(), tl.y() + m_pWidget->height());
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint)
{
    if (!m_pWidget)
        return;
    // Negative sizes, which layout arithmetic in a small window can produce, become 0.
    m_pWidget->setGeometry(x, y, std::max(0, width), std::max(0, height));
    if (bRepaint)
        m_pWidget->update();
}

void CWnd::ShowWindow(int nCmdShow)
{
    if (!m_pWidget)
        return;
    if (nCmdShow == SW_HIDE)
        m_pWidget->hide();
    else if (nCmdShow == SW_SHOWMAXIMIZED)
        m_pWidget->showMaximized();
    else
        m_pWidget->show();
}

BOOL CWnd::IsWindowVisible() const { return m_pWidget && m_pWidget->isVisible(); }

void CWnd::EnableWindow(BOOL bEnable)
{
    if (m_pWidget)
        m_pWidget->setEnabled(bEnable != FALSE);
}

// The widgets paint opaquely (no erase); both forms only schedule a repaint.
void CWnd::Invalidate(BOOL) { InvalidateRect(nullptr); }

void CWnd::InvalidateRect(const CRect* rect, BOOL)
{
    // The rectangle is in the coordinates of the client widget, which need not be the window's own
    // widget.
    QWidget* w = GetClientWidget();
    if (!w)
        return;
    if (rect)
        w->update(rect->left, rect->top, rect->Width(), rect->Height());
    else
        w->update();
}

// As on Windows, only what is invalid is painted, at once: the pending
// update of the top-level window is delivered now (a whole repaint of a
// panel of controls costs milliseconds, and progress asks for one often).
void CWnd::UpdateWindow()
{
    if (QWidget* w = GetClientWidget())
        QCoreApplication::sendPostedEvents(w->window(), QEvent::UpdateRequest);
}

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves, since it is the return value.
    CWnd* previous = GetFocus();
    if (m_pWidget) {
        if (m_pWidget->focusPolicy() == Qt::NoFocus)
            m_pWidget->setFocusPolicy(Qt::StrongFocus);
        m_pWidget->setFocus(Qt::OtherFocusReason);
    }
    // A view that takes the focus is its frame's active view, also where the
    // window system delivers no focus (an inactive or offscreen window).
    if (auto* view = dynamic_cast<CView*>(this))
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetActiveView(view, FALSE);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    // Climbs to the nearest widget with an owner, so focus inside a plain Qt child is reported as
    // its enclosing window. Null means that no such window has it.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (CWnd* c = FromWidget(w))
            return c;
    return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }

// Goes depth first: with children A and B, and A1 inside A, the order is A, A1, B. This window
// itself does not get the message.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::vector<CWnd*> children = m_children;
    for (CWnd* c : children) {
        c->SendMessage(message, wParam, lParam);
        c->SendMessageToDescendants(message, wParam, lParam);
    }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto alive = m_pAlive;
    const CurrentMessage current{message, wParam, lParam};
    // Handlers may send further messages to the same window. Saving and restoring the outer one
    // keeps Default() right after a nested send, and leaves no pointer to the local variable
    // behind.
    const CurrentMessage* previous = m_pCurrentMsg;
    m_pCurrentMsg = &current;
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // Commands go to OnCommand and not to the message map. The handler may have deleted this
        // object, so the flag is checked before another member function is called.
        if (!OnCommand(wParam, lParam) && *alive)
            result = DefWindowProc(message, wParam, lParam);
    } else if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, 0, 0)) {
        result = e->pfn(this, wParam, lParam);
    } else {
        result = DefWindowProc(message, wParam, lParam);
    }
    if (*alive)
        m_pCurrentMsg = previous;
    return result;
}

// The low word is the command id and the high word the notification code: 0x00020064 gives id 100
// and code 2.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

LRESULT CWnd::Default()
{
    // Repeats the message being handled with its original parameters; outside any message there is
    // nothing to repeat and the result is 0.
    return m_pCurrentMsg ? DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam) : 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    // Closing may delete the object, so nothing but the constant result follows.
    if (message == WM_CLOSE)
        DestroyWindow();
    return 0;
}

// These base handlers pass on the message in progress and ignore their arguments, so values
// changed by a derived handler before it calls the base have no effect. For WM_CLOSE this path
// ends in DestroyWindow.
void CWnd::OnPaint() { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnChildActivate() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnClose() { Default(); }
