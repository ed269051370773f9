// The reporter of programs without a window: every message on a line of
// its own on standard error.
#pragma once

#include "analysis/AnalysisReporter.h"

#include <cstdio>

class StderrReporter : public HeadlessReporter {
public:
    explicit StderrReporter(bool english, std::FILE* stream = stderr) : m_bEnglish(english), m_stream(stream) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override;

private:
    bool m_bEnglish;
    std::FILE* m_stream;
};
