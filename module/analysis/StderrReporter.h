// The reporter of programs without a window: every message on a line of
// its own on standard error. Status, progress and drawing are a window's.
#pragma once

#include "analysis/AnalysisReporter.h"

#include <cstdio>

class StderrReporter : public AnalysisReporter {
public:
    explicit StderrReporter(bool english, std::FILE* stream = stderr) : m_bEnglish(english), m_stream(stream) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override;
    void SetStatus(const std::string& /*text*/) override {}
    void SetProgressRange(int /*lower*/, int /*upper*/) override {}
    void SetProgressPosition(int /*position*/) override {}
    void ShowNow() override {}
    void SaveProgress() override {}
    void RestoreProgress() override {}
    void SetNote(const std::string& /*text*/) override {}
    void TimeRangeLoaded(double /*seconds*/) override {}
    void StartCursorAt(int /*line*/) override {}
    void Redraw(bool /*erase*/) override {}

private:
    bool m_bEnglish;
    std::FILE* m_stream;
};
