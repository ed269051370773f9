// The Compute button's work on the view's own workspace: the engine in
// compute/ does the numbers; here its messages become message boxes in the
// host's language and its phases the panel's status line and progress bar.
#include "compute/ComputeTexts.h"
#include "compute/TpaEngine.h"
#include "analysis/AnalysisTexts.h"
#include "analysis/ModelArrays.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/DecimalText.h"
#include "shell/StatusNote.h"
#include "shell/TULOFORM.h"

#include <algorithm>

static_assert(kTpaMaxPaths == kMaxPaths && kTpaMaxResponses == kMaxResponses,
              "the engine reads the host's flag table with its own stride");

namespace {

class CMessageBoxNotifier : public CNotifier {
public:
    explicit CMessageBoxNotifier(bool english) : m_bEnglish(english) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override { AfxMessageBox(text, MB_OK); }

private:
    bool m_bEnglish;
};

const char* PhaseStatus(TpaPhase phase, bool english)
{
    switch (phase) {
    case TpaPhase::Frames: return AnalysisTexts::kPhaseFrames.In(english);
    case TpaPhase::Decomposition: return AnalysisTexts::kPhaseDecomposition.In(english);
    case TpaPhase::Components: return AnalysisTexts::kPhaseComponents.In(english);
    }
    return "";
}

// The user-interface thread is busy while the engine runs, so every change
// is painted at once.
class CPanelProgress : public CTpaProgress {
public:
    CPanelProgress(CTULOFORM& form, bool english) : m_form(form), m_bEnglish(english)
    {
        m_form.GetDlgItemText(IDC_STATUS, m_statusBefore);
        m_form.m_progress.GetRange(m_lowerBefore, m_upperBefore);
        m_positionBefore = m_form.m_progress.GetPos();
    }
    // The status line and progress bar as they were before the computation.
    void Restore()
    {
        m_form.SetDlgItemText(IDC_STATUS, m_statusBefore);
        m_form.m_progress.SetRange(static_cast<short>(m_lowerBefore), static_cast<short>(m_upperBefore));
        m_form.m_progress.SetPos(m_positionBefore);
        m_form.UpdateWindow();
    }
    void BeginPhase(TpaPhase phase, int lower, int upper) override
    {
        m_form.SetDlgItemText(IDC_STATUS, PhaseStatus(phase, m_bEnglish));
        m_form.m_progress.SetRange(static_cast<short>(lower), static_cast<short>(upper));
        m_form.UpdateWindow();
    }
    void SetPosition(int position) override
    {
        m_form.m_progress.SetPos(position);
        m_form.UpdateWindow();
    }

private:
    CTULOFORM& m_form;
    bool m_bEnglish;
    CString m_statusBefore;
    int m_lowerBefore = 0, m_upperBefore = 0, m_positionBefore = 0;
};

TpaWorkspace WorkspaceOf(CTULOView& view, const int* responseNumbers)
{
    TpaWorkspace ws;
    ws.bHasResults = view.Model().m_bComputed != 0;
    ws.responseNumbers = responseNumbers;
    ws.nPaths = view.m_pApp->m_nPathCount;
    ws.nResponses = view.m_nResponseItems;
    ws.nSamples = view.Model().m_nSamples;
    ws.nLines = view.Model().m_nLines;
    ws.dSampleFreq = view.Model().m_dSampleFreq;
    ws.frfFlag = &view.m_pApp->m_bFrfFlag[0][0];
    ws.frfFlagStride = kMaxResponses;
    BindModelArrays(view.Model(), ws);
    ws.inversion = {static_cast<TpaInversionMethod>(view.m_pApp->m_nInversionMethod),
                    view.m_pApp->m_dInversionParameter};
    ws.diagnostics = &view.Model().m_diagnostics;
    return ws;
}

// Entry r of the response list is response number r + 1.
void ReadHeldOutResponses(const CTULOView& view, int (&heldOut)[kMaxResponses])
{
    for (int r = 0; r < kMaxResponses; ++r)
        heldOut[r] = r < view.m_nResponseItems && view.m_pApp->m_bValidationResponse[r] != 0;
}

// With A frames the forces' cross-spectral matrix has rank A at most, so the
// components from A + 1 on hold only rounding (tiny or slightly negative
// powers). They are set to zero, which every display shows as its lowest
// level and every readout as -inf; rounding-negative powers of the others
// become zero too, since a power is never negative.
void ClearComponentsBeyondRank(CTULOView& view, int frames)
{
    const int P = view.m_pApp->m_nPathCount;
    const int R = view.m_nResponseItems;
    const int L = view.Model().m_nLines;
    for (int j = 0; j < P; ++j) {
        const bool beyondRank = j >= frames;
        if (double** eigen = view.Model().m_ppEigenValue)
            for (int k = 0; k < L; ++k)
                if (beyondRank || !(eigen[j][k] > 0.0))
                    eigen[j][k] = 0.0;
        if (!beyondRank)
            continue;
        for (double** rows : {view.Model().m_pppCompContribPower[j], view.Model().m_pppCompContribRe[j], view.Model().m_pppCompContribIm[j]})
            if (rows)
                for (int r = 0; r < R; ++r)
                    std::fill(rows[r], rows[r] + L, 0.0);
    }
}

void WarnFewFrames(int frames, int paths, bool english)
{
    CString text;
    const BilingualText& format = frames == 1 ? AnalysisTexts::kFewFramesOne : AnalysisTexts::kFewFrames;
    text.Format(format.In(english), frames, paths, frames);
    AfxMessageBox(text, MB_OK);
}

} // namespace

const TpaDiagnostics& CTULOView::Diagnostics() const
{
    if (Model().m_bComputed && Model().m_diagnostics.Empty() && m_pApp) {
        // The workspace is only read here.
        TpaWorkspace ws = WorkspaceOf(const_cast<CTULOView&>(*this), nullptr);
        ws.heldOut = Model().m_bHeldOut;
        ws.inversion = Model().m_diagnostics.inversion;
        ComputeTpaDiagnostics(ws, Model().m_diagnostics);
    }
    return Model().m_diagnostics;
}

void CTULOView::ComputeTpa()
{
    CTULOFORM* form = GetForm();
    if (!form || !m_pApp)
        return;
    const bool english = m_pApp->m_bEnglish != 0;
    // Responses left out keep zero rows; with none loaded the results would
    // be zeros passing for an analysis.
    if (Model().m_inputs.nWavesLoaded == 0) {
        AfxMessageBox(ComputeTexts::kNoResponseWave.In(english), MB_OK);
        return;
    }
    CString startText, endText;
    form->GetDlgItemText(IDC_TIME_START, startText);
    form->GetDlgItemText(IDC_TIME_END, endText);
    CMessageBoxNotifier notifier(english);
    CPanelProgress progress(*form, english);
    int responseNumbers[kMaxResponses] = {};
    for (int r = 0; r < std::clamp(m_nResponseItems, 0, kMaxResponses); ++r)
        responseNumbers[r] = ResponseNumberOfEntry(form->m_comboResponse.GetLBText(r).GetString());
    int frames = 0;
    const double start = ParseDecimal(startText.str());
    const double end = ParseDecimal(endText.str());
    int heldOut[kMaxResponses];
    ReadHeldOutResponses(*this, heldOut);
    TpaWorkspace ws = WorkspaceOf(*this, responseNumbers);
    ws.heldOut = heldOut;
    const TpaOutcome outcome = ComputeTpaResults(ws, start, end, notifier, progress, &frames);
    // Results that are no numbers never stand: the panel shows the last
    // computation's state again, as after a stop before any result was touched.
    if (outcome == TpaOutcome::NotFinite)
        progress.Restore();
    // The results shown, if any, are not those of the computation asked for.
    Model().m_bComputeFailed = outcome != TpaOutcome::Computed;
    if (Model().m_bComputeFailed) {
        if (Model().m_bComputed)
            Invalidate(FALSE); // the readout says so
        return;
    }
    std::copy(std::begin(heldOut), std::end(heldOut), Model().m_bHeldOut);
    // Set only now, so that after a stop they still describe the results shown.
    Model().m_nAverages = frames;
    Model().m_dTimeStart = start;
    Model().m_dTimeEnd = end;
    ClearComponentsBeyondRank(*this, frames);
    if (frames < m_pApp->m_nPathCount)
        WarnFewFrames(frames, m_pApp->m_nPathCount, english);
    form->SetDlgItemText(IDC_STATUS, "");
    Model().m_bComputed = 1;
    ++Model().m_nCompletedComputations;
    form->m_progress.SetRange(0, 0);
    form->UpdateWindow();
    // What the status bar said before (settings that take effect at the next
    // Compute) is done with.
    ShowStatusText("");
    Invalidate();
}

bool CTULOView::ResultsOutOfDate() const
{
    const CTULOFORM* form = GetForm();
    if (!Model().m_bComputed || !form)
        return false;
    if (Model().m_bComputeFailed)
        return true;
    CString startText, endText;
    form->GetDlgItemText(IDC_TIME_START, startText);
    form->GetDlgItemText(IDC_TIME_END, endText);
    // Compared as numbers: "3.2" and "3.20" are the same range.
    return ParseDecimal(startText.str()) != Model().m_dTimeStart || ParseDecimal(endText.str()) != Model().m_dTimeEnd;
}
