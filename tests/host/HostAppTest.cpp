/*
 * Runs the host application and its main window with real Qt widgets and checks what a user would
 * see: messages, status notes, menus, tool bar, dialogs and project files. The base fixture
 * registers the resources and collects message texts, and a derived one adds a main window that
 * Start makes and Stop closes, so a test can go through both languages in turn. Dialogs block
 * their caller, so whatever answers them has to be set up on a timer before the command is sent.
 * The recent projects outlive an application object, which some tests use by making a second one.
 * The resource tests need no application and read the tables directly.
 */
#include "HostCommands.h"
#include "HostResources.h"
#include "KovuApp.h"
#include "MainFrame.h"

#include "../support/FaultInjection.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Collects the message boxes instead of showing them.
class HostAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resources are registered before any test makes an application or a window, as menus
        // and icons are looked up in them.
        AfxSetAppResources(&HostResources());
        // The handler captures this fixture, so it must be taken out again before the fixture is
        // destroyed; TearDown does that. Returning IDOK lets the calling code go on as if the user
        // had confirmed the box.
        AfxSetMessageBoxHandler([this](const char* text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }

    // Settings built in memory, without a file. An empty english stands for a project that names
    // no language. The lists match in size: one path, one response and one availability flag.
    static ProjectSettings Project(std::optional<bool> english)
    {
        ProjectSettings project;
        project.dataPath = "/data";
        project.testName = "Car01";
        project.testNo = "1";
        project.english = english;
        project.paths = {"Mount"};
        project.responses = {"Driver ear"};
        project.frfAvailable = {{true}};
        project.colors = DefaultGraphColors();
        return project;
    }

    // Texts pile up over the whole test. A test that expects an exact number has to clear the list
    // just before the step it measures.
    std::vector<std::string> m_messages;
};

TEST_F(HostAppTest, SuiteModulesSayTheyAreNotPartOfThisHost)
{
    for (bool english : {true, false}) {
        CKovuApp app(english);
        // The commands go straight to the application object; no window is needed. A return of
        // true means the command was handled, even though all it does is show a message.
        for (UINT id : kSuiteModuleCommands) {
            m_messages.clear();
            EXPECT_TRUE(app.OnCmdMsg(id, 0)) << id;
            ASSERT_EQ(m_messages.size(), 1u) << id;
            const std::string name = HostCommandName(english, id);
            // Must be checked first: searching for an empty name succeeds in any text, so the next
            // expectation would pass without proving anything.
            ASSERT_FALSE(name.empty()) << id;
            EXPECT_NE(m_messages[0].find(name), std::string::npos) << m_messages[0];
            EXPECT_NE(m_messages[0].find(english ? "not part of this host" : "不是本程序的一部分"), std::string::npos)
                << m_messages[0];
        }
    }
}

// Without an analysis view there are no results.
TEST_F(HostAppTest, UffExportWithoutAViewHasNothingToExport)
{
    for (bool english : {true, false}) {
        CKovuApp app(english);
        m_messages.clear();
        EXPECT_TRUE(app.OnCmdMsg(IDM_EXPORT_UFF, 0));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0],
                  english ? "Nothing to export: no results have been computed yet." : "没有可输出的结果: 尚未计算。");
    }
}

TEST_F(HostAppTest, AboutSpeaksTheHostLanguage)
{
    CKovuApp app(false);
    app.OnCmdMsg(ID_APP_ABOUT, 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("传递路径分析"), std::string::npos) << m_messages[0];
}

TEST_F(HostAppTest, CommandLineLanguageWinsOverTheProject)
{
    // Both inputs are optional, and the last field is the expected m_bEnglish, 1 for English and 0
    // for Chinese. The command line decides if it has a value, then the project; with neither, the
    // result is English.
    struct Case {
        std::optional<bool> commandLine, project;
        int english;
    };
    for (const Case& c : {Case{std::nullopt, false, 0}, Case{true, false, 1}, Case{false, true, 0},
                          Case{std::nullopt, std::nullopt, 1}}) {
        CKovuApp app(c.commandLine);
        app.UseProject(Project(c.project));
        EXPECT_EQ(app.m_bEnglish, c.english);
        EXPECT_EQ(app.m_strTestName, "Car01");
        EXPECT_TRUE(app.HasProject());
    }
}

TEST_F(HostAppTest, WithoutTheModuleNewSaysWhy)
{
    // LoadModule returns the reason as text, and an empty text means success. The application also
    // keeps the reason, so the later attempt to open a document shows the very same words.
    CKovuApp app(true);
    const std::string error = app.LoadModule("/nonexistent/libtulo.so");
    EXPECT_NE(error.find("/nonexistent/libtulo.so"), std::string::npos) << error;
    // Cleared so that the one message counted below comes from OpenTpaDocument and not from the
    // failed load.
    m_messages.clear();
    EXPECT_FALSE(app.OpenTpaDocument());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], error);
}

// The main window as the program makes it; commands reach it as from its menu.
class MainFrameTest : public HostAppTest {
protected:
    // english: the command line's language, which wins over any project's.
    void Start(std::optional<bool> english)
    {
        // The application comes first, since the frame is built in its language. A test that calls
        // this again must call Stop in between, because the old window would otherwise stay open
        // while its application is replaced.
        m_app = std::make_unique<CKovuApp>(english);
        // A raw pointer, because the window owns itself: once it has closed, m_frame must not be
        // used any more, and m_pMainWnd is the one to ask whether it still exists.
        m_frame = new CMainFrame; // deletes itself with its window
        ASSERT_TRUE(m_frame->CreateMainWindow());
        m_app->m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
    }
    void Stop()
    {
        // The main window pointer is null if the test has already closed the window, and m_app is
        // null if Start did not run or Stop ran before. A second call therefore does nothing,
        // which lets TearDown call it after tests that stop by themselves. The window goes before
        // the application it refers to.
        if (m_app && m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.reset();
    }
    void TearDown() override
    {
        // The window is closed while the message handler is still installed, so a box raised on
        // closing is collected instead of blocking the run.
        Stop();
        HostAppTest::TearDown();
    }
    // Sent, not posted: the command has reached the frame when this returns. Commands that the
    // window itself posts onwards need processEvents before their effect shows.
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id, 0); }
    std::string StatusText() const { return m_frame->GetStatusText().str(); }
    std::vector<std::string> ToolBarTexts() const
    {
        std::vector<std::string> texts;
        // Takes the texts of all tool bars below the window, in order. An old bar left behind
        // after a change of language would show up as extra entries.
        for (const QToolBar* bar : m_frame->GetQWidget()->findChildren<QToolBar*>())
            for (const QAction* action : bar->actions())
                texts.push_back(action->text().toStdString());
        return texts;
    }

    std::unique_ptr<CKovuApp> m_app;
    CMainFrame* m_frame = nullptr;
};

// The note says what was loaded, or that the data folder has no response
// wave (the module lists responses only from number 1 on).
TEST_F(MainFrameTest, DocumentLoadedNoteInTheHostLanguage)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kovu-loaded-note";
    // The folder has a fixed name, so what an interrupted earlier run left there is removed first;
    // an old wave file would spoil the case without one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The wave exists in the first round and is deleted in the second. Its name is put together
    // from the test name Car01, the test number 1 and #R1.sts, which gives Car011#R1.sts.
    for (bool withWave : {true, false}) {
        if (withWave)
            std::ofstream(folder / "Car011#R1.sts") << "x";
        else
            std::filesystem::remove(folder / "Car011#R1.sts");
        for (bool english : {true, false}) {
            Start(english);
            // The fields are set directly on the application, so no project file has to be written
            // or opened for this test.
            m_app->m_strDataPath = folder.string();
            m_app->m_strTestName = "Car01";
            m_app->m_strTestNo = "1";
            m_frame->SendMessage(WM_TPA_DOCUMENT_LOADED, 2, 0);
            std::string expected = english ? "document loaded: Car01" : "文档已载入: Car01";
            if (!withWave)
                expected = english ? "No response wave was found in the data folder " + folder.string()
                                   : "数据文件夹 " + folder.string() + " 中没有找到响应波形";
            EXPECT_NE(StatusText().find(expected), std::string::npos) << StatusText();
            // What the panel's probe found follows the note.
            m_app->m_strResponseProbe =
                "responses 1 to 2 found of 4; the list stops at /d/Car011#R3.sts, which is missing";
            m_frame->SendMessage(WM_TPA_DOCUMENT_LOADED, 2, 0);
            EXPECT_NE(StatusText().find(expected), std::string::npos) << StatusText();
            EXPECT_NE(StatusText().find(
                          "; responses 1 to 2 found of 4; the list stops at /d/Car011#R3.sts, which is missing"),
                      std::string::npos)
                << StatusText();
            Stop();
        }
    }
    std::filesystem::remove_all(folder);
}

// A project of the other language switches the host: the buttons are made
// anew in it, not added to the old ones.
TEST_F(MainFrameTest, ToolBarFollowsTheProjectLanguage)
{
    // Exact lists of nine texts each. Buttons added to the old ones instead of replacing them
    // would give eighteen and fail the comparison.
    const std::vector<std::string> english = {
        "New", "Print", "Preview", "Save Bitmap", "Copy Bitmap", "Export CSV", "Colours", "Inversion Quality", "About"};
    const std::vector<std::string> chinese = {"新建",    "打印",     "打印预览", "位图存盘", "位图复制",
                                              "输出CSV", "图形色彩", "求逆质量", "关于"};
    // No language on the command line, so the window starts in English and the projects used below
    // are free to change it.
    Start(std::nullopt);
    EXPECT_EQ(ToolBarTexts(), english);
    m_app->UseProject(Project(false));
    EXPECT_EQ(ToolBarTexts(), chinese);
    m_app->UseProject(Project(true));
    EXPECT_EQ(ToolBarTexts(), english);
}

TEST_F(MainFrameTest, ToolBarAndStatusBarToggle)
{
    Start(true);
    // The starting state is asserted because the commands toggle: from a hidden bar, the same
    // command would show it and the checks below would mean the opposite.
    ASSERT_TRUE(m_frame->IsToolBarVisible());
    ASSERT_TRUE(m_frame->IsStatusBarVisible());
    Command(ID_VIEW_TOOLBAR);
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_frame->IsToolBarVisible());
    EXPECT_FALSE(m_frame->IsStatusBarVisible());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(m_frame->IsToolBarVisible());
}

TEST_F(MainFrameTest, SuiteModuleFromTheMenuReachesTheApplication)
{
    Start(false);
    // The id whose menu text is 随机采样, or Random Sampling in English. The frame has no handling of
    // its own to show here; the message proves that the command went on to the application.
    Command(32980);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("随机采样"), std::string::npos) << m_messages[0];
}

TEST_F(MainFrameTest, ExitClosesTheMainWindow)
{
    Start(true);
    Command(ID_APP_EXIT);
    // Closing the window resets this pointer, which is also what keeps Stop from sending a second
    // WM_CLOSE to a destroyed frame.
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

// Exit chosen in the File menu (Alt+F, X) closes the window the menu
// belongs to: only once the menu is done with the key, never inside it.
TEST_F(MainFrameTest, ExitFromTheFileMenuWaitsUntilTheMenuIsDone)
{
    Start(true);
    QMenuBar* bar = m_frame->GetQWidget()->findChild<QMenuBar*>();
    ASSERT_TRUE(bar && !bar->actions().isEmpty());
    // Relies on the File menu being the first entry of the menu bar.
    QMenu* file = bar->actions().front()->menu();
    ASSERT_TRUE(file);
    file->popup(QPoint(0, 0));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent delivers the key at once and returns after the menu has handled it. The window
    // must still be there at that point, since destroying it would delete the menu while its own
    // key handler is running.
    QApplication::sendEvent(file, &press);
    EXPECT_EQ(m_app->m_pMainWnd, m_frame) << "destroyed inside the menu's own key event";
    // Runs the command that the menu's action posted, and with it the closing of the window.
    QApplication::processEvents();
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

// The keys of the host's table work whatever its menu shows.
TEST_F(MainFrameTest, ControlOOpensTheProjectDialogInBothLanguages)
{
    for (bool english : {true, false}) {
        Start(english);
        QWidget* window = m_frame->GetQWidget();
        bool asked = false;
        // The file dialog runs an event loop of its own, so the code after the command cannot
        // reach it. The timer keeps firing inside that loop and rejects the dialog as soon as it
        // is the active modal widget.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                asked = true;
                dialog->reject();
            }
        });
        answer.start(10);
        QAction* open = nullptr;
        // Searches the actions attached to the window itself, not those of a menu, and recognises
        // the right one by its key sequence alone, as its text depends on the language.
        for (QAction* action : window->actions())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_O))
                open = action;
        ASSERT_TRUE(open) << english;
        open->trigger();
        EXPECT_FALSE(asked) << "posted, not run inside the key's event";
        // Runs the posted command. The call does not return until the dialog has been rejected by
        // the timer, so asked is settled by the next line.
        QApplication::processEvents();
        EXPECT_TRUE(asked) << english;
        Stop();
    }
}

TEST_F(HostAppTest, QtDialogsSpeakTheHostLanguage)
{
    {
        // The inner scope ends the Chinese application before the English one is made, so that its
        // translation cannot still be in force for the second check.
        CKovuApp chinese(false);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }
    CKovuApp english(true);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(HostCommandNameTest, DropsMnemonicAndAccelerator)
{
    EXPECT_EQ(HostCommandName(false, 32980), "随机采样");
    EXPECT_EQ(HostCommandName(true, 32980), "Random Sampling");
    EXPECT_EQ(HostCommandName(false, 32784), "调入主菜单");
    EXPECT_EQ(HostCommandName(true, 32782), "Return to Main Menu");
    // An id that is in no menu gives an empty text, not an error.
    EXPECT_EQ(HostCommandName(true, 12345), "");
}

// Collects the command ids of a menu level and, by recursion, of the popups inside it. A popup
// adds the ids of its items but not one of its own, and separators are skipped. A multiset is used
// so that a command listed twice is not hidden.
std::multiset<UINT> CommandIds(const std::vector<ResMenuItem>& items)
{
    std::multiset<UINT> ids;
    for (const ResMenuItem& item : items) {
        if (item.flags & MF_POPUP)
            ids.merge(CommandIds(item.items));
        else if (!(item.flags & MF_SEPARATOR))
            ids.insert(item.id);
    }
    return ids;
}

// Returns a pointer into the shared resource table, so there is nothing to free; null means that
// no menu has this id.
const ResMenu* FindMenu(UINT id)
{
    for (const ResMenu& menu : HostResources().menus)
        if (menu.id == id)
            return &menu;
    return nullptr;
}

// Both languages offer the same commands, the suite's other modules among them.
TEST(HostResourcesTest, MenusOfBothLanguagesHoldTheSameCommands)
{
    const ResMenu* chinese = FindMenu(kHostMenuChinese);
    const ResMenu* english = FindMenu(kHostMenuEnglish);
    ASSERT_TRUE(chinese && english);
    std::multiset<UINT> chineseIds, englishIds;
    for (const ResMenuItem& popup : chinese->popups)
        chineseIds.merge(CommandIds(popup.items));
    for (const ResMenuItem& popup : english->popups)
        englishIds.merge(CommandIds(popup.items));
    // Compares ids with their counts but not their places, so the two menus may arrange the same
    // commands differently.
    EXPECT_EQ(chineseIds, englishIds);
    // Exactly one entry each: 0 would mean a command that cannot be reached, 2 a doubled one.
    for (UINT id : kSuiteModuleCommands)
        EXPECT_EQ(chineseIds.count(id), 1u) << id;
    EXPECT_EQ(chineseIds.count(ID_FILE_NEW), 1u);
    EXPECT_EQ(chineseIds.count(IDM_TPA_FREQUENCY), 1u);
}

TEST(HostResourcesTest, LogoIsA16ColourIconOf32And16Pixels)
{
    AfxSetAppResources(&HostResources());
    const ResIconGroup* logo = AfxFindIcon(kLogoIcon);
    ASSERT_TRUE(logo);
    const ResIconImage* large = AfxPickIconImage(*logo, 32);
    const ResIconImage* small = AfxPickIconImage(*logo, 16);
    ASSERT_TRUE(large && small);
    for (const ResIconImage* image : {large, small}) {
        // An image is stored as one string per pixel row with one character per pixel. The number
        // of rows and the length of each row must agree with the stated size, or drawing code that
        // trusts the size would read past the data.
        ASSERT_EQ(static_cast<int>(image->rows.size()), image->height);
        for (const char* row : image->rows) {
            ASSERT_EQ(static_cast<int>(std::string(row).size()), image->width) << row;
            // Sixteen hex digits select the sixteen colours, and the dot is the one other
            // character allowed.
            EXPECT_EQ(std::string(row).find_first_not_of("0123456789ABCDEF."), std::string::npos) << row;
        }
    }
    EXPECT_EQ(large->width, 32);
    EXPECT_EQ(small->width, 16);
}

} // namespace

namespace {

// A project file with the demo's shape in a folder of its own.
std::string WriteProject(const QTemporaryDir& dir, const QString& name, const char* testName)
{
    // Creates the project's folder, as opening a file for writing would not. Each project gets its
    // own, since the file name is the same in all of them.
    QDir().mkpath(dir.filePath(name));
    const QString path = dir.filePath(name + QStringLiteral("/project.json"));
    // The local QFile flushes and closes when the function returns, so the caller can open the
    // complete file straight away.
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QStringLiteral(R"({"data_path": ".", "test_name": "%1", "test_no": "1", "paths": ["Mount"],
                                 "responses": ["Ear"], "frf_available": "auto"})")
                  .arg(QLatin1String(testName))
                  .toUtf8());
    return path.toStdString();
}

// Newest first, each once, at most five; a bad file changes nothing.
TEST_F(HostAppTest, OpenedProjectsBecomeTheRecentOnes)
{
    QTemporaryDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 7; ++i)
        files.push_back(WriteProject(dir, QStringLiteral("p%1").arg(i), "Car"));
    {
        CKovuApp app(true);
        for (const std::string& file : files)
            ASSERT_TRUE(app.OpenProjectFile(file));
        // After seven files the list holds 6, 5, 4, 3, 2. Opening number 3 again moves it to the
        // front without a second entry, giving 3, 6, 5, 4, 2, the order expected at the end.
        ASSERT_TRUE(app.OpenProjectFile(files[3]));
        EXPECT_EQ(app.ProjectFile(), files[3]);
        // The missing file is reported in one message, and the current project stays as it was.
        EXPECT_FALSE(app.AskAndSwitchProject(dir.filePath(QStringLiteral("none.json")).toStdString()));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(app.ProjectFile(), files[3]);
    }
    CKovuApp later(true); // the list outlives the program
    EXPECT_EQ(later.GetRecentFiles(), (std::vector<std::string>{files[3], files[6], files[5], files[4], files[2]}));
}

} // namespace

namespace {

// A file that cannot be opened reads as empty, the same as one without content.
QByteArray FileBytes(const std::string& path)
{
    QFile in(QString::fromStdString(path));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Answers the graph colour dialog as a user does: picks a new colour for its
// first swatch, sets its check box as asked, then presses OK.
class ColourDialogAnswer {
public:
    // Has to be constructed before the command that opens the dialog, because that call blocks
    // until the dialog is closed. From then on the timer runs Step every 10 ms inside the dialog's
    // own event loop.
    ColourDialogAnswer(QColor picked, bool tick) : m_picked(picked), m_tick(tick)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(10);
    }
    bool Done() const { return m_done; }

private:
    // Buttons are clicked from the event loop: the colour chooser a swatch
    // opens runs a loop of its own, in which this timer must fire again.
    static void Click(QAbstractButton* button)
    {
        // A direct click would open the colour chooser inside Step and not return until it was
        // closed. Queued, the click runs after Step has finished, so the timer can fire again for
        // the chooser.
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }
    // Called repeatedly and driven by whichever dialog is on top. The first call that finds the
    // graph colour dialog clicks a swatch, calls during the chooser fill it in, and the next call
    // back in the first dialog sets the box and presses OK. m_step goes 0, 1, 2 over the two calls
    // for the graph dialog; the chooser does not advance it.
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Tested first because the chooser is a QDialog as well.
        if (auto* chooser = qobject_cast<QColorDialog*>(modal)) {
            chooser->setCurrentColor(m_picked);
            chooser->accept();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        auto* box = dialog ? dialog->findChild<QCheckBox*>() : nullptr;
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
        // Ignores ticks before the dialog is up, other dialogs that lack these controls, and ticks
        // that arrive between the queued OK and the closing of the dialog.
        if (!box || !buttons || m_step > 1)
            return;
        if (m_step++ == 0) {
            // The swatches are direct children of the dialog, whereas OK and Cancel belong to the
            // button box. The parent check keeps those two from being taken for a swatch.
            for (QPushButton* swatch : dialog->findChildren<QPushButton*>())
                if (swatch->parentWidget() == dialog) {
                    Click(swatch);
                    return;
                }
            return;
        }
        // Clicks only if the state differs, so the result does not depend on how the box was set
        // when the dialog opened.
        if (box->isChecked() != m_tick)
            box->click();
        // Set before OK takes effect, as that click is only queued here. The caller reads it after
        // the command has returned, when the dialog is closed.
        m_done = true;
        Click(buttons->button(QDialogButtonBox::Ok));
    }

    QColor m_picked;
    bool m_tick;
    QTimer m_timer;
    int m_step = 0;
    bool m_done = false;
};

// The colours chosen always serve this session; the project file takes them
// only with the box ticked, and is left byte for byte as it was without.
TEST_F(MainFrameTest, GraphColoursReachTheProjectFileOnlyWhenAsked)
{
    QTemporaryDir dir;
    // The same colour as the QColor given to the dialog, in the packed form the application
    // stores: red sits in the lowest byte, so 12, 34, 56 becomes 0x0038220C.
    const COLORREF picked = RGB(12, 34, 56);
    struct Case {
        bool english, tick;
    };
    // Gives every case a project folder of its own, so that colours saved by one are not the
    // starting point of the next.
    int n = 0;
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        const std::string file = WriteProject(dir, QStringLiteral("c%1").arg(n++), "Car");
        Start(c.english);
        ASSERT_TRUE(m_app->OpenProjectFile(file));
        // Read after the project has been opened, so the comparison further down shows the effect
        // of the colour command alone.
        const QByteArray before = FileBytes(file);
        // Emptied so that an empty text afterwards proves that the command left no note.
        m_frame->SetStatusText("");
        ColourDialogAnswer answer(QColor(12, 34, 56), c.tick);
        Command(IDM_GRAPH_COLORS);
        ASSERT_TRUE(answer.Done()) << c.english << c.tick;
        EXPECT_EQ(m_app->m_crGraph[0], picked) << c.english << c.tick;
        if (c.tick) {
            // Loaded afresh from the disk, which also shows that the rewritten file is still a
            // valid project. Only the first colour differs from the defaults, because the file
            // named no colours before.
            const ProjectLoadResult saved = LoadProjectFile(file, true);
            ASSERT_TRUE(saved.settings) << saved.error;
            GraphColors expected = DefaultGraphColors();
            expected[0] = picked;
            EXPECT_EQ(saved.settings->colors, expected);
            EXPECT_EQ(StatusText(), (c.english ? "Graph colours saved to " : "图形色彩已保存到 ") + file);
        } else {
            EXPECT_EQ(FileBytes(file), before) << c.english;
            EXPECT_EQ(StatusText(), "") << c.english;
        }
        Stop();
    }
}

// A project file that cannot be written keeps its old contents: a message
// names it and says why, and the status bar says what was not saved.
TEST_F(MainFrameTest, GraphColoursThatCannotBeSavedAreAMessageAndANote)
{
    QTemporaryDir dir;
    for (const bool english : {true, false}) {
        const std::string file = WriteProject(dir, english ? QStringLiteral("en") : QStringLiteral("zh"), "Car");
        Start(english);
        ASSERT_TRUE(m_app->OpenProjectFile(file));
        const QByteArray before = FileBytes(file);
        m_messages.clear();
        ColourDialogAnswer answer(QColor(12, 34, 56), true);
        {
            // The limit holds just for the command, and the braces lift it before anything else is
            // written. At 16 bytes the project text cannot be completed, so the write fails
            // partway with EFBIG.
            FileSizeLimit limit(16); // as a disk that is full
            Command(IDM_GRAPH_COLORS);
        }
        ASSERT_TRUE(answer.Done()) << english;
        // The old bytes must survive a write that had already begun, so writing straight over the
        // file would not pass.
        EXPECT_EQ(FileBytes(file), before) << english;
        ASSERT_EQ(m_messages.size(), 1u) << english;
        // The expected text comes from the same function the program uses. What is tested is the
        // failed step, the error code and the file named, not the wording.
        EXPECT_EQ(m_messages[0], WriteFailureText({WriteFailure::Step::kWrite, EFBIG}, file, english));
        EXPECT_EQ(StatusText(), english ? "Not saved to " + file + ": the colours" : "未保存到 " + file + ": 颜色");
        Stop();
    }
}

// A project whose file is gone leaves the recent ones when the program
// starts, and when its entry is chosen (after saying so).
TEST_F(HostAppTest, RecentProjectsThatAreGoneAreDropped)
{
    QTemporaryDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(WriteProject(dir, QStringLiteral("gone%1").arg(i), "Car"));
    {
        CKovuApp app(true);
        for (const std::string& file : files)
            ASSERT_TRUE(app.OpenProjectFile(file));
    }
    // The list was 2, 1, 0. The file is deleted between two application objects, so the next one
    // has to notice on starting and keep 2, 0. Entries left by earlier tests, if any, pointed into
    // temporary folders that are gone by then and drop out in the same way.
    std::filesystem::remove(files[1]);
    CKovuApp app(true);
    EXPECT_EQ(app.GetRecentFiles(), (std::vector<std::string>{files[2], files[0]}));

    std::filesystem::remove(files[0]);
    m_messages.clear();
    // The recent entries have consecutive command ids, so + 1 picks the second, which is files[0].
    // The command counts as handled although the project cannot be opened.
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_MRU_FILE1 + 1, 0));
    EXPECT_EQ(m_messages, std::vector<std::string>{"The project " + files[0] +
                                                   " no longer exists; it is taken off the recent projects."});
    EXPECT_EQ(app.GetRecentFiles(), std::vector<std::string>{files[2]});
    // A further application object reads the stored list, which shows that the removal was saved
    // and not just made in memory.
    EXPECT_EQ(CKovuApp(true).GetRecentFiles(), std::vector<std::string>{files[2]}) << "and stays off";
}

// The picture and output commands of the tool bar with no analysis view:
// there is nothing computed to export or print.
TEST_F(HostAppTest, OutputCommandsWithoutAViewHaveNothingComputed)
{
    struct Case {
        UINT command;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {IDM_SAVE_BITMAP, "Nothing to export: no results have been computed yet.", "没有可输出的结果: 尚未计算。"},
        {IDM_COPY_BITMAP, "Nothing to export: no results have been computed yet.", "没有可输出的结果: 尚未计算。"},
        {IDM_EXPORT_RESULTS, "Nothing to export: no results have been computed yet.", "没有可输出的结果: 尚未计算。"},
        {ID_FILE_PRINT, "Nothing to print: no results have been computed yet.", "没有可打印的结果: 尚未计算。"},
        {ID_FILE_PRINT_PREVIEW, "Nothing to print: no results have been computed yet.", "没有可打印的结果: 尚未计算。"},
    };
    for (const bool english : {true, false}) {
        CKovuApp app(english);
        for (const Case& c : cases) {
            m_messages.clear();
            EXPECT_TRUE(app.OnCmdMsg(c.command, 0)) << c.command;
            // Comparing the whole list checks in one step that there was a single message and that
            // its text is exact.
            EXPECT_EQ(m_messages, std::vector<std::string>{english ? c.english : c.chinese}) << c.command;
        }
    }
}

// Message boxes carry the program's name as their title.
TEST_F(HostAppTest, MessageBoxesAreTitledWithTheProgramsName)
{
    CKovuApp app(true);
    QString title;
    // Queued before the blocking call and run by the box's own event loop. Accepting the box is
    // what lets AfxShowMessageBox return. If no real box appeared, the title would stay empty and
    // the check would fail.
    QTimer::singleShot(0, [&title] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    AfxShowMessageBox("a message", MB_OK);
    EXPECT_EQ(title.toStdString(), "KOVU");
}

// Help Topics shows the user's part of the README in a window of its own,
// titled in the host's language; the developers' part is left out.
TEST_F(MainFrameTest, HelpTopicsShowTheUserGuide)
{
    for (const bool english : {true, false}) {
        Start(english);
        QString title, text;
        // The help window is modal and holds up the command until it is closed. Its title and text
        // are therefore copied out from inside its loop, and the checks wait until the command has
        // returned.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* browser = dialog ? dialog->findChild<QTextBrowser*>() : nullptr;
            if (!browser)
                return;
            title = dialog->windowTitle();
            text = browser->toPlainText();
            dialog->reject();
        });
        Command(ID_HELP_FINDER);
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(title.toStdString(), english ? "KOVU User Guide" : "KOVU 用户指南");
        EXPECT_TRUE(text.contains(QStringLiteral("The project file"))) << text.left(200).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("kovu [--project FILE]")));
        EXPECT_FALSE(text.contains(QStringLiteral("Working on the code")));
        Stop();
    }
}

// Every popup and item of the host's menus is in the menu's language: a
// Chinese character in each Chinese text, none in the English ones.
TEST(HostResourcesTest, EveryMenuTextIsInItsMenusLanguage)
{
    // Works on UTF-8 bytes. 新 is E6 96 B0, and E6 falls in the range; the bytes that follow a lead
    // byte lie between 80 and BF, so they cannot match by accident, and neither can ASCII.
    const auto hasChinese = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0xE3 && byte <= 0xEF; // lead byte of every CJK ideograph
        });
    };
    for (const bool english : {true, false}) {
        const ResMenu* menu = FindMenu(HostMenuId(english));
        ASSERT_TRUE(menu);
        int texts = 0;
        for (const ResMenuItem& popup : menu->popups) {
            EXPECT_EQ(hasChinese(popup.text), !english) << popup.text;
            // Looks at one level below each popup. Separators are passed over because they carry
            // no text to judge.
            for (const ResMenuItem& item : popup.items)
                if (!(item.flags & MF_SEPARATOR)) {
                    EXPECT_EQ(hasChinese(item.text), !english) << item.text;
                    ++texts;
                }
        }
        // Counts the entries below the popups, without the popup titles and separators. Adding or
        // removing a command in the menus means changing this number too.
        EXPECT_EQ(texts, 25) << "every command of the host's menu";
    }
}

// Ctrl+Q quits, whichever menu shows.
TEST(HostResourcesTest, CtrlQQuitsInBothLanguages)
{
    // This test does not use the fixture, so it registers the resources that AfxFindAccelerators
    // searches by itself.
    AfxSetAppResources(&HostResources());
    for (const bool english : {true, false}) {
        // The accelerator table is found under the same id as the menu of that language, so each
        // language has a table of its own and both need the entry.
        const ResAccelTable* table = AfxFindAccelerators(HostMenuId(english));
        ASSERT_TRUE(table);
        const auto quit = std::find_if(table->entries.begin(), table->entries.end(),
                                       [](const ResAccel& a) { return std::string(a.key) == "Ctrl+Q"; });
        // Stops the test if the key is missing, as the end iterator must not be dereferenced
        // below.
        ASSERT_NE(quit, table->entries.end());
        EXPECT_EQ(quit->id, static_cast<UINT>(ID_APP_EXIT));
    }
}

} // namespace
