// Loading of the operating response waves: for each response of the control
// panel its header (.tsp) and its raw samples (.sts), which are mapped
// read-only and converted straight into the wave row.
#include "SampleCodec.h"
#include "afx/filemap.h"
#include "compute/Matrix.h"
#include "data/FileMessages.h"
#include "data/MeasurementText.h"
#include "data/TextFileContents.h"
#include "data/Workspace.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/DecimalText.h"
#include "shell/TULOFORM.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kSamplesPerBlock = 512;
// Samples are counted in int everywhere; a longer wave could not be held.
constexpr int kMaxBlocks = std::numeric_limits<int>::max() / kSamplesPerBlock;

// What is wrong with a header that parsed, as a message naming the file;
// empty when it is usable.
CString HeaderProblem(bool english, const CString& path, const WaveHeader& header)
{
    CString text;
    const double divisor = header.dScaleDivisor / header.dScaleMultiplier;
    int bytes = 0;
    if (!std::isfinite(header.dSampleFreq) || header.dSampleFreq <= 0)
        text.Format(DataTexts::kWaveSampleFrequencyNotPositive.In(english), path.GetString());
    else if (!std::isfinite(divisor) || divisor == 0)
        text.Format(DataTexts::kWaveScaleUnusable.In(english), path.GetString());
    else if (!SampleCodecBytesPerSample(header.nDataType, &bytes))
        text.Format(DataTexts::kWaveDataTypeUnknown.In(english), path.GetString(), header.nDataType);
    else if (header.nBlockCount <= 0)
        text.Format(DataTexts::kWaveBlockCountNotPositive.In(english), path.GetString(), header.nBlockCount);
    return text;
}

enum class SampleRead { kConverted, kNoFile, kStopped };

struct SampleConversion {
    int dataType;
    double* row;
    const void* samples;
    int count;
};

void ConvertMappedSamples(void* context)
{
    const auto* c = static_cast<const SampleConversion*>(context);
    int lowest = 0;
    int highest = 0; // the library reports the range; the loader has no use for it
    SampleCodecConvert(c->dataType, c->row, c->samples, c->count, 1, &lowest, &highest);
}

// Maps the first count samples of the file and converts them into row.
// A missing file leaves the row as it is, without a message.
SampleRead ConvertSampleFile(bool english, const CString& path, int dataType, int bytesPerSample, int count,
                             double* row)
{
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return SampleRead::kNoFile;
    HANDLE mapping = CreateFileMapping(file, static_cast<std::uint64_t>(count) * bytesPerSample);
    if (!mapping) {
        CString text;
        text.Format(DataTexts::kSampleFileTooShort.In(english), path.GetString(), FileSizeOf(path),
                    static_cast<long long>(count) * bytesPerSample);
        AfxMessageBox(text, MB_OK);
        CloseHandle(file);
        return SampleRead::kStopped;
    }
    const void* view = MapViewOfFile(mapping);
    if (!view) {
        AfxMessageBox(DataTexts::kMapViewOfFileError.In(english), MB_OK);
        CloseHandle(mapping);
        CloseHandle(file);
        return SampleRead::kStopped;
    }
    SampleConversion conversion{dataType, row, view, count};
    const BOOL read = AfxReadMappedViews(ConvertMappedSamples, &conversion);
    CloseHandle(file);
    CloseHandle(mapping);
    FlushViewOfFile(view);
    UnmapViewOfFile(view);
    if (!read) {
        std::fill(row, row + count, 0.0);
        ShowFileMessage(DataTexts::kSampleFileShrank.In(english), path);
        return SampleRead::kStopped;
    }
    return SampleRead::kConverted;
}

} // namespace

// The first usable header sizes the wave rows and the panel's time range;
// a response whose header is unusable or of another length is left out
// (its row stays zero) with a message, and the next one is tried.
void CTULOView::LoadResponseWaves()
{
    CTULOFORM* form = GetForm();
    if (!form || !m_pApp)
        return;
    const bool english = m_pApp->m_bEnglish != 0;
    const int R = std::clamp(m_nResponseItems, 0, kMaxResponses);
    form->SetDlgItemText(IDC_STATUS, DataTexts::kLoadResponseWave.In(english));
    form->m_progress.SetRange(1, static_cast<short>(R));
    FreeRows(m_ppWave, R);
    CString previousHeaderPath; // of the header m_dSampleFreq came from
    bool frequencyWarned = false;

    for (int r = 0; r < R; ++r) {
        form->m_progress.SetPos(r);
        const int number = ResponseNumberOfEntry(form->m_comboResponse.GetLBText(r).GetString());
        const CHostApp& app = *m_pApp;
        const auto fileOfResponse = [&](const char* extension) {
            CString path;
            path.Format("%s/%s%s#R%d.%s", app.m_strDataPath.GetString(), app.m_strTestName.GetString(),
                        app.m_strTestNo.GetString(), number, extension);
            return path;
        };
        const CString headerPath = fileOfResponse("tsp"), samplePath = fileOfResponse("sts");

        std::optional<WaveHeader> header;
        {
            const TextFileContents headerText(headerPath);
            if (!headerText.IsOpen()) {
                ShowCannotFindFile(english, headerPath);
                Invalidate(FALSE);
                return;
            }
            header = ParseWaveHeader(headerText.Text());
        }
        CString problem;
        if (!header)
            problem.Format(DataTexts::kWaveHeaderBad.In(english), headerPath.GetString());
        else
            problem = HeaderProblem(english, headerPath, *header);
        if (!problem.IsEmpty()) {
            AfxMessageBox(problem, MB_OK);
            continue;
        }
        if (header->nBlockCount > kMaxBlocks) {
            CString text;
            text.Format(DataTexts::kWaveBlockCountAbsurd.In(english), headerPath.GetString(), header->nBlockCount,
                        kMaxBlocks);
            AfxMessageBox(text, MB_OK);
            continue;
        }
        const int samples = kSamplesPerBlock * header->nBlockCount;
        if (m_ppWave && samples != m_nSamples) {
            CString text;
            text.Format(DataTexts::kWaveBlockCountDiffers.In(english), headerPath.GetString(), header->nBlockCount,
                        m_nSamples / kSamplesPerBlock);
            AfxMessageBox(text, MB_OK);
            continue;
        }

        if (m_ppWave && header->dSampleFreq != m_dSampleFreq && !frequencyWarned) {
            CString text;
            text.Format(DataTexts::kWaveSampleFrequencyDiffers.In(english), headerPath.GetString(), header->dSampleFreq,
                        m_dSampleFreq, previousHeaderPath.GetString());
            AfxMessageBox(text, MB_OK);
            frequencyWarned = true; // once per document: the user sees the disagreement
        }
        previousHeaderPath = headerPath;
        m_dSampleFreq = header->dSampleFreq;
        m_strResponseUnit[r] = header->strUnit.c_str();
        if (!m_ppWave) {
            m_ppWave = AllocRows(R, samples);
            if (!m_ppWave) {
                Invalidate(FALSE);
                return;
            }
            PrefaultRows(m_ppWave); // every row is converted into, end to end
            m_nSamples = samples;
            form->SetDlgItemText(IDC_TIME_START, "0");
            form->SetDlgItemText(IDC_TIME_END, FormatDecimal(samples / m_dSampleFreq, 2).c_str());
        }

        int bytesPerSample = 0;
        SampleCodecBytesPerSample(header->nDataType, &bytesPerSample);
        if (ConvertSampleFile(english, samplePath, header->nDataType, bytesPerSample, samples, m_ppWave[r]) ==
            SampleRead::kStopped) {
            Invalidate(FALSE);
            return;
        }
        const double divisor = header->dScaleDivisor / header->dScaleMultiplier;
        double* row = m_ppWave[r];
        std::for_each(row, row + samples, [divisor](double& sample) { sample /= divisor; });
        // A NaN or infinity (float samples, or a calibration that overflows)
        // would spread through every result of the response.
        if (!std::all_of(row, row + samples, [](double sample) { return std::isfinite(sample); })) {
            std::fill(row, row + samples, 0.0);
            ShowFileMessage(DataTexts::kSampleNotFinite.In(english), samplePath);
        } else if (const double* huge = FindTooLarge(row, samples, m_pApp->m_nPathCount)) {
            ShowTooLargeMessage(english, samplePath, *huge, m_pApp->m_nPathCount, false);
            std::fill(row, row + samples, 0.0);
        }
    }
}
