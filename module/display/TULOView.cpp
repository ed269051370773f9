#include "display/TULOView.h"

#include "resources/resource.h"
#include "shell/Globals.h"
#include "shell/HostApp.h"
#include "shell/TULOFRM.h"

IMPLEMENT_DYNCREATE(CTULOView, CView)

BEGIN_MESSAGE_MAP(CTULOView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_COMMAND(IDM_COPY_BITMAP, &CTULOView::OnCopyBitmap)
    ON_COMMAND(IDM_SAVE_BITMAP, &CTULOView::OnSaveBitmap)
END_MESSAGE_MAP()

CTULOView::CTULOView() : m_pApp(GetHostApp()) {}

CTULOView::~CTULOView() = default;

// Runs after the control panel's initial update, which has filled the
// response list this view loads from.
void CTULOView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    g_pForm = GetForm();
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->SendMessage(WM_TPA_DOCUMENT_LOADED, 2, 0);
}

void CTULOView::OnDraw(CDC*) {}

CTULOFORM* CTULOView::GetForm() const
{
    const CTULOFRM* frame = CTULOFRM::FromPane(this);
    return frame ? frame->GetForm() : nullptr;
}

void CTULOView::ComputeTpa() {}

void CTULOView::OnCopyBitmap() {}

void CTULOView::OnSaveBitmap() {}
