// Unit texts with squared factors: how they split into runs of plain text
// and a raised "2", and their drawing, for every style that labels a unit.
#include "display/UnitText.h"

#include "display/PageScope.h"

#include <algorithm>
#include <string>

namespace {

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A unit written X*X (or ending Z*Z) is rewritten with "))" marking the
// square, which the walk below turns into a superscript 2.
std::string MarkSquaredGroup(const std::string& text)
{
    // The longer ending /Hz) must be tried before the bare bracket: (Pa*Pa/Hz) ends in both, and
    // stripping only the bracket would leave /Hz in B, so the factors would not match.
    std::string suffix;
    for (const char* end : {"/Hz", "/Hz)", ")"})
        if (EndsWith(text, end)) {
            suffix = end;
            break;
        }
    const std::string B = text.substr(0, text.size() - suffix.size());
    const int n = static_cast<int>(B.size());
    const std::size_t star = B.rfind('*');
    const int p = star == std::string::npos ? 0 : static_cast<int>(star) + 1;
    if (p <= 2)
        return text;
    // m and t count the characters before and after the last star. Pa*Pa/Hz leaves B = Pa*Pa with
    // p = 3 and m = t = 2, and becomes (Pa))/Hz.
    const int m = p - 1, t = n - p;
    if (t >= m && B.compare(p, m, B, 0, m) == 0)
        return "(" + B.substr(0, m) + "))" + B.substr(n - (n - 2 * p + 1)) + suffix;
    // Now the part after the star is compared with the end of the part before it: (Pa*Pa) gives t
    // = 2, o = 1 and the result ((Pa))).
    const int o = 2 * p - n - 1;
    if (o >= 0 && B.compare(n - t, t, B, o, t) == 0)
        return B.substr(0, o) + "(" + B.substr(n - t) + "))" + suffix;
    return text;
}

} // namespace

std::vector<UnitTextRun> UnitTextRuns(const CString& text)
{
    const std::string W = MarkSquaredGroup(text.str());
    std::vector<UnitTextRun> runs;
    std::string pending;
    char prev = 0;
    for (std::size_t i = 0; i < W.size(); ++i) {
        const char c = W[i];
        const bool squareMark =
            (i >= 2 && c == 's' && prev == 's' && W[i - 2] == '/') || (i >= 1 && c == ')' && prev == ')');
        if (!squareMark) {
            pending += c;
            prev = c;
            continue;
        }
        if (!pending.empty())
            runs.push_back({CString(pending), false});
        runs.push_back({CString("2"), true});
        pending.clear();
        // With the bracket forgotten, a third one is plain text: ((Pa))) splits into ((Pa), a
        // raised 2 and a closing bracket.
        prev = '2';
    }
    if (!pending.empty())
        runs.push_back({CString(pending), false});
    return runs;
}

void DrawUnitText(CDC* pDC, int x, int y, const CString& text)
{
    const std::vector<UnitTextRun> runs = UnitTextRuns(text);
    const bool plain = std::none_of(runs.begin(), runs.end(), [](const UnitTextRun& r) { return r.superscript; });
    if (plain) {
        pDC->TextOut(x, y, text);
        return;
    }
    // Measured in the current font; a height of 16 gives a superscript of 12. Both are drawn at
    // the same y, so with GDI's default top alignment the smaller digit sits high.
    const int h = pDC->GetTextExtent(text).cy;
    CFont superscript;
    CreateTextFont(superscript, 3 * h / 4);
    for (const UnitTextRun& run : runs) {
        if (run.superscript) {
            // The small font stays selected until the digit's width is measured, then the guard
            // restores the text font.
            CSelectGuard select(*pDC, superscript);
            pDC->TextOut(x, y, run.text);
            x += pDC->GetTextExtent(run.text).cx;
        } else {
            pDC->TextOut(x, y, run.text);
            x += pDC->GetTextExtent(run.text).cx;
        }
    }
}
