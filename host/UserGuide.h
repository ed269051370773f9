// Help Topics: the user guide, the user's part of the README, built into the
// program and shown in a window of its own.
#pragma once

#include <QString>

class QWidget;

// The guide as Markdown: the README up to its developers' part.
QString UserGuideMarkdown();
// Shows the guide in a dialog titled in the host's language, until closed.
void ShowUserGuide(QWidget* parent, bool english);
