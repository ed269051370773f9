#include "afx/folderdialog.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <utility>

namespace {
std::function<BOOL(const char*, CString&)> g_folderDialogHandler;

// Qt's folder chooser refuses a name that does not exist yet: it disables
// Choose for it. This one keeps Choose enabled for such a name, makes that
// folder and takes it.
class FolderChooser : public QFileDialog {
public:
    FolderChooser(QWidget* parent, const QString& title, const QString& cannotMake)
        : QFileDialog(parent, title), m_cannotMake(cannotMake)
    {
        setFileMode(QFileDialog::Directory);
        setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        m_edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            m_choose = buttons->button(QDialogButtonBox::Open);
        if (!m_edit || !m_choose)
            return;
        // After Qt's own judgement of the text, which may leave Choose
        // disabled from an earlier name (an existing file on the way to
        // "file/new") without disabling it anew.
        connect(m_edit, &QLineEdit::textChanged, this, [this] { keepChooseForNewFolder(); });
        m_choose->installEventFilter(this);
    }
    QString chosen() const { return m_chosen; }

    void accept() override
    {
        if (const QString path = newFolderTyped(); !path.isEmpty()) {
            if (!QDir().mkpath(path)) {
                QMessageBox::warning(this, windowTitle(), m_cannotMake.arg(path));
                return;
            }
            m_chosen = path;
            // Past QFileDialog, which would not take the folder just made.
            QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
        if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
            m_chosen = selectedFiles().first();
    }

protected:
    // Qt updates Choose on many of its own signals; whenever it disables it
    // for a new name, it is enabled again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_choose && event->type() == QEvent::EnabledChange)
            keepChooseForNewFolder();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    void keepChooseForNewFolder()
    {
        if (!m_choose->isEnabled() && !newFolderTyped().isEmpty())
            m_choose->setEnabled(true);
    }

    // The absolute path of the name typed, when nothing exists there yet.
    QString newFolderTyped() const
    {
        const QString typed = m_edit ? m_edit->text().trimmed() : QString();
        if (typed.isEmpty())
            return {};
        const QString path = QDir(directory()).absoluteFilePath(typed);
        return QFileInfo::exists(path) ? QString() : QDir::cleanPath(path);
    }

    QString m_cannotMake;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_choose = nullptr;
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
    const QString cannotMake =
        cannotMakeText ? QString::fromUtf8(cannotMakeText).replace(QStringLiteral("%s"), QStringLiteral("%1"))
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
