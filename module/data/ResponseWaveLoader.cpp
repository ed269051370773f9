#include "display/TULOView.h"

void CTULOView::LoadResponseWaves() {}

