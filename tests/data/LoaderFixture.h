// The fixture of the loaders' tests: a project of small files written here,
// two response waves (.tsp header, .sts samples) and the FRFs (.frf text)
// of three paths to them, with values known from their indices.
#pragma once

#include "ModuleFixture.h"

#include "analysis/ModelArrays.h"
#include "analysis/Workspace.h"
#include "resources/resource.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

constexpr int kLines = 1025; // the FRF header 2560,0,-2,0

// The int16 raw sample i of response number n; the calibrated value of the
// standard header below is 20 times it.
inline int RawSample(int n, int i) { return (i * 37 + n * 101) % 4001 - 2000; }

// Values of the FRF from path number q to response number n at line l.
inline double FrfRe(int n, int q, int l) { return n + q / 8.0 + l / 1024.0; }
inline double FrfIm(int n, int q, int l) { return -(n * 0.5) - q - l / 4096.0; }

inline std::string Shortest(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The FRF file from path number q to response number n: the header, one
// value a line (value i of the four blocks on line i + 2), the unit line.
inline std::string FrfText(int n, int q, const std::string& header, int lines)
{
    std::string text = header + "\n";
    for (int block = 0; block < 4; ++block)
        for (int l = 0; l < lines; ++l)
            text += Shortest(block == 0 ? FrfRe(n, q, l) : block == 1 ? FrfIm(n, q, l) : 1.0) + "\n";
    text += "N" + std::to_string(q) + "  Pa" + std::to_string(n) + "  x\n";
    return text;
}

class LoaderTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        m_pApp->m_bEnglish = 1;
        m_baseRows = LiveRowCountForTest();
    }

    std::string DataFile(const std::string& name) const { return (m_dataDir / name).string(); }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_dataDir / name, std::ios::binary) << bytes;
    }

    static std::string Header(double fs, int blocks, const std::string& unit = "m/s^2")
    {
        return Shortest(fs) + ",2," + std::to_string(blocks) + ",0,0,1,0,0.05,\"" + unit + "\" R1\n";
    }

    // Header and int16 samples of response number n; samples = 0 writes the
    // whole wave.
    void WriteWave(int n, const std::string& header, int blocks = 4, int samples = 0) const
    {
        WriteFile("Road07#R" + std::to_string(n) + ".tsp", header);
        std::string raw;
        const int count = samples > 0 ? samples : 512 * blocks;
        for (int i = 0; i < count; ++i) {
            const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(RawSample(n, i)));
            raw.push_back(static_cast<char>(value & 0xFF));
            raw.push_back(static_cast<char>(value >> 8));
        }
        WriteFile("Road07#R" + std::to_string(n) + ".sts", raw);
    }

    void WriteFrf(int n, int q, const std::string& header = "2560,0,-2,0", int lines = kLines) const
    {
        WriteFile("Road07#" + std::to_string(n) + "_" + std::to_string(q) + ".frf", FrfText(n, q, header, lines));
    }

    void FlagAll(int paths, int responses)
    {
        for (int p = 0; p < paths; ++p)
            for (int r = 0; r < responses; ++r)
                m_pApp->m_bFrfFlag[p][r] = 1;
    }

    // Two waves at fs and every FRF of the 3 x 2 fixture.
    OpenedDocument OpenStandard(double fs = 5120)
    {
        WriteWave(1, Header(fs, 4));
        WriteWave(2, Header(fs, 4, "Pa"));
        FlagAll(3, 2);
        for (int n = 1; n <= 2; ++n)
            for (int q = 1; q <= 3; ++q)
                WriteFrf(n, q);
        return OpenDocument();
    }

    static void ExpectWave(const CTULOView* view, int r, int n)
    {
        ASSERT_TRUE(view->Model().m_ppWave);
        for (int i = 0; i < view->Model().m_nSamples; ++i)
            ASSERT_DOUBLE_EQ(view->Model().m_ppWave[r][i], RawSample(n, i) * 20.0) << "row " << r << " sample " << i;
    }

    static bool RowIsZero(const double* row, int count)
    {
        for (int i = 0; i < count; ++i)
            if (row[i] != 0.0)
                return false;
        return true;
    }

    static bool HasFrfOrResults(const CTULOView* view)
    {
        return AnyModelArray(view->Model(), TpaLife::Frf) || AnyModelArray(view->Model(), TpaLife::Result);
    }

    static void SetEntries(CTULOFORM* form, std::initializer_list<const char*> entries)
    {
        form->m_comboResponse.ResetContent();
        for (const char* entry : entries)
            form->m_comboResponse.AddString(entry);
    }

    long m_baseRows = 0;
};
