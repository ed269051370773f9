/*
 * Gives two CTULOView methods empty bodies: calling them changes nothing.
 */
#include "display/TULOView.h"

void CTULOView::ComputeTpa() {}

void CTULOView::OnExportResults() {}

