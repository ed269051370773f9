// Loading a document's measurement data from small files written here: the
// response waves (.tsp header, .sts samples) and the FRFs (.frf text).
#include "LoaderFixture.h"

#include "compute/ResultCheck.h"

#include "afx/filemap.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

// ---- a complete project ---------------------------------------------------------

TEST_F(LoaderTest, LoadsCalibratedWavesFrfsAndTheGrid)
{
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    const CTULOView* view = opened.view;
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector here.
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    // 4 blocks of 512 samples give 2048, and at 5120 Hz they last 2048 / 5120 = 0.4 s, which is
    // the "0.40" expected in the end box below.
    EXPECT_EQ(view->Model().m_nSamples, 2048);
    EXPECT_EQ(view->Model().m_dSampleFreq, 5120.0);
    ExpectWave(view, 0, 1);
    ExpectWave(view, 1, 2);
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_START), "0");
    EXPECT_EQ(ControlText(opened.form, IDC_TIME_END), "0.40");

    // The FRF header's block count of -2 gives 2 * 512 + 1 = 1025 lines. Over the range from 0 to
    // 2560 the spacing is 2560 / 1024 = 2.5, and the cursor stands on the middle line, 512.
    EXPECT_EQ(view->Model().m_nLines, 1025);
    EXPECT_EQ(view->m_nCursor, 512);
    EXPECT_EQ(view->Model().m_dLineSpacing, 2.5);
    // The model indexes by path, response and line from 0, while FrfRe and FrfIm take the response
    // number first and count from 1: element [0][1][l] must equal FrfRe(2, 1, l). An exact
    // comparison works because the values are sums of binary fractions and Shortest writes text
    // that reads back to the same double; FrfRe(1, 1, 1) is 1.1259765625.
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 2; ++r)
            for (int l = 0; l < kLines; ++l) {
                ASSERT_EQ(view->Model().m_pppFrfRe[p][r][l], FrfRe(r + 1, p + 1, l));
                ASSERT_EQ(view->Model().m_pppFrfIm[p][r][l], FrfIm(r + 1, p + 1, l));
            }
    // Every result array exists, for every path, and holds zeros.
    ASSERT_TRUE(view->Model().m_ppTotalPower && view->Model().m_ppForcePower && view->Model().m_ppEigenValue);
    for (int p = 0; p < 3; ++p) {
        // The pointers are asserted before their rows are read, since a missing array would
        // otherwise crash the test instead of failing it.
        ASSERT_TRUE(view->Model().m_pppEigVecRe[p] && view->Model().m_pppCompContribPower[p] && view->Model().m_pppContribRe[p]);
        EXPECT_TRUE(RowIsZero(view->Model().m_pppContribPower[p][1], kLines));
        // Eigenvector arrays have a row for each path, so row 2 is the last of three. The
        // contribution arrays have a row for each response, so their last row is 1.
        EXPECT_TRUE(RowIsZero(view->Model().m_pppEigVecIm[p][2], kLines));
    }
    // The fixture has three paths, so index 3 is the first slot past them and must stay null.
    EXPECT_FALSE(view->Model().m_pppFrfRe[3]);
    EXPECT_EQ(CString(ControlText(opened.form, IDC_STATUS)), "Load FRF");
    int lower = 0, upper = 0;
    // The upper end is the number of FRF files, 3 paths * 2 responses = 6.
    opened.form->m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 6);
    EXPECT_EQ(opened.form->m_progress.GetPos(), 6) << "the bar stands at its end once the load is over";
    ASSERT_EQ(m_pMainFrame->m_documentLoaded.size(), 1u);
    EXPECT_EQ(m_pMainFrame->m_documentLoaded.front(), 2u);
}

TEST_F(LoaderTest, WaveLoaderShowsItsPhaseAndProgress)
{
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    // Opening the document ends with the FRF phase, which overwrites the status and the bar.
    // Calling the wave loader again on its own makes its phase visible.
    opened.view->LoadResponseWaves();
    EXPECT_EQ(CString(ControlText(opened.form, IDC_STATUS)), "Load Response Wave");
    int lower = 0, upper = 0;
    opened.form->m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    // The upper end is the number of responses here. Called alone, the loader leaves the bar at 1,
    // while after a whole document load the bar stands at its end.
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(opened.form->m_progress.GetPos(), 1);
    ExpectWave(opened.view, 1, 2);

    // The language is switched on an open view: both loaders have to pick their status text at the
    // time of the call, not when the view was made.
    m_pApp->m_bEnglish = 0;
    opened.view->LoadResponseWaves();
    EXPECT_EQ(CString(ControlText(opened.form, IDC_STATUS)), "调入响应波形");
    opened.view->LoadFrfs();
    EXPECT_EQ(CString(ControlText(opened.form, IDC_STATUS)), "调入频响函数");
}

TEST_F(LoaderTest, UnitsComeFromTheWaveHeaderThenFromTheFrfs)
{
    m_pApp->m_bFrfFlag[0][1] = 0; // response 2 has no FRF from path 1: its wave unit stays
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4, "m\"/s\"")); // quotes inside the unit are dropped
    for (int p = 0; p < 3; ++p)
        m_pApp->m_bFrfFlag[p][0] = 1;
    // Response 2 gets its FRFs from paths 2 and 3 only. The files of all six pairs are written
    // below, so the flag alone decides that #2_1.frf is left unread.
    m_pApp->m_bFrfFlag[1][1] = m_pApp->m_bFrfFlag[2][1] = 1;
    for (int q = 1; q <= 3; ++q) {
        WriteFrf(1, q);
        WriteFrf(2, q);
    }
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(CString(opened.view->Model().m_strResponseUnit[0]), "Pa1") << "path 1's file replaces the wave unit";
    // The files #2_2.frf and #2_3.frf are loaded and carry the unit Pa2, yet the wave unit stays:
    // only path 1's file may replace a response unit.
    EXPECT_EQ(CString(opened.view->Model().m_strResponseUnit[1]), "m/s");
    // Each path's unit is the first word of the unit line in its FRF files. Path 1 gets "N1" from
    // its file to response 1, as its pair with response 2 is not flagged.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(CString(opened.view->Model().m_strPathUnit[p]), CString(("N" + std::to_string(p + 1)).c_str()));
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_pppFrfRe[0][1], kLines)) << "a pair without its flag is not read";
    EXPECT_EQ(opened.view->Model().m_pppFrfRe[1][1][3], FrfRe(2, 2, 3));
}

// ---- file names -------------------------------------------------------------------

TEST_F(LoaderTest, ResponseNumberIsTheEntrysLeadingIntegerWithoutZeros)
{
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    WriteWave(12, Header(5120, 4));
    WriteWave(7, Header(5120, 4));
    // The rows follow the order of the entries, not their numbers: row 0 must hold response 12 and
    // row 1 response 7. "07" has to lead to Road07#R7, because no file with the zero in its name
    // is written.
    SetEntries(opened.form, {"12 (Front seat)", "07 (x)"});
    m_messages.clear();
    opened.view->LoadResponseWaves();
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    ExpectWave(opened.view, 0, 12);
    ExpectWave(opened.view, 1, 7);

    // FRF names have no letter R: entry "3 (...)" and path index 0 read #3_1.frf.
    WriteFrf(3, 1);
    SetEntries(opened.form, {"3 (Rear)", "1 (Seat 1)"});
    // OpenStandard flagged all six pairs. They are cleared because response 3 has only the file of
    // path 1, and the old flags would also ask for #3_2.frf and #3_3.frf.
    for (int p = 0; p < kMaxPaths; ++p)
        for (int r = 0; r < kMaxResponses; ++r)
            m_pApp->m_bFrfFlag[p][r] = 0;
    m_pApp->m_bFrfFlag[0][0] = 1;
    opened.view->LoadFrfs();
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    ASSERT_TRUE(opened.view->Model().m_pppFrfRe[0]);
    // The expected value uses number 3 from the entry, although the pair sits at response index 0.
    // A loader that built the name from the index would read #1_1.frf and give a value 2 lower.
    EXPECT_EQ(opened.view->Model().m_pppFrfRe[0][0][100], FrfRe(3, 1, 100));
}

// ---- wave failures the loader knows -----------------------------------------------

TEST_F(LoaderTest, MissingHeaderStopsLoadingWithItsName)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    // Only the header goes; the .sts file stays, so the message can come from nothing but the
    // header.
    std::filesystem::remove(m_dataDir / "Road07#R2.tsp");
    OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.front(), "Can't find file " + DataFile("Road07#R2.tsp") + "\nThere is no file of that name.");
    ExpectWave(opened.view, 0, 1);
    // Response 1's header has already sized the array, so row 1 exists and holds zeros. This
    // differs from the end of the test, where no header is read before the stop.
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[1], 2048));

    std::filesystem::remove(m_dataDir / "Road07#R1.tsp");
    m_messages.clear();
    m_pApp->m_bEnglish = 0;
    // The loader is called directly, without the document load around it that shows the gathered
    // messages. They therefore stay in the model's inputs.
    opened.view->LoadResponseWaves();
    EXPECT_TRUE(m_messages.empty()) << "the loader gathers its file messages for the end of the document load";
    EXPECT_EQ(opened.view->Model().m_inputs.waveFileMessages,
              std::vector<std::string>{"找不到文件 " + DataFile("Road07#R1.tsp") + "\n没有这个名字的文件。"});
    // The view held a wave array from the opening above, so the reload must also have dropped that
    // one instead of leaving old samples on view.
    EXPECT_FALSE(opened.view->Model().m_ppWave) << "no wave array when the first header is missing";
}

TEST_F(LoaderTest, HeaderThatIsNoRegularFileIsToldApart)
{
    // A folder under the header's name makes the path exist without being a readable file, which
    // must give a different reason from the one for a missing name.
    std::filesystem::create_directory(m_dataDir / "Road07#R1.tsp");
    WriteFile("Road07#R1.sts", std::string(4096, '\0'));
    for (const bool english : {true, false}) {
        m_pApp->m_bEnglish = english;
        m_messages.clear();
        const OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.view);
        ASSERT_FALSE(m_messages.empty());
        EXPECT_EQ(m_messages.front(),
                  english
                      ? "Can't find file " + DataFile("Road07#R1.tsp") +
                            "\nThat name is not a regular file (it is a folder, a device or a pipe)."
                      : "找不到文件 " + DataFile("Road07#R1.tsp") + "\n该名字不是普通文件 (而是文件夹、设备或管道)。");
        // The frame is closed before the next pass opens the same project in the other language.
        opened.frame->DestroyWindow();
    }
}

TEST_F(LoaderTest, DifferentSamplingFrequenciesGiveOneWarningNamingBoth)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(4096, 4));
    WriteWave(3, Header(2048, 4));
    // The count is raised to three so that two headers differ from the first. Only the first
    // difference is told, though response 3 differs as well.
    m_pApp->m_nResponseCount = 3;
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Wave header " + DataFile("Road07#R2.tsp") +
                                 ": sampling frequency 4096 Hz differs from "
                                 "5120 Hz of " +
                                 DataFile("Road07#R1.tsp") + "; the last one loaded is used");
    // The warning does not stop the load: response 3 is still taken and its 2048 Hz, the last one
    // read, becomes the model's frequency.
    EXPECT_EQ(opened.view->Model().m_dSampleFreq, 2048.0);
}

TEST_F(LoaderTest, MissingSampleFileLeavesAZeroRowSilently)
{
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    // The file is removed after a complete load, so row 0 held samples before. The zeros checked
    // below show that a reload does not keep them, and row 1 that a missing .sts file, unlike a
    // missing header, does not stop the loading.
    std::filesystem::remove(m_dataDir / "Road07#R1.sts");
    opened.view->LoadResponseWaves();
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[0], 2048));
    ExpectWave(opened.view, 1, 2);
}

TEST_F(LoaderTest, ShortSampleFileFailsTheMappingAndStops)
{
    // One sample is left out: 2047 int16 values are 4094 bytes, while 4 blocks * 512 samples * 2
    // bytes need 4096.
    WriteWave(1, Header(5120, 4), 4, 2047);
    WriteWave(2, Header(5120, 4));
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.front(), "CreateFileMapping Error!\nThe sample file " + DataFile("Road07#R1.sts") +
                                      " holds 4094 bytes; its header needs 4096.");
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[0], 2048));
    // Response 2's files are complete, so its zero row can only come from the stop at response 1.
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[1], 2048)) << "loading stopped";
}

// The waves are converted side by side, but what a stop leaves unread stays
// unread: no message, setting or samples from the responses after it.
TEST_F(LoaderTest, ResponsesAfterAStopSayAndSetNothing)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4), 4, 2047);
    // Response 3 would leave a trace in every way checked below: 4096 Hz would raise the frequency
    // warning and change the model's frequency, "Pa" would set the unit, and its samples would
    // fill row 2.
    WriteWave(3, Header(4096, 4, "Pa"));
    m_pApp->m_nResponseCount = 3;
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages.front(), "CreateFileMapping Error!\nThe sample file " + DataFile("Road07#R2.sts") +
                                      " holds 4094 bytes; its header needs 4096.");
    // What was loaded before the stop is kept; only the failing response and those after it stay
    // zero.
    ExpectWave(opened.view, 0, 1);
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[1], 2048));
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[2], 2048));
    EXPECT_EQ(opened.view->Model().m_dSampleFreq, 5120.0);
    EXPECT_NE(opened.view->Model().m_strResponseUnit[2], "Pa");
}

// Float samples with a NaN: that response stays zero with a message naming
// the file, and the next one loads.
TEST_F(LoaderTest, SampleFileWithNotANumberLeavesItsRowZero)
{
    // Multiplier and divisor are both 1 here, so calibration leaves the samples as they are and
    // the NaN comes from the file itself.
    WriteFile("Road07#R1.tsp", "5120,4,4,0,0,1,0,1,\"Pa\" R1\n");
    std::string raw(512 * 4 * sizeof(float), '\0');
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every other sample is zero, so this single value, sample 100 of 2048, is what makes the
    // loader refuse the whole file.
    std::memcpy(raw.data() + 100 * sizeof(float), &nan, sizeof nan);
    WriteFile("Road07#R1.sts", raw);
    WriteWave(2, Header(5120, 4));
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The sample file " + DataFile("Road07#R1.sts") +
                                 " holds values that are not finite numbers; the response is not loaded");
    // A NaN compares unequal to 0.0, so RowIsZero would also fail if the bad sample had been
    // copied into the row.
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[0], 2048));
    ExpectWave(opened.view, 1, 2);
}

// A calibrated sample or an FRF value whose square, summed over the frames
// and paths, would overflow: refused with the value and the limit, so no
// computation gives results that are no numbers.
std::string LimitText(int paths)
{
    char text[40];
    // The limit depends on the number of paths, so it is asked for instead of written out. The
    // format must match the one in the loader's message, %g with its six significant digits,
    // because the tests compare whole strings.
    std::snprintf(text, sizeof text, "%g", LargestUsableMagnitude(paths));
    return text;
}

TEST_F(LoaderTest, SampleTooLargeForTheComputationLeavesItsRowZero)
{
    WriteFile("Road07#R1.tsp", "5120,5,4,0,0,1,0,1,\"Pa\" R1\n");
    std::string raw(512 * 4 * sizeof(double), '\0');
    // 1e150 squared is 1e300, which a double can hold; 1e308 squared is far beyond the largest
    // double, about 1.8e308. The message must name the second value, though the first comes
    // earlier in the file.
    const double huge = 1e308, usable = 1e150;
    std::memcpy(raw.data() + 100 * sizeof(double), &usable, sizeof usable);
    std::memcpy(raw.data() + 200 * sizeof(double), &huge, sizeof huge);
    WriteFile("Road07#R1.sts", raw);
    WriteWave(2, Header(5120, 4));
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The sample file " + DataFile("Road07#R1.sts") +
                                 " holds the calibrated value 1e+308: the largest magnitude the computation can take "
                                 "with 3 paths is " +
                                 LimitText(3) + "; the response is not loaded");
    // Sample 100 is within the limit, yet its place is zero too: a refused response leaves no part
    // of its samples behind.
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[0], 2048));
    ExpectWave(opened.view, 1, 2);
}

TEST_F(LoaderTest, FrfValueTooLargeForTheComputationIsNotLoaded)
{
    for (const bool english : {true, false}) {
        m_pApp->m_bEnglish = english;
        m_messages.clear();
        WriteWave(1, Header(5120, 4));
        WriteWave(2, Header(5120, 4));
        FlagAll(3, 1);
        for (int q = 1; q <= 3; ++q)
            WriteFrf(1, q, "2560,0,-1,0", 513);
        // This replaces path 2's file from the loop above. The value is negative, so the check has
        // to compare magnitudes, while the message keeps the sign. That the file has only four
        // values is no reason to refuse it, as a short FRF loads without a message.
        WriteFile("Road07#1_2.frf", "2560,0,-1,0\n1 2 -3e200 4\n");
        const OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.view);
        ASSERT_EQ(m_messages.size(), 1u);
        const std::string path = DataFile("Road07#1_2.frf");
        EXPECT_EQ(m_messages[0], english ? "FRF file " + path +
                                               " holds the value -3e+200: the largest magnitude the "
                                               "computation can take with 3 paths is " +
                                               LimitText(3) + "; the FRF is not loaded"
                                         : "频响函数文件 " + path +
                                               " 中的数值 -3e+200 太大: 3 条路径时计算所能承受的最大绝对值为 " +
                                               LimitText(3) + ", 此频响函数不调入");
        EXPECT_TRUE(RowIsZero(opened.view->Model().m_pppFrfRe[1][0], 513));
        // Path 3 comes after the refused file and still loads, so the refusal concerns one pair
        // and does not stop the loader.
        EXPECT_EQ(opened.view->Model().m_pppFrfRe[2][0][7], FrfRe(1, 3, 7));
        opened.frame->DestroyWindow();
    }
}

// One unusable wave header with its message in both languages. The "%s" in a message marks where
// the test puts the full file name, which is known only once the data folder exists.
struct BadHeaderCase {
    const char* name;
    std::string header;
    std::string english; // the message, after the file name where it has one
    std::string chinese;
};

// Response 1's header is unusable: it is left out with a message, and
// response 2's header sizes the waves instead.
class BadWaveHeaderTest : public LoaderTest, public ::testing::WithParamInterface<BadHeaderCase> {};

TEST_P(BadWaveHeaderTest, LeavesTheResponseOutAndGoesOn)
{
    const BadHeaderCase& c = GetParam();
    // WriteWave also writes a full set of samples, so only the header can be the reason for
    // leaving the response out.
    WriteWave(1, c.header);
    WriteWave(2, Header(5120, 4));
    for (int english : {1, 0}) {
        m_pApp->m_bEnglish = english;
        m_messages.clear();
        const OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.view);
        // Exactly one message also means that the refused header is no reference for response 2:
        // the frequency 0 in one of the cases must not raise the warning about differing
        // frequencies.
        ASSERT_EQ(m_messages.size(), 1u);
        const std::string& expected = english ? c.english : c.chinese;
        if (expected.find("%s") != std::string::npos) {
            const std::string name = DataFile("Road07#R1.tsp");
            EXPECT_EQ(m_messages.front(),
                      expected.substr(0, expected.find("%s")) + name + expected.substr(expected.find("%s") + 2));
        } else {
            EXPECT_EQ(m_messages.front(), expected);
        }
        ASSERT_TRUE(opened.view->Model().m_ppWave);
        // The size comes from response 2, the first usable header: 4 * 512 = 2048. Row 0 still
        // exists, so the rows keep matching the response indices.
        EXPECT_EQ(opened.view->Model().m_nSamples, 2048);
        EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[0], 2048));
        ExpectWave(opened.view, 1, 2);
        EXPECT_EQ(ControlText(opened.form, IDC_TIME_END), "0.40");
        opened.frame->DestroyWindow();
    }
}

// Apart from the format case, each header spoils one field of an otherwise usable line. The block
// limit keeps the sample count within a 32-bit int: 4194303 * 512 = 2147483136 fits, one block
// more gives 2147483648 and does not, and 8388608 * 512 would wrap round to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWaveHeaderTest,
    ::testing::Values(
        BadHeaderCase{"FormatMismatch", "5120;2;4;0;0;1;0;0.05;\"Pa\"",
                      "Wave header %s does not match the format; the response is not loaded",
                      "波形文件头 %s 的格式不对, 此响应不调入"},
        BadHeaderCase{"ZeroBlocks", "5120,2,0,0,0,1,0,0.05,\"Pa\"",
                      "Wave header %s: block count 0 is not positive; the response is not loaded",
                      "波形文件头 %s 的块数 0 无效, 此响应不调入"},
        BadHeaderCase{"BlocksBeyondAnyWave", "5120,2,8388608,0,0,1,0,0.05,\"Pa\"",
                      "Wave header %s: block count 8388608 is absurd: a wave holds at most 4194303 blocks; the "
                      "response is not loaded",
                      "波形文件头 %s 的块数 8388608 不合理: 一个波形最多 4194303 块, 此响应不调入"},
        BadHeaderCase{"UnknownType", "5120,9,4,0,0,1,0,0.05,\"Pa\"",
                      "Wave header %s: unknown data type 9; the response is not loaded",
                      "波形文件头 %s 的数据类型 9 未知, 此响应不调入"},
        BadHeaderCase{"ZeroSampleFrequency", "0,2,4,0,0,1,0,0.05,\"Pa\"",
                      "Wave header %s: the sampling frequency is not a positive number; the response is not loaded",
                      "波形文件头 %s 的采样频率不是正数, 此响应不调入"},
        BadHeaderCase{"ZeroDivisor", "5120,2,4,0,0,1,0,0,\"Pa\"",
                      "Wave header %s: the scale multiplier or divisor is not usable; the response is not loaded",
                      "波形文件头 %s 的标定系数无效, 此响应不调入"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, LaterHeaderOfAnotherLengthIsNotLoaded)
{
    WriteWave(1, Header(5120, 4));
    // The header and the samples both have 8 blocks, so the file is consistent in itself. It is
    // refused only because the rows already have the 2048 samples of the first response.
    WriteWave(2, Header(5120, 8), 8);
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.front(), "Wave header " + DataFile("Road07#R2.tsp") +
                                      ": block count 8 differs from 4 of the first response; the response is not "
                                      "loaded");
    EXPECT_EQ(opened.view->Model().m_nSamples, 2048);
    ExpectWave(opened.view, 0, 1);
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[1], 2048));
}

TEST_F(LoaderTest, WaveArrayThatCannotBeHadStopsLoading)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    SetRowAllocationFailureForTest(2); // the second row of the wave array
    const OpenedDocument opened = OpenDocument();
    // The forced failure is switched off before the first assertion, because a failed ASSERT
    // leaves the test at once and would carry the setting into later tests.
    SetRowAllocationFailureForTest(0);
    ASSERT_TRUE(opened.view);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.front(), "Out of memory!");
    // The first row had been allocated when the second failed. The loader must give up the whole
    // array and its sample count, not leave an array with one row.
    EXPECT_FALSE(opened.view->Model().m_ppWave);
    EXPECT_EQ(opened.view->Model().m_nSamples, 0);
}

// ---- FRFs ---------------------------------------------------------------------------

TEST_F(LoaderTest, FrequencyMismatchIsToldOnce)
{
    // The FRF header's 2560 is half of the usual 5120 Hz, and that pair loads without a message.
    // Half of 5000 is 2500, so all six files disagree with the waves, yet the message comes once.
    OpenStandard(5000);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages.front(), "Response wave sampling frequency is not in accordance with FRF");
}

TEST_F(LoaderTest, FrequencyMismatchInChinese)
{
    m_pApp->m_bEnglish = 0;
    OpenStandard(5000);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages.front(), "响应波形的采样频率和频响函数的频率不一致");
}

TEST_F(LoaderTest, NoFlagLeavesNoResultArrays)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    WriteFrf(1, 1); // present but not flagged
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty());
    // With no flag set there is no file to take a grid from, so neither the FRF arrays nor the
    // result arrays are made and the line count stays 0.
    EXPECT_FALSE(HasFrfOrResults(opened.view));
    EXPECT_EQ(opened.view->Model().m_nLines, 0);
    ExpectWave(opened.view, 1, 2);
}

TEST_F(LoaderTest, NoPathsLoadsOnlyTheWaves)
{
    // OpenStandard still writes all the FRF files and sets their flags. The path count of 0 must
    // outweigh both.
    m_pApp->m_nPathCount = 0;
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(HasFrfOrResults(opened.view));
    ExpectWave(opened.view, 0, 1);
}

TEST_F(LoaderTest, NoResponsesAllocatesNothing)
{
    FlagAll(3, 2);
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(opened.view->m_nResponseItems, 0);
    EXPECT_FALSE(opened.view->Model().m_ppWave);
    EXPECT_FALSE(HasFrfOrResults(opened.view));
    EXPECT_EQ(opened.view->Model().m_nSamples, 0);
    EXPECT_EQ(opened.view->Model().m_nLines, 0);
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
}

TEST_F(LoaderTest, ShortFrfKeepsZerosWithoutAMessage)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    FlagAll(1, 1);
    std::string text = "2560,0,-2,0\n";
    // The ten values stand on one line separated by blanks, where the other files have one value a
    // line: the reader must accept any white space between them.
    for (int l = 0; l < 10; ++l)
        text += Shortest(FrfRe(1, 1, l)) + " ";
    WriteFile("Road07#1_1.frf", text);
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(opened.view->Model().m_pppFrfRe[0][0][9], FrfRe(1, 1, 9));
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_pppFrfRe[0][0] + 10, kLines - 10));
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_pppFrfIm[0][0], kLines));
}

// One unusable FRF file with its message in both languages; "%s" marks the place of the file name,
// as in the wave header cases.
struct BadFrfCase {
    const char* name;
    std::string text; // of path 1's file to response 1
    std::string english;
    std::string chinese;
};

// Path 1's file to response 1 is unusable; the other pairs load, the first
// usable file (path 2's) fixes the grid, and the bad pair stays zero.
class BadFrfTest : public LoaderTest, public ::testing::WithParamInterface<BadFrfCase> {};

TEST_P(BadFrfTest, LeavesThePairZeroAndGoesOn)
{
    const BadFrfCase& c = GetParam();
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    FlagAll(3, 2);
    for (int n = 1; n <= 2; ++n)
        for (int q = 1; q <= 3; ++q)
            WriteFrf(n, q, "2560,0,-1,0", 513);
    std::filesystem::remove(m_dataDir / "Road07#1_1.frf");
    // An empty text leaves the file removed, which makes the missing-file case. A case for a file
    // without content therefore has to write at least a blank.
    if (!c.text.empty())
        WriteFile("Road07#1_1.frf", c.text);
    const std::string name = DataFile("Road07#1_1.frf");
    for (int english : {1, 0}) {
        m_pApp->m_bEnglish = english;
        m_messages.clear();
        const OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.view);
        ASSERT_EQ(m_messages.size(), 1u);
        const std::string& expected = english ? c.english : c.chinese;
        EXPECT_EQ(m_messages.front(),
                  expected.substr(0, expected.find("%s")) + name + expected.substr(expected.find("%s") + 2));
        // 513 = 1 * 512 + 1 comes from path 2's file. The refused file must not set the grid, even
        // where part of its header could be read.
        EXPECT_EQ(opened.view->Model().m_nLines, 513);
        ASSERT_TRUE(opened.view->Model().m_pppFrfRe[0]);
        EXPECT_TRUE(RowIsZero(opened.view->Model().m_pppFrfRe[0][0], 513));
        EXPECT_TRUE(RowIsZero(opened.view->Model().m_pppFrfIm[0][0], 513));
        EXPECT_EQ(opened.view->Model().m_pppFrfRe[1][0][7], FrfRe(1, 2, 7));
        EXPECT_EQ(opened.view->Model().m_pppFrfIm[0][1][512], FrfIm(2, 1, 512));
        opened.frame->DestroyWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFrfTest,
    ::testing::Values(BadFrfCase{"Missing", "", "Can't find file %s\nThere is no file of that name.",
                                 "找不到文件 %s\n没有这个名字的文件。"},
                      BadFrfCase{"HeaderDoesNotParse", "2560;0;-1;0\n1 2 3\n",
                                 "FRF file %s: the header does not match the format; the FRF is not loaded",
                                 "频响函数文件 %s 的文件头格式不对, 此频响函数不调入"},
                      BadFrfCase{"EmptyFile", " ",
                                 "FRF file %s: the header does not match the format; the FRF is not loaded",
                                 "频响函数文件 %s 的文件头格式不对, 此频响函数不调入"},
                      BadFrfCase{"BlockCountNotNegative", "2560,0,0,0\n1 2 3\n",
                                 "FRF file %s: block count 0 is not negative; the FRF is not loaded",
                                 "频响函数文件 %s 的块数 0 不是负数, 此频响函数不调入"},
                      BadFrfCase{"NoFrequencyRange", "0,0,-2,0\n1 2 3\n",
                                 "FRF file %s: the frequency range is not usable; the FRF is not loaded",
                                 "频响函数文件 %s 的频率范围无效, 此频响函数不调入"},
                      BadFrfCase{"NotFiniteValues", "2560,0,-1,0\n1 nan 3\n",
                                 "FRF file %s holds values that are not finite numbers; the FRF is not loaded",
                                 "频响函数文件 %s 中有非有限数值, 此频响函数不调入"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, LaterFileIsReadWithTheFirstGrid)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    FlagAll(2, 1);
    WriteFrf(1, 1, "2560,0,-1,0", 513);
    WriteFrf(1, 2, "2560,0,-2,0", 1025); // its header is read and not used
    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(opened.view->Model().m_nLines, 513);
    EXPECT_EQ(opened.view->Model().m_pppFrfRe[1][0][512], FrfRe(1, 2, 512));
    // The second file has 1025 values a block but is read in blocks of 513, the first file's size.
    // Its values 0 to 512 become the real parts and value 513, still in the file's first block,
    // becomes the first imaginary part: 1 + 2 / 8 + 513 / 1024 = 1.7509765625.
    EXPECT_EQ(opened.view->Model().m_pppFrfIm[1][0][0], FrfRe(1, 2, 513)) << "the next value in the file";
}

} // namespace

namespace {

// ---- workspace life ---------------------------------------------------------------

// Rows the FRF loader allocates for 3 paths and 2 responses: four R x L
// arrays, force power and eigenvalues, and per path two P x L eigenvector
// arrays and eight R x L arrays.
constexpr int kFrfAndResultRows = 4 * 2 + 3 + 3 + 3 * (2 * 3 + 8 * 2);

// The parameter says which row allocation of the FRF loader fails, counted from 1.
class ResultAllocationFailureTest : public LoaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResultAllocationFailureTest, LeavesNoFrfOrResultArray)
{
    // The count includes the two wave rows, which are allocated first. Without the 2, a parameter
    // of 1 would hit the wave array and test the wave loader instead.
    SetRowAllocationFailureForTest(2 + GetParam()); // after the two wave rows
    OpenedDocument opened = OpenStandard();
    SetRowAllocationFailureForTest(0);
    ASSERT_TRUE(opened.view);
    ASSERT_EQ(m_messages.size(), 1u) << "loading stops at the failure";
    EXPECT_EQ(m_messages.front(), "Out of memory!");
    EXPECT_FALSE(HasFrfOrResults(opened.view));
    EXPECT_EQ(opened.view->Model().m_nLines, 0);
    // Whatever the FRF loader had allocated before the failure must be released at once, not only
    // when the view closes; the count taken after closing would not show the difference.
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows + 2) << "only the waves are left";
    ExpectWave(opened.view, 1, 2);
    opened.frame->DestroyWindow();
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
}

// kFrfAndResultRows is 8 + 3 + 3 + 3 * 22 = 80. The first value fails before any row exists, the
// last when 79 rows are already held, and the others in between.
INSTANTIATE_TEST_SUITE_P(Rows, ResultAllocationFailureTest, ::testing::Values(1, 9, 40, kFrfAndResultRows));

TEST_F(LoaderTest, EveryRowIsAllocatedOnceAndReleasedWithTheView)
{
    OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    // 2 wave rows and 80 others make 82 above the count taken in SetUp. A row allocated twice
    // would raise this number, and one not released would show after the frame is closed.
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows + 2 + kFrfAndResultRows);
    opened.frame->DestroyWindow();
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
}

// A host that claims more paths than a document can hold: the loaders take
// the first 50, and releasing stays within the rows that were allocated.
TEST_F(LoaderTest, PathCountBeyondTheTablesReleasesWhatWasAllocated)
{
    // FlagAll and the files below cover one pair only, enough to make the loader allocate its
    // arrays. The point is the release, which must not take the claimed path count as the number
    // of rows.
    m_pApp->m_nPathCount = kMaxPaths + 1;
    FlagAll(1, 1);
    WriteWave(1, Header(5120, 4));
    WriteFrf(1, 1, "2560,0,-1,0", 513);
    OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    // Without this check the test would pass even if no per-path array had been allocated, and the
    // release would prove nothing.
    ASSERT_TRUE(opened.view->Model().m_ppEigenValue);
    opened.frame->DestroyWindow();
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows);
}

// Descriptors and mapped views of the files in dir that the process holds.
int HeldDataFiles(const std::filesystem::path& dir)
{
    // Both sources are needed because a mapped view stays valid after its descriptor is closed. A
    // file that is open and mapped counts more than once, so the result tells zero from non-zero
    // but is not a number of files.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The overload with an error code returns an empty path when a link cannot be read, for
        // example a descriptor closed meanwhile, and such an entry is not counted. rfind with
        // position 0 tests whether the target begins with the folder's path.
        if (std::filesystem::read_symlink(entry.path(), error).string().rfind(dir.string(), 0) == 0)
            ++count;
    }
    std::ifstream maps("/proc/self/maps");
    // In this list the file name stands at the end of the line, after the address range and other
    // fields, so the folder is searched for anywhere in the line.
    for (std::string line; std::getline(maps, line);)
        if (line.find(dir.string()) != std::string::npos)
            ++count;
    return count;
}

TEST_F(LoaderTest, HundredOpenAndCloseCyclesLeaveNothingBehind)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4));
    FlagAll(3, 2);
    for (int n = 1; n <= 2; ++n)
        for (int q = 1; q <= 3; ++q)
            WriteFrf(n, q, "2560,0,-1,0", 513);
    for (int i = 0; i < 100; ++i) {
        OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.view);
        // Checking in every cycle names the first one that goes wrong, and shows that each opening
        // starts from the same count and not from what an earlier one left.
        ASSERT_EQ(LiveRowCountForTest(), m_baseRows + 2 + kFrfAndResultRows) << "cycle " << i;
        opened.frame->DestroyWindow();
        // Pending events are handled before the rows are counted, so that work left over from
        // closing the frame does not reach into the next cycle.
        ProcessEvents();
        ASSERT_EQ(LiveRowCountForTest(), m_baseRows) << "cycle " << i;
    }
    EXPECT_EQ(HeldDataFiles(m_dataDir), 0) << "no file or view stays open";
    // This tests the counter itself: a HeldDataFiles that found nothing would also have returned
    // the 0 expected above. One open, unmapped file must give exactly 1.
    HANDLE held = OpenFileForReading(DataFile("Road07#R1.tsp").c_str());
    EXPECT_EQ(HeldDataFiles(m_dataDir), 1) << "an open file is seen";
    CloseHandle(held);
    EXPECT_TRUE(m_messages.empty());
}

} // namespace
