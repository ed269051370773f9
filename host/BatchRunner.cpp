#include "BatchRunner.h"

#include "BatchPainting.h"
#include "HostCommands.h"
#include "HostText.h"
#include "PanelAccess.h"

#include "afx/clipboard.h"
#include "afx/doc.h"
#include "afx/filedialog.h"
#include "afx/folderdialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <sstream>

namespace {

// Objects deleted later (deleteLater) go too: outside an event loop Qt
// deletes them only when asked for that kind of event.
void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool HasFocus(const CWnd* wnd)
{
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* widget = wnd->GetQWidget();
    return focus && widget && (focus == widget || widget->isAncestorOf(focus));
}

Qt::Key QtKey(ArrowKey key)
{
    switch (key) {
    case ArrowKey::Left: return Qt::Key_Left;
    case ArrowKey::Right: return Qt::Key_Right;
    case ArrowKey::Up: return Qt::Key_Up;
    case ArrowKey::Down: return Qt::Key_Down;
    }
    return Qt::Key_unknown;
}

// One press and release, delivered to the widget as the window system would.
void PressKey(QWidget* widget, ArrowKey key)
{
    QKeyEvent press(QEvent::KeyPress, QtKey(key), Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey(key), Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void ClickLeftButton(QWidget* widget, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A view's script value as a number; nothing when it reports none.
std::optional<int> ScriptNumber(const CWnd* wnd, const char* name)
{
    const std::string text = wnd->GetScriptValue(name).str();
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// What a file looked like before something was to write it.
struct FileStamp {
    bool exists = false;
    QDateTime modified;
    qint64 size = 0;
};

FileStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.fileTime(QFileDevice::FileModificationTime), info.size()};
}

class BatchRunner {
public:
    BatchRunner(CMDIFrameWnd& mainFrame, bool english, std::ostream& out)
        : m_main(mainFrame), m_english(english), m_out(out)
    {}

    // Empty when the action ran, else why it did not.
    std::string run(const BatchAction& action);
    // Takes note of the inputs the active analysis view left out, each once.
    void noteLeftOutInputs();
    // In the order first noted.
    const std::vector<std::string>& leftOutInputs() const { return m_leftOut; }

private:
    std::string resize(const BatchAction& action);
    std::string selectResponse(const PanelWindows& windows, const BatchAction& action);
    std::string clickStyle(const PanelWindows& windows, const BatchAction& action);
    std::string setComponents(const PanelWindows& windows, const BatchAction& action);
    std::string typeTimeRange(const PanelWindows& windows, const BatchAction& action);
    std::string typeAndLeave(const PanelWindows& windows, UINT editId, const std::string& text);
    std::string dumpPanel(const PanelWindows& windows);
    std::string screenshot(const BatchAction& action);
    std::string pressKeys(const PanelWindows& windows, const BatchAction& action);
    std::string click(const PanelWindows& windows, const BatchAction& action);
    std::string placeCursor(const PanelWindows& windows, const BatchAction& action);
    std::string print(const PanelWindows& windows, const BatchAction& action);
    std::string printInBlack();
    std::string compute(const PanelWindows& windows);
    std::string exportResults(const PanelWindows& windows, const BatchAction& action);
    std::string generateReport(const PanelWindows& windows, const BatchAction& action);
    // Sends an output command with the folder chooser answered by the
    // action's folder (made first when missing); fails unless `written`, a
    // file in that folder, is new or changed afterwards.
    std::string writeIntoFolder(const PanelWindows& windows, const BatchAction& action, UINT command,
                                const char* written, const QString& nothingWritten);
    // A command of the view that asks Save As for its one file.
    std::string answerSaveAs(const PanelWindows& windows, UINT command, const BatchAction& action);
    // Why a command that answers Save As failed when its file did not appear.
    QString NothingWrittenText(UINT command) const;
    std::string copyBitmap(const PanelWindows& windows, const BatchAction& action);
    std::string reopen(const BatchAction& action);
    std::string cannotWrite(const BatchAction& action, const QString& why) const;
    // Empty when `target` names a file a command could write; else why not.
    QString unwritableFileReason(const QFileInfo& target) const;
    // Sends a menu command to the analysis view as the active view.
    std::string sendToView(const PanelWindows& windows, UINT command, const BatchAction& action);
    std::string focusView(const PanelWindows& windows);
    std::string cannotPrint(const BatchAction& action, const QString& why) const;
    bool giveFocus(CWnd* wnd);
    std::string missingControl(UINT id) const { return MissingControlText(m_english, std::to_string(id)); }
    QWidget* mainWindow() const { return m_main.GetQWidget()->window(); }

    CMDIFrameWnd& m_main;
    bool m_english;
    std::ostream& m_out;
    std::vector<std::string> m_leftOut;
};

std::string BatchRunner::run(const BatchAction& action)
{
    // A computation and a new window size read nothing the views draw, so
    // their painting waits for an action that does (or for ever).
    ViewsOnlyPainting::PutOffViews(action.kind == BatchActionKind::Compute || action.kind == BatchActionKind::Size);
    ProcessEvents();
    if (action.kind == BatchActionKind::Size)
        return resize(action);
    if (action.kind == BatchActionKind::Screenshot)
        return screenshot(action);
    if (action.kind == BatchActionKind::PrintBlack)
        return printInBlack();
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
    case BatchActionKind::Key: return pressKeys(*windows, action);
    case BatchActionKind::Click: return click(*windows, action);
    case BatchActionKind::Cursor: return placeCursor(*windows, action);
    case BatchActionKind::Print: return print(*windows, action);
    case BatchActionKind::Compute: return compute(*windows);
    case BatchActionKind::Export: return exportResults(*windows, action);
    case BatchActionKind::Report: return generateReport(*windows, action);
    case BatchActionKind::ExportUff: return answerSaveAs(*windows, IDM_EXPORT_UFF, action);
    case BatchActionKind::SaveBitmap: return answerSaveAs(*windows, IDM_SAVE_BITMAP, action);
    // The inversion-quality page, 1280 x 800, whatever page the view shows.
    case BatchActionKind::SaveDiagnostics: return answerSaveAs(*windows, IDM_SAVE_DIAGNOSTICS, action);
    case BatchActionKind::CopyBitmap: return copyBitmap(*windows, action);
    case BatchActionKind::Reopen: return reopen(action);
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
    CComboBox* combo = FindControl<CComboBox>(windows, IDC_RESPONSE_COMBO);
    if (!combo)
        return missingControl(IDC_RESPONSE_COMBO);
    QStringList entries;
    for (int i = 0; i < combo->GetCount(); ++i) {
        const std::string entry = combo->GetLBText(i).str();
        if (ResponseNumberOfEntry(entry) == action.responseNumber) {
            combo->SelectByUser(i);
            ProcessEvents();
            return {};
        }
        entries << QString::fromStdString(entry);
    }
    return TextQ(HostTexts::kResponseNotListed, m_english)
        .arg(QString::number(action.responseNumber),
             entries.isEmpty() ? TextQ(HostTexts::kNothingListed, m_english) : entries.join(QStringLiteral(" | ")))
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
    CButton* check = FindControl<CButton>(windows, IDC_MAIN_COMPONENT);
    if (!check)
        return missingControl(IDC_MAIN_COMPONENT);
    if ((check->GetCheck() == BST_CHECKED) != action.on) {
        check->Click();
        ProcessEvents();
    }
    return {};
}

std::string BatchRunner::typeTimeRange(const PanelWindows& windows, const BatchAction& action)
{
    std::string why = typeAndLeave(windows, IDC_TIME_START, action.start);
    return why.empty() ? typeAndLeave(windows, IDC_TIME_END, action.end) : why;
}

// Gives the edit the keyboard focus, puts the text in and hands the focus
// to the view, so that the panel's focus-lost rule runs as for a user.
std::string BatchRunner::typeAndLeave(const PanelWindows& windows, UINT editId, const std::string& text)
{
    CEdit* edit = FindControl<CEdit>(windows, editId);
    if (!edit)
        return missingControl(editId);
    if (!giveFocus(edit))
        return TextQ(HostTexts::kEditTookNoFocus, m_english).arg(editId).toStdString();
    edit->SetWindowText(text.c_str());
    if (!giveFocus(windows.view))
        return TextQ(HostTexts::kFocusStayedInEdit, m_english).arg(editId).toStdString();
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
    const QPixmap picture = WholeWindowPicture(mainWindow());
    if (const WriteFailure failure = AfxWritePngFile(picture.toImage(), action.file))
        return WriteFailureText(failure, action.file, m_english);
    return {};
}

// Keys reach the widget with the keyboard focus: the user's view first
// takes it, which also makes it the active view of its frame.
std::string BatchRunner::focusView(const PanelWindows& windows)
{
    if (giveFocus(windows.view))
        return {};
    return TextQ(HostTexts::kViewTookNoFocus, m_english).toStdString();
}

// The view repaints once after the last key, not after each: what a key
// does to the cursor does not wait for the paint.
std::string BatchRunner::pressKeys(const PanelWindows& windows, const BatchAction& action)
{
    if (std::string why = focusView(windows); !why.empty())
        return why;
    for (int i = 0; i < action.presses; ++i)
        PressKey(windows.view->GetQWidget(), action.key);
    ProcessEvents();
    return {};
}

std::string BatchRunner::click(const PanelWindows& windows, const BatchAction& action)
{
    CRect client;
    windows.view->GetClientRect(&client);
    // A mouse message carries 16-bit coordinates; a point beyond them lies
    // outside any window, and the view clamps it like any other outside point.
    const int x = static_cast<int>(
        std::clamp<long long>(action.x, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
    ClickLeftButton(windows.view->GetQWidget(), QPoint(x, (client.top + client.bottom) / 2));
    ProcessEvents();
    return {};
}

// Where the data has fewer lines the cursor ends on the last one: that is
// as far as the user gets too, not a failure.
std::string BatchRunner::placeCursor(const PanelWindows& windows, const BatchAction& action)
{
    if (!ScriptNumber(windows.view, "cursor"))
        return TextQ(HostTexts::kViewReportsNoCursor, m_english).toStdString();
    if (std::string why = focusView(windows); !why.empty())
        return why;
    MoveCursorTo(
        action.line, [&] { return ScriptNumber(windows.view, "cursor"); },
        [&](ArrowKey key) { PressKey(windows.view->GetQWidget(), key); });
    ProcessEvents();
    return {};
}

// Compute is pressed like a user presses it; the computation runs to its
// end before the click returns. One that stopped has said why in a message.
std::string BatchRunner::compute(const PanelWindows& windows)
{
    CButton* button = FindControl<CButton>(windows, IDC_COMPUTE);
    if (!button)
        return missingControl(IDC_COMPUTE);
    const std::optional<int> before = ScriptNumber(windows.view, "completed_computations");
    if (!before)
        return TextQ(HostTexts::kViewReportsNoComputations, m_english).toStdString();
    button->Click();
    ProcessEvents();
    const std::optional<int> after = ScriptNumber(windows.view, "completed_computations");
    if (!after || *after != *before + 1)
        return TextQ(HostTexts::kComputationUnfinished, m_english).toStdString();
    return {};
}

std::string BatchRunner::cannotWrite(const BatchAction& action, const QString& why) const
{
    return TextQ(HostTexts::kCannotWriteFile, m_english).arg(QString::fromStdString(action.file), why).toStdString();
}

QString BatchRunner::unwritableFileReason(const QFileInfo& target) const
{
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return TextQ(HostTexts::kFolderDoesNotExist, m_english).arg(folder.filePath());
    if (!folder.isWritable())
        return TextQ(HostTexts::kFolderNotWritable, m_english).arg(folder.filePath());
    if (target.isDir())
        return TextQ(HostTexts::kIsAFolder, m_english);
    if (target.exists() && !target.isWritable())
        return TextQ(HostTexts::kFileNotWritable, m_english);
    return {};
}

std::string BatchRunner::sendToView(const PanelWindows& windows, UINT command, const BatchAction& action)
{
    windows.splitter->SetActivePane(0, 1);
    if (windows.frame->GetActiveView() != windows.view)
        return cannotWrite(action, TextQ(HostTexts::kViewNotActive, m_english));
    m_main.SendMessage(WM_COMMAND, command, 0);
    ProcessEvents();
    return {};
}

// The view has said in a message why it wrote nothing, if it did not.
std::string BatchRunner::writeIntoFolder(const PanelWindows& windows, const BatchAction& action, UINT command,
                                         const char* written, const QString& nothingWritten)
{
    const QString path = QFileInfo(QDir::current(), QString::fromStdString(action.file)).absoluteFilePath();
    if (!QDir().mkpath(path))
        return cannotWrite(action, TextQ(HostTexts::kCannotMakeFolder, m_english));
    const QString target = QDir(path).filePath(QString::fromUtf8(written));
    const FileStamp before = StampOf(target);
    bool asked = false;
    AfxSetFolderDialogHandler([&](const char*, CString& chosen) {
        asked = true;
        chosen = path.toUtf8().constData();
        return TRUE;
    });
    std::string why = sendToView(windows, command, action);
    AfxSetFolderDialogHandler({});
    if (!why.empty())
        return why;
    const FileStamp after = StampOf(target);
    if (!asked || !after.exists || (before.exists && after.modified == before.modified && after.size == before.size))
        return cannotWrite(action, nothingWritten);
    return {};
}

// The view's CSV export alone.
std::string BatchRunner::exportResults(const PanelWindows& windows, const BatchAction& action)
{
    return writeIntoFolder(windows, action, IDM_EXPORT_RESULTS, "forces.csv",
                           TextQ(HostTexts::kExportWroteNoResults, m_english));
}

// The report command of the menu ("Generate Report"): report.pdf and the CSV files.
std::string BatchRunner::generateReport(const PanelWindows& windows, const BatchAction& action)
{
    return writeIntoFolder(windows, action, IDM_OUTPUT_REPORT, "report.pdf",
                           TextQ(HostTexts::kReportWroteNothing, m_english));
}

// The command with Save As answered by the file given; the view has said
// in a message why it wrote nothing, if it did not.
QString BatchRunner::NothingWrittenText(UINT command) const
{
    switch (command) {
    case IDM_SAVE_BITMAP: return TextQ(HostTexts::kSaveWroteNoFile, m_english);
    case IDM_SAVE_DIAGNOSTICS: return TextQ(HostTexts::kDiagnosticsNotWritten, m_english);
    default: return TextQ(HostTexts::kExportWroteNoFile, m_english);
    }
}

std::string BatchRunner::answerSaveAs(const PanelWindows& windows, UINT command, const BatchAction& action)
{
    const QFileInfo target(QDir::current(), QString::fromStdString(action.file));
    if (const QString why = unwritableFileReason(target); !why.isEmpty())
        return cannotWrite(action, why);
    const QString path = target.absoluteFilePath();
    // The dialog gives a name without an extension the command's own.
    QString written = path;
    FileStamp before = StampOf(path);
    AfxSetFileDialogHandler([&](const FileDialogRequest& request, CString& chosen) {
        if (!request.defaultExt.IsEmpty() && target.suffix().isEmpty() && !path.endsWith('.')) {
            written = path + "." + QString::fromUtf8(request.defaultExt.GetString());
            before = StampOf(written);
        }
        chosen = path.toUtf8().constData();
        return true;
    });
    std::string why = sendToView(windows, command, action);
    AfxSetFileDialogHandler(nullptr);
    if (!why.empty())
        return why;
    const FileStamp after = StampOf(written);
    if (!after.exists || (before.exists && after.modified == before.modified && after.size == before.size))
        return cannotWrite(action, NothingWrittenText(command));
    return {};
}

std::string BatchRunner::copyBitmap(const PanelWindows& windows, const BatchAction& action)
{
    const QFileInfo target(QDir::current(), QString::fromStdString(action.file));
    if (const QString why = unwritableFileReason(target); !why.isEmpty())
        return cannotWrite(action, why);
    if (std::string why = sendToView(windows, IDM_COPY_BITMAP, action); !why.empty())
        return why;
    if (AfxGetClipboardBitmapSize() == CSize(0, 0))
        return cannotWrite(action, TextQ(HostTexts::kClipboardHoldsNoBitmap, m_english));
    WriteFailure failure;
    if (AfxSaveClipboardBitmap(target.absoluteFilePath().toUtf8().constData(), &failure))
        return {};
    if (failure)
        return WriteFailureText(failure, action.file, m_english);
    return cannotWrite(action, TextQ(HostTexts::kPngNotWritten, m_english));
}

void BatchRunner::noteLeftOutInputs()
{
    std::string why;
    const std::optional<PanelWindows> windows = FindPanel(m_main.MDIGetActive(), m_english, why);
    if (!windows)
        return;
    AddLeftOutInputs(windows->view->GetScriptValue("left_out_inputs").str(), m_leftOut);
}

// The frame's close button, then File/New on the project, count times.
std::string BatchRunner::reopen(const BatchAction& action)
{
    for (int i = 0; i < action.count; ++i) {
        const size_t before = m_main.GetMDIChildren().size();
        noteLeftOutInputs(); // what the document left out goes with it
        if (CMDIChildWnd* child = m_main.MDIGetActive())
            child->SendMessage(WM_CLOSE);
        ProcessEvents();
        if (m_main.GetMDIChildren().size() >= before)
            return TextQ(HostTexts::kDocumentDidNotClose, m_english).toStdString();
        m_main.SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
        ProcessEvents();
        if (!m_main.MDIGetActive())
            return TextQ(HostTexts::kNoDocumentOpened, m_english).toStdString();
    }
    return {};
}

// The menu's check item, clicked only when it is off: the action turns it on.
std::string BatchRunner::printInBlack()
{
    if (!GetHostApp()->m_bPrintBlack)
        m_main.SendMessage(WM_COMMAND, IDM_PRINT_BLACK, 0);
    return {};
}

std::string BatchRunner::cannotPrint(const BatchAction& action, const QString& why) const
{
    return TextQ(HostTexts::kCannotPrint, m_english).arg(QString::fromStdString(action.file), why).toStdString();
}

// The print command of the menu, with the framework's printer replaced by
// a PDF file of A4 portrait paper, so no dialog asks for a printer.
std::string BatchRunner::print(const PanelWindows& windows, const BatchAction& action)
{
    const QFileInfo target(QDir::current(), QString::fromStdString(action.file));
    const QString path = target.absoluteFilePath();
    if (const QString why = unwritableFileReason(target); !why.isEmpty())
        return cannotPrint(action, why);

    // The command goes to the active view of the active frame, as from the menu.
    windows.splitter->SetActivePane(0, 1);
    if (windows.frame->GetActiveView() != windows.view)
        return cannotPrint(action, TextQ(HostTexts::kViewNotActive, m_english));
    const FileStamp before = StampOf(path);
    AfxSetPrintToFile(path.toUtf8().constData());
    m_main.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    AfxSetPrintToFile(nullptr);
    ProcessEvents();

    if (const WriteFailure failure = AfxGetLastPrintFailure())
        return WriteFailureText(failure, action.file, m_english);
    const FileStamp after = StampOf(path);
    if (!after.exists || (before.exists && after.modified == before.modified))
        return cannotPrint(action, TextQ(HostTexts::kPrintWroteNoFile, m_english));
    if (after.size == 0)
        return cannotPrint(action, TextQ(HostTexts::kPdfEmpty, m_english));
    if (const int pages = AfxGetLastPrintedPageCount(); pages != 1)
        return cannotPrint(action, TextQ(HostTexts::kPrintJobPageCount, m_english).arg(pages));
    return {};
}

} // namespace

int MoveCursorTo(int line, const std::function<std::optional<int>()>& readCursor,
                 const std::function<void(ArrowKey)>& pressKey)
{
    const auto distance = [line](int cursor) { return static_cast<long long>(line) - cursor; };
    int presses = 0;
    for (std::optional<int> cursor = readCursor(); cursor && *cursor != line;) {
        const long long d = distance(*cursor);
        pressKey(d >= 10 ? ArrowKey::Up : d <= -10 ? ArrowKey::Down : d > 0 ? ArrowKey::Right : ArrowKey::Left);
        ++presses;
        const std::optional<int> moved = readCursor();
        // Every key must bring the cursor nearer, so the keys always end.
        if (!moved || std::llabs(distance(*moved)) >= std::llabs(d))
            break;
        cursor = moved;
    }
    return presses;
}

void AddLeftOutInputs(const std::string& lines, std::vector<std::string>& inputs)
{
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && std::find(inputs.begin(), inputs.end(), line) == inputs.end())
            inputs.push_back(line);
}

int BatchExitStatus(bool settingsRefused, bool actionFailed, bool inputsLeftOut)
{
    if (settingsRefused)
        return kExitBadInput;
    if (actionFailed)
        return kExitActionFailed;
    return inputsLeftOut ? kExitInputsLeftOut : kExitOk;
}

int RunBatchActions(CMDIFrameWnd& mainFrame, const std::vector<BatchAction>& actions, bool english, std::ostream& out,
                    std::ostream& err)
{
    BatchRunner runner(mainFrame, english, out);
    bool failed = false;
    for (const BatchAction& action : actions) {
        const std::string why = runner.run(action);
        if (!why.empty()) {
            err << "kovu: " << action.text << ": " << why << std::endl;
            failed = true;
            break;
        }
    }
    runner.noteLeftOutInputs();
    for (const std::string& input : runner.leftOutInputs())
        err << "kovu: left out: " << input << std::endl;
    return BatchExitStatus(false, failed, !runner.leftOutInputs().empty());
}
