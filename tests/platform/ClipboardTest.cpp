// The clipboard's bitmap ownership and the file dialog's hook and naming.
#include "afx/clipboard.h"
#include "afx/filedialog.h"
#include "afx/gdi.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

namespace {

// Checks who owns a bitmap handed to the clipboard, and how the file dialog turns an answer into
// path names. The clipboard is opened, emptied, filled and closed in that order, and
// DetachedBitmap supplies a handle that no CBitmap owns any more, so the clipboard can take it
// over. The dialog tests install a handler that answers in the user's place and set it back to
// null at their end, since it would otherwise refer to local variables that are gone.
HGDIOBJ DetachedBitmap(int width, int height, COLORREF colour)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, width, height);
    {
        // The guard has to end before Detach: it selects the DC's earlier bitmap again, so the
        // handle leaves while no DC holds it.
        CSelectGuard select(dc, picture);
        dc.FillSolidRect(0, 0, width, height, colour);
    }
    return picture.Detach();
}

TEST(ClipboardTest, TakesADetachedBitmapAndReleasesItWhenEmptied)
{
    HGDIOBJ first = DetachedBitmap(5, 4, RGB(255, 0, 0));
    // A refusal leaves the handle with the caller, so the same one can be offered again once the
    // clipboard is open.
    ASSERT_EQ(SetClipboardData(CF_BITMAP, first), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // already open
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_BITMAP, first), first);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(AfxGetClipboardBitmapSize(), CSize(5, 4));
    const QImage shared = QGuiApplication::clipboard()->image();
    EXPECT_EQ(shared.size(), QSize(5, 4));
    // The mask drops the alpha byte. Qt keeps red in the high colour byte, 0xFF0000, where a
    // COLORREF has it in the lowest.
    EXPECT_EQ(shared.pixel(2, 2) & 0xFFFFFFu, 0xFF0000u);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard let go of the first bitmap: its handle is no longer held.
    EXPECT_FALSE(DeleteObject(first));
    HGDIOBJ notABitmap = nullptr;
    EXPECT_EQ(SetClipboardData(CF_BITMAP, notABitmap), nullptr);
    CloseClipboard();
    EXPECT_EQ(AfxGetClipboardBitmapSize(), CSize(0, 0));
    EXPECT_FALSE(CloseClipboard());
}

TEST(FileDialogTest, HandlerAnswersWithTheDialogsNaming)
{
    std::vector<FileDialogRequest> seen;
    std::string answer;
    // Runs inside DoModal. It copies the request for the check of fileName further down, and an
    // empty answer counts as cancelling.
    AfxSetFileDialogHandler([&](const FileDialogRequest& request, CString& chosen) {
        seen.push_back(request);
        chosen = answer;
        return !answer.empty();
    });
    struct Case {
        std::string chosen, path;
    };
    const QString cwd = QDir::currentPath();
    // The extension bmp is added only when the last part of the path has none: .bmx stays, and the
    // dot in the folder a.b does not count. A relative name is completed with the current
    // directory.
    const Case cases[] = {
        {"/tmp/plot", "/tmp/plot.bmp"},
        {"/tmp/plot.bmx", "/tmp/plot.bmx"},
        {"/tmp/a.b/plot", "/tmp/a.b/plot.bmp"},
        {"rel.bmp", (cwd + "/rel.bmp").toStdString()},
    };
    for (const Case& c : cases) {
        answer = c.chosen;
        CFileDialog dialog(FALSE, "bmp", "CarTPA.bmp", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "BMP Files (*.bmp)|*.bmp||");
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.chosen;
        EXPECT_EQ(dialog.GetPathName().str(), c.path);
    }
    EXPECT_EQ(seen.back().fileName, "CarTPA.bmp");
    answer.clear();
    CFileDialog cancelled(FALSE, "bmp");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(cancelled.GetPathName().IsEmpty());
    AfxSetFileDialogHandler(nullptr);
    // No handler and no window system: cancelled rather than waiting.
    EXPECT_EQ(CFileDialog(FALSE, "bmp").DoModal(), IDCANCEL);
}

// Several files come back in the order chosen, each named as a single one;
// without the flag only the answer as a whole is a name.
TEST(FileDialogTest, MultipleSelectionGivesEveryFile)
{
    std::string answer;
    AfxSetFileDialogHandler([&](const FileDialogRequest&, CString& chosen) {
        chosen = answer;
        return true;
    });
    const std::string cwd = QDir::currentPath().toStdString();
    // Line feeds separate the names, so the blank in "run 1.uff" belongs to the name. The empty
    // line is skipped, which leaves three files.
    answer = "/data/run 1.uff\nrel.unv\n\n/data/b.uff";
    CFileDialog several(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, "UFF|*.uff;*.unv||");
    ASSERT_EQ(several.DoModal(), IDOK);
    const std::vector<std::string> expected = {"/data/run 1.uff", cwd + "/rel.unv", "/data/b.uff"};
    std::vector<std::string> names;
    for (const CString& name : several.GetPathNames())
        names.push_back(name.str());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(several.GetPathName().str(), expected.front());
    std::vector<std::string> walked;
    // GetNextPathName takes pos by reference and moves it on; after the last name it is null,
    // which ends the loop.
    for (POSITION pos = several.GetStartPosition(); pos;)
        walked.push_back(several.GetNextPathName(pos).str());
    EXPECT_EQ(walked, expected);

    answer = "/data/one.uff";
    CFileDialog one(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "UFF|*.uff||");
    ASSERT_EQ(one.DoModal(), IDOK);
    EXPECT_EQ(one.GetPathNames().size(), 1u);
    POSITION pos = one.GetStartPosition();
    EXPECT_EQ(one.GetNextPathName(pos).str(), "/data/one.uff");
    EXPECT_EQ(pos, nullptr);

    // The handler accepts, but empty lines give no name, so the dialog ends as if cancelled.
    answer = "\n\n";
    CFileDialog none(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    EXPECT_TRUE(none.GetPathNames().empty());
    EXPECT_EQ(none.GetStartPosition(), nullptr);
    AfxSetFileDialogHandler(nullptr);
}

} // namespace
