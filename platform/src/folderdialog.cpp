#include "afx/folderdialog.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <utility>

namespace {
std::function<BOOL(const char*, CString&)> g_folderDialogHandler;

// Qt's folder chooser refuses a name that does not exist yet; this one makes
// that folder and takes it.
class FolderChooser : public QFileDialog {
public:
    FolderChooser(QWidget* parent, const QString& title, const QString& cannotMake)
        : QFileDialog(parent, title), m_cannotMake(cannotMake)
    {
        setFileMode(QFileDialog::Directory);
        setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    }
    QString chosen() const { return m_chosen; }

    void accept() override
    {
        const QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        if (!typed.isEmpty()) {
            const QFileInfo info(QDir(directory()).absoluteFilePath(typed));
            if (!info.exists()) {
                if (!QDir().mkpath(info.absoluteFilePath())) {
                    QMessageBox::warning(this, windowTitle(), m_cannotMake.arg(info.absoluteFilePath()));
                    return;
                }
                m_chosen = info.absoluteFilePath();
                // Past QFileDialog, which would not take the folder just made.
                QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
                return;
            }
        }
        QFileDialog::accept();
        if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
            m_chosen = selectedFiles().first();
    }

private:
    QString m_cannotMake;
    QString m_chosen;
};

} // namespace

void AfxSetFolderDialogHandler(std::function<BOOL(const char* title, CString& folder)> handler)
{
    g_folderDialogHandler = std::move(handler);
}

BOOL AfxBrowseForFolder(CWnd* pParent, const char* title, CString& folder, const char* cannotMakeText)
{
    if (g_folderDialogHandler)
        return g_folderDialogHandler(title ? title : "", folder);
    CWnd* owner = pParent ? pParent : AfxGetMainWnd();
    const QString cannotMake = cannotMakeText ? QString::fromUtf8(cannotMakeText).replace(QStringLiteral("%s"), QStringLiteral("%1"))
                                              : QStringLiteral("%1: the folder cannot be made.");
    FolderChooser chooser(owner ? owner->GetQWidget() : nullptr, QString::fromUtf8(title ? title : ""), cannotMake);
    if (chooser.exec() != QDialog::Accepted || chooser.chosen().isEmpty())
        return FALSE;
    QString path = chooser.chosen();
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    folder = path.toUtf8().constData();
    return TRUE;
}
