// Repaint cost of each display style: a 1280 x 800 page of 50 paths x 1025
// lines, with the component switch off and on, drawn through the view's
// OnDraw into an off-screen bitmap as a screen paint does. An arrow key held
// down repaints at the keyboard's repeat rate, so each should stay well
// under 30 ms.
#include "BenchHost.h"
#include "afx/gdi.h"
#include "shell/TULOFORM.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kPaths = 50;
constexpr int kResponses = 2;
constexpr int kLines = 1025;
const COLORREF kColours[kGraphColorCount] = {
    RGB(255, 255, 255), RGB(244, 244, 244), RGB(0, 80, 200),  RGB(180, 180, 180), RGB(0, 0, 0),
    RGB(208, 16, 16),   RGB(0, 160, 80),    RGB(160, 0, 160), RGB(224, 128, 0),
};

// A host with one analysis document whose workspace holds a made-up but
// busy result: every curve varies from line to line, every path has an FRF.
class DisplayBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State&) override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kovu-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        m_dataDir = pattern;
        // Empty wave files make the response list; the loaders' complaints
        // about them are answered by the host.
        for (int r = 1; r <= kResponses; ++r)
            std::ofstream(m_dataDir / ("Bench1#R" + std::to_string(r) + ".sts"));
        m_host = std::make_unique<BenchHost>(m_dataDir.string(), "Bench", kPaths, kResponses);
        std::copy(std::begin(kColours), std::end(kColours), m_host->App().m_crGraph);
        m_view = m_host->OpenView();
        if (m_view)
            FillWorkspace(*m_view);
        m_screenDC.CreateCompatibleDC(nullptr);
        m_memDC.CreateCompatibleDC(&m_screenDC);
        m_picture.CreateCompatibleBitmap(&m_memDC, 1280, 800);
        m_previousPicture = m_memDC.SelectObject(&m_picture);
    }

    void TearDown(benchmark::State&) override
    {
        m_memDC.SelectObject(m_previousPicture);
        m_memDC.DeleteDC();
        m_picture.DeleteObject();
        m_screenDC.DeleteDC();
        m_view = nullptr;
        m_host.reset();
        std::filesystem::remove_all(m_dataDir);
    }

    // Paints the style once on the fixed 1280 x 800 page.
    void Paint(benchmark::State& state)
    {
        auto* form = m_view ? dynamic_cast<CTULOFORM*>(m_view->GetForm()) : nullptr;
        if (!form) {
            state.SkipWithError("the analysis document did not open");
            return;
        }
        form->m_nDisplayStyle = static_cast<int>(state.range(0));
        form->m_bMainComponent = static_cast<int>(state.range(1));
        m_view->m_bFixedSize = 1;
        m_view->m_nOutputMode = 0;
        for (auto _ : state) {
            m_view->OnDraw(&m_memDC);
            benchmark::ClobberMemory();
        }
        m_view->m_bFixedSize = 0;
    }

private:
    static void Fill(double** rows, int count, double scale, double shift)
    {
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < kLines; ++k)
                rows[i][k] = scale * (1.0 + 0.9 * std::sin(0.05 * k + shift + i)) / (1.0 + 0.01 * k);
    }

    static void FillWorkspace(CTULOView& v)
    {
        v.Model().ReleaseFrfAndResults();
        v.Model().m_nLines = kLines;
        v.Model().m_dSampleFreq = 5120.0;
        v.Model().m_dLineSpacing = v.Model().m_dSampleFreq / (2.0 * (kLines - 1));
        v.Model().m_nAverages = 1;
        for (int j = 0; j < kPaths; ++j) {
            double*** families[] = {&v.Model().m_pppContribRe[j],     &v.Model().m_pppContribIm[j],     &v.Model().m_pppContribPower[j],
                                    &v.Model().m_pppCompContribRe[j], &v.Model().m_pppCompContribIm[j], &v.Model().m_pppCompContribPower[j]};
            for (int f = 0; f < 6; ++f) {
                *families[f] = TpaModel::AllocRows(kResponses, kLines, v.Reporter());
                Fill(*families[f], kResponses, f % 3 == 2 ? 1e-3 : 1.0, j + f);
            }
        }
        double*** perResponse[] = {&v.Model().m_ppResponsePower, &v.Model().m_ppTotalPower, &v.Model().m_ppTotalRe, &v.Model().m_ppTotalIm};
        for (double*** array : perResponse) {
            *array = TpaModel::AllocRows(kResponses, kLines, v.Reporter());
            Fill(*array, kResponses, 1e-2, 0.5);
        }
        v.Model().m_ppForcePower = TpaModel::AllocRows(kPaths, kLines, v.Reporter());
        Fill(v.Model().m_ppForcePower, kPaths, 10.0, 0.0);
        v.Model().m_ppEigenValue = TpaModel::AllocRows(kPaths, kLines, v.Reporter());
        Fill(v.Model().m_ppEigenValue, kPaths, 10.0, 1.0);
        for (int r = 0; r < kResponses; ++r)
            v.Model().m_strResponseUnit[r] = "m/s*s";
        for (int j = 0; j < kPaths; ++j)
            v.Model().m_strPathUnit[j] = "N";
        v.m_nCursor = kLines / 3;
        v.Model().m_bComputed = 1;
    }

    std::filesystem::path m_dataDir;
    std::unique_ptr<BenchHost> m_host;
    CTULOView* m_view = nullptr;
    CDC m_screenDC;
    CDC m_memDC;
    CBitmap m_picture;
    CBitmap* m_previousPicture = nullptr;
};

BENCHMARK_DEFINE_F(DisplayBench, PaintStyle)(benchmark::State& state) { Paint(state); }

// Args: display style (0 Bitmap .. 4 Source Decomposition), component switch.
BENCHMARK_REGISTER_F(DisplayBench, PaintStyle)
    ->ArgNames({"style", "components"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
