// kovu-synth: writes a synthetic transfer path analysis project whose forces
// are known, for tests and demonstrations of the module.
//
// Layout of a project folder DIR (PREFIX = test name followed by test number,
// paths p and responses r numbered from 1):
//   DIR/project.json               project description for the host (UTF-8)
//   DIR/data/PREFIX#Rr.tsp         wave header: "fs,type,blocks,0,0,mult,0,div,"unit" Rr"
//   DIR/data/PREFIX#Rr.sts         N raw little-endian samples of the header's type
//   DIR/data/PREFIX#r_p.frf        FRF text of each pair that has one
//   DIR/data/PREFIX_forces.csv     the true forces (below)
//
// The waves are the responses to the true forces: frame k (samples k M ..
// k M + M - 1, no overlap, no window) has the normalised spectrum
//   Y_r(l) = (1/M) sum_t x_r[k M + t] exp(-j 2 pi l t / M) = sum over the paths p
//            that have an FRF to r of H_rp(l) F_p(k, l),
// exactly for float64 samples and no noise (up to rounding), within half a
// quantisation step for the other types. N = A M, so the module's default time
// range covers exactly the A frames. DC and Nyquist lines are real throughout:
// H is real there (the DC line by itself, at Nyquist the real part is kept)
// and so are the forces, so the responses are real too.
//
// True forces file, comma-separated, one record a line, '#' lines are comments:
//   meta,KEY,VALUE              sample_frequency, lines, frame_length, frames,
//                               samples, paths, responses, sources, noise,
//                               sample_type, seed
//   power,p,l,VALUE             mean over the frames of |F_p(k, l)|^2
//   response_power,r,l,VALUE    mean over the frames of |Y_r(k, l)|^2 without noise
//   force,p,k,l,RE,IM           the complex force of path p in frame k at line l
// Paths and responses count from 1 as in the file names, frames k and lines l
// from 0; every number reads back exactly as the double that was used.
#pragma once

#include "SynthModel.h"
#include "SynthOptions.h"

#include <ostream>
#include <string>
#include <vector>

struct SynthResult {
    bool bOk = false;
    std::string strError;              // the file and the problem, when not bOk
    std::vector<std::string> warnings; // usable but questionable settings
    SynthGrid grid;
    std::string strProjectFile;
    std::string strDataDir;
    std::string strForcesFile;
};

// Writes the project described by options, which must have passed
// FinishSynthOptions (ParseSynthArguments does that). Every file is written
// whole before any replaces its old one (project.json last), so a failure
// leaves the folder as it was. Then files of earlier runs with the same test
// prefix in the data folder that this run did not write are removed, so that
// no stale wave or FRF file is taken for part of the new project.
SynthResult GenerateSynthProject(const SynthOptions& options);

// The command line: parses args (without the program name), generates, reports.
// Returns the exit status: 0 written (or --help), 1 a file could not be
// written, 2 bad options.
int RunSynth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
