/*
 * Keeps a device context's settings while a page is drawn and puts them back when the scope ends.
 * DcStateKeeper reads them in its constructor and restores them in its destructor; PageScope owns
 * one and adds the page font. The keeper must exist before the font is selected, or it would
 * remember the page font as the caller's.
 */
#include "display/PageScope.h"

void CreateTextFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Tahoma");
}

DcStateKeeper::DcStateKeeper(CDC* pDC)
    : m_dc(pDC), m_mapMode(pDC->GetMapMode()), m_windowExt(pDC->GetWindowExt()),
      m_viewportExt(pDC->GetViewportExt()), m_windowOrg(pDC->GetWindowOrg()), m_viewportOrg(pDC->GetViewportOrg()),
      m_bkMode(pDC->GetBkMode()), m_bkColour(pDC->GetBkColor()), m_textColour(pDC->GetTextColor()),
      m_textAlign(pDC->GetTextAlign()), m_pen(pDC, pDC->GetCurrentPen()), m_brush(pDC, pDC->GetCurrentBrush()),
      m_font(pDC, pDC->GetCurrentFont())
{}

// The pen, brush and font are not set here: their guards put them back once this body has run.
DcStateKeeper::~DcStateKeeper()
{
    // The mode first: setting it resets the extents, which follow.
    m_dc->SetMapMode(m_mapMode);
    m_dc->SetWindowExt(m_windowExt);
    m_dc->SetViewportExt(m_viewportExt);
    m_dc->SetWindowOrg(m_windowOrg);
    m_dc->SetViewportOrg(m_viewportOrg);
    m_dc->SetBkMode(m_bkMode);
    m_dc->SetBkColor(m_bkColour);
    m_dc->SetTextColor(m_textColour);
    m_dc->SetTextAlign(m_textAlign);
}

PageScope::PageScope(CDC* pDC) : m_dc(pDC), m_kept(std::make_unique<DcStateKeeper>(pDC)) {}

// Delegating first captures the state before StartPage changes the font.
PageScope::PageScope(CDC* pDC, const CRect& page, int fontHeight) : PageScope(pDC) { StartPage(page, fontHeight); }

void PageScope::StartPage(const CRect& page, int fontHeight)
{
    m_page = page;
    m_font = std::make_unique<CFont>();
    CreateTextFont(*m_font, fontHeight);
    m_selected = std::make_unique<CSelectGuard>(m_dc, m_font.get());
}
