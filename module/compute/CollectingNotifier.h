// A notifier that keeps the messages instead of showing them, so work done
// away from the user-interface thread can hand its messages back in order.
#pragma once

#include "compute/Notifier.h"

#include <string>
#include <vector>

class CCollectingNotifier : public CNotifier {
public:
    explicit CCollectingNotifier(bool english) : m_bEnglish(english) {}
    bool IsEnglish() const override { return m_bEnglish; }
    void Show(const char* text) override { m_messages.emplace_back(text ? text : ""); }

    std::vector<std::string> m_messages;

private:
    bool m_bEnglish;
};
