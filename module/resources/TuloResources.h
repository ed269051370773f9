// The module's resources: menus, the control panel's dialog template and
// the document-type icons, found by the framework through the module handle.
#pragma once

#include "afx/doc.h"

// Exported so that the framework finds the table of a loaded module.
AFX_EXPORT const ResourceTable* AfxModuleResources();
