// The clipboard with the framework's calls, on the application's
// QClipboard. Only bitmaps are carried: the clipboard takes a detached
// bitmap handle and owns it until the clipboard is next emptied.
#pragma once

#include "afx/gdi.h"
#include "afx/types.h"

class CWnd;

enum : UINT { CF_BITMAP = 2 };

// Opens the clipboard for pOwner (null for the application); FALSE while it
// is already open.
BOOL OpenClipboard(CWnd* pOwner);
// Clears the clipboard and releases the bitmap it owned; needs it open.
BOOL EmptyClipboard();
// Hands a detached bitmap (CBitmap::Detach) to the open clipboard, which
// owns it from then on. Returns the handle, or null when the clipboard is not
// open, the format is not CF_BITMAP or the handle is no bitmap; the caller
// keeps the handle then.
HGDIOBJ SetClipboardData(UINT format, HGDIOBJ data);
BOOL CloseClipboard();

// The size of the bitmap the clipboard owns, (0, 0) when it holds none.
CSize AfxGetClipboardBitmapSize();
// Writes the clipboard's bitmap to a PNG file, whole or not at all; false
// when there is none or the file cannot be written, with why in *failure
// when given (empty when there is no bitmap).
bool AfxSaveClipboardBitmap(const char* pngPath, WriteFailure* failure = nullptr);
