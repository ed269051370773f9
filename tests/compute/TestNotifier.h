// A notifier that records what the routines show.
#pragma once

#include "compute/Notifier.h"

#include <string>
#include <vector>

class RecordingNotifier : public CNotifier {
public:
    explicit RecordingNotifier(bool english = true) : m_bEnglish(english) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override { m_messages.emplace_back(text); }

    bool m_bEnglish;
    std::vector<std::string> m_messages;
};
