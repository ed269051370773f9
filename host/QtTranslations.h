// Qt's own dialogs (file, folder, print, message box buttons) in the host's
// language: Qt's translations of its base libraries, loaded for Chinese.
#pragma once

// Call after the QApplication exists, again whenever the language changes.
void UseQtTranslations(bool english);
