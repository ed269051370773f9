// The Compute button and the results export on analysis documents opened
// on synthetic projects whose forces are known.
#include "ModuleFixture.h"

#include "../support/CsvFile.h"
#include "SynthProject.h"
#include "afx/filedialog.h"
#include "afx/folderdialog.h"
#include "compute/TpaEngine.h"
#include "resources/resource.h"
#include "shell/TULOFORM.h"

#include <Eigen/Dense>

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Complex = std::complex<double>;

// The true forces of a project as kovu-synth wrote them.
struct TrueForces {
    // Both maps use a zero-based path index, like the model's arrays, although the file numbers
    // paths from 1. Frame and line keep the numbers the file gives them.
    std::map<std::pair<int, int>, double> power;        // (path, line) -> mean |F|^2
    std::map<std::tuple<int, int, int>, Complex> force; // (path, frame, line)
    // at() throws std::out_of_range for a key the file did not supply, so a short or unread file
    // ends the test instead of comparing against a silent zero, as operator[] would.
    Complex Force(int p, int k, int l) const { return force.at({p, k, l}); }
};

// Reads the comma-separated forces file line by line and picks rows by their first field and their
// field count together. Rows that fit neither form, a heading for example, are passed over. A file
// that cannot be opened gives empty maps, which show up later as a throw from at().
TrueForces ReadTrueForces(const std::string& file)
{
    TrueForces truth;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        // Example: "power,2,7,0.5" stores 0.5 under {1, 7}, and "force,1,0,7,3,4" stores 3+4i
        // under {0, 0, 7}. The path loses 1 here; the other indices are taken unchanged.
        if (f.size() == 4 && f[0] == "power")
            truth.power[{std::stoi(f[1]) - 1, std::stoi(f[2])}] = std::stod(f[3]);
        else if (f.size() == 6 && f[0] == "force")
            truth.force[{std::stoi(f[1]) - 1, std::stoi(f[2]), std::stoi(f[3])}] = {std::stod(f[4]), std::stod(f[5])};
    }
    return truth;
}

// Fixture that takes a test from a generated project to finished results: a MakeProject function
// writes the files and sets the application's path, counts and FRF flags, then OpenAndCompute
// opens the document and clicks Compute on the panel. Settings meant for the first computation,
// such as validation responses or the inversion method, have to go into m_pApp between the two
// calls.
class ComputeTpaTest : public ModuleTest {
protected:
    void TearDown() override
    {
        // The export tests install lambdas that capture their locals by reference. Those locals
        // are gone once the test body has returned, so the handler is dropped before the base
        // class tears down the rest.
        AfxSetFolderDialogHandler(nullptr);
        ModuleTest::TearDown();
    }

    // Writes a float64, noise-free project into the data directory and
    // points the host at it, as the host does when it reads project.json.
    SynthResult MakeProject(int paths, int responses, int frames, std::vector<std::pair<int, int>> missing = {})
    {
        // Zero noise is what lets the tests compare with the known forces at tolerances near 1e-7,
        // and the fixed seed keeps the data the same from run to run.
        std::vector<std::string> args = {"--paths",       std::to_string(paths),
                                         "--responses",   std::to_string(responses),
                                         "--frames",      std::to_string(frames),
                                         "--sample-type", "5",
                                         "--noise",       "0",
                                         "--seed",        "17",
                                         "--test-name",   "Road",
                                         "--test-no",     "07"};
        // Builds the generator's list of one-based path:response pairs: {{1, 2}, {3, 4}} becomes
        // "1:2,3:4".
        std::string missingList;
        for (auto [p, r] : missing)
            missingList += (missingList.empty() ? "" : ",") + std::to_string(p) + ":" + std::to_string(r);
        // The option is passed only with a list behind it, so a full project never hands the
        // generator an empty value.
        if (!missing.empty()) {
            args.push_back("--missing-frf");
            args.push_back(missingList);
        }
        auto parsed = ParseSynthArguments(args);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and so
        // do not compile in a function that returns one. After a failure here the function goes on
        // to its end.
        EXPECT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
        parsed.options.strOutDir = m_dataDir.string();
        SynthResult result = GenerateSynthProject(parsed.options);
        EXPECT_TRUE(result.bOk) << result.strError;
        m_pApp->m_strDataPath = result.strDataDir.c_str();
        m_pApp->m_nPathCount = paths;
        m_pApp->m_nResponseCount = responses;
        // Every flag in use is set before the missing ones are cleared, so a second call in the
        // same test does not inherit zeros from the first.
        for (int p = 0; p < paths; ++p)
            for (int r = 0; r < responses; ++r)
                m_pApp->m_bFrfFlag[p][r] = 1;
        // The pairs count from 1 and the flag array from 0: {1, 2} clears m_bFrfFlag[0][1].
        for (auto [p, r] : missing)
            m_pApp->m_bFrfFlag[p - 1][r - 1] = 0;
        return result;
    }

    // kovu-synth's project of the given sample type, as MakeProject points the host at it.
    void MakeProjectOfSampleType(int sampleType, int paths, int responses)
    {
        // Frames and noise are not given, so the generator's defaults apply. The result is not
        // handed back either, so a test using this helper has no forces file to compare with.
        auto parsed = ParseSynthArguments({"--paths", std::to_string(paths), "--responses", std::to_string(responses),
                                           "--sample-type", std::to_string(sampleType), "--test-name", "Road",
                                           "--test-no", "07", "--seed", "5"});
        // A failed ASSERT leaves this helper only; the calling test carries on, and then meets a
        // host that was not pointed at the new project.
        ASSERT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
        parsed.options.strOutDir = m_dataDir.string();
        const SynthResult result = GenerateSynthProject(parsed.options);
        ASSERT_TRUE(result.bOk) << result.strError;
        m_pApp->m_strDataPath = result.strDataDir.c_str();
        m_pApp->m_nPathCount = paths;
        m_pApp->m_nResponseCount = responses;
        for (int p = 0; p < paths; ++p)
            for (int r = 0; r < responses; ++r)
                m_pApp->m_bFrfFlag[p][r] = 1;
    }

    // Opens the document and clicks Compute through the panel's own notification, the route a
    // user's click takes. The click is skipped when no view came up, so callers assert on
    // opened.view themselves before they use it.
    OpenedDocument OpenAndCompute()
    {
        OpenedDocument opened = OpenDocument();
        EXPECT_NE(opened.view, nullptr);
        if (opened.view)
            Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
        return opened;
    }
};

// Relative error with a floor under the divisor, so an expected value of zero does not divide by
// zero: 0 against 0 gives 0, while 1e-10 against 0 gives 1e290 and fails whatever the tolerance.
double Relative(double actual, double expected)
{
    return std::fabs(actual - expected) / std::fmax(std::fabs(expected), 1e-300);
}

// Checks the whole chain against independent values: force powers against the generator's file,
// response totals against the measured responses, and principal components against an
// eigendecomposition made here from the true forces. Four frames for three paths keep the frame
// count from limiting the rank, which would bring up a warning and break the check for no
// messages.
TEST_F(ComputeTpaTest, IdentifiedForcesTotalsAndComponentsMatchTheKnownAnswer)
{
    const int P = 3, R = 5, A = 4;
    const SynthResult project = MakeProject(P, R, A);
    const TrueForces truth = ReadTrueForces(project.strForcesFile);
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    const CTULOView& v = *opened.view;
    ASSERT_EQ(v.Model().m_bComputed, 1);
    EXPECT_EQ(v.Model().m_nAverages, A);
    // googletest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    for (int l = 0; l < v.Model().m_nLines; ++l) {
        for (int p = 0; p < P; ++p)
            ASSERT_LT(Relative(v.Model().m_ppForcePower[p][l], truth.power.at({p, l})), 1e-7) << p << " " << l;
        // Without noise the path contributions have to add up to the measured response itself, so
        // the target is the model's own response power and needs no value from the forces file.
        for (int r = 0; r < R; ++r)
            ASSERT_LT(Relative(v.Model().m_ppTotalPower[r][l], v.Model().m_ppResponsePower[r][l]), 1e-7) << r << " " << l;

        // Components: Eigen's decomposition of the true forces' cross spectrum.
        Eigen::MatrixXcd s = Eigen::MatrixXcd::Zero(P, P);
        // Averages F times its conjugate transpose over the frames. The result is Hermitian, which
        // the self-adjoint solver below depends on, since it reads just one triangle of the
        // matrix.
        for (int k = 0; k < A; ++k)
            for (int p1 = 0; p1 < P; ++p1)
                for (int p2 = 0; p2 < P; ++p2)
                    s(p1, p2) += truth.Force(p1, k, l) * std::conj(truth.Force(p2, k, l)) / double(A);
        const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXcd> solver(s);
        // Eigen returns the eigenvalues in ascending order while the model keeps the strongest
        // component first, hence the reversal.
        const Eigen::VectorXd lambda = solver.eigenvalues().reverse();
        for (int i = 0; i < P; ++i) {
            // The identified forces carry about 1e-9 of relative error; weak
            // components inherit it in units of the strongest.
            ASSERT_LT(std::fabs(v.Model().m_ppEigenValue[i][l] - lambda[i]), 1e-8 * lambda[0]) << i << " " << l;
            // Eigenvectors of nearly equal eigenvalues are not unique, so contributions are
            // compared only where the gap to both neighbours is above 0.1 % of the strongest. With
            // eigenvalues 10, 5 and 4.995 the limit is 0.01: the first component is checked, and
            // the other two, 0.005 apart, are skipped.
            const bool distinct = (i == 0 || lambda[i - 1] - lambda[i] > 1e-3 * lambda[0]) &&
                                  (i == P - 1 || lambda[i] - lambda[i + 1] > 1e-3 * lambda[0]);
            if (!distinct)
                continue;
            // The columns follow the solver's ascending order: with P = 3, component 0 is column
            // 2.
            const Eigen::VectorXcd x = solver.eigenvectors().col(P - 1 - i);
            for (int r = 0; r < R; ++r) {
                // Carries the unit eigenvector through the FRFs of response r. The solver may
                // return it with any phase factor, but the squared magnitude taken next removes
                // that, so the two decompositions need not agree on phase.
                Complex transfer = 0.0;
                for (int q = 0; q < P; ++q)
                    transfer += Complex(v.Model().m_pppFrfRe[q][r][l], v.Model().m_pppFrfIm[q][r][l]) * x[q];
                // std::norm is the squared magnitude, not its root, so this is already a power.
                const double expected = std::norm(transfer) * lambda[i];
                // The tolerance is measured against the whole response power. A weak component
                // judged against its own size would fail on rounding alone.
                ASSERT_LT(std::fabs(v.Model().m_pppCompContribPower[i][r][l] - expected), 1e-6 * v.Model().m_ppResponsePower[r][l])
                    << i << " " << r << " " << l;
            }
        }
    }
}

TEST_F(ComputeTpaTest, MissingFrfLeavesTheTotalEqualToTheTarget)
{
    const int P = 2, R = 4;
    // The pair counts from 1: the FRF from path 1 to response 2 is left out, which is index [0][1]
    // in the model.
    const SynthResult project = MakeProject(P, R, 3, {{1, 2}});
    const TrueForces truth = ReadTrueForces(project.strForcesFile);
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    const CTULOView& v = *opened.view;
    ASSERT_EQ(v.Model().m_bComputed, 1);
    for (int l = 0; l < v.Model().m_nLines; ++l) {
        for (int p = 0; p < P; ++p)
            ASSERT_LT(Relative(v.Model().m_ppForcePower[p][l], truth.power.at({p, l})), 1e-7) << p << " " << l;
        // Exactly zero and not merely small: a path without an FRF must add nothing to that
        // response. The total checked below still has to reach the measured power there.
        EXPECT_EQ(v.Model().m_pppContribPower[0][1][l], 0.0);
        for (int r = 0; r < R; ++r)
            ASSERT_LT(Relative(v.Model().m_ppTotalPower[r][l], v.Model().m_ppResponsePower[r][l]), 1e-7) << r << " " << l;
    }
}

TEST_F(ComputeTpaTest, PanelShowsTheFinishedStateAfterComputing)
{
    MakeProject(2, 3, 2);
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    EXPECT_EQ(ControlText(opened.form, IDC_STATUS), "");
    // The start values of -1 differ from the expected 0, so a GetRange that wrote nothing would be
    // noticed.
    int lower = -1, upper = -1;
    opened.form->m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(opened.view->Model().m_bComputed, 1);
    EXPECT_EQ(opened.view->Model().m_nAverages, 2);
}

// A Compute that ends with results leaves no earlier note in the main
// window's status bar (the settings that were to take effect at it).
TEST_F(ComputeTpaTest, ComputeWithResultsClearsTheStatusBar)
{
    MakeProject(2, 3, 2);
    m_pMainFrame->SetStatusText("The inversion settings take effect at the next Compute.");
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    ASSERT_EQ(opened.view->Model().m_bComputed, 1);
    EXPECT_EQ(m_pMainFrame->GetStatusText().str(), "");
}

// A Compute that fails leaves the results of the one before on show: the
// readout marks them out of date until a Compute ends with results again.
TEST_F(ComputeTpaTest, FailedComputeMarksTheShownResultsOutOfDate)
{
    MakeProject(2, 3, 2);
    m_pApp->m_bEnglish = 1;
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    CTULOView& v = *opened.view;
    ASSERT_EQ(v.Model().m_bComputed, 1);
    // Rebuilds the readout before looking at it, so the answer reflects the present state and not
    // the text left from an earlier refresh. rfind with position 0 can match only at the start,
    // which makes it a prefix test.
    const auto readoutIsStale = [&] {
        opened.form->UpdateCursorReadout();
        return ControlText(opened.form, IDC_READOUT).str().rfind("Results are out of date: compute again", 0) == 0;
    };
    EXPECT_FALSE(readoutIsStale());
    double savedRe[3], savedIm[3];
    for (int r = 0; r < 3; ++r) {
        savedRe[r] = v.Model().m_pppFrfRe[1][r][5];
        savedIm[r] = v.Model().m_pppFrfIm[1][r][5];
        v.Model().m_pppFrfRe[1][r][5] = v.Model().m_pppFrfIm[1][r][5] = 0.0; // no solution at line 5
    }
    m_pMainFrame->SetStatusText("a note");
    Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
    EXPECT_TRUE(v.ResultsOutOfDate());
    EXPECT_TRUE(readoutIsStale());
    EXPECT_EQ(m_pMainFrame->GetStatusText().str(), "a note") << "only a Compute with results clears it";

    for (int r = 0; r < 3; ++r) {
        v.Model().m_pppFrfRe[1][r][5] = savedRe[r];
        v.Model().m_pppFrfIm[1][r][5] = savedIm[r];
    }
    Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
    // Compute was clicked three times but the count is 2: the failed run is not counted.
    ASSERT_EQ(v.Model().m_nCompletedComputations, 2);
    EXPECT_FALSE(readoutIsStale());
}

// FRFs so small at one line that the identified forces overflow: the
// results are not numbers and must not stand.
class ComputeOverflowTest : public ComputeTpaTest, public ::testing::WithParamInterface<bool> {};

// Runs once in each language. A good computation comes first, then one line is spoilt, and
// everything on show must survive the failed run: results, counter, status text and progress bar.
TEST_P(ComputeOverflowTest, KeepsThePreviousResultsAndSaysWhere)
{
    {
        const bool english = GetParam();
        MakeProject(2, 3, 2);
        m_pApp->m_bEnglish = english;
        const OpenedDocument opened = OpenAndCompute();
        ASSERT_NE(opened.view, nullptr);
        CTULOView& v = *opened.view;
        ASSERT_EQ(v.Model().m_bComputed, 1);
        const int completed = v.Model().m_nCompletedComputations;
        // Copies of the values, not pointers into the model, so that an overwrite by the second
        // Compute can be seen afterwards.
        const std::vector<double> powerBefore(v.Model().m_ppForcePower[0], v.Model().m_ppForcePower[0] + v.Model().m_nLines);
        const std::vector<double> totalBefore(v.Model().m_ppTotalPower[1], v.Model().m_ppTotalPower[1] + v.Model().m_nLines);
        for (int p = 0; p < 2; ++p)
            for (int r = 0; r < 3; ++r) {
                // Tiny but not zero, so this is not the zero-path case. The two paths differ by a
                // constant 1e-160 across the responses, which is not a multiple of either, so they
                // stay independent. A response of order 1 would need forces near 1e160, whose
                // square, 1e320, is beyond the largest double of about 1.8e308.
                v.Model().m_pppFrfRe[p][r][7] = (p + 1) * 1e-160;
                v.Model().m_pppFrfIm[p][r][7] = (r + 1) * 1e-160;
            }
        // Marker values that a finished computation would not leave: it empties the status text
        // and sets the range to 0 to 0. Finding them again shows that the failed run put the panel
        // back.
        opened.form->SetDlgItemText(IDC_STATUS, "before");
        opened.form->m_progress.SetRange(3, 9);
        opened.form->m_progress.SetPos(4);
        m_messages.clear();
        Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
        ASSERT_EQ(m_messages.size(), 1u);
        const std::string start = english ? "The computation gave values that are not finite numbers (response 1, "
                                          : "计算结果中有非有限数值 (响应点 1, ";
        EXPECT_EQ(m_messages[0].rfind(start, 0), 0u) << m_messages[0];
        EXPECT_NE(m_messages[0].find(english ? "first at line 7, " : "首先出现在第 7 条谱线, "), std::string::npos)
            << m_messages[0];
        // Exact comparison on purpose: the old numbers must be untouched, not recomputed to
        // something close. A NaN would fail too, as it does not equal itself.
        EXPECT_EQ(std::vector<double>(v.Model().m_ppForcePower[0], v.Model().m_ppForcePower[0] + v.Model().m_nLines), powerBefore);
        EXPECT_EQ(std::vector<double>(v.Model().m_ppTotalPower[1], v.Model().m_ppTotalPower[1] + v.Model().m_nLines), totalBefore);
        EXPECT_EQ(v.Model().m_bComputed, 1);
        EXPECT_EQ(v.Model().m_nCompletedComputations, completed);
        EXPECT_EQ(ControlText(opened.form, IDC_STATUS), "before");
        int lower = -1, upper = -1;
        opened.form->m_progress.GetRange(lower, upper);
        EXPECT_EQ(lower, 3);
        EXPECT_EQ(upper, 9);
        EXPECT_EQ(opened.form->m_progress.GetPos(), 4);
    }
}

// Bool() supplies false and true; the lambda turns them into readable suffixes for the test names.
INSTANTIATE_TEST_SUITE_P(Languages, ComputeOverflowTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

TEST_F(ComputeTpaTest, ZeroFrfLineStopsAndKeepsThePreviousResults)
{
    MakeProject(2, 3, 2);
    m_pApp->m_bEnglish = 1;
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    CTULOView& v = *opened.view;
    ASSERT_EQ(v.Model().m_bComputed, 1);
    const std::vector<double> powerBefore(v.Model().m_ppForcePower[0], v.Model().m_ppForcePower[0] + v.Model().m_nLines);
    const std::vector<double> totalBefore(v.Model().m_ppTotalPower[1], v.Model().m_ppTotalPower[1] + v.Model().m_nLines);
    // Path index 1 is the message's path 2, while line index 5 is shown as 5. All three responses
    // are zeroed, since one remaining FRF would still make the path's column nonzero.
    for (int r = 0; r < 3; ++r)
        v.Model().m_pppFrfRe[1][r][5] = v.Model().m_pppFrfIm[1][r][5] = 0.0;
    opened.form->SetDlgItemText(IDC_STATUS, "before");
    m_messages.clear();
    Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
    // The Part's texts, then where: line 5 and path 2.
    ASSERT_EQ(m_messages.size(), 2u);
    // The order of the two messages is part of the check. The match stops at the opening bracket
    // and the loop below resumes at " Hz)", so the frequency between them is not pinned.
    EXPECT_EQ(m_messages[0].rfind("No nonzero max element!\nFirst at line 5 (", 0), 0u) << m_messages[0];
    EXPECT_EQ(m_messages[1].rfind("No Solution\nFirst at line 5 (", 0), 0u) << m_messages[1];
    for (const std::string& message : m_messages)
        EXPECT_NE(message.find(" Hz): every FRF of path 2 is zero there."), std::string::npos) << message;
    EXPECT_EQ(std::vector<double>(v.Model().m_ppForcePower[0], v.Model().m_ppForcePower[0] + v.Model().m_nLines), powerBefore);
    EXPECT_EQ(std::vector<double>(v.Model().m_ppTotalPower[1], v.Model().m_ppTotalPower[1] + v.Model().m_nLines), totalBefore);
    EXPECT_EQ(v.Model().m_bComputed, 1);
    EXPECT_EQ(ControlText(opened.form, IDC_STATUS), "before");
}

// Types a bad time range into the panel and clicks Compute. Every case must give one message and
// leave the model without results.
TEST_F(ComputeTpaTest, RangesThePanelDoesNotCatchAreRefused)
{
    struct Case {
        const char* start;
        const char* end;
    };
    for (const Case c : {Case{"-1", "0.5"}, Case{"0.5", "0.6"}}) { // negative; one frame past the wave
        MakeProject(1, 1, 2);
        const OpenedDocument opened = OpenDocument();
        ASSERT_NE(opened.view, nullptr);
        // The texts are set without an EN_KILLFOCUS notification, so it is Compute itself that has
        // to refuse the values.
        opened.form->SetDlgItemText(IDC_TIME_START, c.start);
        opened.form->SetDlgItemText(IDC_TIME_END, c.end);
        m_messages.clear();
        Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
        EXPECT_EQ(m_messages.size(), 1u) << c.start;
        EXPECT_EQ(opened.view->Model().m_bComputed, 0) << c.start;
        // Closes the document so that the next case opens its own on the project written afresh.
        m_pApp->CloseAllDocuments();
    }
}

// --- export ----------------------------------------------------------------

TEST_F(ComputeTpaTest, ExportBeforeComputingSaysThereIsNothing)
{
    MakeProject(1, 2, 2);
    const OpenedDocument opened = OpenDocument();
    ASSERT_NE(opened.view, nullptr);
    // Counts how often the folder dialog is asked for. Export has to notice the lack of results
    // before it gets that far, so the count stays 0; the handler's FALSE stands for a cancelled
    // dialog.
    int asked = 0;
    AfxSetFolderDialogHandler([&](const char*, CString&) {
        ++asked;
        return FALSE;
    });
    m_messages.clear();
    opened.view->SendMessage(WM_COMMAND, IDM_EXPORT_RESULTS, 0);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(asked, 0);
}

TEST_F(ComputeTpaTest, ExportWritesEveryFileWithTheResultsReadingBackExactly)
{
    const int P = 2, R = 3;
    MakeProject(P, R, 2);
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    const CTULOView& v = *opened.view;
    const std::filesystem::path out = m_dataDir / "results";
    std::filesystem::create_directory(out);
    // Stands in for the user's choice: it fills in the folder and returns TRUE for OK. The folder
    // is created above, as the test gives export an existing one.
    AfxSetFolderDialogHandler([&](const char*, CString& folder) {
        folder = out.string().c_str();
        return TRUE;
    });
    m_messages.clear();
    opened.view->SendMessage(WM_COMMAND, IDM_EXPORT_RESULTS, 0);
    EXPECT_TRUE(m_messages.empty());

    const int L = v.Model().m_nLines;
    // File names count responses from 1, so response_2.csv holds index 1 of the model's response
    // arrays.
    const auto response = ReadCsv(out / "response_2.csv");
    ASSERT_EQ(response.size(), static_cast<std::size_t>(L + 1));
    EXPECT_EQ(response[0][0], "line");
    EXPECT_EQ(response[0][6], "path1_power");
    EXPECT_EQ(response[0].back(), "comp2_im");
    // Six leading columns, then power, real and imaginary part for each path, then the same three
    // for each component. With P = 2 that makes 18 columns.
    ASSERT_EQ(response[0].size(), 6u + 6u * P);
    // The heading takes row 0, so line l is found in row l + 1.
    const int l = 7;
    EXPECT_EQ(std::stod(response[l + 1][1]), l * v.Model().m_dLineSpacing);
    EXPECT_EQ(std::stod(response[l + 1][2]), v.Model().m_ppResponsePower[1][l]);
    // Column 6 + 3 + 1 = 10 is the real part for path 2. In the next check column 6 + 6 + 2 = 14
    // is the imaginary part for component 1. Exact equality means the file must carry enough
    // digits to restore the double; 17 significant ones suffice.
    EXPECT_EQ(std::stod(response[l + 1][6 + 3 * 1 + 1]), v.Model().m_pppContribRe[1][1][l]);
    EXPECT_EQ(std::stod(response[l + 1][6 + 3 * P + 2]), v.Model().m_pppCompContribIm[0][1][l]);
    EXPECT_TRUE(std::filesystem::exists(out / "response_1.csv"));
    EXPECT_TRUE(std::filesystem::exists(out / "response_3.csv"));

    const auto forces = ReadCsv(out / "forces.csv");
    ASSERT_EQ(forces.size(), static_cast<std::size_t>(L + 1));
    EXPECT_EQ(forces[0],
              (std::vector<std::string>{"line", "frequency_hz", "force1_power", "force2_power", "eig1", "eig2"}));
    EXPECT_EQ(std::stod(forces[l + 1][3]), v.Model().m_ppForcePower[1][l]);
    EXPECT_EQ(std::stod(forces[l + 1][4]), v.Model().m_ppEigenValue[0][l]);

    const auto vectors = ReadCsv(out / "eigenvectors.csv");
    // One row for each combination of line, component and path, plus the heading.
    ASSERT_EQ(vectors.size(), static_cast<std::size_t>(L * P * P + 1));
    EXPECT_EQ(vectors[0], (std::vector<std::string>{"line", "component", "path", "re", "im"}));
    // Path runs fastest, then component, then line. For l = 7 and P = 2 the row is 1 + 28 + 2 + 0
    // = 31.
    const auto& row = vectors[1 + l * P * P + 1 * P + 0]; // component 2, path 1
    EXPECT_EQ(row[1], "2");
    EXPECT_EQ(row[2], "1");
    EXPECT_EQ(std::stod(row[3]), v.Model().m_pppEigVecRe[1][0][l]);
}

TEST_F(ComputeTpaTest, ExportIntoAMissingFolderNamesTheFile)
{
    MakeProject(1, 1, 2);
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    AfxSetFolderDialogHandler([&](const char*, CString& folder) {
        folder = (m_dataDir / "no-such-folder").string().c_str();
        return TRUE;
    });
    m_messages.clear();
    opened.view->SendMessage(WM_COMMAND, IDM_EXPORT_RESULTS, 0);
    // One message, naming the first response file: export must not go on to report each further
    // file it cannot write.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("response_1.csv"), std::string::npos);
}

// --- the inversion: validation responses, settings and diagnostics -----------

TEST_F(ComputeTpaTest, HeldOutResponsesOfANoiseFreeProjectArePredictedAndMarked)
{
    const int P = 3, R = 5, A = 3;
    const SynthResult project = MakeProject(P, R, A);
    const TrueForces truth = ReadTrueForces(project.strForcesFile);
    // The flags are indexed from 0 and must be set before the first Compute, which takes its split
    // between inversion and validation from them.
    m_pApp->m_bValidationResponse[1] = 1; // responses 2 and 4
    m_pApp->m_bValidationResponse[3] = 1;
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    const CTULOView& v = *opened.view;
    ASSERT_EQ(v.Model().m_bComputed, 1);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
    // Three responses remain for three paths, the fewest the exact inversion accepts.
    EXPECT_EQ(v.Model().m_diagnostics.nInversionResponses, R - 2);
    for (int l = 0; l < v.Model().m_nLines; ++l) {
        for (int p = 0; p < P; ++p)
            ASSERT_LT(Relative(v.Model().m_ppForcePower[p][l], truth.power.at({p, l})), 1e-7) << p << " " << l;
        // These two responses took no part in finding the forces, so agreement here is a real
        // prediction and not a fit.
        for (int r : {1, 3})
            ASSERT_LT(Relative(v.Model().m_ppTotalPower[r][l], v.Model().m_ppResponsePower[r][l]), 1e-7) << r << " " << l;
    }
    EXPECT_TRUE(v.Model().IsValidationResponse(1) && v.Model().IsValidationResponse(3) && !v.Model().IsValidationResponse(0));

    // Response 2 selected: its name carries the mark in the readout (the
    // host speaks Chinese here).
    opened.form->m_comboResponse.SetCurSel(1);
    opened.view->UpdateWindow();
    opened.form->UpdateCursorReadout();
    const std::string readout = ControlText(opened.form, IDC_READOUT).str();
    // The name array counts from 1, unlike the combo box and the flags: response 2 is
    // m_strMeasPoint[2] but selection 1. The Chinese mark uses full-width brackets and no space
    // before them, the English one plain brackets after a space.
    EXPECT_NE(readout.find(m_pApp->m_strMeasPoint[2].str() + "（验证）"), std::string::npos) << readout;
    m_pApp->m_bEnglish = 1;
    opened.form->UpdateCursorReadout();
    EXPECT_NE(ControlText(opened.form, IDC_READOUT).str().find(m_pApp->m_strMeasPoint[2].str() + " (validation)"),
              std::string::npos);
    opened.form->m_comboResponse.SetCurSel(0);
    opened.form->UpdateCursorReadout();
    EXPECT_EQ(ControlText(opened.form, IDC_READOUT).str().find("(validation)"), std::string::npos);
    m_pApp->m_bEnglish = 0;
}

TEST_F(ComputeTpaTest, ExactInversionWithTooFewResponsesIsRefusedWithTheCounts)
{
    MakeProject(3, 4, 3);
    // Two of the four responses are held out, leaving two equations for three unknown forces at
    // every line.
    m_pApp->m_bValidationResponse[0] = m_pApp->m_bValidationResponse[2] = 1;
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    EXPECT_EQ(opened.view->Model().m_bComputed, 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("现用 2 个响应点和 3 个路径"), std::string::npos) << m_messages[0];
    m_messages.clear();
    m_pApp->m_bEnglish = 1;
    Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
    m_pApp->m_bEnglish = 0;
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("2 responses and 3 paths"), std::string::npos) << m_messages[0];
    EXPECT_EQ(opened.view->Model().m_bComputed, 0);
    // Tikhonov takes the same split.
    m_messages.clear();
    // Regularisation makes the system solvable even with fewer responses than paths. The method is
    // changed with the document already open, so Compute has to pick up the current setting at
    // each click.
    m_pApp->m_nInversionMethod = TpaInversionMethod::Tikhonov;
    m_pApp->m_dInversionParameter = 1e-3;
    Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
    EXPECT_EQ(opened.view->Model().m_bComputed, 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ComputeTpaTest, ExportWritesTheDiagnosticsOfEveryLine)
{
    const int P = 2, R = 3;
    MakeProject(P, R, 2);
    // With this method the parameter is a share of the largest singular value; the "kept" column
    // checked below counts those that reach it.
    m_pApp->m_nInversionMethod = TpaInversionMethod::Tsvd;
    m_pApp->m_dInversionParameter = 0.5;
    m_pApp->m_bValidationResponse[2] = 1;
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    const CTULOView& v = *opened.view;
    const std::filesystem::path out = m_dataDir / "results";
    std::filesystem::create_directory(out);
    AfxSetFolderDialogHandler([&](const char*, CString& folder) {
        folder = out.string().c_str();
        return TRUE;
    });
    opened.view->SendMessage(WM_COMMAND, IDM_EXPORT_RESULTS, 0);
    EXPECT_TRUE(m_messages.empty());

    const auto rows = ReadCsv(out / "diagnostics.csv");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(v.Model().m_nLines + 1));
    // The last heading carries the one-based number of the held-out response, flag index 2. The
    // inversion is left with responses 1 and 2, hence two singular values.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"line", "frequency_hz", "condition", "sv1", "sv2", "kept",
                                                 "validation3_error_db"}));
    // Samples every 97th line from 1 on instead of decomposing each one.
    for (int l = 1; l < v.Model().m_nLines; l += 97) {
        const auto& row = rows[l + 1];
        ASSERT_EQ(row.size(), rows[0].size());
        EXPECT_EQ(std::stoi(row[0]), l);
        // Independently: the SVD of responses 1 and 2's FRFs.
        Eigen::Matrix2cd h;
        for (int r = 0; r < 2; ++r)
            for (int p = 0; p < P; ++p)
                h(r, p) = Complex(v.Model().m_pppFrfRe[p][r][l], v.Model().m_pppFrfIm[p][r][l]);
        // JacobiSVD returns singular values in descending order, matching sv1 and sv2.
        const Eigen::Vector2d sigma = Eigen::JacobiSVD<Eigen::Matrix2cd>(h).singularValues();
        EXPECT_NEAR(std::stod(row[3]), sigma[0], 1e-12 * sigma[0]);
        // The error of the small singular value scales with the largest one, so both are judged in
        // units of sigma[0]. The ratio below magnifies that error and gets the wider tolerance of
        // 1e-9.
        EXPECT_NEAR(std::stod(row[4]), sigma[1], 1e-12 * sigma[0]);
        EXPECT_NEAR(std::stod(row[2]), sigma[0] / sigma[1], 1e-9 * sigma[0] / sigma[1]);
        // With sigma 4 and 3 the limit is 2 and both are kept; with 4 and 1.5 only one is.
        EXPECT_EQ(std::stoi(row[5]), sigma[1] >= 0.5 * sigma[0] ? 2 : 1);
        // Power ratio in decibels: 0 when prediction and measurement agree, about +3.01 when the
        // prediction is twice as large. Equality is exact, so the file must hold the full
        // precision.
        EXPECT_EQ(std::stod(row[6]), 10.0 * std::log10(v.Model().m_ppTotalPower[2][l] / v.Model().m_ppResponsePower[2][l]));
    }
}

TEST_F(ComputeTpaTest, InversionQualityPageIsShownByItsCommandAndSavedAsAPng)
{
    MakeProject(2, 3, 2);
    m_pApp->m_bValidationResponse[1] = 1;
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    CTULOView& v = *opened.view;
    opened.view->SendMessage(WM_COMMAND, IDM_INVERSION_QUALITY, 0);
    EXPECT_EQ(v.m_bInversionQualityPage, 1);
    opened.view->UpdateWindow();
    ProcessEvents();
    // A click on the page moves the shared cursor as on the other pages.
    const int before = v.m_nCursor;
    CRect client;
    opened.view->GetClientRect(&client);
    opened.view->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(client.right / 2, client.bottom / 2));
    EXPECT_NE(v.m_nCursor, before);

    const std::filesystem::path png = m_dataDir / "quality.png";
    AfxSetFileDialogHandler([&](const FileDialogRequest&, CString& chosen) {
        chosen = png.string().c_str();
        return true;
    });
    opened.view->SendMessage(WM_COMMAND, IDM_SAVE_DIAGNOSTICS, 0);
    // Removed here because TearDown resets just the folder dialog handler, and this lambda refers
    // to the local png.
    AfxSetFileDialogHandler(nullptr);
    std::ifstream in(png, std::ios::binary);
    // 24 bytes reach to the end of the height: an 8-byte signature, 4 bytes of chunk length, 4 of
    // chunk type, then width at offset 16 and height at 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(in.good());
    // PNG stores its integers with the high byte first. Bytes 0, 0, 5, 0 give 5 * 256 = 1280, and
    // 0, 0, 3, 32 give 3 * 256 + 32 = 800.
    auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), 1280); // IHDR width and height
    EXPECT_EQ(be32(20), 800);
    EXPECT_EQ(v.m_bFixedSize, 0);
    EXPECT_EQ(v.m_nOutputMode, 0);

    // The print command prints the page shown: one page.
    const std::filesystem::path pdf = m_dataDir / "quality.pdf";
    AfxSetPrintToFile(pdf.string().c_str());
    // The print command is sent to the main frame, which passes it on to the active view, so the
    // pane with the display is made active first.
    opened.frame->GetSplitter().SetActivePane(0, 1);
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    AfxSetPrintToFile(nullptr);
    EXPECT_EQ(AfxGetLastPrintedPageCount(), 1);
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);

    // A style button brings the display style back.
    Notify(opened.form, IDC_STYLE_SPECTRUM, BN_CLICKED);
    EXPECT_EQ(v.m_bInversionQualityPage, 0);
}

// With fewer frames than paths the cross-spectral matrix of the forces has
// rank A at most: the components beyond it carry nothing. They read -inf in
// every readout (never nan), and each computation warns once.
TEST_F(ComputeTpaTest, ComponentsBeyondTheFrameCountReadMinusInfinityAfterOneWarning)
{
    // Four frames for six paths leave components 5 and 6, indices 4 and 5, without any power.
    const int P = 6, R = 6, A = 4;
    MakeProject(P, R, A);
    m_messages.clear();
    const OpenedDocument opened = OpenDocument();
    ASSERT_NE(opened.view, nullptr);
    CTULOView& v = *opened.view;
    // Both passes compute on the same document, so the second also shows that the warning returns
    // with a repeated computation.
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        m_pApp->m_bEnglish = english ? 1 : 0;
        m_messages.clear();
        Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
        ASSERT_EQ(v.Model().m_bComputed, 1);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_NE(m_messages[0].find(english ? "Only 4 frames were averaged for 6 paths" : "平均帧数 4 少于路径数 6"),
                  std::string::npos)
            << m_messages[0];
        for (int l = 0; l < v.Model().m_nLines; ++l)
            for (int j = 0; j < P; ++j) {
                // A slightly negative eigenvalue from rounding would turn into nan in a decibel
                // scale; zero gives -inf.
                ASSERT_GE(v.Model().m_ppEigenValue[j][l], 0.0) << j << " " << l;
                if (j < A)
                    continue;
                // Exact zero is required. A rounding residue such as 1e-18 would read as a finite
                // level of -180 dB.
                ASSERT_EQ(v.Model().m_ppEigenValue[j][l], 0.0) << j << " " << l;
                for (int r = 0; r < R; ++r)
                    ASSERT_EQ(v.Model().m_pppCompContribPower[j][r][l], 0.0) << j << " " << r << " " << l;
            }

        opened.form->m_bMainComponent = 1;
        // Looks near both ends of the spectrum and at a third of it.
        for (const int cursor : {1, v.Model().m_nLines / 3, v.Model().m_nLines - 2}) {
            v.m_nCursor = cursor;
            opened.form->UpdateCursorReadout();
            for (int j = 0; j < P; ++j)
                for (int column = 1; column <= 3; ++column) {
                    const std::string cell = opened.form->m_listPath.GetItemText(j, column).str();
                    EXPECT_EQ(cell.find("nan"), std::string::npos) << j << " " << column;
                    // Column 2 is checked for nan but is exempt from the -inf rule.
                    if (j >= A && column != 2) {
                        EXPECT_EQ(cell, "-inf") << j << " " << column;
                    }
                }
        }
        opened.form->m_bMainComponent = 0;
    }
}

// One frame is one frame, not "1 frames".
TEST_F(ComputeTpaTest, FewFramesWarningSaysOneFrameInTheSingular)
{
    MakeProject(3, 3, 1);
    m_pApp->m_bEnglish = 1;
    m_messages.clear();
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    ASSERT_EQ(opened.view->Model().m_nAverages, 1);
    ASSERT_EQ(m_messages.size(), 1u);
    // The trailing space after "beyond 1" keeps a larger number that starts with 1 from matching.
    EXPECT_EQ(m_messages[0].rfind("Only 1 frame was averaged for 3 paths: the principal components beyond 1 ", 0), 0u)
        << m_messages[0];
}

// After the time range changes the readout says the results shown are out
// of date until Compute runs again; it also shows the frames averaged and
// the line spacing.
TEST_F(ComputeTpaTest, ReadoutMarksResultsOutOfDateUntilComputeRuns)
{
    MakeProject(2, 2, 3);
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    CTULOFORM& form = *opened.form;
    const CTULOView& v = *opened.view;
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        m_pApp->m_bEnglish = english ? 1 : 0;
        const std::string stale = english ? "Results are out of date: compute again\r\n" : "结果已过期, 请重新计算\r\n";
        // Refreshes the readout at each call, so the checks below follow the form's state step by
        // step.
        auto readout = [&] {
            form.UpdateCursorReadout();
            return ControlText(&form, IDC_READOUT).str();
        };
        auto startsStale = [&] { return readout().rfind(stale, 0) == 0; };
        // 3 frames of M = 2 (L - 1) samples; the line spacing is fs / M.
        const double spacing = v.Model().m_dSampleFreq / (2.0 * (v.Model().m_nLines - 1));
        char averaging[128];
        std::snprintf(averaging, sizeof averaging,
                      english ? "\r\nFrames averaged: 3, line spacing: %.3f Hz" : "\r\n平均帧数: 3, 谱线间隔: %.3f Hz",
                      spacing);
        const std::string fresh = readout();
        EXPECT_FALSE(startsStale()) << fresh;
        // Guards the subtraction in the next check: with a shorter text the unsigned difference
        // would wrap round and substr would throw.
        ASSERT_GE(fresh.size(), std::strlen(averaging));
        EXPECT_EQ(fresh.substr(fresh.size() - std::strlen(averaging)), averaging);

        CString start, end;
        form.GetDlgItemText(IDC_TIME_START, start);
        form.GetDlgItemText(IDC_TIME_END, end);
        // The same number written another way changes nothing.
        form.SetDlgItemText(IDC_TIME_END, (end + "0").GetString());
        // Leaving the field is what makes the panel take in the new text. The appended zero keeps
        // the value as long as the text has a decimal point, as in "0.3" and "0.30", so the panel
        // must compare numbers and not strings.
        Notify(&form, IDC_TIME_END, EN_KILLFOCUS);
        EXPECT_FALSE(startsStale());

        form.SetDlgItemText(IDC_TIME_START, "0.01");
        Notify(&form, IDC_TIME_START, EN_KILLFOCUS);
        EXPECT_TRUE(startsStale());
        // Cutting off the note must give back the earlier readout byte for byte, the line about
        // averaging included.
        EXPECT_EQ(readout().substr(stale.size()), fresh); // the old values stay below the note
        Notify(&form, IDC_COMPUTE, BN_CLICKED);
        EXPECT_FALSE(startsStale());
        // Restores the start time so that the next language pass again finds three frames. No
        // focus change is sent this time; Compute reads the field itself. The end field keeps its
        // extra zero, which does not alter its value.
        form.SetDlgItemText(IDC_TIME_START, start.GetString());
        Notify(&form, IDC_COMPUTE, BN_CLICKED);
    }
}

// A valid project leaves nothing out, whatever its sample type, and an FRF
// the project marks unavailable is not left out.
TEST_F(ComputeTpaTest, ValidProjectsLeaveNoInputOut)
{
    for (int sampleType = 1; sampleType <= 5; ++sampleType) {
        MakeProjectOfSampleType(sampleType, 3, 4);
        const OpenedDocument opened = OpenAndCompute();
        ASSERT_NE(opened.view, nullptr);
        EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs"), "") << "sample type " << sampleType;
        // The count belongs to the document: each pass opens a new one and finds 1, not a running
        // total.
        EXPECT_EQ(opened.view->GetScriptValue("completed_computations"), "1") << "sample type " << sampleType;
        // Closes this document's frame before the next sample type replaces the project.
        opened.frame->DestroyWindow();
    }
    // Leaves out path 1 to response 2 and path 3 to response 4. The project declares these gaps
    // itself, so they must not be listed as inputs that were left out.
    MakeProject(3, 4, 4, {{1, 2}, {3, 4}});
    const OpenedDocument opened = OpenAndCompute();
    ASSERT_NE(opened.view, nullptr);
    EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs"), "");
    EXPECT_EQ(opened.view->GetScriptValue("completed_computations"), "1");
}

} // namespace
