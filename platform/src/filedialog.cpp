/*
 * Asks the user for one or more file names, or gets them from an installed handler without showing
 * a dialog. The constructor packs its arguments into a request; DoModal passes that to the handler
 * if one is set, and otherwise opens the matching Qt dialog. Either way the names become absolute
 * UTF-8 paths, which the getters below then read.
 */
#include "afx/filedialog.h"

#include "afx/doc.h"
#include "afx/wnd.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

namespace {

// Built on first use, so a handler can be installed even while other statics are still being
// initialised.
FileDialogHandler& Handler()
{
    static FileDialogHandler handler;
    return handler;
}

// "BMP Files (*.bmp)|*.bmp||" -> "BMP Files (*.bmp)"; pairs become one Qt
// filter each, with the patterns shown where the description lacks them.
QString ToQtFilter(const CString& filter)
{
    const QStringList parts = QString::fromUtf8(filter.GetString()).split('|');
    QStringList filters;
    // "A|*.a;*.b||" splits into "A", "*.a;*.b", "" and "": the first pair gives "A (*.a *.b)" and
    // the empty description ends the loop.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return filters.join(";;");
}

// The dialog's naming: a relative name is taken from the current folder, and
// a name without an extension gets the default one.
QString CompleteName(const QString& chosen, const CString& defaultExt)
{
    QFileInfo info(chosen);
    QString path = info.absoluteFilePath();
    // With "txt" as default, "a" becomes "a.txt" and "a.b" stays. "a." also has an empty suffix,
    // hence the separate test that keeps it as typed.
    if (!defaultExt.IsEmpty() && info.suffix().isEmpty() && !info.fileName().endsWith('.'))
        path += "." + QString::fromUtf8(defaultExt.GetString());
    return path;
}

// Without a window system nobody can answer a modal dialog, which would
// then wait for ever: it counts as cancelled.
bool CanShowDialogs()
{
    const QString platform = QGuiApplication::platformName();
    // The cast also fails when there is no application object or only a non-GUI one.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && platform != "offscreen" &&
           platform != "minimal";
}

} // namespace

void AfxSetFileDialogHandler(FileDialogHandler handler) { Handler() = std::move(handler); }

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd)
{
    m_request.open = bOpenFileDialog != FALSE;
    m_request.defaultExt = lpszDefExt ? lpszDefExt : "";
    m_request.fileName = lpszFileName ? lpszFileName : "";
    m_request.filter = lpszFilter ? lpszFilter : "";
    m_request.flags = dwFlags;
}

int CFileDialog::DoModal()
{
    // Cleared before anything can return, so a cancelled run leaves no names from an earlier one.
    m_pathName.Empty();
    m_pathNames.clear();
    const bool several = m_request.open && (m_request.flags & OFN_ALLOWMULTISELECT);
    QStringList chosen;
    if (Handler()) {
        CString answer;
        if (!Handler()(m_request, answer) || answer.IsEmpty())
            return IDCANCEL;
        const QString text = QString::fromUtf8(answer.GetString());
        // A handler separates several names by newlines. Empty pieces are dropped, so an answer of
        // newlines alone counts as cancelled.
        chosen = several ? text.split('\n', Qt::SkipEmptyParts) : QStringList{text};
        if (chosen.isEmpty())
            return IDCANCEL;
    } else if (!CanShowDialogs()) {
        return IDCANCEL;
    } else {
        CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
        QWidget* parent = owner ? owner->GetQWidget() : nullptr;
        const QString filter = ToQtFilter(m_request.filter);
        const QString proposed = QString::fromUtf8(m_request.fileName.GetString());
        QFileDialog::Options options;
        // Qt asks before overwriting unless told not to, so the missing flag has to be turned into
        // an option.
        if (!m_request.open && !(m_request.flags & OFN_OVERWRITEPROMPT))
            options |= QFileDialog::DontConfirmOverwrite;
        if (several)
            chosen = QFileDialog::getOpenFileNames(parent, QString(), proposed, filter, nullptr, options);
        else if (const QString one =
                     m_request.open
                         ? QFileDialog::getOpenFileName(parent, QString(), proposed, filter, nullptr, options)
                         : QFileDialog::getSaveFileName(parent, QString(), proposed, filter, nullptr, options);
                 !one.isEmpty())
            chosen = QStringList{one};
        if (chosen.isEmpty())
            return IDCANCEL;
    }
    for (const QString& name : chosen)
        m_pathNames.emplace_back(CompleteName(name, m_request.defaultExt).toUtf8().toStdString());
    // Each path to this point has checked that a name was chosen, so front() is valid.
    m_pathName = m_pathNames.front();
    return IDOK;
}

POSITION CFileDialog::GetStartPosition() const
{
    // A position is the index plus one, which leaves null free to mean the end.
    return m_pathNames.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(pos);
    // With two paths, position 1 returns the first and becomes 2; 2 returns the second and becomes
    // null. A position outside the list yields an empty string and ends the walk.
    if (at < 1 || at > m_pathNames.size()) {
        pos = nullptr;
        return CString();
    }
    pos = at < m_pathNames.size() ? reinterpret_cast<POSITION>(at + 1) : nullptr;
    return m_pathNames[at - 1];
}

CString CFileDialog::GetFileName() const
{
    return CString(QFileInfo(QString::fromUtf8(m_pathName.GetString())).fileName().toUtf8().toStdString());
}

// The part after the last dot, without the dot: "a.tar.gz" gives "gz".
CString CFileDialog::GetFileExt() const
{
    return CString(QFileInfo(QString::fromUtf8(m_pathName.GetString())).suffix().toUtf8().toStdString());
}
