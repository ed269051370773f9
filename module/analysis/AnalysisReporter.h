// Where the analysis tells its user what happens: the messages of the
// engine's notifier (shown at once, or kept to be shown later, as the
// implementation decides), the status line and progress bar of the work
// under way, the status bar's note, the time range a load found and when
// what is drawn of the model is out of date. The window side shows them in
// the panel, the status bar and message boxes; a headless caller writes
// the messages out.
#pragma once

#include "compute/Notifier.h"

#include <string>

class AnalysisReporter : public CNotifier {
public:
    // What the analysis is doing now; empty when it is done.
    virtual void SetStatus(const std::string& text) = 0;
    // The progress bar of the work under way.
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // Shows every change so far at once: the analysis keeps the thread
    // that would show them busy.
    virtual void ShowNow() = 0;
    // Keeps the status line and progress bar as they are, to put them back
    // after a computation whose results do not stand.
    virtual void SaveProgress() = 0;
    virtual void RestoreProgress() = 0;
    // The note of the status bar, about settings and outputs.
    virtual void SetNote(const std::string& text) = 0;
    // The wave loader found waves of `seconds`: the time range offered is
    // 0 to that.
    virtual void TimeRangeLoaded(double seconds) = 0;
    // The FRF loader set the frequency grid: a cursor starts at `line`, its
    // middle (0 when the grid is dropped for want of memory).
    virtual void StartCursorAt(int line) = 0;
    // What is drawn of the model is out of date (erase: the background too).
    virtual void Redraw(bool erase) = 0;
};

// A reporter without a window: the messages are its implementation's; the
// status, progress, notes and drawing are a window's and go nowhere.
class HeadlessReporter : public AnalysisReporter {
public:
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
};
