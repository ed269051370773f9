// What a batch run paints. No one sees its window, so of all the widgets
// only the views paint as on screen: a view fills the panel's readout as it
// draws, and the actions read that. The rest of the window (menus, tool and
// status bar, the panel's controls) is painted when a picture is taken.
// A view's painting can be put off while only actions that do not read what
// it draws run; what it owes is painted when that ends, and a run that ends
// owing paints nothing more.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <vector>

class QWidget;

// Installed for its life on the application; views start with their
// painting put off.
class ViewsOnlyPainting : public QObject {
public:
    ViewsOnlyPainting();
    ~ViewsOnlyPainting() override;
    ViewsOnlyPainting(const ViewsOnlyPainting&) = delete;
    ViewsOnlyPainting& operator=(const ViewsOnlyPainting&) = delete;

    // Put off: a view's paint is only noted. Ended: the noted views are
    // asked to paint again (done when events are next processed).
    static void PutOffViews(bool putOff);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_bViewsPutOff = true;
    std::vector<QPointer<QWidget>> m_owed;
};

// The window as it looks, every widget painted now.
QPixmap WholeWindowPicture(QWidget* window);
