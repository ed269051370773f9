// The analysis reporter of a window: messages as message boxes, the status
// in the control panel of the view's frame, all in the host's language.
#pragma once

#include "analysis/AnalysisReporter.h"

class CTULOView;

class PanelReporter : public AnalysisReporter {
public:
    explicit PanelReporter(const CTULOView& view) : m_view(view) {}
    bool IsEnglish() const override;
    void Show(const char* text) override;
    void SetStatus(const std::string& text) override;

private:
    const CTULOView& m_view;
};
