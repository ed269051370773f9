/*
 * Offers the open, empty, set and close sequence of the Windows clipboard for a single bitmap,
 * kept in one state shared by the process and copied to Qt's clipboard when there is one. Emptying
 * and setting work only between open and close. The bitmap outlives the close, so its size can be
 * read and its image saved afterwards without opening again.
 */
#include "afx/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

struct ClipboardState {
    bool open = false;
    HGDIOBJ bitmap = nullptr; // owned: released when the clipboard is emptied
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

void ReleaseBitmap()
{
    if (State().bitmap)
        DeleteObject(State().bitmap);
    State().bitmap = nullptr;
}

} // namespace

BOOL OpenClipboard(CWnd*)
{
    if (State().open)
        return FALSE;
    State().open = true;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!State().open)
        return FALSE;
    ReleaseBitmap();
    // Without a QGuiApplication there is no Qt clipboard; the bitmap kept here still works.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->clear();
    return TRUE;
}

// On success the clipboard owns the bitmap; on a null return ownership has not moved and the
// caller still has it.
HGDIOBJ SetClipboardData(UINT format, HGDIOBJ data)
{
    if (!State().open || format != CF_BITMAP)
        return nullptr;
    const QImage* image = AfxGetBitmapImage(data);
    if (!image)
        return nullptr;
    // Setting the same handle again must not delete it, as image still points to its pixels.
    if (data != State().bitmap)
        ReleaseBitmap();
    State().bitmap = data;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->clipboard()->setImage(*image);
    return data;
}

BOOL CloseClipboard()
{
    if (!State().open)
        return FALSE;
    State().open = false;
    return TRUE;
}

CSize AfxGetClipboardBitmapSize()
{
    const QImage* image = State().bitmap ? AfxGetBitmapImage(State().bitmap) : nullptr;
    return image ? CSize(image->width(), image->height()) : CSize(0, 0);
}

bool AfxSaveClipboardBitmap(const char* pngPath, WriteFailure* failure)
{
    const QImage* image = State().bitmap ? AfxGetBitmapImage(State().bitmap) : nullptr;
    if (!image || !pngPath)
        return false;
    // The result tests true on failure, hence the negation below. The early return above leaves
    // *failure untouched.
    const WriteFailure written = AfxWritePngFile(*image, pngPath);
    if (failure)
        *failure = written;
    return !written;
}
