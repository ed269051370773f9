#include "BatchRunner.h"

#include "HostText.h"
#include "PanelAccess.h"
#include "PanelIds.h"

#include "afx/doc.h"

#include <QApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <ostream>

namespace {

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool HasFocus(const CWnd* wnd)
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* widget = wnd->GetQWidget();
    return focus && widget && (focus == widget || widget->isAncestorOf(focus));
}

// The leading number of a response entry "2 (Driver ear)".
int LeadingNumber(const std::string& entry)
{
    return static_cast<int>(std::strtol(entry.c_str(), nullptr, 10));
}

class BatchRunner {
public:
    BatchRunner(CMDIFrameWnd& mainFrame, bool english, std::ostream& out)
        : m_main(mainFrame), m_english(english), m_out(out)
    {
    }

    // Empty when the action ran, else why it did not.
    std::string run(const BatchAction& action);

private:
    std::string resize(const BatchAction& action);
    std::string selectResponse(const PanelWindows& windows, const BatchAction& action);
    std::string clickStyle(const PanelWindows& windows, const BatchAction& action);
    std::string setComponents(const PanelWindows& windows, const BatchAction& action);
    std::string typeTimeRange(const PanelWindows& windows, const BatchAction& action);
    std::string typeAndLeave(const PanelWindows& windows, UINT editId, const std::string& text);
    std::string dumpPanel(const PanelWindows& windows);
    std::string screenshot(const BatchAction& action);
    bool giveFocus(CWnd* wnd);
    std::string missingControl(UINT id) const { return MissingControlText(m_english, std::to_string(id)); }
    QWidget* mainWindow() const { return m_main.GetQWidget()->window(); }

    CMDIFrameWnd& m_main;
    bool m_english;
    std::ostream& m_out;
};

std::string BatchRunner::run(const BatchAction& action)
{
    ProcessEvents();
    if (action.kind == BatchActionKind::Size)
        return resize(action);
    if (action.kind == BatchActionKind::Screenshot)
        return screenshot(action);
    // The panel is looked up anew: an action may have closed or replaced the frame.
    std::string why;
    const std::optional<PanelWindows> windows = FindPanel(m_main.MDIGetActive(), m_english, why);
    if (!windows)
        return why;
    switch (action.kind) {
    case BatchActionKind::Response: return selectResponse(*windows, action);
    case BatchActionKind::Style: return clickStyle(*windows, action);
    case BatchActionKind::Components: return setComponents(*windows, action);
    case BatchActionKind::Time: return typeTimeRange(*windows, action);
    case BatchActionKind::DumpPanel: return dumpPanel(*windows);
    default: return {};
    }
}

// Sizes the main window, then fits the active analysis frame to the new
// client area the way a newly opened frame is fitted.
std::string BatchRunner::resize(const BatchAction& action)
{
    mainWindow()->resize(action.width, action.height);
    ProcessEvents();
    if (CMDIChildWnd* child = m_main.MDIGetActive())
        child->ActivateFrame(-1);
    ProcessEvents();
    return {};
}

std::string BatchRunner::selectResponse(const PanelWindows& windows, const BatchAction& action)
{
    CComboBox* combo = FindControl<CComboBox>(windows, panel::kResponseCombo);
    if (!combo)
        return missingControl(panel::kResponseCombo);
    QStringList entries;
    for (int i = 0; i < combo->GetCount(); ++i) {
        const std::string entry = combo->GetLBText(i).str();
        if (LeadingNumber(entry) == action.responseNumber) {
            combo->SelectByUser(i);
            ProcessEvents();
            return {};
        }
        entries << QString::fromStdString(entry);
    }
    return TrQ(m_english, "the response list has no entry for response %1 (it lists: %2)",
               "响应点列表中没有响应点 %1 (列表为: %2)")
        .arg(QString::number(action.responseNumber),
             entries.isEmpty() ? TrQ(m_english, "nothing", "空") : entries.join(QStringLiteral(" | ")))
        .toStdString();
}

std::string BatchRunner::clickStyle(const PanelWindows& windows, const BatchAction& action)
{
    const UINT id = panel::kDisplayStyles[action.style].radioId;
    CButton* radio = FindControl<CButton>(windows, id);
    if (!radio)
        return missingControl(id);
    radio->Click();
    ProcessEvents();
    return {};
}

std::string BatchRunner::setComponents(const PanelWindows& windows, const BatchAction& action)
{
    CButton* check = FindControl<CButton>(windows, panel::kMainComponent);
    if (!check)
        return missingControl(panel::kMainComponent);
    if ((check->GetCheck() == BST_CHECKED) != action.on) {
        check->Click();
        ProcessEvents();
    }
    return {};
}

std::string BatchRunner::typeTimeRange(const PanelWindows& windows, const BatchAction& action)
{
    std::string why = typeAndLeave(windows, panel::kTimeStart, action.start);
    return why.empty() ? typeAndLeave(windows, panel::kTimeEnd, action.end) : why;
}

// Gives the edit the keyboard focus, puts the text in and hands the focus
// to the view, so that the panel's focus-lost rule runs as for a user.
std::string BatchRunner::typeAndLeave(const PanelWindows& windows, UINT editId, const std::string& text)
{
    CEdit* edit = FindControl<CEdit>(windows, editId);
    if (!edit)
        return missingControl(editId);
    if (!giveFocus(edit))
        return TrQ(m_english, "the edit %1 did not take the keyboard focus", "编辑框 %1 未能获得键盘焦点")
            .arg(editId)
            .toStdString();
    edit->SetWindowText(text.c_str());
    if (!giveFocus(windows.view))
        return TrQ(m_english, "the keyboard focus did not move from the edit %1 to the view",
                   "键盘焦点未能从编辑框 %1 移到视图")
            .arg(editId)
            .toStdString();
    return {};
}

// Focus changes reach widgets only in the active window; the offscreen
// platform activates a window when asked to.
bool BatchRunner::giveFocus(CWnd* wnd)
{
    QWidget* top = mainWindow();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        ProcessEvents();
    }
    wnd->SetFocus();
    ProcessEvents();
    return HasFocus(wnd);
}

std::string BatchRunner::dumpPanel(const PanelWindows& windows)
{
    std::string why;
    const std::optional<PanelState> state = ReadPanel(windows, m_english, why);
    if (!state)
        return why;
    m_out << FormatPanelDump(*state) << std::flush;
    return {};
}

std::string BatchRunner::screenshot(const BatchAction& action)
{
    const QPixmap picture = mainWindow()->grab();
    QImageWriter writer(QString::fromStdString(action.file), "png");
    if (picture.isNull() || !writer.write(picture.toImage()))
        return TrQ(m_english, "cannot write %1 (%2)", "无法写入 %1 (%2)")
            .arg(QString::fromStdString(action.file), writer.errorString())
            .toStdString();
    return {};
}

} // namespace

int RunBatchActions(CMDIFrameWnd& mainFrame, const std::vector<BatchAction>& actions, bool english,
                    std::ostream& out, std::ostream& err)
{
    BatchRunner runner(mainFrame, english, out);
    for (const BatchAction& action : actions) {
        const std::string why = runner.run(action);
        if (!why.empty()) {
            err << "kovu: " << action.text << ": " << why << std::endl;
            return kExitActionFailed;
        }
    }
    return kExitOk;
}
