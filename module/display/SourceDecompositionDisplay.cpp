#include "display/TULOView.h"

void CTULOView::DrawSourceDecomposition(CDC*) {}

