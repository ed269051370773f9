// The view's side of the analysis: the settings the model runs on, read
// from the host and the panel's response list, and the loads and the
// computation the panel starts, reported through the panel.
#include "display/TULOView.h"

#include "DecimalText.h"
#include "display/ViewPanel.h"

#include <algorithm>

static_assert(kTpaMaxPaths == kMaxPaths && kTpaMaxResponses == kMaxResponses,
              "the model's tables have the host's sizes");

namespace {

// Shows the one message of the files the load did not take and adds their
// count to the note the host's status bar shows once the document is loaded.
void ReportFilesNotLoaded(bool english, const LoadedInputs& inputs)
{
    const std::string message = inputs.FilesNotLoadedMessage(english);
    if (message.empty())
        return;
    AfxMessageBox(message.c_str(), MB_OK);
    // The host puts what the control panel found of the responses after its
    // note of the loaded document; the count follows that.
    if (CHostApp* app = GetHostApp()) {
        const std::string probe = app->m_strResponseProbe.str();
        const std::string note = inputs.FilesNotLoadedNote(english);
        app->m_strResponseProbe = probe.empty() ? note : probe + "; " + note;
    }
}

} // namespace

AnalysisSettings CTULOView::Settings() const
{
    AnalysisSettings s;
    if (!m_pApp)
        return s;
    const CHostApp& app = *m_pApp;
    s.m_strDataPath = app.m_strDataPath.str();
    s.m_strTestName = app.m_strTestName.str();
    s.m_strTestNo = app.m_strTestNo.str();
    s.m_nPathCount = app.m_nPathCount;
    s.m_nResponseItems = m_nResponseItems;
    if (const ViewPanel* form = GetForm())
        for (int r = 0; r < std::min(form->ResponseEntryCount(), kMaxResponses); ++r)
            s.m_nEntryNumber[r] = ResponseNumberOfEntry(form->ResponseEntry(r).GetString());
    for (int p = 0; p < kMaxPaths; ++p) {
        s.m_strExcitation[p] = app.m_strExcitation[p].str();
        std::copy(std::begin(app.m_bFrfFlag[p]), std::end(app.m_bFrfFlag[p]), s.m_bFrfFlag[p]);
    }
    for (int r = 0; r <= kMaxResponses; ++r)
        s.m_strMeasPoint[r] = app.m_strMeasPoint[r].str();
    std::copy(std::begin(app.m_bResponseDofKnown), std::end(app.m_bResponseDofKnown), s.m_bResponseDofKnown);
    std::copy(std::begin(app.m_nResponseNode), std::end(app.m_nResponseNode), s.m_nResponseNode);
    std::copy(std::begin(app.m_nResponseDirection), std::end(app.m_nResponseDirection), s.m_nResponseDirection);
    std::copy(std::begin(app.m_bPathDofKnown), std::end(app.m_bPathDofKnown), s.m_bPathDofKnown);
    std::copy(std::begin(app.m_nPathNode), std::end(app.m_nPathNode), s.m_nPathNode);
    std::copy(std::begin(app.m_nPathDirection), std::end(app.m_nPathDirection), s.m_nPathDirection);
    s.m_inversion = {app.m_nInversionMethod, app.m_dInversionParameter, app.m_nAlphaRule};
    s.m_nResponseWeighting = app.m_nResponseWeighting;
    std::copy(std::begin(app.m_dResponseWeight), std::end(app.m_dResponseWeight), s.m_dResponseWeight);
    s.m_dMinCoherence = app.m_dMinCoherence;
    std::copy(std::begin(app.m_bValidationResponse), std::end(app.m_bValidationResponse), s.m_bValidationResponse);
    return s;
}

void CTULOView::LoadResponseWaves()
{
    if (GetForm() && m_pApp)
        Model().LoadResponseWaves(Settings(), m_reporter);
}

void CTULOView::LoadFrfs()
{
    if (GetForm() && m_pApp)
        Model().LoadFrfs(Settings(), m_reporter);
}

void CTULOView::ReportFilesNotLoaded() const
{
    ::ReportFilesNotLoaded(m_pApp && m_pApp->m_bEnglish != 0, Model().m_inputs);
}

const TpaDiagnostics& CTULOView::Diagnostics() const
{
    // Every page of the inversion quality and of the report asks; the
    // settings are read only the once the diagnostics are still to be made.
    const TpaModel& model = Model();
    if (!m_pApp || !model.m_bComputed || !model.m_diagnostics.Empty())
        return model.m_diagnostics;
    return model.Diagnostics(Settings());
}

void CTULOView::ComputeTpa()
{
    const ViewPanel* form = GetForm();
    if (!form || !m_pApp)
        return;
    const CString startText = form->StartTimeText();
    const CString endText = form->EndTimeText();
    Model().ComputeTpa(Settings(), ParseDecimal(startText.str()), ParseDecimal(endText.str()), m_reporter);
}

bool CTULOView::ResultsOutOfDate() const
{
    const ViewPanel* form = GetForm();
    if (!Model().m_bComputed || !form)
        return false;
    if (Model().m_bComputeFailed)
        return true;
    const CString startText = form->StartTimeText();
    const CString endText = form->EndTimeText();
    // Compared as numbers: "3.2" and "3.20" are the same range.
    return ParseDecimal(startText.str()) != Model().m_dTimeStart || ParseDecimal(endText.str()) != Model().m_dTimeEnd;
}
