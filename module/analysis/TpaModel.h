// The analysis of one document without any window: the measurement data
// the loaders took, the results of the last computation and its state.
// The document owns it; the view draws from it and the panel drives it.
#pragma once

#include "analysis/AnalysisReporter.h"
#include "analysis/AnalysisSettings.h"
#include "analysis/LoadedInputs.h"
#include "compute/TpaEngine.h"

#include <string>

class TpaModel {
public:
    TpaModel() = default;
    ~TpaModel();
    TpaModel(const TpaModel&) = delete;
    TpaModel& operator=(const TpaModel&) = delete;

    // A rows x cols array of zeros: every row page-aligned and followed by
    // an inaccessible guard page, all rows in one mapping; null (after a
    // message when the rows failed) if it cannot be had.
    static double** AllocRows(int rows, int cols, CNotifier& notifier);
    // Releases an array of AllocRows, all its rows at once, and empties the
    // caller's slot.
    static void FreeRows(double**& array, int rows);
    // Releases every array the workspace holds, waves first.
    void ReleaseWorkspace();
    // Releases the FRF and result arrays and empties their slots.
    void ReleaseFrfAndResults();

    // The loaders (analysis/ResponseWaveLoader.cpp, analysis/FrfLoader.cpp):
    // the response waves of the settings' response list, then the FRFs of
    // every flagged pair. The messages about single files are gathered in
    // m_inputs, for the caller to show together.
    void LoadResponseWaves(const AnalysisSettings& settings, AnalysisReporter& reporter);
    void LoadFrfs(const AnalysisSettings& settings, AnalysisReporter& reporter);

    // The computation over start to end seconds (analysis/ModelCompute.cpp).
    void ComputeTpa(const AnalysisSettings& settings, double start, double end, AnalysisReporter& reporter);
    // The last computation's diagnostics, worked out at the first call after
    // an exact one.
    const TpaDiagnostics& Diagnostics(const AnalysisSettings& settings) const;
    // Whether a computation has left every array the outputs are made of.
    bool HasResults(const AnalysisSettings& settings) const;

    // The workspace. Arrays are row-pointer arrays (see AllocRows); families
    // are tables of kTpaMaxPaths such arrays, the first P of them used.
    // Index order: contributions [path][response][line], component
    // contributions [component][response][line], eigenvectors
    // [component][path][line], forces and component amplitudes [path or
    // component][frame][line]. Each is bound to its line of the workspace
    // table in analysis/ModelArrays.h.
    double** m_ppWave = nullptr;            // R x N, calibrated
    double** m_pppFrfRe[kTpaMaxPaths] = {}; // R x L per path
    double** m_pppFrfIm[kTpaMaxPaths] = {};
    double** m_pppContribRe[kTpaMaxPaths] = {}; // R x L per path
    double** m_pppContribIm[kTpaMaxPaths] = {};
    double** m_pppContribPower[kTpaMaxPaths] = {};
    double** m_ppResponsePower = nullptr; // R x L
    double** m_ppTotalPower = nullptr;    // R x L
    double** m_ppTotalRe = nullptr;
    double** m_ppTotalIm = nullptr;
    double** m_ppForcePower = nullptr;         // P x L
    double** m_ppEigenValue = nullptr;         // P x L, descending per line
    double** m_pppEigVecRe[kTpaMaxPaths] = {}; // P x L per component
    double** m_pppEigVecIm[kTpaMaxPaths] = {};
    double** m_pppCompContribRe[kTpaMaxPaths] = {}; // R x L per component
    double** m_pppCompContribIm[kTpaMaxPaths] = {};
    double** m_pppCompContribPower[kTpaMaxPaths] = {};
    double m_dLineSpacing = 0.0;                     // Hz
    std::string m_strResponseUnit[kTpaMaxResponses]; // per response list entry
    std::string m_strPathUnit[kTpaMaxPaths];
    int m_nAverages = 0;                         // frames of the last computation
    double m_dTimeStart = 0.0, m_dTimeEnd = 0.0; // s: the range the last computation was given
    int m_nCompletedComputations = 0;            // computations that ran to their end
    LoadedInputs m_inputs;                       // what the loaders took and left out
    // The last computation's inversion: its settings and every line's
    // conditioning (after an exact computation worked out at the first
    // call), and the response list entries it held out to validate the
    // forces (their totals are predictions).
    mutable TpaDiagnostics m_diagnostics;
    int m_bHeldOut[kTpaMaxResponses] = {};
    bool IsValidationResponse(int r) const { return r >= 0 && r < kTpaMaxResponses && m_bHeldOut[r] != 0; }
    int m_nSamples = 0;         // samples per response wave; 0 until loaded
    double m_dSampleFreq = 0.0; // Hz; 0 until loaded
    int m_nLines = 0;           // frequency lines per spectrum
    int m_bComputed = 0;
    bool m_bComputeFailed = false; // the last Compute did not finish
    TpaOutcome m_lastOutcome = TpaOutcome::Computed; // of the last Compute
};
