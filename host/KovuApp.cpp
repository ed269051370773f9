#include "KovuApp.h"

#include "HostCommands.h"
#include "HostResources.h"
#include "HostText.h"
#include "MainFrame.h"
#include "QtTranslations.h"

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
static_assert(kRecentProjectCount == 5, "one ON_RECENT_PROJECT entry per recent project");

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
    ON_SUITE_MODULE(32771)
    ON_SUITE_MODULE(32801)
    ON_COMMAND(IDM_EXPORT_UFF, &CKovuApp::OnExportUffWithoutView)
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
    ON_SUITE_MODULE(ID_HELP_FINDER)
END_MESSAGE_MAP()

CKovuApp::CKovuApp(std::optional<bool> languageOverride) : m_languageOverride(languageOverride)
{
    m_bEnglish = ChooseEnglish(languageOverride, std::nullopt);
    const GraphColors colors = DefaultGraphColors();
    std::copy(colors.begin(), colors.end(), m_crGraph);
    LoadStdProfileSettings(kRecentProjectCount);
    UseQtTranslations(IsEnglish());
}

CKovuApp::~CKovuApp() = default;

void CKovuApp::UseProject(const ProjectSettings& project)
{
    ApplyProject(project, *this);
    m_bHasProject = true;
    if (!project.projectFile.empty())
        m_strProjectFile = QFileInfo(QString::fromStdString(project.projectFile)).absoluteFilePath().toStdString();
    const bool english = ChooseEnglish(m_languageOverride, project.english);
    if (english == IsEnglish())
        return;
    m_bEnglish = english;
    UseQtTranslations(english);
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        frame->ApplyLanguage();
}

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

void CKovuApp::RememberProject()
{
    if (!m_strProjectFile.empty())
        AddToRecentFileList(m_strProjectFile.c_str());
}

std::string CKovuApp::AskForProjectFile()
{
    QWidget* parent = m_pMainWnd ? m_pMainWnd->GetQWidget() : nullptr;
    const QString start = m_strProjectFile.empty() ? QString() : QFileInfo(QString::fromStdString(m_strProjectFile)).absolutePath();
    const QString file = QFileDialog::getOpenFileName(
        parent, TrQ(IsEnglish(), "Open Project", "打开项目"), start,
        TrQ(IsEnglish(), "KOVU projects (project.json *.json);;All files (*)",
            "KOVU 项目 (project.json *.json);;所有文件 (*)"));
    return file.toStdString();
}

bool CKovuApp::AskForProject()
{
    const std::string file = AskForProjectFile();
    return !file.empty() && OpenProjectFile(file);
}

bool CKovuApp::HasOpenDocuments() const
{
    for (CDocTemplate* docTemplate : GetDocTemplates())
        if (!docTemplate->GetDocuments().empty())
            return true;
    return false;
}

bool CKovuApp::AskAndSwitchProject(const std::string& path)
{
    // Checked before anything is asked or closed, so that a bad file costs nothing.
    const ProjectLoadResult loaded = LoadProjectFile(path, IsEnglish());
    if (!loaded.settings) {
        AfxMessageBox(loaded.error.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    if (HasOpenDocuments()) {
        const QString question =
            TrQ(IsEnglish(), "Close the analysis of %1 %2 and open the project %3?", "关闭 %1 %2 的分析并打开项目 %3?")
                .arg(QString::fromStdString(m_strTestName.str()), QString::fromStdString(m_strTestNo.str()),
                     QString::fromStdString(path));
        if (AfxMessageBox(question.toUtf8().constData(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
    }
    return SwitchProject(path);
}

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (HasOpenDocuments())
        return false;
    UseProject(*loaded.settings);
    RememberProject();
    return OpenTpaDocument();
}

std::string CKovuApp::ModuleFile()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/libtulo.so")).toStdString();
}

std::string CKovuApp::LoadModule(const std::string& libraryFile)
{
    m_strModuleError = TryLoadModule(QString::fromStdString(libraryFile));
    if (!m_strModuleError.empty())
        UnloadModule();
    return m_strModuleError;
}

std::string CKovuApp::TryLoadModule(const QString& file)
{
    CString why;
    m_hModule = AfxLoadLibrary(file.toUtf8().constData(), &why);
    if (!m_hModule)
        return TrQ(IsEnglish(), "cannot load the transfer path analysis module %1: %2", "无法载入传递路径分析模块 %1: %2")
            .arg(file, QString::fromStdString(why.str()))
            .toStdString();
    m_pfnInitTULODLL = reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, "InitTULODLL"));
    if (!m_pfnInitTULODLL)
        return TrQ(IsEnglish(), "the module %1 has no entry InitTULODLL", "模块 %1 没有入口 InitTULODLL")
            .arg(file)
            .toStdString();
    InitModule();
    if (!m_pTpaTemplate)
        return TrQ(IsEnglish(), "the module %1 did not register its document template", "模块 %1 未登记其文档模板")
            .arg(file)
            .toStdString();
    return {};
}

// The module's classes must be gone before this: call it once every
// document is closed and the main window destroyed.
void CKovuApp::UnloadModule()
{
    if (m_hModule)
        AfxFreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_pfnInitTULODLL = nullptr;
    m_pTpaTemplate = nullptr;
}

void CKovuApp::InitModule()
{
    m_pfnInitTULODLL();
    m_bTemplateEnglish = m_bEnglish;
}

bool CKovuApp::OpenTpaDocument()
{
    if (!m_pfnInitTULODLL) {
        AfxMessageBox(m_strModuleError.c_str(), MB_ICONEXCLAMATION);
        return false;
    }
    if (!m_bHasProject && !AskForProject())
        return false;
    // Closing an analysis frame empties the slot; a language change needs
    // a template with the other menu.
    if (!m_pTpaTemplate || m_bTemplateEnglish != m_bEnglish)
        InitModule();
    if (!m_pTpaTemplate) {
        AfxMessageBox(Tr(IsEnglish(), "The transfer path analysis module did not register its document template.",
                         "传递路径分析模块未登记其文档模板。"),
                      MB_ICONEXCLAMATION);
        return false;
    }
    return m_pTpaTemplate->OpenDocumentFile(nullptr) != nullptr;
}

void CKovuApp::OnFileNew() { OpenTpaDocument(); }

void CKovuApp::OnAppAbout()
{
    AfxMessageBox(Tr(IsEnglish(),
                     "KOVU Transfer Path Analysis, version 0.1\n\n"
                     "Frequency-domain transfer path analysis for the KOVU vibration and noise "
                     "measurement suite.",
                     "KOVU 传递路径分析, 版本 0.1\n\n"
                     "KOVU 振动噪声测量系统的频域传递路径分析。"),
                  MB_ICONINFORMATION);
}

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

void CKovuApp::OnRecentProject(UINT index)
{
    if (index < GetRecentFiles().size())
        AskAndSwitchProject(GetRecentFiles()[index]);
}

void CKovuApp::OnExportUffWithoutView()
{
    AfxMessageBox(Tr(IsEnglish(), "Nothing to export: no results have been computed yet.", "没有可输出的结果: 尚未计算。"),
                  MB_OK);
}

void CKovuApp::OnImportUff()
{
    const bool english = IsEnglish();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                       Tr(english, "Universal files (*.uff *.unv)|*.uff;*.unv|All files (*)|*||",
                          "通用文件 (*.uff *.unv)|*.uff;*.unv|所有文件 (*)|*||"),
                       m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    std::vector<std::string> files;
    for (const CString& name : dialog.GetPathNames())
        files.push_back(name.str());
    CString folder;
    if (!AfxBrowseForFolder(m_pMainWnd, Tr(english, "Folder for the new project", "选择新项目的文件夹"), folder,
                            Tr(english, "%s: the folder cannot be made.", "%s: 无法创建文件夹。")))
        return;
    const std::string projectFile = ImportUffFiles(files, folder.str());
    if (projectFile.empty())
        return;
    // The command may have come from the menu of an analysis frame that the
    // switch closes: it runs once the command has returned.
    QWidget* mainWindow = m_pMainWnd ? m_pMainWnd->GetQWidget() : nullptr;
    if (mainWindow)
        QTimer::singleShot(0, mainWindow, [this, projectFile] { SwitchProject(projectFile); });
    else
        SwitchProject(projectFile);
}

std::string CKovuApp::ImportUffFiles(const std::vector<std::string>& files, const std::string& folder)
{
    const bool english = IsEnglish();
    const QString projectFile = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("project.json"));
    if (QFileInfo::exists(projectFile)) {
        const QString question = TrQ(english, "The folder %1 already holds a project (project.json). Replace it with "
                                              "the project of the universal files?",
                                     "文件夹 %1 中已有项目 (project.json)。用通用文件的项目替换它吗?")
                                     .arg(QString::fromStdString(folder));
        if (AfxMessageBox(question.toUtf8().constData(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return {};
    }
    UffImportOptions options;
    options.files = files;
    options.outDir = folder;
    options.englishProject = english;
    options.englishMessages = english;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const UffImportResult result = ImportUffProject(options);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        AfxMessageBox(result.error.c_str(), MB_ICONEXCLAMATION);
        return {};
    }
    AfxMessageBox(result.summary.c_str(), MB_ICONINFORMATION);
    return result.projectFile;
}

void CKovuApp::OnSuiteModule(UINT commandId)
{
    const QString name = QString::fromStdString(HostCommandName(IsEnglish(), commandId));
    const QString text = TrQ(IsEnglish(),
                             "\"%1\" belongs to the full KOVU measurement suite and is not part of this host, "
                             "which carries only the frequency-domain transfer path analysis.",
                             "“%1”属于完整的 KOVU 测量系统, 不是本程序的一部分; 本程序只包含频域传递路径分析。")
                             .arg(name);
    AfxMessageBox(text.toUtf8().constData(), MB_ICONINFORMATION);
}
