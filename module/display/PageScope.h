// The drawing state of one page: its rectangle and its text font, selected
// into the device context for as long as the scope lives. Every page set-up
// (CTULOView::SetUpPage) hands one out, so a style never restores a setting
// by hand: when the scope ends, the context is as the page found it.
#pragma once

#include "afx/gdi.h"

#include <memory>

// The face every text of a page is written in, at a height in logical
// units: the one place the page font (and the unit text's smaller raised
// "2") is made.
void CreateTextFont(CFont& font, int height);

// The device-context settings a page may change — mapping mode, extents,
// origins, background mode and colour, text colour and alignment, and the
// selected pen, brush and font — read when it is made and put back when it
// goes. The platform DC has no SaveDC/RestoreDC, so each is kept here.
class DcStateKeeper {
public:
    explicit DcStateKeeper(CDC* pDC);
    ~DcStateKeeper();
    DcStateKeeper(const DcStateKeeper&) = delete;
    DcStateKeeper& operator=(const DcStateKeeper&) = delete;

private:
    CDC* m_dc;
    int m_mapMode;
    CSize m_windowExt;
    CSize m_viewportExt;
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    int m_bkMode;
    COLORREF m_bkColour;
    COLORREF m_textColour;
    UINT m_textAlign;
    // Each reselects the object in force and selects it back at the end.
    CSelectGuard m_pen;
    CSelectGuard m_brush;
    CSelectGuard m_font;
};

class PageScope {
public:
    // Keeps the context's state from here on; StartPage gives the page.
    explicit PageScope(CDC* pDC);
    PageScope(CDC* pDC, const CRect& page, int fontHeight);
    PageScope(PageScope&&) = default;
    PageScope& operator=(PageScope&&) = delete;

    // Takes the page rectangle and selects the page font of that height.
    void StartPage(const CRect& page, int fontHeight);

    // The page rectangle of the set-up.
    const CRect& Page() const { return m_page; }

private:
    CDC* m_dc;
    // Declared first: the context's state is put back last, after the font.
    std::unique_ptr<DcStateKeeper> m_kept;
    CRect m_page;
    // Declared before the guard: the font outlives its selection.
    std::unique_ptr<CFont> m_font;
    std::unique_ptr<CSelectGuard> m_selected;
};
