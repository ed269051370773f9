// A write-only QIODevice over a SafeFile, so that Qt's writers (PDF, PNG)
// put their bytes through the one safe-write path and every failed write
// is seen.
#pragma once

#include "SafeFile.h"

#include <QIODevice>

#include <string>

class SafeFileDevice : public QIODevice {
public:
    explicit SafeFileDevice(const std::string& target) : m_file(std::make_unique<SafeFile>(target))
    {
        if (!m_file->Failed())
            open(QIODevice::WriteOnly);
    }
    SafeFile& File() { return *m_file; }
    // The file itself, for a caller that commits it (with others) later.
    std::unique_ptr<SafeFile> TakeFile()
    {
        close();
        return std::move(m_file);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return m_file->Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    std::unique_ptr<SafeFile> m_file;
};
