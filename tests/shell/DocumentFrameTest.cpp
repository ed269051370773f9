// The document type as the host sees it: template, frame, splitter, title.
#include "ModuleFixture.h"

#include "resources/resource.h"
#include "shell/Globals.h"

#include <algorithm>

namespace {

// The search goes depth first: an item matches by its own id or through its nested items. An empty
// list yields false, which ends the recursion at items without children.
bool MenuHasCommand(const std::vector<ResMenuItem>& items, UINT id)
{
    return std::any_of(items.begin(), items.end(),
                       [id](const ResMenuItem& item) { return item.id == id || MenuHasCommand(item.items, id); });
}

class DocumentFrameTest : public ModuleTest, public ::testing::WithParamInterface<int> {};

// The language at registration chooses the template's resources; the
// English menu has no bitmap commands.
TEST_P(DocumentFrameTest, TemplateResourcesFollowTheLanguage)
{
    const bool english = GetParam() != 0;
    // The flag is set before OpenDocument, since the language in force at registration decides
    // every id checked below.
    m_pApp->m_bEnglish = GetParam();
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.frame);

    const UINT expectedId = english ? IDR_TULOTYPE_EN : IDR_TULOTYPE;
    EXPECT_EQ(m_pTemplate->GetResourceId(), expectedId);
    EXPECT_EQ(opened.frame->GetMenuId(), expectedId);
    const std::vector<CDocTemplate*>& templates = m_pApp->GetDocTemplates();
    EXPECT_NE(std::find(templates.begin(), templates.end(), m_pTemplate), templates.end());

    const ResMenu* menu = AfxFindMenu(opened.frame->GetMenuId());
    ASSERT_TRUE(menu);
    // Comparing with !english tests both directions: the command must be present in Chinese and
    // absent in English.
    EXPECT_EQ(MenuHasCommand(menu->popups, IDM_SAVE_BITMAP), !english);
    EXPECT_EQ(MenuHasCommand(menu->popups, IDM_COPY_BITMAP), !english);
}

TEST_P(DocumentFrameTest, TitleIsFixedWhateverTheDocumentIsCalled)
{
    m_pApp->m_bEnglish = GetParam();
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.frame);
    const char* title = GetParam() ? "Frequency Domain Transfer Path Analysis" : "频域传递路径分析";
    EXPECT_EQ(opened.frame->GetWindowText(), title);

    // Both the document's name and a forced title update are tried. In MFC, TRUE asks for the
    // document name to be added to the frame title, so an inherited handler would change the text
    // here.
    opened.doc->SetTitle("Road07.tpa");
    opened.frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(opened.frame->GetWindowText(), title);
}

// The generator turns parameter 0 into the suffix Chinese and 1 into English. GoogleTest needs
// these suffixes to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Languages, DocumentFrameTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

TEST_F(DocumentFrameTest, FrameHoldsThePanelAndTheViewSideBySide)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form && opened.view);
    EXPECT_EQ(opened.form->GetTemplateId(), IDD_TULO_FORM);
    EXPECT_EQ(opened.view->GetDocument(), opened.doc);
    EXPECT_EQ(opened.view->GetForm(), opened.form);
    EXPECT_EQ(opened.form->GetOwnView(), opened.view);
    // The braces make a list with the single element 2, not two zeros, so this checks both that
    // one notification was recorded and what it carried.
    EXPECT_EQ(m_pMainFrame->m_documentLoaded, std::vector<WPARAM>{2});
}

TEST_F(DocumentFrameTest, NewFrameFillsTheMdiClientAreaEvenBesideAnotherChild)
{
    const OpenedDocument first = OpenDocument();
    ASSERT_TRUE(first.frame);
    // The first child is placed away from the corner at 300 by 200, so a second frame that copied
    // its sibling's placement would fail the comparisons below.
    first.frame->MoveWindow(40, 30, 300, 200);
    ProcessEvents();
    const OpenedDocument second = OpenDocument();
    ASSERT_TRUE(second.frame);

    CRect client;
    MdiClient()->GetClientRect(&client);
    // GetClientRect has its origin at 0,0 and serves for the size only. The position needs screen
    // coordinates, which GetWindowRect gives for both windows.
    CRect clientOnScreen;
    MdiClient()->GetWindowRect(&clientOnScreen);
    CRect frame;
    second.frame->GetWindowRect(&frame);
    ASSERT_GT(client.Width(), 0);
    EXPECT_EQ(frame.Size(), client.Size());
    EXPECT_EQ(frame.TopLeft(), clientOnScreen.TopLeft());
}

TEST_F(DocumentFrameTest, PanelColumnStartsAtTheDialogWidth)
{
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form);
    // Both start at values that the checks below reject, so a call that leaves them unwritten is
    // noticed.
    int current = 0;
    int minimum = -1;
    opened.frame->GetSplitter().GetColumnInfo(0, current, minimum);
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

    // The first frame is closed while the second document is still open: the slot is cleared by
    // this one close and does not wait for the last.
    first.frame->SendMessage(WM_CLOSE);
    ProcessEvents();
    EXPECT_EQ(m_pApp->m_pTpaTemplate, nullptr);
    EXPECT_EQ(m_pTemplate->GetDocuments(), std::vector<CDocument*>{second.doc});
    // The template itself stays with the host and opens documents still.
    EXPECT_TRUE(OpenDocument().frame);
}

} // namespace
