// Form views built from dialog templates, their controls, and dialog data
// exchange.
#pragma once

#include "afx/resource.h"
#include "afx/wnd.h"

// ---- controls ---------------------------------------------------------------
// Each control wraps the widget that the form built from its template item.

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const; // BST_UNCHECKED / BST_CHECKED
    void SetCheck(int nCheck);
    void Click(); // as if the user clicked it
};
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL GetReadOnly() const;
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    int AddString(const char* text); // index of the new entry
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;    // CB_ERR (-1) when nothing is selected
    int SetCurSel(int index); // CB_ERR when out of range (selection cleared for -1)
    void GetLBText(int index, CString& text) const;
    CString GetLBText(int index) const;
    // As if the user picked an entry: selects it and notifies CBN_SELCHANGE.
    void SelectByUser(int index);
};
enum : int { CB_ERR = -1 };

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    // The range takes 16-bit values, as the control's message does.
    void SetRange(short nLower, short nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int SetPos(int nPos); // previous position
    int GetPos() const;
};

enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
enum : UINT { LVCF_FMT = 1, LVCF_WIDTH = 2, LVCF_TEXT = 4, LVCF_SUBITEM = 8, LVCF_ORDER = 0x20 };

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    const char* pszText = "";
    int iSubItem = 0;
    int iOrder = 0;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, const char* heading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    int GetColumnCount() const;
    CString GetColumnText(int nCol) const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    int InsertItem(int nItem, const char* text);
    BOOL SetItemText(int nItem, int nSubItem, const char* text);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemCount() const;
    BOOL DeleteAllItems();
};

// ---- form view --------------------------------------------------------------
// A view laid out from a dialog template; scrolls when the pane is smaller,
// and its client (the controls' parent) takes the pane's size when larger.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    ~CFormView() override;

    // Size of the dialog in pixels: the scroll size of the form.
    CSize GetTotalSize() const { return m_totalSize; }
    // Dialog base units of the template's font (average character width, height).
    CSize GetDialogBaseUnits() const { return m_baseUnits; }
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(class CDataExchange* /*pDX*/) {}
    void OnInitialUpdate() override;
    void OnDraw(CDC* /*pDC*/) override {}
    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The control items in template order, with their styles.
    struct Item {
        CWnd* wnd;
        const ResDialogItem* res;
    };
    const std::vector<Item>& GetItems() const { return m_items; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget, const CREATESTRUCT& cs) override;
    QWidget* GetClientWidget() const override { return m_pCanvas; }

private:
    void BuildControls(const ResDialog& dlg);
    void GiveButtonsRoom();
    UINT m_nIDTemplate;
    QWidget* m_pCanvas = nullptr;
    CSize m_totalSize;
    CSize m_baseUnits;
    std::vector<Item> m_items;
    std::vector<std::unique_ptr<CWnd>> m_ownedControls;
};

// ---- data exchange ----------------------------------------------------------
class CDataExchange {
public:
    CDataExchange(CFormView* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {}
    BOOL m_bSaveAndValidate; // TRUE: controls → members
    CFormView* m_pDlgWnd;
};

// Binds a member control object to the template's control of that id.
void DDX_Control(CDataExchange* pDX, UINT nIDC, CWnd& control);
// The radio group that starts at nIDC (up to the next control that starts a
// group): the index of the checked button, -1 when none.
void DDX_Radio(CDataExchange* pDX, UINT nIDC, int& value);
void DDX_Check(CDataExchange* pDX, UINT nIDC, int& value);

// ---- pure helpers (tested alone) --------------------------------------------
// Windows rounding of a*b/c, halves away from zero; -1 when c is 0.
int AfxMulDiv(int a, int b, int c);
// Dialog units to pixels for the given base units (x by cx/4, y by cy/8).
CRect AfxDialogUnitsToPixels(const CRect& dlu, CSize baseUnits);
// Base units from the template font's average width of the 52 Latin letters
// and its cell height, as Windows computes them.
CSize AfxBaseUnitsFromMetrics(int widthOf52Letters, int cellHeight);
