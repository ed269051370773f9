// Loading of the operating response waves: for each response of the
// panel's list its header (.tsp) and its raw samples (.sts), which are mapped
// read-only and converted straight into the wave row. Every header is
// checked against its sample file's real size before any row is made.
#include "analysis/FileMessages.h"
#include "analysis/MeasurementText.h"
#include "analysis/TextFileContents.h"
#include "analysis/TpaModel.h"
#include "analysis/Workspace.h"
#include "analysis/project/DataFileNames.h"
#include "compute/Matrix.h"
#include "compute/WorkerPool.h"

#include "FileMapping.h"
#include "FormatString.h"
#include "SampleCodec.h"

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
std::optional<Refusal> HeaderProblem(bool english, const std::string& path, const WaveHeader& header)
{
    const char* name = path.c_str();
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
SampleOutcome ConvertSampleFile(bool english, const std::string& path, int dataType, int bytesPerSample, int count,
                                double* row)
{
    HANDLE file = OpenFileForReading(path.c_str());
    if (file == INVALID_HANDLE_VALUE)
        return {SampleRead::kNoFile, {}, UnopenedLine(english, path)};
    HANDLE mapping = CreateFileMapping(file, static_cast<std::uint64_t>(count) * bytesPerSample);
    if (!mapping) {
        CloseHandle(file);
        return {SampleRead::kStopped,
                FormatString(AnalysisTexts::kSampleFileTooShort.In(english), path.c_str(), FileSizeOf(path),
                             static_cast<long long>(count) * bytesPerSample),
                FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), path.c_str())};
    }
    const void* view = MapViewOfFile(mapping);
    if (!view) {
        CloseHandle(mapping);
        CloseHandle(file);
        return {SampleRead::kStopped, AnalysisTexts::kMapViewOfFileError.In(english),
                FormatString(AnalysisTexts::kLeftOutNotMapped.In(english), path.c_str())};
    }
    SampleConversion conversion{dataType, row, view, count};
    const int read = AfxReadMappedViews(ConvertMappedSamples, &conversion);
    CloseHandle(file);
    CloseHandle(mapping);
    FlushViewOfFile(view);
    UnmapViewOfFile(view);
    if (!read) {
        std::fill(row, row + count, 0.0);
        return {SampleRead::kStopped, FileMessageText(AnalysisTexts::kSampleFileShrank.In(english), path),
                FormatString(AnalysisTexts::kLeftOutShrank.In(english), path.c_str())};
    }
    return {SampleRead::kConverted, {}, {}};
}

// Converts and scales one response's samples into its row; a row that is
// not finite or too large is emptied, with the message it calls for.
SampleOutcome LoadWaveRow(bool english, const std::string& samplePath, const WaveHeader& header, int samples, int paths,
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
        outcome.leftOut = FormatString(AnalysisTexts::kLeftOutSampleNotFinite.In(english), samplePath.c_str(),
                                       static_cast<int>(notFinite - row));
        std::fill(row, row + samples, 0.0);
        outcome.message = FileMessageText(AnalysisTexts::kSampleNotFinite.In(english), samplePath);
    } else if (const double* huge = FindTooLarge(row, samples, paths)) {
        const double value = *huge;
        outcome.leftOut = FormatString(AnalysisTexts::kLeftOutValueTooLarge.In(english), samplePath.c_str(), value);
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
    std::string headerPath, samplePath, unit;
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
bool SampleFileHolds(const std::string& path, std::uint64_t needed, long long* size)
{
    *size = -1;
    HANDLE file = OpenFileForReading(path.c_str());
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
        plan.refusal = FormatString(AnalysisTexts::kSampleFileTooShort.In(english), plan.samplePath.c_str(), size,
                                    static_cast<long long>(needed));
        plan.leftOut = FormatString(AnalysisTexts::kLeftOutShorterThanHeader.In(english), plan.samplePath.c_str());
        plan.stops = true;
    }
}

// Reads the headers in order and looks at the sample files' sizes, before
// anything is allocated. The load ends at a missing header or a sample file
// too short; when no header has sized the rows by then, the later ones are
// read on (and not loaded) for one that can.
WavePlans PlanWaves(bool english, const AnalysisSettings& settings, int R)
{
    WavePlans waves;
    waves.plans.resize(static_cast<size_t>(R));
    for (int r = 0; r < R; ++r) {
        WavePlan& plan = waves.plans[static_cast<size_t>(r)];
        const int number = settings.m_nEntryNumber[r];
        const std::string& folder = settings.m_strDataPath;
        plan.headerPath = ResponseWaveHeaderFile(folder, settings.m_strTestName, settings.m_strTestNo, number);
        plan.samplePath = ResponseSampleFile(folder, settings.m_strTestName, settings.m_strTestNo, number);
    }
    std::string previousHeaderPath; // of the header the sampling frequency came from
    double sampleFreq = 0.0;
    int samplesPerWave = 0;
    bool frequencyWarned = false;
    int endsAt = -1;
    for (int r = 0; r < R && (endsAt < 0 || waves.sizing < 0); ++r) {
        WavePlan& plan = waves.plans[static_cast<size_t>(r)];
        const std::string& headerPath = plan.headerPath;

        std::optional<WaveHeader> header;
        {
            const TextFileContents headerText(headerPath.c_str());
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
                              FormatString(AnalysisTexts::kLeftOutHeaderBad.In(english), headerPath.c_str())};
        else
            problem = HeaderProblem(english, headerPath, *header);
        if (problem) {
            plan.refusal = problem->message;
            plan.leftOut = problem->leftOut;
            continue;
        }
        const int samples = kSamplesPerBlock * header->nBlockCount;
        if (waves.sizing >= 0 && samples != samplesPerWave) {
            plan.refusal = FormatString(AnalysisTexts::kWaveBlockCountDiffers.In(english), headerPath.c_str(),
                                        header->nBlockCount, samplesPerWave / kSamplesPerBlock);
            plan.leftOut = FormatString(AnalysisTexts::kLeftOutBlockCountDiffers.In(english), headerPath.c_str(),
                                        header->nBlockCount, samplesPerWave / kSamplesPerBlock);
            continue;
        }
        if (!previousHeaderPath.empty() && header->dSampleFreq != sampleFreq && !frequencyWarned) {
            plan.warning = FormatString(AnalysisTexts::kWaveSampleFrequencyDiffers.In(english), headerPath.c_str(),
                                        header->dSampleFreq, sampleFreq, previousHeaderPath.c_str());
            frequencyWarned = true; // once per document: the user sees the disagreement
        }
        previousHeaderPath = headerPath;
        sampleFreq = header->dSampleFreq;
        plan.load = true;
        plan.header = *header;
        plan.unit = header->strUnit;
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
    std::string endedAt; // empty: every response was gone through
    bool outOfMemory = false;
};

// The lines of the responses left out, and how many the rows hold.
void RecordWaves(LoadedInputs& inputs, bool english, const std::vector<WavePlan>& plans, const LoadEnd& end)
{
    for (size_t r = 0; r < plans.size(); ++r) {
        const WavePlan& plan = plans[r];
        const char* samplePath = plan.samplePath.c_str();
        if (static_cast<int>(r) >= end.done)
            inputs.leftOutWaves.push_back(
                end.outOfMemory
                    ? FormatString(AnalysisTexts::kLeftOutNoMemory.In(english), samplePath)
                    : FormatString(AnalysisTexts::kLeftOutAfterStop.In(english), samplePath, end.endedAt.c_str()));
        else if (!plan.leftOut.empty())
            inputs.leftOutWaves.push_back(plan.leftOut);
        else if (!plan.outcome.leftOut.empty())
            inputs.leftOutWaves.push_back(plan.outcome.leftOut);
        else if (plan.readSamples && plan.outcome.read == SampleRead::kConverted)
            ++inputs.nWavesLoaded;
    }
}

// The file a plan that ends the load is about.
const std::string& EndingFile(const WavePlan& plan) { return plan.missingHeader ? plan.headerPath : plan.samplePath; }

} // namespace

// The first usable header whose sample file is long enough sizes the wave
// rows and the time range offered; a response whose header is unusable or
// of another length is left out (its row stays zero) with a message, and
// the next one is tried. The headers and the sample files' sizes are looked
// at first, the sample files then converted on all cores, and the messages
// and settings taken afterwards in the order of the responses, as if they
// had been read one after the other. The messages about single files are
// gathered into m_inputs, to be shown with the FRF loader's.
void TpaModel::LoadResponseWaves(const AnalysisSettings& settings, AnalysisReporter& reporter)
{
    const bool english = reporter.IsEnglish();
    const int R = std::clamp(settings.m_nResponseItems, 0, kTpaMaxResponses);
    reporter.SetStatus(AnalysisTexts::kLoadResponseWave.In(english));
    reporter.SetProgressRange(1, R);
    FreeRows(m_ppWave, R);
    m_nSamples = 0;
    m_inputs.leftOutWaves.clear();
    m_inputs.waveFileMessages.clear();
    m_inputs.nWavesLoaded = 0;

    WavePlans waves = PlanWaves(english, settings, R);
    std::vector<WavePlan>& plans = waves.plans;
    const int sizing = waves.sizing;
    const int end = waves.end;
    // The load ends after `done` responses.
    const auto finish = [&](int done, bool outOfMemory = false) {
        LoadEnd loadEnd{done, {}, outOfMemory};
        if (done > 0 && done < R)
            loadEnd.endedAt = EndingFile(plans[static_cast<size_t>(done - 1)]);
        RecordWaves(m_inputs, english, plans, loadEnd);
    };

    std::vector<std::string>& fileMessages = m_inputs.waveFileMessages;
    // Takes plan r's messages and settings; false when the load ends there.
    const auto take = [&](int r) {
        const WavePlan& plan = plans[static_cast<size_t>(r)];
        reporter.SetProgressPosition(r);
        if (plan.missingHeader) {
            fileMessages.push_back(CannotFindFileText(english, plan.headerPath));
            return false;
        }
        if (!plan.warning.empty())
            reporter.Show(plan.warning.c_str());
        if (!plan.refusal.empty())
            fileMessages.push_back(plan.refusal);
        if (plan.load) {
            m_dSampleFreq = plan.header.dSampleFreq;
            m_strResponseUnit[r] = plan.unit;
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
            reporter.Redraw(false);
        finish(end);
        return;
    }
    const bool sizingTaken = sizing < end;
    if (sizingTaken)
        take(sizing);
    const int samples = kSamplesPerBlock * plans[static_cast<size_t>(sizing)].header.nBlockCount;
    m_ppWave = AllocRows(R, samples, reporter);
    if (!m_ppWave) {
        reporter.Redraw(false);
        finish(lead, sizingTaken);
        return;
    }
    m_nSamples = samples;
    reporter.TimeRangeLoaded(samples / m_dSampleFreq);
    if (!sizingTaken) {
        reporter.Redraw(false);
        finish(end);
        return;
    }

    const int paths = settings.m_nPathCount;
    {
        CWorkerPoolLease lease;
        lease.Pool().Run(
            end - sizing, 1,
            [&](int item, int) {
                const int r = sizing + item;
                WavePlan& plan = plans[static_cast<size_t>(r)];
                if (!plan.readSamples)
                    return;
                PrefaultRow(m_ppWave, r); // converted into end to end
                plan.outcome = LoadWaveRow(english, plan.samplePath, plan.header, samples, paths, m_ppWave[r]);
            },
            nullptr);
    }

    for (int r = sizing; r < end; ++r) {
        if (r != sizing && !take(r)) {
            reporter.Redraw(false);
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
                    std::fill(m_ppWave[later], m_ppWave[later] + samples, 0.0);
            reporter.Redraw(false);
            finish(r + 1);
            return;
        }
    }
    finish(end);
}
