/*
 * Parses the headers and the FRF body from text in memory and derives the frequency grid. An FRF
 * file is read in steps on one scanner: ScanFrfHeader leaves it after the four header fields,
 * GridOf turns the header into a line count, and ScanFrfBody goes on from there with that count.
 * The range checks are separate calls, so a header can parse and still be refused by them.
 */
#include "analysis/MeasurementText.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<WaveHeader> ParseWaveHeader(std::string_view text)
{
    TextScanner scan(text);
    WaveHeader header;
    int unused = 0;
    // The && chain stops at the first field that does not match. The scanned fields must stay in
    // file order, and the unused integers must be read to reach those behind them.
    const bool fieldsRead = scan.ScanDouble(header.dSampleFreq) && scan.ScanLiteral(',') &&
                            scan.ScanInt(header.nDataType) && scan.ScanLiteral(',') &&
                            scan.ScanInt(header.nBlockCount) && scan.ScanLiteral(',') && scan.ScanInt(unused) &&
                            scan.ScanLiteral(',') && scan.ScanInt(unused) && scan.ScanLiteral(',') &&
                            scan.ScanDouble(header.dScaleMultiplier) && scan.ScanLiteral(',') && scan.ScanInt(unused) &&
                            scan.ScanLiteral(',') && scan.ScanDouble(header.dScaleDivisor) && scan.ScanLiteral(',') &&
                            scan.ScanLiteral('"') && scan.ScanToken(header.strUnit, kMaxTokenLength);
    if (!fieldsRead)
        return std::nullopt;
    std::erase(header.strUnit, '"');
    std::string next;
    scan.ScanToken(next, kMaxTokenLength); // read and not used; it may be missing
    return header;
}

// A frequency so small that the quotient overflows to infinity gives false; the sign is not tested
// here.
bool SampleFrequencyInRange(double sampleFreq, int samples) { return std::isfinite(samples / sampleFreq); }

std::optional<FrfHeader> ScanFrfHeader(TextScanner& scan)
{
    FrfHeader header;
    if (scan.ScanDouble(header.dUpperFreq) && scan.ScanLiteral(',') && scan.ScanDouble(header.dUnused) &&
        scan.ScanLiteral(',') && scan.ScanInt(header.nNegativeBlocks) && scan.ScanLiteral(',') &&
        scan.ScanInt(header.nUnused))
        return header;
    return std::nullopt;
}

std::optional<FrfGrid> GridOf(const FrfHeader& header)
{
    // L - 1 = -512 f3 must leave room for L in an int.
    constexpr int kMostBlocks = (std::numeric_limits<int>::max() - 1) / 512;
    const int f3 = header.nNegativeBlocks;
    if (f3 >= 0 || f3 < -kMostBlocks)
        return std::nullopt;
    FrfGrid grid;
    grid.nLines = 1 - 512 * f3;
    grid.dLineSpacing = 2.0 * header.dUpperFreq / (-f3 * 1024.0);
    grid.nCursor = (grid.nLines - 1) / 2;
    return grid;
}

bool UpperFrequencyPositive(const FrfHeader& header)
{
    return std::isfinite(header.dUpperFreq) && header.dUpperFreq > 0;
}

bool UpperFrequencyInRange(const FrfHeader& header)
{
    // Without a grid there is no spacing to judge, so only the doubled frequency is tested. A
    // spacing that underflows to zero or a subnormal number is refused.
    const std::optional<FrfGrid> grid = GridOf(header);
    return std::isfinite(2.0 * header.dUpperFreq) && (!grid || std::isnormal(grid->dLineSpacing));
}

namespace {

// Reads up to count values into row (null: read and drop). False once the
// text holds no more numbers.
bool ScanValues(TextScanner& scan, int count, double* row, FrfBody& body)
{
    double value = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!scan.ScanDouble(value))
            return false;
        if (row) {
            row[i] = value;
            // The flag also guards the offset: once it is false, later values leave the offset of
            // the first one alone. The value itself is still stored.
            if (body.bAllFinite && !std::isfinite(value)) {
                body.bAllFinite = false;
                body.nNotFiniteOffset = scan.Offset();
            }
        }
    }
    return true;
}

} // namespace

FrfBody ScanFrfBody(TextScanner& scan, int lines, double* re, double* im, bool readUnits)
{
    FrfBody body;
    const int count = std::max(lines, 0);
    // The order is that of the blocks in the file, and a block that ends early keeps the later
    // ones from being read. Units are then still looked for from where the scan stopped.
    body.bComplete = ScanValues(scan, count, re, body) && ScanValues(scan, count, im, body) &&
                     ScanValues(scan, count, nullptr, body) && ScanValues(scan, count, nullptr, body);
    if (readUnits)
        while (body.nUnitTokens < 3 && scan.ScanToken(body.strUnit[body.nUnitTokens], kMaxTokenLength))
            ++body.nUnitTokens;
    return body;
}
