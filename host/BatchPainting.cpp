/*
 * Filters the paint events of the whole application: other widgets' paints are dropped, while
 * those of views pass or are noted for later. The static PutOffViews reaches the filter through
 * g_installed, which holds one object at a time. While WholeWindowPicture runs, its flag lets
 * every paint through.
 */
#include "BatchPainting.h"

#include "afx/wnd.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

bool g_pictureBeingTaken = false;
ViewsOnlyPainting* g_installed = nullptr;

// A view's own widget, or the widget it draws in.
bool IsViewWidget(const QWidget* widget)
{
    // The nearest CWnd above the widget decides, so a plain child inside a view does not count as
    // one.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const CWnd* wnd = CWnd::FromWidget(w))
            return dynamic_cast<const CView*>(wnd) && (wnd->GetQWidget() == widget || wnd->GetClientWidget() == widget);
    return false;
}

} // namespace

ViewsOnlyPainting::ViewsOnlyPainting()
{
    QApplication::instance()->installEventFilter(this);
    g_installed = this;
}

ViewsOnlyPainting::~ViewsOnlyPainting()
{
    g_installed = nullptr;
    QApplication::instance()->removeEventFilter(this);
}

void ViewsOnlyPainting::PutOffViews(bool putOff)
{
    if (!g_installed || g_installed->m_bViewsPutOff == putOff)
        return;
    g_installed->m_bViewsPutOff = putOff;
    if (putOff)
        return;
    // The flag is already cleared, so the paints asked for here pass the filter. Views destroyed
    // meanwhile have become null.
    for (const QPointer<QWidget>& view : g_installed->m_owed)
        if (view)
            view->update();
    g_installed->m_owed.clear();
}

bool ViewsOnlyPainting::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || g_pictureBeingTaken || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!IsViewWidget(widget))
        return true;
    if (!m_bViewsPutOff)
        return false;
    // Each view is noted once, however many paints it misses.
    if (std::find(m_owed.begin(), m_owed.end(), widget) == m_owed.end())
        m_owed.emplace_back(widget);
    return true;
}

QPixmap WholeWindowPicture(QWidget* window)
{
    const bool before = g_pictureBeingTaken;
    g_pictureBeingTaken = true;
    QPixmap picture = window->grab();
    g_pictureBeingTaken = before;
    return picture;
}
