// What the exports of results write, picked in one place: whether there
// are results, the response number of a list entry, and the power rows of
// every quantity (m_nLines values each). The CSV files and the universal
// file take their values from here.
#pragma once

class CTULOView;

// A computation has run and left every array the exports read.
bool ResultsExist(const CTULOView& view);
// Tells the user that nothing has been computed yet, unless results exist.
bool ResultsExistOrSay(const CTULOView& view);

// The response number the panel's list gives entry r ("3 (Seat)").
int ExportedResponseNumber(const CTULOView& view, int r);

// target_power, total_power of response entry r.
const double* TargetPowerRow(const CTULOView& view, int r);
const double* TotalPowerRow(const CTULOView& view, int r);
// path<p+1>_power, comp<k+1>_power of response entry r.
const double* PathPowerRow(const CTULOView& view, int p, int r);
const double* ComponentPowerRow(const CTULOView& view, int k, int r);
// force<p+1>_power.
const double* ForcePowerRow(const CTULOView& view, int p);
