// Module-wide references. They name the objects last acted on, not the
// objects of a particular frame: with several analysis documents open, code
// that needs its own frame's panel or view asks the frame (CTULOFRM::FromPane).
#pragma once

class CHostApp;
class CTULOView;

extern CHostApp* g_pApp;   // the host application object
extern CTULOView* g_pView; // analysis view of the frame last acted on
