// The wave header (.tsp) parser.
#include "FuzzInput.h"

#include "analysis/MeasurementText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<WaveHeader> header = ParseWaveHeader(InputText(data, size));
    if (header && header->strUnit.size() > kMaxTokenLength)
        __builtin_trap(); // the unit is read with a width of 99
    return 0;
}
