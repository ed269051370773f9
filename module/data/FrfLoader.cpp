#include "display/TULOView.h"

void CTULOView::LoadFrfs() {}

