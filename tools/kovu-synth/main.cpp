// kovu-synth: synthetic transfer path analysis project with known forces.
// The files and their formats are described in SynthProject.h and README.md.
#include "SynthProject.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunSynth(args, std::cout, std::cerr);
}
