// What the analysis view asks of the control panel beside it in its frame:
// the panel's choices it draws by, the time range it computes over, and the
// places it writes its status, progress and readout to.
#pragma once

#include "afx/dialog.h"
#include "afx/string.h"

class ViewPanel {
public:
    // 0 Bitmap .. 4 Source Decomposition.
    virtual int DisplayStyle() const = 0;
    // The list and displays show principal components.
    virtual bool ShowsMainComponents() const = 0;

    // The response list: its entries ("3 (Seat)") and the one selected, -1
    // for none.
    virtual int ResponseEntryCount() const = 0;
    virtual CString ResponseEntry(int r) const = 0;
    virtual int SelectedResponseEntry() const = 0;

    // The analysis time range, as the edits hold it.
    virtual CString StartTimeText() const = 0;
    virtual CString EndTimeText() const = 0;
    virtual void SetTimeTexts(const char* start, const char* end) = 0;

    virtual CString StatusText() const = 0;
    virtual void SetStatusText(const char* text) = 0;
    virtual CProgressCtrl& Progress() = 0;
    // Paints what changed now, in the middle of a long task.
    virtual void ShowNow() = 0;

    virtual void SetReadoutText(const char* text) = 0;
    // Refills the readout and the path list for the view's cursor line;
    // every drawing of a computed result ends with it.
    virtual void UpdateCursorReadout() = 0;

protected:
    ViewPanel() = default;
    ViewPanel(const ViewPanel&) = default;
    ViewPanel& operator=(const ViewPanel&) = default;
    ~ViewPanel() = default;
};
