#include "CommandLine.h"

#include "HostText.h"
#include "PanelIds.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

struct ArrowKeyName {
    std::string_view name;
    ArrowKey key;
};

constexpr ArrowKeyName kArrowKeys[] = {
    {"left", ArrowKey::Left}, {"right", ArrowKey::Right}, {"up", ArrowKey::Up}, {"down", ArrowKey::Down}};

// Large enough for any screen, small enough that an off-screen window fits in memory.
constexpr int kMaxWindowSide = 8192;

// The whole text as a decimal integer: no sign but "-", no spaces, no rest.
template <class Int = int>
std::optional<Int> ParseInt(std::string_view text)
{
    Int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

class ArgumentParser {
public:
    ArgumentParser(const std::vector<std::string>& args, bool english) : m_args(args), m_english(english) {}
    CommandLineResult parse();

private:
    bool parseOne(const std::string& arg);
    bool parseAction(const std::string& arg);
    // The value after an option; an absent one or another option is an error.
    bool takeValue(const std::string& option, const char* whatEnglish, const char* whatChinese, std::string& value);
    bool fail(const QString& text)
    {
        m_error = text.toStdString();
        return false;
    }
    bool fail(const char* englishText, const char* chineseText, const QString& a1)
    {
        return fail(TrQ(m_english, englishText, chineseText).arg(a1));
    }
    bool fail(const char* englishText, const char* chineseText, const QString& a1, const QString& a2)
    {
        return fail(TrQ(m_english, englishText, chineseText).arg(a1, a2));
    }
    bool parseSize(BatchAction& action, const std::string& value);
    bool parseResponse(BatchAction& action, const std::string& value);
    bool parseStyle(BatchAction& action, const std::string& value);
    bool parseComponents(BatchAction& action, const std::string& value);
    bool parseKey(BatchAction& action, const std::string& value);
    bool parseClick(BatchAction& action, const std::string& value);
    bool parseCursor(BatchAction& action, const std::string& value);
    bool parseReopen(BatchAction& action, const std::string& value);

    const std::vector<std::string>& m_args;
    bool m_english;
    size_t m_pos = 0;
    CommandLine m_result;
    std::string m_error;
};

CommandLineResult ArgumentParser::parse()
{
    while (m_pos < m_args.size())
        if (!parseOne(m_args[m_pos++]))
            return {std::nullopt, m_error};
    if (m_result.help)
        return {m_result, {}};
    if (!m_result.actions.empty() && !m_result.batch) {
        fail("%1 is a batch action: it needs --batch", "%1 是批处理动作, 需要 --batch",
             QString::fromStdString(m_result.actions.front().text));
        return {std::nullopt, m_error};
    }
    if (m_result.batch && m_result.projectFile.empty()) {
        fail(TrQ(m_english, "--batch needs --project FILE", "--batch 需要 --project 文件"));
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
        if (m_result.english && *m_result.english != english)
            return fail(TrQ(m_english, "--english and --chinese exclude each other", "--english 与 --chinese 不能同时使用"));
        m_result.english = english;
        return true;
    }
    if (arg == "--project") {
        if (!m_result.projectFile.empty())
            return fail("%1 is given twice", "%1 重复给出", a);
        return takeValue(arg, "a project file", "项目文件名", m_result.projectFile);
    }
    return parseAction(arg);
}

bool ArgumentParser::parseAction(const std::string& arg)
{
    const QString a = QString::fromStdString(arg);
    BatchAction action;
    std::string value;
    if (arg == "--size") {
        action.kind = BatchActionKind::Size;
        if (!takeValue(arg, "WIDTHxHEIGHT", "宽x高", value) || !parseSize(action, value))
            return false;
    } else if (arg == "--response") {
        action.kind = BatchActionKind::Response;
        if (!takeValue(arg, "a response number", "响应点编号", value) || !parseResponse(action, value))
            return false;
    } else if (arg == "--style") {
        action.kind = BatchActionKind::Style;
        if (!takeValue(arg, "a display style", "显示方式", value) || !parseStyle(action, value))
            return false;
    } else if (arg == "--components") {
        action.kind = BatchActionKind::Components;
        if (!takeValue(arg, "on or off", "on 或 off", value) || !parseComponents(action, value))
            return false;
    } else if (arg == "--time") {
        action.kind = BatchActionKind::Time;
        if (!takeValue(arg, "START and END", "起始和结束时间", action.start) ||
            !takeValue(arg, "START and END", "起始和结束时间", action.end))
            return false;
        value = action.start + " " + action.end;
    } else if (arg == "--dump-panel") {
        action.kind = BatchActionKind::DumpPanel;
    } else if (arg == "--screenshot") {
        action.kind = BatchActionKind::Screenshot;
        if (!takeValue(arg, "a PNG file name", "PNG 文件名", action.file))
            return false;
        value = action.file;
    } else if (arg == "--key") {
        action.kind = BatchActionKind::Key;
        if (!takeValue(arg, "a key: left, right, up or down, optionally :COUNT", "按键: left, right, up 或 down, 可加 :次数",
                       value) ||
            !parseKey(action, value))
            return false;
    } else if (arg == "--click") {
        action.kind = BatchActionKind::Click;
        if (!takeValue(arg, "a client x coordinate", "客户区 x 坐标", value) || !parseClick(action, value))
            return false;
    } else if (arg == "--cursor") {
        action.kind = BatchActionKind::Cursor;
        if (!takeValue(arg, "a line number", "谱线序号", value) || !parseCursor(action, value))
            return false;
    } else if (arg == "--print") {
        action.kind = BatchActionKind::Print;
        if (!takeValue(arg, "a PDF file name", "PDF 文件名", action.file))
            return false;
        value = action.file;
    } else if (arg == "--compute") {
        action.kind = BatchActionKind::Compute;
    } else if (arg == "--export") {
        action.kind = BatchActionKind::Export;
        if (!takeValue(arg, "a folder", "文件夹", action.file))
            return false;
        value = action.file;
    } else if (arg == "--report") {
        action.kind = BatchActionKind::Report;
        if (!takeValue(arg, "a folder", "文件夹", action.file))
            return false;
        value = action.file;
    } else if (arg == "--export-uff") {
        action.kind = BatchActionKind::ExportUff;
        if (!takeValue(arg, "a universal file name", "通用文件名", action.file))
            return false;
        value = action.file;
    } else if (arg == "--save-bitmap") {
        action.kind = BatchActionKind::SaveBitmap;
        if (!takeValue(arg, "a BMP file name", "BMP 文件名", action.file))
            return false;
        value = action.file;
    } else if (arg == "--copy-bitmap") {
        action.kind = BatchActionKind::CopyBitmap;
        if (!takeValue(arg, "a PNG file name", "PNG 文件名", action.file))
            return false;
        value = action.file;
    } else if (arg == "--save-diagnostics") {
        action.kind = BatchActionKind::SaveDiagnostics;
        if (!takeValue(arg, "a PNG file name", "PNG 文件名", action.file))
            return false;
        value = action.file;
    } else if (arg == "--reopen") {
        action.kind = BatchActionKind::Reopen;
        if (!takeValue(arg, "a count", "次数", value) || !parseReopen(action, value))
            return false;
    } else {
        return fail("unknown argument \"%1\" (kovu --help lists them)", "未知参数 \"%1\" (kovu --help 列出全部参数)", a);
    }
    action.text = value.empty() ? arg : arg + " " + value;
    m_result.actions.push_back(std::move(action));
    return true;
}

bool ArgumentParser::takeValue(const std::string& option, const char* whatEnglish, const char* whatChinese,
                               std::string& value)
{
    const bool present = m_pos < m_args.size() && m_args[m_pos].rfind("--", 0) != 0;
    if (!present)
        return fail(TrQ(m_english, "%1 needs %2", "%1 需要%2")
                        .arg(QString::fromStdString(option), TrQ(m_english, whatEnglish, whatChinese)));
    value = m_args[m_pos++];
    return true;
}

bool ArgumentParser::parseSize(BatchAction& action, const std::string& value)
{
    const size_t x = value.find_first_of("xX");
    const std::optional<int> w = x == std::string::npos ? std::nullopt : ParseInt(std::string_view(value).substr(0, x));
    const std::optional<int> h = x == std::string::npos ? std::nullopt : ParseInt(std::string_view(value).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return fail("--size \"%1\": expected WIDTHxHEIGHT in pixels, each 1 to %2, e.g. 1280x800",
                    "--size \"%1\": 应为 宽x高 (像素, 各为 1 到 %2), 例如 1280x800", QString::fromStdString(value),
                    QString::number(kMaxWindowSide));
    action.width = *w;
    action.height = *h;
    return true;
}

bool ArgumentParser::parseResponse(BatchAction& action, const std::string& value)
{
    const std::optional<int> n = ParseInt(value);
    if (!n || *n < 1)
        return fail("--response \"%1\": expected a response number 1, 2, ...", "--response \"%1\": 应为响应点编号 1, 2, ...",
                    QString::fromStdString(value));
    action.responseNumber = *n;
    return true;
}

bool ArgumentParser::parseStyle(BatchAction& action, const std::string& value)
{
    for (size_t i = 0; i < panel::kDisplayStyles.size(); ++i)
        if (value == panel::kDisplayStyles[i].name) {
            action.style = static_cast<int>(i);
            return true;
        }
    return fail("--style \"%1\": expected bitmap, spectrum, vector, force or decomposition",
                "--style \"%1\": 应为 bitmap, spectrum, vector, force 或 decomposition", QString::fromStdString(value));
}

bool ArgumentParser::parseComponents(BatchAction& action, const std::string& value)
{
    if (value != "on" && value != "off")
        return fail("--components \"%1\": expected on or off", "--components \"%1\": 应为 on 或 off",
                    QString::fromStdString(value));
    action.on = value == "on";
    return true;
}

// "left", "up:25": the key and how often it is pressed.
bool ArgumentParser::parseKey(BatchAction& action, const std::string& value)
{
    const std::string_view text(value);
    const size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const auto* key = std::find_if(std::begin(kArrowKeys), std::end(kArrowKeys),
                                   [&](const ArrowKeyName& k) { return k.name == name; });
    const std::optional<int> presses = colon == std::string_view::npos ? 1 : ParseInt(text.substr(colon + 1));
    if (key == std::end(kArrowKeys) || !presses || *presses < 1 || *presses > kMaxKeyPresses)
        return fail("--key \"%1\": expected left, right, up or down, optionally followed by :COUNT "
                    "(1 to %2), e.g. up:10",
                    "--key \"%1\": 应为 left, right, up 或 down, 可加 :次数 (1 到 %2), 例如 up:10",
                    QString::fromStdString(value), QString::number(kMaxKeyPresses));
    action.key = key->key;
    action.presses = *presses;
    return true;
}

bool ArgumentParser::parseClick(BatchAction& action, const std::string& value)
{
    const std::optional<long long> x = ParseInt<long long>(value);
    if (!x)
        return fail("--click \"%1\": expected a whole number of pixels, e.g. 300 or -20",
                    "--click \"%1\": 应为整数像素值, 例如 300 或 -20", QString::fromStdString(value));
    action.x = *x;
    return true;
}

bool ArgumentParser::parseCursor(BatchAction& action, const std::string& value)
{
    const std::optional<int> line = ParseInt(value);
    if (!line || *line < 0)
        return fail("--cursor \"%1\": expected a line number 0, 1, 2, ...", "--cursor \"%1\": 应为谱线序号 0, 1, 2, ...",
                    QString::fromStdString(value));
    action.line = *line;
    return true;
}

bool ArgumentParser::parseReopen(BatchAction& action, const std::string& value)
{
    const std::optional<int> count = ParseInt(value);
    if (!count || *count < 1 || *count > kMaxReopenCount)
        return fail("--reopen \"%1\": expected a count 1 to %2", "--reopen \"%1\": 应为次数 1 到 %2",
                    QString::fromStdString(value), QString::number(kMaxReopenCount));
    action.count = *count;
    return true;
}

} // namespace

bool CommandLineWantsEnglish(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "--chinese") == args.end();
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    return ArgumentParser(args, CommandLineWantsEnglish(args)).parse();
}

std::string UsageText(bool english)
{
    if (english)
        return "Usage: kovu [--project FILE] [--english|--chinese] [--batch] [ACTION ...]\n"
               "\n"
               "Without --batch kovu opens its window; with --project it opens a transfer path\n"
               "analysis document on that project, without it asks for a project file.\n"
               "With --batch no window is shown: a document is opened on the project and the\n"
               "actions run in the order given. Message boxes print \"message: TEXT\" on stderr.\n"
               "\n"
               "Actions:\n"
               "  --size WxH              size of the main window\n"
               "  --response N            select response number N in the panel\n"
               "  --style NAME            bitmap, spectrum, vector, force or decomposition\n"
               "  --components on|off     the principal component check box\n"
               "  --time START END        type the analysis time range, leaving each edit\n"
               "  --dump-panel            print the panel's state as \"key: value\" lines\n"
               "  --screenshot FILE.png   save a picture of the main window\n"
               "  --key KEY[:COUNT]       press left, right, up or down on the view COUNT times\n"
               "                          (default 1, at most 100000)\n"
               "  --click X               click the view at client x = X, halfway down\n"
               "  --cursor K              move the cursor to line K with the arrow keys, as far\n"
               "                          as the data allows\n"
               "  --print FILE.pdf        print the view to a PDF file of A4 portrait paper\n"
               "  --compute               press Compute\n"
               "  --export DIR            export the results as CSV files into the folder DIR\n"
               "  --report DIR            generate the report: report.pdf and the CSV files\n"
               "                          into the folder DIR\n"
               "  --export-uff FILE       export the results as one universal file (answers\n"
               "                          Save As)\n"
               "  --save-bitmap FILE      save the page as a bitmap file (answers Save As)\n"
               "  --copy-bitmap FILE.png  copy the page to the clipboard and save the\n"
               "                          clipboard's bitmap as FILE.png\n"
               "  --reopen COUNT          close the document and open it again on the same\n"
               "                          project, COUNT times (1 to 1000)\n"
               "  --save-diagnostics FILE.png\n"
               "                          save the inversion-quality page, 1280 x 800\n"
               "\n"
               "Exit status: 0 all actions ran, 1 an action failed, 2 bad arguments,\n"
               "project file or installation.\n";
    return "用法: kovu [--project 文件] [--english|--chinese] [--batch] [动作 ...]\n"
           "\n"
           "不带 --batch 时打开主窗口; 给出 --project 时打开该项目的传递路径分析文档,\n"
           "否则询问项目文件。\n"
           "带 --batch 时不显示窗口: 打开项目的文档, 按给出的顺序执行动作。\n"
           "消息框在标准错误输出上打印 \"message: 文本\"。\n"
           "\n"
           "动作:\n"
           "  --size 宽x高            主窗口大小\n"
           "  --response N            在控制面板中选择响应点 N\n"
           "  --style 名称            bitmap, spectrum, vector, force 或 decomposition\n"
           "  --components on|off     主分量分析复选框\n"
           "  --time 起始 结束        输入分析时间区间, 并离开每个编辑框\n"
           "  --dump-panel            以 \"键: 值\" 行打印控制面板的状态\n"
           "  --screenshot 文件.png   保存主窗口的图像\n"
           "  --key 按键[:次数]       在视图上按 left, right, up 或 down 键若干次\n"
           "                          (默认 1 次, 最多 100000 次)\n"
           "  --click X               在视图客户区 x = X 处 (垂直居中) 单击\n"
           "  --cursor K              用方向键把光标移到第 K 条谱线, 数据允许多远就移多远\n"
           "  --print 文件.pdf        把视图打印到 A4 纵向纸张的 PDF 文件\n"
           "  --compute               按下计算按钮\n"
           "  --export 文件夹         把计算结果以 CSV 文件输出到该文件夹\n"
           "  --report 文件夹         输出报告: 把 report.pdf 和 CSV 文件写入该文件夹\n"
           "  --export-uff 文件       把计算结果输出为一个通用文件 (回答另存为对话框)\n"
           "  --save-bitmap 文件      把页面存为位图文件 (回答另存为对话框)\n"
           "  --copy-bitmap 文件.png  把页面复制到剪贴板, 再把剪贴板的位图存为 PNG\n"
           "  --reopen 次数           关闭文档再在同一项目上重新打开, 重复若干次 (1 到 1000)\n"
           "  --save-diagnostics 文件.png\n"
           "                          把求逆质量页面存为 1280 x 800 的 PNG\n"
           "\n"
           "退出码: 0 全部动作完成, 1 有动作失败, 2 参数、项目文件或安装有误。\n";
}
