// Loading of the FRFs of every flagged (path, response) pair. The first
// usable file fixes the frequency grid, and with it every FRF and result
// array is allocated.
#include "data/FileMessages.h"
#include "data/MeasurementText.h"
#include "data/TextFileContents.h"
#include "data/ViewArrays.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/TULOFORM.h"

#include "compute/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whether a header can fix the grid; shows what is wrong when it cannot.
bool IsUsableFirstHeader(bool english, const CString& path, const FrfHeader& header)
{
    if (GridOf(header) && std::isfinite(header.dUpperFreq) && header.dUpperFreq > 0)
        return true;
    ShowFileMessage(DataTexts::kFrfFrequencyRangeUnusable.In(english), path);
    return false;
}

// All or nothing: after a failed allocation no FRF or result array is left,
// so that nothing later meets half a workspace.
bool AllocateFrfAndResults(CTULOView& v, double dUpperFreq)
{
    const TpaExtents extents = ViewExtents(v);
    bool ok = AllocateViewArrays(v, TpaLife::Result, extents);
    if (ok && 2.0 * dUpperFreq != v.m_dSampleFreq)
        AfxMessageBox(DataTexts::kSampleFrequencyDiffersFromFrf.In(v.m_pApp->m_bEnglish), MB_OK);
    ok = ok && AllocateViewArrays(v, TpaLife::Frf, extents);
    if (!ok)
        v.ReleaseFrfAndResults();
    return ok;
}

// One flagged pair and what reading its file gave.
struct FrfPair {
    int p = 0, r = 0;
    short progress = 0; // the progress position of the pair
    CString path;
    enum Outcome { kMissing, kBadHeader, kNotNegative, kRead } outcome = kMissing;
    FrfHeader header;
    FrfBody body;
};

// Opens the file and reads its header.
void ReadFrfHeader(FrfPair& pair, const TextFileContents& file, TextScanner& scan)
{
    if (!file.IsOpen()) {
        pair.outcome = FrfPair::kMissing;
        return;
    }
    const std::optional<FrfHeader> header = ScanFrfHeader(scan);
    if (!header) {
        pair.outcome = FrfPair::kBadHeader;
        return;
    }
    pair.header = *header;
    pair.outcome = header->nNegativeBlocks < 0 ? FrfPair::kRead : FrfPair::kNotNegative;
}

// Shows why a pair's file is not loaded; false when it is.
bool ShowProblem(bool english, const FrfPair& pair)
{
    switch (pair.outcome) {
    case FrfPair::kMissing: ShowCannotFindFile(english, pair.path); return true;
    case FrfPair::kBadHeader: ShowFileMessage(DataTexts::kFrfHeaderBad.In(english), pair.path); return true;
    case FrfPair::kNotNegative: {
        CString text;
        text.Format(DataTexts::kFrfBlockCountNotNegative.In(english), pair.path.GetString(),
                    pair.header.nNegativeBlocks);
        AfxMessageBox(text, MB_OK);
        return true;
    }
    case FrfPair::kRead: return false;
    }
    return false;
}

} // namespace

// The files are read and parsed on all cores once the first usable file has
// fixed the grid; their messages, progress and units are then taken in the
// order of the pairs, as if they had been read one after the other.
void CTULOView::LoadFrfs()
{
    CTULOFORM* form = GetForm();
    if (!form || !m_pApp)
        return;
    ReleaseFrfAndResults();
    const bool english = m_pApp->m_bEnglish != 0;
    const int R = std::clamp(m_nResponseItems, 0, kMaxResponses);
    const int P = std::clamp(m_pApp->m_nPathCount, 0, kMaxPaths);
    form->SetDlgItemText(IDC_STATUS, DataTexts::kLoadFrf.In(english));
    form->m_progress.SetRange(1, static_cast<short>(P * R));

    std::vector<FrfPair> pairs;
    for (int r = 0; r < R; ++r) {
        const int number = ResponseNumberOfEntry(form->m_comboResponse.GetLBText(r).GetString());
        for (int p = 0; p < P; ++p) {
            if (!m_pApp->m_bFrfFlag[p][r])
                continue;
            FrfPair pair;
            pair.p = p;
            pair.r = r;
            pair.progress = static_cast<short>(r * P + p);
            pair.path.Format("%s/%s%s#%d_%d.frf", m_pApp->m_strDataPath.GetString(), m_pApp->m_strTestName.GetString(),
                             m_pApp->m_strTestNo.GetString(), number, p + 1);
            pairs.push_back(std::move(pair));
        }
    }

    // The pairs before the first usable file are read here, in order.
    size_t first = 0;
    for (; first < pairs.size() && !m_ppResponsePower; ++first) {
        FrfPair& pair = pairs[first];
        form->m_progress.SetPos(pair.progress);
        const TextFileContents file(pair.path);
        TextScanner scan(file.Text());
        ReadFrfHeader(pair, file, scan);
        if (ShowProblem(english, pair) || !IsUsableFirstHeader(english, pair.path, pair.header))
            continue;
        const FrfGrid grid = *GridOf(pair.header);
        m_nLines = grid.nLines;
        m_nCursor = grid.nCursor;
        m_dLineSpacing = grid.dLineSpacing;
        if (!AllocateFrfAndResults(*this, pair.header.dUpperFreq)) {
            m_nLines = 0;
            m_nCursor = 0;
            m_dLineSpacing = 0.0;
            Invalidate(FALSE);
            return;
        }
        break;
    }
    if (!m_ppResponsePower)
        return;

    // Every pair from the first usable one on: each reads into its own rows.
    const int lines = m_nLines;
    const int count = static_cast<int>(pairs.size() - first);
    CWorkerPoolLease lease;
    lease.Pool().Run(
        count, 4,
        [&](int item, int) {
            FrfPair& pair = pairs[first + item];
            const TextFileContents file(pair.path);
            TextScanner scan(file.Text());
            ReadFrfHeader(pair, file, scan);
            if (pair.outcome == FrfPair::kRead)
                pair.body = ScanFrfBody(scan, lines, m_pppFrfRe[pair.p][pair.r], m_pppFrfIm[pair.p][pair.r],
                                        pair.p == 0 || pair.r == 0);
        },
        [&](int done) {
            if (done > 0)
                form->m_progress.SetPos(pairs[first + done - 1].progress);
            form->UpdateWindow();
        });

    for (size_t i = first; i < pairs.size(); ++i) {
        const FrfPair& pair = pairs[i];
        form->m_progress.SetPos(pair.progress);
        if (ShowProblem(english, pair))
            continue;
        double* re = m_pppFrfRe[pair.p][pair.r];
        double* im = m_pppFrfIm[pair.p][pair.r];
        if (!pair.body.bAllFinite) {
            std::fill(re, re + lines, 0.0);
            std::fill(im, im + lines, 0.0);
            ShowFileMessage(DataTexts::kFrfNotFinite.In(english), pair.path);
            continue;
        }
        const double* hugeRe = FindTooLarge(re, lines, P);
        const double* hugeIm = FindTooLarge(im, lines, P);
        if (hugeRe || hugeIm) {
            ShowTooLargeMessage(english, pair.path, hugeRe ? *hugeRe : *hugeIm, P, true);
            std::fill(re, re + lines, 0.0);
            std::fill(im, im + lines, 0.0);
            continue;
        }
        if (pair.r == 0 && pair.body.nUnitTokens >= 1)
            m_strPathUnit[pair.p] = pair.body.strUnit[0].c_str();
        if (pair.p == 0 && pair.body.nUnitTokens >= 2)
            m_strResponseUnit[pair.r] = pair.body.strUnit[1].c_str();
    }
}
