// What the module's benchmarks stand on: a generated project in a temporary
// folder, and a host as the module sees it (application object, main frame,
// the module's resources and template).
#pragma once

#include "SynthProject.h"
#include "Workloads.h"
#include "display/TULOView.h"
#include "shell/HostApp.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Generated once with the options given (the output folder is made here);
// removed with the object.
struct BenchProject {
    std::filesystem::path root, dataDir;
    std::uintmax_t bytes = 0; // of every wave and FRF file
    std::string error;

    explicit BenchProject(SynthOptions options);
    ~BenchProject();
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;
};

// The workload's project (float64 samples) under the test name given, made
// on first use and kept for the process.
const BenchProject& WorkloadProject(const Workload& w, const char* testName);

class BenchHost {
public:
    // English, every FRF flagged; names "Path j" and "Point n".
    BenchHost(const std::string& dataDir, const char* testName, int paths, int responses);
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    CHostApp& App() { return *m_app; }
    // Kept from the start: a closing frame empties the host's slot.
    CDocTemplate* Template() const { return m_pTemplate; }
    // Opens an analysis document; its view, null if none was made.
    CTULOView* OpenView();
    // Message boxes shown since the host was made (each answered OK).
    int Messages() const { return m_messages; }

private:
    CHostApp* m_app = nullptr;
    CDocTemplate* m_pTemplate = nullptr; // owned by the application
    int m_messages = 0;
};
