/*
 * Makes documents with their frames and views from templates, takes them down again, and holds the
 * application object with its recent files, message boxes and loadable modules. OpenDocumentFile
 * creates the document, then its frame, then initialises the document and shows the frame;
 * OnCloseDocument destroys the frames until no view is left and then deletes the document, which
 * unhooks itself from its template. CWinApp owns the templates and registers itself in
 * g_currentApp, where AfxGetApp and AfxGetMainWnd look. A module is loaded by AfxLoadLibrary,
 * described by AfxInitExtensionModule, and has its resources registered for as long as its
 * CDynLinkLibrary lives.
 */
#include "afx/doc.h"
#include "afx/filedialog.h"
#include "afx/wnd.h"
#include "longmessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <dlfcn.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

// ---- CDocument --------------------------------------------------------------

CDocument::CDocument() = default;

// Unhooking here means that a plain delete, as on the failure paths of OpenDocumentFile, also
// leaves the template without a stale pointer.
CDocument::~CDocument()
{
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument()
{
    m_bModified = FALSE;
    return TRUE;
}

// Ends with delete this: the document must come from new, and a caller must not touch it after the
// call.
void CDocument::OnCloseDocument()
{
    // Should destroying a frame lead back here, the inner call returns at once, so the document is
    // deleted only once.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Destroying a frame destroys its views, which leave m_views.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame)
            frame->DestroyWindow();
        else
            view->DestroyWindow();
        // Compares the pointer without following it, as the view may be deleted by now. Dropping
        // one that is still in front is what lets the loop end.
        if (!m_views.empty() && m_views.front() == view)
            m_views.pop_front(); // a view that would not go
    }
    delete this;
}

// Adding a view twice keeps one entry, so UpdateAllViews does not call it twice.
void CDocument::AddView(CView* pView)
{
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_views.remove(pView);
    pView->m_pDocument = nullptr;
}

// pSender is left out, usually because it shows the change already; null reaches every view.
// OnUpdate must not take its own view off the document, since the loop walks the live list.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (CView* v : m_views)
        if (v != pSender)
            v->OnUpdate(pSender, lHint, pHint);
}

// The document's own handlers win; the template is asked only for commands they leave unhandled.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode)
{
    if (DispatchOwnCommand(nID, nCode))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode);
}

// ---- templates --------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }
void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

// The document is tied to its template before a frame exists, so code that runs during frame
// creation finds the template set.
CDocument* CDocTemplate::CreateNewDocument()
{
    auto* doc = m_pDocClass ? dynamic_cast<CDocument*>(m_pDocClass->CreateObject()) : nullptr;
    if (doc)
        AddDocument(doc);
    return doc;
}

// The context tells LoadFrame which view class to create and which document it belongs to. It
// lives on the stack, so nothing may keep its address after the call. On null the caller has no
// frame to clean up.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* frame = m_pFrameClass ? dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject()) : nullptr;
    if (!frame)
        return nullptr;
    // A frame that fails to load has destroyed (and deleted) itself.
    if (!frame->LoadFrame(m_nIDResource, WS_CHILD | WS_VISIBLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Walks a copy because each closing document removes itself from m_docList. It has to happen in
// this destructor: the list no longer exists when the base class destructor runs.
CMultiDocTemplate::~CMultiDocTemplate()
{
    for (CDocument* doc : std::list<CDocument*>(m_docList))
        doc->OnCloseDocument();
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.remove(pDoc);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* pathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
        delete doc;
        return nullptr;
    }
    CString title;
    // Formatted even when a path is given, so the counter advances on each call that gets this
    // far: with the counter at 2, a call with a path uses up Untitled3 and the next one without
    // gets Untitled4.
    title.Format("Untitled%d", ++m_nUntitledCount);
    doc->SetTitle(pathName ? pathName : title.GetString());
    if (!doc->OnNewDocument()) {
        // The frame goes first, because its views still refer to the document while they are
        // destroyed.
        frame->DestroyWindow();
        delete doc;
        return nullptr;
    }
    // Comes after OnNewDocument, so that views get their first update from an initialised
    // document.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// ---- application ------------------------------------------------------------

namespace {
CWinApp* g_currentApp = nullptr;
std::function<int(const char*, UINT)> g_messageBoxHandler;
} // namespace

CWinApp::CWinApp() { g_currentApp = this; }

CWinApp::~CWinApp()
{
    // Runs while g_currentApp is still set, so documents closed by a template's destructor can
    // still reach the application.
    for (CDocTemplate* t : m_templates)
        delete t;
    if (g_currentApp == this)
        g_currentApp = nullptr;
}

int CWinApp::ExitInstance() { return 0; }

// The application takes ownership. A second entry for the same template would make the destructor
// delete it twice.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate && std::find(m_templates.begin(), m_templates.end(), pTemplate) == m_templates.end())
        m_templates.push_back(pTemplate);
}

void CWinApp::CloseAllDocuments()
{
    for (CDocTemplate* t : m_templates)
        for (CDocument* doc : t->GetDocuments())
            doc->OnCloseDocument();
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode) { return DispatchOwnCommand(nID, nCode); }

CWinApp* AfxGetApp() { return g_currentApp; }
CWnd* AfxGetMainWnd() { return g_currentApp ? g_currentApp->m_pMainWnd : nullptr; }

namespace {
constexpr const char* kRecentFilesKey = "Recent File List/files";
}

// A limit of 0 leaves the list empty and also turns AddToRecentFileList off. Stored entries beyond
// the limit stay in the settings until the next save.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    m_nMaxMRU = nMaxMRU;
    m_recentFiles.clear();
    const QStringList stored = QSettings().value(QLatin1String(kRecentFilesKey)).toStringList();
    for (const QString& file : stored)
        if (!file.isEmpty() && m_recentFiles.size() < m_nMaxMRU)
            m_recentFiles.push_back(file.toStdString());
}

void CWinApp::AddToRecentFileList(const char* path)
{
    if (!path || !*path || m_nMaxMRU == 0)
        return;
    // Copied first, since path may point into an entry of m_recentFiles, which the next line moves
    // about.
    const std::string file = path;
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), file), m_recentFiles.end());
    // Newest first, without duplicates. With a limit of 3 and the list a, b, c, adding b gives b,
    // a, c; adding d then gives d, b, a.
    m_recentFiles.insert(m_recentFiles.begin(), file);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
    SaveRecentFiles();
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd))
        main->RefreshMenu();
}

void CWinApp::RemoveFromRecentFileList(const char* path)
{
    if (!path)
        return;
    const auto gone = std::remove(m_recentFiles.begin(), m_recentFiles.end(), std::string(path));
    // A path that is not listed causes neither a save nor a menu refresh.
    if (gone == m_recentFiles.end())
        return;
    m_recentFiles.erase(gone, m_recentFiles.end());
    SaveRecentFiles();
    if (auto* main = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd))
        main->RefreshMenu();
}

void CWinApp::SaveRecentFiles() const
{
    QStringList files;
    for (const std::string& file : m_recentFiles)
        files << QString::fromStdString(file);
    QSettings settings;
    settings.setValue(QLatin1String(kRecentFilesKey), files);
}

// An installed handler replaces the box completely and never sees a null text. It can call
// AfxShowMessageBox to show the real box, as that function does not consult the handler.
int AfxMessageBox(const char* text, UINT nType)
{
    if (g_messageBoxHandler)
        return g_messageBoxHandler(text ? text : "", nType);
    return AfxShowMessageBox(text, nType);
}

int AfxShowMessageBox(const char* text, UINT nType)
{
    CWnd* main = AfxGetMainWnd();
    QMessageBox box(main ? main->GetQWidget() : nullptr);
    // As the framework titles its message boxes: with the program's name.
    const CWinApp* app = AfxGetApp();
    box.setWindowTitle(app && !app->m_strAppName.empty() ? QString::fromStdString(app->m_strAppName)
                                                         : QApplication::applicationDisplayName());
    box.setText(QString::fromUtf8(text ? text : ""));
    // nType packs the icon into bits 4 to 7 and the buttons into bits 0 to 3. MB_YESNO |
    // MB_ICONQUESTION, 0x24, splits into icon 0x20 and buttons 4.
    const UINT icon = nType & 0xF0;
    box.setIcon(icon == MB_ICONINFORMATION ? QMessageBox::Information
                : icon == MB_ICONQUESTION  ? QMessageBox::Question
                                           : QMessageBox::Warning);
    if ((nType & 0x0F) == MB_YESNO) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        // Closing the box without an answer counts as No, and below as Cancel.
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    if ((nType & 0x0F) == MB_OKCANCEL) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok ? int(IDOK) : int(IDCANCEL);
    }
    // Reached only when there is nothing to choose, so the long form can simply report IDOK; other
    // button types also end up here.
    if (IsLongMessage(box.text())) {
        ShowLongMessage(box.parentWidget(), box.windowTitle(), box.text(), box.icon());
        return IDOK;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return IDOK;
}

void AfxSetMessageBoxHandler(std::function<int(const char*, UINT)> handler)
{
    g_messageBoxHandler = std::move(handler);
}

// ---- extension modules ------------------------------------------------------

namespace {
// Built on first use, so a CDynLinkLibrary that is constructed during static initialisation
// already finds the list.
std::vector<CDynLinkLibrary*>& dynLinkLibraries()
{
    static std::vector<CDynLinkLibrary*> list;
    return list;
}
} // namespace

// Must run before a CDynLinkLibrary is made from the state, whose constructor registers
// pResources. A module without AfxModuleResources still succeeds, with a null table.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hInstance)
{
    if (!hInstance)
        return FALSE;
    using ResourcesFn = const ResourceTable* (*)();
    auto fn = reinterpret_cast<ResourcesFn>(GetProcAddress(hInstance, "AfxModuleResources"));
    state.hModule = hInstance;
    state.pResources = fn ? fn() : nullptr;
    state.bInitialized = TRUE;
    return TRUE;
}

// Deletes the libraries made for this very state object, matched by address, so they must come
// from new. The copy is needed because each destructor erases its entry from the list.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL)
{
    auto& list = dynLinkLibraries();
    for (CDynLinkLibrary* lib : std::vector<CDynLinkLibrary*>(list))
        if (&lib->GetModule() == &state)
            delete lib;
    state.bInitialized = FALSE;
}

// Keeps a reference to the state, which must outlive the library with pResources unchanged, as the
// destructor unregisters that same table.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state) : m_state(state)
{
    AfxAddResourceTable(state.pResources);
    dynLinkLibraries().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    AfxRemoveResourceTable(m_state.pResources);
    auto& list = dynLinkLibraries();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HINSTANCE AfxLoadLibrary(const char* path, CString* errorText)
{
    auto fail = [errorText](const CString& why) -> HINSTANCE {
        if (errorText)
            *errorText = why;
        return nullptr;
    };
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the module's symbols out of the lookup for libraries loaded later.
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* err = dlerror();
        return fail(err ? err : "cannot be loaded");
    }
    auto entry = reinterpret_cast<AFX_DLLMAIN>(dlsym(handle, "DllMain"));
    if (!entry) {
        dlclose(handle);
        return fail("has no entry DllMain");
    }
    // A module that refuses is closed without a DLL_PROCESS_DETACH call, so its DllMain must undo
    // its own partial work before returning FALSE.
    if (!entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
        dlclose(handle);
        return fail("refused to initialise");
    }
    return handle;
}

void AfxFreeLibrary(HINSTANCE hInstance)
{
    if (!hInstance)
        return;
    // The module is told before dlclose, while its code is still mapped.
    if (auto entry = reinterpret_cast<AFX_DLLMAIN>(dlsym(hInstance, "DllMain")))
        entry(hInstance, DLL_PROCESS_DETACH, nullptr);
    dlclose(hInstance);
}

void* GetProcAddress(HINSTANCE hInstance, const char* name) { return hInstance ? dlsym(hInstance, name) : nullptr; }
