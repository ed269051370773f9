// The analysis reporter of a window: messages as message boxes, status and
// progress in the control panel of the view's frame, the note in the
// status bar, all in the host's language; the view redraws.
#pragma once

#include "afx/string.h"
#include "analysis/AnalysisReporter.h"

class CTULOView;
class ViewPanel;

class PanelReporter : public AnalysisReporter {
public:
    explicit PanelReporter(CTULOView& view) : m_view(view) {}
    bool IsEnglish() const override;
    void Show(const char* text) override;
    void SetStatus(const std::string& text) override;
    void SetProgressRange(int lower, int upper) override;
    void SetProgressPosition(int position) override;
    void ShowNow() override;
    void SaveProgress() override;
    void RestoreProgress() override;
    void SetNote(const std::string& text) override;
    void TimeRangeLoaded(double seconds) override;
    void StartCursorAt(int line) override;
    void Redraw(bool erase) override;

private:
    ViewPanel* Form() const;

    CTULOView& m_view;
    CString m_statusBefore;
    int m_lowerBefore = 0, m_upperBefore = 0, m_positionBefore = 0;
};
