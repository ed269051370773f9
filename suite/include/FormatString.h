// printf into a std::string, for code that has no CString.
#pragma once

#include <string>

std::string FormatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
