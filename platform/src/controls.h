// Layer-internal: the widgets of dialog controls.
#pragma once

#include <QFrame>
#include <QString>

// A Windows static text: "\r\n" breaks the line, "\t" moves to the next
// tab stop (every 8 average character widths); words wrap at the right
// edge. Its text lives in the "afxtext" property, which CWnd sets.
class StaticTextWidget : public QFrame {
public:
    StaticTextWidget(const QString& text, bool centered, QWidget* parent);
    QString text() const;
    // The text as it is laid out: line breaks as '\n', tabs kept.
    static QString displayText(const QString& text);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_centered;
};
