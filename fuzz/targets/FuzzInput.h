// What every fuzz target shares: the input as text, and as a file for the
// readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

inline std::string_view InputText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// One scratch file per process, rewritten for every input.
inline std::string WriteInputFile(const std::uint8_t* data, std::size_t size, const char* extension)
{
    static const std::string path = (std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/kovu-fuzz-" +
                                     std::to_string(getpid()) + extension);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
