// The document type as the host sees it: template, frame, splitter, title.
#include "ModuleFixture.h"

#include "resources/resource.h"
#include "shell/Globals.h"

#include <algorithm>

namespace {

// Checks how a document is put together in the host: which resources its template takes, what its
// frame is called, how panel and view share the splitter, and what closing a frame does to the
// template. Each test opens one or more documents through the fixture and reads the frame, the
// form, the view and the template left in m_pApp and m_pTemplate. After closing or moving a frame
// the tests call ProcessEvents, so that the effect is complete before the next check or the next
// document.
bool MenuHasCommand(const std::vector<ResMenuItem>& items, UINT id)
{
    // Goes down into submenus, since a command may sit at any depth; an item without children ends
    // the descent with false.
    return std::any_of(items.begin(), items.end(),
                       [id](const ResMenuItem& item) { return item.id == id || MenuHasCommand(item.items, id); });
}

// The parameter is the value for m_bEnglish. The TEST_F cases share the class but have no
// parameter, so they keep the fixture's language.
class DocumentFrameTest : public ModuleTest, public ::testing::WithParamInterface<int> {};

// The language at registration chooses the template's resources; both
// menus carry the bitmap commands and the CSV export.
TEST_P(DocumentFrameTest, TemplateResourcesFollowTheLanguage)
{
    const bool english = GetParam() != 0;
    m_pApp->m_bEnglish = GetParam();
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.frame);

    const UINT expectedId = english ? IDR_TULOTYPE_EN : IDR_TULOTYPE;
    EXPECT_EQ(m_pTemplate->GetResourceId(), expectedId);
    // The frame's menu is looked up by this id below, so template and frame must agree on it.
    EXPECT_EQ(opened.frame->GetMenuId(), expectedId);
    const std::vector<CDocTemplate*>& templates = m_pApp->GetDocTemplates();
    EXPECT_NE(std::find(templates.begin(), templates.end(), m_pTemplate), templates.end());

    const ResMenu* menu = AfxFindMenu(opened.frame->GetMenuId());
    ASSERT_TRUE(menu);
    for (UINT id : {IDM_SAVE_BITMAP, IDM_COPY_BITMAP, IDM_EXPORT_RESULTS})
        EXPECT_TRUE(MenuHasCommand(menu->popups, id)) << id;
}

// The title names the module and the test, never the document; a second
// window on the test gets its number, and a number set free is taken again.
TEST_P(DocumentFrameTest, TitleNamesTheTestWhateverTheDocumentIsCalled)
{
    m_pApp->m_bEnglish = GetParam();
    const std::string module = GetParam() ? "Frequency Domain Transfer Path Analysis" : "频域传递路径分析";
    const OpenedDocument first = OpenDocument();
    ASSERT_TRUE(first.frame);
    EXPECT_EQ(first.frame->GetWindowText(), module + " - Road 07");

    // Gives the document a name like a file's and asks for a title update; the caption must not
    // pick that name up.
    first.doc->SetTitle("Road07.tpa");
    first.frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(first.frame->GetWindowText(), module + " - Road 07");

    const OpenedDocument second = OpenDocument();
    ASSERT_TRUE(second.frame);
    EXPECT_EQ(second.frame->GetWindowText(), module + " - Road 07:2");
    const OpenedDocument third = OpenDocument();
    ASSERT_TRUE(third.frame);
    EXPECT_EQ(third.frame->GetWindowText(), module + " - Road 07:3");
    // Sets number 2 free while the first and third windows stay open. The fourth must then become
    // :2, the lowest free number, and not :4.
    second.frame->SendMessage(WM_CLOSE);
    ProcessEvents();
    const OpenedDocument fourth = OpenDocument();
    ASSERT_TRUE(fourth.frame);
    EXPECT_EQ(fourth.frame->GetWindowText(), module + " - Road 07:2");
}

// Shows the language in the test name instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Languages, DocumentFrameTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

TEST_F(DocumentFrameTest, FrameHoldsThePanelAndTheViewSideBySide)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form && opened.view);
    EXPECT_EQ(opened.form->GetTemplateId(), IDD_TULO_FORM);
    EXPECT_EQ(opened.view->GetDocument(), opened.doc);
    // Form and view must point to each other, because the panel's handlers act through this link.
    EXPECT_EQ(opened.view->GetForm(), opened.form);
    EXPECT_EQ(opened.form->GetOwnView(), opened.view);
    // Comparing the whole vector also checks that the main frame was told exactly once.
    EXPECT_EQ(m_pMainFrame->m_documentLoaded, std::vector<WPARAM>{2});
}

TEST_F(DocumentFrameTest, NewFrameFillsTheMdiClientAreaEvenBesideAnotherChild)
{
    const OpenedDocument first = OpenDocument();
    ASSERT_TRUE(first.frame);
    // Makes the first child small and moves it off the corner, so the second cannot get the full
    // area by copying its neighbour.
    first.frame->MoveWindow(40, 30, 300, 200);
    ProcessEvents();
    const OpenedDocument second = OpenDocument();
    ASSERT_TRUE(second.frame);

    CRect client;
    // A client rectangle starts at 0,0 and gives the size alone; the position is compared through
    // the two screen rectangles.
    MdiClient()->GetClientRect(&client);
    CRect clientOnScreen;
    MdiClient()->GetWindowRect(&clientOnScreen);
    CRect frame;
    second.frame->GetWindowRect(&frame);
    // Without this, an empty client area and an empty frame would count as a match.
    ASSERT_GT(client.Width(), 0);
    EXPECT_EQ(frame.Size(), client.Size());
    EXPECT_EQ(frame.TopLeft(), clientOnScreen.TopLeft());
}

TEST_F(DocumentFrameTest, PanelColumnStartsAtTheDialogWidth)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    int current = 0;
    // Starts at -1 so that a call that left it untouched would fail the check for 0.
    int minimum = -1;
    opened.frame->GetSplitter().GetColumnInfo(0, current, minimum);
    // Rules out a match of 0 with 0 when the dialog has no size.
    EXPECT_GT(opened.form->GetTotalSize().cx, 0);
    EXPECT_EQ(current, opened.form->GetTotalSize().cx);
    EXPECT_EQ(minimum, 0);
}

TEST_F(DocumentFrameTest, ClosingAnyFrameClearsTheTemplateSlot)
{
    const OpenedDocument first = OpenDocument();
    const OpenedDocument second = OpenDocument();
    ASSERT_TRUE(first.frame && second.frame);
    ASSERT_EQ(m_pApp->m_pTpaTemplate, m_pTemplate);

    // Closes the first frame while the second is still open: the slot in m_pApp must be cleared
    // all the same, and the template must keep the second document.
    first.frame->SendMessage(WM_CLOSE);
    ProcessEvents();
    EXPECT_EQ(m_pApp->m_pTpaTemplate, nullptr);
    EXPECT_EQ(m_pTemplate->GetDocuments(), std::vector<CDocument*>{second.doc});
    // The template itself stays with the host and opens documents still.
    EXPECT_TRUE(OpenDocument().frame);
}

} // namespace
