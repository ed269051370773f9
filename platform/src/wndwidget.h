// Layer-internal: the widgets behind CWnd and the glue between Qt events and
// window messages.
#pragma once

#include "afx/wnd.h"

#include <QWidget>

// A plain window: paint, mouse, key, size and focus events become messages
// of its CWnd.
class CWndWidgetBridge : public QWidget {
public:
    explicit CWndWidgetBridge(QWidget* parent) : QWidget(parent) {}
    static void InstallSizeForwarding(CWnd* owner, QWidget* widget);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    CWnd* owner() const { return CWnd::FromWidget(this); }
};

// The Windows virtual key of a Qt key (0 when there is none).
UINT AfxVirtualKeyFromQt(int qtKey);
