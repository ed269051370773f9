// Where the analysis tells its user what happens: the messages of the
// engine's notifier (shown at once, or kept to be shown later, as the
// implementation decides) and the status line. The window side shows them
// in the panel and message boxes; a headless caller writes them out.
#pragma once

#include "compute/Notifier.h"

#include <string>

class AnalysisReporter : public CNotifier {
public:
    // What the analysis is doing now; empty when it is done.
    virtual void SetStatus(const std::string& text) = 0;
};
