// Layer-internal: the widgets of dialog controls.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QString>

class QAbstractButton;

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

// A drop-down list that shows a current text too long for its box elided
// in the middle, and drops a list wide enough for its longest entry.
class ElidingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Radio buttons and check boxes of a dialog may widen up to `room` pixels
// (the inside of the group box around them) when their text needs it;
// beyond that the text is elided in the middle and the full text becomes
// the tool tip. The full text stays what the window text reads.
void SetButtonRoom(QAbstractButton* button, int room);
void SetFittedButtonText(QAbstractButton* button, const QString& text);
// The full text of a fitted button (its own text otherwise).
QString FittedButtonText(const QAbstractButton* button);
