// Bitmap export: the clipboard copy at the view's size, the 1280 x 800
// bitmap file, its name rules and its file header.
#include "DisplayFixture.h"

#include "afx/clipboard.h"
#include "afx/filedialog.h"
#include "display/BitmapExport.h"
#include "display/DrawCommon.h"
#include "resources/resource.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes unaltered. A file that can't be opened yields an empty vector,
    // so the callers' size checks fail before any byte is indexed.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Assembles a little-endian 32-bit value: the bytes 00 05 00 00 give 0x500 = 1280. There is no
// range check, so callers first assert at least 54 bytes. The top byte is cast before its shift
// because as a plain int it could reach the sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(BitmapNamesTest, ProposalAndLastCharacterRule)
{
    EXPECT_EQ(ProposedBitmapName("Car01"), "Car01TPA.bmp");
    struct Case {
        const char* chosen;
        const char* saved;
    };
    // The last character of the name is replaced by "p", whatever it was, which repairs "bmx" but
    // turns "txt" into "txp". A character of several UTF-8 bytes is replaced as a whole, and an
    // empty name stays empty instead of being indexed.
    for (const Case c : {Case{"/d/plot.bmp", "/d/plot.bmp"}, Case{"/d/plot.bmx", "/d/plot.bmp"},
                         Case{"/d/plot.txt", "/d/plot.txp"}, Case{"/d/图", "/d/p"}, Case{"", ""}})
        EXPECT_EQ(BitmapSavePath(c.chosen), c.saved) << c.chosen;
}

TEST(BitmapFileTest, PaletteDeviceGetsAFullColourTable)
{
    CDC palettised;
    palettised.CreateCompatibleDC(nullptr);
    GdiDeviceCaps caps;
    // These capabilities make the memory context answer as an 8-bit palette device with 256
    // entries.
    caps.bitsPixel = 8;
    caps.rasterCaps = RC_BITBLT | RC_PALETTE;
    caps.sizePalette = 256;
    palettised.SetDeviceCapsForTest(caps);
    // LOGPALETTE already holds one entry, so 255 more give room for 256, one more than is
    // requested below.
    std::vector<std::uint8_t> buffer(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logPalette->palNumEntries =
        static_cast<WORD>(GetSystemPaletteEntries(palettised.GetSafeHdc(), 0, 255, logPalette->palPalEntry));
    ASSERT_EQ(logPalette->palNumEntries, 255);
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(logPalette));
    CBitmap picture;
    picture.CreateCompatibleBitmap(&palettised, 7, 3);
    const auto packed = PackBitmap(picture, palette, 8);
    ASSERT_FALSE(packed.empty());
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kovu-palette-test.bmp";
    ASSERT_TRUE(WriteDibFile(packed, file.string()));
    const auto bytes = ReadFile(file);
    std::filesystem::remove(file);
    ASSERT_GE(bytes.size(), 54u);
    // The pixel offset is 14 bytes of file header, 40 of info header and 256 colours of 4 bytes,
    // 1078 in all. The table has its full 256 entries although the palette was made with only 255.
    EXPECT_EQ(U32(bytes, 10), 14u + 40u + 1024u);
    EXPECT_EQ(bytes[14 + 14], 8); // bit count
    // A path that can't be created has to be reported by the return value.
    EXPECT_FALSE(WriteDibFile(packed, "/nonexistent-dir/x.bmp"));
}

class BitmapExportTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        m_pApp->m_bEnglish = 1;
        // Takes the place of the file dialog: it records each request and answers with m_answer,
        // where an empty answer means the user cancelled.
        AfxSetFileDialogHandler([this](const FileDialogRequest& request, CString& chosen) {
            m_requests.push_back(request);
            if (m_answer.empty())
                return false;
            chosen = m_answer;
            return true;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture is torn down; a
        // later dialog would otherwise call into a dead object.
        AfxSetFileDialogHandler(nullptr);
        DisplayTest::TearDown();
    }
    // Saves with the dialog answered by name (relative to the data folder).
    void SaveAs(const std::string& name)
    {
        m_answer = (m_dataDir / name).string();
        m_view->OnSaveBitmap();
    }

    std::string m_answer;
    std::vector<FileDialogRequest> m_requests;
};

TEST_F(BitmapExportTest, SavedFileIsATrueColour1280x800BitmapWithItsHeader)
{
    ASSERT_TRUE(OpenComputed());
    FillTarget(0, 1.0);
    SaveAs("plot");
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_FALSE(m_requests[0].open);
    EXPECT_EQ(m_requests[0].fileName, "RoadTPA.bmp");
    EXPECT_EQ(m_requests[0].defaultExt, "bmp");
    EXPECT_EQ(m_requests[0].filter, "BMP Files (*.bmp)|*.bmp||");
    EXPECT_EQ(m_requests[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);

    const auto bytes = ReadFile(m_dataDir / "plot.bmp");
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The size field in the header has to agree with the real length of the file.
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 6), 0u); // both reserved words
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(U32(bytes, 18), 1280u);
    EXPECT_EQ(U32(bytes, 22), 800u);
    // 32 bits per pixel and no colour table: 54 + 1280 * 800 * 4 = 4,096,054 bytes.
    EXPECT_EQ(bytes.size(), 54u + 1280u * 800u * 4u);
    // Saving has to leave the view in its screen mode and at its own size again, or the next paint
    // would use the file's settings.
    EXPECT_EQ(m_view->m_nOutputMode, 0);
    EXPECT_EQ(m_view->m_bFixedSize, 0);
}

TEST_F(BitmapExportTest, NameRulesOfTheChosenFile)
{
    ASSERT_TRUE(OpenComputed());
    struct Case {
        const char* chosen;
        const char* written;
    };
    // A name without an extension gets ".bmp" appended; one that has an extension only has its
    // last character replaced.
    for (const Case c : {Case{"plot", "plot.bmp"}, Case{"a.bmx", "a.bmp"}, Case{"b.txt", "b.txp"}}) {
        SaveAs(c.chosen);
        EXPECT_TRUE(std::filesystem::exists(m_dataDir / c.written)) << c.chosen;
    }
    // The name as it was chosen must not be left behind next to the corrected one.
    EXPECT_FALSE(std::filesystem::exists(m_dataDir / "a.bmx"));
    EXPECT_FALSE(std::filesystem::exists(m_dataDir / "b.txt"));
}

TEST_F(BitmapExportTest, CancelWritesNothing)
{
    ASSERT_TRUE(OpenComputed());
    m_answer.clear();
    m_view->OnSaveBitmap();
    // The dialog was reached once, so the missing file is due to the cancel and not to the command
    // stopping earlier.
    EXPECT_EQ(m_requests.size(), 1u);
    int bitmaps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dataDir))
        bitmaps += entry.path().extension() == ".bmp";
    EXPECT_EQ(bitmaps, 0);
}

// Before any computation a picture would be the page background alone: the
// bitmap and print commands say there is nothing yet, as the exports do,
// from the view and from the panel alike, and nothing is written.
TEST_F(BitmapExportTest, BeforeComputingThePictureCommandsSayNothingIsComputed)
{
    struct Case {
        UINT command;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {IDM_SAVE_BITMAP, "Nothing to export: no results have been computed yet.", "没有可输出的结果: 尚未计算。"},
        {IDM_COPY_BITMAP, "Nothing to export: no results have been computed yet.", "没有可输出的结果: 尚未计算。"},
        {ID_FILE_PRINT, "Nothing to print: no results have been computed yet.", "没有可打印的结果: 尚未计算。"},
        {ID_FILE_PRINT_PREVIEW, "Nothing to print: no results have been computed yet.", "没有可打印的结果: 尚未计算。"},
    };
    CreateResponseFiles({1, 2});
    const OpenedDocument d = OpenDocument();
    ASSERT_NE(d.view, nullptr);
    // The dialog would be answered with a valid name and printing would go to a file, so a command
    // that went too far would leave something to find.
    m_answer = (m_dataDir / "blank.bmp").string();
    const std::filesystem::path pdf = m_dataDir / "blank.pdf";
    AfxSetPrintToFile(pdf.string().c_str());
    // Four commands, two languages and two panes make 16 rounds.
    for (const Case& c : cases)
        for (const bool english : {true, false})
            for (const int pane : {0, 1}) { // the panel or the view has the keyboard
                SCOPED_TRACE(testing::Message()
                             << c.command << (english ? " English" : " Chinese") << " pane " << pane);
                m_pApp->m_bEnglish = english;
                d.frame->GetSplitter().SetActivePane(0, pane);
                // Cleared in each round, so the comparison below demands exactly one message per
                // command.
                m_messages.clear();
                m_pMainFrame->SendMessage(WM_COMMAND, c.command, 0);
                EXPECT_EQ(m_messages, std::vector<std::string>{english ? c.english : c.chinese});
            }
    AfxSetPrintToFile(nullptr);
    EXPECT_TRUE(m_requests.empty()) << "no file was asked for";
    EXPECT_FALSE(std::filesystem::exists(m_dataDir / "blank.bmp"));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(AfxGetClipboardBitmapSize(), CSize(0, 0));
}

TEST_F(BitmapExportTest, ClipboardGetsThePictureAtTheClientSize)
{
    ASSERT_TRUE(OpenComputed());
    CRect client;
    m_view->GetClientRect(&client);
    // If the client area happened to be 1280 x 800, the size check below could not tell the view's
    // size from the file's.
    ASSERT_NE(client.Size(), CSize(1280, 800));
    // Sent as a command to m_form instead of calling the view directly, so the routing to the view
    // is exercised too.
    m_form->SendMessage(WM_COMMAND, IDM_COPY_BITMAP, 0);
    EXPECT_EQ(AfxGetClipboardBitmapSize(), client.Size());
    EXPECT_EQ(m_view->m_pBitmap, nullptr);
    EXPECT_EQ(m_view->m_nOutputMode, 0);
    const std::filesystem::path png = m_dataDir / "clip.png";
    EXPECT_TRUE(AfxSaveClipboardBitmap(png.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);

    // A busy clipboard: nothing is copied, nothing fails.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Removes the picture copied above, so a size of 0 x 0 at the end shows that OnCopyBitmap
    // added nothing while the clipboard was held open here.
    EmptyClipboard();
    m_view->OnCopyBitmap();
    CloseClipboard();
    EXPECT_EQ(AfxGetClipboardBitmapSize(), CSize(0, 0));
}

} // namespace
