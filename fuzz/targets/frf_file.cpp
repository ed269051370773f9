// The FRF file (.frf): its header, the grid it fixes and the body read
// into rows of that many lines (capped, as a real grid is by memory).
#include "FuzzInput.h"

#include "analysis/MeasurementText.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TextScanner scan(InputText(data, size));
    const std::optional<FrfHeader> header = ScanFrfHeader(scan);
    if (!header)
        return 0;
    const std::optional<FrfGrid> grid = GridOf(*header);
    const int lines = grid && grid->nLines <= 4097 ? grid->nLines : 513;
    std::vector<double> re(static_cast<std::size_t>(lines)), im(static_cast<std::size_t>(lines));
    const FrfBody body = ScanFrfBody(scan, lines, re.data(), im.data(), true);
    if (body.nUnitTokens < 0 || body.nUnitTokens > 3)
        __builtin_trap();
    return 0;
}
