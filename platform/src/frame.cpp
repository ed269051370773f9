#include "afx/doc.h"
#include "afx/resource.h"
#include "afx/wnd.h"
#include "wndwidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)

namespace {

// Turns a close request of a frame's widget into WM_CLOSE, which decides.
// The message is posted: closing destroys the widget, which must not happen
// while it is still handling its own close event.
class CloseToMessage : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::Close)
            return false;
        e->ignore();
        QPointer<QWidget> widget = static_cast<QWidget*>(obj);
        QMetaObject::invokeMethod(
            widget,
            [widget] {
                if (CWnd* owner = CWnd::FromWidget(widget))
                    owner->SendMessage(WM_CLOSE);
            },
            Qt::QueuedConnection);
        return true;
    }
};

// Commands of menus, tool bars and accelerators are posted, as Windows
// delivers WM_COMMAND once the menu loop is over: a command may destroy the
// window whose menu or button is still handling the click (Exit does).
void postCommand(CWnd* target, UINT id)
{
    QPointer<QWidget> widget = target->GetQWidget();
    QMetaObject::invokeMethod(
        widget,
        [widget, id] {
            if (CWnd* owner = CWnd::FromWidget(widget))
                owner->SendMessage(WM_COMMAND, id, 0);
        },
        Qt::QueuedConnection);
}

// Menu text "Print(&P)...\tCtrl+P": Qt's mnemonic, and the accelerator after
// the tab, which QMenu shows right-aligned. The keys themselves come from the
// accelerator table, not from the menu.
QString menuLabel(const char* text)
{
    QString t = QString::fromUtf8(text);
    const int tab = t.indexOf(QLatin1Char('\t'));
    return tab < 0 ? t : t.left(tab).trimmed() + QLatin1Char('\t') + t.mid(tab + 1).trimmed();
}

QString popupLabel(const char* text) { return menuLabel(text).section(QLatin1Char('\t'), 0, 0); }

// "&1 /home/me/car/project.json": the recent file list replaces its first id's item.
void addRecentFileItems(QMenu* menu, const ResMenuItem& placeholder, CWnd* target)
{
    const std::vector<std::string> files = AfxGetApp() ? AfxGetApp()->GetRecentFiles() : std::vector<std::string>{};
    if (files.empty()) {
        menu->addAction(popupLabel(placeholder.text))->setEnabled(false);
        return;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        QString name = QString::fromStdString(files[i]);
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, menu, [target, id] { postCommand(target, id); });
    }
}

// The mark follows the application's state, not the clicks on the item.
void addCheckMark(QMenu* menu, QAction* action, UINT id)
{
    action->setCheckable(true);
    auto refresh = [action, id] {
        const CWinApp* app = AfxGetApp();
        action->setChecked(app && app->IsCommandChecked(id));
    };
    refresh();
    QObject::connect(menu, &QMenu::aboutToShow, action, refresh);
}

void addMenuItems(QMenu* menu, const std::vector<ResMenuItem>& items, CWnd* target)
{
    for (const ResMenuItem& item : items) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        if (item.flags & MF_POPUP) {
            addMenuItems(menu->addMenu(popupLabel(item.text)), item.items, target);
            continue;
        }
        if (item.id == ID_FILE_MRU_FILE1) {
            addRecentFileItems(menu, item, target);
            continue;
        }
        QAction* action = menu->addAction(menuLabel(item.text));
        action->setData(item.id);
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, menu, [target, id] { postCommand(target, id); });
        if (item.flags & MF_CHECKMARK)
            addCheckMark(menu, action, id);
    }
}

// Reports every resize of the MDI client area to its frame.
class ClientResizeFilter : public QObject {
public:
    ClientResizeFilter(QObject* parent, std::function<void(const QSize&, const QSize&)> onResize)
        : QObject(parent), m_onResize(std::move(onResize))
    {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(e);
            m_onResize(resize->oldSize(), resize->size());
        }
        return false;
    }

private:
    std::function<void(const QSize&, const QSize&)> m_onResize;
};

} // namespace

// ---- CFrameWnd --------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* pParent, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    if (!Create(nullptr, "", style, CRect(), pParent, 0, pContext))
        return FALSE;
    CREATESTRUCT cs;
    cs.style = style;
    cs.pParent = pParent;
    cs.pContext = pContext;
    if (!OnCreateClient(&cs, pContext)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    auto* view = dynamic_cast<CView*>(pContext->m_pNewViewClass->CreateObject());
    if (!view)
        return nullptr;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    return view;
}

// The first pane fills the frame's client area.
void CFrameWnd::AddChildWidget(CWnd* child)
{
    QWidget* client = GetClientWidget();
    if (child->GetDlgCtrlID() != AFX_IDW_PANE_FIRST || !client)
        return;
    if (!client->layout()) {
        auto* layout = new QVBoxLayout(client);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    client->layout()->addWidget(child->GetQWidget());
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (m_pWidget)
        ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL)
{
    if (CDocument* doc = GetActiveDocument())
        SetWindowText(doc->GetTitle());
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*pDoc*/, BOOL bMakeVisible)
{
    SendMessageToDescendants(WM_INITIALUPDATE);
    ActivateFrame(bMakeVisible ? -1 : SW_HIDE);
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::SetActiveView(CView* pView, BOOL)
{
    m_pActiveView = pView;
    // A control inside the view (an edit of a form) keeps the focus it has.
    QWidget* w = pView ? pView->GetQWidget() : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (w && focus != w && !w->isAncestorOf(focus))
        w->setFocus(Qt::OtherFocusReason);
}

void CFrameWnd::OnViewDestroyed(CView* pView)
{
    if (m_pActiveView == pView)
        m_pActiveView = nullptr;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    if (m_pActiveView)
        return m_pActiveView->GetDocument();
    // Before any view was active: the document of the first view found.
    std::vector<const CWnd*> stack{this};
    while (!stack.empty()) {
        const CWnd* w = stack.back();
        stack.pop_back();
        if (auto* v = dynamic_cast<const CView*>(w))
            return v->GetDocument();
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the stack holds no null window
        for (auto it = w->GetChildren().rbegin(); it != w->GetChildren().rend(); ++it)
            if (!dynamic_cast<const CFrameWnd*>(*it)) // another frame's views are not ours
                stack.push_back(*it);
    }
    return nullptr;
}

// Commands: the active view (and through it the document), the frame, the app.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode)
{
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode))
        return TRUE;
    if (DispatchOwnCommand(nID, nCode))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->CloseAllDocuments();
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc) {
        // The last frame of a document closes the document, which takes its frames.
        int framesOfDoc = 0;
        for (CView* v : doc->GetViews())
            if (v->GetParentFrame() != this)
                ++framesOfDoc;
        if (framesOfDoc == 0) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() { delete this; }

// ---- CMDIFrameWnd -----------------------------------------------------------

struct CMDIFrameWnd::Impl {
    QMainWindow* window = nullptr;
    QMdiArea* area = nullptr;
    QToolBar* toolBar = nullptr;
    std::vector<QAction*> accelerators; // children of window
    // What the menu bar was last built from, so that showing the same menu
    // again (a child activated twice) does not build it anew.
    const ResMenu* shownMenu = nullptr;
    std::vector<std::string> shownRecentFiles;
};

// The keys of the menu's table, then the main frame's own for keys the first
// leaves free (an active child's accelerators come before the frame's, and a
// key bound twice would be ambiguous to Qt and do nothing).
void CMDIFrameWnd::UseAccelerators(UINT nIDResource)
{
    for (QAction* action : m_impl->accelerators)
        delete action;
    m_impl->accelerators.clear();
    std::vector<QKeySequence> taken;
    for (UINT tableId : {nIDResource, m_nIDResource}) {
        const ResAccelTable* table = AfxFindAccelerators(tableId);
        if (!table)
            continue;
        for (const ResAccel& accel : table->entries) {
            const QKeySequence key(QString::fromUtf8(accel.key), QKeySequence::PortableText);
            if (key.isEmpty() || std::find(taken.begin(), taken.end(), key) != taken.end())
                continue;
            taken.push_back(key);
            auto* action = new QAction(m_impl->window);
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            const UINT id = accel.id;
            QObject::connect(action, &QAction::triggered, m_impl->window, [this, id] { postCommand(this, id); });
            m_impl->window->addAction(action);
            m_impl->accelerators.push_back(action);
        }
    }
}

CMDIFrameWnd::CMDIFrameWnd() : m_impl(std::make_unique<Impl>()) {}
CMDIFrameWnd::~CMDIFrameWnd()
{
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) {
        AfxGetApp()->m_pMainWnd = nullptr;
        QCoreApplication::quit(); // the main window is gone: so is the program
    }
}

QWidget* CMDIFrameWnd::CreateWidget(QWidget*, const CREATESTRUCT&)
{
    auto* window = new QMainWindow;
    auto* area = new QMdiArea(window);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    window->setCentralWidget(area);
    m_impl->window = window;
    m_impl->area = area;
    m_impl->toolBar = window->addToolBar(QStringLiteral("toolbar"));
    m_impl->toolBar->setMovable(false);
    window->statusBar();
    // The menu bar keeps one height whichever language its texts are in, so
    // the MDI client does not change size when another menu shows.
    QMenuBar* bar = window->menuBar();
    QMenu* sizing = bar->addMenu(QStringLiteral("文件(&F) File"));
    bar->setMinimumHeight(bar->sizeHint().height());
    bar->clear();
    delete sizing;
    window->installEventFilter(new CloseToMessage(window));
    QObject::connect(area, &QMdiArea::subWindowActivated, window, [this](QMdiSubWindow* sub) {
        OnChildActivated(sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)) : nullptr);
    });
    area->viewport()->installEventFilter(
        new ClientResizeFilter(area, [this](const QSize& oldSize, const QSize& newSize) {
            FollowClientSize(CSize(oldSize.width(), oldSize.height()), CSize(newSize.width(), newSize.height()));
        }));
    m_pMDIClient = std::make_unique<CWnd>();
    m_pMDIClient->Attach(area->viewport(), this, 0);
    return window;
}

QWidget* CMDIFrameWnd::GetClientWidget() const { return m_impl->area; }

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* pParent, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    if (!Create(nullptr, "", style, CRect(), pParent, 0, pContext))
        return FALSE;
    ShowMenu(nIDResource);
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    QMdiSubWindow* sub = m_impl->area ? m_impl->area->activeSubWindow() : nullptr;
    return sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub)) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> result;
    for (CWnd* c : m_children)
        if (auto* child = dynamic_cast<CMDIChildWnd*>(c))
            result.push_back(child);
    return result;
}

void CMDIFrameWnd::MDICascade() { m_impl->area->cascadeSubWindows(); }
void CMDIFrameWnd::MDITile() { m_impl->area->tileSubWindows(); }

void CMDIFrameWnd::MDIIconArrange()
{
    // Minimised children line up along the bottom of the client area.
    int x = 0;
    const int y = m_impl->area->viewport()->height();
    for (QMdiSubWindow* sub : m_impl->area->subWindowList())
        if (sub->isMinimized()) {
            sub->move(x, y - sub->height());
            x += sub->width();
        }
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

void CMDIFrameWnd::ShowMenu(UINT nIDResource)
{
    UseAccelerators(nIDResource);
    const ResMenu* menu = AfxFindMenu(nIDResource);
    const std::vector<std::string> recentFiles =
        AfxGetApp() ? AfxGetApp()->GetRecentFiles() : std::vector<std::string>{};
    if (menu && menu == m_impl->shownMenu && recentFiles == m_impl->shownRecentFiles)
        return;
    m_impl->shownMenu = menu;
    m_impl->shownRecentFiles = recentFiles;
    QMenuBar* bar = m_impl->window->menuBar();
    // Taking menus off the bar does not delete them, and every frame
    // activation shows a menu: the old ones go, later, since a menu may
    // still be finishing the event that led here.
    for (QAction* action : bar->actions())
        if (QMenu* old = action->menu())
            old->deleteLater();
    bar->clear();
    if (!menu)
        return;
    for (const ResMenuItem& popup : menu->popups) {
        auto* m = new QMenu(popupLabel(popup.text), m_impl->window);
        addMenuItems(m, popup.items, this);
        bar->addMenu(m);
    }
}

void CMDIFrameWnd::RefreshMenu()
{
    CMDIChildWnd* child = MDIGetActive();
    ShowMenu(child ? child->GetMenuId() : m_nIDResource);
}

// Tiled, cascaded or moved children stay where they are.
void CMDIFrameWnd::FollowClientSize(CSize oldSize, CSize newSize)
{
    if (oldSize.cx < 0 || oldSize.cy < 0 || oldSize == newSize)
        return;
    const QRect filled(0, 0, oldSize.cx, oldSize.cy);
    for (QMdiSubWindow* sub : m_impl->area->subWindowList())
        if (!sub->isMinimized() && !sub->isMaximized() && sub->geometry() == filled)
            sub->setGeometry(0, 0, newSize.cx, newSize.cy);
}

void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* child)
{
    ShowMenu(child ? child->GetMenuId() : m_nIDResource);
    if (!child)
        return;
    // The client of the child (its splitter or view) hears of the activation.
    if (CWnd* pane = child->GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->SendMessage(WM_CHILDACTIVATE);
}

void CMDIFrameWnd::SetStatusText(const char* text)
{
    m_impl->window->statusBar()->showMessage(QString::fromUtf8(text));
}

CString CMDIFrameWnd::GetStatusText() const
{
    return CString(m_impl->window->statusBar()->currentMessage().toUtf8().toStdString());
}

void CMDIFrameWnd::ClearToolBar()
{
    // The buttons' actions belong to the tool bar; clear() alone would keep them.
    const QList<QAction*> actions = m_impl->toolBar->actions();
    m_impl->toolBar->clear();
    qDeleteAll(actions);
}

void CMDIFrameWnd::ShowToolBar(bool show) { m_impl->toolBar->setVisible(show); }
void CMDIFrameWnd::ShowStatusBar(bool show) { m_impl->window->statusBar()->setVisible(show); }
bool CMDIFrameWnd::IsToolBarVisible() const { return !m_impl->toolBar->isHidden(); }
bool CMDIFrameWnd::IsStatusBarVisible() const { return !m_impl->window->statusBar()->isHidden(); }

void CMDIFrameWnd::AddToolBarButton(UINT nID, const char* text)
{
    QAction* action = m_impl->toolBar->addAction(QString::fromUtf8(text));
    QObject::connect(action, &QAction::triggered, m_impl->toolBar, [this, nID] { postCommand(this, nID); });
}

// The active child first (its view, document, itself), then the main frame.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode)
{
    if (CMDIChildWnd* child = MDIGetActive())
        if (child->OnCmdMsg(nID, nCode))
            return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode);
}

// ---- CMDIChildWnd -----------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

QWidget* CMDIChildWnd::CreateWidget(QWidget* parentWidget, const CREATESTRUCT&)
{
    auto* area = qobject_cast<QMdiArea*>(parentWidget);
    if (!area)
        return nullptr;
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    m_pClient = new QWidget;
    sub->setWidget(m_pClient);
    area->addSubWindow(sub);
    sub->installEventFilter(new CloseToMessage(sub));
    return sub;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* pParent, CCreateContext* pContext)
{
    CWnd* parent = pParent ? pParent : AfxGetMainWnd();
    if (!dynamic_cast<CMDIFrameWnd*>(parent))
        return FALSE;
    return CFrameWnd::LoadFrame(nIDResource, style, parent, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return dynamic_cast<CMDIFrameWnd*>(m_pParent); }

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(m_pWidget);
    if (!sub)
        return;
    if (nCmdShow == SW_HIDE) {
        sub->hide();
        return;
    }
    sub->show();
    MDIActivate();
}

void CMDIChildWnd::MDIActivate()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(m_pWidget);
    if (!sub || !sub->mdiArea())
        return;
    QMdiArea* area = sub->mdiArea();
    if (area->activeSubWindow() == sub) {
        if (CMDIFrameWnd* main = GetMDIFrame())
            main->OnChildActivated(this);
    } else {
        area->setActiveSubWindow(sub);
    }
}

BOOL CMDIChildWnd::DestroyWindow()
{
    CMDIFrameWnd* main = GetMDIFrame();
    m_pClient = nullptr;
    const BOOL result = CFrameWnd::DestroyWindow();
    // The next child (if any) becomes active and its menu shows.
    if (main)
        main->OnChildActivated(main->MDIGetActive());
    return result;
}
