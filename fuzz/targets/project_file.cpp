// The project file (project.json) reader, in both message languages.
#include "FuzzInput.h"

#include "analysis/project/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteInputFile(data, size, ".json");
    for (const bool english : {true, false}) {
        const ProjectLoadResult result = LoadProjectFile(path, english);
        if (!result.settings && result.error.empty())
            __builtin_trap(); // a refusal always says why
        if (result.settings &&
            (result.settings->paths.size() > kProjectMaxPaths || result.settings->responses.size() > kProjectMaxResponses))
            __builtin_trap();
    }
    return 0;
}
