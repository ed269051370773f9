#include "HostResources.h"

#include "HostCommands.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

ResMenuItem Item(UINT id, const char* text) { return {id, text, MF_STRING, {}}; }
ResMenuItem CheckItem(UINT id, const char* text) { return {id, text, MF_STRING | MF_CHECKMARK, {}}; }
ResMenuItem Separator() { return {0, "", MF_SEPARATOR, {}}; }
ResMenuItem Popup(const char* text, std::vector<ResMenuItem> items, UINT flags = 0)
{
    return {0, text, MF_POPUP | flags, std::move(items)};
}

// The same commands as the module's menu 206, less those only an open
// analysis document serves (bitmap, printing, window arrangement).
ResMenu ChineseMenu()
{
    return {
        kHostMenuChinese,
        {
            Popup("文件(&F)",
                  {Item(ID_FILE_NEW, "新建(&N)\tCtrl+N"), Item(IDM_OPEN_PROJECT, "打开项目(&O)...\tCtrl+O"),
                   Separator(), Item(IDM_PARAMETERS, "参数设置(&P)"), Separator(),
                   Item(ID_FILE_PRINT_SETUP, "打印设置(&R)..."), CheckItem(IDM_PRINT_BLACK, "黑白打印(&K)"), Separator(),
                   Item(IDM_OUTPUT_REPORT, "输出报告(&G)"),
                   Item(IDM_EXPORT_UFF, "输出UFF文件"), Item(IDM_IMPORT_UFF, "导入UFF格式文件"), Separator(),
                   Item(IDM_LOAD_MAIN_MENU, "调入主菜单(&L)\tCtrl+L"),
                   Item(IDM_RETURN_MAIN_MENU, "返回主菜单(&M)\tCtrl+M"), Separator(),
                   Item(ID_FILE_MRU_FILE1, "最近的项目"), Separator(), Item(ID_APP_EXIT, "退出(&X)")}),
            Popup("FRF计算(&C)",
                  {Item(IDM_RANDOM_SAMPLING, "随机采样(&R)"), Item(IDM_VARIABLE_TIMEBASE_SAMPLING, "变时基采样(&V)"),
                   Item(IDM_FRF_COMPUTE, "频响函数计算(&F)"), Item(IDM_FRF_REALTIME, "频响函数实时分析(&T)"),
                   Item(IDM_FRF_SHOW, "显示频响函数(&D)")}),
            Popup("传递路径分析(&T)",
                  {Item(IDM_OPERATING_SAMPLING, "运行数据采样(&R)"), Item(IDM_TPA_FREQUENCY, "频域法传递路径分析(&A)"),
                   Item(IDM_TPA_TIME, "时域法传递路径分析(&T)")}),
            Popup("查看(&V)", {Item(ID_VIEW_TOOLBAR, "工具栏(&T)"), Item(ID_VIEW_STATUS_BAR, "状态栏(&S)"),
                               Item(IDM_GRAPH_COLORS, "图形色彩(&C)")}),
            Popup("帮助(&H)",
                  {Item(ID_HELP_FINDER, "帮助主题(&H)"), Separator(), Item(ID_APP_ABOUT, "关于传递路径分析(&A)...")},
                  MF_HELP),
        }};
}

ResMenu EnglishMenu()
{
    return {kHostMenuEnglish,
            {
                Popup("&File", {Item(ID_FILE_NEW, "&New\tCtrl+N"), Item(IDM_OPEN_PROJECT, "&Open Project...\tCtrl+O"),
                                Separator(), Item(IDM_PARAMETERS, "&Parameter Settings"), Separator(),
                                Item(ID_FILE_PRINT_SETUP, "Print Set&up..."),
                                CheckItem(IDM_PRINT_BLACK, "Print in &Black"), Separator(),
                                Item(IDM_OUTPUT_REPORT, "&Generate Report"), Item(IDM_EXPORT_UFF, "&Export UFF File"),
                                Item(IDM_IMPORT_UFF, "&Import UFF File"), Separator(),
                                Item(IDM_LOAD_MAIN_MENU, "&Load Main Menu\tCtrl+L"),
                                Item(IDM_RETURN_MAIN_MENU, "Return to &Main Menu\tCtrl+M"), Separator(),
                                Item(ID_FILE_MRU_FILE1, "Recent Projects"), Separator(), Item(ID_APP_EXIT, "E&xit")}),
                Popup("FRF &Computation",
                      {Item(IDM_RANDOM_SAMPLING, "&Random Sampling"),
                       Item(IDM_VARIABLE_TIMEBASE_SAMPLING, "&Variable Time Base Sampling"),
                       Item(IDM_FRF_COMPUTE, "&FRF Computation"), Item(IDM_FRF_REALTIME, "FRF &Real-Time Analysis"),
                       Item(IDM_FRF_SHOW, "&Display FRF")}),
                Popup("&Transfer Path Analysis", {Item(IDM_OPERATING_SAMPLING, "&Operating Data Sampling"),
                                                  Item(IDM_TPA_FREQUENCY, "Frequency Domain &Analysis"),
                                                  Item(IDM_TPA_TIME, "&Time Domain Analysis")}),
                Popup("&View", {Item(ID_VIEW_TOOLBAR, "&Tool Bar"), Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
                                Item(IDM_GRAPH_COLORS, "Graph &Colours")}),
                Popup("&Help",
                      {Item(ID_HELP_FINDER, "&Help Topics"), Separator(),
                       Item(ID_APP_ABOUT, "&About Transfer Path Analysis...")},
                      MF_HELP),
            }};
}

// The host's keys, in both languages; an analysis frame's own come first.
ResAccelTable HostAccelerators(UINT id)
{
    return {id,
            {{"Ctrl+N", ID_FILE_NEW},
             {"Ctrl+O", IDM_OPEN_PROJECT},
             {"Ctrl+L", IDM_LOAD_MAIN_MENU},
             {"Ctrl+M", IDM_RETURN_MAIN_MENU}}};
}

// Our logo: a white K over a yellow wave with a red measurement point,
// on a navy tile. Pixels index the standard 16-colour palette.
ResIconGroup Logo()
{
    ResIconImage large{
        32,
        32,
        {
            "..0000000000000000000000000000..", ".004444444444444444444444444400.", "00444444444444444444444444444400",
            "04444444444444444444444444444440", "0444444FFF44444444FFFFF444444440", "0444444FFF4444444FFFF44444444440",
            "0444444FFF444444FFFF444444444440", "0444444FFF4444FFFFF4444994444440", "0444444FFF444FFFF444449999444440",
            "0444444FFF44FFFF4444499999944440", "0444444FFFFFFFF44444499999944440", "0444444FFFFFF4444444449999444440",
            "0444444FFFFFFF444444444994444440", "0444444FFF44FFFF4444444444444440", "0444444FFF444FFFF444444444444440",
            "0444444FFF4444FFFF44444444444440", "0444444FFF444444FFFF444444444440", "0444444FFF4444444FFFF44444444440",
            "0444444FFF44444444FFFF4444444440", "0444444FFF4444444444FFF444444440", "04444444444444444444444444444440",
            "04444444444444444444444444444440", "0444444444444BBBBBB4444444444440", "044444444444BBBBBBBB444444444440",
            "04444444444BBB4444BBB44444444440", "044B444444BBB444444BBB444444B440", "044BB4444BBB44444444BBB4444BB440",
            "044BBBBBBBB4444444444BBBBBBBB440", "04444BBBBB444444444444BBBBB44440", "00444444444444444444444444444400",
            ".004444444444444444444444444400.", "..0000000000000000000000000000..",
        }};
    ResIconImage small{16,
                       16,
                       {
                           ".00000000000000.",
                           "0444444444444440",
                           "044FF4444FFF4440",
                           "044FF44FFFF44440",
                           "044FF4FFF4499440",
                           "044FFFFF44499940",
                           "044FFFFFF4449440",
                           "044FF44FFF444440",
                           "044FF444FFF44440",
                           "044FF4444FFF4440",
                           "0444444444444440",
                           "044444BBBB444440",
                           "0B444BB44BB444B0",
                           "0BBBBB4444BBBBB0",
                           "0444444444444440",
                           ".00000000000000.",
                       }};
    return {kLogoIcon, {large, small}};
}

const ResMenuItem* FindItem(const std::vector<ResMenuItem>& items, UINT id)
{
    for (const ResMenuItem& item : items) {
        if (item.flags & MF_POPUP) {
            if (const ResMenuItem* found = FindItem(item.items, id))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

std::string PlainMenuText(std::string text)
{
    text = text.substr(0, text.find('\t'));
    for (size_t at = text.find("(&"); at != std::string::npos; at = text.find("(&")) {
        const size_t close = text.find(')', at);
        if (close == std::string::npos)
            break;
        text.erase(at, close - at + 1);
    }
    for (size_t at; (at = text.find('&')) != std::string::npos;)
        text.erase(at, 1);
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

const ResourceTable& HostResources()
{
    static const ResourceTable table{{ChineseMenu(), EnglishMenu()},
                                     {},
                                     {Logo()},
                                     {HostAccelerators(kHostMenuChinese), HostAccelerators(kHostMenuEnglish)}};
    return table;
}

std::string HostCommandName(bool english, UINT commandId)
{
    const UINT menuId = HostMenuId(english);
    for (const ResMenu& menu : HostResources().menus)
        if (menu.id == menuId)
            for (const ResMenuItem& popup : menu.popups)
                if (const ResMenuItem* item = FindItem(popup.items, commandId))
                    return PlainMenuText(item->text);
    return {};
}

QIcon IconFromResource(UINT id)
{
    QIcon icon;
    const ResIconGroup* group = AfxFindIcon(id);
    if (!group)
        return icon;
    for (const ResIconImage& image : group->images) {
        QImage picture(image.width, image.height, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < image.height && y < static_cast<int>(image.rows.size()); ++y)
            for (int x = 0; x < image.width && image.rows[y][x]; ++x) {
                const char pixel = image.rows[y][x];
                if (pixel == '.')
                    continue; // transparent
                const int index = pixel <= '9' ? pixel - '0' : (pixel | 0x20) - 'a' + 10;
                const COLORREF c = AfxIconPaletteColor(index);
                picture.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
