// The control panel in a frame that is resized and a panel column that is
// dragged: the path list and the readout above it take the room the pane
// has beyond the dialog, so a project of 50 paths shows its whole list and
// longer names; smaller, the dialog keeps its size and scrolls.
#include "ModuleFixture.h"

#include "resources/resource.h"

#include <QAbstractScrollArea>
#include <QTreeWidget>
#include <QWidget>

namespace {

class PanelLayoutTest : public ModuleTest {
protected:
    // The form's client, the dialog's size or the pane's where larger.
    static CSize ClientSize(const CTULOFORM& form)
    {
        CRect client;
        form.GetClientRect(&client);
        return client.Size();
    }
    static QRect Geometry(const CTULOFORM& form, UINT id) { return form.GetDlgItem(id)->GetQWidget()->geometry(); }
};

TEST_F(PanelLayoutTest, PathListGrowsWithTheFrameAndKeepsTheDialogSizeWhenSmaller)
{
    CreateResponseFiles({1, 2});
    m_pApp->m_nPathCount = 50;
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.form && opened.frame);
    CTULOFORM& form = *opened.form;
    const CSize dialog = form.GetTotalSize();

    // A frame smaller than the dialog: the template's places and widths.
    opened.frame->MoveWindow(0, 0, 400, 300);
    ProcessEvents();
    EXPECT_EQ(ClientSize(form), dialog);
    const QRect listAtDialog = Geometry(form, IDC_PATH_LIST);
    const QRect readoutAtDialog = Geometry(form, IDC_READOUT);
    const int columnWidth = listAtDialog.width() / 4 - 1;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.m_listPath.GetColumnWidth(i), columnWidth) << i;

    // Taller frames, and a panel column dragged wider.
    struct Case {
        CSize frame;
        int column;
    };
    for (const Case c :
         {Case{{1500, 1100}, dialog.cx}, Case{{1200, 900}, dialog.cx + 240}, Case{{1600, 1200}, dialog.cx + 100}}) {
        SCOPED_TRACE(std::to_string(c.frame.cx) + "x" + std::to_string(c.frame.cy) + " column " +
                     std::to_string(c.column));
        opened.frame->MoveWindow(0, 0, c.frame.cx, c.frame.cy);
        opened.frame->GetSplitter().SetColumnInfo(0, c.column, 0);
        opened.frame->GetSplitter().RecalcLayout();
        ProcessEvents();
        const CSize client = ClientSize(form);
        ASSERT_GT(client.cy, dialog.cy);
        ASSERT_EQ(client.cx > dialog.cx, c.column > dialog.cx);
        const int wider = std::max(0, client.cx - dialog.cx);
        const int taller = client.cy - dialog.cy;
        const QRect list = Geometry(form, IDC_PATH_LIST);
        EXPECT_EQ(list.topLeft(), listAtDialog.topLeft());
        EXPECT_EQ(list.width(), listAtDialog.width() + wider);
        EXPECT_EQ(list.height(), listAtDialog.height() + taller);
        const QRect readout = Geometry(form, IDC_READOUT);
        EXPECT_EQ(readout.topLeft(), readoutAtDialog.topLeft());
        EXPECT_EQ(readout.width(), readoutAtDialog.width() + wider);
        EXPECT_EQ(readout.height(), readoutAtDialog.height());
        EXPECT_EQ(form.m_listPath.GetColumnWidth(0), columnWidth + wider);
        EXPECT_EQ(form.m_listPath.GetColumnWidth(1), columnWidth);
    }

    // Tall enough, every one of the 50 rows is in view.
    auto* tree = qobject_cast<QTreeWidget*>(form.m_listPath.GetQWidget());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 50);
    const QRect lastRow = tree->visualItemRect(tree->topLevelItem(49));
    EXPECT_TRUE(tree->viewport()->rect().contains(lastRow)) << lastRow.bottom() << " in " << tree->viewport()->height();

    opened.frame->MoveWindow(0, 0, 400, 300);
    opened.frame->GetSplitter().SetColumnInfo(0, dialog.cx, 0);
    opened.frame->GetSplitter().RecalcLayout();
    ProcessEvents();
    EXPECT_EQ(Geometry(form, IDC_PATH_LIST), listAtDialog);
    EXPECT_EQ(form.m_listPath.GetColumnWidth(0), columnWidth);
}

} // namespace
