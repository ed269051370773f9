// A reporter that keeps what the model tells, for the tests to read.
#pragma once

#include "analysis/AnalysisReporter.h"

#include <string>
#include <vector>

class RecordingReporter : public AnalysisReporter {
public:
    explicit RecordingReporter(bool english = true) : m_bEnglish(english) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override { m_messages.emplace_back(text ? text : ""); }
    void SetStatus(const std::string& text) override { m_statuses.push_back(text); }

    bool m_bEnglish;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_statuses;
};
