/*
 * Defines the module-wide pointers, both null until some code sets them.
 */
#include "shell/Globals.h"

CHostApp* g_pApp = nullptr;
CTULOView* g_pView = nullptr;
