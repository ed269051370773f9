// The host's application object: the fields the module reads, filled from
// the project file, the module library and the application commands.
#pragma once

#include "ProjectFile.h"
#include "shell/HostApp.h"

#include <optional>
#include <string>
#include <vector>

class QString;
class UffImport;

class CKovuApp : public CHostApp {
public:
    // languageOverride: --english / --chinese, which wins over the project.
    explicit CKovuApp(std::optional<bool> languageOverride = std::nullopt);
    ~CKovuApp() override;

    bool IsEnglish() const { return m_bEnglish != 0; }
    bool MessagesInEnglish() const override { return IsEnglish(); }
    // "Print in Black" shows its mark while it is on.
    bool IsCommandChecked(UINT nID) const override;
    bool HasProject() const { return m_bHasProject; }
    // Takes a checked project: its fields and, unless the command line
    // chose one, its language; tells the user of the keys it ignores. Only
    // while no analysis document is open.
    void UseProject(const ProjectSettings& project);
    // Reads a project file and takes it; a bad one is shown to the user.
    // Only while no analysis document is open.
    bool OpenProjectFile(const std::string& path);
    // Asks for a project file; false when the user cancels or it is bad.
    bool AskForProject();
    // The file dialog for a project.json; empty when cancelled.
    std::string AskForProjectFile();
    // Puts the project in use first in the File menu's recent projects.
    void RememberProject();
    // The project file in use, absolute; empty before one was taken.
    const std::string& ProjectFile() const { return m_strProjectFile; }
    // Changes to the project of the file while the host runs: a bad file is
    // shown to the user and changes nothing; otherwise every analysis
    // document closes, the project is taken and a document is opened on it.
    // False when the file is bad or no document could be opened.
    bool SwitchProject(const std::string& projectFile);
    // The same from File/Open Project and the recent projects: with open
    // analysis documents it first asks whether they may close.
    bool AskAndSwitchProject(const std::string& projectFile);

    // Loads the module library and lets it register its document template.
    // Returns why that failed, empty on success.
    std::string LoadModule(const std::string& libraryFile);
    void UnloadModule();
    // The module library beside the host's own binary.
    static std::string ModuleFile();

    // Opens a new analysis document as File/New does; false (after telling
    // the user) when none could be opened.
    bool OpenTpaDocument();

protected:
    void OnFileNew();
    // "Print in Black": on for the rest of the session, or off again.
    void OnPrintBlack();
    void OnAppAbout();
    void OnAppExit();
    void OnOpenProject();
    void OnRecentProject(UINT index);
    void OnSuiteModule(UINT commandId);
    // An output command with no analysis view to take it: there is nothing
    // to export or print.
    void OnExportWithoutView();
    void OnPrintWithoutView();
    // Help Topics: the user guide.
    void OnHelpFinder();
    // Universal files the user picks become a new project, which is opened.
    void OnImportUff();
    DECLARE_MESSAGE_MAP()

private:
    std::string TryLoadModule(const QString& file);
    // The planned import of OnImportUff written into folder; the new project
    // file, empty when there is none.
    std::string ImportUffFiles(UffImport& import, const std::string& folder);
    // Runs the module's InitTULODLL, which makes a template in the current language.
    void InitModule();

    bool HasOpenDocuments() const;
    // Takes the projects whose file is gone off the recent projects.
    void ForgetMissingProjects();

    std::optional<bool> m_languageOverride;
    bool m_bHasProject = false;
    std::string m_strProjectFile;
    HINSTANCE m_hModule = nullptr;
    void (*m_pfnInitTULODLL)() = nullptr;
    std::string m_strModuleError; // why the module is not loaded
    int m_bTemplateEnglish = -1;  // language of the template in m_pTpaTemplate
};
