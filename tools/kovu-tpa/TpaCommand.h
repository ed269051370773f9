// kovu-tpa as a function of its arguments and output streams, so that the
// tests run it in-process; main() only hands over the real streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// The exit status: 0 done (or --help), 1 the computation failed, 2 the
// command line, the project or a data file was refused.
int RunTpaCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
