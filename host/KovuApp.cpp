#include "KovuApp.h"

#include "HostCommands.h"
#include "HostResources.h"
#include "HostText.h"
#include "MainFrame.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <algorithm>

// A suite module this host does not carry: it says so when chosen.
#define ON_SUITE_MODULE(id) AFX_MSG_ENTRY(WM_COMMAND, 0, id, self->OnSuiteModule(id); return 0;)

BEGIN_MESSAGE_MAP(CKovuApp, CHostApp)
    ON_COMMAND(ID_FILE_NEW, &CKovuApp::OnFileNew)
    ON_COMMAND(ID_TPA_FREQUENCY_DOMAIN, &CKovuApp::OnFileNew)
    ON_COMMAND(ID_APP_ABOUT, &CKovuApp::OnAppAbout)
    ON_COMMAND(ID_APP_EXIT, &CKovuApp::OnAppExit)
    // Print setup configures the printer the views print to, the framework's.
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CKovuApp::OnFilePrintSetup)
    ON_SUITE_MODULE(32771)
    ON_SUITE_MODULE(32801)
    ON_SUITE_MODULE(32772)
    ON_SUITE_MODULE(33997)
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
}

CKovuApp::~CKovuApp() = default;

void CKovuApp::UseProject(const ProjectSettings& project)
{
    ApplyProject(project, *this);
    m_bHasProject = true;
    m_strProjectFile = project.projectFile;
    const bool english = ChooseEnglish(m_languageOverride, project.english);
    if (english == IsEnglish())
        return;
    m_bEnglish = english;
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
    return true;
}

bool CKovuApp::AskForProject()
{
    QWidget* parent = m_pMainWnd ? m_pMainWnd->GetQWidget() : nullptr;
    const QString file = QFileDialog::getOpenFileName(
        parent, TrQ(IsEnglish(), "Open Project", "打开项目"), QString(),
        TrQ(IsEnglish(), "KOVU projects (*.json);;All files (*)", "KOVU 项目 (*.json);;所有文件 (*)"));
    return !file.isEmpty() && OpenProjectFile(file.toStdString());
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
