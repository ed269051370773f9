// Messages of the loaders, in the host's language, most of them naming the
// file they are about. A message about one file is gathered into the
// document's inputs (LoadedInputs) and shown with the others once the
// document is loaded; one about the whole load is shown at once.
#pragma once

#include "analysis/AnalysisTexts.h"
#include "analysis/LoadedInputs.h"

#include <string>

// format holds one %s, which becomes path.
std::string FileMessageText(const char* format, const std::string& path);

// The first value of a row whose magnitude the computation's sums could not
// take (see LargestUsableMagnitude); null when there is none.
const double* FindTooLarge(const double* row, int count, int paths);
// "... holds the value V; the largest magnitude the computation can take
// with P paths is LIMIT; ... is not loaded", for a sample file or an FRF file.
std::string TooLargeText(bool english, const std::string& path, double value, int paths, bool frf);

// Why a file could not be opened for reading.
enum class Unopened { kNoFile, kNotRegular, kUnreadable };
Unopened WhyUnopened(const std::string& path);

// "Can't find file %s" / "找不到文件 %s", and on a second line whether there
// is nothing of that name or something that is not a regular file.
std::string CannotFindFileText(bool english, const std::string& path);
// The same as a line of the inputs left out: "PATH: there is no file of
// that name" and the like.
std::string UnopenedLine(bool english, const std::string& path);
// The size of a file in bytes; -1 when it cannot be had.
long long FileSizeOf(const std::string& path);

