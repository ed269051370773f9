// Inputs that are short, absurd, not finite or no regular file: each is
// refused with a message naming it, listed in the view's inputs left out,
// and the other inputs still load. Nothing waits on a FIFO, and a header's
// counts cost no memory before the file behind them is seen to hold them.
#include "LoaderFixture.h"

#include "resources/resource.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kFrfLines = 513; // the FRF header 2560,0,-1,0

// A change to one file of the standard project.
struct FileChange {
    enum Kind { kWrite, kRemove, kCut, kFifo, kFolder } kind;
    std::string name;       // in the data folder
    std::string bytes = {}; // kWrite: the new contents
    long long cut = 0;      // kCut: bytes taken off the end
};

FileChange Write(std::string name, std::string bytes)
{
    return {FileChange::kWrite, std::move(name), std::move(bytes)};
}
FileChange Remove(std::string name) { return {FileChange::kRemove, std::move(name)}; }
FileChange Cut(std::string name, long long bytes) { return {FileChange::kCut, std::move(name), {}, bytes}; }
FileChange Fifo(std::string name) { return {FileChange::kFifo, std::move(name)}; }
FileChange Folder(std::string name) { return {FileChange::kFolder, std::move(name)}; }

// 2048 float samples (type 4), zero but sample `index`.
std::string FloatSamples(int index, float value)
{
    std::string raw(512 * 4 * sizeof(float), '\0');
    std::memcpy(raw.data() + static_cast<size_t>(index) * sizeof(float), &value, sizeof value);
    return raw;
}
const std::string kFloatHeader = "5120,4,4,0,0,1,0,1,\"Pa\" R1\n";

// The standard FRF file (n, q) with value `index` of its blocks written as text.
std::string FrfWith(int n, int q, int index, const std::string& text)
{
    std::string frf = FrfText(n, q, "2560,0,-1,0", kFrfLines);
    size_t at = frf.find('\n');
    for (int i = 0; i < index; ++i)
        at = frf.find('\n', at + 1);
    const size_t endOfValue = frf.find('\n', at + 1);
    return frf.replace(at + 1, endOfValue - at - 1, text);
}

// The standard FRF file (n, q) under another header.
std::string FrfUnder(int n, int q, const std::string& header) { return FrfText(n, q, header, kFrfLines); }

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct BadInputCase {
    const char* name;
    std::vector<FileChange> changes;
    // Texts in which {NAME} stands for the file NAME of the data folder.
    std::vector<std::string> messages;
    std::vector<std::string> leftOut; // the lines of left_out_inputs
    struct {
        int wave = -1;                      // a response entry whose wave still loads
        int frfPath = -1, frfResponse = -1; // a pair whose FRF still loads
    } loads;
    struct {
        bool english = true;
        int responseCount = 2;
        int unflaggedPath = -1, unflaggedResponse = -1; // a pair the project marks unavailable
    } project = {};
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

const std::string kNotRegular = "That name is not a regular file (it is a folder, a device or a pipe).";
const std::string kNotRegularLine = ": the name is not a regular file (it is a folder, a device or a pipe)";

const BadInputCase kBadInputs[] = {
    {"ValidProject", {}, {}, {}, {1, 2, 1}},
    {"UnavailableFrfIsNotLeftOut", {Remove("Road07#2_3.frf")}, {}, {}, {1, 0, 1}, {true, 2, 2, 1}},
    {"SampleFileOneByteShort",
     {Cut("Road07#R2.sts", 1)},
     {"CreateFileMapping Error!\nThe sample file {Road07#R2.sts} holds 4095 bytes; its header needs 4096."},
     {"{Road07#R2.sts}: the file is shorter than its header says"},
     {0, 1, 1}},
    {"EmptySampleFile",
     {Write("Road07#R1.sts", "")},
     {"CreateFileMapping Error!\nThe sample file {Road07#R1.sts} holds 0 bytes; its header needs 4096."},
     {"{Road07#R1.sts}: the file is shorter than its header says",
      "{Road07#R2.sts}: not read: loading stopped at {Road07#R1.sts}"},
     {-1, 0, 0}},
    {"EmptySampleFileInChinese",
     {Write("Road07#R1.sts", "")},
     {"CreateFileMapping Error!\n样本文件 {Road07#R1.sts} 有 0 字节; 其文件头需要 4096 字节。"},
     {"{Road07#R1.sts}: 文件比其文件头所说的短", "{Road07#R2.sts}: 未读取: 调入止于 {Road07#R1.sts}"},
     {-1, 0, 0},
     {false}},
    {"BlockCountBeyondTheSamples",
     {Write("Road07#R1.tsp", "5120,2,1048576,0,0,1,0,0.05,\"m/s^2\" R1\n")},
     {"CreateFileMapping Error!\nThe sample file {Road07#R1.sts} holds 4096 bytes; its header needs 1073741824."},
     {"{Road07#R1.sts}: the file is shorter than its header says",
      "{Road07#R2.sts}: not read: loading stopped at {Road07#R1.sts}"},
     {-1, 2, 1}},
    {"LaterBlockCountBeyondTheSamples",
     {Write("Road07#R2.tsp", "5120,2,1048576,0,0,1,0,0.05,\"Pa\" R1\n")},
     {"Wave header {Road07#R2.tsp}: block count 1048576 differs from 4 of the first response; the response is not "
      "loaded"},
     {"{Road07#R2.tsp}: block count 1048576 differs from 4 of the first response"},
     {0, 2, 1}},
    {"SamplingFrequencyBeyondRange",
     {Write("Road07#R2.tsp", "1e-306,2,4,0,0,1,0,0.05,\"Pa\" R1\n")},
     {"Wave header {Road07#R2.tsp}: sampling frequency 1e-306 Hz is beyond the range the program can work with; "
      "the response is not loaded"},
     {"{Road07#R2.tsp}: the sampling frequency 1e-306 Hz is not usable"},
     {0, 2, 1}},
    {"UpperFrequencyHuge",
     {Write("Road07#1_1.frf", FrfUnder(1, 1, "1e308,0,-1,0"))},
     {"FRF file {Road07#1_1.frf}: upper frequency 1e+308 Hz is beyond the range the program can work with; the FRF "
      "is not loaded"},
     {"{Road07#1_1.frf}: the upper frequency 1e+308 Hz is not usable"},
     {0, 1, 0}},
    {"UpperFrequencyZero",
     {Write("Road07#1_1.frf", FrfUnder(1, 1, "0,0,-1,0"))},
     {"FRF file {Road07#1_1.frf}: the frequency range is not usable; the FRF is not loaded"},
     {"{Road07#1_1.frf}: the upper frequency 0 Hz is not usable"},
     {0, 1, 0}},
    {"UpperFrequencyNegative",
     {Write("Road07#1_1.frf", FrfUnder(1, 1, "-1,0,-1,0"))},
     {"FRF file {Road07#1_1.frf}: the frequency range is not usable; the FRF is not loaded"},
     {"{Road07#1_1.frf}: the upper frequency -1 Hz is not usable"},
     {0, 1, 0}},
    {"UpperFrequencyNotANumber",
     {Write("Road07#1_1.frf", FrfUnder(1, 1, "nan,0,-1,0"))},
     {"FRF file {Road07#1_1.frf}: the frequency range is not usable; the FRF is not loaded"},
     {"{Road07#1_1.frf}: the upper frequency nan Hz is not usable"},
     {0, 1, 0}},
    {"LaterUpperFrequencyHuge",
     {Write("Road07#2_3.frf", FrfUnder(2, 3, "1e308,0,-1,0"))},
     {"FRF file {Road07#2_3.frf}: upper frequency 1e+308 Hz is beyond the range the program can work with; the FRF "
      "is not loaded"},
     {"{Road07#2_3.frf}: the upper frequency 1e+308 Hz is not usable"},
     {1, 1, 1}},
    {"LinesBeyondTheFile",
     {Write("Road07#1_1.frf", "2560,0,-4194303,0\n1 2 3\n")},
     {"FRF file {Road07#1_1.frf} holds 24 bytes, too few for the 2147483137 lines its header declares, and the "
      "response waves are too short for them; the FRF is not loaded"},
     {"{Road07#1_1.frf}: the file is shorter than its header says"},
     {0, 1, 0}},
    {"SampleNotANumber",
     {Write("Road07#R1.tsp", kFloatHeader), Write("Road07#R1.sts", FloatSamples(100, kNan))},
     {"The sample file {Road07#R1.sts} holds values that are not finite numbers; the response is not loaded"},
     {"{Road07#R1.sts}: sample 100 (counted from 0) is not a finite number"},
     {1, 0, 0}},
    {"SampleInfinite",
     {Write("Road07#R2.tsp", kFloatHeader), Write("Road07#R2.sts", FloatSamples(2047, -kInf))},
     {"The sample file {Road07#R2.sts} holds values that are not finite numbers; the response is not loaded"},
     {"{Road07#R2.sts}: sample 2047 (counted from 0) is not a finite number"},
     {0, 0, 1}},
    {"FrfValueNotANumber",
     {Write("Road07#2_1.frf", FrfWith(2, 1, 3, "nan"))},
     {"FRF file {Road07#2_1.frf} holds values that are not finite numbers; the FRF is not loaded"},
     {"{Road07#2_1.frf}: line 5 holds a value that is not a finite number"},
     {1, 1, 1}},
    {"FrfValueInfinite",
     {Write("Road07#1_3.frf", FrfWith(1, 3, kFrfLines + 10, "-inf"))},
     {"FRF file {Road07#1_3.frf} holds values that are not finite numbers; the FRF is not loaded"},
     {"{Road07#1_3.frf}: line 525 holds a value that is not a finite number"},
     {0, 1, 0}},
    {"FrfShortOfValues",
     {Write("Road07#2_2.frf", "2560,0,-1,0\n1 2 3\n")},
     {},
     {"{Road07#2_2.frf}: the file is shorter than its header says"},
     {1, 0, 1}},
    {"FrfMissing",
     {Remove("Road07#1_3.frf")},
     {"Can't find file {Road07#1_3.frf}\nThere is no file of that name."},
     {"{Road07#1_3.frf}: there is no file of that name"},
     {0, 1, 0}},
    {"HeaderIsAFifo",
     {Fifo("Road07#R2.tsp")},
     {"Can't find file {Road07#R2.tsp}\n" + kNotRegular},
     {"{Road07#R2.tsp}" + kNotRegularLine},
     {0, 2, 1}},
    {"HeaderIsAFolder",
     {Folder("Road07#R1.tsp")},
     // No wave gave a sampling frequency; the files' messages come once the load is done.
     {"Response wave sampling frequency is not in accordance with FRF",
      "Can't find file {Road07#R1.tsp}\n" + kNotRegular},
     {"{Road07#R1.tsp}" + kNotRegularLine, "{Road07#R2.sts}: not read: loading stopped at {Road07#R1.tsp}"},
     {-1, 0, 1}},
    {"SampleFileIsAFifo", {Fifo("Road07#R2.sts")}, {}, {"{Road07#R2.sts}" + kNotRegularLine}, {0, 2, 0}},
    {"SampleFileIsAFolder",
     {Folder("Road07#R1.sts")},
     {},
     {"{Road07#R1.sts}" + kNotRegularLine, "{Road07#R2.sts}: not listed: the response list stops at {Road07#R1.sts}"},
     {-1}},
    {"FrfIsAFifo",
     {Fifo("Road07#2_2.frf")},
     {"Can't find file {Road07#2_2.frf}\n" + kNotRegular},
     {"{Road07#2_2.frf}" + kNotRegularLine},
     {1, 2, 1}},
    {"FrfIsAFolder",
     {Folder("Road07#1_2.frf")},
     {"Can't find file {Road07#1_2.frf}\n" + kNotRegular},
     {"{Road07#1_2.frf}" + kNotRegularLine},
     {0, 0, 0}},
    {"ResponsesBeyondTheList",
     {Write("Road07#R4.sts", std::string(4096, '\0'))},
     {},
     {"{Road07#R3.sts}: there is no file of that name",
      "{Road07#R4.sts}: not listed: the response list stops at {Road07#R3.sts}"},
     {1, 2, 1},
     {true, 4}},
};

class BadInputTest : public LoaderTest, public ::testing::WithParamInterface<BadInputCase> {
protected:
    // {NAME} becomes the path of NAME in the data folder.
    std::string Expand(std::string text) const
    {
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
            const size_t close = text.find('}', open);
            const std::string path = DataFile(text.substr(open + 1, close - open - 1));
            text.replace(open, close - open + 1, path);
            open += path.size();
        }
        return text;
    }

    void Apply(const FileChange& change) const
    {
        const std::filesystem::path path = m_dataDir / change.name;
        switch (change.kind) {
        case FileChange::kWrite: WriteFile(change.name, change.bytes); break;
        case FileChange::kRemove: std::filesystem::remove(path); break;
        case FileChange::kCut: std::filesystem::resize_file(path, std::filesystem::file_size(path) - change.cut); break;
        case FileChange::kFifo:
            std::filesystem::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case FileChange::kFolder:
            std::filesystem::remove(path);
            std::filesystem::create_directory(path);
            break;
        }
    }
};

TEST_P(BadInputTest, IsRefusedNamedAndListedWhileTheRestLoads)
{
    const BadInputCase& c = GetParam();
    m_pApp->m_bEnglish = c.project.english;
    m_pApp->m_nResponseCount = c.project.responseCount;
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4, "Pa"));
    FlagAll(3, c.project.responseCount);
    for (int n = 1; n <= 2; ++n)
        for (int q = 1; q <= 3; ++q)
            WriteFrf(n, q, "2560,0,-1,0", kFrfLines);
    if (c.project.unflaggedPath >= 0)
        m_pApp->m_bFrfFlag[c.project.unflaggedPath][c.project.unflaggedResponse] = 0;
    for (const FileChange& change : c.changes)
        Apply(change);

    const OpenedDocument opened = OpenDocument();
    ASSERT_TRUE(opened.view);
    std::vector<std::string> messages;
    for (const std::string& message : c.messages)
        messages.push_back(Expand(message));
    EXPECT_EQ(m_messages, messages);
    std::string leftOut;
    for (const std::string& line : c.leftOut)
        leftOut += (leftOut.empty() ? "" : "\n") + Expand(line);
    EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs").str(), leftOut);

    if (c.loads.wave >= 0)
        ExpectWave(opened.view, c.loads.wave, c.loads.wave + 1);
    if (c.loads.frfPath >= 0) {
        ASSERT_EQ(opened.view->Model().m_nLines, kFrfLines);
        const double* re = opened.view->Model().m_pppFrfRe[c.loads.frfPath][c.loads.frfResponse];
        const double* im = opened.view->Model().m_pppFrfIm[c.loads.frfPath][c.loads.frfResponse];
        EXPECT_EQ(re[7], FrfRe(c.loads.frfResponse + 1, c.loads.frfPath + 1, 7));
        EXPECT_EQ(im[kFrfLines - 1], FrfIm(c.loads.frfResponse + 1, c.loads.frfPath + 1, kFrfLines - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A sample file that became a FIFO after the panel listed it: the loader
// does not wait on it, says so, and goes on with the next response.
TEST_F(LoaderTest, SampleFileTurnedFifoAfterTheListIsToldAndLeftOut)
{
    const OpenedDocument opened = OpenStandard();
    ASSERT_TRUE(opened.view);
    std::filesystem::remove(m_dataDir / "Road07#R1.sts");
    ASSERT_EQ(mkfifo((m_dataDir / "Road07#R1.sts").c_str(), 0600), 0);
    m_messages.clear();
    opened.view->LoadResponseWaves();
    const std::string path = DataFile("Road07#R1.sts");
    EXPECT_TRUE(m_messages.empty()) << "the loader gathers its file messages for the end of the document load";
    EXPECT_EQ(opened.view->Model().m_inputs.waveFileMessages,
              std::vector<std::string>{"Can't find file " + path + "\n" + kNotRegular});
    EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs").str(), path + kNotRegularLine);
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[0], 2048));
    ExpectWave(opened.view, 1, 2);
}

// Arrays that cannot be had leave out every input that was to go into them.
TEST_F(LoaderTest, InputsWithoutMemoryAreLeftOut)
{
    SetRowAllocationFailureForTest(2); // the second row of the wave array
    OpenedDocument opened = OpenStandard();
    SetRowAllocationFailureForTest(0);
    ASSERT_TRUE(opened.view);
    const auto notRead = [&](const std::string& name) {
        return DataFile(name) + ": not read: there was not enough memory";
    };
    EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs").str(),
              notRead("Road07#R1.sts") + "\n" + notRead("Road07#R2.sts"));

    opened.frame->DestroyWindow();
    SetRowAllocationFailureForTest(3); // the first FRF or result row, after the two wave rows
    opened = OpenDocument();
    SetRowAllocationFailureForTest(0);
    ASSERT_TRUE(opened.view);
    std::string frfs;
    for (int n = 1; n <= 2; ++n)
        for (int q = 1; q <= 3; ++q)
            frfs +=
                (frfs.empty() ? "" : "\n") + notRead("Road07#" + std::to_string(n) + "_" + std::to_string(q) + ".frf");
    EXPECT_EQ(opened.view->GetScriptValue("left_out_inputs").str(), frfs);
}

// ---- memory --------------------------------------------------------------------------

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// While it lives the process may map at most `headroom` bytes more than it
// has mapped now: should a header's count be believed again, the rows it
// sizes fail at once instead of taking the machine's memory. The address
// sanitizer maps its shadow beyond any such limit, so it goes without.
class AddressSpaceHeadroom {
public:
    explicit AddressSpaceHeadroom(unsigned long long headroom)
    {
#if !defined(__SANITIZE_ADDRESS__)
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        getrlimit(RLIMIT_AS, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
        m_set = setrlimit(RLIMIT_AS, &limit) == 0;
#else
        (void)headroom;
#endif
    }
    ~AddressSpaceHeadroom()
    {
        if (m_set)
            setrlimit(RLIMIT_AS, &m_old);
    }
    AddressSpaceHeadroom(const AddressSpaceHeadroom&) = delete;
    AddressSpaceHeadroom& operator=(const AddressSpaceHeadroom&) = delete;

private:
    rlimit m_old{};
    bool m_set = false;
};

// The header of response 1 declares a million blocks (a gigabyte of int16
// samples, 4 GB of rows per response) over a sample file of 4 blocks: the
// rows are sized by response 2, whose samples are there, and the peak memory
// of the load stays near the files' size.
TEST_F(LoaderTest, BlockCountOfAMemoryBombCostsNoMemory)
{
    WriteWave(1, Header(5120, 4));
    WriteWave(2, Header(5120, 4, "Pa"));
    OpenDocument().frame->DestroyWindow(); // what the first window costs is not the loader's
    m_messages.clear();
    WriteFile("Road07#R1.tsp", "5120,2,1048576,0,0,1,0,0.05,\"m/s^2\" R1\n");
    const long before = PeakResidentKilobytes();
    OpenedDocument opened;
    {
        const AddressSpaceHeadroom limit(4ULL << 30);
        opened = OpenDocument();
    }
    ASSERT_TRUE(opened.view);
    EXPECT_LT(PeakResidentKilobytes() - before, 64 * 1024) << "kilobytes of peak memory the load added";
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "CreateFileMapping Error!\nThe sample file " + DataFile("Road07#R1.sts") +
                                 " holds 4096 bytes; its header needs 1073741824.");
    EXPECT_EQ(opened.view->Model().m_nSamples, 2048);
    EXPECT_EQ(LiveRowCountForTest(), m_baseRows + 2);
    ASSERT_TRUE(opened.view->Model().m_ppWave);
    EXPECT_TRUE(RowIsZero(opened.view->Model().m_ppWave[1], 2048)) << "loading stopped at response 1";
}

// ---- computing without waves -----------------------------------------------------------

// Every response left out: the rows exist (response 2's header sized them)
// but hold no wave, so the computation is refused rather than run on zeros,
// and is not counted as completed.
TEST_F(LoaderTest, ComputationWithNoWaveLoadedIsRefused)
{
    for (const bool english : {true, false}) {
        m_pApp->m_bEnglish = english;
        WriteWave(1, Header(5120, 4));
        WriteWave(2, Header(5120, 4, "Pa"));
        WriteFile("Road07#R1.sts", "");
        FlagAll(3, 2);
        for (int n = 1; n <= 2; ++n)
            for (int q = 1; q <= 3; ++q)
                WriteFrf(n, q, "2560,0,-1,0", kFrfLines);
        const OpenedDocument opened = OpenDocument();
        ASSERT_TRUE(opened.view);
        ASSERT_TRUE(opened.view->Model().m_ppWave && opened.view->Model().m_ppResponsePower);
        m_messages.clear();
        Notify(opened.form, IDC_COMPUTE, BN_CLICKED);
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0],
                  english ? "No response wave is loaded: nothing can be computed." : "没有装入响应波形, 无法计算。");
        EXPECT_EQ(opened.view->Model().m_bComputed, 0);
        EXPECT_EQ(opened.view->GetScriptValue("completed_computations"), "0");
        opened.frame->DestroyWindow();
    }
}

} // namespace
