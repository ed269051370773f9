// The arithmetic of the scales: levels, frequency axis, colour map and
// reading a series at a line. Plain C++, tested without a device context.
#include "display/Scales.h"

#include "display/DeviceCoord.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

} // namespace

// ---- a series at a line -------------------------------------------------------------

double ValueAtLine(const double* row, int k, int X) { return row && k >= 0 && k < X ? row[k] : 0.0; }

double LineFrequency(int k, double fs, int X) { return X > 1 ? k * fs / (2.0 * (X - 1)) : 0.0; }

// ---- levels -------------------------------------------------------------------------

double ComputeLevelFloor(double M)
{
    if (!(M > 0.0) || !std::isfinite(M))
        return kZeroRangeFloorDb;
    const double lo = 10.0 * std::ceil(std::log10(M) - 7.5);
    // ceil of -0.5 .. 0 is -0, which the range label would print as "-0dB".
    return lo == 0.0 ? 0.0 : lo;
}

double ReadoutLevel(double power) { return power > 0.0 ? 10.0 * std::log10(power) : -HUGE_VAL; }

std::string FormatLevelRange(double lo) { return Printf("%.0fdB to %.0fdB", lo, lo + kLevelRangeDb); }

int LevelY(double v, double lo, int base, double K)
{
    if (!(v > 0.0))
        return base;
    const double d = 10.0 * std::log10(v) - lo;
    if (!(d > 0.0))
        return base;
    // An infinite value (a computation that blew up) goes far above the panel.
    return DeviceCoord(base - d * K);
}

// In 64 bits: a million lines on a wide panel overflow an int product.
int CurveX(int L, int R, int k, int X)
{
    return X > 0 ? L + static_cast<int>(static_cast<long long>(R - L) * k / X) : L;
}

int LevelTickY(int top, int bottom, int i) { return top + (bottom - top) * i / 8; }

// ---- level axis ----------------------------------------------------------------------

std::vector<LevelTick> LevelAxisTicks(double lo, int top, int bottom, int minSpacing)
{
    std::vector<LevelTick> ticks;
    const double spacing = (bottom - top) / 8.0;
    if (!(spacing > 0.0))
        return ticks;
    const int every = std::max(1, static_cast<int>(std::ceil(minSpacing / spacing)));
    for (int i = 1; i <= 7; i += every) {
        LevelTick tick;
        tick.db = lo + kLevelRangeDb - 10.0 * i;
        tick.y = LevelTickY(top, bottom, i);
        tick.text = FormatLevelTick(tick.db);
        ticks.push_back(tick);
    }
    return ticks;
}

std::string FormatLevelTick(double db)
{
    const double whole = std::round(db);
    // Rounding -0.4 gives -0, which would print as "-0".
    return Printf("%.0f", whole == 0.0 ? 0.0 : whole);
}

// ---- level map band labels -------------------------------------------------------------

std::vector<int> BandLabelTops(const std::vector<int>& bandBottoms, int bandHeight, int textHeight)
{
    const int n = static_cast<int>(bandBottoms.size());
    std::vector<int> tops(n, kNoBandLabel);
    bool allFit = true;
    for (int i = 1; i < n; ++i)
        allFit = allFit && bandBottoms[i] - bandBottoms[i - 1] >= textHeight;
    if (allFit) {
        for (int i = 0; i < n; ++i)
            tops[i] = bandBottoms[i] - 16;
        return tops;
    }
    // The middle of a band's frame (its bottom less 5 + its height / 2).
    const auto centred = [&](int i) { return bandBottoms[i] - (bandHeight - 5 + textHeight) / 2; };
    tops[0] = centred(0);
    if (n < 2)
        return tops;
    tops[1] = centred(1);
    tops[0] = std::min(tops[0], tops[1] - textHeight);
    int clearFrom = tops[1] + textHeight;
    for (int i = 2; i < n; ++i) {
        if (centred(i) < clearFrom)
            continue;
        tops[i] = centred(i);
        clearFrom = tops[i] + textHeight;
    }
    return tops;
}

// ---- frequency axis -------------------------------------------------------------------

namespace {

// The axis works on values scaled by 10^e so that the range lies in 10 .. 100.
// Scaling by dividing through 10^-e keeps round values (5000 Hz, 2500 Hz)
// exact where multiplying by 0.01 would not.
struct AxisScale {
    int e = 0;
    double Scale(double hz) const { return e >= 0 ? hz * std::pow(10.0, e) : hz / std::pow(10.0, -e); }
    double Unscale(double v) const { return e >= 0 ? v / std::pow(10.0, e) : v * std::pow(10.0, -e); }
};

bool MakeAxisScale(double fLo, double fHi, AxisScale& scale, double& step)
{
    const double range = fHi - fLo;
    if (!(range > 0.0) || !std::isfinite(range))
        return false;
    scale.e = static_cast<int>(std::floor(2.0 - std::log10(range)));
    const double r = scale.Scale(range);
    // A range near the smallest doubles scales to infinity.
    if (!std::isfinite(r))
        return false;
    step = r >= 50 ? 10 : r >= 22 ? 5 : r >= 11 ? 2 : 1;
    return true;
}

constexpr int kMaxFrequencyLabels = 12;

} // namespace

double FrequencyLabelStep(double fLo, double fHi)
{
    AxisScale scale;
    double step = 0;
    return MakeAxisScale(fLo, fHi, scale, step) ? scale.Unscale(step) : 0.0;
}

std::vector<FrequencyLabel> FrequencyAxisLabels(int L, int R, double fLo, double fHi)
{
    std::vector<FrequencyLabel> labels;
    AxisScale scale;
    double step = 0;
    if (!MakeAxisScale(fLo, fHi, scale, step))
        return labels;
    const double lo = scale.Scale(fLo), hi = scale.Scale(fHi), range = scale.Scale(fHi - fLo);
    double start = std::floor(lo / step) * step;
    if (start < lo)
        start += step;
    for (int i = 0; i < kMaxFrequencyLabels; ++i) {
        const double v = start + i * step;
        if (v > hi)
            break;
        FrequencyLabel label;
        label.hz = scale.Unscale(v);
        label.x = DeviceCoord(std::floor(L + (v - lo) * (R - L - 1) / range));
        label.text = FormatFrequencyLabel(label.hz, scale.Unscale(step));
        labels.push_back(label);
    }
    return labels;
}

std::vector<int> FrequencyMinorLineXs(int L, int R, double fLo, double fHi, int count)
{
    std::vector<int> xs;
    AxisScale scale;
    double step = 0;
    if (!MakeAxisScale(fLo, fHi, scale, step))
        return xs;
    const double minor = step == 2 ? step / 2 : step;
    const double lo = scale.Scale(fLo), hi = scale.Scale(fHi), range = scale.Scale(fHi - fLo);
    const double first = std::floor(lo / minor) * minor;
    for (int i = 1; i <= count; ++i) {
        const double v = first + i * minor;
        if (v > hi)
            break;
        xs.push_back(DeviceCoord(std::floor(L + (v - lo) * (R - L - 1) / range)));
    }
    return xs;
}

// Integer parts are printed as whole doubles, not ints: a corrupt file's
// upper frequency may lie beyond an int.
std::string FormatFrequencyLabel(double f, double s)
{
    std::string text;
    const double whole = std::trunc(f);
    if (s < 0.001)
        text = Printf("%.3e", f);
    else if (f >= 1000 && std::fmod(whole, 1000.0) == 0.0)
        text = Printf("%.0fk", std::trunc(f / 1000));
    else if (f >= 1000)
        text = Printf("%.0f", whole);
    else if (f >= 1 && f == whole)
        text = Printf("%.0f", f);
    else if (f >= 1)
        text = Printf("%.2f", f);
    else if (f == 0)
        text = Printf("%d", 0);
    else if (f >= 0.1)
        text = Printf("%.2f", f);
    else if (f >= 0.01)
        text = Printf("%.3f", f);
    else if (f >= 0.001)
        text = Printf("%.4f", f);
    else
        text = Printf("%.2e", f);
    return text;
}

// ---- colour map ------------------------------------------------------------------

LevelColour LevelToColour(double a)
{
    a = a > 0.0 ? std::min(a, 255.0) : 0.0; // NaN as the bottom of the scale
    auto t = [](double v) { return static_cast<int>(v); };
    if (a < 16)
        return {0, 0, t(128 + 127 * a / 16)};
    if (a < 80)
        return {0, t(255 * (a - 16) / 64), 255};
    if (a < 128)
        return {0, 255, t(255 * (128 - a) / 48)};
    if (a < 192)
        return {t(255 * (a - 128) / 64), 255, 0};
    return {255, t(255 * (255 - a) / 64), 0};
}

double ColourLevel(double v, double lo)
{
    if (!(v > 0.0))
        return 0.0;
    return std::clamp((10.0 * std::log10(v) - lo) * 255.0 / kLevelRangeDb, 0.0, 255.0);
}

std::string FormatAmplitudeLabel(double levelDb)
{
    const double A = std::pow(10.0, levelDb / 20.0);
    std::string text;
    if (A >= 1000)
        text = Printf("%.3fk", A / 1000);
    else if (A >= 1)
        text = Printf("%.3f", A);
    else if (A >= 0.001)
        text = Printf("%.3fm", 1000 * A);
    else
        text = Printf("%.3f\u03bc", 1e6 * A);
    return text;
}
