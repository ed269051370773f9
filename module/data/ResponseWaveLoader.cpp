// Loading of the operating response waves: for each response of the control
// panel its header (.tsp) and its raw samples (.sts), which are mapped
// read-only and converted straight into the wave row.
#include "SampleCodec.h"
#include "afx/filemap.h"
#include "compute/Matrix.h"
#include "compute/WorkerPool.h"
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
#include <functional>
#include <limits>
#include <vector>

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

// What a worker found in one response's sample file: the message it calls
// for is shown afterwards, on the caller's thread, in the order of the
// responses.
struct SampleOutcome {
    SampleRead read = SampleRead::kNoFile;
    std::function<void()> report; // empty: nothing to say
};

// Maps the first count samples of the file and converts them into row.
// A missing file leaves the row as it is, without a message.
SampleOutcome ConvertSampleFile(bool english, const CString& path, int dataType, int bytesPerSample, int count,
                                double* row)
{
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return {SampleRead::kNoFile, {}};
    HANDLE mapping = CreateFileMapping(file, static_cast<std::uint64_t>(count) * bytesPerSample);
    if (!mapping) {
        CString text;
        text.Format(DataTexts::kSampleFileTooShort.In(english), path.GetString(), FileSizeOf(path),
                    static_cast<long long>(count) * bytesPerSample);
        CloseHandle(file);
        return {SampleRead::kStopped, [text] { AfxMessageBox(text, MB_OK); }};
    }
    const void* view = MapViewOfFile(mapping);
    if (!view) {
        CloseHandle(mapping);
        CloseHandle(file);
        return {SampleRead::kStopped, [english] { AfxMessageBox(DataTexts::kMapViewOfFileError.In(english), MB_OK); }};
    }
    SampleConversion conversion{dataType, row, view, count};
    const BOOL read = AfxReadMappedViews(ConvertMappedSamples, &conversion);
    CloseHandle(file);
    CloseHandle(mapping);
    FlushViewOfFile(view);
    UnmapViewOfFile(view);
    if (!read) {
        std::fill(row, row + count, 0.0);
        return {SampleRead::kStopped,
                [english, path] { ShowFileMessage(DataTexts::kSampleFileShrank.In(english), path); }};
    }
    return {SampleRead::kConverted, {}};
}

// Converts and scales one response's samples into its row; a row that is
// not finite or too large is emptied, with the message it calls for.
SampleOutcome LoadWaveRow(bool english, const CString& samplePath, const WaveHeader& header, int samples, int paths,
                          double* row)
{
    int bytesPerSample = 0;
    SampleCodecBytesPerSample(header.nDataType, &bytesPerSample);
    SampleOutcome outcome = ConvertSampleFile(english, samplePath, header.nDataType, bytesPerSample, samples, row);
    if (outcome.read == SampleRead::kStopped)
        return outcome;
    const double divisor = header.dScaleDivisor / header.dScaleMultiplier;
    std::for_each(row, row + samples, [divisor](double& sample) { sample /= divisor; });
    // A NaN or infinity (float samples, or a calibration that overflows)
    // would spread through every result of the response.
    if (!std::all_of(row, row + samples, [](double sample) { return std::isfinite(sample); })) {
        std::fill(row, row + samples, 0.0);
        outcome.report = [english, samplePath] {
            ShowFileMessage(DataTexts::kSampleNotFinite.In(english), samplePath);
        };
    } else if (const double* huge = FindTooLarge(row, samples, paths)) {
        const double value = *huge;
        std::fill(row, row + samples, 0.0);
        outcome.report = [english, samplePath, value, paths] {
            ShowTooLargeMessage(english, samplePath, value, paths, false);
        };
    }
    return outcome;
}

// One response as its header decided: the messages the header calls for,
// whether its samples are read, and what it sets once they are.
struct WavePlan {
    std::vector<CString> headerMessages;
    bool missingHeader = false; // the load ends here
    bool load = false;
    CString headerPath, samplePath, unit;
    WaveHeader header;
    SampleOutcome outcome;
};

// The responses' headers, read in order up to the first one missing.
struct WavePlans {
    std::vector<WavePlan> plans;
    int firstUsable = -1; // the first response whose samples are read, or -1
    int planned = 0;      // responses whose header has been read (or found missing)
};

WavePlans PlanWaves(bool english, CTULOFORM& form, const CHostApp& app, int R)
{
    WavePlans waves;
    waves.plans.resize(static_cast<size_t>(R));
    CString previousHeaderPath; // of the header the sampling frequency came from
    double sampleFreq = 0.0;
    int samplesPerWave = 0;
    bool frequencyWarned = false;
    for (; waves.planned < R; ++waves.planned) {
        WavePlan& plan = waves.plans[static_cast<size_t>(waves.planned)];
        const int number = ResponseNumberOfEntry(form.m_comboResponse.GetLBText(waves.planned).GetString());
        const auto fileOfResponse = [&](const char* extension) {
            CString path;
            path.Format("%s/%s%s#R%d.%s", app.m_strDataPath.GetString(), app.m_strTestName.GetString(),
                        app.m_strTestNo.GetString(), number, extension);
            return path;
        };
        plan.headerPath = fileOfResponse("tsp");
        plan.samplePath = fileOfResponse("sts");
        const CString& headerPath = plan.headerPath;

        std::optional<WaveHeader> header;
        {
            const TextFileContents headerText(headerPath);
            if (!headerText.IsOpen()) {
                plan.missingHeader = true;
                ++waves.planned;
                break;
            }
            header = ParseWaveHeader(headerText.Text());
        }
        CString problem;
        if (!header)
            problem.Format(DataTexts::kWaveHeaderBad.In(english), headerPath.GetString());
        else
            problem = HeaderProblem(english, headerPath, *header);
        if (!problem.IsEmpty()) {
            plan.headerMessages.push_back(problem);
            continue;
        }
        if (header->nBlockCount > kMaxBlocks) {
            CString text;
            text.Format(DataTexts::kWaveBlockCountAbsurd.In(english), headerPath.GetString(), header->nBlockCount,
                        kMaxBlocks);
            plan.headerMessages.push_back(text);
            continue;
        }
        const int samples = kSamplesPerBlock * header->nBlockCount;
        if (waves.firstUsable >= 0 && samples != samplesPerWave) {
            CString text;
            text.Format(DataTexts::kWaveBlockCountDiffers.In(english), headerPath.GetString(), header->nBlockCount,
                        samplesPerWave / kSamplesPerBlock);
            plan.headerMessages.push_back(text);
            continue;
        }
        if (waves.firstUsable >= 0 && header->dSampleFreq != sampleFreq && !frequencyWarned) {
            CString text;
            text.Format(DataTexts::kWaveSampleFrequencyDiffers.In(english), headerPath.GetString(), header->dSampleFreq,
                        sampleFreq, previousHeaderPath.GetString());
            plan.headerMessages.push_back(text);
            frequencyWarned = true; // once per document: the user sees the disagreement
        }
        previousHeaderPath = headerPath;
        sampleFreq = header->dSampleFreq;
        plan.load = true;
        plan.header = *header;
        plan.unit = header->strUnit.c_str();
        if (waves.firstUsable < 0) {
            waves.firstUsable = waves.planned;
            samplesPerWave = samples;
        }
    }
    return waves;
}

} // namespace

// The first usable header sizes the wave rows and the panel's time range;
// a response whose header is unusable or of another length is left out
// (its row stays zero) with a message, and the next one is tried. The
// headers are read first, the sample files then converted on all cores,
// and the messages and settings taken afterwards in the order of the
// responses, as if they had been read one after the other.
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

    WavePlans waves = PlanWaves(english, *form, *m_pApp, R);
    std::vector<WavePlan>& plans = waves.plans;
    const int firstUsable = waves.firstUsable;
    const int planned = waves.planned;

    // Takes plan r's messages and settings; false when the load ends there.
    const auto take = [&](int r) {
        const WavePlan& plan = plans[static_cast<size_t>(r)];
        form->m_progress.SetPos(r);
        if (plan.missingHeader) {
            ShowCannotFindFile(english, plan.headerPath);
            return false;
        }
        for (const CString& text : plan.headerMessages)
            AfxMessageBox(text, MB_OK);
        if (!plan.load)
            return true;
        m_dSampleFreq = plan.header.dSampleFreq;
        m_strResponseUnit[r] = plan.unit;
        return true;
    };
    // The responses before the first usable one say their piece before
    // the rows are made.
    const int lead = firstUsable >= 0 ? firstUsable : planned;
    for (int r = 0; r < lead; ++r)
        if (!take(r)) {
            Invalidate(FALSE);
            return;
        }
    if (firstUsable < 0)
        return;
    const int samples = kSamplesPerBlock * plans[static_cast<size_t>(firstUsable)].header.nBlockCount;
    take(firstUsable);
    m_ppWave = AllocRows(R, samples);
    if (!m_ppWave) {
        Invalidate(FALSE);
        return;
    }
    m_nSamples = samples;
    form->SetDlgItemText(IDC_TIME_START, "0");
    form->SetDlgItemText(IDC_TIME_END, FormatDecimal(samples / m_dSampleFreq, 2).c_str());

    const int paths = m_pApp->m_nPathCount;
    {
        CWorkerPoolLease lease;
        lease.Pool().Run(
            planned - firstUsable, 1,
            [&](int item, int) {
                const int r = firstUsable + item;
                WavePlan& plan = plans[static_cast<size_t>(r)];
                if (!plan.load)
                    return;
                PrefaultRow(m_ppWave, r); // converted into end to end
                plan.outcome = LoadWaveRow(english, plan.samplePath, plan.header, samples, paths, m_ppWave[r]);
            },
            nullptr);
    }

    for (int r = firstUsable; r < planned; ++r) {
        if (r != firstUsable && !take(r)) {
            Invalidate(FALSE);
            return;
        }
        const SampleOutcome& outcome = plans[static_cast<size_t>(r)].outcome;
        if (outcome.report)
            outcome.report();
        if (outcome.read == SampleRead::kStopped) {
            // What was read after this response was never to be read.
            for (int later = r + 1; later < planned; ++later)
                std::fill(m_ppWave[later], m_ppWave[later] + samples, 0.0);
            Invalidate(FALSE);
            return;
        }
    }
}
