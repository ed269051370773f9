// The standard Open / Save As dialog with the framework's names, on
// QFileDialog. A handler set with AfxSetFileDialogHandler answers every
// dialog instead (tests, the batch runner), so no window is shown.
#pragma once

#include "afx/doc.h" // IDOK
#include "afx/string.h"
#include "afx/types.h"

#include <cstdint>
#include <functional>
#include <vector>

class CWnd;

enum : DWORD {
    OFN_READONLY = 0x0001,
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_ALLOWMULTISELECT = 0x0200, // Open only: the user may choose several files
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000,
};
enum : int { IDCANCEL = 2 };

// What a dialog asks, as the handler sees it.
struct FileDialogRequest {
    bool open = false;  // Open rather than Save As
    CString defaultExt; // without the dot; may be empty
    CString fileName;   // the proposed name
    CString filter;     // "Description|pattern|...||"
    DWORD flags = 0;
};

// Returns false to cancel; otherwise sets `chosen` to the name the user
// would have typed (relative names are taken from the current folder, and a
// name without an extension gets the default one, as in the dialog). With
// OFN_ALLOWMULTISELECT `chosen` may hold several names, one per line.
using FileDialogHandler = std::function<bool(const FileDialogRequest& request, CString& chosen)>;
// Null restores the real dialog.
void AfxSetFileDialogHandler(FileDialogHandler handler);

// Where the walk over the chosen files of a multiple selection stands; null
// once past the last.
using POSITION = struct __POSITION*;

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
    // Every chosen file, full paths, in the order chosen (one without
    // OFN_ALLOWMULTISELECT).
    const std::vector<CString>& GetPathNames() const { return m_pathNames; }
    POSITION GetStartPosition() const;
    // The file at pos; pos moves to the next one (null after the last).
    CString GetNextPathName(POSITION& pos) const;

    const FileDialogRequest& GetRequest() const { return m_request; }

private:
    FileDialogRequest m_request;
    CWnd* m_pParentWnd = nullptr;
    CString m_pathName;
    std::vector<CString> m_pathNames;
};
