// The powers the exports of results write, picked in one place: the rows
// (m_nLines values each) of every quantity, valid once the view has results
// (CTULOView::HasResults). The CSV files and the universal file take their
// values from here.
#pragma once

class CTULOView;

// target_power, total_power of response entry r.
const double* TargetPowerRow(const CTULOView& view, int r);
const double* TotalPowerRow(const CTULOView& view, int r);
// path<p+1>_power, comp<k+1>_power of response entry r.
const double* PathPowerRow(const CTULOView& view, int p, int r);
const double* ComponentPowerRow(const CTULOView& view, int k, int r);
// force<p+1>_power.
const double* ForcePowerRow(const CTULOView& view, int p);
