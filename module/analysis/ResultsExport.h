// The powers the exports of results write, picked in one place: the rows
// (m_nLines values each) of every quantity, valid once the model has results
// (TpaModel::HasResults). The CSV files and the universal file take their
// values from here. And the outputs of several files into one folder (the
// CSV files, the report), which appear together or not at all.
#pragma once

#include "SafeFile.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

class TpaModel;
struct AnalysisSettings;

// target_power, total_power of response entry r.
const double* TargetPowerRow(const TpaModel& model, int r);
const double* TotalPowerRow(const TpaModel& model, int r);
// path<p+1>_power, comp<k+1>_power of response entry r.
const double* PathPowerRow(const TpaModel& model, int p, int r);
const double* ComponentPowerRow(const TpaModel& model, int k, int r);
// force<p+1>_power.
const double* ForcePowerRow(const TpaModel& model, int p);

// An output that was not written: the file it stopped at (the folder, when
// another program held it) and why.
struct OutputFailure {
    std::string path;
    WriteFailure failure;

    explicit operator bool() const { return static_cast<bool>(failure); }
};

// Another program was writing into the folder all the time it was waited for.
inline bool FolderBusy(const WriteFailure& failure)
{
    return failure.step == WriteFailure::Step::kLock && failure.error == EWOULDBLOCK;
}

// How long an export waits for another program writing into its folder.
inline constexpr double kFolderWaitSeconds = 5.0;

// The files an output writes into one folder, which it holds for as long
// as it lives: each is written to a temporary file, and Commit puts all of
// them in place or none. Whatever is not committed goes with it.
class FolderOutput {
public:
    explicit FolderOutput(std::string folder);
    FolderOutput(const FolderOutput&) = delete;
    FolderOutput& operator=(const FolderOutput&) = delete;

    const std::string& Folder() const { return m_folder; }
    // The temporary file of `name` in the folder; null after a failure
    // (this one's or an earlier one's: see Failure).
    SafeFile* NewFile(const std::string& name);
    // A file another writer made and finished there (the report's PDF).
    void AddFinished(std::unique_ptr<SafeFile> file);
    // Records a failure of a writer outside (its file and why); the first counts.
    void Fail(const std::string& path, const WriteFailure& failure);
    // Every file in place, or (on any failure so far or now) none.
    OutputFailure Commit();
    const OutputFailure& Failure() const { return m_failure; }

private:
    std::string m_folder;
    FolderLock m_lock;
    std::vector<std::unique_ptr<SafeFile>> m_files; // destroyed before the lock goes
    OutputFailure m_failure;
};

// The results' CSV files as temporary files of output; false when one
// could not be written (output says which).
bool WriteResultFiles(const TpaModel& model, const AnalysisSettings& settings, FolderOutput& output);
