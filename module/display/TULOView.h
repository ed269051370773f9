// The analysis view, right pane of every analysis frame. It draws the
// measurement data and results of its document's model: on screen through
// an off-screen bitmap, on paper, and into bitmaps.
#pragma once

#include "BilingualText.h"
#include "afx/gdi.h"
#include "afx/wnd.h"
#include "analysis/TpaModel.h"
#include "compute/Inversion.h"
#include "display/ModelDocument.h"
#include "display/PageScope.h"
#include "display/PanelReporter.h"
#include "display/ViewLayout.h"
#include "shell/HostApp.h"

#include <functional>
#include <memory>
#include <string>

class FolderOutput;
class ViewPanel;
struct PageContext;

class CTULOView : public CView {
    DECLARE_DYNCREATE(CTULOView)
protected:
    CTULOView();

public:
    ~CTULOView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) override {}
    void OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) override {}

    // The control panel of this view's own frame; null outside a frame.
    ViewPanel* GetForm() const;

    // The page set-up every display style starts with: mapping mode, the
    // page rectangle and its text font (held and selected by the scope
    // returned, which puts the previous font back when it ends),
    // transparent text and, unless a style lays out a page of its own
    // first, the background.
    PageScope SetUpPage(CDC* pDC, bool fillBackground = true);
    // White paper, down to twice the page's height, when printing; graph
    // colour 1 on the page otherwise.
    void FillPageBackground(CDC* pDC, const CRect& page);
    // The page shown before any computation: the background only, and the
    // not-computed message in the panel's readout.
    void DrawNotComputedPage(CDC* pDC);
    // A window too small for any plot: the background and a short note; the
    // panel's readout still follows the cursor.
    void DrawTooSmallPage(CDC* pDC);

    // --- the analysis (display/ViewAnalysis.cpp) ---
    // The analysis model of the view's document.
    TpaModel& Model() { return static_cast<ModelDocument*>(GetDocument())->Model(); }
    const TpaModel& Model() const { return static_cast<const ModelDocument*>(GetDocument())->Model(); }
    // What the model tells the user, through the panel and message boxes.
    PanelReporter& Reporter() { return m_reporter; }
    // The settings the model runs on: the host's project and the panel's
    // response list, as they are now.
    AnalysisSettings Settings() const;
    // The model's loaders, reporting through the panel; nothing outside a frame.
    void LoadResponseWaves();
    void LoadFrfs();
    // The one message of the files the loaders did not take, if any.
    void ReportFilesNotLoaded() const;

    // --- computation (display/ViewAnalysis.cpp) ---
    // The model's computation over the panel's time range.
    void ComputeTpa();
    // Whether the results shown are not those the panel asks for: the last
    // Compute failed, or the time range differs from theirs.
    bool ResultsOutOfDate() const;
    // Writes the results as CSV files into a folder the user picks.
    void OnExportResults();
    // Whether a computation has left every array the output is made of
    // (display/OutputCommands.cpp).
    bool HasResults() const;
    // The "nothing to export" message of the output commands.
    void ShowNothingToExport() const;
    // The folder chooser of the output commands, titled in the host's language.
    bool ChooseOutputFolder(const BilingualText& title, CString& folder);
    // An output command's failure: a message naming the file and why, and
    // the status note (format `note` of the file, by default "Cannot write
    // the file"; for a folder another program held, the message's text).
    void ShowCannotWrite(const std::string& path, const WriteFailure& failure,
                         const BilingualText* note = nullptr) const;
    // The first steps of the CSV export and the report: results there, a
    // folder chosen and held, the CSV files written to their temporary
    // files in it, for the caller to commit; null (the user told why, or
    // he cancelled) when one of them did not happen.
    std::unique_ptr<FolderOutput> ExportResultsToChosenFolder(const BilingualText& chooserTitle);
    // Writes the results as one universal file the user names.
    void OnExportUff();

    // --- report (display/Report.cpp) ---
    // "Generate Report": after a computation, report.pdf and the CSV files
    // into a folder the user picks.
    void OnGenerateReport();
    // Draws every page of the report into an open document, showing the
    // progress in the panel; false when a page could not be started.
    bool DrawReport(CPdfDocumentDC& document);

    // --- display styles and output (display/) ---
    void DrawBitmap(CDC* pDC);
    void DrawSpectrum(CDC* pDC);
    void DrawVectorGraph(CDC* pDC);
    void DrawSourceForce(CDC* pDC);
    void DrawSourceDecomposition(CDC* pDC);
    // The inversion-quality page of the last computation, on screen, on
    // paper or in a bitmap, whatever the view shows.
    void DrawInversionQualityPage(CDC* pDC);
    // Shows the inversion-quality page instead of the display style, or the
    // style again; a style button of the panel also brings the style back.
    void OnInversionQuality();
    // The inversion-quality page as a 1280 x 800 PNG file the user names.
    void OnSaveDiagnostics();
    void OnCopyBitmap();
    void OnSaveBitmap();
    // Where a page drawn off screen goes: the window or the clipboard, at
    // the view's client size, or a file, on the fixed 1280 x 800 page.
    enum class PictureTarget { View, File };
    // The one way a page reaches a bitmap (screen paint, clipboard, files):
    // picture is made compatible with `reference` at the target's size and
    // selected into memDC while draw (OnDraw when empty) paints it in the
    // target's output mode; whileSelected, when given, then reads it still
    // selected (the copy to the window). At the end it is deselected, for
    // the caller to hand on.
    void PaintOffScreen(CDC& reference, CDC& memDC, CBitmap& picture, PictureTarget target,
                        const std::function<void(CDC*)>& draw = {}, const std::function<void()>& whileSelected = {});
    // The framework's print commands, then a status note of where the page went.
    void OnFilePrintWithNote();
    void OnFilePrintDirectWithNote();

    // cursor, output_mode, lines, computed, completed_computations,
    // files_not_loaded (the files missing or refused): the state scripts may
    // read; left_out_inputs: the inputs loading left out, one line each.
    CString GetScriptValue(const char* name) const override;

    CHostApp* m_pApp = nullptr; // not owned

    // The model's diagnostics of the last computation, worked out at the
    // first call after an exact one.
    const TpaDiagnostics& Diagnostics() const;
    CDC* m_pMemDC = nullptr;      // owned: the off-screen context, for the view's life
    CBitmap* m_pBitmap = nullptr; // lives during one paint or one copy
    int m_nResponseItems = 0;     // entries of the panel's response list
    int m_nCursor = 0;            // frequency line under the cursor
    int m_nOutputMode = 0;        // 0 screen or clipboard, 1 printing, 2 bitmap file
    int m_bFixedSize = 0;         // draw on the fixed 1280 x 800 page (bitmap file)
    int m_bInversionQualityPage = 0;           // the inversion-quality page replaces the display style
    COLORREF m_crColor[kGraphColorCount] = {}; // the host's graph colours, copied at each drawing
    double m_dPageRatio = 0.0;                 // page height / width of the last page set-up
    // While a report is drawn: the response and mode its page shows instead
    // of the panel's (not owned).
    const PageContext* m_pReportPage = nullptr;

private:
    PanelReporter m_reporter{*this};

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

public:
    // The drawing of a display style; a style without one draws nothing.
    void DrawDisplayStyle(CDC* pDC, int style);
    // The point number of response item r: the integer that starts the
    // panel's entry ("3 (Seat)"), r + 1 without a panel.
    int ResponseNumber(int r) const;

private:
    int CurrentDisplayStyle() const;
    // The display style, or kInversionQualityPage.
    int ShownPage() const;

    DECLARE_MESSAGE_MAP()
};
