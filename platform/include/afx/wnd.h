// Windows: CWnd and the frame, splitter and view classes of the
// document/view design, on Qt widgets.
#pragma once

#include "afx/object.h"

#include "SafeFile.h"

#include <memory>
#include <vector>

class QObject;
class QWidget;
class CDC;
class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;
class CPrintInfo;
struct CCreateContext;
struct CREATESTRUCT;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // ---- creation and destruction ----
    // Creates the window as a child of pParent (or top level). Subclasses
    // make their widget in CreateWidget; OnCreate then runs.
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* pParent,
                        UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL DestroyWindow();
    // Called after the window is gone; frames and views delete themselves
    // here, so they must live on the heap.
    virtual void PostNcDestroy() {}

    // ---- identity and tree ----
    QWidget* GetQWidget() const { return m_pWidget; }
    // The widget that receives child windows (normally the window's own).
    virtual QWidget* GetClientWidget() const { return m_pWidget; }
    bool IsWindowCreated() const { return m_pWidget != nullptr; }
    void* GetSafeHwnd() const { return m_pWidget; }
    static CWnd* FromWidget(const QWidget* widget);
    CWnd* GetParent() const { return m_pParent; }
    CFrameWnd* GetParentFrame() const;
    UINT GetDlgCtrlID() const { return m_nID; }
    void SetDlgCtrlID(UINT id) { m_nID = id; }
    CWnd* GetDlgItem(UINT nID) const;
    const std::vector<CWnd*>& GetChildren() const { return m_children; }

    // ---- text, geometry, painting, focus ----
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    void SetDlgItemText(UINT nID, const char* text);
    void GetDlgItemText(UINT nID, CString& text) const;
    void GetClientRect(CRect* rect) const;
    void GetWindowRect(CRect* rect) const; // screen coordinates of the outer window
    void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL bRepaint = TRUE)
    {
        MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), bRepaint);
    }
    void ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    void EnableWindow(BOOL bEnable = TRUE);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const CRect* rect, BOOL bErase = TRUE);
    void UpdateWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends a message to every descendant, depth first in creation order.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: a menu command (lParam 0) or a control notification.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Handlers that subclasses bind through their message maps; each passes
    // the message on for default processing.
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnChildActivate();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnClose();

    // A value of the window's state by name, for scripts (the batch
    // runner, tests) that cannot see the window's class; empty when unknown.
    virtual CString GetScriptValue(const char* /*name*/) const { return {}; }

    // Attaches a wrapper to an existing child widget (control subclassing).
    void Attach(QWidget* widget, CWnd* parent, UINT nID);

protected:
    // Makes the window's widget under the given Qt parent; the default is a
    // plain widget that forwards paint, mouse and key events as messages.
    virtual QWidget* CreateWidget(QWidget* parentWidget, const CREATESTRUCT& cs);
    // Places a newly created child's widget (splitters and frames lay out their panes).
    virtual void AddChildWidget(CWnd* child);
    virtual int OnCreate(CREATESTRUCT* /*cs*/) { return 0; }
    void SetWidget(QWidget* widget);
    void DetachWidget();

    QWidget* m_pWidget = nullptr;
    CWnd* m_pParent = nullptr;
    UINT m_nID = 0;
    std::vector<CWnd*> m_children; // creation order; not owned

private:
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const CurrentMessage* m_pCurrentMsg = nullptr;
    bool m_bAttached = false;       // wrapper of a widget somebody else owns
    QObject* m_pGuard = nullptr;    // ends Qt connections when this object goes
    std::shared_ptr<bool> m_pAlive; // lets a dispatch notice that a handler deleted us
};

struct CREATESTRUCT {
    const char* lpszName = "";
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    CWnd* pParent = nullptr;
    UINT nID = 0;
    CCreateContext* pContext = nullptr;
};

// What a frame needs to build its views for a new document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// ---- frames -----------------------------------------------------------------
class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame, its client (OnCreateClient) and takes the menu of
    // the given resource id as the frame's shared menu.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style, CWnd* pParent, CCreateContext* pContext);
    virtual BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    // Sends the initial update to the frame's views, activates the frame and
    // sets its title.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;
    virtual CFrameWnd* GetActiveFrame() { return this; }
    UINT GetMenuId() const { return m_nIDResource; }

    BOOL OnCmdMsg(UINT nID, int nCode) override;
    void OnClose();
    void PostNcDestroy() override;
    // A view is going away: forget it if it was the active one.
    void OnViewDestroyed(CView* pView);

protected:
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void AddChildWidget(CWnd* child) override;

    UINT m_nIDResource = 0;
    CView* m_pActiveView = nullptr;
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd;

// The main window: a menu bar, tool bar, status bar and the MDI client area.
class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    BOOL LoadFrame(UINT nIDResource, DWORD style, CWnd* pParent, CCreateContext* pContext) override;
    // The MDI client window; its client rectangle is the area children fill.
    CWnd* GetMDIClient() const { return m_pMDIClient.get(); }
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> GetMDIChildren() const;
    void MDICascade();
    void MDITile();
    void MDIIconArrange();
    CFrameWnd* GetActiveFrame() override;

    // Shows a menu resource in the menu bar (the active child's shared menu,
    // or the frame's own when no child is active), and makes the keys of the
    // accelerator table of the same id work.
    void ShowMenu(UINT nIDResource);
    // Builds the menu bar again (after the recent file list changed).
    void RefreshMenu();
    void SetStatusText(const char* text);
    CString GetStatusText() const;
    void ShowToolBar(bool show);
    void ShowStatusBar(bool show);
    bool IsToolBarVisible() const;
    bool IsStatusBarVisible() const;
    // Adds a tool bar button for a command.
    void AddToolBarButton(UINT nID, const char* text);
    // Removes every tool bar button (to build them again in another language).
    void ClearToolBar();

    BOOL OnCmdMsg(UINT nID, int nCode) override;
    // Internal: keeps the menu in step with the active child.
    void OnChildActivated(CMDIChildWnd* child);

protected:
    QWidget* CreateWidget(QWidget* parentWidget, const CREATESTRUCT& cs) override;
    QWidget* GetClientWidget() const override;

private:
    void UseAccelerators(UINT nIDResource);
    // A child that covered the whole client area keeps covering it.
    void FollowClientSize(CSize oldSize, CSize newSize);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<CWnd> m_pMDIClient;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    BOOL LoadFrame(UINT nIDResource, DWORD style, CWnd* pParent, CCreateContext* pContext) override;
    void ActivateFrame(int nCmdShow = -1) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    BOOL DestroyWindow() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget, const CREATESTRUCT& cs) override;
    QWidget* GetClientWidget() const override { return m_pClient; }

private:
    QWidget* m_pClient = nullptr;
};

// ---- splitter ---------------------------------------------------------------
class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParent, int nRows, int nCols, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, CSize sizeInit, CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    UINT IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    void RecalcLayout();
    int GetColumnCount() const { return m_nCols; }

    // Message handlers of the standard splitter behaviour (the bar itself
    // is dragged by the widget).
    void OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
    void OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) { Default(); }
    BOOL OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) { return static_cast<BOOL>(Default()); }
    void OnSize(UINT nType, int cx, int cy);

protected:
    QWidget* CreateWidget(QWidget* parentWidget, const CREATESTRUCT& cs) override;
    void AddChildWidget(CWnd* child) override;

private:
    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<int> m_idealWidth;
    std::vector<int> m_minWidth;
    bool m_bLaidOut = false;
    DECLARE_MESSAGE_MAP()
};

// ---- views ------------------------------------------------------------------
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* /*pDC*/, CPrintInfo* /*pInfo*/ = nullptr) {}
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* /*pInfo*/) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}
    // Shows the print dialog (unless printing goes straight to a set
    // printer); false when the user cancels.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // The framework's standard print commands: with the print dialog,
    // straight to the printer, and the preview.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    BOOL OnCmdMsg(UINT nID, int nCode) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void PostNcDestroy() override;
    BOOL DestroyWindow() override;

    // Creates the view and joins it to the context's document.
    BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* pParent, UINT nID,
                CCreateContext* pContext) override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget, const CREATESTRUCT& cs) override;
    void PrintOnePage(BOOL bDirect);

    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

class CPrintInfo {
public:
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;
    UINT m_nCurPage = 1;
    UINT GetMinPage() const { return 1; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }

private:
    UINT m_nMaxPage = 1;
};

// Printing without a dialog: the print command then writes to a PDF file of
// A4 portrait paper (batch runs).
void AfxSetPrintToFile(const char* pdfPath);
// The page count of the last print job (0 when none ran or it failed).
int AfxGetLastPrintedPageCount();
// Why the last print job to a file left the file as it was; empty when it
// was written (or the job went to a printer).
WriteFailure AfxGetLastPrintFailure();
// Where the last print job went (the PDF file, or the printer's name);
// empty when the user cancelled before a job started.
CString AfxGetLastPrintDestination();
