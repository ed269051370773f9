#include "BatchPainting.h"

#include "afx/wnd.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool g_pictureBeingTaken = false;

// A view's own widget, or the widget it draws in.
bool IsViewWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const CWnd* wnd = CWnd::FromWidget(w))
            return dynamic_cast<const CView*>(wnd) && (wnd->GetQWidget() == widget || wnd->GetClientWidget() == widget);
    return false;
}

} // namespace

ViewsOnlyPainting::ViewsOnlyPainting() { QApplication::instance()->installEventFilter(this); }

ViewsOnlyPainting::~ViewsOnlyPainting() { QApplication::instance()->removeEventFilter(this); }

bool ViewsOnlyPainting::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || g_pictureBeingTaken || !watched->isWidgetType())
        return false;
    return !IsViewWidget(static_cast<QWidget*>(watched));
}

QPixmap WholeWindowPicture(QWidget* window)
{
    const bool before = g_pictureBeingTaken;
    g_pictureBeingTaken = true;
    QPixmap picture = window->grab();
    g_pictureBeingTaken = before;
    return picture;
}
