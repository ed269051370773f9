// The host's import command as a user meets it: the file dialog, the folder
// chooser, the summary, then the new project open in place of the old one.
// The dialogs and message boxes are answered by handlers; the module is the
// one built beside the program.
#include "HostCommands.h"
#include "HostResources.h"
#include "KovuApp.h"
#include "MainFrame.h"

#include "../platform/FolderChooserAnswer.h"
#include "../uff/UffTestFiles.h"
#include "afx/filedialog.h"
#include "afx/folderdialog.h"
#include "uff/Uff.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace fs = std::filesystem;

namespace {

// At this rate 4096 samples last 4 seconds. The step 1 / 1024 is a power of two, so a double holds
// it exactly.
constexpr double kSampleFreq = 1024.0;
constexpr int kSamples = 4096;
// 1024 / 2 + 1 = 513, because the lines at 0 and at 512 Hz both count. It is written out by hand,
// so change it together with kSampleFreq.
constexpr int kFrfLines = 513; // 0 .. fs/2 in 1 Hz

// Builds one real-valued channel. The tone depends on the node, 38 Hz at node 1 and 39 Hz at node
// 2, so the two channels differ, and the i % 7 term adds a small ramp from 0 to 0.06.
uff::Record58 TimeRecord(const std::string& name, int node)
{
    uff::Record58 record;
    record.idLines[0] = name;
    record.functionType = 1;
    record.responseNode = node;
    record.responseDirection = 3;
    record.abscissaStep = 1.0 / kSampleFreq;
    record.ordinate.unitLabel = "m/s^2";
    for (int i = 0; i < kSamples; ++i)
        record.values.push_back(std::sin(2 * std::numbers::pi * (37.0 + node) * i / kSampleFreq) + 0.01 * (i % 7));
    return record;
}

uff::Record58 FrfRecord(int responseNode, int pathNode)
{
    uff::Record58 record;
    record.functionType = 4;
    record.responseNode = responseNode;
    record.responseDirection = 3;
    // The path is the reference side of the record. The import test expects this node back as
    // m_nPathNode[0].
    record.referenceNode = pathNode;
    record.referenceDirection = 1;
    record.ordinateType = 6;
    record.abscissaStep = 1.0;
    record.ordinate.unitLabel = "m/s^2";
    record.denominator.unitLabel = "N";
    for (int l = 0; l < kFrfLines; ++l)
        record.values.insert(record.values.end(), {1.0 + 0.1 * responseNode + 0.01 * pathNode, 0.001 * l});
    return record;
}

class UffImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_root = m_tmp.path().toStdString();
        AfxSetAppResources(&HostResources());
        // Records every text and answers at once, so no box waits for a user. The low four bits of
        // type hold the button set; icon and default-button flags are masked off before the
        // comparison. Yes/no boxes get m_answer, all others IDOK.
        AfxSetMessageBoxHandler([this](const char* text, UINT type) {
            m_messages.push_back(text);
            return (type & 0x0F) == MB_YESNO ? m_answer : IDOK;
        });
        // An empty m_files plays the user cancelling. The members are read when the dialog is
        // asked for, so a test can change them between imports.
        AfxSetFileDialogHandler([this](const FileDialogRequest& request, CString& chosen) {
            m_requests.push_back(request);
            chosen = m_files;
            return !m_files.empty();
        });
        AfxSetFolderDialogHandler([this](const char* title, CString& folder) {
            m_folderTitles.push_back(title);
            folder = m_folder;
            return m_folder.empty() ? FALSE : TRUE;
        });
        // Two responses at nodes 1 and 2, one path at node 9.
        m_waveFile = (m_root / "waves.uff").string();
        m_frfFile = (m_root / "frfs.unv").string();
        ASSERT_EQ(uff::WriteFile(m_waveFile, {TimeRecord("Seat", 1), TimeRecord("Floor", 2)}, uff::Encoding::Binary),
                  "");
        // One file is binary and the other ASCII, so a single import has to read both encodings.
        ASSERT_EQ(uff::WriteFile(m_frfFile, {FrfRecord(1, 9), FrfRecord(2, 9)}, uff::Encoding::Ascii), "");
        // A multiple selection is handed over as one string, with a newline between the paths.
        m_files = m_waveFile + "\n" + m_frfFile;
        m_folder = (m_root / "imported").string();
        // The folder exists but is empty, so by default no project.json stands in the way of an
        // import.
        fs::create_directories(m_folder);
    }
    // As the program ends: every document, the main window, then the module.
    void TearDown() override
    {
        // Both checks are needed because a test may end before Start has made the application or
        // set its main window.
        if (m_app && m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        if (m_app) {
            m_app->CloseAllDocuments();
            // Objects waiting for deferred deletion are destroyed here, while the module is still
            // loaded. Left pending, they would outlive UnloadModule.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            m_app->UnloadModule();
        }
        m_app.reset();
        // The handlers capture this fixture, so they must be gone before it is destroyed.
        AfxSetMessageBoxHandler(nullptr);
        AfxSetFileDialogHandler(nullptr);
        AfxSetFolderDialogHandler({});
    }

    // Brings up the application, its window and the module, in that order. Call it before Import,
    // which sends its command to m_frame.
    void Start(bool english)
    {
        m_app = std::make_unique<CKovuApp>(english);
        m_frame = new CMainFrame; // deletes itself with its window
        ASSERT_TRUE(m_frame->CreateMainWindow());
        m_app->m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
        const std::string module = (fs::path(KOVU_BINARY).parent_path() / "libtulo.so").string();
        // LoadModule reports failure as text; an empty string means it worked.
        ASSERT_EQ(m_app->LoadModule(module), "");
    }

    // The command, and what it left to run once it returned.
    void Import()
    {
        // SendMessage returns after the command has been handled. What the command posted is still
        // queued then, and the lines below run it; the second processEvents pass picks up events
        // posted during the first.
        m_frame->SendMessage(WM_COMMAND, IDM_IMPORT_UFF, 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Sums over all document templates, so a document counts whichever template opened it.
    int OpenDocuments() const
    {
        int count = 0;
        for (CDocTemplate* t : m_app->GetDocTemplates())
            count += static_cast<int>(t->GetDocuments().size());
        return count;
    }

    QTemporaryDir m_tmp;
    fs::path m_root;
    std::string m_waveFile, m_frfFile;
    std::string m_files, m_folder;
    int m_answer = IDYES;
    std::vector<std::string> m_messages;
    std::vector<FileDialogRequest> m_requests;
    std::vector<std::string> m_folderTitles;
    std::unique_ptr<CKovuApp> m_app;
    CMainFrame* m_frame = nullptr;
};

// The switch every way of opening another project takes: a bad file leaves
// the open project and its document alone; a good one replaces them.
TEST_F(UffImportCommandTest, SwitchProjectReplacesTheOpenDocumentOrNothing)
{
    Start(true);
    const fs::path data = m_root / "data";
    fs::create_directories(data);
    const fs::path first = m_root / "first.json", second = m_root / "second.json", bad = m_root / "bad.json";
    std::ofstream(first) << R"({"data_path": "data", "test_name": "A", "test_no": "1", "paths": ["p"],)"
                         << R"( "responses": ["r"], "frf_available": [[1]]})";
    std::ofstream(second) << R"({"data_path": "data", "test_name": "B", "test_no": "2", "paths": ["p", "q"],)"
                          << R"( "responses": ["r"], "frf_available": [[1], [1]], "path_dofs": [[4, 1], [5, -1]]})";
    // The entry holds one number where second.json gives two per path. The expected message calls
    // it entry 1, so entries are counted from one.
    std::ofstream(bad) << R"({"data_path": "data", "test_name": "C", "test_no": "1", "paths": ["p"],)"
                       << R"( "responses": ["r"], "path_dofs": [[4]]})";
    ASSERT_TRUE(m_app->SwitchProject(first.string()));
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(m_app->m_strTestName.str(), "A");
    // Drops anything the first switch said, so the count below belongs to the bad file alone.
    m_messages.clear();

    EXPECT_FALSE(m_app->SwitchProject(bad.string()));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(bad.string() + ": entry 1 of \"path_dofs\""), std::string::npos) << m_messages[0];
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(m_app->m_strTestName.str(), "A");

    ASSERT_TRUE(m_app->SwitchProject(second.string()));
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(m_app->m_strTestName.str(), "B");
    EXPECT_EQ(m_app->m_nPathCount, 2);
    // Paths are indexed from 0, so index 1 is "q" with its pair [5, -1]: node 5, direction -1.
    EXPECT_EQ(m_app->m_nPathNode[1], 5);
    EXPECT_EQ(m_app->m_nPathDirection[1], -1);
}

// The real chooser, a name typed into it under a plain file.
TEST_F(UffImportCommandTest, ChooserSaysInChineseThatTheFolderCannotBeMade)
{
    Start(false);
    // Removes the fixture's handler, which would otherwise answer in place of the real chooser.
    AfxSetFolderDialogHandler({});
    // Set up before Import, since the chooser opens while the command runs. waves.uff is a regular
    // file, so no folder can be made beneath it.
    FolderChooserAnswer answer(QString::fromStdString(m_root.string()), QStringLiteral("waves.uff/new"));
    Import();
    EXPECT_EQ(answer.Message().toStdString(), (m_root / "waves.uff" / "new").string() + ": 无法创建文件夹。");
    EXPECT_EQ(OpenDocuments(), 0);
}

TEST_F(UffImportCommandTest, ImportedProjectReplacesTheOpenOne)
{
    Start(true);
    // A project of its own is open first.
    ProjectSettings old;
    old.dataPath = m_root.string();
    old.testName = "Old";
    old.testNo = "1";
    // Three paths and one response, against one path and two responses in the import, so leftover
    // counts cannot pass the checks below.
    old.paths = {"a", "b", "c"};
    old.responses = {"x"};
    // One row per path, one column per response.
    old.frfAvailable = {{false}, {false}, {false}};
    old.colors = DefaultGraphColors();
    m_app->UseProject(old);
    ASSERT_TRUE(m_app->OpenTpaDocument());
    m_messages.clear();

    Import();
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(m_requests[0].open);
    EXPECT_TRUE(m_requests[0].flags & OFN_ALLOWMULTISELECT);
    EXPECT_NE(m_requests[0].filter.str().find("*.uff;*.unv"), std::string::npos) << m_requests[0].filter.str();
    EXPECT_EQ(m_folderTitles, (std::vector<std::string>{"Folder for the new project"}));
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages[0].find("2"), std::string::npos) << "the summary: " << m_messages[0];
    EXPECT_TRUE(fs::exists(fs::path(m_folder) / "project.json"));

    // Both functions share reference node 9, so they make one path, not two.
    EXPECT_EQ(m_app->m_nPathCount, 1);
    EXPECT_EQ(m_app->m_nResponseCount, 2);
    // Responses are indexed from 1 here, paths from 0. The names come from the time records, as
    // the FRF records carry none; node numbers tie the two files together.
    EXPECT_EQ(m_app->m_strMeasPoint[1].str(), "Seat");
    EXPECT_EQ(m_app->m_strMeasPoint[2].str(), "Floor");
    EXPECT_EQ(m_app->m_bResponseDofKnown[2], 1);
    EXPECT_EQ(m_app->m_nResponseNode[2], 2);
    EXPECT_EQ(m_app->m_nResponseDirection[2], 3);
    EXPECT_EQ(m_app->m_bPathDofKnown[0], 1);
    EXPECT_EQ(m_app->m_nPathNode[0], 9);
    EXPECT_EQ(OpenDocuments(), 1) << "the old document closed, the new one opened";
    ASSERT_NE(m_frame->MDIGetActive(), nullptr);
}

TEST_F(UffImportCommandTest, ChineseAsksAndSummarisesInChinese)
{
    Start(false);
    Import();
    EXPECT_EQ(m_folderTitles, (std::vector<std::string>{"选择新项目的文件夹"}));
    // at(0) throws if the file dialog was never asked for, where plain indexing would be
    // undefined.
    EXPECT_NE(m_requests.at(0).filter.str().find("通用文件"), std::string::npos);
    EXPECT_EQ(m_app->m_nResponseCount, 2);
    EXPECT_EQ(m_app->m_bEnglish, 0) << "the imported project is a Chinese one";
}

// Cancelling either dialog, refusing to replace a project, or files that
// make no project: nothing changes.
TEST_F(UffImportCommandTest, NothingChangesWithoutAnImport)
{
    Start(true);
    m_files.clear();
    Import();
    EXPECT_TRUE(m_folderTitles.empty());
    EXPECT_FALSE(m_app->HasProject());

    m_files = m_waveFile + "\n" + m_frfFile;
    m_folder.clear();
    Import();
    EXPECT_FALSE(m_app->HasProject());
    EXPECT_TRUE(m_messages.empty());

    m_folder = (m_root / "imported").string();
    std::ofstream(fs::path(m_folder) / "project.json") << "{}";
    m_answer = IDNO;
    Import();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("already holds a project"), std::string::npos) << m_messages[0];
    EXPECT_EQ(fs::file_size(fs::path(m_folder) / "project.json"), 2u) << "left as it was";
    EXPECT_FALSE(m_app->HasProject());

    m_messages.clear();
    m_folderTitles.clear();
    m_files = m_waveFile; // responses without any FRF
    m_answer = IDYES;
    Import();
    ASSERT_EQ(m_messages.size(), 1u) << "why there is no project, before any folder or question";
    EXPECT_NE(m_messages[0].find("FRF"), std::string::npos) << m_messages[0];
    EXPECT_TRUE(m_folderTitles.empty());
    EXPECT_FALSE(m_app->HasProject());
    EXPECT_EQ(OpenDocuments(), 0);
}

// Files that make no project say why, naming each record left out with its
// file, number and DOFs, before a folder is asked for: the chooser, which
// makes a folder for a new name, leaves none behind for them.
TEST_F(UffImportCommandTest, FilesThatMakeNoProjectSayWhyBeforeAFolderIsMade)
{
    Start(true);
    uff::Record58 psd = FrfRecord(1, 9);
    psd.functionType = 9;
    const std::string psdFile = (m_root / "psd.uff").string();
    ASSERT_EQ(uff::WriteFile(psdFile, {psd}, uff::Encoding::Binary), "");
    const fs::path newFolder = m_root / "new project";
    AfxSetFolderDialogHandler([&](const char* title, CString& folder) {
        m_folderTitles.push_back(title);
        fs::create_directories(newFolder); // as the chooser does for a name typed into it
        folder = newFolder.string();
        return TRUE;
    });
    m_files = psdFile;
    Import();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(psdFile + " record 1 (response 1+Z, reference 9+X): not supported by the import: "
                                           "function type 9 (power spectral density)"),
              std::string::npos)
        << m_messages[0];
    EXPECT_EQ(m_messages[0].find("no time response"), std::string::npos) << m_messages[0];
    EXPECT_TRUE(m_folderTitles.empty());
    EXPECT_FALSE(fs::exists(newFolder));
    EXPECT_FALSE(m_app->HasProject());
}

// A complex FRF whose 58b byte count the Python writer gave as points x 8
// imports; the summary warns of the count, naming the record.
TEST_F(UffImportCommandTest, AByteCountThatDisagreesIsAWarningInTheSummary)
{
    Start(true);
    ASSERT_EQ(uff::WriteFile(m_frfFile, {FrfRecord(1, 9), FrfRecord(2, 9)}, uff::Encoding::Binary), "");
    std::ifstream in(m_frfFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream(m_frfFile, std::ios::binary | std::ios::trunc) << ufftest::WithByteCount(bytes, 0, kFrfLines * 8);
    Import();
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages[0].find("warning: " + m_frfFile +
                                 " record 1 (response 1+Z, reference 9+X): the 58b header gives 4104 bytes of data "
                                 "where its 513 points take 8208"),
              std::string::npos)
        << m_messages[0];
    EXPECT_EQ(m_app->m_nResponseCount, 2);
    EXPECT_EQ(m_app->m_nPathCount, 1);
}

// Importing again into the folder of an earlier import: the question, and
// with yes the new project in place of the old one, data files and all.
TEST_F(UffImportCommandTest, ImportingAgainAsksThenReplacesTheEarlierProject)
{
    Start(true);
    Import();
    ASSERT_TRUE(m_app->HasProject());
    const fs::path sampleFile = fs::path(m_folder) / "data" / "Uff1#R1.sts";
    ASSERT_TRUE(fs::exists(sampleFile));
    std::ofstream(sampleFile, std::ios::trunc) << "of the earlier import";
    m_messages.clear();

    Import();
    ASSERT_EQ(m_messages.size(), 2u) << "the question, then the summary";
    EXPECT_NE(m_messages[0].find("already holds a project"), std::string::npos) << m_messages[0];
    EXPECT_EQ(m_messages[1].find("already holds"), std::string::npos) << m_messages[1];
    EXPECT_EQ(fs::file_size(sampleFile), static_cast<std::uintmax_t>(kSamples) * sizeof(double));
    EXPECT_EQ(OpenDocuments(), 1);
}

} // namespace
