// A reporter that keeps what the model tells, for the tests to read: the
// messages, and every call in order as one line each.
#pragma once

#include "analysis/AnalysisReporter.h"

#include <string>
#include <vector>

// Each call becomes its keyword and its arguments separated by blanks, and the tests compare these
// lines as whole strings. A change of spelling here breaks their expected lists.
class RecordingReporter : public AnalysisReporter {
public:
    explicit RecordingReporter(bool english = true) : m_bEnglish(english) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override
    {
        // A null text is kept as an empty message, because building a std::string from a null
        // pointer is undefined. The message goes into both lists, so its place among the other
        // calls is known.
        m_messages.emplace_back(text ? text : "");
        m_calls.push_back("message " + m_messages.back());
    }
    void SetStatus(const std::string& text) override { m_calls.push_back("status " + text); }
    void SetProgressRange(int lower, int upper) override
    {
        m_calls.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void SetProgressPosition(int position) override { m_calls.push_back("position " + std::to_string(position)); }
    void ShowNow() override { m_calls.emplace_back("show"); }
    void SaveProgress() override { m_calls.emplace_back("save"); }
    void RestoreProgress() override { m_calls.emplace_back("restore"); }
    void SetNote(const std::string& text) override { m_calls.push_back("note " + text); }
    // std::to_string gives six decimals, so 2 seconds are recorded as "time 2.000000".
    void TimeRangeLoaded(double seconds) override { m_calls.push_back("time " + std::to_string(seconds)); }
    void StartCursorAt(int line) override { m_calls.push_back("cursor " + std::to_string(line)); }
    void Redraw(bool erase) override { m_calls.push_back(erase ? "redraw erase" : "redraw"); }

    // This is public so that a test can switch the language of a reporter already in use.
    bool m_bEnglish;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_calls;
};
