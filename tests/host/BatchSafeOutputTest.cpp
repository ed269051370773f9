// The batch runner's pictures and printed page are written whole or not at
// all: on a full disk the run fails naming the file and the old file stays;
// a link or FIFO planted where one goes is replaced, never written through.
#include "../support/FaultInjection.h"
#include "../support/PlantedTarget.h"
#include "KovuProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Runs the built program in batch mode with its output options pointed at files planted
// beforehand, then judges the exit code, the error text and what became of each target. Plant
// makes the targets and Batch pairs them with the outputs by index, so both need the same list in
// the same order. One suite runs each output alone under a file size limit; the other sends all
// outputs through a single run, once per kind of planted file.
struct BatchOutput {
    const char* option;
    const char* fileName;
};

// The inversion-quality page needs a computation: every run computes first.
const BatchOutput kBatchOutputs[] = {
    {"--screenshot", "shot.png"},
    {"--copy-bitmap", "copy.png"},
    {"--print", "page.pdf"},
    {"--save-diagnostics", "quality.png"},
};

// GoogleTest finds this by argument-dependent lookup and names the option in its messages instead
// of dumping the struct's bytes.
void PrintTo(const BatchOutput& output, std::ostream* os) { *os << output.option; }

class BatchSafeOutputTest : public DemoProjectSuite {
protected:
    // Each output into a folder of its own, with `planted` where it goes.
    static std::vector<std::unique_ptr<PlantedTarget>> Plant(const std::string& run,
                                                             const std::vector<BatchOutput>& outputs, Planted planted)
    {
        std::vector<std::unique_ptr<PlantedTarget>> targets;
        // The + 2 skips the leading dashes, so every option must start with them: "--copy-bitmap"
        // in run "full" goes to full/copy-bitmap/copy.png.
        for (const BatchOutput& output : outputs)
            targets.push_back(
                std::make_unique<PlantedTarget>(Dir() / run / (output.option + 2), output.fileName, planted));
        return targets;
    }

    // Needs at least as many targets as outputs; a sizeLimit of 0 means no limit.
    static ProcessRun Batch(const std::vector<BatchOutput>& outputs,
                            const std::vector<std::unique_ptr<PlantedTarget>>& targets, std::uint64_t sizeLimit = 0)
    {
        std::vector<std::string> args = {"--batch", "--project", DemoProject().string(), "--english", "--compute"};
        for (std::size_t i = 0; i < outputs.size(); ++i)
            args.insert(args.end(), {outputs[i].option, targets[i]->Path().string()});
        // Declared outside the if so that it lives until Execute has returned.
        std::optional<FileSizeLimit> limit; // the program started meanwhile has it too
        if (sizeLimit > 0)
            limit.emplace(sizeLimit);
        return Execute(KOVU_BINARY, args, s_dir->path());
    }
};

class BatchOutputOnAFullDiskTest : public BatchSafeOutputTest, public testing::WithParamInterface<BatchOutput> {};

TEST_P(BatchOutputOnAFullDiskTest, FailsNamingTheFileAndLeavesTheOldOne)
{
    // One output per run, so a failure can't come from another option.
    const std::vector<BatchOutput> outputs = {GetParam()};
    const auto targets = Plant("full", outputs, Planted::kOldFile);
    // The limit has to stay below the size of every output, or the run would succeed.
    const ProcessRun run = Batch(outputs, targets, 2000);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("kovu: " + std::string(GetParam().option)), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(targets[0]->Path().string()), std::string::npos) << run.err;
    EXPECT_TRUE(targets[0]->AsPlanted()) << "the old file byte for byte";
    EXPECT_TRUE(targets[0]->AloneInFolder()) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Outputs, BatchOutputOnAFullDiskTest, testing::ValuesIn(kBatchOutputs), [](const auto& info) {
    // Test names may hold only letters, digits and underscores: "--save-diagnostics" becomes
    // "save_diagnostics".
    std::string name = info.param.option + 2;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

class BatchOutputOverAPlantedFileTest : public BatchSafeOutputTest, public testing::WithParamInterface<Planted> {};

TEST_P(BatchOutputOverAPlantedFileTest, ReplacesItAndWritesNothingThroughIt)
{
    const std::vector<BatchOutput> outputs(std::begin(kBatchOutputs), std::end(kBatchOutputs));
    // A folder per kind keeps the two cases' targets apart.
    const auto targets = Plant(GetParam() == Planted::kLink ? "links" : "fifos", outputs, GetParam());
    const ProcessRun run = Batch(outputs, targets);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const auto& target : targets) {
        EXPECT_TRUE(target->Replaced()) << target->Path();
        EXPECT_TRUE(target->NothingElseTouched()) << target->Path();
        EXPECT_TRUE(target->AloneInFolder()) << target->Path();
    }
}

// Any value but kLink is named "fifo", so a third kind would need its own name here and its own
// folder in the test.
INSTANTIATE_TEST_SUITE_P(Planted, BatchOutputOverAPlantedFileTest, testing::Values(Planted::kLink, Planted::kFifo),
                         [](const auto& info) { return std::string(info.param == Planted::kLink ? "link" : "fifo"); });

} // namespace
