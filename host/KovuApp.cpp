/*
 * Holds the host's application state and carries out its menu commands: it takes projects, loads
 * the analysis module and opens documents from the template the module registers. A project must
 * be in use before a document opens, and the old documents must be gone before another project
 * replaces it. The language runs through all of this: a project can change it, and the template is
 * then registered again before the next document. Importing universal files writes a new project
 * and ends in the same switch as opening one.
 */
#include "KovuApp.h"

#include "HostCommands.h"
#include "HostResources.h"
#include "HostText.h"
#include "MainFrame.h"
#include "QtTranslations.h"
#include "UserGuide.h"

#include "UffImport.h"

#include "afx/filedialog.h"
#include "afx/folderdialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

// A suite module this host does not carry: it says so when chosen.
#define ON_SUITE_MODULE(id) AFX_MSG_ENTRY(WM_COMMAND, 0, id, self->OnSuiteModule(id); return 0;)
// Entry i of the File menu's recent projects.
#define ON_RECENT_PROJECT(i) AFX_MSG_ENTRY(WM_COMMAND, 0, ID_FILE_MRU_FILE1 + (i), self->OnRecentProject(i); return 0;)
// The message map below lists the recent entries by hand, 0 to 4. A different count must fail to
// compile until the list there is changed too.
static_assert(kRecentProjectCount == 5, "one ON_RECENT_PROJECT entry per recent project");

// Ties menu commands to handlers. In MFC's routing the application is asked after the view,
// document and frame, so the export and print entries here answer when none of those took the
// command, and only say that there is nothing to export or print.
BEGIN_MESSAGE_MAP(CKovuApp, CHostApp)
ON_COMMAND(ID_FILE_NEW, &CKovuApp::OnFileNew)
ON_COMMAND(IDM_TPA_FREQUENCY, &CKovuApp::OnFileNew)
ON_COMMAND(ID_APP_ABOUT, &CKovuApp::OnAppAbout)
ON_COMMAND(ID_APP_EXIT, &CKovuApp::OnAppExit)
ON_COMMAND(IDM_OPEN_PROJECT, &CKovuApp::OnOpenProject)
ON_RECENT_PROJECT(0)
ON_RECENT_PROJECT(1)
ON_RECENT_PROJECT(2)
ON_RECENT_PROJECT(3)
ON_RECENT_PROJECT(4)
// Print setup configures the printer the views print to, the framework's.
ON_COMMAND(ID_FILE_PRINT_SETUP, &CKovuApp::OnFilePrintSetup)
ON_COMMAND(IDM_PRINT_BLACK, &CKovuApp::OnPrintBlack)
ON_SUITE_MODULE(32771)
ON_SUITE_MODULE(32801)
ON_COMMAND(IDM_EXPORT_UFF, &CKovuApp::OnExportWithoutView)
ON_COMMAND(IDM_EXPORT_RESULTS, &CKovuApp::OnExportWithoutView)
ON_COMMAND(IDM_SAVE_BITMAP, &CKovuApp::OnExportWithoutView)
ON_COMMAND(IDM_COPY_BITMAP, &CKovuApp::OnExportWithoutView)
ON_COMMAND(ID_FILE_PRINT, &CKovuApp::OnPrintWithoutView)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CKovuApp::OnPrintWithoutView)
ON_COMMAND(IDM_IMPORT_UFF, &CKovuApp::OnImportUff)
ON_SUITE_MODULE(32784)
ON_SUITE_MODULE(32782)
ON_SUITE_MODULE(32980)
ON_SUITE_MODULE(32981)
ON_SUITE_MODULE(32979)
ON_SUITE_MODULE(32983)
ON_SUITE_MODULE(32984)
ON_SUITE_MODULE(32982)
ON_SUITE_MODULE(32776)
ON_COMMAND(ID_HELP_FINDER, &CKovuApp::OnHelpFinder)
END_MESSAGE_MAP()

CKovuApp::CKovuApp(std::optional<bool> languageOverride) : m_languageOverride(languageOverride)
{
    // No project is known yet, so only the override from the command line can be passed;
    // UseProject decides again with the project's own language.
    m_bEnglish = ChooseEnglish(languageOverride, std::nullopt);
    const GraphColors colors = DefaultGraphColors();
    std::copy(colors.begin(), colors.end(), m_crGraph);
    m_strAppName = "KOVU";
    LoadStdProfileSettings(kRecentProjectCount);
    // Must follow LoadStdProfileSettings, which reads the list this one prunes.
    ForgetMissingProjects();
    UseQtTranslations(IsEnglish());
}

CKovuApp::~CKovuApp() = default;

// Takes an already loaded project as the current one. It closes no documents, so a caller
// replacing a project must have closed them first, as SwitchProject does.
void CKovuApp::UseProject(const ProjectSettings& project)
{
    ApplyProject(project, *this);
    m_bHasProject = true;
    // Kept as an absolute path, so that the entry in the recent list still works from another
    // working directory: "p/project.json" given in /data becomes /data/p/project.json. A project
    // without a file leaves the former path in place.
    if (!project.projectFile.empty())
        m_strProjectFile = QFileInfo(QString::fromStdString(project.projectFile)).absoluteFilePath().toStdString();
    const bool english = ChooseEnglish(m_languageOverride, project.english);
    // The language is changed before the warning below, so that its box already uses the new one.
    // At startup there is no main window yet: the cast gives null and the window is created in the
    // right language later.
    if (english != IsEnglish()) {
        m_bEnglish = english;
        UseQtTranslations(english);
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
            frame->ApplyLanguage();
    }
    const std::string warning = UnknownKeysWarning(project, english);
    if (!warning.empty())
        AfxMessageBox(warning.c_str(), MB_ICONINFORMATION);
}

// Loads and takes a project where none is in use yet; it neither closes documents nor opens one. A
// file that cannot be loaded is reported and leaves the application as it was.
bool CKovuApp::OpenProjectFile(const std::string& path)
{
    const ProjectLoadResult loaded = LoadProjectFile(path, IsEnglish());
    if (!loaded.settings) {
        AfxMessageBox(loaded.error.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    UseProject(*loaded.settings);
    RememberProject();
    return true;
}

// Separate from UseProject so that a batch run can use a project without adding it to the user's
// recent list.
void CKovuApp::RememberProject()
{
    if (!m_strProjectFile.empty())
        AddToRecentFileList(m_strProjectFile.c_str());
}

// Returns an empty string when the user cancels. The chooser starts in the folder of the current
// project, if there is one.
std::string CKovuApp::AskForProjectFile()
{
    QWidget* parent = m_pMainWnd ? m_pMainWnd->GetQWidget() : nullptr;
    const QString start =
        m_strProjectFile.empty() ? QString() : QFileInfo(QString::fromStdString(m_strProjectFile)).absolutePath();
    const QString file = QFileDialog::getOpenFileName(parent, TextQ(HostTexts::kOpenProject, IsEnglish()), start,
                                                      TextQ(HostTexts::kProjectFileFilter, IsEnglish()));
    return file.toStdString();
}

bool CKovuApp::AskForProject()
{
    const std::string file = AskForProjectFile();
    return !file.empty() && OpenProjectFile(file);
}

// Looks through every registered template, since documents are listed per template.
bool CKovuApp::HasOpenDocuments() const
{
    for (CDocTemplate* docTemplate : GetDocTemplates())
        if (!docTemplate->GetDocuments().empty())
            return true;
    return false;
}

// The way in for projects picked from the menu: checks the file, asks before closing open
// documents, then leaves the work to SwitchProject. False means that the file was bad, the user
// cancelled or the switch failed.
bool CKovuApp::AskAndSwitchProject(const std::string& path)
{
    // Checked before anything is asked or closed, so that a bad file costs nothing.
    const ProjectLoadResult loaded = LoadProjectFile(path, IsEnglish());
    if (!loaded.settings) {
        AfxMessageBox(loaded.error.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    if (HasOpenDocuments()) {
        // All three texts go in with one arg() call, which replaces the markers in a single pass:
        // a test name that happens to contain "%2" is not filled in again.
        const QString question = TextQ(HostTexts::kCloseAnalysisOpenProject, IsEnglish())
                                     .arg(QString::fromStdString(m_strTestName.str()),
                                          QString::fromStdString(m_strTestNo.str()), QString::fromStdString(path));
        if (AfxMessageBox(question.toUtf8().constData(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
    }
    return SwitchProject(path);
}

// Closes every document without asking and opens one of the new project. It loads the file itself
// because the import calls it directly, and it does so before closing anything, so a file that
// fails leaves the open documents alone.
bool CKovuApp::SwitchProject(const std::string& projectFile)
{
    const ProjectLoadResult loaded = LoadProjectFile(projectFile, IsEnglish());
    if (!loaded.settings) {
        AfxMessageBox(loaded.error.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    // The module reads the project's counts again while it closes a
    // document: the old documents go, and are gone, before the new project
    // is taken.
    CloseAllDocuments();
    // Objects released with deleteLater() would otherwise live until control returns to the event
    // loop, which is after the new project has been taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A document that is still open keeps the old project in force.
    if (HasOpenDocuments())
        return false;
    UseProject(*loaded.settings);
    RememberProject();
    return OpenTpaDocument();
}

// The module is looked for beside the executable. applicationDirPath() needs the application
// object, so this can be called only once that exists.
std::string CKovuApp::ModuleFile()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/libtulo.so")).toStdString();
}

// Returns an empty string on success. The error is also kept, because OpenTpaDocument shows it
// each time a document is asked for without a module. After a failure UnloadModule clears whatever
// the attempt had set, so no half-loaded module remains.
std::string CKovuApp::LoadModule(const std::string& libraryFile)
{
    m_strModuleError = TryLoadModule(QString::fromStdString(libraryFile));
    if (!m_strModuleError.empty())
        UnloadModule();
    return m_strModuleError;
}

// Fails at one of three steps, each with its own message: the library does not load, it has no
// InitTULODLL entry, or the entry ran and the template slot is still empty. It leaves the cleaning
// up to LoadModule.
std::string CKovuApp::TryLoadModule(const QString& file)
{
    CString why;
    m_hModule = AfxLoadLibrary(file.toUtf8().constData(), &why);
    if (!m_hModule)
        return TextQ(HostTexts::kCannotLoadModule, IsEnglish())
            .arg(file, QString::fromStdString(why.str()))
            .toStdString();
    m_pfnInitTULODLL = reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, "InitTULODLL"));
    if (!m_pfnInitTULODLL)
        return TextQ(HostTexts::kModuleHasNoEntry, IsEnglish()).arg(file).toStdString();
    InitModule();
    if (!m_pTpaTemplate)
        return TextQ(HostTexts::kModuleRegisteredNoTemplate, IsEnglish()).arg(file).toStdString();
    return {};
}

// The module's classes must be gone before this: call it once every
// document is closed and the main window destroyed.
void CKovuApp::UnloadModule()
{
    if (m_hModule)
        AfxFreeLibrary(m_hModule);
    // The entry point and the template belong to the library just freed. Cleared, they make
    // OpenTpaDocument stop at its first check instead of calling into it.
    m_hModule = nullptr;
    m_pfnInitTULODLL = nullptr;
    m_pTpaTemplate = nullptr;
}

// Needs the entry point to be set. It notes the language in force at registration, which
// OpenTpaDocument later compares with the current one to see whether the template is out of date.
void CKovuApp::InitModule()
{
    m_pfnInitTULODLL();
    m_bTemplateEnglish = m_bEnglish;
}

// Opens a new analysis, first making sure of the module, the project and the template, in that
// order. True only when a document was really opened; cancelling the project chooser gives false
// without a message.
bool CKovuApp::OpenTpaDocument()
{
    if (!m_pfnInitTULODLL) {
        AfxMessageBox(m_strModuleError.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    // Comes before the template check because the project chosen here may change the language, and
    // the template must then be registered again.
    if (!m_bHasProject && !AskForProject())
        return false;
    // Closing an analysis frame empties the slot; a language change needs
    // a template with the other menu.
    if (!m_pTpaTemplate || m_bTemplateEnglish != m_bEnglish)
        InitModule();
    if (!m_pTpaTemplate) {
        AfxMessageBox(HostTexts::kNoDocumentTemplate.In(IsEnglish()), MB_ICONEXCLAMATION);
        return false;
    }
    // A null path asks the template for a new document rather than one read from a file.
    return m_pTpaTemplate->OpenDocumentFile(nullptr) != nullptr;
}

void CKovuApp::OnFileNew() { OpenTpaDocument(); }

void CKovuApp::OnPrintBlack() { m_bPrintBlack = !m_bPrintBlack; }

// Gives the menu its check mark: only the black printing command has one, and it follows the flag
// that OnPrintBlack flips.
bool CKovuApp::IsCommandChecked(UINT nID) const { return nID == IDM_PRINT_BLACK && m_bPrintBlack; }

void CKovuApp::OnAppAbout() { AfxMessageBox(HostTexts::kAboutText.In(IsEnglish()), MB_ICONINFORMATION); }

// As closing the main window: every document closes, then the program ends.
void CKovuApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CKovuApp::OnOpenProject()
{
    const std::string file = AskForProjectFile();
    if (!file.empty())
        AskAndSwitchProject(file);
}

// index counts from 0, the newest entries being as many as the list holds. The map has five
// entries whatever the length of the list, so with two projects an index of 2 to 4 does nothing.
void CKovuApp::OnRecentProject(UINT index)
{
    if (index >= GetRecentFiles().size())
        return;
    // A copy, not a reference: both the switch and the removal below change the list it comes
    // from.
    const std::string file = GetRecentFiles()[index];
    if (QFileInfo(QString::fromStdString(file)).isFile()) {
        AskAndSwitchProject(file);
        return;
    }
    RemoveFromRecentFileList(file.c_str());
    const QString text = TextQ(HostTexts::kRecentProjectGone, IsEnglish()).arg(QString::fromStdString(file));
    AfxMessageBox(text.toUtf8().constData(), MB_ICONEXCLAMATION);
}

// Walks a copy of the list, since removing an entry from the list being walked would upset the
// loop.
void CKovuApp::ForgetMissingProjects()
{
    for (const std::string& file : std::vector<std::string>(GetRecentFiles()))
        if (!QFileInfo(QString::fromStdString(file)).isFile())
            RemoveFromRecentFileList(file.c_str());
}

void CKovuApp::OnExportWithoutView() { AfxMessageBox(SharedTexts::kNothingToExport.In(IsEnglish()), MB_OK); }

void CKovuApp::OnPrintWithoutView() { AfxMessageBox(SharedTexts::kNothingToPrint.In(IsEnglish()), MB_OK); }

void CKovuApp::OnHelpFinder() { ShowUserGuide(m_pMainWnd ? m_pMainWnd->GetQWidget() : nullptr, IsEnglish()); }

// Runs in stages, and each can end the import: choose the files, plan the project, choose a
// folder, write, then switch to the result. Nothing is written until the plan has succeeded and a
// folder is chosen.
void CKovuApp::OnImportUff()
{
    const bool english = IsEnglish();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       HostTexts::kUniversalFileFilter.In(english), m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    UffImportOptions options;
    for (const CString& name : dialog.GetPathNames())
        options.files.push_back(name.str());
    options.englishProject = english;
    options.englishMessages = english;
    // Files that make no project say so before a folder is asked for (the
    // chooser makes a new one): nothing is left behind for them.
    UffImport import(options);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool planned = import.Plan();
    // Restored before any message box, so that the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!planned) {
        AfxMessageBox(import.Result().error.c_str(), MB_ICONEXCLAMATION);
        return;
    }
    CString folder;
    if (!AfxBrowseForFolder(m_pMainWnd, HostTexts::kNewProjectFolder.In(english), folder,
                            SharedTexts::kFolderCannotBeMade.In(english)))
        return;
    const std::string projectFile = ImportUffFiles(import, folder.str());
    if (projectFile.empty())
        return;
    // The command may have come from the menu of an analysis frame that the
    // switch closes: it runs once the command has returned.
    QWidget* mainWindow = m_pMainWnd ? m_pMainWnd->GetQWidget() : nullptr;
    // The main window is the timer's context: if it is destroyed first, the call is dropped. The
    // path is captured by value because this function has returned by the time the switch runs.
    if (mainWindow)
        QTimer::singleShot(0, mainWindow, [this, projectFile] { SwitchProject(projectFile); });
    else
        SwitchProject(projectFile);
}

// Writes the planned import into the folder and returns the path of its project file, or an empty
// string when the user declines to replace a project or writing fails. It has then told the user
// of the failure itself, so the caller just stops. Plan() must have succeeded on import before.
std::string CKovuApp::ImportUffFiles(UffImport& import, const std::string& folder)
{
    const bool english = IsEnglish();
    const QString projectFile = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("project.json"));
    // Stays false unless project.json was found and the user agreed, so Write is told to replace
    // only what the question covered.
    bool replace = false;
    if (QFileInfo::exists(projectFile)) {
        const QString question = TextQ(HostTexts::kReplaceProject, english).arg(QString::fromStdString(folder));
        if (AfxMessageBox(question.toUtf8().constData(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return {};
        replace = true; // the user said so
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = import.Write(folder, replace);
    QApplication::restoreOverrideCursor();
    const UffImportResult& result = import.Result();
    if (!written) {
        AfxMessageBox(result.error.c_str(), MB_ICONEXCLAMATION);
        return {};
    }
    AfxMessageBox(result.summary.c_str(), MB_ICONINFORMATION);
    return result.projectFile;
}

// One handler serves all the suite entries: the map passes the command's own id, from which the
// name in the message is looked up in the current language.
void CKovuApp::OnSuiteModule(UINT commandId)
{
    const QString name = QString::fromStdString(HostCommandName(IsEnglish(), commandId));
    const QString text = TextQ(HostTexts::kSuiteModuleMissing, IsEnglish()).arg(name);
    AfxMessageBox(text.toUtf8().constData(), MB_ICONINFORMATION);
}
