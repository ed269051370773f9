// "Print in Black" beside Print Setup in the File menus, and the colours
// dialog's palette of path colours, in the main window as the program makes
// it.
#include "HostResources.h"
#include "KovuApp.h"
#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs the program's main window inside the test. Start and Stop come in pairs, and a test may
// repeat them to get a new host with fresh session state.
class PrintInBlackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetAppResources(&HostResources());
        // Answers message boxes with OK at once, as nobody is there to close them.
        AfxSetMessageBoxHandler([](const char*, UINT) { return IDOK; });
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its own Stop, so the window is closed here as well;
        // after a normal Stop this does nothing. The message box handler stays until then, to
        // answer a box raised while closing.
        Stop();
        AfxSetMessageBoxHandler(nullptr);
    }
    void Start(bool english)
    {
        m_app = std::make_unique<CKovuApp>(english);
        m_frame = new CMainFrame; // deletes itself with its window
        ASSERT_TRUE(m_frame->CreateMainWindow());
        m_app->m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
    }
    // Closes the window before the app is destroyed. The frame deletes itself, so m_frame must not
    // be used again until the next Start.
    void Stop()
    {
        if (m_app && m_app->m_pMainWnd)
            m_app->m_pMainWnd->SendMessage(WM_CLOSE);
        m_app.reset();
    }
    // Takes the first entry of the menu bar as the File menu, whatever its language; null if there
    // is no bar or no entry.
    QMenu* FileMenu() const
    {
        const QMenuBar* bar = m_frame->GetQWidget()->findChild<QMenuBar*>();
        return bar && !bar->actions().isEmpty() ? bar->actions().front()->menu() : nullptr;
    }

    std::unique_ptr<CKovuApp> m_app;
    CMainFrame* m_frame = nullptr;
};

// A check item right after Print Setup; its mark follows the host's state
// each time the menu opens, and choosing it turns printing in black on and
// off for the session.
TEST_F(PrintInBlackTest, CheckItemBesidePrintSetupTurnsPrintingInBlackOnAndOff)
{
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "english" : "chinese");
        Start(english);
        QMenu* file = FileMenu();
        ASSERT_TRUE(file);
        const QList<QAction*> actions = file->actions();
        // The item is found by its command ID, which does not depend on the language; -1 means not
        // found and is ruled out before indexing.
        qsizetype setup = -1;
        for (qsizetype i = 0; i < actions.size(); ++i)
            if (actions[i]->data().toUInt() == ID_FILE_PRINT_SETUP)
                setup = i;
        ASSERT_GE(setup, 0);
        ASSERT_LT(setup + 1, actions.size());
        QAction* black = actions[setup + 1];
        EXPECT_EQ(black->data().toUInt(), IDM_PRINT_BLACK);
        EXPECT_EQ(black->text(), english ? QStringLiteral("Print in &Black") : QStringLiteral("黑白打印(&K)"));
        EXPECT_TRUE(black->isCheckable());
        EXPECT_FALSE(black->isChecked());
        EXPECT_EQ(m_app->m_bPrintBlack, 0);

        for (const int expected : {1, 0}) {
            black->trigger();
            QApplication::processEvents();
            EXPECT_EQ(m_app->m_bPrintBlack, expected);
            // Stands for opening the menu, without showing a popup that would wait for input.
            emit file->aboutToShow();
            EXPECT_EQ(black->isChecked(), expected == 1);
        }
        // The state, not the clicks, sets the mark.
        m_app->m_bPrintBlack = 1;
        // setChecked does not emit triggered, so the mark now disagrees with the state until the
        // menu is opened again.
        black->setChecked(false);
        emit file->aboutToShow();
        EXPECT_TRUE(black->isChecked());
        Stop();
    }
}

// Answers the colours dialog: removes two path colours, ticks the classic
// palette and, as asked, the box that keeps the colours in the project.
class PaletteAnswer {
public:
    // Must exist before the command that opens the dialog is sent: that call returns only when the
    // dialog closes, and the timer fires within the dialog's own event loop.
    explicit PaletteAnswer(bool keep) : m_keep(keep)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(10);
    }
    bool Done() const { return m_done; }

private:
    void Step()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || m_done)
            return;
        QPushButton* remove = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Remove last"))
                remove = button;
        auto* classic = dialog->findChild<QCheckBox*>(QStringLiteral("classicPalette"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // Nothing is clicked until all the controls are found; otherwise the next tick tries
        // again.
        if (!remove || !classic || !buttons)
            return;
        remove->click();
        remove->click();
        classic->click();
        // Clicks only where the state differs from the wish, so it works whichever way the box
        // starts.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box != classic && box->isChecked() != m_keep)
                box->click();
        m_done = true;
        // Queued, so that Step has returned to the event loop before OK closes the dialog.
        QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::Ok), &QAbstractButton::click,
                                  Qt::QueuedConnection);
    }

    bool m_keep;
    QTimer m_timer;
    bool m_done = false;
};

TEST_F(PrintInBlackTest, ColoursDialogEditsThePathPaletteForTheSessionAndTheProject)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = QDir(dir.path()).filePath(QStringLiteral("project.json")).toStdString();
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(R"({"data_path": ".", "test_name": "Car", "test_no": "1", "paths": ["Mount"],
                      "responses": ["Ear"], "frf_available": "auto"})");
    }
    // The order matters: the first pass leaves the file alone, so the second again starts from
    // twelve colours with the classic box clear. The other way round, the dialog would open on ten
    // colours with the box ticked.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept in the project" : "this session's");
        Start(true);
        ASSERT_TRUE(m_app->OpenProjectFile(file));
        PaletteAnswer answer(keep);
        m_frame->SendMessage(WM_COMMAND, IDM_GRAPH_COLORS, 0);
        ASSERT_TRUE(answer.Done());
        // Two of the twelve default colours are removed from the end, which leaves the first ten.
        // The session takes them in both passes, the file only when they are kept.
        const PathColors expected{{std::begin(kDefaultPathColors), std::begin(kDefaultPathColors) + 10}, true};
        EXPECT_EQ(PathColorsOf(*m_app), expected);
        const ProjectLoadResult saved = LoadProjectFile(file, true);
        ASSERT_TRUE(saved.settings) << saved.error;
        EXPECT_EQ(saved.settings->pathColors, keep ? expected : DefaultPathColors());
        Stop();
    }
}

} // namespace
