// The dialog of "Inversion Settings...": how the forces are identified (the
// method and its parameter) and which responses are held out of the
// identification to validate it.
#pragma once

#include "compute/Inversion.h"

#include <string>
#include <vector>

class QWidget;

struct InversionChoice {
    TpaInversionMethod method = TpaInversionMethod::Exact;
    double parameter = 0.0;    // alpha or tau
    std::vector<bool> heldOut; // [response number - 1]
    bool writeToProject = false;
};

// The inversion a confirmed dialog leaves: its method and parameter, and
// the project's rule of choosing alpha line by line (which the dialog does
// not show) kept while the method and parameter stay as they were; a
// changed method or parameter is a fixed alpha.
TpaInversion InversionAfterDialog(const TpaInversion& before, const InversionChoice& choice);

// responses: the project's response names, response number n at [n - 1].
// Edits choice in place; false (choice untouched) when cancelled.
bool EditInversionSettings(QWidget* parent, bool english, const std::vector<std::string>& responses,
                           InversionChoice& choice);
// Why the parameter text cannot be used for the method, empty when it can;
// value receives the number.
std::string CheckInversionParameter(bool english, TpaInversionMethod method, const std::string& text, double& value);
