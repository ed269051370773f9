// The note every output command leaves in the main window's status bar, in
// both languages: what was written and where, or what could not be. Each
// command is answered into a folder that exists, then into one that does
// not (for the clipboard: while another holds it open). The folder choosers
// of the commands that write into a folder speak the host's language.
#include "../platform/FolderChooserAnswer.h"
#include "DisplayFixture.h"

#include "afx/clipboard.h"
#include "afx/filedialog.h"
#include "afx/folderdialog.h"
#include "resources/resource.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Replaces every "{out}" (the folder the command was given) and "{size}".
std::string Expand(std::string text, const std::string& out, const std::string& size)
{
    for (auto [key, value] : {std::pair<std::string, std::string>{"{out}", out}, {"{size}", size}})
        for (size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
    return text;
}

struct NoteCase {
    UINT command;
    const char* englishDone;
    const char* chineseDone;
    const char* englishFailed;
    const char* chineseFailed;
};

// The default workspace: 3 paths, 2 responses, so 10 report pages and
// 2 x (2 + 2 x 3) + 3 universal-file records.
const NoteCase kOutputCommands[] = {
    {IDM_SAVE_BITMAP, "Bitmap saved to {out}/plot.bmp", "位图已保存到 {out}/plot.bmp",
     "The bitmap could not be written to {out}/plot.bmp", "无法将位图写入 {out}/plot.bmp"},
    {IDM_COPY_BITMAP, "Bitmap of the view ({size}) copied to the clipboard", "视图位图 ({size}) 已复制到剪贴板",
     "The clipboard did not take the bitmap ({size})", "剪贴板未接受位图 ({size})"},
    {ID_FILE_PRINT, "Page printed to {out}/page.pdf", "页面已打印到 {out}/page.pdf",
     "The page could not be printed to {out}/page.pdf", "无法打印到 {out}/page.pdf"},
    {IDM_EXPORT_RESULTS, "Results written to {out}: response_<n>.csv, forces.csv, eigenvectors.csv",
     "结果已写入 {out}: response_<n>.csv, forces.csv, eigenvectors.csv", "Cannot write the file {out}/response_1.csv.",
     "无法写入文件 {out}/response_1.csv。"},
    {IDM_EXPORT_UFF, "Universal file written: {out}/results.uff (19 records)",
     "通用文件已写出: {out}/results.uff (19 条记录)", "Cannot write the file {out}/results.uff.",
     "无法写入文件 {out}/results.uff。"},
    {IDM_OUTPUT_REPORT, "Report written: {out}/report.pdf (10 pages) and the CSV files in {out}",
     "报告已写出: {out}/report.pdf (10 页), CSV 文件在 {out}", "Cannot write the file {out}/response_1.csv.",
     "无法写入文件 {out}/response_1.csv。"},
};

class OutputNotesTest : public DisplayTest {
protected:
    void TearDown() override
    {
        AfxSetFileDialogHandler(nullptr);
        AfxSetFolderDialogHandler({});
        AfxSetPrintToFile(nullptr);
        DisplayTest::TearDown();
    }

    // Runs the command with every dialog answered inside `out`; the note.
    std::string Run(UINT command, const fs::path& out, bool clipboardBusy)
    {
        AfxSetFolderDialogHandler([out](const char*, CString& folder) {
            folder = out.string().c_str();
            return TRUE;
        });
        AfxSetFileDialogHandler([out, command](const FileDialogRequest&, CString& chosen) {
            chosen = (out / (command == IDM_SAVE_BITMAP ? "plot.bmp" : "results.uff")).string().c_str();
            return true;
        });
        AfxSetPrintToFile((out / "page.pdf").string().c_str());
        if (clipboardBusy)
            OpenClipboard(nullptr);
        // As from the menu: through the main window to the active view.
        m_doc.frame->GetSplitter().SetActivePane(0, 1);
        m_pMainFrame->SetStatusText("");
        m_pMainFrame->SendMessage(WM_COMMAND, command, 0);
        if (clipboardBusy)
            CloseClipboard();
        AfxSetPrintToFile(nullptr);
        return m_pMainFrame->GetStatusText().str();
    }
};

TEST_F(OutputNotesTest, EveryOutputCommandSaysWhatItWroteWhereOrWhatFailed)
{
    ASSERT_TRUE(OpenComputed());
    FillTarget(0, 1.0);
    CRect client;
    m_view->GetClientRect(&client);
    const std::string size = std::to_string(client.Width()) + " x " + std::to_string(client.Height());
    const fs::path out = m_dataDir / "out";
    const fs::path missing = m_dataDir / "missing";
    fs::create_directory(out);
    for (bool english : {true, false}) {
        SetEnglish(english);
        for (const NoteCase& c : kOutputCommands) {
            EXPECT_EQ(Run(c.command, out, false), Expand(english ? c.englishDone : c.chineseDone, out.string(), size))
                << c.command << (english ? " English" : " Chinese");
            const bool clipboard = c.command == IDM_COPY_BITMAP;
            EXPECT_EQ(Run(c.command, clipboard ? out : missing, clipboard),
                      Expand(english ? c.englishFailed : c.chineseFailed, missing.string(), size))
                << c.command << (english ? " English" : " Chinese");
        }
    }
}

// The real chooser, a name typed into it under a plain file.
TEST_F(OutputNotesTest, FolderChoosersSayInTheHostLanguageThatAFolderCannotBeMade)
{
    ASSERT_TRUE(OpenComputed());
    std::ofstream(m_dataDir / "plain");
    const std::string path = (m_dataDir / "plain" / "sub").string();
    for (bool english : {true, false}) {
        SetEnglish(english);
        for (UINT command : {IDM_EXPORT_RESULTS, IDM_OUTPUT_REPORT}) {
            FolderChooserAnswer answer(QString::fromStdString(m_dataDir.string()), QStringLiteral("plain/sub"));
            m_pMainFrame->SetStatusText("");
            m_view->SendMessage(WM_COMMAND, command, 0);
            EXPECT_EQ(answer.Message().toStdString(),
                      path + (english ? ": the folder cannot be made." : ": 无法创建文件夹。"))
                << command;
            EXPECT_EQ(m_pMainFrame->GetStatusText(), "") << "cancelled, nothing written";
        }
    }
}

} // namespace
