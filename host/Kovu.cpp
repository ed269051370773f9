#include "Kovu.h"

#include "BatchPainting.h"
#include "BatchRunner.h"
#include "CommandLine.h"
#include "HostCommands.h"
#include "HostResources.h"
#include "HostText.h"
#include "KovuApp.h"
#include "MainFrame.h"

#include "afx/gdi.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// A finished batch run leaves at once: everything it wrote is closed, and
// the system frees the windows, the module and the arrays faster than they
// are taken down one by one (several milliseconds of a typical run). The
// sanitizer build takes everything down, so that its leak check sees the
// whole run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuickBatchExit = false;
#else
constexpr bool kQuickBatchExit = true;
#endif

constexpr int kMainWindowWidth = 1280;
constexpr int kMainWindowHeight = 800;

void PrintError(const std::string& text) { std::cerr << "kovu: " << text << std::endl; }

// A batch run shows no message box: it prints the text and answers OK.
// The window version prints it too, then shows it, so that what a user was
// told can be read afterwards (and by the window test).
void PrintMessageBoxes(bool show)
{
    AfxSetMessageBoxHandler([show](const char* text, UINT type) {
        std::cerr << "message: " << text << std::endl;
        return show ? AfxShowMessageBox(text, type) : IDOK;
    });
}

// The project of --project. A bad one ends a batch run at once; the
// window version shows the error and asks for another.
struct ProjectChoice {
    std::optional<ProjectSettings> project;
    std::string error;
};

ProjectChoice ReadProjectOption(const CommandLine& commandLine)
{
    if (commandLine.projectFile.empty())
        return {};
    ProjectLoadResult loaded =
        LoadProjectFile(commandLine.projectFile, ChooseEnglish(commandLine.english, std::nullopt));
    return {std::move(loaded.settings), loaded.error};
}

// Every document, then the main window, then the module whose classes
// they were.
void Shutdown(CKovuApp& app)
{
    if (CWnd* main = app.m_pMainWnd)
        main->SendMessage(WM_CLOSE);
    app.CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.UnloadModule();
}

CMainFrame* CreateMainFrame(CKovuApp& app)
{
    auto* frame = new CMainFrame; // deletes itself when its window is destroyed
    if (!frame->CreateMainWindow())
        return nullptr;
    app.m_pMainWnd = frame;
    frame->GetQWidget()->resize(kMainWindowWidth, kMainWindowHeight);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

// Opens the document as File/New does, then runs the actions.
int RunBatch(CKovuApp& app, CMainFrame& frame, const CommandLine& commandLine)
{
    frame.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    QCoreApplication::processEvents();
    if (!frame.MDIGetActive()) {
        PrintError(HostTexts::kNoDocumentOpened.In(app.IsEnglish()));
        return kExitActionFailed;
    }
    return RunBatchActions(frame, commandLine.actions, app.IsEnglish(), std::cout, std::cerr);
}

int RunSession(CKovuApp& app, const CommandLine& commandLine, ProjectChoice choice)
{
    AfxSetAppResources(&HostResources());
    // The suite's own fonts join Qt's database before any text is measured:
    // added later, they empty Qt's font cache and every font is found again.
    AfxEnsureFonts();
    QApplication::setWindowIcon(IconFromResource(kLogoIcon));
    if (choice.project) {
        app.UseProject(*choice.project);
        if (!commandLine.batch)
            app.RememberProject();
    } else if (!choice.error.empty())
        AfxMessageBox(choice.error.c_str(), MB_ICONEXCLAMATION);
    // Asked before the module registers its template, so that the template
    // and the main window start in the project's language. Cancel: the
    // host runs without a project.
    if (!commandLine.batch && !app.HasProject())
        app.AskForProject();

    const std::string moduleError = app.LoadModule(CKovuApp::ModuleFile());
    if (!moduleError.empty()) {
        if (commandLine.batch) {
            PrintError(moduleError);
            return kExitBadInput;
        }
        AfxMessageBox(moduleError.c_str(), MB_ICONEXCLAMATION); // the host runs on without it
    }

    std::optional<ViewsOnlyPainting> viewsOnly;
    if (commandLine.batch)
        viewsOnly.emplace();
    CMainFrame* frame = CreateMainFrame(app);
    if (!frame) {
        PrintError(HostTexts::kCannotCreateMainWindow.In(app.IsEnglish()));
        return kExitBadInput;
    }
    if (commandLine.batch)
        return RunBatch(app, *frame, commandLine);
    if (app.HasProject() && moduleError.empty())
        app.OpenTpaDocument();
    return QApplication::exec();
}

} // namespace

int KovuMain(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool messagesInEnglish = CommandLineWantsEnglish(args);
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.commandLine) {
        PrintError(parsed.error);
        std::cerr << HostTexts::kTryKovuHelp.In(messagesInEnglish) << std::endl;
        return kExitBadInput;
    }
    const CommandLine& commandLine = *parsed.commandLine;
    if (commandLine.help) {
        std::cout << UsageText(messagesInEnglish);
        return kExitOk;
    }

    ProjectChoice choice = ReadProjectOption(commandLine);
    if (commandLine.batch && !choice.project) {
        PrintError(choice.error);
        return kExitBadInput;
    }
    // No window of a batch run reaches a screen.
    if (commandLine.batch && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt sees only the program name: every argument is ours, and Qt would
    // otherwise take some of them (--style) for its own.
    int qtArgc = 1;
    QApplication qtApp(qtArgc, argv);
    // The user's settings (recent projects) go where the desktop keeps them.
    QCoreApplication::setOrganizationName(QStringLiteral("KOVU"));
    QCoreApplication::setApplicationName(QStringLiteral("kovu"));
    CKovuApp app(commandLine.english);
    PrintMessageBoxes(!commandLine.batch);
    const int code = RunSession(app, commandLine, std::move(choice));
    if (commandLine.batch && kQuickBatchExit) {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    Shutdown(app);
    return code;
}
