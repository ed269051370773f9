// The standard Open / Save As dialog with the framework's names, on
// QFileDialog. A handler set with AfxSetFileDialogHandler answers every
// dialog instead (tests, the batch runner), so no window is shown.
#pragma once

#include "afx/doc.h" // IDOK
#include "afx/string.h"
#include "afx/types.h"

#include <functional>

class CWnd;

enum : DWORD {
    OFN_READONLY = 0x0001,
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000,
};
enum : int { IDCANCEL = 2 };

// What a dialog asks, as the handler sees it.
struct FileDialogRequest {
    bool open = false;    // Open rather than Save As
    CString defaultExt;   // without the dot; may be empty
    CString fileName;     // the proposed name
    CString filter;       // "Description|pattern|...||"
    DWORD flags = 0;
};

// Returns false to cancel; otherwise sets `chosen` to the name the user
// would have typed (relative names are taken from the current folder, and a
// name without an extension gets the default one, as in the dialog).
using FileDialogHandler = std::function<bool(const FileDialogRequest& request, CString& chosen)>;
// Null restores the real dialog.
void AfxSetFileDialogHandler(FileDialogHandler handler);

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with a chosen file, IDCANCEL otherwise.
    virtual int DoModal();
    // The chosen file: full path, name, extension (without the dot).
    CString GetPathName() const { return m_pathName; }
    CString GetFileName() const;
    CString GetFileExt() const;

    const FileDialogRequest& GetRequest() const { return m_request; }

private:
    FileDialogRequest m_request;
    CWnd* m_pParentWnd = nullptr;
    CString m_pathName;
};
