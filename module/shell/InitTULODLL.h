// The module's own entry, called by the host once after loading the library.
#pragma once

#include "afx/doc.h"

// Registers the transfer path analysis document type with the host: a new
// template in the host's slot and document manager. m_bEnglish must be set
// before, as it selects the template's menu and icon.
AFX_EXPORT void InitTULODLL();
