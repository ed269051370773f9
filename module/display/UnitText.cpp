// Unit texts with squared factors: how they split into runs of plain text
// and a raised "2", and their drawing, for every style that labels a unit.
#include "display/UnitText.h"

#include "display/DisplayTexts.h"
#include "display/PageScope.h"

#include <algorithm>
#include <string>

namespace {

bool EndsWith(const std::string& s, const std::string& end)
{
    // The size test has to come first: with the longer string as end, the unsigned subtraction
    // would wrap round.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A unit written X*X (or ending Z*Z) is rewritten with "))" marking the
// square, which the walk below turns into a superscript 2.
std::string MarkSquaredGroup(const std::string& text)
{
    std::string suffix;
    // "/Hz)" has to be tried before ")", or only the bracket would come off and "/Hz" would stay
    // in the body searched for equal factors.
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
    // First case, the whole left side repeated right after the star: "Pa*Pa" has p 3, m 2 and t 2
    // and becomes "(Pa))". The last substr starts at 2 * p - 1, just past the second copy, so what
    // follows it is kept.
    const int m = p - 1, t = n - p;
    if (t >= m && B.compare(p, m, B, 0, m) == 0)
        return "(" + B.substr(0, m) + "))" + B.substr(n - (n - 2 * p + 1)) + suffix;
    // Second case, the right side repeats only the end of the left: "m/s*s" has p 4, t 1 and o 2,
    // the "s" at index 2 matches, and the result is "m/(s))". A negative o means the right side is
    // the longer one.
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
        // The second character of the pair is dropped, as the first is already in pending: "m/ss"
        // gives "m/s" and a raised 2.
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
        // With prev no longer a bracket, a third one stays text: "(m/s*s)" is marked as "(m/(s)))"
        // and splits into "(m/(s)", the raised 2 and ")".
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
    // Measured in the caller's font, before the smaller one is selected; a height of 16 gives a
    // superscript of 12. Both are drawn at the same y, so the smaller 2 looks raised.
    const int h = pDC->GetTextExtent(text).cy;
    CFont superscript;
    CreateTextFont(superscript, 3 * h / 4);
    for (const UnitTextRun& run : runs) {
        if (run.superscript) {
            // Selected for this block only, so the 2 is measured in its own font and the next
            // plain run uses the caller's again.
            CSelectGuard select(*pDC, superscript);
            pDC->TextOut(x, y, run.text);
            x += pDC->GetTextExtent(run.text).cx;
        } else {
            pDC->TextOut(x, y, run.text);
            x += pDC->GetTextExtent(run.text).cx;
        }
    }
}

namespace {

// IsSingleFactor compares bytes and relies on this being stored as UTF-8, C2 B2.
constexpr const char* kSquare = "\u00b2";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again. An empty
    // from would match endlessly.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One factor (Pa, N, kN, μPa) that a square needs no parentheses around:
// letters only, no operator, exponent or superscript.
bool IsSingleFactor(const std::string& unit)
{
    if (unit.empty())
        return false;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        // Bytes from 0x80 up pass unless they form one of the signs below, which lets "μPa"
        // through, while "m/s" fails on its slash.
        const auto c = static_cast<unsigned char>(unit[i]);
        if (c < 0x80 && !IsAsciiLetter(unit[i]))
            return false;
        // U+00B2, U+00B3 (superscripts) and U+00B7 (middle dot) start with 0xC2.
        if (c == 0xC2 && i + 1 < unit.size()) {
            const auto next = static_cast<unsigned char>(unit[i + 1]);
            if (next == 0xB2 || next == 0xB3 || next == 0xB7)
                return false;
        }
    }
    return true;
}

// "(s)²" of a single factor reads "s²".
std::string DropParenthesesOfSquaredFactors(std::string text)
{
    const std::string closing = std::string(")") + kSquare;
    for (std::size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
        const std::size_t close = text.find(closing, open + 1);
        if (close == std::string::npos)
            break;
        // In "(m/(s)²)" the outer bracket pairs with the same closing and yields "m/(s", which is
        // refused; the next round finds "s" and leaves "(m/s²)".
        const std::string inside = text.substr(open + 1, close - open - 1);
        if (IsSingleFactor(inside))
            text.replace(open, close - open + 1, inside);
    }
    return text;
}

bool IsUnsetUnit(const std::string& unit) { return unit.empty() || unit == "-" || unit == "NONE"; }

} // namespace

std::string PlainUnitText(const std::string& unit)
{
    std::string text;
    for (const UnitTextRun& run : UnitTextRuns(CString(unit)))
        text += run.superscript ? std::string(kSquare) : run.text.str();
    // Powers are replaced before the parentheses are dropped, so "(s)^2" also ends as "s²".
    ReplaceAll(text, "^2", kSquare);
    ReplaceAll(text, "^3", "\u00b3");
    return DropParenthesesOfSquaredFactors(text);
}

std::string SquaredUnitText(const std::string& unit)
{
    if (IsUnsetUnit(unit))
        return {};
    // Other spellings are unified first; "m/s*s" becomes "m/s²", which is no single factor and so
    // gives "(m/s²)²".
    const std::string plain = PlainUnitText(unit);
    return (IsSingleFactor(plain) ? plain : "(" + plain + ")") + kSquare;
}

CString LevelReferenceText(const std::vector<CString>& units, bool english)
{
    std::vector<std::string> squares;
    for (const CString& unit : units) {
        // Compared as finished squares, so "m/ss" and "m/s^2" are listed once, in order of first
        // appearance.
        const std::string square = SquaredUnitText(unit.str());
        if (!square.empty() && std::find(squares.begin(), squares.end(), square) == squares.end())
            squares.push_back(square);
    }
    if (squares.empty())
        return CString("dB");
    std::string references;
    for (const std::string& square : squares)
        references += (references.empty() ? "1 " : ", 1 ") + square;
    CString text;
    text.Format(DisplayTexts::kLevelReference.In(english), references.c_str());
    return text;
}
