// The import plans the whole project from the files first (responses, paths,
// grid, adjustments) and touches the output folder only when the plan holds.
// Every file is written whole to a temporary file first, and all replace
// their old ones together, project.json last: a failed import leaves the
// folder as it was.
#include "UffImport.h"

#include "DataFiles.h"
#include "UffTexts.h"
#include "analysis/project/DataFileNames.h"
#include "analysis/project/ProjectFile.h"
#include "uff/Uff.h"

#include <soxr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNames = 50;           // responses and paths the host takes
constexpr std::size_t kBlock = 512;     // samples per wave block
// PlanGrid starts here and doubles, so each frame length is a power of two and a multiple of
// kBlock.
constexpr std::size_t kMinFrame = 1024; // smallest frame length M
// Relative to the frequency, not in Hz.
constexpr double kWholeHzTolerance = 1e-5;
// Relative as well: how far the sampling frequency over the line spacing may lie from a power of
// two before the waves are resampled.
constexpr double kPowerOfTwoTolerance = 1e-6;
// Relative to the first FRF's spacing. At 1e-6 an FRF drifts by less than 0.01 of a line over 8192
// lines, so PlanBand and FrfLines can use one spacing for all.
constexpr double kSpacingTolerance = 1e-6;
constexpr double kLineOffsetTolerance = 1e-3; // of a line, for the first FRF frequency
// Keeps the conversion of a line number to long long, and the sums made with it, far from
// overflow.
constexpr double kMaxLineOffset = 1e15;       // lines from 0 Hz to an FRF's first point, either way
// The wave header counts blocks of 512 samples, and the module loads at most
// as many samples as an int counts.
constexpr std::size_t kMaxWaveSamples = std::numeric_limits<int>::max() / kBlock * kBlock;
// The sample type as it is passed to the wave header. SampleBytes writes 4 bytes a sample for this
// one and 8 for the next, so header and samples must be given the same value.
constexpr int kSampleFloat32 = 4;
constexpr int kSampleFloat64 = 5;
constexpr std::size_t kSkippedShown = 20; // records left out that a message names, the rest counted

// Picks one of two finished strings; both are built on each call, whichever is shown.
struct Texts {
    bool english;
    std::string operator()(const std::string& e, const std::string& c) const { return english ? e : c; }
};

using Dof = std::pair<int, int>; // node, direction

// Where a record came from, for messages: the file, the record and its DOFs.
struct Source {
    // Both names are made at once, because the record's header is needed for them and the record
    // itself is moved into the plan afterwards.
    Source(const std::string& file, std::size_t index, const uff::Record58& header)
        : file(file), english(RecordName(file, index, &header, true)), chinese(RecordName(file, index, &header, false))
    {}
    std::string file;
    std::string english, chinese;
    std::string Name(const Texts& t) const { return t(english, chinese); }
};

// A time record's samples stay in its file while they can be copied out as
// they are (binary, not resampled): the largest part of a measurement is then
// neither held nor decoded.
struct TimeRecord {
    Source source;
    uff::Record58 record;
    std::size_t Samples() const { return record.Points(); }
    // Shortens and never lengthens, wherever the samples are. The count of numbers equals the
    // count of samples here, since AddRecord refuses complex time records.
    void CutTo(std::size_t samples)
    {
        if (record.dataInFile)
            record.dataInFile->numbers = std::min(record.dataInFile->numbers, samples);
        else
            record.values.resize(std::min(record.values.size(), samples));
    }
    // Brings the samples into values; empty on success, else a message.
    std::string Load()
    {
        if (!record.dataInFile)
            return {};
        // Reads only the numbers that CutTo has left. Resetting dataInFile afterwards makes values
        // the place where the samples are, which is what AddSamples and CutTo look at.
        std::string error = uff::ReadData(source.file, *record.dataInFile, record.values);
        record.dataInFile.reset();
        return error;
    }
};

struct FrfRecord {
    Source source;
    uff::Record58 record;
};

std::string DofText(const Dof& dof) { return uff::DofText(dof.first, dof.second); }

// NONE is how a universal file writes a text field that was left empty.
bool IsUnset(const std::string& text) { return text.empty() || text == "NONE"; }

// Names the host accepts: no control characters, no surrounding blanks.
std::string CleanName(std::string text)
{
    // The cast keeps UTF-8 bytes above 0x7F from comparing as negative where char is signed, which
    // would blank them.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Unit texts are single tokens in the data files: blanks become "_", quotes go.
std::string UnitToken(const std::string& label)
{
    // "N m" becomes N_m. The test for an unset label comes after the quotes are gone, so a label
    // of quotes alone also ends as "-". The result is cut to 99 bytes.
    std::string unit;
    for (const char c : label) {
        if (c == '"')
            continue;
        unit += static_cast<unsigned char>(c) <= 0x20 || c == 0x7F ? '_' : c;
    }
    if (IsUnset(unit))
        return "-";
    return unit.substr(0, 99);
}

// The first bearer keeps its name and later ones are numbered from 2. Only names already settled
// are compared: Seat, Seat, Seat (2) becomes Seat, Seat (2), Seat (2) (2).
void MakeUnique(std::vector<std::string>& names)
{
    std::vector<std::string> used;
    for (std::string& name : names) {
        std::string candidate = name;
        for (int n = 2; std::find(used.begin(), used.end(), candidate) != used.end(); ++n)
            candidate = name + " (" + std::to_string(n) + ")";
        name = candidate;
        used.push_back(name);
    }
}

// Returns the message when the text is unfit and nothing when it may be used. Both kinds of slash
// are refused, since either could turn a file name into a path.
std::optional<std::string> CheckFileNamePart(const Texts& t, const char* what, const std::string& text)
{
    const bool control =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (text.empty())
        return t(std::string("the ") + what + " must not be empty", std::string(what) + " 不能为空");
    if (control || text.find('/') != std::string::npos || text.find('\\') != std::string::npos)
        return t(std::string("the ") + what + " \"" + text +
                     "\" is part of the data file names and must not contain \"/\", \"\\\" or control characters",
                 std::string(what) + " \"" + text + "\" 是数据文件名的一部分, 不能含有 \"/\", \"\\\" 或控制字符");
    return std::nullopt;
}

double SampleFrequency(double step)
{
    // Files often give the step with few digits: 1 / 4.8828e-5 s is 20480.05 Hz, within 1e-5 of
    // 20480 and so taken as 20480. A frequency further from a whole number stays as computed.
    const double fs = 1.0 / step;
    const double whole = std::round(fs);
    if (whole >= 1.0 && std::abs(fs - whole) <= kWholeHzTolerance * whole)
        return whole;
    return fs;
}

// A sample count computed in floating point, as a size when it is a whole
// number a wave can hold; nothing for anything else (NaN included).
std::optional<std::size_t> SampleCount(double count)
{
    // Written as a negation so that NaN is refused too. Converting a double outside the range of
    // the integer type would be undefined, hence the test before the cast.
    if (!(count >= 0 && count <= static_cast<double>(kMaxWaveSamples)))
        return std::nullopt;
    return static_cast<std::size_t>(count);
}

// What the planning steps find out and the writing steps use. times, responseDofs and
// responseNames share the response index, pathDofs and pathNames the path index; the file names
// use these indexes plus 1.
struct Plan {
    std::vector<TimeRecord> times;
    std::vector<FrfRecord> frfs; // the FRFs used, in file order
    std::vector<Dof> responseDofs;
    std::vector<std::string> responseNames;
    std::vector<Dof> pathDofs;
    std::vector<std::string> pathNames;
    // Two responses at one DOF hold the same index, so an entry of frfs may be used more than
    // once.
    std::vector<std::vector<int>> frfOf; // [path][response]: index into frfs, or -1
    double fs = 0;                       // of the time records
    // Equal to fs unless resampled is set, and then frame times df, so that the module's lines
    // fall on the FRF's lines.
    double fsOut = 0;                    // of the written waves
    // Line spacing in Hz, taken from the first FRF used.
    double df = 0;
    std::size_t frame = 0;   // M
    // First the shortest record's count, then the count after resampling, last that rounded down
    // to whole blocks. It is final only after Resample.
    std::size_t samples = 0; // per written wave
    bool resampled = false;
    // In Hz: the band that all the FRFs used have in common, within 0 to half of fsOut.
    double bandFirst = 0, bandLast = 0;
};

// Holds the options, the plan and the messages through an import. The calls go in the order
// PlanProject, PrepareData, Write, each only after the one before succeeded. Planning appends to
// m_plan and resampling replaces the waves in it, so both may run only once on an object; writing
// leaves the plan unchanged.
class Importer {
public:
    explicit Importer(const UffImportOptions& o) : m_o(o), m_t{o.englishMessages} {}
    // Reads and checks the files and plans the project (the folder too when needFolder).
    bool PlanProject(bool needFolder);
    // Reads the data through and resamples it.
    bool PrepareData();
    // Writes the planned project into outDir.
    bool Write(const std::string& outDir, bool replace);
    UffImportResult Result(bool ok) const;
    template <typename Step>
    bool Guarded(Step step);
    bool CheckOutputFolder();

private:
    // Returns false in every case, so that a step can record its message and fail in one
    // statement.
    bool Fail(const std::string& error)
    {
        if (m_error.empty())
            m_error = error;
        return false;
    }
    void Warn(const std::string& text) { m_warnings.push_back(text); }
    void Skip(const std::string& text) { m_skipped.push_back(text); }

    bool CheckOptions(bool needFolder);
    bool ReadFiles();
    bool TakeRecord(const std::string& file, const uff::RecordInfo& info, uff::Record58* whole);
    bool AddRecord(const Source& source, uff::Record58&& record);
    bool PlanResponses();
    bool PlanFrfs();
    bool PlanGrid();
    bool PlanBand();
    bool Resample();
    bool CheckFinite();
    bool WriteProject();
    std::vector<fs::path> OutputFiles() const;
    std::string AddData(DataFileSet& files, const fs::path& dataDir) const;
    std::vector<std::complex<double>> FrfLines(const uff::Record58& frf, const std::vector<double>& values) const;
    std::string ProjectJson() const;
    std::string Notes() const;
    std::string Summary() const;

    UffImportOptions m_o;
    Texts m_t;
    Plan m_plan;
    std::string m_error;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_skipped; // what the import left out and why, naming file and record
};

bool Importer::CheckOptions(bool needFolder)
{
    // Without needFolder the folder may be missing, because it is handed to Write later, which
    // tests it itself.
    if (m_o.files.empty())
        return Fail(m_t("no universal file to import", "没有要导入的通用文件"));
    if (needFolder && m_o.outDir.empty())
        return Fail(m_t("no project folder given", "没有给出项目目录"));
    // Both texts become part of each data file's name, so they are checked before any file is
    // read.
    for (const auto& [what, text] : {std::pair<const char*, const std::string&>{"test name", m_o.testName},
                                     std::pair<const char*, const std::string&>{"test number", m_o.testNo}}) {
        const std::string whatText = m_t.english ? what : (std::string(what) == "test name" ? "测试名称" : "测试编号");
        if (auto error = CheckFileNamePart(m_t, whatText.c_str(), text))
            return Fail(*error);
    }
    return true;
}

// A dataset 58 block of the listing, with its record when it was read whole:
// left out when the import does not take its function type (however it
// reads), else refused when it cannot be read whole, else added.
bool Importer::TakeRecord(const std::string& file, const uff::RecordInfo& info, uff::Record58* whole)
{
    // Without a header the function type is unknown, so it cannot be decided that the record may
    // be left out.
    if (!info.header)
        return Fail(info.error);
    const std::string name = RecordName(file, info.index, &*info.header, m_t.english);
    const int type = info.header->functionType;
    if (!IsImportedFunctionType(type)) {
        Skip(name + ": " + NotImportedText(type, m_t.english));
        return true;
    }
    // The header was readable but the data was not. This comes after the type test, so a damaged
    // record of a type the import does not take is skipped and does not stop it.
    if (!whole)
        return Fail(info.error);
    if (info.ByteCountDisagrees())
        Warn(name + ": " + ByteCountNote(info, m_t.english));
    // std::move is only a cast here: nothing leaves *whole until AddRecord stores it, so Source
    // can still read the header.
    return AddRecord(Source(file, info.index, *whole), std::move(*whole));
}

bool Importer::AddRecord(const Source& source, uff::Record58&& record)
{
    const int type = record.functionType;
    // Tested before the increment, since an uneven record has spacing 0 and would otherwise get
    // the less helpful message about the increment.
    if (!record.evenAbscissa)
        return Fail(
            m_t(source.Name(m_t) + ": the abscissa is uneven (spacing 0); only evenly spaced records can be imported",
                source.Name(m_t) + ": 横坐标间隔不均匀 (间隔 0); 只能导入等间隔的记录"));
    // The negated comparison catches NaN, the second test infinity. Later steps divide by this
    // value.
    if (!(record.abscissaStep > 0) || !std::isfinite(record.abscissaStep))
        return Fail(
            m_t(source.Name(m_t) + ": the abscissa increment " + FormatReal(record.abscissaStep) + " is not above 0",
                source.Name(m_t) + ": 横坐标增量 " + FormatReal(record.abscissaStep) + " 不大于 0"));
    // FrfLines relies on at least one point: it clamps to the range 0 .. points - 1.
    if (record.Points() == 0)
        return Fail(m_t(source.Name(m_t) + ": the record holds no data", source.Name(m_t) + ": 记录中没有数据"));
    if (type == 1) {
        if (record.IsComplex())
            return Fail(m_t(source.Name(m_t) + ": a time response with complex ordinates cannot be imported",
                            source.Name(m_t) + ": 复数纵坐标的时间响应不能导入"));
        // TakeRecord lets only imported function types through, so whatever is not a time response
        // is kept as an FRF.
        m_plan.times.push_back({source, std::move(record)});
    } else {
        m_plan.frfs.push_back({source, std::move(record)});
    }
    return true;
}

bool Importer::ReadFiles()
{
    for (const std::string& file : m_o.files) {
        uff::ReadOptions options;
        // Leaves the numbers of the records the import takes in their file where the reader can,
        // and loads them when a step needs them.
        options.leaveDataInFile = [](const uff::Record58& header) {
            return IsImportedFunctionType(header.functionType);
        };
        uff::FileContents contents = uff::ReadFile(file, options);
        if (!contents.error.empty())
            return Fail(contents.error);
        // A file without any function is noted among the skipped items and does not end the
        // import.
        if (std::string note = NoFunctionNote(file, contents.listing, m_t.english); !note.empty())
            Skip(note);
        std::size_t next = 0; // the next record read whole
        for (const uff::RecordInfo& info : contents.listing) {
            if (info.dataset != 58)
                continue;
            // contents.records holds only the records read whole, in the order of the listing, and
            // recordIndex their places in it. With recordIndex {1, 3}, entry 1 takes record 0,
            // entry 2 gets a null pointer and entry 3 takes record 1. next moves only on a match.
            const bool readWhole = next < contents.records.size() && contents.recordIndex[next] == info.index;
            if (!TakeRecord(file, info, readWhole ? &contents.records[next++] : nullptr))
                return false;
        }
    }
    // Tested before the times alone, so that files with nothing usable get the message that names
    // both types. Files without FRFs pass here and are refused in PlanFrfs.
    if (m_plan.times.empty() && m_plan.frfs.empty())
        return Fail(m_t("the files hold nothing the import takes: it takes time responses (function type 1) and "
                        "FRFs (function type 4)",
                        "文件中没有导入所接受的内容: 导入接受时间响应 (函数类型 1) 和频响函数 (函数类型 4)"));
    if (m_plan.times.empty())
        return Fail(m_t("the files hold no time response (function type 1)", "文件中没有时间响应 (函数类型 1)"));
    return true;
}

bool Importer::PlanResponses()
{
    Plan& p = m_plan;
    if (p.times.size() > static_cast<std::size_t>(kMaxNames))
        return Fail(
            m_t("the files hold " + std::to_string(p.times.size()) + " time responses; a project takes at most 50",
                "文件中有 " + std::to_string(p.times.size()) + " 个时间响应; 一个项目最多 50 个"));
    for (std::size_t r = 0; r < p.times.size(); ++r) {
        const uff::Record58& record = p.times[r].record;
        const Dof dof{record.responseNode, record.responseDirection};
        // Stops at the earliest response with the same DOF, so each repeat is reported once
        // however many share it.
        for (std::size_t earlier = 0; earlier < r; ++earlier)
            if (p.responseDofs[earlier] == dof) {
                Warn(m_t(p.times[earlier].source.Name(m_t) + " and " + p.times[r].source.Name(m_t) +
                             " are both at DOF " + DofText(dof) + "; both are kept and share its FRFs",
                         p.times[earlier].source.Name(m_t) + " 和 " + p.times[r].source.Name(m_t) + " 位于同一自由度 " +
                             DofText(dof) + "; 两者都保留, 共用其频响函数"));
                break;
            }
        p.responseDofs.push_back(dof);
        // The first ID line serves as the name; when it is blank or NONE the DOF text takes its
        // place.
        const std::string id = CleanName(record.idLines[0]);
        p.responseNames.push_back(IsUnset(id) ? DofText(dof) : id);
    }
    MakeUnique(p.responseNames);

    // One sampling frequency for all.
    p.fs = SampleFrequency(p.times[0].record.abscissaStep);
    for (std::size_t r = 0; r < p.times.size(); ++r) {
        const double fs = SampleFrequency(p.times[r].record.abscissaStep);
        // An exact comparison is enough because both sides went through SampleFrequency: steps of
        // 4.8828e-5 and 4.8828125e-5 s both give 20480 Hz.
        if (fs != p.fs)
            return Fail(m_t("the time responses are sampled at different frequencies: " + FormatReal(p.fs) + " Hz in " +
                                p.times[0].source.Name(m_t) + ", " + FormatReal(fs) + " Hz in " +
                                p.times[r].source.Name(m_t),
                            "时间响应的采样频率不同: " + p.times[0].source.Name(m_t) + " 为 " + FormatReal(p.fs) +
                                " Hz, " + p.times[r].source.Name(m_t) + " 为 " + FormatReal(fs) + " Hz"));
    }
    // The unrounded frequency, only to tell the user when SampleFrequency changed it.
    const double raw = 1.0 / p.times[0].record.abscissaStep;
    if (raw != p.fs)
        Warn(m_t("sampling frequency 1 / " + FormatReal(p.times[0].record.abscissaStep) + " s = " + FormatReal(raw) +
                     " Hz taken as " + FormatReal(p.fs) + " Hz",
                 "采样频率 1 / " + FormatReal(p.times[0].record.abscissaStep) + " s = " + FormatReal(raw) +
                     " Hz 取为 " + FormatReal(p.fs) + " Hz"));

    // Cut to the shortest.
    std::size_t shortest = p.times[0].Samples();
    std::size_t longest = shortest;
    for (const TimeRecord& t : p.times) {
        shortest = std::min(shortest, t.Samples());
        longest = std::max(longest, t.Samples());
    }
    // The module works on responses of equal length, so the longer ones lose their tail. For
    // samples still in their file only the count is lowered.
    if (shortest != longest) {
        Warn(m_t("the time responses hold " + std::to_string(shortest) + " to " + std::to_string(longest) +
                     " samples; all are cut to the shortest, " + std::to_string(shortest),
                 "时间响应的采样点数为 " + std::to_string(shortest) + " 到 " + std::to_string(longest) +
                     "; 全部截短为最短的 " + std::to_string(shortest)));
        for (TimeRecord& t : p.times)
            t.CutTo(shortest);
    }
    p.samples = shortest;
    return true;
}

bool Importer::PlanFrfs()
{
    Plan& p = m_plan;
    std::vector<FrfRecord> used;
    // Indexes rather than pointers, because used may move its elements as it grows.
    std::map<std::pair<Dof, Dof>, std::size_t> seen; // (response, reference) -> index into used
    for (FrfRecord& frf : p.frfs) {
        const uff::Record58& record = frf.record;
        // Copies of the DOFs, which stay valid after the record is moved into used at the end of
        // the round.
        const Dof response{record.responseNode, record.responseDirection};
        const Dof reference{record.referenceNode, record.referenceDirection};
        // Without a measured response at that DOF the FRF has nothing to be applied to.
        if (std::find(p.responseDofs.begin(), p.responseDofs.end(), response) == p.responseDofs.end()) {
            Warn(m_t(frf.source.Name(m_t) + ": the FRF's response DOF " + DofText(response) +
                         " has no time response; the FRF is skipped",
                     frf.source.Name(m_t) + ": 频响函数的响应自由度 " + DofText(response) +
                         " 没有时间响应; 跳过该频响函数"));
            continue;
        }
        const auto key = std::make_pair(response, reference);
        if (const auto it = seen.find(key); it != seen.end()) {
            Warn(m_t(frf.source.Name(m_t) + ": a second FRF from " + DofText(reference) + " to " + DofText(response) +
                         "; the first, " + used[it->second].source.Name(m_t) + ", is used",
                     frf.source.Name(m_t) + ": 从 " + DofText(reference) + " 到 " + DofText(response) +
                         " 的第二个频响函数; 使用第一个, " + used[it->second].source.Name(m_t)));
            continue;
        }
        seen[key] = used.size();
        // A path is created by the first FRF kept from its reference, so skipped FRFs add no paths
        // and the paths stand in file order.
        if (std::find(p.pathDofs.begin(), p.pathDofs.end(), reference) == p.pathDofs.end()) {
            p.pathDofs.push_back(reference);
            const std::string name = CleanName(record.referenceName);
            p.pathNames.push_back(IsUnset(name) ? DofText(reference) : name);
        }
        used.push_back(std::move(frf));
    }
    p.frfs = std::move(used);
    if (p.frfs.empty())
        return Fail(m_t("no FRF (function type 4) has the response DOF of a time response",
                        "没有频响函数 (函数类型 4) 的响应自由度与时间响应相符"));
    if (p.pathDofs.size() > static_cast<std::size_t>(kMaxNames))
        return Fail(
            m_t("the FRFs have " + std::to_string(p.pathDofs.size()) + " references; a project takes at most 50 paths",
                "频响函数有 " + std::to_string(p.pathDofs.size()) + " 个参考点; 一个项目最多 50 个路径"));
    MakeUnique(p.pathNames);

    // -1 for every pair at first; pairs that keep it get no FRF file and a 0 in the project's
    // table.
    p.frfOf.assign(p.pathDofs.size(), std::vector<int>(p.responseDofs.size(), -1));
    for (std::size_t i = 0; i < p.frfs.size(); ++i) {
        const uff::Record58& record = p.frfs[i].record;
        const Dof response{record.responseNode, record.responseDirection};
        const Dof reference{record.referenceNode, record.referenceDirection};
        const auto path = std::find(p.pathDofs.begin(), p.pathDofs.end(), reference) - p.pathDofs.begin();
        // Goes through all responses without stopping at the first match. With responses 1 and 3
        // at the same DOF, both get this FRF's index.
        for (std::size_t r = 0; r < p.responseDofs.size(); ++r)
            if (p.responseDofs[r] == response)
                p.frfOf[path][r] = static_cast<int>(i);
    }

    // The tolerance allows for steps printed with limited digits. From here on this one value
    // stands for the spacing of every FRF.
    p.df = p.frfs[0].record.abscissaStep;
    for (const FrfRecord& frf : p.frfs)
        if (std::abs(frf.record.abscissaStep - p.df) > kSpacingTolerance * p.df)
            return Fail(m_t("the FRFs have different line spacings: " + FormatReal(p.df) + " Hz in " +
                                p.frfs[0].source.Name(m_t) + ", " + FormatReal(frf.record.abscissaStep) + " Hz in " +
                                frf.source.Name(m_t),
                            "频响函数的谱线间隔不同: " + p.frfs[0].source.Name(m_t) + " 为 " + FormatReal(p.df) +
                                " Hz, " + frf.source.Name(m_t) + " 为 " + FormatReal(frf.record.abscissaStep) + " Hz"));
    return true;
}

// The first number of the record that is NaN or infinite, read a part at a
// time when the numbers were left in their file: its index in *index (npos
// when there is none) and value in *value. Empty, else why it cannot be read.
std::string FindNonFinite(const Source& source, const uff::Record58& record, std::size_t* index, double* value)
{
    // first is the position of values[0] within the record, so *index counts from the record's
    // start even when a later part is searched.
    const auto find = [&](const std::vector<double>& values, std::size_t first) {
        const auto it = std::find_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); });
        if (it == values.end())
            return false;
        *index = first + static_cast<std::size_t>(it - values.begin());
        *value = *it;
        return true;
    };
    *index = std::string::npos;
    if (!record.dataInFile) {
        find(record.values, 0);
        return {};
    }
    // As doubles a part takes 8 MiB, which bounds the memory however long the record is.
    constexpr std::size_t kPart = std::size_t(1) << 20; // numbers read at a time
    const uff::DataInFile& data = *record.dataInFile;
    std::vector<double> values;
    for (std::size_t first = 0; first < data.numbers; first += kPart) {
        uff::DataInFile part = data;
        // The offset is in bytes, so the count of numbers is multiplied by the width of one in the
        // file, in 64 bits. 2,500,000 numbers are read as two parts of 1,048,576 and one of
        // 402,848.
        part.offset += static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(data.width);
        part.numbers = std::min(kPart, data.numbers - first);
        if (std::string error = uff::ReadData(source.file, part, values); !error.empty())
            return error;
        // The search ends at the first hit; the parts after it are not read.
        if (find(values, first))
            return {};
    }
    return {};
}

// NaN or infinity would pass into the waves and FRFs and from there into
// every result: a record holding one is refused, with the place.
bool Importer::CheckFinite()
{
    const auto check = [&](const Source& source, const uff::Record58& record, bool time) {
        std::size_t index = 0;
        double value = 0;
        if (std::string error = FindNonFinite(source, record, &index, &value); !error.empty())
            return Fail(error);
        // npos is FindNonFinite's sign that every number is finite.
        if (index == std::string::npos)
            return true;
        // Complex records store real and imaginary parts in turn: number 7 is the imaginary part
        // of point 3. Points are counted from 0.
        const std::string at = std::to_string(record.IsComplex() ? index / 2 : index);
        const std::string part =
            record.IsComplex() ? (index % 2 ? m_t(" (imaginary part)", " (虚部)") : m_t(" (real part)", " (实部)"))
                               : std::string();
        return Fail(m_t(source.Name(m_t) + ": " + (time ? "sample " : "point ") + at + part + " is " +
                            FormatReal(value) + ", not a finite number; the record cannot be imported",
                        source.Name(m_t) + ": " + (time ? "采样点 " : "数据点 ") + at + part + " 为 " +
                            FormatReal(value) + ", 不是有限数; 该记录不能导入"));
    };
    // PlanResponses has already cut the records to the shortest, so samples beyond that length are
    // neither read nor able to stop the import.
    for (const TimeRecord& t : m_plan.times)
        if (!check(t.source, t.record, true))
            return false;
    for (const FrfRecord& f : m_plan.frfs)
        if (!check(f.source, f.record, false))
            return false;
    return true;
}

bool Importer::PlanGrid()
{
    Plan& p = m_plan;
    // The frame length that would give the FRF's line spacing at the measured sampling frequency.
    const double ratio = p.fs / p.df;
    std::size_t m = kMinFrame;
    // Finds the smallest power of two from 1024 up that reaches the ratio. At 25600 Hz a spacing
    // of 3.125 Hz gives 8192 at once; a spacing of 5 Hz gives 5120, which goes up to 8192. The
    // tolerance keeps a ratio a hair above a power of two from doubling the frame.
    while (static_cast<double>(m) < ratio * (1 - kPowerOfTwoTolerance)) {
        // Ends the doubling for a ratio that is huge or infinite, before m could overflow.
        if (m > (std::size_t(1) << 40))
            return Fail(m_t("the FRF line spacing " + FormatReal(p.df) + " Hz is too fine for the sampling frequency",
                            "频响函数谱线间隔 " + FormatReal(p.df) + " Hz 相对采样频率过小"));
        m *= 2;
    }
    p.frame = m;
    // True when the ratio is no power of two, but also when it lies below the smallest frame: 512
    // Hz at 1 Hz spacing is resampled to 1024 Hz.
    p.resampled = std::abs(ratio - static_cast<double>(m)) > kPowerOfTwoTolerance * static_cast<double>(m);
    // For the 5 Hz example 8192 x 5 = 40960 Hz. Without resampling fs is kept itself and not
    // recomputed from the spacing.
    p.fsOut = p.resampled ? static_cast<double>(m) * p.df : p.fs;
    // An estimate of the length after resampling, so that a wave too long or too short is refused
    // before any data is read: 40960 samples taken from 25600 to 40960 Hz become 65536.
    const double outSamples = std::floor(static_cast<double>(p.samples) * p.fsOut / p.fs);
    if (!std::isfinite(p.fsOut) || !SampleCount(outSamples))
        return Fail(m_t("the time responses of " + std::to_string(p.samples) + " samples at " + FormatReal(p.fs) +
                            " Hz would hold " + FormatReal(outSamples) + " samples at " + FormatReal(p.fsOut) +
                            " Hz (the FRF line spacing " + FormatReal(p.df) + " Hz times " + std::to_string(m) +
                            "); a wave holds at most " + std::to_string(kMaxWaveSamples),
                        "时间响应 (" + std::to_string(p.samples) + " 个采样点, " + FormatReal(p.fs) + " Hz) 将有 " +
                            FormatReal(outSamples) + " 个采样点, 采样频率 " + FormatReal(p.fsOut) +
                            " Hz (频响函数谱线间隔 " + FormatReal(p.df) + " Hz 乘以 " + std::to_string(m) +
                            "); 一个波形最多 " + std::to_string(kMaxWaveSamples) + " 个"));
    // The analysis needs at least one whole frame.
    if (outSamples < static_cast<double>(m))
        return Fail(m_t("the time responses hold " + std::to_string(p.samples) + " samples" +
                            (p.resampled ? " (" + FormatReal(outSamples) + " after resampling)" : std::string()) +
                            ", fewer than one frame of " + std::to_string(m) + " samples that the FRF line spacing " +
                            FormatReal(p.df) + " Hz needs",
                        "时间响应只有 " + std::to_string(p.samples) + " 个采样点" +
                            (p.resampled ? " (重采样后 " + FormatReal(outSamples) + " 个)" : std::string()) +
                            ", 少于频响函数谱线间隔 " + FormatReal(p.df) + " Hz 所需的一帧 " + std::to_string(m) +
                            " 个采样点"));
    return true;
}

bool Importer::Resample()
{
    Plan& p = m_plan;
    if (p.resampled) {
        // Interleaved doubles on both sides. With the single channel used below that is a plain
        // array, the layout of record.values.
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT64_I, SOXR_FLOAT64_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        // Rounded up, where PlanGrid rounds down: this one sizes the buffer and must not come out
        // too small.
        const std::optional<std::size_t> expected =
            SampleCount(std::ceil(static_cast<double>(p.samples) * p.fsOut / p.fs));
        if (!expected)
            return Fail(m_t("the time responses cannot be resampled from " + FormatReal(p.fs) + " Hz to " +
                                FormatReal(p.fsOut) + " Hz",
                            "时间响应不能从 " + FormatReal(p.fs) + " Hz 重采样为 " + FormatReal(p.fsOut) + " Hz"));
        // A few samples of room in case the resampler returns slightly more than the computed
        // length.
        const std::size_t capacity = *expected + 16;
        std::size_t produced = capacity;
        for (TimeRecord& t : p.times) {
            // The resampler works on memory, so samples left in their file are loaded now. The
            // resampled wave then takes their place.
            if (const std::string failure = t.Load(); !failure.empty())
                return Fail(failure);
            std::vector<double> out(capacity);
            std::size_t used = 0, done = 0;
            const soxr_error_t error = soxr_oneshot(p.fs, p.fsOut, 1, t.record.values.data(), t.record.values.size(),
                                                    &used, out.data(), out.size(), &done, &io, &quality, nullptr);
            // soxr returns null on success, else a text, which goes into the message.
            if (error)
                return Fail(m_t(t.source.Name(m_t) + ": resampling failed (" + error + ")",
                                t.source.Name(m_t) + ": 重采样失败 (" + error + ")"));
            out.resize(done);
            // The shortest output counts, so that all waves can be cut to one common length below.
            produced = std::min(produced, done);
            t.record.values = std::move(out);
        }
        Warn(m_t("the FRF line spacing " + FormatReal(p.df) + " Hz does not divide " + FormatReal(p.fs) +
                     " Hz into a power of two; the time responses are resampled from " + FormatReal(p.fs) + " Hz to " +
                     FormatReal(p.fsOut) + " Hz (" + std::to_string(p.frame) + " x " + FormatReal(p.df) + " Hz)",
                 "频响函数谱线间隔 " + FormatReal(p.df) + " Hz 不能把 " + FormatReal(p.fs) +
                     " Hz 分成 2 的幂; 时间响应从 " + FormatReal(p.fs) + " Hz 重采样为 " + FormatReal(p.fsOut) +
                     " Hz (" + std::to_string(p.frame) + " x " + FormatReal(p.df) + " Hz)"));
        p.samples = produced;
    }
    // The wave header counts whole blocks: of 100000 samples 195 blocks or 99840 are kept and 160
    // dropped.
    const std::size_t kept = p.samples / kBlock * kBlock;
    // A frame is itself a whole number of blocks, so rounding down to blocks cannot bring a long
    // enough wave below it. This catches a resampler that returned less than PlanGrid estimated.
    if (kept < p.frame)
        return Fail(m_t("the time responses hold " + std::to_string(p.samples) + " samples, fewer than one frame of " +
                            std::to_string(p.frame),
                        "时间响应只有 " + std::to_string(p.samples) + " 个采样点, 少于一帧 " + std::to_string(p.frame) +
                            " 个"));
    if (kept != p.samples)
        Warn(m_t("each time response is cut to whole blocks of 512 samples: " + std::to_string(p.samples - kept) +
                     " samples dropped at the end, " + std::to_string(kept) + " kept",
                 "每个时间响应截为 512 点的整块: 末尾舍去 " + std::to_string(p.samples - kept) + " 个采样点, 保留 " +
                     std::to_string(kept) + " 个"));
    // Runs in every case: it also evens out resampled waves of slightly different length, so each
    // holds exactly p.samples.
    for (TimeRecord& t : p.times)
        t.CutTo(kept);
    p.samples = kept;
    return true;
}

// Line k of the module's grid is frequency k df; point j of an FRF is at
// abscissaMin + j df. Lines outside the FRF hold its first or last value.
bool Importer::PlanBand()
{
    Plan& p = m_plan;
    const long long lastLine = static_cast<long long>(p.frame / 2);
    long long first = 0, last = lastLine;
    bool above = false;
    for (const FrfRecord& frf : p.frfs) {
        const double offset = frf.record.abscissaMin / p.df;
        const double whole = std::round(offset);
        // Written so that NaN fails too: only a line number in range goes on to the integers.
        if (!(std::abs(offset - whole) <= kLineOffsetTolerance) || !(std::abs(whole) <= kMaxLineOffset))
            return Fail(m_t(frf.source.Name(m_t) + ": the first frequency " + FormatReal(frf.record.abscissaMin) +
                                " Hz is not a multiple of the line spacing " + FormatReal(p.df) + " Hz",
                            frf.source.Name(m_t) + ": 起始频率 " + FormatReal(frf.record.abscissaMin) +
                                " Hz 不是谱线间隔 " + FormatReal(p.df) + " Hz 的整数倍"));
        const long long begin = static_cast<long long>(whole);
        const long long end = begin + static_cast<long long>(frf.record.Points()) - 1;
        if (end < 0 || begin > lastLine)
            return Fail(m_t(frf.source.Name(m_t) + ": the FRF lies outside 0 to " + FormatReal(p.fsOut / 2) + " Hz",
                            frf.source.Name(m_t) + ": 频响函数不在 0 到 " + FormatReal(p.fsOut / 2) + " Hz 之内"));
        // first and last shrink to the lines that every FRF covers. An FRF starting below 0 Hz
        // does not move first, which begins at 0.
        first = std::max(first, begin);
        last = std::min(last, end);
        above = above || end > lastLine;
    }
    // Each FRF can overlap the module's grid and still leave nothing common to all.
    if (first > last)
        return Fail(m_t("the FRFs have no frequency band in common", "频响函数没有共同的频带"));
    p.bandFirst = static_cast<double>(first) * p.df;
    p.bandLast = static_cast<double>(last) * p.df;
    if (first > 0 || last < lastLine)
        Warn(m_t("the FRFs cover " + FormatReal(p.bandFirst) + " to " + FormatReal(p.bandLast) +
                     " Hz only; below and above they hold their first and last values up to 0 and " +
                     FormatReal(p.fsOut / 2) + " Hz, and results outside that band carry no information",
                 "频响函数只覆盖 " + FormatReal(p.bandFirst) + " 到 " + FormatReal(p.bandLast) +
                     " Hz; 其下和其上保持首尾值直到 0 和 " + FormatReal(p.fsOut / 2) +
                     " Hz, 该频带以外的结果没有意义"));
    if (above)
        Warn(m_t("FRF lines above " + FormatReal(p.fsOut / 2) + " Hz are not used",
                 "高于 " + FormatReal(p.fsOut / 2) + " Hz 的频响函数谱线不使用"));
    return true;
}

std::vector<std::complex<double>> Importer::FrfLines(const uff::Record58& frf, const std::vector<double>& values) const
{
    // One value for each line of the module's grid, whatever the FRF covers.
    const std::size_t lines = m_plan.frame / 2 + 1;
    // The same rounding as in PlanBand, which has already made sure that the result is a line
    // number in range.
    const long long begin = static_cast<long long>(std::round(frf.abscissaMin / m_plan.df));
    const long long points = static_cast<long long>(frf.Points());
    std::vector<std::complex<double>> out(lines);
    for (std::size_t k = 0; k < lines; ++k) {
        const auto j = static_cast<std::size_t>(std::clamp(static_cast<long long>(k) - begin, 0LL, points - 1));
        // values comes in separately, because an FRF left in its file is loaded into the caller's
        // buffer and not into the record. A real FRF gets an imaginary part of 0.
        out[k] = frf.IsComplex() ? std::complex<double>(values[2 * j], values[2 * j + 1])
                                 : std::complex<double>(values[j], 0.0);
    }
    return out;
}

// Raw little-endian samples of the wave: doubles are written from the wave's
// own memory on little-endian machines, without a copy.
std::string SampleBytes(const std::vector<double>& wave, int sampleType)
{
    std::string bytes;
    if (sampleType == kSampleFloat64) {
        bytes.reserve(wave.size() * 8);
        for (const double value : wave) {
            const auto bits = std::bit_cast<std::uint64_t>(value);
            // Shifting takes the low byte first on any machine, so the file does not depend on the
            // host's byte order.
            for (int b = 0; b < 8; ++b)
                bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
        }
    } else {
        bytes.reserve(wave.size() * 4);
        for (const double value : wave) {
            // Narrowed to single precision first: 1.0 has the bits 3F800000 and is written as 00
            // 00 80 3F.
            const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<char>((bits >> (8 * b)) & 0xFF));
        }
    }
    return bytes;
}

bool AddSamples(DataFileSet& files, const fs::path& file, const std::vector<double>& wave, int sampleType)
{
    // Only doubles on a little-endian machine lie in memory as they lie in the file. Single
    // precision has to be narrowed first and so goes through SampleBytes.
    if (sampleType == kSampleFloat64 && std::endian::native == std::endian::little)
        return files.Add(file,
                         std::string_view(reinterpret_cast<const char*>(wave.data()), wave.size() * sizeof(double)));
    return files.Add(file, SampleBytes(wave, sampleType));
}

// Samples left in the universal file are copied from it as they are when
// they are little-endian numbers of the sample type's width; others are
// decoded (one wave at a time) and written.
bool AddSamples(DataFileSet& files, const fs::path& file, const TimeRecord& time, int sampleType,
                std::string& readError)
{
    const std::optional<uff::DataInFile>& data = time.record.dataInFile;
    if (!data)
        return AddSamples(files, file, time.record.values, sampleType);
    // Width and byte order must both fit; a big-endian record or one of the other width is decoded
    // below. The count in data is the one CutTo lowered, so the dropped tail is not copied.
    if (data->width == (sampleType == kSampleFloat64 ? 8 : 4) && !data->bigEndian)
        return files.AddCopy(file, time.source.file, data->offset, data->Bytes());
    std::vector<double> wave;
    readError = uff::ReadData(time.source.file, *data, wave);
    // A false result has two causes: readError is set when the source could not be read, else the
    // file set holds the error.
    return readError.empty() && AddSamples(files, file, wave, sampleType);
}

// Every data file of the project, in the set; empty on success, else a message.
std::string Importer::AddData(DataFileSet& files, const fs::path& dataDir) const
{
    const Plan& p = m_plan;
    // Exact, because Resample has left a whole number of blocks.
    const int blocks = static_cast<int>(p.samples / kBlock);
    std::string readError;
    for (std::size_t r = 0; r < p.times.size(); ++r) {
        const uff::Record58& record = p.times[r].record;
        // Single precision stays single, so the module loads the file's own values.
        const int type = record.ordinateType == 2 && !p.resampled ? kSampleFloat32 : kSampleFloat64;
        // Responses are numbered from 1 in the file names, in the order of the plan. OutputFiles
        // has to use the same numbers.
        const int number = static_cast<int>(r + 1);
        const bool added = AddSamples(files, dataDir / ResponseSampleName(m_o.testName, m_o.testNo, number), p.times[r],
                                      type, readError) &&
                           files.Add(dataDir / ResponseWaveHeaderName(m_o.testName, m_o.testNo, number),
                                     TspHeaderText(p.fsOut, type, blocks, WaveCalibration{},
                                                   UnitToken(record.ordinate.unitLabel), "R" + std::to_string(number)));
        // A read error comes first, since in that case the file set itself has nothing to report.
        if (!added)
            return readError.empty() ? files.Error() : readError;
    }
    // Kept outside the loops so that its memory is used again from one FRF to the next.
    std::vector<double> loaded; // the numbers of one FRF left in its file
    for (std::size_t path = 0; path < p.pathDofs.size(); ++path) {
        for (std::size_t r = 0; r < p.times.size(); ++r) {
            const int index = p.frfOf[path][r];
            // No file for a pair without an FRF; ProjectJson writes a 0 for it and OutputFiles
            // leaves it out, by the same test.
            if (index < 0)
                continue;
            const FrfRecord& entry = p.frfs[static_cast<std::size_t>(index)];
            const uff::Record58& frf = entry.record;
            // Records already in memory are used from there; the others are read again for each
            // pair that uses them, so only one is held at a time.
            if (frf.dataInFile)
                if (std::string error = uff::ReadData(entry.source.file, *frf.dataInFile, loaded); !error.empty())
                    return error;
            if (!files.Add(dataDir /
                               FrfName(m_o.testName, m_o.testNo, static_cast<int>(r + 1), static_cast<int>(path + 1)),
                           FrfFileText(p.fsOut, FrfLines(frf, frf.dataInFile ? loaded : frf.values),
                                       UnitToken(frf.denominator.unitLabel), UnitToken(frf.ordinate.unitLabel))))
                return files.Error();
        }
    }
    return {};
}

std::string DofList(const std::vector<Dof>& dofs)
{
    // The DOFs (1, 3) and (2, -3) give [[1, 3], [2, -3]].
    std::string text = "[";
    for (std::size_t i = 0; i < dofs.size(); ++i)
        text += (i ? ", [" : "[") + std::to_string(dofs[i].first) + ", " + std::to_string(dofs[i].second) + "]";
    return text + "]";
}

std::string Importer::ProjectJson() const
{
    const Plan& p = m_plan;
    // One row per path and one column per response, the order of frfOf: 1 where an FRF file is
    // written, 0 where there is none.
    std::string flags = "[";
    for (std::size_t path = 0; path < p.pathDofs.size(); ++path) {
        flags += path ? ",\n    [" : "\n    [";
        for (std::size_t r = 0; r < p.responseDofs.size(); ++r)
            flags += (r ? ", " : "") + std::string(p.frfOf[path][r] >= 0 ? "1" : "0");
        flags += "]";
    }
    flags += "\n  ]";
    using namespace ProjectKey;
    // The data path is relative to the project file, so the folder can be moved as a whole. The
    // project's language is an option apart from the language of the messages.
    return "{" + JsonMember(kDataPath, "\"data\"") + "," + JsonMember(kTestName, JsonQuote(m_o.testName)) + "," +
           JsonMember(kTestNo, JsonQuote(m_o.testNo)) + "," +
           JsonMember(kLanguage, m_o.englishProject ? "\"english\"" : "\"chinese\"") + "," +
           JsonMember(kPaths, JsonNameList(p.pathNames)) + "," + JsonMember(kResponses, JsonNameList(p.responseNames)) +
           "," + JsonMember(kFrfAvailable, flags) + "," + JsonMember(kResponseDofs, DofList(p.responseDofs)) + "," +
           JsonMember(kPathDofs, DofList(p.pathDofs)) + "," +
           JsonMember(kFrfBandHz, "[" + FormatReal(p.bandFirst) + ", " + FormatReal(p.bandLast) + "]") + "\n}\n";
}

// The names of the files the import writes, project.json first.
std::vector<fs::path> Importer::OutputFiles() const
{
    // Must name exactly what AddData and WriteProject write: CheckOutputFolder looks at these
    // names only, so a file missing here would be replaced without a question.
    const Plan& p = m_plan;
    const fs::path outDir(m_o.outDir);
    const fs::path dataDir = outDir / "data";
    std::vector<fs::path> files = {outDir / "project.json"};
    for (std::size_t r = 0; r < p.times.size(); ++r) {
        files.push_back(dataDir / ResponseSampleName(m_o.testName, m_o.testNo, static_cast<int>(r + 1)));
        files.push_back(dataDir / ResponseWaveHeaderName(m_o.testName, m_o.testNo, static_cast<int>(r + 1)));
    }
    for (std::size_t path = 0; path < p.pathDofs.size(); ++path)
        for (std::size_t r = 0; r < p.times.size(); ++r)
            if (p.frfOf[path][r] >= 0)
                files.push_back(dataDir /
                                FrfName(m_o.testName, m_o.testNo, static_cast<int>(r + 1), static_cast<int>(path + 1)));
    return files;
}

// What is in the folder was not made by this import: it is replaced only when asked.
bool Importer::CheckOutputFolder()
{
    if (m_o.replace)
        return true;
    for (const fs::path& file : OutputFiles()) {
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is gone still counts as an
        // existing entry.
        if (!fs::exists(fs::symlink_status(file, error)))
            continue;
        const std::string folder = m_o.outDir;
        // The message names the file relative to the project folder, such as data/ and the file's
        // name.
        const std::string name = fs::relative(file, folder, error).string();
        return Fail(m_t("the folder " + folder + " already holds " + name +
                            "; the import replaces existing files only when asked to (--replace), so nothing "
                            "was written",
                        "目录 " + folder + " 中已有 " + name +
                            "; 导入只在要求时 (--replace) 替换已有文件, 因此未写入任何文件"));
    }
    return true;
}

// The folders on the way to a folder that do not exist yet, made; removed
// again (those still empty, deepest first) unless kept: a failed import
// leaves no folder it made.
class MadeFolders {
public:
    explicit MadeFolders(const fs::path& folder)
    {
        std::error_code error;
        // The missing folders are noted before any is made, since afterwards they could not be
        // told from older ones. With only a present, a/b/data notes a/b/data and then a/b. The
        // walk ends at an existing folder, an empty path or the root.
        for (fs::path f = folder; !f.empty() && !fs::exists(fs::symlink_status(f, error)); f = f.parent_path()) {
            m_made.push_back(f);
            if (f == f.parent_path())
                break;
        }
        // The error is kept for the caller to ask for, as a constructor cannot return it.
        fs::create_directories(folder, m_error);
    }
    ~MadeFolders()
    {
        if (m_kept)
            return;
        std::error_code error;
        // Deepest first, so that a parent is already empty when its turn comes. A folder that
        // holds something else stays, and the error is ignored because the import has failed
        // anyway.
        for (const fs::path& f : m_made)
            fs::remove(f, error); // only an empty folder goes
    }
    // A copy would remove the folders a second time, or after the original was told to keep them.
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

    const std::error_code& Error() const { return m_error; }
    void Keep() { m_kept = true; }

private:
    std::vector<fs::path> m_made; // deepest first
    std::error_code m_error;
    bool m_kept = false;
};

// The data files first, then project.json, all renamed into place together
// once all are written: a failure leaves the folder as it was.
bool Importer::WriteProject()
{
    const fs::path outDir(m_o.outDir);
    const fs::path dataDir = outDir / "data";
    // Declared before the file set, so it is destroyed after it: the set is gone by the time the
    // folders are removed.
    MadeFolders folders(dataDir);
    if (folders.Error())
        return Fail(m_t("cannot create the folder " + dataDir.string() + ": " + folders.Error().message(),
                        "无法创建目录 " + dataDir.string() + ": " + folders.Error().message()));
    DataFileSet files(m_t.english);
    if (std::string failure = AddData(files, dataDir); !failure.empty())
        return Fail(failure);
    // project.json goes in after the data it refers to, and nothing is in place before Commit
    // succeeds.
    if (!files.Add(outDir / "project.json", ProjectJson()) || !files.Commit())
        return Fail(files.Error());
    // Only now do the new folders outlive this function; each return above leaves them to be
    // removed.
    folders.Keep();
    return true;
}

std::string Importer::Summary() const
{
    const Plan& p = m_plan;
    std::size_t pairs = 0;
    // Counts pairs, not records: an FRF shared by two responses at one DOF counts twice, as it is
    // also written twice.
    for (const auto& row : p.frfOf)
        pairs += static_cast<std::size_t>(std::count_if(row.begin(), row.end(), [](int i) { return i >= 0; }));
    // A frame of 8192 samples has 4097 lines, 0 Hz and half the sampling frequency included.
    const std::string lines = std::to_string(p.frame / 2 + 1);
    std::string text = m_t("Project " + (fs::path(m_o.outDir) / "project.json").string() + "\n",
                           "项目 " + (fs::path(m_o.outDir) / "project.json").string() + "\n");
    text += m_t("  responses: " + std::to_string(p.responseNames.size()) +
                    ", paths: " + std::to_string(p.pathNames.size()) + ", FRF pairs: " + std::to_string(pairs) + "\n",
                "  响应点: " + std::to_string(p.responseNames.size()) +
                    ", 路径: " + std::to_string(p.pathNames.size()) + ", 频响函数对: " + std::to_string(pairs) + "\n");
    text += m_t("  sampling frequency: " + FormatReal(p.fsOut) + " Hz, frame length: " + std::to_string(p.frame) +
                    " samples, line spacing: " + FormatReal(p.fsOut / static_cast<double>(p.frame)) + " Hz (" + lines +
                    " lines), " + std::to_string(p.samples) + " samples per response\n",
                "  采样频率: " + FormatReal(p.fsOut) + " Hz, 帧长: " + std::to_string(p.frame) +
                    " 点, 谱线间隔: " + FormatReal(p.fsOut / static_cast<double>(p.frame)) + " Hz (" + lines +
                    " 条谱线), 每个响应 " + std::to_string(p.samples) + " 个采样点\n");
    for (std::size_t r = 0; r < p.responseNames.size(); ++r)
        text += m_t("  response ", "  响应点 ") + std::to_string(r + 1) + ": " + p.responseNames[r] + " (" +
                DofText(p.responseDofs[r]) + ")\n";
    for (std::size_t i = 0; i < p.pathNames.size(); ++i)
        text += m_t("  path ", "  路径 ") + std::to_string(i + 1) + ": " + p.pathNames[i] + " (" +
                DofText(p.pathDofs[i]) + ")\n";
    return text + Notes();
}

// What was left out (the first kSkippedShown, then how many more) and every
// warning, one a line.
std::string Importer::Notes() const
{
    std::string text;
    // With 25 items left out, 20 are named and one more line counts the other 5. Warnings are
    // listed in full.
    for (std::size_t i = 0; i < std::min(m_skipped.size(), kSkippedShown); ++i)
        text += m_t("  skipped: ", "  跳过: ") + m_skipped[i] + "\n";
    if (m_skipped.size() > kSkippedShown) {
        const std::string more = std::to_string(m_skipped.size() - kSkippedShown);
        text += m_t("  skipped: " + more + " more, not listed\n", "  跳过: 另有 " + more + " 项, 未列出\n");
    }
    for (const std::string& warning : m_warnings)
        text += m_t("  warning: ", "  警告: ") + warning + "\n";
    return text;
}

// One step of the import; false when it failed, also by an exception (out
// of memory or a failing file system call).
template <typename Step>
bool Importer::Guarded(Step step)
{
    // Turns exceptions into an ordinary failure with a message, so callers have only the boolean
    // to look at. Anything not derived from std::exception still passes through.
    try {
        return step();
    } catch (const std::exception& e) {
        return Fail(m_t("import failed: ", "导入失败: ") + e.what());
    }
}

bool Importer::PlanProject(bool needFolder)
{
    return Guarded([&] {
        // The order is fixed, since each step uses the results before it: the FRFs are matched to
        // the response DOFs, the grid needs both fs and df, and the band needs the frame length
        // and fsOut. The first failure stops the chain.
        return CheckOptions(needFolder) && ReadFiles() && PlanResponses() && PlanFrfs() && PlanGrid() && PlanBand();
    });
}

bool Importer::PrepareData()
{
    // The check comes first because a resampler would spread one NaN over its neighbours, and its
    // place in the file could no longer be named.
    return Guarded([&] { return CheckFinite() && Resample(); });
}

bool Importer::Write(const std::string& outDir, bool replace)
{
    // Stored before anything else, because the folder check, the writing and the summary all read
    // the folder from m_o.
    m_o.outDir = outDir;
    m_o.replace = replace;
    return Guarded([&] {
        // Needed here as well: a plan made without a folder has not been through this test.
        if (m_o.outDir.empty())
            return Fail(m_t("no project folder given", "没有给出项目目录"));
        // The check is repeated right before writing, since files may have appeared in the folder
        // after an earlier look at it.
        return CheckOutputFolder() && WriteProject();
    });
}

// The result of the steps run so far (ok: the project is written): after a
// failure why, with what was left out and the warnings after it (as the
// summary gives them).
UffImportResult Importer::Result(bool ok) const
{
    UffImportResult result;
    result.ok = ok;
    result.warnings = m_warnings;
    result.skipped = m_skipped;
    // ok is also false after planning alone. m_error is then empty and so is the result's error,
    // while warnings and skipped items are already filled in.
    if (!ok) {
        const std::string notes = Notes();
        // Notes ends each line with a newline; the last one is dropped so that the message ends
        // without it.
        if (!m_error.empty())
            result.error = m_error + (notes.empty() ? "" : "\n" + notes.substr(0, notes.size() - 1));
        return result;
    }
    result.summary = Summary();
    result.projectFile = (fs::path(m_o.outDir) / "project.json").string();
    return result;
}

} // namespace

UffImportResult ImportUffProject(const UffImportOptions& options)
{
    Importer importer(options);
    // The folder is checked before the data is read through and resampled.
    const bool ok = importer.PlanProject(true) && importer.Guarded([&] { return importer.CheckOutputFolder(); }) &&
                    importer.PrepareData() && importer.Write(options.outDir, options.replace);
    return importer.Result(ok);
}

// Keeps the importer between planning and writing, behind a pointer, so the class that owns it
// needs no knowledge of Importer.
struct UffImport::State {
    explicit State(const UffImportOptions& options) : importer(options) {}
    Importer importer;
    bool planned = false;
    UffImportResult result;
};

UffImport::UffImport(const UffImportOptions& options) : m_state(std::make_unique<State>(options)) {}

// Defaulted here and not where the class is declared, because the unique_ptr can delete State only
// where its definition is known.
UffImport::~UffImport() = default;

bool UffImport::Plan()
{
    Importer& importer = m_state->importer;
    // Both steps together, so a true answer means that the data has been read and checked too and
    // only the writing is left.
    m_state->planned = importer.PlanProject(false) && importer.PrepareData();
    // false even after a good plan, because no project is written yet; the warnings can be shown
    // before a folder is chosen.
    m_state->result = importer.Result(false);
    return m_state->planned;
}

bool UffImport::Write(const std::string& outDir, bool replace)
{
    // Without a good plan nothing is attempted, and the result of the last step stays as it is.
    if (!m_state->planned)
        return false;
    // The inner Write runs first and its answer decides which kind of result is built. The plan is
    // still there afterwards, so another folder can be tried.
    m_state->result = m_state->importer.Result(m_state->importer.Write(outDir, replace));
    return m_state->result.ok;
}

// A reference into the state: the next Plan or Write overwrites what it shows, and it ends with
// the object.
const UffImportResult& UffImport::Result() const { return m_state->result; }
