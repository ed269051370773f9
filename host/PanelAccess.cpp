/*
 * Finds the panel and the view inside an analysis frame and reads what they show into a
 * PanelState. FindPanel has to succeed first: it returns windows only when the splitter and both
 * panes are there, and ReadPanel uses the frame and the view without testing them. PanelReader
 * looks up the controls and collects the ids it cannot find, so reading goes on to the end and one
 * message names them all. The inversion and validation values come from the host's fields instead
 * of from the windows.
 */
#include "PanelAccess.h"

#include "HostText.h"

#include "afx/doc.h"

#include <QString>

namespace {

CSplitterWnd* FindSplitter(CWnd* frame)
{
    if (auto* splitter = dynamic_cast<CSplitterWnd*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)))
        return splitter;
    // Used when the first-pane id does not belong to a splitter. Only direct children are
    // searched, and the first splitter wins.
    for (CWnd* child : frame->GetChildren())
        if (auto* splitter = dynamic_cast<CSplitterWnd*>(child))
            return splitter;
    return nullptr;
}

// Reads the controls one by one and remembers the ids that are missing.
class PanelReader {
public:
    explicit PanelReader(const PanelWindows& windows) : m_windows(windows) {}

    // Gives null both for a missing control and for one of another kind, and notes the id either
    // way. Missing 1001 and 16018 are collected as "1001, 16018".
    template <class T>
    T* control(UINT id)
    {
        T* c = FindControl<T>(m_windows, id);
        if (!c)
            m_missing += (m_missing.empty() ? "" : ", ") + std::to_string(id);
        return c;
    }
    // Asks for a plain CWnd, so a control of any class will do. A missing one reads as empty text,
    // but its id is noted and ReadPanel fails, so it is not mistaken for an empty field.
    std::string text(UINT id)
    {
        CWnd* c = control<CWnd>(id);
        return c ? c->GetWindowText().str() : std::string();
    }
    const std::string& missing() const { return m_missing; }

private:
    // Held by reference, so the PanelWindows must outlive the reader.
    const PanelWindows& m_windows;
    std::string m_missing;
};

void ReadResponses(PanelReader& reader, PanelState& state)
{
    if (CComboBox* combo = reader.control<CComboBox>(IDC_RESPONSE_COMBO)) {
        for (int i = 0; i < combo->GetCount(); ++i)
            state.responses.push_back(combo->GetLBText(i).str());
        // The index is -1 when nothing is selected; state.selected then stays empty.
        const int selected = combo->GetCurSel();
        if (selected >= 0 && selected < combo->GetCount())
            state.selected = combo->GetLBText(selected).str();
    }
}

void ReadStyleAndComponents(PanelReader& reader, PanelState& state)
{
    state.style = "none";
    // The loop does not stop at the checked button: each radio is looked up so that a missing one
    // is reported. If several were checked, the last would count.
    for (const panel::DisplayStyle& style : panel::kDisplayStyles)
        if (CButton* radio = reader.control<CButton>(style.radioId); radio && radio->GetCheck() == BST_CHECKED)
            state.style = style.name;
    if (CButton* check = reader.control<CButton>(IDC_MAIN_COMPONENT))
        state.components = check->GetCheck() == BST_CHECKED;
}

void ReadProgress(PanelReader& reader, PanelState& state)
{
    if (CProgressCtrl* progress = reader.control<CProgressCtrl>(IDC_PROGRESS)) {
        progress->GetRange(state.progressMin, state.progressMax);
        state.progressPos = progress->GetPos();
    }
}

void ReadPathList(PanelReader& reader, PanelState& state)
{
    CListCtrl* list = reader.control<CListCtrl>(IDC_PATH_LIST);
    if (!list)
        return;
    // One column count serves the headings and the cells, so each row has as many cells as there
    // are headings.
    const int columns = list->GetColumnCount();
    for (int c = 0; c < columns; ++c)
        state.columns.push_back(list->GetColumnText(c).str());
    for (int r = 0; r < list->GetItemCount(); ++r) {
        std::vector<std::string> cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells.push_back(list->GetItemText(r, c).str());
        state.rows.push_back(std::move(cells));
    }
}

} // namespace

std::optional<PanelWindows> FindPanel(CMDIChildWnd* frame, bool english, std::string& why)
{
    if (!frame) {
        why = HostTexts::kNoAnalysisDocument.In(english);
        return std::nullopt;
    }
    CSplitterWnd* splitter = FindSplitter(frame);
    if (!splitter) {
        why = HostTexts::kNoSplitter.In(english);
        return std::nullopt;
    }
    // A pane of the wrong class becomes null in the cast and is refused below just like a missing
    // one.
    PanelWindows windows{frame, splitter, dynamic_cast<CFormView*>(splitter->GetPane(0, 0)),
                         dynamic_cast<CView*>(splitter->GetPane(0, 1))};
    if (!windows.panel || !windows.view) {
        why = HostTexts::kSplitterLacksPanes.In(english);
        return std::nullopt;
    }
    return windows;
}

std::string MissingControlText(bool english, const std::string& ids)
{
    return TextQ(HostTexts::kPanelLacksControl, english).arg(QString::fromStdString(ids)).toStdString();
}

std::optional<PanelState> ReadPanel(const PanelWindows& windows, bool english, std::string& why)
{
    PanelReader reader(windows);
    PanelState state;
    state.title = windows.frame->GetWindowText().str();
    state.dataPath = reader.text(IDC_DATA_PATH);
    state.testName = reader.text(IDC_TEST_NAME);
    state.testNo = reader.text(IDC_TEST_NO);
    ReadResponses(reader, state);
    state.timeStart = reader.text(IDC_TIME_START);
    state.timeEnd = reader.text(IDC_TIME_END);
    ReadStyleAndComponents(reader, state);
    state.status = reader.text(IDC_STATUS);
    ReadProgress(reader, state);
    ReadPathList(reader, state);
    state.readout = reader.text(IDC_READOUT);
    state.cursor = windows.view->GetScriptValue("cursor").str();
    state.outputMode = windows.view->GetScriptValue("output_mode").str();
    const CHostApp* app = GetHostApp();
    // The alpha rule is not passed, since InversionDumpText uses only the method and the
    // parameter.
    state.inversion = InversionDumpText({app->m_nInversionMethod, app->m_dInversionParameter});
    std::vector<int> heldOut;
    // Flags are stored from slot 0 and responses are numbered from 1, so flags in slots 1 and 4
    // give the numbers 2 and 5.
    for (int n = 1; n <= app->m_nResponseCount && n <= kMaxResponses; ++n)
        if (app->m_bValidationResponse[n - 1])
            heldOut.push_back(n);
    state.validation = ValidationDumpText(heldOut);
    state.filesNotLoaded = windows.view->GetScriptValue("files_not_loaded").str();
    if (!reader.missing().empty()) {
        why = MissingControlText(english, reader.missing());
        return std::nullopt;
    }
    return state;
}
