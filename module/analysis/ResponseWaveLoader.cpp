// Loading of the operating response waves: for each response of the control
// panel its header (.tsp) and its raw samples (.sts), which are mapped
// read-only and converted straight into the wave row. Every header is
// checked against its sample file's real size before any row is made.
#include "SampleCodec.h"
#include "afx/filemap.h"
#include "compute/Matrix.h"
#include "compute/WorkerPool.h"
#include "data/FileMessages.h"
#include "analysis/MeasurementText.h"
#include "analysis/TextFileContents.h"
#include "analysis/Workspace.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/DecimalText.h"
#include "shell/TULOFORM.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSamplesPerBlock = 512;
// Samples are counted in int everywhere; a longer wave could not be held.
constexpr int kMaxBlocks = std::numeric_limits<int>::max() / kSamplesPerBlock;

// Why a response is not loaded: its file's message and its line of the
// inputs left out.
struct Refusal {
    std::string message;
    std::string leftOut;
};

// What is wrong with a header that parsed; nothing when it is usable.
std::optional<Refusal> HeaderProblem(bool english, const CString& path, const WaveHeader& header)
{
    const char* name = path.GetString();
    Refusal refusal;
    const double divisor = header.dScaleDivisor / header.dScaleMultiplier;
    int bytes = 0;
    if (!std::isfinite(header.dSampleFreq) || header.dSampleFreq <= 0) {
        refusal.message = FormatString(AnalysisTexts::kWaveSampleFrequencyNotPositive.In(english), name);
        refusal.leftOut = FormatString(AnalysisTexts::kLeftOutSampleFrequency.In(english), name, header.dSampleFreq);
    } else if (!std::isfinite(divisor) || divisor == 0) {
        refusal.message = FormatString(AnalysisTexts::kWaveScaleUnusable.In(english), name);
        refusal.leftOut = FormatString(AnalysisTexts::kLeftOutScale.In(english), name);
    } else if (!SampleCodecBytesPerSample(header.nDataType, &bytes)) {
        refusal.message = FormatString(AnalysisTexts::kWaveDataTypeUnknown.In(english), name, header.nDataType);
        refusal.leftOut = FormatString(AnalysisTexts::kLeftOutDataType.In(english), name, header.nDataType);
    } else if (header.nBlockCount <= 0 || header.nBlockCount > kMaxBlocks) {
        if (header.nBlockCount <= 0)
            refusal.message = FormatString(AnalysisTexts::kWaveBlockCountNotPositive.In(english), name, header.nBlockCount);
        else
            refusal.message =
                FormatString(AnalysisTexts::kWaveBlockCountAbsurd.In(english), name, header.nBlockCount, kMaxBlocks);
        refusal.leftOut = FormatString(AnalysisTexts::kLeftOutBlockCount.In(english), name, header.nBlockCount);
    } else if (!SampleFrequencyInRange(header.dSampleFreq, kSamplesPerBlock * header.nBlockCount)) {
        refusal.message = FormatString(AnalysisTexts::kWaveSampleFrequencyOutOfRange.In(english), name, header.dSampleFreq);
        refusal.leftOut = FormatString(AnalysisTexts::kLeftOutSampleFrequency.In(english), name, header.dSampleFreq);
    } else {
        return std::nullopt;
    }
    return refusal;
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
// for is gathered afterwards, on the caller's thread, in the order of the
// responses.
struct SampleOutcome {
    SampleRead read = SampleRead::kNoFile;
    std::string message; // empty: nothing to say
    std::string leftOut; // empty: the row holds the response
};

// Maps the first count samples of the file and converts them into row.
// A file gone since it was looked at leaves the row as it is, without a
// message.
SampleOutcome ConvertSampleFile(bool english, const CString& path, int dataType, int bytesPerSample, int count,
                                double* row)
{
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return {SampleRead::kNoFile, {}, UnopenedLine(english, path)};
    HANDLE mapping = CreateFileMapping(file, static_cast<std::uint64_t>(count) * bytesPerSample);
    if (!mapping) {
        CloseHandle(file);
        return {SampleRead::kStopped,
                FormatString(AnalysisTexts::kSampleFileTooShort.In(english), path.GetString(), FileSizeOf(path),
                             static_cast<long long>(count) * bytesPerSample),
                FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), path.GetString())};
    }
    const void* view = MapViewOfFile(mapping);
    if (!view) {
        CloseHandle(mapping);
        CloseHandle(file);
        return {SampleRead::kStopped, AnalysisTexts::kMapViewOfFileError.In(english),
                FormatString(AnalysisTexts::kLeftOutNotMapped.In(english), path.GetString())};
    }
    SampleConversion conversion{dataType, row, view, count};
    const BOOL read = AfxReadMappedViews(ConvertMappedSamples, &conversion);
    CloseHandle(file);
    CloseHandle(mapping);
    FlushViewOfFile(view);
    UnmapViewOfFile(view);
    if (!read) {
        std::fill(row, row + count, 0.0);
        return {SampleRead::kStopped, FileMessageText(AnalysisTexts::kSampleFileShrank.In(english), path),
                FormatString(AnalysisTexts::kLeftOutShrank.In(english), path.GetString())};
    }
    return {SampleRead::kConverted, {}, {}};
}

// Converts and scales one response's samples into its row; a row that is
// not finite or too large is emptied, with the message it calls for.
SampleOutcome LoadWaveRow(bool english, const CString& samplePath, const WaveHeader& header, int samples, int paths,
                          double* row)
{
    int bytesPerSample = 0;
    SampleCodecBytesPerSample(header.nDataType, &bytesPerSample);
    SampleOutcome outcome = ConvertSampleFile(english, samplePath, header.nDataType, bytesPerSample, samples, row);
    if (outcome.read != SampleRead::kConverted)
        return outcome;
    const double divisor = header.dScaleDivisor / header.dScaleMultiplier;
    std::for_each(row, row + samples, [divisor](double& sample) { sample /= divisor; });
    // A NaN or infinity (float samples, or a calibration that overflows)
    // would spread through every result of the response.
    const double* notFinite = std::find_if(row, row + samples, [](double sample) { return !std::isfinite(sample); });
    if (notFinite != row + samples) {
        outcome.leftOut = FormatString(AnalysisTexts::kLeftOutSampleNotFinite.In(english), samplePath.GetString(),
                                       static_cast<int>(notFinite - row));
        std::fill(row, row + samples, 0.0);
        outcome.message = FileMessageText(AnalysisTexts::kSampleNotFinite.In(english), samplePath);
    } else if (const double* huge = FindTooLarge(row, samples, paths)) {
        const double value = *huge;
        outcome.leftOut = FormatString(AnalysisTexts::kLeftOutValueTooLarge.In(english), samplePath.GetString(), value);
        std::fill(row, row + samples, 0.0);
        outcome.message = TooLargeText(english, samplePath, value, paths, false);
    }
    return outcome;
}

// One response as its header and the size of its sample file decided: the
// messages they call for, whether its samples are read, and what it sets.
struct WavePlan {
    std::string refusal;        // its file's message, gathered when the plan is taken
    std::string warning;        // shown when the plan is taken
    bool missingHeader = false; // the load ends here
    bool load = false;          // the header is usable: its settings are taken
    bool readSamples = false;   // and its sample file is long enough to be read
    bool stops = false;         // its sample file is too short: the load ends here
    CString headerPath, samplePath, unit;
    WaveHeader header;
    std::string leftOut; // the line of the inputs left out; empty while nothing is wrong
    SampleOutcome outcome;
};

// The responses' headers in order, up to the one the load ends at.
struct WavePlans {
    std::vector<WavePlan> plans;
    int sizing = -1; // the first usable response whose sample file is long enough: it sizes the rows
    int end = 0;     // responses the load takes: up to and including the one it ends at
};

// Whether the sample file holds `needed` bytes; its size in *size. False
// with *size = -1 when it cannot be opened.
bool SampleFileHolds(const CString& path, std::uint64_t needed, long long* size)
{
    *size = -1;
    HANDLE file = OpenFileForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    *size = GetFileSize64(file);
    CloseHandle(file);
    return *size >= 0 && static_cast<std::uint64_t>(*size) >= needed;
}

// Looks at the sample file of a usable header. A missing file leaves the row
// zero without a message; one too short ends the load.
void PlanSamples(bool english, WavePlan& plan, int samples)
{
    int bytesPerSample = 0;
    SampleCodecBytesPerSample(plan.header.nDataType, &bytesPerSample);
    const auto needed = static_cast<std::uint64_t>(samples) * static_cast<std::uint64_t>(bytesPerSample);
    long long size = -1;
    if (SampleFileHolds(plan.samplePath, needed, &size)) {
        plan.readSamples = true;
    } else if (size < 0) {
        if (WhyUnopened(plan.samplePath) != Unopened::kNoFile)
            plan.refusal = CannotFindFileText(english, plan.samplePath);
        plan.leftOut = UnopenedLine(english, plan.samplePath);
    } else {
        plan.refusal = FormatString(AnalysisTexts::kSampleFileTooShort.In(english), plan.samplePath.GetString(), size,
                                    static_cast<long long>(needed));
        plan.leftOut = FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), plan.samplePath.GetString());
        plan.stops = true;
    }
}

// Reads the headers in order and looks at the sample files' sizes, before
// anything is allocated. The load ends at a missing header or a sample file
// too short; when no header has sized the rows by then, the later ones are
// read on (and not loaded) for one that can.
WavePlans PlanWaves(bool english, CTULOFORM& form, const CHostApp& app, int R)
{
    WavePlans waves;
    waves.plans.resize(static_cast<size_t>(R));
    for (int r = 0; r < R; ++r) {
        WavePlan& plan = waves.plans[static_cast<size_t>(r)];
        const int number = ResponseNumberOfEntry(form.m_comboResponse.GetLBText(r).GetString());
        const auto fileOfResponse = [&](const char* extension) {
            CString path;
            path.Format("%s/%s%s#R%d.%s", app.m_strDataPath.GetString(), app.m_strTestName.GetString(),
                        app.m_strTestNo.GetString(), number, extension);
            return path;
        };
        plan.headerPath = fileOfResponse("tsp");
        plan.samplePath = fileOfResponse("sts");
    }
    CString previousHeaderPath; // of the header the sampling frequency came from
    double sampleFreq = 0.0;
    int samplesPerWave = 0;
    bool frequencyWarned = false;
    int endsAt = -1;
    for (int r = 0; r < R && (endsAt < 0 || waves.sizing < 0); ++r) {
        WavePlan& plan = waves.plans[static_cast<size_t>(r)];
        const CString& headerPath = plan.headerPath;

        std::optional<WaveHeader> header;
        {
            const TextFileContents headerText(headerPath);
            if (!headerText.IsOpen()) {
                plan.missingHeader = true;
                plan.leftOut = UnopenedLine(english, headerPath);
                endsAt = endsAt < 0 ? r : endsAt;
                break;
            }
            header = ParseWaveHeader(headerText.Text());
        }
        std::optional<Refusal> problem;
        if (!header)
            problem = Refusal{FileMessageText(AnalysisTexts::kWaveHeaderBad.In(english), headerPath),
                              FormatString(AnalysisTexts::kLeftOutHeaderBad.In(english), headerPath.GetString())};
        else
            problem = HeaderProblem(english, headerPath, *header);
        if (problem) {
            plan.refusal = problem->message;
            plan.leftOut = problem->leftOut;
            continue;
        }
        const int samples = kSamplesPerBlock * header->nBlockCount;
        if (waves.sizing >= 0 && samples != samplesPerWave) {
            plan.refusal = FormatString(AnalysisTexts::kWaveBlockCountDiffers.In(english), headerPath.GetString(),
                                        header->nBlockCount, samplesPerWave / kSamplesPerBlock);
            plan.leftOut = FormatString(AnalysisTexts::kLeftOutBlockCountDiffers.In(english), headerPath.GetString(),
                                        header->nBlockCount, samplesPerWave / kSamplesPerBlock);
            continue;
        }
        if (!previousHeaderPath.IsEmpty() && header->dSampleFreq != sampleFreq && !frequencyWarned) {
            plan.warning = FormatString(AnalysisTexts::kWaveSampleFrequencyDiffers.In(english), headerPath.GetString(),
                                        header->dSampleFreq, sampleFreq, previousHeaderPath.GetString());
            frequencyWarned = true; // once per document: the user sees the disagreement
        }
        previousHeaderPath = headerPath;
        sampleFreq = header->dSampleFreq;
        plan.load = true;
        plan.header = *header;
        plan.unit = header->strUnit.c_str();
        PlanSamples(english, plan, samples);
        if (plan.stops && endsAt < 0)
            endsAt = r;
        if (plan.readSamples && waves.sizing < 0) {
            waves.sizing = r;
            samplesPerWave = samples;
        }
    }
    waves.end = endsAt >= 0 ? endsAt + 1 : R;
    return waves;
}

// Where the load went: the responses from `done` on were not read, because
// the load ended at `endedAt` (or for want of memory).
struct LoadEnd {
    int done = 0;
    CString endedAt; // empty: every response was gone through
    bool outOfMemory = false;
};

// The lines of the responses left out, and how many the rows hold.
void RecordWaves(LoadedInputs& inputs, bool english, const std::vector<WavePlan>& plans, const LoadEnd& end)
{
    for (size_t r = 0; r < plans.size(); ++r) {
        const WavePlan& plan = plans[r];
        const char* samplePath = plan.samplePath.GetString();
        if (static_cast<int>(r) >= end.done)
            inputs.leftOutWaves.push_back(
                end.outOfMemory
                    ? FormatString(AnalysisTexts::kLeftOutNoMemory.In(english), samplePath)
                    : FormatString(AnalysisTexts::kLeftOutAfterStop.In(english), samplePath, end.endedAt.GetString()));
        else if (!plan.leftOut.empty())
            inputs.leftOutWaves.push_back(plan.leftOut);
        else if (!plan.outcome.leftOut.empty())
            inputs.leftOutWaves.push_back(plan.outcome.leftOut);
        else if (plan.readSamples && plan.outcome.read == SampleRead::kConverted)
            ++inputs.nWavesLoaded;
    }
}

// The file a plan that ends the load is about.
const CString& EndingFile(const WavePlan& plan) { return plan.missingHeader ? plan.headerPath : plan.samplePath; }

} // namespace

// The first usable header whose sample file is long enough sizes the wave
// rows and the panel's time range; a response whose header is unusable or
// of another length is left out (its row stays zero) with a message, and
// the next one is tried. The headers and the sample files' sizes are looked
// at first, the sample files then converted on all cores, and the messages
// and settings taken afterwards in the order of the responses, as if they
// had been read one after the other. The messages about single files are
// gathered into Model().m_inputs, to be shown with the FRF loader's.
void CTULOView::LoadResponseWaves()
{
    CTULOFORM* form = GetForm();
    if (!form || !m_pApp)
        return;
    const bool english = m_pApp->m_bEnglish != 0;
    const int R = std::clamp(m_nResponseItems, 0, kMaxResponses);
    form->SetDlgItemText(IDC_STATUS, AnalysisTexts::kLoadResponseWave.In(english));
    form->m_progress.SetRange(1, static_cast<short>(R));
    TpaModel::FreeRows(Model().m_ppWave, R);
    Model().m_nSamples = 0;
    Model().m_inputs.leftOutWaves.clear();
    Model().m_inputs.waveFileMessages.clear();
    Model().m_inputs.nWavesLoaded = 0;

    WavePlans waves = PlanWaves(english, *form, *m_pApp, R);
    std::vector<WavePlan>& plans = waves.plans;
    const int sizing = waves.sizing;
    const int end = waves.end;
    // The load ends after `done` responses.
    const auto finish = [&](int done, bool outOfMemory = false) {
        LoadEnd loadEnd{done, {}, outOfMemory};
        if (done > 0 && done < R)
            loadEnd.endedAt = EndingFile(plans[static_cast<size_t>(done - 1)]);
        RecordWaves(Model().m_inputs, english, plans, loadEnd);
    };

    std::vector<std::string>& fileMessages = Model().m_inputs.waveFileMessages;
    // Takes plan r's messages and settings; false when the load ends there.
    const auto take = [&](int r) {
        const WavePlan& plan = plans[static_cast<size_t>(r)];
        form->m_progress.SetPos(r);
        if (plan.missingHeader) {
            fileMessages.push_back(CannotFindFileText(english, plan.headerPath));
            return false;
        }
        if (!plan.warning.empty())
            AfxMessageBox(plan.warning.c_str(), MB_OK);
        if (!plan.refusal.empty())
            fileMessages.push_back(plan.refusal);
        if (plan.load) {
            Model().m_dSampleFreq = plan.header.dSampleFreq;
            Model().m_strResponseUnit[r] = plan.unit;
        }
        return !plan.stops;
    };
    // The responses before the one that sizes the rows say their piece
    // before the rows are made.
    const int lead = sizing >= 0 ? std::min(sizing, end) : end;
    bool ended = false;
    for (int r = 0; r < lead && !ended; ++r)
        ended = !take(r);
    if (sizing < 0) {
        if (ended)
            Invalidate(FALSE);
        finish(end);
        return;
    }
    const bool sizingTaken = sizing < end;
    if (sizingTaken)
        take(sizing);
    const int samples = kSamplesPerBlock * plans[static_cast<size_t>(sizing)].header.nBlockCount;
    Model().m_ppWave = TpaModel::AllocRows(R, samples, Reporter());
    if (!Model().m_ppWave) {
        Invalidate(FALSE);
        finish(lead, sizingTaken);
        return;
    }
    Model().m_nSamples = samples;
    form->SetDlgItemText(IDC_TIME_START, "0");
    form->SetDlgItemText(IDC_TIME_END, FormatDecimal(samples / Model().m_dSampleFreq, 2).c_str());
    if (!sizingTaken) {
        Invalidate(FALSE);
        finish(end);
        return;
    }

    const int paths = m_pApp->m_nPathCount;
    {
        CWorkerPoolLease lease;
        lease.Pool().Run(
            end - sizing, 1,
            [&](int item, int) {
                const int r = sizing + item;
                WavePlan& plan = plans[static_cast<size_t>(r)];
                if (!plan.readSamples)
                    return;
                PrefaultRow(Model().m_ppWave, r); // converted into end to end
                plan.outcome = LoadWaveRow(english, plan.samplePath, plan.header, samples, paths, Model().m_ppWave[r]);
            },
            nullptr);
    }

    for (int r = sizing; r < end; ++r) {
        if (r != sizing && !take(r)) {
            Invalidate(FALSE);
            finish(r + 1);
            return;
        }
        const SampleOutcome& outcome = plans[static_cast<size_t>(r)].outcome;
        if (!outcome.message.empty())
            fileMessages.push_back(outcome.message);
        if (outcome.read == SampleRead::kStopped) {
            // What was read after this response was never to be read.
            for (int later = r + 1; later < end; ++later)
                if (plans[static_cast<size_t>(later)].readSamples)
                    std::fill(Model().m_ppWave[later], Model().m_ppWave[later] + samples, 0.0);
            Invalidate(FALSE);
            finish(r + 1);
            return;
        }
    }
    finish(end);
}
