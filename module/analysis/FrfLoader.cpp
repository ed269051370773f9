// Loading of the FRFs of every flagged (path, response) pair. The first
// usable file whose grid the data back fixes the frequency grid, and with
// it every FRF and result array is allocated.
#include "data/FileMessages.h"
#include "analysis/MeasurementText.h"
#include "analysis/TextFileContents.h"
#include "analysis/ModelArrays.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/TULOFORM.h"

#include "compute/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Whether the grid a first header declares is backed by data, so that the
// arrays it sizes stay in proportion to the inputs: the file can hold its
// four blocks (a value takes two characters at least), or the waves hold a
// frame of it. A short file whose grid the waves back loads what it holds.
bool IsBackedGrid(const FrfGrid& grid, long long fileBytes, const CTULOView& v)
{
    const long long lines = grid.nLines;
    return fileBytes >= 8 * lines - 1 || (v.Model().m_ppWave && 2 * (lines - 1) <= v.Model().m_nSamples);
}

// All or nothing: after a failed allocation no FRF or result array is left,
// so that nothing later meets half a workspace.
bool AllocateFrfAndResults(CTULOView& v, double dUpperFreq)
{
    const TpaExtents extents = ViewExtents(v);
    bool ok = AllocateModelArrays(v.Model(), TpaLife::Result, extents, v.Reporter());
    if (ok && 2.0 * dUpperFreq != v.Model().m_dSampleFreq)
        AfxMessageBox(AnalysisTexts::kSampleFrequencyDiffersFromFrf.In(v.m_pApp->m_bEnglish), MB_OK);
    ok = ok && AllocateModelArrays(v.Model(), TpaLife::Frf, extents, v.Reporter());
    if (!ok)
        v.Model().ReleaseFrfAndResults();
    return ok;
}

// One flagged pair and what reading its file gave.
struct FrfPair {
    int p = 0, r = 0;
    short progress = 0; // the progress position of the pair
    CString path;
    enum Outcome {
        kMissing,
        kBadHeader,
        kNotNegative,
        kFrequencyNotPositive,
        kFrequencyOutOfRange,
        kRead
    } outcome = kMissing;
    FrfHeader header;
    FrfBody body;
    long long fileBytes = 0;
    int notFiniteLine = 0; // of the first value in the rows that is not finite
    std::string message;   // why its file is refused; empty while nothing is wrong
    std::string leftOut;   // the line of the inputs left out; empty while nothing is wrong
};

// Whether the grid of a first header can be had: notes what is wrong when
// its lines do not fit an int.
bool IsUsableFirstHeader(bool english, FrfPair& pair)
{
    if (GridOf(pair.header))
        return true;
    pair.message = FileMessageText(AnalysisTexts::kFrfFrequencyRangeUnusable.In(english), pair.path);
    pair.leftOut =
        FormatString(AnalysisTexts::kLeftOutBlockCount.In(english), pair.path.GetString(), pair.header.nNegativeBlocks);
    return false;
}

// Opens the file and reads its header.
void ReadFrfHeader(FrfPair& pair, const TextFileContents& file, TextScanner& scan)
{
    if (!file.IsOpen()) {
        pair.outcome = FrfPair::kMissing;
        return;
    }
    pair.fileBytes = static_cast<long long>(file.Text().size());
    const std::optional<FrfHeader> header = ScanFrfHeader(scan);
    if (!header) {
        pair.outcome = FrfPair::kBadHeader;
        return;
    }
    pair.header = *header;
    if (header->nNegativeBlocks >= 0)
        pair.outcome = FrfPair::kNotNegative;
    else if (!UpperFrequencyPositive(*header))
        pair.outcome = FrfPair::kFrequencyNotPositive;
    else if (!UpperFrequencyInRange(*header))
        pair.outcome = FrfPair::kFrequencyOutOfRange;
    else
        pair.outcome = FrfPair::kRead;
}

// Notes why a pair's file is not loaded, its message and its line of the
// inputs left out; false when it is loaded.
bool RefuseHeader(bool english, FrfPair& pair)
{
    const char* path = pair.path.GetString();
    const FrfHeader& header = pair.header;
    switch (pair.outcome) {
    case FrfPair::kMissing:
        pair.message = CannotFindFileText(english, pair.path);
        pair.leftOut = UnopenedLine(english, pair.path);
        return true;
    case FrfPair::kBadHeader:
        pair.message = FileMessageText(AnalysisTexts::kFrfHeaderBad.In(english), pair.path);
        pair.leftOut = FormatString(AnalysisTexts::kLeftOutHeaderBad.In(english), path);
        return true;
    case FrfPair::kNotNegative:
        pair.message = FormatString(AnalysisTexts::kFrfBlockCountNotNegative.In(english), path, header.nNegativeBlocks);
        pair.leftOut = FormatString(AnalysisTexts::kLeftOutBlockCount.In(english), path, header.nNegativeBlocks);
        return true;
    case FrfPair::kFrequencyNotPositive:
    case FrfPair::kFrequencyOutOfRange:
        pair.message = pair.outcome == FrfPair::kFrequencyNotPositive
                           ? FileMessageText(AnalysisTexts::kFrfFrequencyRangeUnusable.In(english), pair.path)
                           : FormatString(AnalysisTexts::kFrfUpperFrequencyOutOfRange.In(english), path, header.dUpperFreq);
        pair.leftOut = FormatString(AnalysisTexts::kLeftOutUpperFrequency.In(english), path, header.dUpperFreq);
        return true;
    case FrfPair::kRead: return false;
    }
    return false;
}

// Refuses a body read into the rows that is not finite or too large for the
// computation: its rows go back to zero. A body short of values keeps what
// it held and is only noted. False when the pair is refused.
bool TakeBody(bool english, FrfPair& pair, double* re, double* im, int lines, int paths)
{
    const char* path = pair.path.GetString();
    const auto clear = [&] {
        std::fill(re, re + lines, 0.0);
        std::fill(im, im + lines, 0.0);
    };
    if (!pair.body.bAllFinite) {
        clear();
        pair.message = FileMessageText(AnalysisTexts::kFrfNotFinite.In(english), pair.path);
        pair.leftOut = FormatString(AnalysisTexts::kLeftOutFrfNotFinite.In(english), path, pair.notFiniteLine);
        return false;
    }
    const double* hugeRe = FindTooLarge(re, lines, paths);
    const double* hugeIm = FindTooLarge(im, lines, paths);
    if (hugeRe || hugeIm) {
        const double value = hugeRe ? *hugeRe : *hugeIm;
        pair.message = TooLargeText(english, pair.path, value, paths, true);
        pair.leftOut = FormatString(AnalysisTexts::kLeftOutValueTooLarge.In(english), path, value);
        clear();
        return false;
    }
    if (!pair.body.bComplete)
        pair.leftOut = FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), path);
    return true;
}

// Stands the progress bar at its end when the load is over, however it ends.
class ProgressAtEndWhenDone {
public:
    ProgressAtEndWhenDone(CProgressCtrl& progress, int end) : m_progress(progress), m_end(end) {}
    ProgressAtEndWhenDone(const ProgressAtEndWhenDone&) = delete;
    ProgressAtEndWhenDone& operator=(const ProgressAtEndWhenDone&) = delete;
    ~ProgressAtEndWhenDone() { m_progress.SetPos(m_end); }

private:
    CProgressCtrl& m_progress;
    int m_end;
};

} // namespace

// The files are read and parsed on all cores once the first usable file has
// fixed the grid; their messages, progress and units are then taken in the
// order of the pairs, as if they had been read one after the other. The
// messages about single files are gathered into Model().m_inputs, to be shown with
// the wave loader's once the document is loaded.
void CTULOView::LoadFrfs()
{
    CTULOFORM* form = GetForm();
    if (!form || !m_pApp)
        return;
    Model().ReleaseFrfAndResults();
    Model().m_inputs.leftOutFrfs.clear();
    Model().m_inputs.frfFileMessages.clear();
    const bool english = m_pApp->m_bEnglish != 0;
    const int R = std::clamp(m_nResponseItems, 0, kMaxResponses);
    const int P = std::clamp(m_pApp->m_nPathCount, 0, kMaxPaths);
    form->SetDlgItemText(IDC_STATUS, AnalysisTexts::kLoadFrf.In(english));
    form->m_progress.SetRange(1, static_cast<short>(P * R));
    const ProgressAtEndWhenDone progressAtEnd(form->m_progress, P * R);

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
    const auto recordLeftOut = [&] {
        for (const FrfPair& pair : pairs) {
            if (!pair.leftOut.empty())
                Model().m_inputs.leftOutFrfs.push_back(pair.leftOut);
            if (!pair.message.empty())
                Model().m_inputs.frfFileMessages.push_back(pair.message);
        }
    };

    // The pairs before the first usable file are read here, in order.
    size_t first = 0;
    for (; first < pairs.size() && !Model().m_ppResponsePower; ++first) {
        FrfPair& pair = pairs[first];
        form->m_progress.SetPos(pair.progress);
        const TextFileContents file(pair.path);
        TextScanner scan(file.Text());
        ReadFrfHeader(pair, file, scan);
        if (RefuseHeader(english, pair) || !IsUsableFirstHeader(english, pair))
            continue;
        const FrfGrid grid = *GridOf(pair.header);
        if (!IsBackedGrid(grid, pair.fileBytes, *this)) {
            pair.message = FormatString(AnalysisTexts::kFrfTooShortForItsLines.In(english), pair.path.GetString(),
                                        pair.fileBytes, grid.nLines);
            pair.leftOut = FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), pair.path.GetString());
            continue;
        }
        Model().m_nLines = grid.nLines;
        m_nCursor = grid.nCursor;
        Model().m_dLineSpacing = grid.dLineSpacing;
        if (!AllocateFrfAndResults(*this, pair.header.dUpperFreq)) {
            Model().m_nLines = 0;
            m_nCursor = 0;
            Model().m_dLineSpacing = 0.0;
            for (size_t i = first; i < pairs.size(); ++i)
                pairs[i].leftOut = FormatString(AnalysisTexts::kLeftOutNoMemory.In(english), pairs[i].path.GetString());
            recordLeftOut();
            Invalidate(FALSE);
            return;
        }
        break;
    }
    if (!Model().m_ppResponsePower) {
        recordLeftOut();
        return;
    }

    // Every pair from the first usable one on: each reads into its own rows.
    const int lines = Model().m_nLines;
    const int count = static_cast<int>(pairs.size() - first);
    CWorkerPoolLease lease;
    lease.Pool().Run(
        count, 4,
        [&](int item, int) {
            FrfPair& pair = pairs[first + item];
            const TextFileContents file(pair.path);
            TextScanner scan(file.Text());
            ReadFrfHeader(pair, file, scan);
            if (pair.outcome != FrfPair::kRead)
                return;
            pair.body = ScanFrfBody(scan, lines, Model().m_pppFrfRe[pair.p][pair.r], Model().m_pppFrfIm[pair.p][pair.r],
                                    pair.p == 0 || pair.r == 0);
            if (!pair.body.bAllFinite)
                pair.notFiniteLine = LineAt(file.Text(), pair.body.nNotFiniteOffset);
        },
        [&](int done) {
            if (done > 0)
                form->m_progress.SetPos(pairs[first + done - 1].progress);
            form->UpdateWindow();
        });

    for (size_t i = first; i < pairs.size(); ++i) {
        FrfPair& pair = pairs[i];
        form->m_progress.SetPos(pair.progress);
        if (RefuseHeader(english, pair) ||
            !TakeBody(english, pair, Model().m_pppFrfRe[pair.p][pair.r], Model().m_pppFrfIm[pair.p][pair.r], lines, P))
            continue;
        if (pair.r == 0 && pair.body.nUnitTokens >= 1)
            Model().m_strPathUnit[pair.p] = pair.body.strUnit[0].c_str();
        if (pair.p == 0 && pair.body.nUnitTokens >= 2)
            Model().m_strResponseUnit[pair.r] = pair.body.strUnit[1].c_str();
    }
    recordLeftOut();
}
