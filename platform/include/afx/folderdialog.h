// Asking the user for a folder.
#pragma once

#include "afx/string.h"
#include "afx/types.h"

#include <functional>

class CWnd;

// Shows a folder chooser titled `title` over pParent (null: the main
// window). TRUE with the chosen folder's path in `folder` (no trailing
// separator); FALSE when the user cancels, `folder` then unchanged.
// A name typed into it that does not exist yet is made as a new folder;
// cannotMakeText ("%s" for the path) says so when that fails.
BOOL AfxBrowseForFolder(CWnd* pParent, const char* title, CString& folder, const char* cannotMakeText = nullptr);

// Replaces the chooser (batch runs, tests): the handler gets the title and
// answers as the chooser would. An empty handler restores the chooser.
void AfxSetFolderDialogHandler(std::function<BOOL(const char* title, CString& folder)> handler);
