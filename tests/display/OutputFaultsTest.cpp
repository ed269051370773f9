// The module's outputs under faults: a write that fails part way, a link or
// a FIFO planted where a file goes, another program writing into the same
// folder. Each output either replaces its old files whole (all of a set
// together) or leaves every one of them byte for byte, leaves no temporary
// file, and says in a message and the status note which file failed and why.
#include "DisplayFixture.h"
#include "FaultInjection.h"
#include "FileBytes.h"

#include "SafeFile.h"
#include "afx/filedialog.h"
#include "afx/folderdialog.h"
#include "analysis/AnalysisTexts.h"
#include "display/DisplayTexts.h"
#include "resources/resource.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {


std::string Formatted(const BilingualText& format, const std::string& path)
{
    CString text;
    text.Format(format.In(true), path.c_str());
    return text.str();
}

struct OutputKind {
    const char* name;
    UINT command;
    bool intoFolder;                // answered by the folder chooser, else by Save As with files[0]
    std::vector<std::string> files; // what it writes into the folder
    const BilingualText& failedNote;
};

// The default workspace (3 paths, 2 responses), whose inversion has its
// conditioning worked out, so the CSV set has diagnostics.csv too.
const OutputKind kOutputKinds[] = {
    {"CSV set",
     IDM_EXPORT_RESULTS,
     true,
     {"response_1.csv", "response_2.csv", "forces.csv", "eigenvectors.csv", "diagnostics.csv"},
     AnalysisTexts::kCannotWriteFile},
    {"report",
     IDM_OUTPUT_REPORT,
     true,
     {"response_1.csv", "response_2.csv", "forces.csv", "eigenvectors.csv", "diagnostics.csv", "report.pdf"},
     AnalysisTexts::kCannotWriteFile},
    {"universal file", IDM_EXPORT_UFF, false, {"results.uff"}, AnalysisTexts::kCannotWriteFile},
    {"bitmap", IDM_SAVE_BITMAP, false, {"plot.bmp"}, DisplayTexts::kBitmapNotSaved},
};

class OutputFaultsTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        SetEnglish(true);
    }
    void TearDown() override
    {
        AfxSetFileDialogHandler(nullptr);
        AfxSetFolderDialogHandler({});
        DisplayTest::TearDown();
    }

    // A new folder for one run of an output.
    fs::path Folder(const OutputKind& kind, const std::string& run)
    {
        const fs::path folder = m_dataDir / (std::string(kind.name) + " " + run);
        fs::create_directory(folder);
        return folder;
    }

    // Runs the output command with its dialog answered in folder; the status note.
    std::string Run(const OutputKind& kind, const fs::path& folder)
    {
        AfxSetFolderDialogHandler([folder](const char*, CString& chosen) {
            chosen = folder.string().c_str();
            return TRUE;
        });
        const fs::path file = folder / kind.files[0];
        AfxSetFileDialogHandler([file](const FileDialogRequest&, CString& chosen) {
            chosen = file.string().c_str();
            return true;
        });
        m_messages.clear();
        m_namesWhileAsking.clear();
        // What the folder holds while a message waits for the user.
        AfxSetMessageBoxHandler([this, folder](const char* text, UINT) {
            m_messages.emplace_back(text);
            m_namesWhileAsking = NamesIn(folder);
            return IDOK;
        });
        m_pMainFrame->SetStatusText("");
        m_view->SendMessage(WM_COMMAND, kind.command, 0);
        return m_pMainFrame->GetStatusText().str();
    }

    static std::vector<std::string> NamesIn(const fs::path& folder)
    {
        std::vector<std::string> found;
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(folder, missing))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::vector<std::string> m_namesWhileAsking;

    // "old <name>" in every file of the output.
    static void PlantOldFiles(const OutputKind& kind, const fs::path& folder)
    {
        for (const std::string& name : kind.files)
            PutFileBytes(folder / name, "old " + name);
    }
    static void ExpectOldFiles(const OutputKind& kind, const fs::path& folder)
    {
        for (const std::string& name : kind.files)
            EXPECT_EQ(ReadFileBytes(folder / name), "old " + name) << kind.name << ": " << name;
    }

    // The folder holds the output's files (and the lock of a folder export), no temporary file.
    static void ExpectOnlyTheFiles(const OutputKind& kind, const fs::path& folder)
    {
        EXPECT_EQ(NamesIn(folder), OnlyTheFiles(kind)) << kind.name;
    }
    static std::vector<std::string> OnlyTheFiles(const OutputKind& kind)
    {
        std::vector<std::string> expected(kind.files);
        if (kind.intoFolder)
            expected.push_back(FolderLock::kFileName);
        std::sort(expected.begin(), expected.end());
        return expected;
    }

    // The output said in a message which of its files failed, for the
    // reason given, and the status note names the same file.
    void ExpectFailureReported(const OutputKind& kind, const fs::path& folder, const std::string& note,
                               const std::string& reason)
    {
        ASSERT_EQ(m_messages.size(), 1u) << kind.name;
        const std::string& message = m_messages[0];
        const std::size_t end = message.find(": the file cannot be written (" + reason + ")");
        ASSERT_NE(end, std::string::npos) << kind.name << ": " << message;
        const fs::path failed = message.substr(0, end);
        EXPECT_EQ(failed.parent_path(), folder) << message;
        EXPECT_NE(std::find(kind.files.begin(), kind.files.end(), failed.filename().string()), kind.files.end())
            << message;
        EXPECT_EQ(note, Formatted(kind.failedNote, failed.string())) << kind.name;
    }

    // The sizes of the files a first run of the output writes.
    std::map<std::string, std::uintmax_t> WrittenSizes(const OutputKind& kind)
    {
        const fs::path folder = Folder(kind, "sizes");
        Run(kind, folder);
        EXPECT_TRUE(m_messages.empty()) << kind.name << ": " << m_messages.front();
        std::map<std::string, std::uintmax_t> sizes;
        for (const std::string& name : kind.files)
            sizes[name] = fs::file_size(folder / name);
        return sizes;
    }
};

// A limit of 0 bytes fails the first file; one between the largest file and
// the others fails the largest alone, after the others were written whole.
TEST_F(OutputFaultsTest, AWriteThatFailsPartWayLeavesEveryOldFileAndSaysWhichFailedAndWhy)
{
    ASSERT_TRUE(OpenComputed());
    FillTarget(0, 1.0);
    for (const OutputKind& kind : kOutputKinds) {
        std::vector<std::uintmax_t> sizes;
        for (const auto& [name, size] : WrittenSizes(kind))
            sizes.push_back(size);
        std::sort(sizes.rbegin(), sizes.rend());
        std::vector<std::uintmax_t> limits = {0};
        if (sizes.size() > 1) {
            ASSERT_GT(sizes[0], sizes[1] + 1) << kind.name << ": no file is the largest";
            limits.push_back((sizes[0] + sizes[1]) / 2);
        }
        for (const std::uintmax_t limit : limits) {
            const fs::path folder = Folder(kind, "limit " + std::to_string(limit));
            PlantOldFiles(kind, folder);
            std::string note;
            {
                const FileSizeLimit full(limit);
                note = Run(kind, folder);
            }
            SCOPED_TRACE(std::string(kind.name) + ", files beyond " + std::to_string(limit) + " bytes fail");
            ExpectOldFiles(kind, folder);
            ExpectOnlyTheFiles(kind, folder);
            EXPECT_EQ(m_namesWhileAsking, OnlyTheFiles(kind)) << "no temporary file waits with the message";
            ExpectFailureReported(kind, folder, note, "the file would be too large");
        }
    }
}

enum class Planted { Link, Fifo };

// A link is replaced, its target elsewhere untouched; a FIFO is replaced
// without the output waiting for a reader.
TEST_F(OutputFaultsTest, ALinkOrFifoPlantedWhereAFileGoesIsReplacedNotWrittenThrough)
{
    ASSERT_TRUE(OpenComputed());
    FillTarget(0, 1.0);
    const fs::path elsewhere = m_dataDir / "elsewhere";
    fs::create_directory(elsewhere);
    for (const Planted planted : {Planted::Link, Planted::Fifo})
        for (const OutputKind& kind : kOutputKinds) {
            const bool link = planted == Planted::Link;
            SCOPED_TRACE(std::string(kind.name) + (link ? ", links planted" : ", FIFOs planted"));
            const fs::path folder = Folder(kind, link ? "links" : "fifos");
            for (const std::string& name : kind.files) {
                if (link) {
                    PutFileBytes(elsewhere / (std::string(kind.name) + name), "target");
                    fs::create_symlink(elsewhere / (std::string(kind.name) + name), folder / name);
                } else {
                    ASSERT_EQ(::mkfifo((folder / name).c_str(), 0644), 0);
                }
            }
            Run(kind, folder);
            EXPECT_TRUE(m_messages.empty()) << m_messages.front();
            for (const std::string& name : kind.files) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / name))) << name;
                EXPECT_GT(fs::file_size(folder / name), 0u) << name;
                if (link) {
                    EXPECT_EQ(ReadFileBytes(elsewhere / (std::string(kind.name) + name)), "target") << name;
                }
            }
            ExpectOnlyTheFiles(kind, folder);
        }
}

// The other program is stood for by a lock of this process's own; each
// output waits for it a while and then gives up.
TEST_F(OutputFaultsTest, AFolderAnotherProgramWritesIntoIsLeftAloneWithTheBusyMessage)
{
    ASSERT_TRUE(OpenComputed());
    FillTarget(0, 1.0);
    for (const OutputKind& kind : kOutputKinds) {
        if (!kind.intoFolder)
            continue;
        SCOPED_TRACE(kind.name);
        const fs::path folder = Folder(kind, "busy");
        PlantOldFiles(kind, folder);
        {
            const FolderLock other(folder.string(), 0);
            ASSERT_TRUE(other.Held());
            const std::string busy = FolderBusyText(folder.string(), true);
            EXPECT_EQ(Run(kind, folder), busy);
            EXPECT_EQ(m_messages, std::vector<std::string>{busy});
            ExpectOldFiles(kind, folder);
            ExpectOnlyTheFiles(kind, folder);
        }
        // Once the other has finished, the output is written.
        Run(kind, folder);
        EXPECT_TRUE(m_messages.empty()) << m_messages.front();
        for (const std::string& name : kind.files)
            EXPECT_NE(ReadFileBytes(folder / name), "old " + name) << name;
        ExpectOnlyTheFiles(kind, folder);
    }
}

// The picture writer of the inversion-quality page is the platform's, and
// tells no reason; what the view does with its answer is tested here, the
// failure made by a folder that is not there.
TEST_F(OutputFaultsTest, TheInversionQualityPictureSaysWhetherItWasSaved)
{
    ASSERT_TRUE(OpenComputed());
    const OutputKind png = {
        "inversion quality", IDM_SAVE_DIAGNOSTICS, false, {"quality.png"}, DisplayTexts::kInversionQualityNotSaved};
    const fs::path folder = Folder(png, "picture");
    EXPECT_EQ(Run(png, folder), Formatted(DisplayTexts::kInversionQualitySaved, (folder / "quality.png").string()));
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    const fs::path missing = folder / "missing";
    ExpectFailureReported(png, missing, Run(png, missing), "the writer stopped before the end");
}

} // namespace
