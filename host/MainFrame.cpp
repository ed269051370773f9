/*
 * Builds the MDI main window in the application's language and answers its window, view and
 * settings commands. The host application object holds the state they share: the settings dialogs
 * work on copies of its fields, and the fields change only once a dialog is accepted. Writing the
 * project file is a separate last step, so when it fails the new values still hold for the
 * session. ApplyLanguage sets the texts both for a new window and after a language change, and
 * needs the window to exist.
 */
#include "MainFrame.h"

#include "GraphColorsDialog.h"
#include "HostCommands.h"
#include "HostResources.h"
#include "HostText.h"
#include "InversionDialog.h"
#include "KovuApp.h"
#include "shell/HostApp.h"

#include "analysis/project/DataFileNames.h"
#include "analysis/project/ProjectTexts.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace {

// Reads the field at each call, because the language can change while the window lives.
bool English() { return GetHostApp()->m_bEnglish != 0; }

// The project file kept its old contents: the message says why, the status
// bar what was not saved.
void ReportProjectNotSaved(CMDIFrameWnd& frame, const std::string& why, const std::string& file,
                           const BilingualText& change)
{
    AfxMessageBox(why.c_str(), MB_ICONEXCLAMATION);
    // Both values go into one arg call: Qt then fills the markers in a single pass, so a file name
    // that contains "%2" is not itself replaced.
    const QString note =
        TextQ(HostTexts::kProjectNotSavedNote, English()).arg(QString::fromStdString(file), TextQ(change, English()));
    frame.SetStatusText(note.toUtf8().constData());
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_MESSAGE(WM_TPA_DOCUMENT_LOADED, &CMainFrame::OnDocumentLoaded)
ON_COMMAND(ID_WINDOW_CASCADE, &CMainFrame::OnWindowCascade)
ON_COMMAND(ID_WINDOW_TILE_HORZ, &CMainFrame::OnWindowTile)
ON_COMMAND(ID_WINDOW_ARRANGE, &CMainFrame::OnWindowArrange)
ON_COMMAND(ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolBar)
ON_COMMAND(ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar)
ON_COMMAND(IDM_GRAPH_COLORS, &CMainFrame::OnViewGraphColors)
ON_COMMAND(IDM_INVERSION_SETTINGS, &CMainFrame::OnInversionSettings)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::CreateMainWindow()
{
    // The icon, title and status text all go to the window LoadFrame makes, so nothing further may
    // run when it fails.
    if (!LoadFrame(HostMenuId(English()), 0, nullptr, nullptr))
        return FALSE;
    GetQWidget()->setWindowIcon(IconFromResource(kLogoIcon));
    ApplyLanguage();
    return TRUE;
}

void CMainFrame::ApplyLanguage()
{
    const bool english = English();
    SetWindowText(HostTexts::kMainWindowTitle.In(english));
    SetStatusText(HostTexts::kReady.In(english));
    // Tool bar buttons keep the text they were made with: make them anew.
    ClearToolBar();
    // Buttons are only ever appended here, so without the clearing a second call would double the
    // tool bar.
    AddToolBarButtons();
    // The host's own menu, shown while no analysis frame is active.
    m_nIDResource = HostMenuId(english);
    // While an analysis frame is active the menu on screen is left alone and only the stored id
    // changes.
    if (!MDIGetActive())
        ShowMenu(m_nIDResource);
}

// Of these commands the frame's own message map takes only IDM_GRAPH_COLORS; the rest are handled
// elsewhere in the command routing.
void CMainFrame::AddToolBarButtons()
{
    const bool english = English();
    AddToolBarButton(ID_FILE_NEW, HostTexts::kNewButton.In(english));
    AddToolBarButton(ID_FILE_PRINT, HostTexts::kPrintButton.In(english));
    AddToolBarButton(ID_FILE_PRINT_PREVIEW, HostTexts::kPreviewButton.In(english));
    AddToolBarButton(IDM_SAVE_BITMAP, HostTexts::kSaveBitmapButton.In(english));
    AddToolBarButton(IDM_COPY_BITMAP, HostTexts::kCopyBitmapButton.In(english));
    AddToolBarButton(IDM_EXPORT_RESULTS, HostTexts::kExportResultsButton.In(english));
    AddToolBarButton(IDM_GRAPH_COLORS, HostTexts::kColoursButton.In(english));
    AddToolBarButton(IDM_INVERSION_QUALITY, SharedTexts::kInversionQuality.In(english));
    AddToolBarButton(ID_APP_ABOUT, HostTexts::kAboutButton.In(english));
}

// The module lists responses from number 1 on, so without the first wave
// file it has loaded none.
bool FirstResponseWaveExists(const CHostApp& app)
{
    const std::string wave =
        ResponseSampleFile(app.m_strDataPath.str(), app.m_strTestName.str(), app.m_strTestNo.str(), 1);
    // A directory of that name counts as no wave file, just like a missing one.
    return QFileInfo(QString::fromStdString(wave)).isFile();
}

// Looks at the disk and the host's fields, not at the message parameters. The status line names
// the data path when the first wave is missing, otherwise the test name and number.
LRESULT CMainFrame::OnDocumentLoaded(WPARAM, LPARAM)
{
    const CHostApp* app = GetHostApp();
    QString note;
    if (!FirstResponseWaveExists(*app))
        note = TextQ(HostTexts::kNoResponseWaveFound, English()).arg(QString::fromStdString(app->m_strDataPath.str()));
    else
        note =
            TextQ(HostTexts::kDocumentLoaded, English())
                .arg(QString::fromStdString(app->m_strTestName.str()), QString::fromStdString(app->m_strTestNo.str()));
    // A probe text is added after the note: "P3" makes the line end in "; P3", and an empty one
    // leaves no dangling separator.
    const std::string probe = app->m_strResponseProbe.str();
    SetStatusText(
        (probe.empty() ? note : note + QStringLiteral("; ") + QString::fromStdString(probe)).toUtf8().constData());
    return 0;
}

void CMainFrame::OnWindowCascade() { MDICascade(); }
void CMainFrame::OnWindowTile() { MDITile(); }
void CMainFrame::OnWindowArrange() { MDIIconArrange(); }
// Both toggles start from the bar's present visibility, so there is no separate flag that could
// get out of step.
void CMainFrame::OnViewToolBar() { ShowToolBar(!IsToolBarVisible()); }
void CMainFrame::OnViewStatusBar() { ShowStatusBar(!IsStatusBarVisible()); }

// The colours stay this session's unless the user asks to keep them in the
// project file.
void CMainFrame::OnViewGraphColors()
{
    CHostApp* app = GetHostApp();
    // Only CKovuApp knows the project file. With another application object the path stays empty,
    // which is treated like having no project.
    const auto* kovu = dynamic_cast<const CKovuApp*>(app);
    const std::string projectFile = kovu ? kovu->ProjectFile() : std::string();
    GraphColors colors;
    std::copy(std::begin(app->m_crGraph), std::end(app->m_crGraph), colors.begin());
    PathColors pathColors = PathColorsOf(*app);
    bool saveAsDefaults = false;
    // Without a project file the dialog gets no place to store a wish to save, so saveAsDefaults
    // stays false and the handler ends after the repaint.
    if (!EditGraphColors(GetQWidget(), English(), colors, pathColors, projectFile.empty() ? nullptr : &saveAsDefaults))
        return;
    std::copy(colors.begin(), colors.end(), app->m_crGraph);
    ApplyPathColors(pathColors, *app);
    // The repaint comes before the saving, so the views show the new colours even when the file
    // cannot be written.
    InvalidateAllViews();
    if (!saveAsDefaults)
        return;
    const std::string error = SaveProjectColors(projectFile, colors, English(), pathColors);
    if (!error.empty()) {
        ReportProjectNotSaved(*this, error, projectFile, ProjectTexts::kColoursChange);
        return;
    }
    const QString note = TextQ(HostTexts::kGraphColoursSaved, English()).arg(QString::fromStdString(projectFile));
    SetStatusText(note.toUtf8().constData());
}

// The project's inversion settings, which every analysis document uses from
// its next Compute on; the project file keeps them only when asked to.
void CMainFrame::OnInversionSettings()
{
    CHostApp* app = GetHostApp();
    const bool english = English();
    InversionChoice choice;
    choice.method = app->m_nInversionMethod;
    choice.parameter = app->m_dInversionParameter;
    std::vector<std::string> responses;
    // The two arrays count differently: response 1 has its name in m_strMeasPoint[1] but its flag
    // in m_bValidationResponse[0].
    for (int n = 1; n <= app->m_nResponseCount && n <= kMaxResponses; ++n) {
        responses.push_back(app->m_strMeasPoint[n].str());
        choice.heldOut.push_back(app->m_bValidationResponse[n - 1] != 0);
    }
    if (!EditInversionSettings(GetQWidget(), english, responses, choice))
        return;
    // The current settings go in beside the choice because the alpha rule was not among the values
    // handed to the dialog.
    const TpaInversion inversion =
        InversionAfterDialog({app->m_nInversionMethod, app->m_dInversionParameter, app->m_nAlphaRule}, choice);
    app->m_nInversionMethod = inversion.method;
    app->m_dInversionParameter = inversion.parameter;
    app->m_nAlphaRule = inversion.alphaRule;
    std::vector<int> heldOut;
    // Runs over every slot, not just the listed responses, so that old flags past the list are
    // cleared. With three responses and the second one held out, slot 1 is set, the others become
    // 0, and heldOut is {2}.
    for (int n = 1; n <= kMaxResponses; ++n) {
        const bool held = n <= static_cast<int>(choice.heldOut.size()) && choice.heldOut[n - 1];
        app->m_bValidationResponse[n - 1] = held;
        if (held)
            heldOut.push_back(n);
    }
    // Set before any saving; if the file then cannot be written, ReportProjectNotSaved replaces
    // this text.
    SetStatusText(HostTexts::kInversionSettingsTakeEffect.In(english));
    if (!choice.writeToProject)
        return;
    const auto* kovu = dynamic_cast<const CKovuApp*>(app);
    const std::string file = kovu ? kovu->ProjectFile() : std::string();
    // The settings are already in force at this point; only the writing to a file is given up.
    if (file.empty()) {
        AfxMessageBox(HostTexts::kSettingsNotWritten.In(english), MB_ICONEXCLAMATION);
        return;
    }
    // heldOut carries response numbers from 1, not slot indexes.
    const std::string why = SaveInversionSettings(file, inversion, heldOut, english);
    if (!why.empty())
        ReportProjectNotSaved(*this, why, file, ProjectTexts::kInversionSettingsChange);
}

void InvalidateAllViews()
{
    // Open documents are reached through their templates, and a document can have more than one
    // view. FALSE asks for a repaint without erasing the background first.
    for (CDocTemplate* docTemplate : AfxGetApp()->GetDocTemplates())
        for (CDocument* doc : docTemplate->GetDocuments())
            for (CView* view : doc->GetViews())
                view->Invalidate(FALSE);
}
