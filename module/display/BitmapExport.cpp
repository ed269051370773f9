#include "display/TULOView.h"

void CTULOView::OnCopyBitmap() {}

void CTULOView::OnSaveBitmap() {}

