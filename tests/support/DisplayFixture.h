// A computed workspace without a computation: an analysis document opened in
// the off-screen host, its result arrays allocated in the shapes the FRF
// loader gives them and filled by the test, and drawing of a display style
// onto a recording memory DC (screen or bitmap file) or a recording printer
// page.
#pragma once

#include "ModuleFixture.h"

#include "afx/gdi.h"

#include <memory>
#include <string>
#include <vector>

class QPrinter;

struct WorkspaceShape {
    int paths = 3;     // P, also the host's path count
    int responses = 2; // R: response files 1 .. R exist, so the panel lists them
    int lines = 9;     // L
    double sampleFreq = 1024.0;
};

enum class DisplayOutput {
    Screen,     // the view's client size, output mode 0
    BitmapFile, // the fixed 1280 x 800 page, output mode 2
    Printing,   // an A4 portrait PDF page
};

class DisplayTest : public ModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a document for the shape and fills its workspace: every result
    // array allocated and zero, units "m/s*s" for responses and "N" for
    // paths, every FRF flag set, Model().m_bComputed = 1, cursor at line 1.
    // Returns false (after a test failure) when the document does not open.
    bool OpenComputed(const WorkspaceShape& shape = {});

    // Sets every line of a row (value for all k).
    static void FillRow(double* row, int lines, double value);
    // Sets the response power T, total S, path or component contribution
    // power of row r to value at every line.
    void FillTarget(int r, double value);
    void FillTotal(int r, double value);
    void FillPath(int j, int r, double value);
    void FillComponent(int j, int r, double value);

    // Panel state: display style, component mode, selected response item.
    void SelectStyle(int style);
    void SetComponentMode(bool on);
    void SelectResponse(int r);
    void SetEnglish(bool english) { m_pApp->m_bEnglish = english ? 1 : 0; }

    // Draws the selected style through the view's OnDraw and keeps what was
    // drawn: the records always; the picture for Screen and BitmapFile.
    void Draw(DisplayOutput output = DisplayOutput::Screen);
    const std::vector<DcRecord>& Records() const { return m_records; }
    // A pixel of the last screen or bitmap-file drawing (CLR_INVALID outside).
    COLORREF Pixel(int x, int y) const;
    // The picture of the last screen or bitmap-file drawing.
    const CBitmap& Picture() const { return m_picture; }
    // Writes that picture as a PNG file (to look at a drawing by eye).
    bool SavePicture(const std::string& pngPath) const;
    // The page the last drawing used: the client rectangle on screen, the
    // fixed page in bitmap-file mode.
    CRect ScreenPage() const;

    OpenedDocument m_doc;
    CTULOView* m_view = nullptr;
    CTULOFORM* m_form = nullptr;
    WorkspaceShape m_shape;

private:
    void AllocateResults();

    std::vector<DcRecord> m_records;
    CDC m_screenDC;
    CDC m_memDC;
    CBitmap m_picture;
    CBitmap* m_previousPicture = nullptr;
    bool m_hasPicture = false;
};

// ---- reading the records ----------------------------------------------------------

// Records of one call ("TextOut", "LineTo", "Rectangle", ...), in order.
std::vector<const DcRecord*> CallsOf(const std::vector<DcRecord>& records, const std::string& call);
// The first TextOut of exactly this text; null when there is none.
const DcRecord* FindText(const std::vector<DcRecord>& records, const std::string& text);
// All TextOut texts in order.
std::vector<std::string> TextsOf(const std::vector<DcRecord>& records);
// TextOut texts written at this y.
std::vector<std::string> TextsAtY(const std::vector<DcRecord>& records, int y);
