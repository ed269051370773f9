// The host's application object: the fields the module reads, filled from
// the project file, the module library and the application commands.
#pragma once

#include "HostApp.h"
#include "ProjectFile.h"

#include <optional>
#include <string>

class QString;

class CKovuApp : public CHostApp {
public:
    // languageOverride: --english / --chinese, which wins over the project.
    explicit CKovuApp(std::optional<bool> languageOverride = std::nullopt);
    ~CKovuApp() override;

    bool IsEnglish() const { return m_bEnglish != 0; }
    bool HasProject() const { return m_bHasProject; }
    // The project file last taken, as given; empty before one.
    const std::string& ProjectFile() const { return m_strProjectFile; }
    // Takes a checked project: its fields and, unless the command line
    // chose one, its language. Only while no analysis document is open.
    void UseProject(const ProjectSettings& project);
    // Reads a project file and takes it; a bad one is shown to the user.
    bool OpenProjectFile(const std::string& path);
    // Asks for a project file; false when the user cancels or it is bad.
    bool AskForProject();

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
    void OnAppAbout();
    void OnAppExit();
    void OnSuiteModule(UINT commandId);
    DECLARE_MESSAGE_MAP()

private:
    std::string TryLoadModule(const QString& file);
    // Runs the module's InitTULODLL, which makes a template in the current language.
    void InitModule();

    std::optional<bool> m_languageOverride;
    bool m_bHasProject = false;
    std::string m_strProjectFile;
    HINSTANCE m_hModule = nullptr;
    void (*m_pfnInitTULODLL)() = nullptr;
    std::string m_strModuleError; // why the module is not loaded
    int m_bTemplateEnglish = -1;  // language of the template in m_pTpaTemplate
};
