// The note an output command leaves in the main window's status bar: what
// was written and where, or that it could not be.
#pragma once

#include "BilingualText.h"

// Shows the format of the host's language, formatted with the printf
// arguments both languages take (a file, a folder, a printer, a count).
void ShowStatusNote(const BilingualText& format, ...);
// Shows a text that is already in the host's language.
void ShowStatusText(const char* text);
