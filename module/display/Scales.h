// The arithmetic behind the display styles' scales, apart from any drawing:
// a series' value at a line, the 80 dB level range and where a level sits,
// the frequency axis's labels and minor lines, the level map's colours and
// the colour bar's labels. Plain C++: no device context, no CString.
#pragma once

#include <string>
#include <vector>

// ---- a series at a line -------------------------------------------------------------

// Row i of an array of rows; null for a missing array (nothing allocated yet).
inline const double* RowOf(double* const* array, int i) { return array ? array[i] : nullptr; }
// Value of line k of a row of X lines; 0 for a missing row or a line outside
// it, so a cursor that has run off the data reads nothing instead of memory.
double ValueAtLine(const double* row, int k, int X);
// Frequency of line k of X lines at sampling frequency fs: k fs / (2 (X - 1)).
double LineFrequency(int k, double fs, int X);

// ---- levels -------------------------------------------------------------------------

// The lower end (dB) of an 80 dB range that shows values up to M:
// 10 * ceil(log10(M) - 7.5). When nothing is positive (M <= 0) the range is
// kZeroRangeFloorDb .. +80 dB rather than an infinite one, so labels read
// numbers; all such values sit on the baseline anyway.
constexpr double kLevelRangeDb = 80.0;
constexpr double kZeroRangeFloorDb = -80.0;
double ComputeLevelFloor(double M);
// 10 log10 of a power for a readout; a power that is not positive (or not
// a number) reads minus infinity, never nan.
double ReadoutLevel(double power);

// "%.0fdB to %.0fdB" of lo and lo + 80.
std::string FormatLevelRange(double lo);

// Where value v sits in a panel whose bottom is `base`, at K units per dB
// over the floor lo: base - d*K (truncated) for d = 10 log10 v - lo when v > 0
// and d > 0, otherwise base. There is no clamp at the top.
int LevelY(double v, double lo, int base, double K);

// x of line k of X lines in a curve panel from L to R: L + (R - L) k / X.
int CurveX(int L, int R, int k, int X);

// y of level tick i (1 .. 7, one every 10 dB of the range) between top and
// bottom: top + (bottom - top) i / 8.
int LevelTickY(int top, int bottom, int i);

// ---- level axis ----------------------------------------------------------------------

// One value of a level axis: the level of a grid line, its y and its text.
struct LevelTick {
    double db = 0.0;
    int y = 0;
    std::string text;
};
// The values of the seven level grid lines of a panel from top to bottom
// whose 80 dB range starts at lo: line i (1 .. 7, at LevelTickY) stands for
// lo + 80 - 10 i dB. Where the lines lie closer than minSpacing (the height
// of a text), only every k-th is kept, from line 1, so no two overlap.
std::vector<LevelTick> LevelAxisTicks(double lo, int top, int bottom, int minSpacing);
// A tick's text: the level as a whole number ("-30", "0", "10").
std::string FormatLevelTick(double db);

// ---- level map band labels -------------------------------------------------------------

constexpr int kNoBandLabel = -1;
// The tops of the level map's band labels, kNoBandLabel for a band left
// unnamed. Band i ends at bandBottoms[i], all bands bandHeight high, the
// labels textHeight high. While every label fits, each sits 16 units above
// its band's bottom. Otherwise the labels are centred on their bands, the
// target's (band 0) moved up clear of the total sum's (band 1), and the
// paths' bands are named in turn where the label clears the one above it:
// every k-th band, no two labels overlapping.
std::vector<int> BandLabelTops(const std::vector<int>& bandBottoms, int bandHeight, int textHeight);

// ---- frequency axis -------------------------------------------------------------------

// One axis label: its frequency, the x of its value and its text.
struct FrequencyLabel {
    double hz = 0.0;
    int x = 0;
    std::string text;
};

// The label step in Hz for fLo .. fHi (0 for an empty or unusable range).
double FrequencyLabelStep(double fLo, double fHi);
// At most 12 labels over L .. R; none for an empty or unusable range.
std::vector<FrequencyLabel> FrequencyAxisLabels(int L, int R, double fLo, double fHi);
// x of the minor lines i = 1 .. count, before leaving out L and R - 1.
std::vector<int> FrequencyMinorLineXs(int L, int R, double fLo, double fHi, int count);
// Text of one label for frequency f with step s, both in Hz.
std::string FormatFrequencyLabel(double f, double s);

// ---- colour map ----------------------------------------------------------------------

struct LevelColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// Dark blue -> blue -> cyan -> green -> yellow -> red over levels 0 .. 255;
// levels outside are clamped.
LevelColour LevelToColour(double a);
// The colour level of value v in a map whose range starts at lo dB:
// (10 log10 v - lo) * 255 / 80, clamped to 0 .. 255; 0 for v <= 0.
double ColourLevel(double v, double lo);

// The colour bar's amplitude label of level dB: 20 log10 of an amplitude with
// k, plain, m or μ suffix and three decimals.
std::string FormatAmplitudeLabel(double levelDb);
