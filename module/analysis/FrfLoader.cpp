// Loading of the FRFs of every flagged (path, response) pair. The first
// usable file whose grid the data back fixes the frequency grid, and with
// it every FRF and result array is allocated.
#include "analysis/FileMessages.h"
#include "analysis/MeasurementText.h"
#include "analysis/ModelArrays.h"
#include "analysis/TextFileContents.h"
#include "analysis/TpaModel.h"
#include "analysis/project/DataFileNames.h"
#include "compute/WorkerPool.h"

#include "FormatString.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Whether the grid a first header declares is backed by data, so that the
// arrays it sizes stay in proportion to the inputs: the file can hold its
// four blocks (a value takes two characters at least), or the waves hold a
// frame of it. A short file whose grid the waves back loads what it holds.
bool IsBackedGrid(const FrfGrid& grid, long long fileBytes, const TpaModel& model)
{
    const long long lines = grid.nLines;
    return fileBytes >= 8 * lines - 1 || (model.m_ppWave && 2 * (lines - 1) <= model.m_nSamples);
}

// All or nothing: after a failed allocation no FRF or result array is left,
// so that nothing later meets half a workspace.
bool AllocateFrfAndResults(TpaModel& model, const TpaExtents& extents, double dUpperFreq, AnalysisReporter& reporter)
{
    bool ok = AllocateModelArrays(model, TpaLife::Result, extents, reporter);
    if (ok && 2.0 * dUpperFreq != model.m_dSampleFreq)
        reporter.Show(AnalysisTexts::kSampleFrequencyDiffersFromFrf.In(reporter.IsEnglish()));
    ok = ok && AllocateModelArrays(model, TpaLife::Frf, extents, reporter);
    if (!ok)
        model.ReleaseFrfAndResults();
    return ok;
}

// One flagged pair and what reading its file gave.
struct FrfPair {
    int p = 0, r = 0;
    short progress = 0; // the progress position of the pair
    std::string path;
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
        FormatString(AnalysisTexts::kLeftOutBlockCount.In(english), pair.path.c_str(), pair.header.nNegativeBlocks);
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
    const char* path = pair.path.c_str();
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
    const char* path = pair.path.c_str();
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
    ProgressAtEndWhenDone(AnalysisReporter& reporter, int end) : m_reporter(reporter), m_end(end) {}
    ProgressAtEndWhenDone(const ProgressAtEndWhenDone&) = delete;
    ProgressAtEndWhenDone& operator=(const ProgressAtEndWhenDone&) = delete;
    ~ProgressAtEndWhenDone() { m_reporter.SetProgressPosition(m_end); }

private:
    AnalysisReporter& m_reporter;
    int m_end;
};

} // namespace

// The files are read and parsed on all cores once the first usable file has
// fixed the grid; their messages, progress and units are then taken in the
// order of the pairs, as if they had been read one after the other. The
// messages about single files are gathered into m_inputs, to be shown with
// the wave loader's once the document is loaded.
void TpaModel::LoadFrfs(const AnalysisSettings& settings, AnalysisReporter& reporter)
{
    ReleaseFrfAndResults();
    m_inputs.leftOutFrfs.clear();
    m_inputs.frfFileMessages.clear();
    const bool english = reporter.IsEnglish();
    const int R = std::clamp(settings.m_nResponseItems, 0, kTpaMaxResponses);
    const int P = std::clamp(settings.m_nPathCount, 0, kTpaMaxPaths);
    reporter.SetStatus(AnalysisTexts::kLoadFrf.In(english));
    reporter.SetProgressRange(1, P * R);
    const ProgressAtEndWhenDone progressAtEnd(reporter, P * R);

    std::vector<FrfPair> pairs;
    for (int r = 0; r < R; ++r) {
        const int number = settings.m_nEntryNumber[r];
        for (int p = 0; p < P; ++p) {
            if (!settings.m_bFrfFlag[p][r])
                continue;
            FrfPair pair;
            pair.p = p;
            pair.r = r;
            pair.progress = static_cast<short>(r * P + p);
            pair.path = FrfFile(settings.m_strDataPath, settings.m_strTestName, settings.m_strTestNo, number, p + 1);
            pairs.push_back(std::move(pair));
        }
    }
    const auto recordLeftOut = [&] {
        for (const FrfPair& pair : pairs) {
            if (!pair.leftOut.empty())
                m_inputs.leftOutFrfs.push_back(pair.leftOut);
            if (!pair.message.empty())
                m_inputs.frfFileMessages.push_back(pair.message);
        }
    };

    // The pairs before the first usable file are read here, in order.
    size_t first = 0;
    for (; first < pairs.size() && !m_ppResponsePower; ++first) {
        FrfPair& pair = pairs[first];
        reporter.SetProgressPosition(pair.progress);
        const TextFileContents file(pair.path.c_str());
        TextScanner scan(file.Text());
        ReadFrfHeader(pair, file, scan);
        if (RefuseHeader(english, pair) || !IsUsableFirstHeader(english, pair))
            continue;
        const FrfGrid grid = *GridOf(pair.header);
        if (!IsBackedGrid(grid, pair.fileBytes, *this)) {
            pair.message = FormatString(AnalysisTexts::kFrfTooShortForItsLines.In(english), pair.path.c_str(),
                                        pair.fileBytes, grid.nLines);
            pair.leftOut = FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), pair.path.c_str());
            continue;
        }
        m_nLines = grid.nLines;
        reporter.StartCursorAt(grid.nCursor);
        m_dLineSpacing = grid.dLineSpacing;
        TpaExtents extents;
        extents.paths = P;
        extents.responses = R;
        extents.samples = m_nSamples;
        extents.lines = m_nLines;
        if (!AllocateFrfAndResults(*this, extents, pair.header.dUpperFreq, reporter)) {
            m_nLines = 0;
            reporter.StartCursorAt(0);
            m_dLineSpacing = 0.0;
            for (size_t i = first; i < pairs.size(); ++i)
                pairs[i].leftOut = FormatString(AnalysisTexts::kLeftOutNoMemory.In(english), pairs[i].path.c_str());
            recordLeftOut();
            reporter.Redraw(false);
            return;
        }
        break;
    }
    if (!m_ppResponsePower) {
        recordLeftOut();
        return;
    }

    // Every pair from the first usable one on: each reads into its own rows.
    const int lines = m_nLines;
    const int count = static_cast<int>(pairs.size() - first);
    CWorkerPoolLease lease;
    lease.Pool().Run(
        count, 4,
        [&](int item, int) {
            FrfPair& pair = pairs[first + item];
            const TextFileContents file(pair.path.c_str());
            TextScanner scan(file.Text());
            ReadFrfHeader(pair, file, scan);
            if (pair.outcome != FrfPair::kRead)
                return;
            pair.body = ScanFrfBody(scan, lines, m_pppFrfRe[pair.p][pair.r], m_pppFrfIm[pair.p][pair.r],
                                    pair.p == 0 || pair.r == 0);
            if (!pair.body.bAllFinite)
                pair.notFiniteLine = LineAt(file.Text(), pair.body.nNotFiniteOffset);
        },
        [&](int done) {
            if (done > 0)
                reporter.SetProgressPosition(pairs[first + done - 1].progress);
            reporter.ShowNow();
        });

    for (size_t i = first; i < pairs.size(); ++i) {
        FrfPair& pair = pairs[i];
        reporter.SetProgressPosition(pair.progress);
        if (RefuseHeader(english, pair) ||
            !TakeBody(english, pair, m_pppFrfRe[pair.p][pair.r], m_pppFrfIm[pair.p][pair.r], lines, P))
            continue;
        if (pair.r == 0 && pair.body.nUnitTokens >= 1)
            m_strPathUnit[pair.p] = pair.body.strUnit[0];
        if (pair.p == 0 && pair.body.nUnitTokens >= 2)
            m_strResponseUnit[pair.r] = pair.body.strUnit[1];
    }
    recordLeftOut();
}
