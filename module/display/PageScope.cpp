/*
 * Creates a page's font on the heap, then selects it through a guard.
 */
#include "display/PageScope.h"

void CreateTextFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Tahoma");
}

// The heap allocation keeps the font's address unchanged when the scope is moved.
PageScope::PageScope(CDC* pDC, const CRect& page, int fontHeight) : m_page(page), m_font(std::make_unique<CFont>())
{
    CreateTextFont(*m_font, fontHeight);
    m_selected = std::make_unique<CSelectGuard>(pDC, m_font.get());
}
