// Documents, document templates and the application object.
#pragma once

#include "afx/resource.h"
#include "afx/wnd.h"

#include <functional>
#include <list>

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual void OnCloseDocument();
    virtual BOOL CanCloseFrame(CFrameWnd* /*pFrame*/) { return TRUE; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* title) { m_strTitle = title; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    const std::list<CView*>& GetViews() const { return m_views; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    CString m_strTitle;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::list<CView*> m_views;
    bool m_bClosing = false;
    friend class CDocTemplate;
};

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // Creates a new document with its frame and views; path null: a new, empty document.
    virtual CDocument* OpenDocumentFile(const char* pathName, BOOL bMakeVisible = TRUE) = 0;
    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual std::vector<CDocument*> GetDocuments() const = 0;

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    ~CMultiDocTemplate() override;
    CDocument* OpenDocumentFile(const char* pathName, BOOL bMakeVisible = TRUE) override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    std::vector<CDocument*> GetDocuments() const override { return {m_docList.begin(), m_docList.end()}; }

private:
    std::list<CDocument*> m_docList;
    int m_nUntitledCount = 0;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // The document manager: the templates, in the order added; owned.
    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    // Closes every open document (their frames and views go with them).
    void CloseAllDocuments();

    // The print setup dialog on the application's printer (the one the
    // views print to).
    void OnFilePrintSetup();

    // The recent file list: up to nMaxMRU paths, newest first, kept in the
    // user's settings of this program (QSettings: organisation and
    // application name). The menus show it in place of ID_FILE_MRU_FILE1,
    // and its entries send ID_FILE_MRU_FILE1 + index.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void AddToRecentFileList(const char* path);
    // Takes a path off the list (a project that is gone); the menus follow.
    void RemoveFromRecentFileList(const char* path);
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }

    // The language of the framework's own messages (a print that could not
    // be written): the application's.
    virtual bool MessagesInEnglish() const { return true; }

    // Whether the menus' check item of this command (MF_CHECKMARK) shows
    // its mark; asked each time its menu opens.
    virtual bool IsCommandChecked(UINT /*nID*/) const { return false; }

    CWnd* m_pMainWnd = nullptr;
    // The program's name, the title of its message boxes; empty: Qt's
    // application name.
    std::string m_strAppName;
    BOOL OnCmdMsg(UINT nID, int nCode) override;

private:
    void SaveRecentFiles() const;

    std::vector<CDocTemplate*> m_templates;
    std::vector<std::string> m_recentFiles;
    UINT m_nMaxMRU = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// ---- message boxes ----------------------------------------------------------
enum : UINT {
    MB_OK = 0,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDYES = 6, IDNO = 7 }; // IDCANCEL: afx/filedialog.h
// MB_YESNO: IDYES or IDNO, MB_OKCANCEL: IDOK or IDCANCEL, as the user answers; otherwise IDOK.
int AfxMessageBox(const char* text, UINT nType = MB_OK);
// Replaces the dialog (batch runs, tests); null restores it.
void AfxSetMessageBoxHandler(std::function<int(const char* text, UINT type)> handler);
// The message box dialog itself, whatever handler is set.
int AfxShowMessageBox(const char* text, UINT nType);

// ---- extension modules ------------------------------------------------------
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HINSTANCE hModule = nullptr;
    const ResourceTable* pResources = nullptr;
};

// A library's resources are found through its handle: it exports
// `AfxModuleResources`, returning its table.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hInstance);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Joins a module's resources to the search chain while it lives.
class CDynLinkLibrary : public CCmdTarget {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state);
    ~CDynLinkLibrary() override;
    const AFX_EXTENSION_MODULE& GetModule() const { return m_state; }

private:
    AFX_EXTENSION_MODULE& m_state;
};

// Loading a library runs its entry `DllMain` with DLL_PROCESS_ATTACH; a
// false answer unloads it again and gives null. errorText tells why.
enum : DWORD { DLL_PROCESS_DETACH = 0, DLL_PROCESS_ATTACH = 1 };
using AFX_DLLMAIN = BOOL (*)(HINSTANCE hInstance, DWORD reason, void* reserved);
HINSTANCE AfxLoadLibrary(const char* path, CString* errorText = nullptr);
void AfxFreeLibrary(HINSTANCE hInstance);
void* GetProcAddress(HINSTANCE hInstance, const char* name);

// Exported from an extension library (plain C names).
#define AFX_EXPORT extern "C" __attribute__((visibility("default")))
