// The note an output command leaves in the main window's status bar: what
// was written and where, or that it could not be.
#pragma once

// Shows the text of the host's language; %s takes `what` (a file, a
// folder, a printer).
void ShowStatusNote(const char* englishFormat, const char* chineseFormat, const char* what);
