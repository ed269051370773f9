// Finds the control panel and the analysis view of an analysis frame the
// way a user sees them: the frame's splitter, its panes, and the panel's
// controls by their dialog ids. The host knows the module only through
// these ids and the rest of shell/HostApp.h; it includes none of the
// module's classes.
#pragma once

#include "PanelDump.h"

#include "afx/dialog.h"
#include "shell/HostApp.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace panel {

struct DisplayStyle {
    std::string_view name; // as the batch runner and the panel dump spell it
    UINT radioId;
};

// In the order of the panel's style values 0 to 4.
constexpr std::array<DisplayStyle, 5> kDisplayStyles{{
    {"bitmap", kDisplayStyleRadios[0]},
    {"spectrum", kDisplayStyleRadios[1]},
    {"vector", kDisplayStyleRadios[2]},
    {"force", kDisplayStyleRadios[3]},
    {"decomposition", kDisplayStyleRadios[4]},
}};
static_assert(std::size(kDisplayStyleRadios) == kDisplayStyles.size(), "one name per display style");

} // namespace panel

class CMDIChildWnd;

// None of these is owned.
struct PanelWindows {
    CMDIChildWnd* frame = nullptr;
    CSplitterWnd* splitter = nullptr; // the frame's client
    CFormView* panel = nullptr;       // pane (0,0) of the splitter
    CView* view = nullptr;            // pane (0,1)
};

// Nothing, with the reason in `why`, when the frame is not laid out as an
// analysis frame.
std::optional<PanelWindows> FindPanel(CMDIChildWnd* frame, bool english, std::string& why);

// A control of the panel as the given control class; null when the panel
// has no such control or it is of another kind.
template <class T>
T* FindControl(const PanelWindows& windows, UINT id)
{
    CWnd* wnd = windows.panel ? windows.panel->GetDlgItem(id) : nullptr;
    if (!wnd)
        return nullptr;
    if (auto* control = dynamic_cast<T*>(wnd))
        return control;
    // The panel's own wrapper may be a plain window; the widget knows its control.
    return dynamic_cast<T*>(CWnd::FromWidget(wnd->GetQWidget()));
}

// "the control panel has no control 16053 of the expected kind"
std::string MissingControlText(bool english, const std::string& ids);

// Everything --dump-panel prints (the view's values through its script
// values); nothing, with the missing controls named in `why`, when the
// panel lacks one.
std::optional<PanelState> ReadPanel(const PanelWindows& windows, bool english, std::string& why);
