// The Compute button's work on the model's own workspace: the engine in
// compute/ does the numbers; here its messages go to the reporter and its
// phases become the status line and progress bar.
#include "analysis/AnalysisSettings.h"
#include "analysis/AnalysisTexts.h"
#include "analysis/ModelArrays.h"
#include "analysis/TpaModel.h"
#include "compute/ComputeTexts.h"
#include "compute/TpaEngine.h"

#include "FormatString.h"

#include <algorithm>
#include <iterator>

namespace {

const char* PhaseStatus(TpaPhase phase, bool english)
{
    switch (phase) {
    case TpaPhase::Frames: return AnalysisTexts::kPhaseFrames.In(english);
    case TpaPhase::Decomposition: return AnalysisTexts::kPhaseDecomposition.In(english);
    case TpaPhase::Components: return AnalysisTexts::kPhaseComponents.In(english);
    }
    return "";
}

// The thread that shows the reporter's changes is busy while the engine
// runs, so every change is shown at once.
class ReporterProgress : public CTpaProgress {
public:
    explicit ReporterProgress(AnalysisReporter& reporter) : m_reporter(reporter) { m_reporter.SaveProgress(); }
    // The status line and progress bar as they were before the computation.
    void Restore()
    {
        m_reporter.RestoreProgress();
        m_reporter.ShowNow();
    }
    void BeginPhase(TpaPhase phase, int lower, int upper) override
    {
        m_reporter.SetStatus(PhaseStatus(phase, m_reporter.IsEnglish()));
        m_reporter.SetProgressRange(lower, upper);
        m_reporter.ShowNow();
    }
    void SetPosition(int position) override
    {
        m_reporter.SetProgressPosition(position);
        m_reporter.ShowNow();
    }

private:
    AnalysisReporter& m_reporter;
};


// Entry r of the response list is response number r + 1.
void ReadHeldOutResponses(const AnalysisSettings& settings, int (&heldOut)[kTpaMaxResponses])
{
    for (int r = 0; r < kTpaMaxResponses; ++r)
        heldOut[r] = r < settings.m_nResponseItems && settings.m_bValidationResponse[r] != 0;
}

// With A frames the forces' cross-spectral matrix has rank A at most, so the
// components from A + 1 on hold only rounding (tiny or slightly negative
// powers). They are set to zero, which every display shows as its lowest
// level and every readout as -inf; rounding-negative powers of the others
// become zero too, since a power is never negative.
void ClearComponentsBeyondRank(TpaModel& model, const AnalysisSettings& settings, int frames)
{
    const int P = settings.m_nPathCount;
    const int R = settings.m_nResponseItems;
    const int L = model.m_nLines;
    for (int j = 0; j < P; ++j) {
        const bool beyondRank = j >= frames;
        if (double** eigen = model.m_ppEigenValue)
            for (int k = 0; k < L; ++k)
                if (beyondRank || !(eigen[j][k] > 0.0))
                    eigen[j][k] = 0.0;
        if (!beyondRank)
            continue;
        for (double** rows :
             {model.m_pppCompContribPower[j], model.m_pppCompContribRe[j], model.m_pppCompContribIm[j]})
            if (rows)
                for (int r = 0; r < R; ++r)
                    std::fill(rows[r], rows[r] + L, 0.0);
    }
}

void WarnFewFrames(int frames, int paths, AnalysisReporter& reporter)
{
    const BilingualText& format = frames == 1 ? AnalysisTexts::kFewFramesOne : AnalysisTexts::kFewFrames;
    reporter.Show(FormatString(format.In(reporter.IsEnglish()), frames, paths, frames).c_str());
}

} // namespace

TpaWorkspace ModelWorkspace(TpaModel& model, const AnalysisSettings& settings, const int* responseNumbers)
{
    TpaWorkspace ws;
    ws.bHasResults = model.m_bComputed != 0;
    ws.responseNumbers = responseNumbers;
    ws.nPaths = settings.m_nPathCount;
    ws.nResponses = settings.m_nResponseItems;
    ws.nSamples = model.m_nSamples;
    ws.nLines = model.m_nLines;
    ws.dSampleFreq = model.m_dSampleFreq;
    ws.frfFlag = &settings.m_bFrfFlag[0][0];
    ws.frfFlagStride = kTpaMaxResponses;
    BindModelArrays(model, ws);
    ws.inversion = settings.m_inversion;
    ws.weighting = settings.m_nResponseWeighting;
    ws.responseWeight = settings.m_dResponseWeight;
    ws.diagnostics = &model.m_diagnostics;
    return ws;
}

const TpaDiagnostics& TpaModel::Diagnostics(const AnalysisSettings& settings) const
{
    if (m_bComputed && m_diagnostics.Empty()) {
        // The workspace is only read here.
        TpaWorkspace ws = ModelWorkspace(const_cast<TpaModel&>(*this), settings, nullptr);
        ws.heldOut = m_bHeldOut;
        ws.inversion = m_diagnostics.inversion;
        // The weights the computation used, Rms ones resolved.
        ws.weighting = m_diagnostics.responseWeights.empty() ? TpaWeighting::None : TpaWeighting::Given;
        ws.responseWeight = m_diagnostics.responseWeights.data();
        ComputeTpaDiagnostics(ws, m_diagnostics);
    }
    return m_diagnostics;
}

void TpaModel::ComputeTpa(const AnalysisSettings& settings, double start, double end, AnalysisReporter& reporter)
{
    // Responses left out keep zero rows; with none loaded the results would
    // be zeros passing for an analysis.
    if (m_inputs.nWavesLoaded == 0) {
        m_lastOutcome = TpaOutcome::Refused;
        reporter.Show(ComputeTexts::kNoResponseWave.In(reporter.IsEnglish()));
        return;
    }
    ReporterProgress progress(reporter);
    int responseNumbers[kTpaMaxResponses] = {};
    std::copy_n(settings.m_nEntryNumber, std::clamp(settings.m_nResponseItems, 0, kTpaMaxResponses),
                responseNumbers);
    int frames = 0;
    int heldOut[kTpaMaxResponses];
    ReadHeldOutResponses(settings, heldOut);
    TpaWorkspace ws = ModelWorkspace(*this, settings, responseNumbers);
    ws.heldOut = heldOut;
    const TpaOutcome outcome = ComputeTpaResults(ws, start, end, reporter, progress, &frames);
    m_lastOutcome = outcome;
    // Results that are no numbers never stand: the reporter shows the last
    // computation's state again, as after a stop before any result was touched.
    if (outcome == TpaOutcome::NotFinite)
        progress.Restore();
    // The results shown, if any, are not those of the computation asked for.
    m_bComputeFailed = outcome != TpaOutcome::Computed;
    if (m_bComputeFailed) {
        if (m_bComputed)
            reporter.Redraw(false); // the readout says so
        return;
    }
    std::copy(std::begin(heldOut), std::end(heldOut), m_bHeldOut);
    // Set only now, so that after a stop they still describe the results shown.
    m_nAverages = frames;
    m_dTimeStart = start;
    m_dTimeEnd = end;
    ClearComponentsBeyondRank(*this, settings, frames);
    if (frames < settings.m_nPathCount)
        WarnFewFrames(frames, settings.m_nPathCount, reporter);
    reporter.SetStatus("");
    m_bComputed = 1;
    ++m_nCompletedComputations;
    reporter.SetProgressRange(0, 0);
    reporter.ShowNow();
    // What the status bar said before (settings that take effect at the next
    // Compute) is done with.
    reporter.SetNote("");
    reporter.Redraw(true);
}
