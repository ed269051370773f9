// The program: command line, project, main window, module, then either
// the user's event loop or the batch actions.
#pragma once

int KovuMain(int argc, char** argv);
