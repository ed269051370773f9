// Transfer path analysis on a workspace of row arrays: frame spectra, force
// identification by least squares, path contributions and totals averaged
// over the frames, then the principal component decomposition of the forces
// and the contributions of the components. Nothing here knows about
// windows; the caller hands in where messages and progress go.
#pragma once

#include "compute/Inversion.h"
#include "compute/Notifier.h"
#include "compute/WorkerPool.h" // SetTpaThreadCount, TpaThreadCount

constexpr int kTpaMaxPaths = 50;
constexpr int kTpaMaxResponses = 50;
constexpr int kTpaMaxFrames = 4096;

// Pointers to arrays the caller owns. Index order as in the analysis view:
// contributions [path][response][line], component contributions and
// eigenvectors [component][...][line], forces and component amplitudes
// [path or component][frame][line]. Every array has its line in the table
// of compute/TpaArrays.h, which gives its shape.
struct TpaWorkspace {
    int nPaths = 0;     // P
    int nResponses = 0; // R
    int nSamples = 0;   // N
    int nLines = 0;     // L; frames have M = 2 (L - 1) samples
    double dSampleFreq = 0.0;
    // Path p is used for response r when frfFlag[p * frfFlagStride + r] != 0.
    const int* frfFlag = nullptr;
    int frfFlagStride = kTpaMaxResponses;

    double** wave = nullptr;                                                                      // R x N
    double ***frfRe = nullptr, ***frfIm = nullptr;                                                // P tables of R x L
    double ***contribRe = nullptr, ***contribIm = nullptr, ***contribPower = nullptr;             // P of R x L
    double** responsePower = nullptr;                                                             // R x L
    double **totalPower = nullptr, **totalRe = nullptr, **totalIm = nullptr;                      // R x L
    double** forcePower = nullptr;                                                                // P x L
    double** eigenValue = nullptr;                                                                // P x L
    double ***eigVecRe = nullptr, ***eigVecIm = nullptr;                                          // P of P x L
    double ***compContribRe = nullptr, ***compContribIm = nullptr, ***compContribPower = nullptr; // P of R x L

    // The results describe an earlier computation, to be kept if this one
    // must not stand.
    bool bHasResults = false;
    // R response numbers, for messages; null: 1 .. R.
    const int* responseNumbers = nullptr;

    // How the forces are identified, and which responses are left out of
    // the identification to validate it (heldOut[r] != 0; null: none).
    // A held-out response's contributions and totals are computed as for
    // any other, so they are predictions of its measurement.
    TpaInversion inversion;
    const int* heldOut = nullptr;
    // Weighted least squares: response r's row of H and Y scaled by w_r
    // (Given: responseWeight[r]; Rms: 1 / the RMS of wave[r] over the frames
    // used). The contributions and totals are formed unweighted.
    TpaWeighting weighting = TpaWeighting::None;
    const double* responseWeight = nullptr; // R
    // When not null: replaced once a computation has run to its end. The
    // regularised methods fill in every line's conditioning, which their
    // SVDs give anyway; the exact method, which needs no SVD, leaves the
    // lines empty for ComputeTpaDiagnostics to fill when they are wanted.
    TpaDiagnostics* diagnostics = nullptr;
};

enum class TpaPhase { Frames, Decomposition, Components };

// Where the computation reports its phase and position; called on the
// thread that called ComputeTpaResults only.
class CTpaProgress {
public:
    virtual ~CTpaProgress() = default;
    // A new phase with its progress range (frames 1 .. A; lines 0 .. L).
    virtual void BeginPhase(TpaPhase phase, int lower, int upper) = 0;
    virtual void SetPosition(int position) = 0;
};

// The responses that take part in identifying the forces.
int InversionResponseCount(const TpaWorkspace& ws);

struct TpaFrames {
    int nStart = 0;  // first sample of frame 0
    int nFrames = 0; // A
};

// Checks that the workspace has every array the computation needs and
// turns the time range (seconds) into frames. Returns false after telling
// notifier why the range or workspace is refused.
bool PlanTpaFrames(const TpaWorkspace& ws, double startSeconds, double endSeconds, CNotifier& notifier,
                   TpaFrames& frames);

enum class TpaOutcome {
    Computed,    // results written
    Refused,     // bad range or incomplete workspace; nothing touched
    NoSolution,  // a path cannot be identified at some line; results untouched
    OutOfMemory, // temporaries could not be had: results untouched, or (when a
                 // line's own work matrices failed during the decomposition)
                 // incomplete, and not marked as computed
    NotFinite    // a result is no finite number: the previous results are back
                 // (zeros when there were none)
};

// The whole computation for the time range. The results are zeroed only
// once every line's normal matrix has been factorised, so any stop leaves
// the previous results as they were. Messages reach notifier in the order
// a single thread would produce them; the decomposition's zero-row message
// is shown once per computation.
TpaOutcome ComputeTpaResults(const TpaWorkspace& ws, double startSeconds, double endSeconds, CNotifier& notifier,
                             CTpaProgress& progress, int* framesUsed = nullptr);

// Every line's conditioning for the workspace's FRFs, flags, held-out
// responses, weights (responseWeight, when weighted; Rms needs them given
// as the computation resolved them) and inversion settings (any method),
// on every worker thread.
// False, diagnostics untouched, when the FRFs are missing or the memory
// cannot be had.
bool ComputeTpaDiagnostics(const TpaWorkspace& ws, TpaDiagnostics& diagnostics);
