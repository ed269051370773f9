/*
 * Turns the program's arguments into a CommandLine of settings and ordered batch actions, or into
 * one error text, and builds the usage text. One table of actions drives both: the parser looks an
 * argument up in it, takes as many values as the row asks for and hands them to the row's member
 * function, and the usage text is made from the same rows. The first error ends the parse; checks
 * that need the whole command line, such as an action without --batch, run after the last
 * argument. The language of the messages is settled beforehand by a scan of the raw arguments, so
 * it does not depend on where the language option stands.
 */
#include "CommandLine.h"

#include "HostText.h"
#include "PanelAccess.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

struct ArrowKeyName {
    std::string_view name;
    ArrowKey key;
};

// Names are matched exactly and in lower case, so "Left" is refused.
constexpr ArrowKeyName kArrowKeys[] = {
    {"left", ArrowKey::Left}, {"right", ArrowKey::Right}, {"up", ArrowKey::Up}, {"down", ArrowKey::Down}};

// Large enough for any screen, small enough that an off-screen window fits in memory.
constexpr int kMaxWindowSide = 8192;

// The whole text as a decimal integer: no sign but "-", no spaces, no rest.
template <class Int = int>
std::optional<Int> ParseInt(std::string_view text)
{
    Int value = 0;
    // from_chars stops at the first character that does not fit and reports overflow in ec.
    // Comparing end with the end of the text therefore refuses "12a", where it stops after "12",
    // and ec refuses a number too large for Int.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

using Values = std::vector<std::string>;

// Makes one pass over one argument list; nothing resets its members, so each parse needs a new
// object. A method that returns false has already stored the message through fail(), and parse()
// hands out that message.
class ArgumentParser {
public:
    ArgumentParser(const std::vector<std::string>& args, bool english) : m_args(args), m_english(english) {}
    CommandLineResult parse();

    // The actions' values into the action, as the table of actions below names them.
    bool parseSize(BatchAction& action, const Values& values);
    bool parseResponse(BatchAction& action, const Values& values);
    bool parseStyle(BatchAction& action, const Values& values);
    bool parseComponents(BatchAction& action, const Values& values);
    bool parseKey(BatchAction& action, const Values& values);
    bool parseClick(BatchAction& action, const Values& values);
    bool parseCursor(BatchAction& action, const Values& values);
    bool parseReopen(BatchAction& action, const Values& values);
    bool parseTime(BatchAction& action, const Values& values);
    bool parseFile(BatchAction& action, const Values& values);

private:
    bool parseOne(const std::string& arg);
    bool parseAction(const std::string& arg);
    // The value after an option; an absent one or another option is an error.
    bool takeValue(const std::string& option, const BilingualText& what, std::string& value);
    // Returns false so that a caller can store the message and leave in one statement.
    bool fail(const QString& text)
    {
        m_error = text.toStdString();
        return false;
    }
    bool fail(const BilingualText& text, const QString& a1) { return fail(TextQ(text, m_english).arg(a1)); }
    // Both values go in with a single arg() call, so a "%2" that the user typed in a1 is not taken
    // for the place of a2.
    bool fail(const BilingualText& text, const QString& a1, const QString& a2)
    {
        return fail(TextQ(text, m_english).arg(a1, a2));
    }

    // A reference, not a copy: the list must outlive the parser.
    const std::vector<std::string>& m_args;
    // The language of the error texts, fixed at construction. The language option met while
    // parsing goes to m_result.english and does not change this.
    bool m_english;
    // Index of the next argument not yet taken. parse() moves it past an option and takeValue()
    // past each value.
    size_t m_pos = 0;
    CommandLine m_result;
    std::string m_error;
};

// One batch action as the command line spells it, its values, and how the
// usage text describes it.
struct ActionOption {
    std::string_view name;
    BatchActionKind kind;
    // Also the size of the vector the parse function receives. A function that reads values[1]
    // needs a 2 here, as nothing else checks the index.
    int valueCount;                                             // 0 to 2 values follow the option
    BilingualText needs;                                        // what "--x needs ..." names when they are missing
    bool (ArgumentParser::*parse)(BatchAction&, const Values&); // null: the action has no values
    BilingualText usageValues;                                  // the values as the usage text writes them
    BilingualText usage;                                        // what it does; "\n" continues on a line of its own
};

// Every batch action, in the order the usage text and README.md list them.
// (One action a row or two: clang-format would give every field a line.)
// clang-format off
constexpr ActionOption kActionOptions[] = {
    {"--size", BatchActionKind::Size, 1, {"WIDTHxHEIGHT", "宽x高"}, &ArgumentParser::parseSize, {"WxH", "宽x高"},
     {"size of the main window", "主窗口大小"}},
    {"--response", BatchActionKind::Response, 1, {"a response number", "响应点编号"}, &ArgumentParser::parseResponse,
     {"N", "N"}, {"select response number N in the panel", "在控制面板中选择响应点 N"}},
    {"--style", BatchActionKind::Style, 1, {"a display style", "显示方式"}, &ArgumentParser::parseStyle,
     {"NAME", "名称"},
     {"bitmap, spectrum, vector, force or decomposition", "bitmap, spectrum, vector, force 或 decomposition"}},
    {"--components", BatchActionKind::Components, 1, {"on or off", "on 或 off"}, &ArgumentParser::parseComponents,
     {"on|off", "on|off"}, {"the principal component check box", "主分量分析复选框"}},
    {"--time", BatchActionKind::Time, 2, {"START and END", "起始和结束时间"}, &ArgumentParser::parseTime,
     {"START END", "起始 结束"},
     {"type the analysis time range, leaving each edit", "输入分析时间区间, 并离开每个编辑框"}},
    {"--dump-panel", BatchActionKind::DumpPanel, 0, {}, nullptr, {},
     {"print the panel's state as \"key: value\" lines", "以 \"键: 值\" 行打印控制面板的状态"}},
    {"--screenshot", BatchActionKind::Screenshot, 1, {"a PNG file name", "PNG 文件名"}, &ArgumentParser::parseFile,
     {"FILE.png", "文件.png"}, {"save a picture of the main window", "保存主窗口的图像"}},
    {"--key", BatchActionKind::Key, 1,
     {"a key: left, right, up or down, optionally :COUNT", "按键: left, right, up 或 down, 可加 :次数"},
     &ArgumentParser::parseKey, {"KEY[:COUNT]", "按键[:次数]"},
     {"press left, right, up or down on the view COUNT times\n(default 1, at most 100000)",
      "在视图上按 left, right, up 或 down 键若干次\n(默认 1 次, 最多 100000 次)"}},
    {"--click", BatchActionKind::Click, 1, {"a client x coordinate", "客户区 x 坐标"}, &ArgumentParser::parseClick,
     {"X", "X"}, {"click the view at client x = X, halfway down", "在视图客户区 x = X 处 (垂直居中) 单击"}},
    {"--cursor", BatchActionKind::Cursor, 1, {"a line number", "谱线序号"}, &ArgumentParser::parseCursor, {"K", "K"},
     {"move the cursor to line K with the arrow keys, as far\nas the data allows",
      "用方向键把光标移到第 K 条谱线, 数据允许多远就移多远"}},
    {"--print", BatchActionKind::Print, 1, {"a PDF file name", "PDF 文件名"}, &ArgumentParser::parseFile,
     {"FILE.pdf", "文件.pdf"}, {"print the view to a PDF file of A4 portrait paper", "把视图打印到 A4 纵向纸张的 PDF 文件"}},
    {"--print-black", BatchActionKind::PrintBlack, 0, {}, nullptr, {},
     {"turn Print in Black on: the prints and reports that\nfollow draw with black pens",
      "打开黑白打印: 其后的打印和报告用黑色画笔绘制"}},
    {"--compute", BatchActionKind::Compute, 0, {}, nullptr, {}, {"press Compute", "按下计算按钮"}},
    {"--export", BatchActionKind::Export, 1, {"a folder", "文件夹"}, &ArgumentParser::parseFile, {"DIR", "文件夹"},
     {"export the results as CSV files into the folder DIR", "把计算结果以 CSV 文件输出到该文件夹"}},
    {"--report", BatchActionKind::Report, 1, {"a folder", "文件夹"}, &ArgumentParser::parseFile, {"DIR", "文件夹"},
     {"generate the report: report.pdf and the CSV files\ninto the folder DIR",
      "输出报告: 把 report.pdf 和 CSV 文件写入该文件夹"}},
    {"--export-uff", BatchActionKind::ExportUff, 1, {"a universal file name", "通用文件名"}, &ArgumentParser::parseFile,
     {"FILE", "文件"},
     {"export the results as one universal file (answers\nSave As)", "把计算结果输出为一个通用文件 (回答另存为对话框)"}},
    {"--save-bitmap", BatchActionKind::SaveBitmap, 1, {"a BMP file name", "BMP 文件名"}, &ArgumentParser::parseFile,
     {"FILE", "文件"}, {"save the page as a bitmap file (answers Save As)", "把页面存为位图文件 (回答另存为对话框)"}},
    {"--copy-bitmap", BatchActionKind::CopyBitmap, 1, {"a PNG file name", "PNG 文件名"}, &ArgumentParser::parseFile,
     {"FILE.png", "文件.png"},
     {"copy the page to the clipboard and save the\nclipboard's bitmap as FILE.png",
      "把页面复制到剪贴板, 再把剪贴板的位图存为 PNG"}},
    {"--reopen", BatchActionKind::Reopen, 1, {"a count", "次数"}, &ArgumentParser::parseReopen, {"COUNT", "次数"},
     {"close the document and open it again on the same\nproject, COUNT times (1 to 1000)",
      "关闭文档再在同一项目上重新打开, 重复若干次 (1 到 1000)"}},
    {"--save-diagnostics", BatchActionKind::SaveDiagnostics, 1, {"a PNG file name", "PNG 文件名"},
     &ArgumentParser::parseFile, {"FILE.png", "文件.png"},
     {"save the inversion-quality page, 1280 x 800", "把求逆质量页面存为 1280 x 800 的 PNG"}},
};
// clang-format on

const ActionOption* FindActionOption(std::string_view name)
{
    // The result points into the constant table, so it stays valid for the whole run; an unknown
    // name gives null.
    const auto* option = std::find_if(std::begin(kActionOptions), std::end(kActionOptions),
                                      [&](const ActionOption& o) { return o.name == name; });
    return option == std::end(kActionOptions) ? nullptr : option;
}

CommandLineResult ArgumentParser::parse()
{
    // m_pos moves on before parseOne() runs, so takeValue() finds the argument after the option
    // and not the option itself.
    while (m_pos < m_args.size())
        if (!parseOne(m_args[m_pos++]))
            return {std::nullopt, m_error};
    // Help skips the two checks below, so "--help --compute" is accepted without --batch. A bad
    // argument anywhere in the list is still an error, because the loop above has read them all.
    if (m_result.help)
        return {m_result, {}};
    // Checked only here because --batch may come after the actions. The message names the first
    // action.
    if (!m_result.actions.empty() && !m_result.batch) {
        fail(HostTexts::kBatchActionNeedsBatch, QString::fromStdString(m_result.actions.front().text));
        return {std::nullopt, m_error};
    }
    if (m_result.batch && m_result.projectFile.empty()) {
        fail(TextQ(HostTexts::kBatchNeedsProject, m_english));
        return {std::nullopt, m_error};
    }
    return {m_result, {}};
}

bool ArgumentParser::parseOne(const std::string& arg)
{
    const QString a = QString::fromStdString(arg);
    if (arg == "--help" || arg == "-h") {
        m_result.help = true;
        return true;
    }
    if (arg == "--batch") {
        m_result.batch = true;
        return true;
    }
    if (arg == "--english" || arg == "--chinese") {
        const bool english = arg == "--english";
        // Repeating the same language is harmless; only the other one is refused. An unset
        // m_result.english means that no language option has been met yet.
        if (m_result.english && *m_result.english != english)
            return fail(TextQ(HostTexts::kLanguagesExcludeEachOther, m_english));
        m_result.english = english;
        return true;
    }
    if (arg == "--project") {
        if (!m_result.projectFile.empty())
            return fail(HostTexts::kGivenTwice, a);
        return takeValue(arg, HostTexts::kProjectFileValue, m_result.projectFile);
    }
    // Whatever is not a setting must be a batch action; parseAction() reports it if it is not.
    return parseAction(arg);
}

bool ArgumentParser::parseAction(const std::string& arg)
{
    const ActionOption* option = FindActionOption(arg);
    if (!option)
        return fail(HostTexts::kUnknownArgument, QString::fromStdString(arg));
    BatchAction action;
    action.kind = option->kind;
    // The action as the user wrote it, with its values added below, for example "--time 0.1 0.5".
    action.text = arg;
    std::vector<std::string> values(option->valueCount);
    for (std::string& value : values) {
        if (!takeValue(arg, option->needs, value))
            return false;
        action.text += " " + value;
    }
    // Calls the row's member function on this parser. Rows without values have a null pointer and
    // are complete with their kind and text.
    if (option->parse && !(this->*option->parse)(action, values))
        return false;
    // Added only after every value was accepted, so the list holds complete actions in command
    // line order.
    m_result.actions.push_back(std::move(action));
    return true;
}

bool ArgumentParser::takeValue(const std::string& option, const BilingualText& what, std::string& value)
{
    // rfind with position 0 tests only the start of the text. An argument that begins with "--"
    // counts as the next option, while "-5" passes, which lets --click take a negative coordinate.
    // A file whose name begins with "--" has to be given with a path, as "./--name".
    const bool present = m_pos < m_args.size() && m_args[m_pos].rfind("--", 0) != 0;
    if (!present)
        return fail(
            TextQ(HostTexts::kOptionNeedsValue, m_english).arg(QString::fromStdString(option), TextQ(what, m_english)));
    value = m_args[m_pos++];
    return true;
}

bool ArgumentParser::parseSize(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    // Splits at the first x: "1280x800" gives 1280 and 800. "10x20x30" leaves "20x30" for the
    // height, which ParseInt refuses, and "x800" fails on its empty width.
    const size_t x = value.find_first_of("xX");
    const std::optional<int> w = x == std::string::npos ? std::nullopt : ParseInt(std::string_view(value).substr(0, x));
    const std::optional<int> h =
        x == std::string::npos ? std::nullopt : ParseInt(std::string_view(value).substr(x + 1));
    // The empty results are tested first, so the values are read only when both numbers parsed.
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return fail(HostTexts::kSizeInvalid, QString::fromStdString(value), QString::number(kMaxWindowSide));
    action.width = *w;
    action.height = *h;
    return true;
}

bool ArgumentParser::parseResponse(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    // Numbers start at 1. Only this lower bound is checked here; the number is not compared with
    // any project.
    const std::optional<int> n = ParseInt(value);
    if (!n || *n < 1)
        return fail(HostTexts::kResponseInvalid, QString::fromStdString(value));
    action.responseNumber = *n;
    return true;
}

bool ArgumentParser::parseStyle(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    for (size_t i = 0; i < panel::kDisplayStyles.size(); ++i)
        if (value == panel::kDisplayStyles[i].name) {
            // The style is stored as its index in panel::kDisplayStyles, so the order of that
            // array gives the number its meaning.
            action.style = static_cast<int>(i);
            return true;
        }
    return fail(HostTexts::kStyleInvalid, QString::fromStdString(value));
}

bool ArgumentParser::parseComponents(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    if (value != "on" && value != "off")
        return fail(HostTexts::kComponentsInvalid, QString::fromStdString(value));
    action.on = value == "on";
    return true;
}

// "left", "up:25": the key and how often it is pressed.
bool ArgumentParser::parseKey(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    const std::string_view text(value);
    const size_t colon = text.find(':');
    // Without a colon this is the whole text, since substr cuts a length of npos at the end.
    // "up:25" gives the name "up" and 25 presses; "up:" has an empty count and is refused.
    const std::string_view name = text.substr(0, colon);
    const auto* key = std::find_if(std::begin(kArrowKeys), std::end(kArrowKeys),
                                   [&](const ArrowKeyName& k) { return k.name == name; });
    const std::optional<int> presses = colon == std::string_view::npos ? 1 : ParseInt(text.substr(colon + 1));
    if (key == std::end(kArrowKeys) || !presses || *presses < 1 || *presses > kMaxKeyPresses)
        return fail(HostTexts::kKeyInvalid, QString::fromStdString(value), QString::number(kMaxKeyPresses));
    action.key = key->key;
    action.presses = *presses;
    return true;
}

bool ArgumentParser::parseClick(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    // Zero and negative values are accepted; only text that is no integer or does not fit in a
    // long long is refused.
    const std::optional<long long> x = ParseInt<long long>(value);
    if (!x)
        return fail(HostTexts::kClickInvalid, QString::fromStdString(value));
    action.x = *x;
    return true;
}

bool ArgumentParser::parseCursor(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    const std::optional<int> line = ParseInt(value);
    if (!line || *line < 0)
        return fail(HostTexts::kCursorInvalid, QString::fromStdString(value));
    action.line = *line;
    return true;
}

bool ArgumentParser::parseTime(BatchAction& action, const Values& values)
{
    // Both texts are kept as given and not checked as numbers, because they are typed into the
    // edits as they are.
    action.start = values[0];
    action.end = values[1];
    return true;
}

// Shared by the actions that take a file or a folder. The path is stored without looking at the
// disk or at its extension.
bool ArgumentParser::parseFile(BatchAction& action, const Values& values)
{
    action.file = values[0];
    return true;
}

bool ArgumentParser::parseReopen(BatchAction& action, const Values& values)
{
    const std::string& value = values[0];
    const std::optional<int> count = ParseInt(value);
    if (!count || *count < 1 || *count > kMaxReopenCount)
        return fail(HostTexts::kReopenInvalid, QString::fromStdString(value), QString::number(kMaxReopenCount));
    action.count = *count;
    return true;
}

} // namespace

bool CommandLineWantsEnglish(const std::vector<std::string>& args)
{
    // English unless "--chinese" appears. It can be searched for anywhere because takeValue()
    // refuses values that begin with "--", so it is never another option's value. With both
    // language options present, the error about them comes out in Chinese.
    return std::find(args.begin(), args.end(), "--chinese") == args.end();
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    // The parser lives only for this expression, and the result is returned by value, so nothing
    // refers to it afterwards.
    return ArgumentParser(args, CommandLineWantsEnglish(args)).parse();
}

std::vector<std::string_view> BatchActionNames()
{
    // The views refer to string literals in the table and stay valid for the whole run.
    std::vector<std::string_view> names;
    for (const ActionOption& option : kActionOptions)
        names.push_back(option.name);
    return names;
}

namespace {

// The columns a text takes in a terminal: Chinese characters take two.
size_t DisplayWidth(std::string_view utf8)
{
    size_t width = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte
        // Three-byte sequences from U+2E80 (E2 BA 80) on: CJK, full width.
        const bool wide =
            c >= 0xE3 || (c == 0xE2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0xBA);
        // Counted once per character, at its lead byte: "宽x高" is 7 bytes but 2 + 1 + 2 = 5
        // columns. Four-byte characters also count as two.
        width += wide ? 2 : 1;
    }
    return width;
}

// "  --size WxH              size of the main window": the option and its
// values in a column of their own, the description's lines beside them.
std::string ActionUsage(const ActionOption& option, bool english)
{
    // The width for the option and its values; descriptions start two columns further, at column
    // 26.
    constexpr size_t kOptionColumn = 24;
    std::string head = "  " + std::string(option.name);
    if (option.valueCount > 0)
        head += std::string(" ") + option.usageValues.In(english);
    // An option too wide for its column has the description on the next line.
    const size_t width = DisplayWidth(head);
    // "  --size WxH" is 12 wide and gets 26 - 12 = 14 spaces. "  --copy-bitmap FILE.png" is
    // exactly 24 and still fits with two spaces, while "  --save-diagnostics FILE.png" is 29 and
    // moves its description to the next line.
    if (width <= kOptionColumn)
        head.append(2 + kOptionColumn - width, ' ');
    else
        head += "\n" + std::string(2 + kOptionColumn, ' ');
    std::string text;
    std::string_view rest = option.usage.In(english);
    for (;;) {
        const size_t end = rest.find('\n');
        // When no "\n" is left, end is npos and substr takes the whole rest, so the last line is
        // written before the return below.
        text += head + std::string(rest.substr(0, end)) + "\n";
        if (end == std::string_view::npos)
            return text;
        rest.remove_prefix(end + 1);
        // Only the first line carries the option; the following ones get blanks of the same width,
        // so the description stays in its column.
        head.assign(2 + kOptionColumn, ' ');
    }
}

} // namespace

std::string UsageText(bool english)
{
    std::string actions;
    // The list comes from the parser's own table, so a new row appears here without further
    // changes.
    for (const ActionOption& option : kActionOptions)
        actions += ActionUsage(option, english);
    return HostTexts::kUsageHead.In(english) + actions + HostTexts::kUsageTail.In(english);
}
