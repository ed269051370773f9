// What a batch run paints. No one sees its window, so of all the widgets
// only the views paint as on screen: a view fills the panel's readout as it
// draws, and the actions read that. The rest of the window (menus, tool and
// status bar, the panel's controls) is painted when a picture is taken.
#pragma once

#include <QObject>
#include <QPixmap>

class QWidget;

// Installed for its life on the application.
class ViewsOnlyPainting : public QObject {
public:
    ViewsOnlyPainting();
    ~ViewsOnlyPainting() override;
    ViewsOnlyPainting(const ViewsOnlyPainting&) = delete;
    ViewsOnlyPainting& operator=(const ViewsOnlyPainting&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window as it looks, every widget painted now.
QPixmap WholeWindowPicture(QWidget* window);
