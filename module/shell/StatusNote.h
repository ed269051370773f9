// The note an output command leaves in the main window's status bar: what
// was written and where, or that it could not be.
#pragma once

// Shows the text of the host's language, both formats taking the same
// printf arguments (a file, a folder, a printer, a count).
void ShowStatusNote(const char* englishFormat, const char* chineseFormat, ...) __attribute__((format(printf, 1, 3)));
