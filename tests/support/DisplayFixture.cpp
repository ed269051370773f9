/*
 * Opens an analysis document over empty response files, gives its model result arrays of a chosen
 * shape and draws it into a recording DC, so that a test can look at calls and pixels without a
 * real computation. OpenComputed has to succeed first, because the fill, selection and drawing
 * helpers go through the view and form pointers it sets. A test then fills rows, sets the panel
 * state and calls Draw, which replaces the records of the drawing before. The free functions at
 * the end search such records.
 */
#include "DisplayFixture.h"
#include "analysis/ModelArrays.h"

#include <QImage>
#include <QPageSize>
#include <QPrinter>

namespace {

// Graph colours that differ from each other and from black and white, so a
// pixel or a pen tells which role drew it.
constexpr COLORREF kTestGraphColours[kGraphColorCount] = {
    RGB(250, 250, 240), RGB(230, 235, 245), RGB(0, 80, 200),  RGB(180, 180, 180), RGB(20, 20, 20),
    RGB(208, 16, 16),   RGB(0, 160, 80),    RGB(160, 0, 160), RGB(224, 128, 0),
};

} // namespace

void DisplayTest::SetUp()
{
    // The base SetUp creates m_pApp, so the colours can be copied only after it.
    ModuleTest::SetUp();
    std::copy(std::begin(kTestGraphColours), std::end(kTestGraphColours), m_pApp->m_crGraph);
    m_screenDC.CreateCompatibleDC(nullptr);
}

void DisplayTest::TearDown()
{
    // GDI wants a bitmap out of the DC before it is deleted, so the previous one is selected back
    // first.
    if (m_hasPicture)
        m_memDC.SelectObject(m_previousPicture);
    m_memDC.DeleteDC();
    m_picture.DeleteObject();
    ModuleTest::TearDown();
}

bool DisplayTest::OpenComputed(const WorkspaceShape& shape)
{
    m_shape = shape;
    // These replace the counts of the base SetUp and must be in place before the document opens.
    m_pApp->m_nPathCount = shape.paths;
    m_pApp->m_nResponseCount = shape.responses;
    std::vector<int> responses;
    for (int r = 1; r <= shape.responses; ++r)
        responses.push_back(r);
    CreateResponseFiles(responses);
    // The flags are set for the full array bounds, not just for the shape, so they hold for every
    // pair a shape can use.
    for (int j = 0; j < kMaxPaths; ++j)
        for (int r = 0; r < kMaxResponses; ++r)
            m_pApp->m_bFrfFlag[j][r] = 1;
    m_doc = OpenDocument();
    m_view = m_doc.view;
    m_form = m_doc.form;
    if (!m_view || !m_form) {
        ADD_FAILURE() << "the analysis document did not open";
        return false;
    }
    // The loaders found no usable data in the empty files; what they said
    // does not matter here.
    m_messages.clear();
    // Tests pick a response by its index in this list and fill rows 0 .. R-1, so both counts have
    // to agree.
    if (m_view->m_nResponseItems != shape.responses) {
        ADD_FAILURE() << "the panel lists " << m_view->m_nResponseItems << " responses";
        return false;
    }
    AllocateResults();
    return true;
}

void DisplayTest::AllocateResults()
{
    CTULOView& v = *m_view;
    // Arrays left from the opening go before the new sizes are written into the model.
    v.Model().ReleaseFrfAndResults();
    const int P = m_shape.paths, R = m_shape.responses, L = m_shape.lines;
    v.Model().m_nLines = L;
    v.Model().m_dSampleFreq = m_shape.sampleFreq;
    // L lines span 0 to half the sampling frequency in L - 1 steps: 9 lines at 1024 Hz give 1024 /
    // 16 = 64 Hz. A single line has no spacing, and the test for L > 1 avoids the division by
    // zero.
    v.Model().m_dLineSpacing = L > 1 ? m_shape.sampleFreq / (2.0 * (L - 1)) : 0.0;
    // L lines belong to 2 (L - 1) samples, 16 for L = 9; four times that makes 64.
    v.Model().m_nSamples = 2 * (L - 1) * 4;
    v.Model().m_nAverages = 1;
    TpaExtents extents;
    extents.paths = P;
    extents.responses = R;
    extents.lines = L;
    AllocateModelArrays(v.Model(), TpaLife::Frf, extents, v.Reporter());
    AllocateModelArrays(v.Model(), TpaLife::Result, extents, v.Reporter());
    for (int r = 0; r < R; ++r)
        v.Model().m_strResponseUnit[r] = "m/s*s";
    for (int j = 0; j < P; ++j)
        v.Model().m_strPathUnit[j] = "N";
    v.m_nCursor = L > 2 ? 1 : 0;
    v.Model().m_bComputed = 1;
}

void DisplayTest::FillRow(double* row, int lines, double value)
{
    for (int k = 0; k < lines; ++k)
        row[k] = value;
}

// r and j count from 0 and must lie inside the shape passed to OpenComputed, whose line count sets
// how far a row is written.
void DisplayTest::FillTarget(int r, double value) { FillRow(m_view->Model().m_ppResponsePower[r], m_shape.lines, value); }
void DisplayTest::FillTotal(int r, double value) { FillRow(m_view->Model().m_ppTotalPower[r], m_shape.lines, value); }
void DisplayTest::FillPath(int j, int r, double value)
{
    FillRow(m_view->Model().m_pppContribPower[j][r], m_shape.lines, value);
}
void DisplayTest::FillComponent(int j, int r, double value)
{
    FillRow(m_view->Model().m_pppCompContribPower[j][r], m_shape.lines, value);
}

void DisplayTest::SelectStyle(int style) { m_form->m_nDisplayStyle = style; }
void DisplayTest::SetComponentMode(bool on) { m_form->m_bMainComponent = on ? 1 : 0; }
void DisplayTest::SelectResponse(int r) { m_form->m_comboResponse.SetCurSel(r); }

// The answer follows m_bFixedSize at the moment of the call, so Draw sets that flag before it asks
// for the page.
CRect DisplayTest::ScreenPage() const
{
    if (m_view->m_bFixedSize)
        return kFixedPage;
    CRect client;
    m_view->GetClientRect(&client);
    return client;
}

void DisplayTest::Draw(DisplayOutput output)
{
    m_records.clear();
    // Printing leaves m_picture alone: Pixel and SavePicture still refer to the last screen or
    // bitmap-file drawing.
    if (output == DisplayOutput::Printing) {
        const std::filesystem::path pdf = m_dataDir / "display-page.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        CPrinterDC dc(&printer);
        ASSERT_TRUE(dc.IsPrinting());
        dc.StartRecording();
        m_view->OnDraw(&dc);
        m_records = dc.Records();
        return;
    }
    m_view->m_bFixedSize = output == DisplayOutput::BitmapFile ? 1 : 0;
    const CRect page = ScreenPage();
    // The page size can change between drawings, so DC and bitmap are made anew each time.
    if (m_hasPicture)
        m_memDC.SelectObject(m_previousPicture);
    m_memDC.DeleteDC();
    m_picture.DeleteObject();
    m_memDC.CreateCompatibleDC(&m_screenDC);
    m_picture.CreateCompatibleBitmap(&m_memDC, page.Width(), page.Height());
    m_previousPicture = m_memDC.SelectObject(&m_picture);
    m_hasPicture = true;
    m_view->m_nOutputMode = output == DisplayOutput::BitmapFile ? 2 : 0;
    m_memDC.StartRecording();
    m_view->OnDraw(&m_memDC);
    m_memDC.StopRecording();
    m_records = m_memDC.Records();
    // Back to the screen state. The printing branch sets neither value and relies on finding them
    // like this.
    m_view->m_bFixedSize = 0;
    m_view->m_nOutputMode = 0;
}

COLORREF DisplayTest::Pixel(int x, int y) const { return m_hasPicture ? m_memDC.GetPixel(x, y) : CLR_INVALID; }

bool DisplayTest::SavePicture(const std::string& pngPath) const
{
    const QImage* image = m_picture.image();
    return image && image->save(QString::fromStdString(pngPath), "PNG");
}

// The pointers lead into the vector passed in: they dangle once it changes, as Records() does at
// the next Draw.
std::vector<const DcRecord*> CallsOf(const std::vector<DcRecord>& records, const std::string& call)
{
    std::vector<const DcRecord*> found;
    for (const DcRecord& r : records)
        if (r.call == call)
            found.push_back(&r);
    return found;
}

const DcRecord* FindText(const std::vector<DcRecord>& records, const std::string& text)
{
    for (const DcRecord& r : records)
        if (r.call == "TextOut" && r.text == text)
            return &r;
    return nullptr;
}

std::vector<std::string> TextsOf(const std::vector<DcRecord>& records)
{
    std::vector<std::string> texts;
    for (const DcRecord& r : records)
        if (r.call == "TextOut")
            texts.push_back(r.text);
    return texts;
}

// Only the first point counts as the position; a record without points is skipped before it is
// indexed.
std::vector<std::string> TextsAtY(const std::vector<DcRecord>& records, int y)
{
    std::vector<std::string> texts;
    for (const DcRecord& r : records)
        if (r.call == "TextOut" && !r.points.empty() && r.points[0].y == y)
            texts.push_back(r.text);
    return texts;
}
