#include "display/TULOView.h"

void CTULOView::DrawSpectrum(CDC*) {}

