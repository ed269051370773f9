// Loading of the FRFs of every flagged (path, response) pair. The first
// usable file fixes the frequency grid, and with it every FRF and result
// array is allocated.
#include "data/TextFileContents.h"
#include "data/MeasurementText.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/TULOFORM.h"

#include <algorithm>
#include <cmath>

namespace {

const char* Choose(bool english, const char* chinese, const char* englishText)
{
    return english ? englishText : chinese;
}

void ShowFileMessage(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    AfxMessageBox(text, MB_OK);
}

// Whether a header can fix the grid; shows what is wrong when it cannot.
bool IsUsableFirstHeader(bool english, const CString& path, const FrfHeader& header)
{
    if (GridOf(header) && std::isfinite(header.dUpperFreq) && header.dUpperFreq > 0)
        return true;
    ShowFileMessage(Choose(english, "频响函数文件 %s 的频率范围无效, 此频响函数不调入",
                           "FRF file %s: the frequency range is not usable; the FRF is not loaded"),
                    path);
    return false;
}

// All or nothing: after a failed allocation no FRF or result array is left,
// so that nothing later meets half a workspace.
bool AllocateFrfAndResults(CTULOView& v, double dUpperFreq)
{
    const int R = std::clamp(v.m_nResponseItems, 0, kMaxResponses);
    const int P = std::clamp(v.m_pApp->m_nPathCount, 0, kMaxPaths);
    const int L = v.m_nLines;
    bool ok = (v.m_ppResponsePower = v.AllocRows(R, L)) && (v.m_ppTotalPower = v.AllocRows(R, L)) &&
              (v.m_ppTotalRe = v.AllocRows(R, L)) && (v.m_ppTotalIm = v.AllocRows(R, L)) &&
              (v.m_ppForcePower = v.AllocRows(P, L));
    if (ok && 2.0 * dUpperFreq != v.m_dSampleFreq)
        AfxMessageBox(v.m_pApp->m_bEnglish ? "Response wave sampling frequency is not in accordance with FRF"
                                         : "响应波形的采样频率和频响函数的频率不一致",
                      MB_OK);
    ok = ok && (v.m_ppEigenValue = v.AllocRows(P, L));
    for (int p = 0; ok && p < P; ++p)
        ok = (v.m_pppEigVecRe[p] = v.AllocRows(P, L)) && (v.m_pppEigVecIm[p] = v.AllocRows(P, L)) &&
             (v.m_pppFrfRe[p] = v.AllocRows(R, L)) && (v.m_pppFrfIm[p] = v.AllocRows(R, L)) &&
             (v.m_pppContribRe[p] = v.AllocRows(R, L)) && (v.m_pppContribIm[p] = v.AllocRows(R, L)) &&
             (v.m_pppContribPower[p] = v.AllocRows(R, L)) && (v.m_pppCompContribRe[p] = v.AllocRows(R, L)) &&
             (v.m_pppCompContribIm[p] = v.AllocRows(R, L)) && (v.m_pppCompContribPower[p] = v.AllocRows(R, L));
    if (!ok)
        v.ReleaseFrfAndResults();
    return ok;
}

} // namespace

void CTULOView::LoadFrfs()
{
    CTULOFORM* form = GetForm();
    if (!form || !m_pApp)
        return;
    ReleaseFrfAndResults();
    const bool english = m_pApp->m_bEnglish != 0;
    const int R = std::clamp(m_nResponseItems, 0, kMaxResponses);
    const int P = std::clamp(m_pApp->m_nPathCount, 0, kMaxPaths);
    form->SetDlgItemText(IDC_STATUS, Choose(english, "调入频响函数", "Load FRF"));
    form->m_progress.SetRange(1, static_cast<short>(P * R));

    for (int r = 0; r < R; ++r) {
        const int number = LeadingInteger(form->m_comboResponse.GetLBText(r).GetString());
        for (int p = 0; p < P; ++p) {
            if (!m_pApp->m_bFrfFlag[p][r])
                continue;
            form->m_progress.SetPos(r * P + p);
            CString path;
            path.Format("%s/%s%s#%d_%d.frf", m_pApp->m_strDataPath.GetString(), m_pApp->m_strTestName.GetString(),
                        m_pApp->m_strTestNo.GetString(), number, p + 1);
            const TextFileContents file(path);
            if (!file.IsOpen()) {
                ShowFileMessage(Choose(english, "找不到文件 %s", "Can't find file %s"), path);
                continue;
            }
            TextScanner scan(file.Text());
            const std::optional<FrfHeader> header = ScanFrfHeader(scan);
            if (!header) {
                ShowFileMessage(Choose(english, "频响函数文件 %s 的文件头格式不对, 此频响函数不调入",
                                       "FRF file %s: the header does not match the format; the FRF is not loaded"),
                                path);
                continue;
            }
            if (header->nNegativeBlocks >= 0) {
                CString text;
                text.Format(Choose(english, "频响函数文件 %s 的块数 %d 不是负数, 此频响函数不调入",
                                   "FRF file %s: block count %d is not negative; the FRF is not loaded"),
                            path.GetString(), header->nNegativeBlocks);
                AfxMessageBox(text, MB_OK);
                continue;
            }
            if (!m_ppResponsePower) {
                if (!IsUsableFirstHeader(english, path, *header))
                    continue;
                const FrfGrid grid = *GridOf(*header);
                m_nLines = grid.nLines;
                m_nCursor = grid.nCursor;
                m_dLineSpacing = grid.dLineSpacing;
                if (!AllocateFrfAndResults(*this, header->dUpperFreq)) {
                    m_nLines = 0;
                    m_nCursor = 0;
                    m_dLineSpacing = 0.0;
                    Invalidate(FALSE);
                    return;
                }
            }

            double* re = m_pppFrfRe[p][r];
            double* im = m_pppFrfIm[p][r];
            const FrfBody body = ScanFrfBody(scan, m_nLines, re, im, p == 0 || r == 0);
            if (!body.bAllFinite) {
                std::fill(re, re + m_nLines, 0.0);
                std::fill(im, im + m_nLines, 0.0);
                ShowFileMessage(Choose(english, "频响函数文件 %s 中有非有限数值, 此频响函数不调入",
                                       "FRF file %s holds values that are not finite numbers; the FRF is not loaded"),
                                path);
                continue;
            }
            if (r == 0 && body.nUnitTokens >= 1)
                m_strPathUnit[p] = body.strUnit[0].c_str();
            if (p == 0 && body.nUnitTokens >= 2)
                m_strResponseUnit[r] = body.strUnit[1].c_str();
        }
    }
}
