// The kovu-uff command line: "info" lists the records of universal files,
// "import" makes a project of them. Exit status 0 done, 1 failed (for info:
// a file or a record in it could not be read whole), 2 bad arguments.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunUffTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
