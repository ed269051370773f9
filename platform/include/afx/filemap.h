// Read-only file mapping in the manner of the Win32 calls; the code is the
// suite's plain POSIX one, with the platform's BOOL results.
#pragma once

#include "FileMapping.h"
#include "afx/types.h"
