// Runs the batch actions of the command line on the open analysis frame,
// each as the user action it names: picking a combo entry, clicking a
// radio button, typing into an edit and leaving it.
#pragma once

#include "CommandLine.h"

#include <iosfwd>
#include <vector>

class CMDIFrameWnd;

// Runs the actions in order and stops at the first that fails (reported
// on err). The panel dump goes to out. Returns the exit code.
int RunBatchActions(CMDIFrameWnd& mainFrame, const std::vector<BatchAction>& actions, bool english,
                    std::ostream& out, std::ostream& err);
