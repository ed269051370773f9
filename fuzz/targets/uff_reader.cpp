// The universal file reader (datasets 58 and 58b, other blocks skipped).
#include "FuzzInput.h"

#include "uff/Uff.h"

// Whatever the bytes were, the lists of the result must agree: one recordIndex entry per record,
// each pointing inside listing. A file without records passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInputFile(data, size, ".uff");
    const uff::FileContents contents = uff::ReadFile(path);
    if (contents.records.size() != contents.recordIndex.size())
        __builtin_trap();
    for (std::size_t i = 0; i < contents.records.size(); ++i)
        if (contents.recordIndex[i] >= contents.listing.size())
            __builtin_trap();
    return 0;
}
