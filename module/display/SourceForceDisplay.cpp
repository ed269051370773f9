#include "display/TULOView.h"

void CTULOView::DrawSourceForce(CDC*) {}

