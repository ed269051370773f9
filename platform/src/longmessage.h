// A message too long for a message box. QMessageBox wraps lines at half the
// screen's width and grows with its text, so a list of twenty files with
// long names pushes its OK button off the screen; such a text is shown in a
// field of its own that scrolls.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Whether the text is too long for a QMessageBox.
bool IsLongMessage(const QString& text);
// Shows the text, the icon and an OK button; Enter and Escape close it.
void ShowLongMessage(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon);
