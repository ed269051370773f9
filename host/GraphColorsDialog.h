// The dialog of the View menu's "graph colours": nine swatches, each
// opening a colour chooser.
#pragma once

#include "ProjectFile.h"

class QWidget;

// Edits the colours in place; false (colours untouched) when cancelled.
bool EditGraphColors(QWidget* parent, bool english, GraphColors& colors);
