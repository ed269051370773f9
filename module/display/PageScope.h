// The drawing state of one page: its rectangle and its text font, selected
// into the device context for as long as the scope lives. Every page set-up
// (CTULOView::SetUpPage) hands one out, so a style never restores a font
// by hand: when the scope ends, the context's previous font is back.
#pragma once

#include "afx/gdi.h"

#include <memory>

// The face every text of a page is written in, at a height in logical
// units: the one place the page font (and the unit text's smaller raised
// "2") is made.
void CreateTextFont(CFont& font, int height);

class PageScope {
public:
    PageScope(CDC* pDC, const CRect& page, int fontHeight);
    PageScope(PageScope&&) = default;
    PageScope& operator=(PageScope&&) = delete;

    // The page rectangle of the set-up.
    const CRect& Page() const { return m_page; }

private:
    CRect m_page;
    // Declared before the guard: the font outlives its selection.
    std::unique_ptr<CFont> m_font;
    std::unique_ptr<CSelectGuard> m_selected;
};
