// One everyday session in a real X11 window, driven by Qt's test API while
// the program's own event loop runs: the host is started exactly as the
// kovu binary starts it (KovuMain), on the xcb platform of the display the
// test runs under (xvfb-run). Each step waits, by polling with a timeout,
// for what a user would wait for; a step that times out fails the run.
//
//   kovu_window_test PROJECT_A PROJECT_B BITMAP_FILE
//
// Opens PROJECT_A from the command line, PROJECT_B through File/Open
// Project (confirming that A's analysis closes), computes, shows every
// display style, toggles the component check box, moves the cursor by
// mouse and keys, saves the bitmap by Ctrl+B, opens and closes the print
// preview and leaves by File/Exit. Exit status 0 only when every step ran,
// the bitmap file was written and no message but the confirmation appeared.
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
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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
    if (argc != 4) {
        std::cerr << "usage: kovu_window_test PROJECT_A PROJECT_B BITMAP_FILE" << std::endl;
        return 2;
    }
    Scenario& s = scenario();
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
