// kovu-synth: writes a synthetic transfer path analysis project with known
// forces (options: kovu-synth --help; details in SynthProject.h and README.md).
//
// DIR/project.json, and in DIR/data with PREFIX = test name + test number:
//   PREFIX#Rr.tsp / .sts   wave header "fs,type,blocks,0,0,mult,0,div,"unit" Rr"
//                          and N = A M raw little-endian samples (raw x mult / div)
//   PREFIX#r_p.frf         "fs/2,0,-B,0", L real, L imaginary, L coherence,
//                          L magnitude values, then "N  unit  x"
//   PREFIX_forces.csv      the true forces, comma-separated records:
//     meta,KEY,VALUE            sizes and settings of the run
//     power,p,l,VALUE           mean over the frames of |F_p(k, l)|^2
//     response_power,r,l,VALUE  mean over the frames of |Y_r(k, l)|^2 without noise
//     force,p,k,l,RE,IM         complex force of path p in frame k at line l
//   (paths and responses from 1, frames and lines from 0).
// Frame k of every wave has the normalised spectrum (1/M) sum_t x[kM + t]
// exp(-j 2 pi l t / M) = sum over the paths with an FRF of H_rp(l) F_p(k, l);
// DC and Nyquist lines are real (real H and real forces there).
#include "SynthProject.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunSynth(args, std::cout, std::cerr);
}
