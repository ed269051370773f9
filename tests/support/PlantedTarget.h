// What the fault campaign plants where an output goes: an old file that must
// survive a failed write, a link whose target elsewhere must never be
// written through, or a FIFO that must never be opened. The output folder
// holds the target alone, so a temporary file left behind shows.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

enum class Planted { kOldFile, kLink, kFifo };

inline const char* PlantedName(Planted planted)
{
    switch (planted) {
    case Planted::kOldFile: return "old file";
    case Planted::kLink: return "link";
    case Planted::kFifo: return "FIFO";
    }
    return "?";
}

class PlantedTarget {
public:
    // The target is folder/name (folder is made, and must hold nothing else);
    // the old bytes live in it, or in folder/../outside-name for a link.
    PlantedTarget(const std::filesystem::path& folder, const std::string& name, Planted planted,
                  std::string oldBytes = kOldBytes)
        : m_planted(planted), m_old(std::move(oldBytes)), m_path(folder / name),
          m_outside(folder.parent_path() / ("outside-" + name))
    {
        std::filesystem::create_directories(folder);
        if (planted == Planted::kOldFile)
            Put(m_path);
        if (planted == Planted::kLink) {
            Put(m_outside);
            std::filesystem::create_symlink(m_outside, m_path);
        }
        if (planted == Planted::kFifo) {
            ::mkfifo(m_path.c_str(), 0666);
            // A reader with room for a whole output: a writer that opened the
            // FIFO does not hang, and what it wrote stays there to be seen.
            m_reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ::fcntl(m_reader, F_SETPIPE_SZ, 1 << 20);
        }
    }
    ~PlantedTarget()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        std::filesystem::remove(m_outside);
    }
    PlantedTarget(const PlantedTarget&) = delete;
    PlantedTarget& operator=(const PlantedTarget&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    Planted What() const { return m_planted; }

    // A new regular file is in the target's place (the link or FIFO itself replaced).
    bool Replaced() const
    {
        return std::filesystem::is_regular_file(std::filesystem::symlink_status(m_path)) &&
               (m_planted != Planted::kOldFile || Read(m_path) != m_old);
    }
    // The target is as it was planted: the old file byte for byte, the link
    // to the old bytes, or the FIFO with nothing written into it.
    bool AsPlanted() const
    {
        const std::filesystem::file_status status = std::filesystem::symlink_status(m_path);
        switch (m_planted) {
        case Planted::kOldFile: return std::filesystem::is_regular_file(status) && Read(m_path) == m_old;
        case Planted::kLink: return std::filesystem::is_symlink(status) && Read(m_outside) == m_old;
        case Planted::kFifo: return std::filesystem::is_fifo(status) && !FifoHoldsBytes();
        }
        return false;
    }
    // Nothing was written through a link or into a FIFO.
    bool NothingElseTouched() const
    {
        return (m_planted != Planted::kLink || Read(m_outside) == m_old) && !FifoHoldsBytes();
    }
    // The folder holds the target alone: no temporary file is left.
    bool AloneInFolder() const
    {
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_path.parent_path()))
            ++entries;
        return entries == 1 && std::filesystem::exists(std::filesystem::symlink_status(m_path));
    }

    static constexpr const char* kOldBytes = "the old contents, which a failed write must leave as they are\n";

private:
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Put(const std::filesystem::path& path) const { std::ofstream(path, std::ios::binary) << m_old; }
    bool FifoHoldsBytes() const
    {
        char byte = 0;
        return m_reader >= 0 && ::read(m_reader, &byte, 1) > 0;
    }

    Planted m_planted;
    std::string m_old;
    std::filesystem::path m_path, m_outside;
    int m_reader = -1;
};
