// One everyday session in a real X11 window, driven by Qt's test API while
// the program's own event loop runs: the host is started exactly as the
// kovu binary starts it (KovuMain), on the xcb platform of the display the
// test runs under (xvfb-run). Each step waits, by polling with a timeout,
// for what a user would wait for; a step that times out fails the run.
//
//   kovu_window_test PROJECT_A PROJECT_B BITMAP_FILE
//   kovu_window_test --chinese PROJECT
//
// Opens PROJECT_A from the command line in English, checks that every menu
// text is English and that the File menu holds the bitmap and CSV
// commands, opens the user guide from the Help menu, opens PROJECT_B
// through File/Open Project (confirming that A's analysis closes),
// computes, shows every display style, toggles the component check box,
// moves the cursor by mouse and keys, saves the bitmap by Ctrl+B, opens and
// closes the print preview and leaves by File/Exit. Exit status 0 only when
// every step ran, the bitmap file was written and no message but the
// confirmation appeared. With --chinese it opens PROJECT in Chinese, checks
// that every menu and panel text is Chinese, and leaves by Ctrl+Q.
#include "Kovu.h"
#include "PanelAccess.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kStepTimeoutMs = 60000; // generous: the sanitizer build is slow
constexpr int kPollMs = 20;

// Control ids of the analysis panel, as a user finds them by their place.
constexpr UINT kComputeButton = 1301;
constexpr UINT kStyleButtons[] = {16003, 16004, 16005, 16006, 16008};
constexpr UINT kComponentCheck = 15000;

// Menu commands the File menus must hold (resources/resource.h).
constexpr UINT kSaveBitmap = 32774, kCopyBitmap = 32777, kExportResults = 33120;
constexpr UINT kRecentFirst = 57616, kRecentLast = kRecentFirst + 15; // the recent projects' entries

struct Step {
    std::string name;
    std::function<bool()> ready; // polled until true
    std::function<void()> act;   // then run once
};

struct Scenario {
    std::string projectB, bitmapFile;
    std::vector<Step> steps;
    size_t next = 0;
    QElapsedTimer sinceStepStart;
    std::vector<std::string> messages;
    std::string failure;
};

Scenario& scenario()
{
    static Scenario s;
    return s;
}

void Fail(const std::string& why)
{
    if (scenario().failure.empty())
        scenario().failure = why;
    std::cerr << "window test: " << why << std::endl;
    QCoreApplication::exit(1);
}

CMDIFrameWnd* MainFrame() { return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()); }

QWidget* MainWidget()
{
    CMDIFrameWnd* main = MainFrame();
    return main ? main->GetQWidget() : nullptr;
}

std::optional<PanelWindows> Panel()
{
    CMDIFrameWnd* main = MainFrame();
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    std::string why;
    return child ? FindPanel(child, true, why) : std::nullopt;
}

QWidget* ControlWidget(UINT id)
{
    const std::optional<PanelWindows> panel = Panel();
    CWnd* control = panel && panel->panel ? panel->panel->GetDlgItem(id) : nullptr;
    return control ? control->GetQWidget() : nullptr;
}

QWidget* ViewWidget()
{
    const std::optional<PanelWindows> panel = Panel();
    return panel && panel->view ? panel->view->GetQWidget() : nullptr;
}

std::string ViewValue(const char* name)
{
    const std::optional<PanelWindows> panel = Panel();
    return panel && panel->view ? panel->view->GetScriptValue(name).str() : std::string();
}

std::string TestName()
{
    const std::optional<PanelWindows> panel = Panel();
    CWnd* edit = panel && panel->panel ? panel->panel->GetDlgItem(1001) : nullptr;
    return edit ? edit->GetWindowText().str() : std::string();
}

template <class T>
T* Modal()
{
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    return widget && widget->isVisible() ? widget : nullptr;
}

bool NoModal() { return QApplication::activeModalWidget() == nullptr; }

void Click(QWidget* widget)
{
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types a file name into a file dialog's name field and presses Enter.
void AnswerFileDialog(const std::string& file)
{
    auto* dialog = Modal<QFileDialog>();
    auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!edit) {
        Fail("the file dialog has no file name field");
        return;
    }
    // Set rather than typed: typing pops up the name completer, which would
    // take the Enter.
    edit->setFocus();
    edit->setText(QString::fromStdString(file));
    QTest::keyClick(edit, Qt::Key_Return);
}

QAbstractButton* MessageBoxButton(QMessageBox::StandardButton which)
{
    auto* box = Modal<QMessageBox>();
    return box ? box->button(which) : nullptr;
}

QMenu* OpenPopup()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() ? menu : nullptr;
}

QToolButton* ToolButton(const char* text)
{
    QWidget* main = MainWidget();
    if (!main)
        return nullptr;
    for (QToolButton* button : main->findChildren<QToolButton*>())
        if (button->text() == QLatin1String(text))
            return button;
    return nullptr;
}

bool HasChineseCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

// What is wrong with the menu bar shown: a text not in the language, or a
// command the File menu lacks; empty when nothing is.
std::string MenuBarProblem(bool english)
{
    auto* window = qobject_cast<QMainWindow*>(MainWidget());
    if (!window)
        return "no main window";
    const QList<QAction*> popups = window->menuBar()->actions();
    if (popups.isEmpty())
        return "no menu";
    for (QAction* popup : popups) {
        if (HasChineseCharacter(popup->text()) == english)
            return "popup " + popup->text().toStdString();
        for (QAction* item : popup->menu()->actions()) {
            const UINT id = item->data().toUInt();
            if (item->isSeparator() || (id >= kRecentFirst && id <= kRecentLast))
                continue; // a recent project is its file's name
            if (HasChineseCharacter(item->text()) == english)
                return "item " + item->text().toStdString();
        }
    }
    for (UINT id : {kSaveBitmap, kCopyBitmap, kExportResults}) {
        const QList<QAction*> file = popups.front()->menu()->actions();
        if (std::none_of(file.begin(), file.end(), [id](QAction* a) { return a->data().toUInt() == id; }))
            return "the File menu lacks command " + std::to_string(id);
    }
    return {};
}

void BuildChineseSteps(Scenario& s)
{
    s.steps.push_back({"the main window shows the analysis in Chinese",
                       [] {
                           return MainWidget() && MainWidget()->isVisible() && ViewWidget() &&
                                  ViewWidget()->isVisible() && MainWidget()->isActiveWindow();
                       },
                       [] {
                           if (const std::string problem = MenuBarProblem(false); !problem.empty())
                               Fail("a Chinese menu bar: " + problem);
                           // The component check box and the identification labels.
                           for (UINT id : {kComponentCheck, 1009u, 1002u, 1004u}) {
                               const std::optional<PanelWindows> panel = Panel();
                               CWnd* control = panel && panel->panel ? panel->panel->GetDlgItem(id) : nullptr;
                               const std::string text = control ? control->GetWindowText().str() : std::string();
                               if (!HasChineseCharacter(QString::fromStdString(text)))
                                   Fail("panel control " + std::to_string(id) + " reads " + text);
                           }
                           QTest::keyClick(MainWidget(), Qt::Key_Q, Qt::ControlModifier); // the program ends
                       }});
}

void BuildSteps(Scenario& s)
{
    auto add = [&s](std::string name, std::function<bool()> ready, std::function<void()> act) {
        s.steps.push_back({std::move(name), std::move(ready), std::move(act)});
    };
    add(
        "the main window shows project A's analysis",
        [] { return MainWidget() && MainWidget()->isVisible() && ViewWidget() && ViewWidget()->isVisible(); },
        [] {
            // What the user is told is recorded before it is shown.
            AfxSetMessageBoxHandler([](const char* text, UINT type) {
                scenario().messages.push_back(text);
                std::cerr << "message: " << text << std::endl;
                return AfxShowMessageBox(text, type);
            });
            MainWidget()->activateWindow();
        });
    add(
        "the main window is active", [] { return MainWidget()->isActiveWindow(); },
        [] {
            if (const std::string problem = MenuBarProblem(true); !problem.empty())
                Fail("an English menu bar: " + problem);
            const auto* check = qobject_cast<QAbstractButton*>(ControlWidget(kComponentCheck));
            if (!check || check->text() != QLatin1String("Main Components"))
                Fail("the component check box is not in English");
            QTest::keyClick(MainWidget(), Qt::Key_H, Qt::AltModifier);
        });
    add(
        "Alt+H opens the Help menu", [] { return OpenPopup() != nullptr; },
        [] { QTest::keyClick(OpenPopup(), Qt::Key_H); }); // &Help Topics
    add(
        "Help Topics shows the user guide",
        [] {
            auto* guide = Modal<QDialog>();
            auto* browser = guide ? guide->findChild<QTextBrowser*>() : nullptr;
            return browser && browser->toPlainText().contains(QStringLiteral("The project file"));
        },
        [] { Modal<QDialog>()->reject(); });
    add(
        "the user guide closes", [] { return NoModal() && MainWidget()->isActiveWindow(); },
        [] { QTest::keyClick(MainWidget(), Qt::Key_O, Qt::ControlModifier); });
    add(
        "Ctrl+O opens the Open Project dialog", [] { return Modal<QFileDialog>() != nullptr; },
        [&s] { AnswerFileDialog(s.projectB); });
    add(
        "opening B asks before closing A's analysis", [] { return MessageBoxButton(QMessageBox::Ok) != nullptr; },
        [] { Click(MessageBoxButton(QMessageBox::Ok)); });
    add(
        "project B's analysis is open",
        [] { return NoModal() && TestName() == "CarB" && ViewWidget() && ViewWidget()->isVisible(); },
        [] { Click(ControlWidget(kComputeButton)); });
    add(
        "Compute ends with results", [] { return ViewValue("computed") == "1"; },
        [] {
            for (UINT id : kStyleButtons) {
                Click(ControlWidget(id));
                QTest::qWait(kPollMs); // each style paints once
            }
            Click(ControlWidget(kComponentCheck));
            QTest::qWait(kPollMs);
            Click(ControlWidget(kComponentCheck));
        });
    add(
        "the display styles and the component check box were clicked",
        [] { return ViewWidget() && ViewWidget()->hasFocus(); },
        [] {
            QWidget* view = ViewWidget();
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 3, view->height() / 2));
        });
    add(
        "a click moves the cursor", [] { return ViewValue("cursor") != "0" && !ViewValue("cursor").empty(); },
        [] {
            QTest::keyClick(ViewWidget(), Qt::Key_Right);
            QTest::keyClick(ViewWidget(), Qt::Key_Right);
            QTest::keyClick(ViewWidget(), Qt::Key_Left);
            QTest::keyClick(MainWidget(), Qt::Key_B, Qt::ControlModifier);
        });
    add(
        "Ctrl+B opens the Save As dialog", [] { return Modal<QFileDialog>() != nullptr; },
        [&s] { AnswerFileDialog(s.bitmapFile); });
    add(
        "the bitmap is written", [&s] { return NoModal() && QFile::exists(QString::fromStdString(s.bitmapFile)); },
        [] { Click(ToolButton("Preview")); });
    add(
        "the print preview opens", [] { return Modal<QPrintPreviewDialog>() != nullptr; },
        [] { Modal<QPrintPreviewDialog>()->reject(); });
    add(
        "the print preview closes", [] { return NoModal() && MainWidget()->isActiveWindow(); },
        [] { QTest::keyClick(MainWidget(), Qt::Key_F, Qt::AltModifier); });
    add(
        "Alt+F opens the File menu", [] { return OpenPopup() != nullptr; },
        [] { QTest::keyClick(OpenPopup(), Qt::Key_X); }); // 退出(&X): the program ends
}

void Poll()
{
    Scenario& s = scenario();
    if (s.next >= s.steps.size() || !s.failure.empty())
        return;
    // Without a window manager nothing gives the focus back to the main
    // window when a dialog has gone, so it asks for it, as a user's click
    // on the window would.
    QWidget* main = MainWidget();
    if (main && main->isVisible() && NoModal() && !OpenPopup() && !main->isActiveWindow())
        main->activateWindow();
    Step& step = s.steps[s.next];
    if (!step.ready()) {
        if (s.sinceStepStart.elapsed() > kStepTimeoutMs)
            Fail("timed out waiting: " + step.name);
        return;
    }
    std::cerr << "window test: " << step.name << std::endl;
    ++s.next;
    s.sinceStepStart.restart();
    step.act();
}

// Runs when the program makes its QApplication: from then on the steps are
// polled in whatever event loop runs, a modal dialog's included.
void StartScenario()
{
    scenario().sinceStepStart.start();
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, Poll);
    timer->start(kPollMs);
}
Q_COREAPP_STARTUP_FUNCTION(StartScenario)

} // namespace

int main(int argc, char** argv)
{
    Scenario& s = scenario();
    if (argc == 3 && std::string(argv[1]) == "--chinese") {
        BuildChineseSteps(s);
        std::vector<char*> args = {argv[0], const_cast<char*>("--chinese"), const_cast<char*>("--project"), argv[2]};
        AfxSetMessageBoxHandler([](const char* text, UINT type) {
            scenario().messages.push_back(text);
            return AfxShowMessageBox(text, type);
        });
        const int code = KovuMain(static_cast<int>(args.size()), args.data());
        if (!s.failure.empty())
            return 1;
        if (s.next != s.steps.size()) {
            std::cerr << "window test: the program ended before: " << s.steps[s.next].name << std::endl;
            return 1;
        }
        return code;
    }
    if (argc != 4) {
        std::cerr << "usage: kovu_window_test PROJECT_A PROJECT_B BITMAP_FILE | --chinese PROJECT" << std::endl;
        return 2;
    }
    s.projectB = argv[2];
    s.bitmapFile = argv[3];
    BuildSteps(s);
    std::vector<char*> args = {argv[0], const_cast<char*>("--english"), const_cast<char*>("--project"), argv[1]};
    const int code = KovuMain(static_cast<int>(args.size()), args.data());
    if (!s.failure.empty())
        return 1;
    if (s.next != s.steps.size()) {
        std::cerr << "window test: the program ended before: " << s.steps[s.next].name << std::endl;
        return 1;
    }
    const std::vector<std::string> expected = {"Close the analysis of CarA 1 and open the project " + s.projectB + "?"};
    if (s.messages != expected) {
        std::cerr << "window test: unexpected messages:";
        for (const std::string& m : s.messages)
            std::cerr << "\n  " << m;
        std::cerr << std::endl;
        return 1;
    }
    QFile bitmap(QString::fromStdString(s.bitmapFile));
    if (!bitmap.open(QIODevice::ReadOnly) || bitmap.read(2) != "BM") {
        std::cerr << "window test: " << s.bitmapFile << " is not a bitmap file" << std::endl;
        return 1;
    }
    return code;
}
