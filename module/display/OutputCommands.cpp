// The output commands of the view: they ask for the folder or the file,
// have the model write its results there, and tell the user how it went.
#include "analysis/AnalysisTexts.h"
#include "analysis/ResultsExport.h"
#include "analysis/UffResults.h"
#include "display/TULOView.h"

#include "SharedTexts.h"
#include "afx/filedialog.h"
#include "afx/folderdialog.h"
#include "display/StatusNote.h"

#include "uff/Uff.h"

#include <string>
#include <vector>

// Asked with the view's current settings, the same ones the export commands below pass on, so
// changing a setting can change the answer.
bool CTULOView::HasResults() const { return Model().HasResults(Settings()); }

void CTULOView::ShowNothingToExport() const
{
    // m_pApp may be null; the texts then come in the language other than English.
    const bool english = m_pApp && m_pApp->m_bEnglish;
    AfxMessageBox(SharedTexts::kNothingToExport.In(english), MB_OK);
}

// False ends the command: the caller returns without a message of its own. The text for a folder
// that cannot be made goes along to the chooser.
bool CTULOView::ChooseOutputFolder(const BilingualText& title, CString& folder)
{
    const bool english = m_pApp && m_pApp->m_bEnglish;
    return AfxBrowseForFolder(this, title.In(english), folder, SharedTexts::kFolderCannotBeMade.In(english));
}

// The status bar keeps no earlier success next to the failure.
void CTULOView::ShowCannotWrite(const std::string& path, const WriteFailure& failure, const BilingualText* note) const
{
    const bool english = m_pApp && m_pApp->m_bEnglish;
    const std::string message = WriteFailureText(failure, path, english);
    // For a busy folder the status bar repeats the full message; otherwise it gets a short line
    // with the path.
    if (FolderBusy(failure)) {
        ShowStatusText(message.c_str());
    } else {
        CString text;
        // The note serves as a format string, so it must take exactly one string argument, the
        // path. Null selects the general text.
        text.Format((note ? *note : AnalysisTexts::kCannotWriteFile).In(english), path.c_str());
        ShowStatusText(text);
    }
    // The box waits for the user, so the status bar is set before it.
    AfxMessageBox(message.c_str(), MB_OK);
}

// Hands back an output that is written but not yet committed: the caller has to call Commit. Null
// means stop quietly, because the user cancelled or has already been told why.
std::unique_ptr<FolderOutput> CTULOView::ExportResultsToChosenFolder(const BilingualText& chooserTitle)
{
    if (!HasResults()) {
        ShowNothingToExport();
        return nullptr;
    }
    CString folder;
    if (!ChooseOutputFolder(chooserTitle, folder))
        return nullptr;
    auto output = std::make_unique<FolderOutput>(folder.str());
    if (!WriteResultFiles(Model(), Settings(), *output)) {
        // A copy, since the reset on the next line destroys the output that holds the failure.
        const OutputFailure failed = output->Failure();
        output.reset(); // the temporary files and the folder's lock go before the message waits for the user
        ShowCannotWrite(failed.path, failed.failure);
        return nullptr;
    }
    return output;
}

void CTULOView::OnExportResults()
{
    std::unique_ptr<FolderOutput> output = ExportResultsToChosenFolder(AnalysisTexts::kResultsFolder);
    if (!output)
        return;
    // A failure converts to true, so the body runs only when Commit went wrong. The copy in failed
    // outlives the reset.
    if (const OutputFailure failed = output->Commit()) {
        output.reset();
        ShowCannotWrite(failed.path, failed.failure);
        return;
    }
    ShowStatusNote(AnalysisTexts::kResultsWritten, output->Folder().c_str());
}

void CTULOView::OnExportUff()
{
    if (!HasResults()) {
        ShowNothingToExport();
        return;
    }
    const bool english = m_pApp->m_bEnglish != 0;
    CString proposed;
    // A test named "Run" with number "7" proposes "Run7.uff".
    proposed.Format("%s%s.uff", m_pApp->m_strTestName.GetString(), m_pApp->m_strTestNo.GetString());
    CFileDialog dialog(FALSE, "uff", proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       AnalysisTexts::kUniversalFileFilter.In(english), AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName().str();
    // Built only after the dialog is confirmed, so cancelling costs no conversion.
    const std::vector<uff::Record58> records = UffResultRecords(Model(), Settings());
    WriteFailure failure;
    // A non-empty return means failure; the details for the message arrive in failure.
    if (!uff::WriteFile(path, records, uff::Encoding::Binary, &failure).empty()) {
        ShowCannotWrite(path, failure);
        return;
    }
    ShowStatusNote(AnalysisTexts::kUniversalFileWritten, path.c_str(), static_cast<int>(records.size()));
}
