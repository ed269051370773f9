// Runs the batch actions of the command line on the open analysis frame,
// each as the user action it names: picking a combo entry, clicking a
// radio button, typing into an edit and leaving it, pressing arrow keys
// on the view and clicking it, printing from the menu.
#pragma once

#include "CommandLine.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class CMDIFrameWnd;

// Takes a cursor to `line` with the arrow keys of the view: up and down
// move it by 10 lines, right and left by 1. The cursor is read after every
// key; the keys stop at the line, where the cursor stops coming nearer
// (no lines, the first or the last line) or where it cannot be read. Returns the
// number of keys pressed.
int MoveCursorTo(int line, const std::function<std::optional<int>()>& readCursor,
                 const std::function<void(ArrowKey)>& pressKey);

// Adds every line of `lines` (a view's "left_out_inputs", one input a line)
// that `inputs` does not hold yet, in order.
void AddLeftOutInputs(const std::string& lines, std::vector<std::string>& inputs);

// The exit status of a batch run: refused settings first (kExitBadInput),
// then a failed action or output (kExitActionFailed), then inputs the module
// left out (kExitInputsLeftOut); kExitOk only when there was none of these.
int BatchExitStatus(bool settingsRefused, bool actionFailed, bool inputsLeftOut);

// Runs the actions in order and stops at the first that fails (reported
// on err). The panel dump goes to out. Every input the analysis views left
// out is named on err as "kovu: left out: TEXT", once, at the end. Returns
// the exit code.
int RunBatchActions(CMDIFrameWnd& mainFrame, const std::vector<BatchAction>& actions, bool english, std::ostream& out,
                    std::ostream& err);
