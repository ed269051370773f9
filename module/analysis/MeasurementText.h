// The text of the measurement files: the response wave header (.tsp) and
// the FRF file (.frf). Pure functions on text in memory, so that they can be
// tested and timed without files.
#pragma once

#include "analysis/TextScan.h"

#include <optional>
#include <string>
#include <string_view>

// Tokens of the files are read with a width of 99 characters.
constexpr std::size_t kMaxTokenLength = 99;

// The leading fields of a wave header:
//   fs,type,blocks,i,i,multiplier,i,divisor,"unit next
// The unit runs from after the quote to the next white space, with every
// quote removed; the next token is read and not used.
struct WaveHeader {
    double dSampleFreq = 0.0;
    int nDataType = 0;
    int nBlockCount = 0; // samples per wave = 512 x blocks
    double dScaleMultiplier = 0.0;
    double dScaleDivisor = 0.0;
    std::string strUnit;
};

// Nothing when the text does not begin with the fields up to the unit.
std::optional<WaveHeader> ParseWaveHeader(std::string_view text);

// Whether a positive sampling frequency gives a wave of `samples` samples a
// duration the program can hold (a finite number of seconds).
bool SampleFrequencyInRange(double sampleFreq, int samples);

// The first line of an FRF file: "%lf,%lf,%d,%d".
struct FrfHeader {
    double dUpperFreq = 0.0; // f1, half the sampling frequency
    double dUnused = 0.0;
    int nNegativeBlocks = 0; // f3, minus the number of 512-line blocks
    int nUnused = 0;
};

std::optional<FrfHeader> ScanFrfHeader(TextScanner& scanner);

// The frequency grid an FRF header fixes.
struct FrfGrid {
    int nLines = 0;          // L = 1 - 512 f3
    double dLineSpacing = 0; // 2 f1 / (-f3 x 1024)
    int nCursor = 0;         // the middle line, (L - 1) / 2
};

// Nothing unless f3 is negative and L fits an int.
std::optional<FrfGrid> GridOf(const FrfHeader& header);

// Whether f1 of a header whose f3 is negative is a finite positive number.
bool UpperFrequencyPositive(const FrfHeader& header);
// Whether a positive f1 gives a sampling frequency (2 f1) and a line spacing
// the program can hold: finite, and the spacing a normal positive number.
bool UpperFrequencyInRange(const FrfHeader& header);

// What the body of an FRF file gave after its header.
struct FrfBody {
    bool bAllFinite = true;                                // every value read into the two rows is a finite number
    bool bComplete = false;                                // all four blocks held their L values
    std::size_t nNotFiniteOffset = std::string_view::npos; // in the text: the first value not finite
    int nUnitTokens = 0;                                   // how many of the three unit tokens were there
    std::string strUnit[3];                                // force unit, response unit, unused
};

// Reads blocks 1 and 2 (L values each) into re and im, drops blocks 3 and 4,
// then, if readUnits, the unit line "%s  %s  %s". Values are taken in
// order whatever the line breaks; reading stops at the first text that is
// no number, and the values not read keep what the rows held.
FrfBody ScanFrfBody(TextScanner& scanner, int lines, double* re, double* im, bool readUnits);
