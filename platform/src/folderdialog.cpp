#include "afx/folderdialog.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <QFileDialog>
#include <QString>

#include <utility>

namespace {
std::function<BOOL(const char*, CString&)> g_folderDialogHandler;
}

void AfxSetFolderDialogHandler(std::function<BOOL(const char* title, CString& folder)> handler)
{
    g_folderDialogHandler = std::move(handler);
}

BOOL AfxBrowseForFolder(CWnd* pParent, const char* title, CString& folder)
{
    if (g_folderDialogHandler)
        return g_folderDialogHandler(title ? title : "", folder);
    CWnd* owner = pParent ? pParent : AfxGetMainWnd();
    const QString chosen = QFileDialog::getExistingDirectory(owner ? owner->GetQWidget() : nullptr,
                                                             QString::fromUtf8(title ? title : ""));
    if (chosen.isEmpty())
        return FALSE;
    QString path = chosen;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    folder = path.toUtf8().constData();
    return TRUE;
}
