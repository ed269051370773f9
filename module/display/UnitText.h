// Unit texts as the styles label them: a doubled factor written as the
// factor once with a superscript 2.
#pragma once

#include "afx/gdi.h"
#include "afx/string.h"

#include <string>
#include <vector>

// One piece of a unit text: a run of plain text or a raised "2".
struct UnitTextRun {
    CString text;
    bool superscript = false;
};
// How DrawUnitText writes text: a doubled factor (X*X, or "ss" after "/")
// becomes the factor once with a superscript 2.
std::vector<UnitTextRun> UnitTextRuns(const CString& text);
// Writes text with its top-left corner at (x, y) in the current font and text
// colour, squared factors as a superscript 2 in a font 3/4 the height.
void DrawUnitText(CDC* pDC, int x, int y, const CString& text);

// A unit as one plain text with its squares written "²": m/s*s, m/ss and
// m/s^2 read m/s², m/s*m/s/Hz reads (m/s)²/Hz, Pa*Pa reads Pa².
std::string PlainUnitText(const std::string& unit);
// The square of a unit, the reference of the levels of its powers: Pa²,
// (m/s²)²; empty for a unit that is not set ("", "-", "NONE").
std::string SquaredUnitText(const std::string& unit);
// The caption of a level axis whose powers are in the squares of these
// units: "dB re 1 Pa²" / "dB（基准 1 Pa²）", several units listed once each
// ("dB re 1 N², 1 kN²"), plain "dB" when no unit is known.
CString LevelReferenceText(const std::vector<CString>& units, bool english);
