// The dialog of the View menu's "graph colours": nine swatches, each
// opening a colour chooser, and the paths' palette.
#pragma once

#include "ProjectFile.h"

class QWidget;

// Edits the colours in place; false (colours untouched) when cancelled.
// With saveAsDefaults the dialog offers to keep the colours in the project
// file too, and tells there whether the user asked for it.
bool EditGraphColors(QWidget* parent, bool english, GraphColors& colors, PathColors& pathColors,
                     bool* saveAsDefaults = nullptr);
