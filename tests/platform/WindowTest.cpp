// Window side of the layer: dialog units, form building, data exchange,
// command routing, splitter panes, the resource chain and document life.
#include "afx/dialog.h"
#include "afx/doc.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---- pure helpers -----------------------------------------------------------

TEST(DialogUnitsTest, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {278, 7, 4, 487},                // 486.5 rounds up
        {10, 3, 4, 8},                   // 7.5
        {-10, 3, 4, -8},                 // -7.5
        {9, 96, 72, 12},  {5, 1, 0, -1}, // a zero divisor gives -1, as on Windows
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxMulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnitsTest, ConvertWithBaseUnits)
{
    // Base units 6 x 13 (a common 8 pt dialog font): x by 6/4, y by 13/8.
    EXPECT_EQ(AfxDialogUnitsToPixels(CRect(0, 0, 278, 280), CSize(6, 13)), CRect(0, 0, 417, 455));
    // The edges are scaled one by one and halves round up: 110 * 7 / 4 is 192.5 and gives 193, 50
    // * 14 / 8 is 87.5 and gives 88, and 266 becomes 465.5 on both axes, hence 466.
    EXPECT_EQ(AfxDialogUnitsToPixels(CRect(110, 50, 266, 266), CSize(7, 14)), CRect(193, 88, 466, 466));
    // The average width of the 52 letters, rounded as Windows does.
    EXPECT_EQ(AfxBaseUnitsFromMetrics(312, 13), CSize(6, 13));
    // 338 / 52 is 6.5 and becomes 7, while 312 / 52 above is exactly 6. The height passes through
    // unchanged.
    EXPECT_EQ(AfxBaseUnitsFromMetrics(338, 15), CSize(7, 15)); // 13 / 2 rounds up
}

// ---- a small application to host windows -----------------------------------

enum : UINT {
    kTestDialog = 500,
    kMenu = 501,
    kRadioA = 600,
    kRadioB,
    kRadioC,
    kLabel,
    kRadioOther,
    kCheck,
    kEdit,
    kCombo,
    kList,
    kProgress,
    kCmdView = 700,
    kCmdDoc,
    kCmdFrame,
    kCmdApp,
    kCmdOnlyApp,
};

// The table is a function-local static because AfxSetAppResources is given its address, so it has
// to outlive the windows built from it.
const ResourceTable& testResources()
{
    // Order matters among the controls: WS_GROUP on kRadioA opens a radio group and WS_GROUP on
    // kLabel ends it, so A, B and C form one group and kRadioOther starts another. Ctrl+J stands
    // only in the accelerator list, with no menu text for it, which lets a test tell the two
    // sources apart.
    static const ResourceTable table = {
        {{kMenu, {{0, "File", MF_POPUP, {{kCmdView, "View command\tCtrl+K", MF_STRING, {}}}}}}},
        {{kTestDialog,
          200,
          100,
          "Tahoma",
          9,
          {
              {kRadioA, ResControlKind::RadioButton, WS_GROUP | WS_TABSTOP, 4, 4, 40, 10, "A"},
              {kRadioB, ResControlKind::RadioButton, 0, 4, 16, 40, 10, "B"},
              {kRadioC, ResControlKind::RadioButton, 0, 4, 28, 40, 10, "C"},
              {kLabel, ResControlKind::Static, WS_GROUP, 50, 4, 40, 10, "label"},
              {kRadioOther, ResControlKind::RadioButton, WS_GROUP, 50, 16, 40, 10, "other"},
              {kCheck, ResControlKind::CheckBox, WS_TABSTOP, 50, 28, 40, 10, "check"},
              {kEdit, ResControlKind::Edit, WS_BORDER | WS_TABSTOP, 100, 4, 40, 12, ""},
              {kCombo, ResControlKind::ComboBox, WS_TABSTOP, 100, 20, 40, 60, ""},
              {kList, ResControlKind::ListView, LVS_REPORT | WS_BORDER, 100, 40, 80, 50, ""},
              {kProgress, ResControlKind::ProgressBar, WS_BORDER, 4, 90, 80, 8, ""},
          }}},
        {},
        {{kMenu, {{"Ctrl+K", kCmdView}, {"Ctrl+J", kCmdApp}}}},
    };
    return table;
}

// Shared log of the handlers that ran, in call order. SetUp clears it before each fixture test.
// Opening a frame adds "view init", so tests that compare the whole log must expect that entry or
// clear it first.
std::vector<std::string>& trace()
{
    static std::vector<std::string> t;
    return t;
}

// Handles kCmdDoc, and also kCmdView, which TestView handles too. If the document were asked
// before the active view, or as well as it, the routing test would log an extra or wrong "doc".
class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
    void OnDocCmd() { trace().push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(kCmdDoc, &TestDoc::OnDocCmd)
ON_COMMAND(kCmdView, &TestDoc::OnDocCmd) // shadowed by the view's handler
END_MESSAGE_MAP()

class TestForm : public CFormView {
    DECLARE_DYNCREATE(TestForm)
public:
    TestForm() : CFormView(kTestDialog) {}
    // Runs in both directions. The first exchange binds the member controls and fills the radio
    // and check box from the members; UpdateData(TRUE) later copies the state of the controls
    // back.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, kCombo, m_combo);
        DDX_Control(pDX, kList, m_list);
        DDX_Control(pDX, kProgress, m_progress);
        // Takes the first button of the group, and the member holds a zero-based index from there:
        // 0 is kRadioA, 1 is kRadioB, 2 is kRadioC.
        DDX_Radio(pDX, kRadioA, m_nChoice);
        DDX_Check(pDX, kCheck, m_bCheck);
    }
    void OnEditKillFocus() { trace().push_back("killfocus"); }
    void OnRadio() { trace().push_back("radio"); }
    CComboBox m_combo;
    CListCtrl m_list;
    CProgressCtrl m_progress;
    // Both defaults are nonzero so that the first exchange has a visible effect: kRadioB and the
    // check box must come up checked.
    int m_nChoice = 1;
    int m_bCheck = 1;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestForm, CFormView)
BEGIN_MESSAGE_MAP(TestForm, CFormView)
ON_EN_KILLFOCUS(kEdit, &TestForm::OnEditKillFocus)
ON_BN_CLICKED(kRadioC, &TestForm::OnRadio)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { trace().push_back("view init"); }
    void OnViewCmd() { trace().push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(kCmdView, &TestView::OnViewCmd)
END_MESSAGE_MAP()

class TestFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    // The splitter needs its one row and two columns before panes can be put in them. The form
    // always goes left, while the right pane takes the view class handed over in ctx, so ctx must
    // not be null here. The column gets its ideal width of 150 last.
    BOOL OnCreateClient(CREATESTRUCT*, CCreateContext* ctx) override
    {
        m_splitter.CreateStatic(this, 1, 2);
        m_splitter.CreateView(0, 0, RUNTIME_CLASS(TestForm), CSize(0, 0), ctx);
        m_splitter.CreateView(0, 1, ctx->m_pNewViewClass, CSize(0, 0), ctx);
        m_splitter.SetColumnInfo(0, 150, 0);
        return TRUE;
    }
    // Sizes the child to the whole MDI client area before it is activated. The tests on pane width
    // and on following the client area start from this geometry.
    void ActivateFrame(int nCmdShow) override
    {
        CRect client;
        GetMDIFrame()->GetMDIClient()->GetClientRect(&client);
        MoveWindow(0, 0, client.Width(), client.Height());
        CMDIChildWnd::ActivateFrame(nCmdShow);
    }
    void OnFrameCmd() { trace().push_back("frame"); }
    CSplitterWnd m_splitter;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TestFrame, CMDIChildWnd)
ON_COMMAND(kCmdFrame, &TestFrame::OnFrameCmd)
ON_COMMAND(kCmdDoc, &TestFrame::OnFrameCmd) // the document comes first
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    void OnAppCmd() { trace().push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(kCmdApp, &TestApp::OnAppCmd)
ON_COMMAND(kCmdOnlyApp, &TestApp::OnAppCmd)
ON_COMMAND(kCmdFrame, &TestApp::OnAppCmd) // the frame comes first
END_MESSAGE_MAP()

class WindowTest : public ::testing::Test {
protected:
    // The resources go in first because LoadFrame looks up kMenu in them. The template is
    // registered last, when a main window exists to host its frames.
    void SetUp() override
    {
        trace().clear();
        AfxSetAppResources(&testResources());
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(kMenu, 0, nullptr, nullptr));
        app.m_pMainWnd = main;
        main->GetQWidget()->resize(900, 600);
        main->ShowWindow(SW_SHOW);
        tmpl = new CMultiDocTemplate(kMenu, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
        app.AddDocTemplate(tmpl);
    }
    // Works backwards: documents close while the main window still stands, the window goes next,
    // and the resource table is withdrawn once no window needs it. The main window is ended
    // through DestroyWindow, not with delete.
    void TearDown() override
    {
        app.CloseAllDocuments();
        main->DestroyWindow();
        AfxSetAppResources(nullptr);
    }
    // Opens a new, unnamed document, lets pending events run, and climbs from the document's first
    // view to the frame holding it. A failure is recorded without stopping the test and yields
    // null, so callers should check the result.
    TestFrame* openFrame()
    {
        CDocument* doc = tmpl->OpenDocumentFile(nullptr);
        EXPECT_NE(doc, nullptr);
        QApplication::processEvents();
        return doc ? dynamic_cast<TestFrame*>(doc->GetViews().front()->GetParentFrame()) : nullptr;
    }
    TestApp app;
    CMDIFrameWnd* main = nullptr;
    CMultiDocTemplate* tmpl = nullptr;
};

TEST_F(WindowTest, FormIsBuiltFromTheTemplateInDialogUnits)
{
    TestFrame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = dynamic_cast<TestForm*>(frame->m_splitter.GetPane(0, 0));
    ASSERT_NE(form, nullptr);
    // The real font metrics differ between machines, so the base units are only checked against
    // lower bounds and the expected pixels are computed from them.
    const CSize base = form->GetDialogBaseUnits();
    EXPECT_GT(base.cx, 3);
    EXPECT_GT(base.cy, 8);
    EXPECT_EQ(form->GetTotalSize(), AfxDialogUnitsToPixels(CRect(0, 0, 200, 100), base).Size());
    const QWidget* edit = form->GetDlgItem(kEdit)->GetQWidget();
    // The template gives the edit position 100, 4 and size 40 x 12, hence the edges 140 and 16.
    // With base units 6 x 13, for example, left would be 150 and the width 60.
    const CRect expected = AfxDialogUnitsToPixels(CRect(100, 4, 140, 16), base);
    EXPECT_EQ(edit->x(), expected.left);
    EXPECT_EQ(edit->y(), expected.top);
    EXPECT_EQ(edit->width(), expected.Width());
    // Column 0 of the splitter starts at its ideal width.
    EXPECT_EQ(frame->m_splitter.GetPane(0, 0)->GetQWidget()->width(), 150);
    EXPECT_EQ(frame->m_splitter.GetPane(0, 1)->GetDlgCtrlID(), frame->m_splitter.IdFromRowCol(0, 1));
}

TEST_F(WindowTest, DataExchangeBothWays)
{
    TestFrame* frame = openFrame();
    auto* form = dynamic_cast<TestForm*>(frame->m_splitter.GetPane(0, 0));
    ASSERT_NE(form, nullptr);
    // The initial update moved the members into the controls.
    EXPECT_EQ(static_cast<CButton*>(form->GetDlgItem(kRadioB))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(form->GetDlgItem(kCheck))->GetCheck(), BST_CHECKED);
    // Bound member controls answer for the template's controls.
    EXPECT_EQ(form->GetDlgItem(kCombo), &form->m_combo);
    form->m_combo.AddString("1 (front)");
    form->m_combo.AddString("2 (rear)");
    EXPECT_EQ(form->m_combo.GetCount(), 2);
    // No selection was made here, yet the first string is current after the two additions.
    EXPECT_EQ(form->m_combo.GetCurSel(), 0);
    // Only indexes 0 and 1 exist, so 5 is refused.
    EXPECT_EQ(form->m_combo.SetCurSel(5), CB_ERR);

    // The clicks change only the controls. The members keep 1 and 1 until UpdateData(TRUE) reads
    // back index 2 and the cleared box.
    static_cast<CButton*>(form->GetDlgItem(kRadioC))->Click();
    static_cast<CButton*>(form->GetDlgItem(kCheck))->Click();
    form->UpdateData(TRUE);
    EXPECT_EQ(form->m_nChoice, 2);
    EXPECT_EQ(form->m_bCheck, 0);
    // The other group's radio does not count in the first group.
    static_cast<CButton*>(form->GetDlgItem(kRadioOther))->Click();
    form->UpdateData(TRUE);
    EXPECT_EQ(form->m_nChoice, 2);
    EXPECT_EQ(static_cast<CButton*>(form->GetDlgItem(kRadioC))->GetCheck(), BST_CHECKED);
    // Searches the log instead of comparing it, since "view init" is in there as well.
    EXPECT_NE(std::find(trace().begin(), trace().end(), "radio"), trace().end());
}

TEST_F(WindowTest, ListViewColumnsAndRows)
{
    TestFrame* frame = openFrame();
    auto* form = dynamic_cast<TestForm*>(frame->m_splitter.GetPane(0, 0));
    CListCtrl& list = form->m_list;
    EXPECT_EQ(list.GetColumnCount(), 0);
    for (int i = 0; i < 4; ++i) {
        LVCOLUMN col;
        col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        col.pszText = i == 0 ? "Path" : "Value";
        // The widths run from 30 to 33, so reading 33 from column 3 shows that each column kept
        // its own.
        col.cx = 30 + i;
        col.iSubItem = i;
        EXPECT_EQ(list.InsertColumn(i, &col), i);
    }
    EXPECT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(list.GetColumnText(0), "Path");
    EXPECT_EQ(list.GetColumnWidth(3), 33);
    EXPECT_EQ(list.InsertItem(0, " "), 0);
    EXPECT_EQ(list.InsertItem(1, " "), 1);
    EXPECT_TRUE(list.SetItemText(1, 2, "12.5"));
    // Two rows were inserted, so row 2 is one past the end and the call must fail without adding
    // it.
    EXPECT_FALSE(list.SetItemText(2, 0, "no such row"));
    EXPECT_EQ(list.GetItemText(1, 2), "12.5");
    EXPECT_EQ(list.GetItemCount(), 2);
}

TEST_F(WindowTest, ProgressClampsAndAnEmptyRangeShowsAnEmptyBar)
{
    TestFrame* frame = openFrame();
    auto* form = dynamic_cast<TestForm*>(frame->m_splitter.GetPane(0, 0));
    CProgressCtrl& progress = form->m_progress;
    progress.SetRange(1, 10);
    progress.SetPos(20);
    EXPECT_EQ(progress.GetPos(), 10);
    // Qt shows a busy animation when minimum and maximum are both 0. The control must therefore
    // report 0 and 0 to its caller while giving the Qt bar a range that is not empty, with the
    // value at its minimum.
    progress.SetRange(0, 0);
    int lower = -1, upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    const auto* bar = qobject_cast<const QProgressBar*>(progress.GetQWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(bar->minimum(), bar->maximum()) << "no busy animation";
    EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(WindowTest, EditReportsLosingTheFocus)
{
    TestFrame* frame = openFrame();
    auto* form = dynamic_cast<TestForm*>(frame->m_splitter.GetPane(0, 0));
    // Qt gives keyboard focus only within the active window, so without this the edit would have
    // no focus to lose.
    QApplication::setActiveWindow(main->GetQWidget());
    form->GetDlgItem(kEdit)->SetFocus();
    QApplication::processEvents();
    // Activating the other pane takes the focus away from the edit, and that triggers the
    // notification.
    frame->m_splitter.SetActivePane(0, 1);
    QApplication::processEvents();
    EXPECT_NE(std::find(trace().begin(), trace().end(), "killfocus"), trace().end());
    EXPECT_EQ(frame->GetActiveView(), frame->m_splitter.GetPane(0, 1));
}

TEST_F(WindowTest, CommandsRouteViewDocumentFrameApp)
{
    TestFrame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    frame->m_splitter.SetActivePane(0, 1);
    const UINT ids[] = {kCmdView, kCmdDoc, kCmdFrame, kCmdApp};
    for (UINT id : ids)
        main->SendMessage(WM_COMMAND, id, 0);
    // Three of the commands have a second handler further down the chain: kCmdView in the
    // document, kCmdDoc in the frame and kCmdFrame in the application. One entry per command thus
    // proves both the order and that routing stops at the first handler.
    EXPECT_EQ(trace(), (std::vector<std::string>{"view init", "view", "doc", "frame", "app"}));
}

TEST_F(WindowTest, CommandsReachTheAppWithoutDocuments)
{
    main->SendMessage(WM_COMMAND, kCmdOnlyApp, 0);
    main->SendMessage(WM_COMMAND, kCmdView, 0); // nobody handles it: nothing happens
    EXPECT_EQ(trace(), std::vector<std::string>{"app"});
}

TEST_F(WindowTest, InitialUpdateReachesViewsInCreationOrderAndCloseReleasesAll)
{
    TestFrame* first = openFrame();
    TestFrame* second = openFrame();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(main->GetMDIChildren().size(), 2u);
    EXPECT_EQ(tmpl->GetDocuments().size(), 2u);
    // Sent, not posted, so the frame and its document are gone from both lists by the next line,
    // with no event processing in between.
    first->SendMessage(WM_CLOSE);
    EXPECT_EQ(main->GetMDIChildren().size(), 1u);
    EXPECT_EQ(tmpl->GetDocuments().size(), 1u);
    EXPECT_EQ(main->MDIGetActive(), second);
    // The window's own close button goes the same way, once its event is over.
    second->GetQWidget()->close();
    QApplication::processEvents();
    EXPECT_TRUE(main->GetMDIChildren().empty());
    EXPECT_TRUE(tmpl->GetDocuments().empty());
}

// Looks through the actions attached to the main window's widget and returns the first with this
// shortcut, or null if there is none.
QAction* AcceleratorFor(CMDIFrameWnd* main, const QKeySequence& key)
{
    for (QAction* action : main->GetQWidget()->actions())
        if (action->shortcut() == key)
            return action;
    return nullptr;
}

// The keys come from the accelerator table of the menu's id, not from the
// menu's texts, and they post their command as menus do.
TEST_F(WindowTest, AcceleratorsOfTheTableSendTheirCommands)
{
    TestFrame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    frame->m_splitter.SetActivePane(0, 1);
    // Drops the "view init" entry so that the log can be checked for being empty after the
    // triggers.
    trace().clear();
    for (const char* key : {"Ctrl+K", "Ctrl+J"}) {
        QAction* accel = AcceleratorFor(main, QKeySequence(QString::fromLatin1(key)));
        ASSERT_NE(accel, nullptr) << key;
        // The trigger itself runs at once, but the command is only queued. The handlers log
        // nothing until processEvents delivers it.
        accel->trigger();
    }
    EXPECT_TRUE(trace().empty()) << "posted";
    QApplication::processEvents();
    EXPECT_EQ(trace(), (std::vector<std::string>{"view", "app"}));
    EXPECT_EQ(AcceleratorFor(main, QKeySequence(QStringLiteral("Ctrl+L"))), nullptr);
}

// A child that fills the client area keeps filling it; a moved one stays.
TEST_F(WindowTest, FillingChildFollowsTheClientArea)
{
    TestFrame* filling = openFrame();
    ASSERT_NE(filling, nullptr);
    QWidget* client = main->GetMDIClient()->GetQWidget();
    EXPECT_EQ(filling->GetQWidget()->geometry(), client->rect());
    main->GetQWidget()->resize(1100, 750);
    QApplication::processEvents();
    EXPECT_EQ(filling->GetQWidget()->geometry(), client->rect());
    // Once the child no longer matches the client area, resizing the main window must leave its
    // position and size alone.
    filling->MoveWindow(10, 10, 300, 200);
    main->GetQWidget()->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(filling->GetQWidget()->geometry(), QRect(10, 10, 300, 200));
}

TEST(ResourceChainTest, ModulesComeBeforeTheApplication)
{
    // Menu 900 is in both tables, without popups here and with one in the module, so the popup
    // count tells which table answered.
    static const ResourceTable app = {{{900, {}}, {901, {}}}, {}, {}, {}};
    static const ResourceTable module = {{{900, {{0, "module", MF_POPUP, {}}}}}, {}, {}, {}};
    AfxSetAppResources(&app);
    AfxAddResourceTable(&module);
    ASSERT_NE(AfxFindMenu(900), nullptr);
    EXPECT_EQ(AfxFindMenu(900)->popups.size(), 1u); // the module's
    EXPECT_NE(AfxFindMenu(901), nullptr);           // only the application has it
    EXPECT_EQ(AfxFindMenu(902), nullptr);
    // With the module gone, the same id finds the application's own menu again.
    AfxRemoveResourceTable(&module);
    EXPECT_TRUE(AfxFindMenu(900)->popups.empty());
    AfxSetAppResources(nullptr);
}

TEST(RuntimeClassTest, CreatesByClassName)
{
    // The class is found by its name as a string, among those registered for dynamic creation. The
    // caller owns the new object and deletes it.
    CObject* obj = CRuntimeClass::CreateObject("TestView");
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_FALSE(obj->IsKindOf(RUNTIME_CLASS(CDocument)));
    delete obj;
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CWnd"), nullptr); // not dynamically creatable
}

} // namespace
