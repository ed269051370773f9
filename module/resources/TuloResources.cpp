// The module's resource table. Texts are the module's own (Chinese menus in
// both languages; the control panel replaces its texts in English mode).
#include "resources/TuloResources.h"

#include "SharedTexts.h"
#include "resources/resource.h"
#include "shell/ShellTexts.h"

namespace {

using Kind = ResControlKind;

ResMenuItem Item(UINT id, const char* text) { return {id, text, MF_STRING, {}}; }
ResMenuItem Separator() { return {0, "", MF_SEPARATOR, {}}; }
ResMenuItem Popup(const char* text, std::vector<ResMenuItem> items, UINT flags = 0)
{
    return {0, text, MF_POPUP | flags, std::move(items)};
}

// The inversion's two commands close the analysis menu, in the language of
// the document type's menu.
ResMenuItem InversionSettingsItem(bool english)
{
    return Item(IDM_INVERSION_SETTINGS, ShellTexts::kInversionSettingsMenu.In(english));
}
ResMenuItem InversionQualityItem(bool english)
{
    return Item(IDM_INVERSION_QUALITY, SharedTexts::kInversionQuality.In(english));
}
// A check item beside Print Setup, likewise.
ResMenuItem PrintBlackItem(bool english)
{
    return {IDM_PRINT_BLACK, ShellTexts::kPrintBlackMenu.In(english), MF_STRING | MF_CHECKMARK, {}};
}

// The shared menu of the document type. The English menu lacks the two
// bitmap commands (and the separator after them).
ResMenu TypeMenu(UINT id, bool withBitmapCommands)
{
    std::vector<ResMenuItem> file = {
        Item(ID_FILE_NEW, "新建(&N)\tCtrl+N"),
        Item(IDM_OPEN_PROJECT, "打开项目(&O)...\tCtrl+O"),
        Separator(),
        Item(IDM_PARAMETERS, "参数设置(&P)"),
        Separator(),
        Item(IDM_SAVE_BITMAP, "位图存盘(&B) \tCtrl+B"),
        Item(IDM_COPY_BITMAP, "位图复制(&C)\tCtrl+C"),
        Separator(),
        Item(ID_FILE_PRINT, "打印(&P)...\tCtrl+P"),
        Item(ID_FILE_PRINT_PREVIEW, "打印预览(&V)"),
        Item(ID_FILE_PRINT_SETUP, "打印设置(&R)..."),
        PrintBlackItem(!withBitmapCommands),
        Separator(),
        Item(IDM_OUTPUT_REPORT, "输出报告(&G)"),
        Item(IDM_EXPORT_UFF, "输出UFF文件"),
        Item(IDM_IMPORT_UFF, "导入UFF格式文件"),
        Separator(),
        Item(IDM_LOAD_MAIN_MENU, "调入主菜单(&L)\tCtrl+L"),
        Item(IDM_RETURN_MAIN_MENU, "返回主菜单(&M)\tCtrl+M"),
        Separator(),
        Item(ID_FILE_MRU_FILE1, "最近的项目"),
        Separator(),
        Item(ID_APP_EXIT, "退出(&X)"),
    };
    // Erased rather than inserted: inserting a braced list here brings in a
    // GNU unique symbol, which would keep the library from ever unloading.
    if (!withBitmapCommands) {
        constexpr int kSaveBitmapIndex = 5; // save, copy and their separator
        file.erase(file.begin() + kSaveBitmapIndex, file.begin() + kSaveBitmapIndex + 3);
    }
    return {
        id,
        {
            Popup("文件(&F)", std::move(file)),
            Popup("FRF计算(&C)",
                  {Item(IDM_RANDOM_SAMPLING, "随机采样(&R)"), Item(IDM_VARIABLE_TIMEBASE_SAMPLING, "变时基采样(&V)"),
                   Item(IDM_FRF_COMPUTE, "频响函数计算(&F)"), Item(IDM_FRF_REALTIME, "频响函数实时分析(&T)"),
                   Item(IDM_FRF_SHOW, "显示频响函数(&D)")}),
            Popup("传递路径分析(&T)",
                  {Item(IDM_OPERATING_SAMPLING, "运行数据采样(&R)"), Item(IDM_TPA_FREQUENCY, "频域法传递路径分析(&A)"),
                   Item(IDM_TPA_TIME, "时域法传递路径分析(&T)"), Separator(),
                   InversionSettingsItem(!withBitmapCommands), InversionQualityItem(!withBitmapCommands)}),
            Popup("查看(&V)", {Item(ID_VIEW_TOOLBAR, "工具栏(&T)"), Item(ID_VIEW_STATUS_BAR, "状态栏(&S)"),
                               Item(IDM_GRAPH_COLORS, "图形色彩(&C)")}),
            Popup("窗口(&W)", {Item(ID_WINDOW_CASCADE, "层叠(&C)"), Item(ID_WINDOW_TILE_HORZ, "平铺(&T)"),
                               Item(ID_WINDOW_ARRANGE, "排列图标(&A)")}),
            Popup("帮助(&H)",
                  {Item(ID_HELP_FINDER, "帮助主题(&H)"), Separator(), Item(ID_APP_ABOUT, "关于传递路径分析(&A)...")},
                  MF_HELP),
        }};
}

// The document type's keys, whichever menu (with or without the bitmap
// items) shows; the host's own keys (Ctrl+O) come after these.
ResAccelTable TypeAccelerators(UINT id)
{
    return {id,
            {{"Ctrl+B", IDM_SAVE_BITMAP},
             {"Ctrl+C", IDM_COPY_BITMAP},
             {"Ctrl+P", ID_FILE_PRINT},
             {"Ctrl+N", ID_FILE_NEW},
             {"Ctrl+L", IDM_LOAD_MAIN_MENU},
             {"Ctrl+M", IDM_RETURN_MAIN_MENU}}};
}

ResMenu ToolMenu()
{
    return {IDR_TOOL_MENU,
            {Popup("Tool", {Item(IDM_TOOL_AMPLIFY, "Amplify"), Item(IDM_TOOL_REDUCE, "Reduce"),
                            Item(IDM_TOOL_RECOVER, "Recover"), Item(IDM_TOOL_RELER, "Reler")})}};
}

// The style enums are of different types: start each mix from a DWORD.
constexpr DWORD kReadOnlyEdit = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kTimeEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Control panel, in tab order; positions in dialog units.
ResDialog ControlPanelDialog()
{
    return {IDD_TULO_FORM,
            278,
            280,
            "Tahoma",
            9,
            {
                {IDC_STYLE_BITMAP, Kind::RadioButton, WS_GROUP, 20, 174, 63, 10, "位图显示"},
                {IDC_STYLE_SPECTRUM, Kind::RadioButton, 0, 20, 190, 63, 10, "谱图显示"},
                {IDC_STYLE_VECTOR, Kind::RadioButton, 0, 20, 205, 63, 10, "矢量图显示"},
                {IDC_STYLE_SOURCE_FORCE, Kind::RadioButton, 0, 20, 221, 63, 10, "激励谱显示"},
                {IDC_STYLE_DECOMPOSITION, Kind::RadioButton, 0, 20, 236, 63, 10, "激励源分解"},
                {IDC_STATIC, Kind::Static, WS_GROUP, 9, 5, 84, 9, "Data Path"},
                {IDC_STATIC, Kind::Static, WS_GROUP, 9, 33, 46, 9, "Name"},
                {IDC_STATIC, Kind::Static, WS_GROUP, 60, 33, 39, 9, "Test No."},
                {IDC_DATA_PATH, Kind::Edit, kReadOnlyEdit, 8, 18, 92, 13, ""},
                {IDC_TEST_NAME, Kind::Edit, kReadOnlyEdit, 8, 44, 39, 13, ""},
                {IDC_TEST_NO, Kind::Edit, kReadOnlyEdit, 61, 44, 39, 13, ""},
                {IDC_COMPUTE, Kind::PushButton, WS_TABSTOP, 33, 62, 42, 14, "计算"},
                {IDC_STATIC, Kind::GroupBox, 0, 7, 0, 94, 60, ""},
                {IDC_PROGRESS, Kind::ProgressBar, WS_BORDER, 7, 110, 93, 10, ""},
                {IDC_STYLE_GROUP, Kind::GroupBox, 0, 7, 161, 94, 89, "显示方式"},
                {IDC_RESPONSE_COMBO, Kind::ComboBox, WS_VSCROLL | WS_TABSTOP, 45, 81, 55, 231, ""},
                {IDC_RESPONSE_LABEL, Kind::Static, WS_GROUP, 7, 82, 30, 10, "响应点"},
                {IDC_STATUS, Kind::Static, WS_GROUP, 7, 98, 94, 10, " "},
                {IDC_TIME_GROUP, Kind::GroupBox, 0, 7, 127, 94, 32, "分析时间区间"},
                {IDC_TIME_START, Kind::Edit, kTimeEdit, 10, 139, 31, 15, ""},
                {IDC_TIME_END, Kind::Edit, kTimeEdit, 66, 139, 31, 15, ""},
                {IDC_TIME_TO, Kind::Static, SS_CENTER | WS_GROUP, 44, 142, 18, 12, "到"},
                {IDC_MAIN_COMPONENT, Kind::CheckBox, WS_TABSTOP, 18, 253, 58, 18, "主分量分析"},
                // The readout holds six lines (the out-of-date note, four
                // values, the averaging); the list starts below it and keeps
                // its bottom edge.
                {IDC_PATH_LIST, Kind::ListView, LVS_REPORT | WS_BORDER | WS_TABSTOP, 110, 65, 156, 201, ""},
                {IDC_READOUT, Kind::Static, WS_BORDER | SS_SUNKEN | WS_GROUP, 110, 7, 156, 54, " "},
            }};
}

// Document-type icon: three excitation sources whose paths meet at a
// response point. Palette indices of the standard 16 colours, '.' clear.
const ResIconImage& LargeIcon()
{
    static const ResIconImage image{
        32,
        32,
        {
            "................................", "................................", "................................",
            ".0000000........................", ".0999990........................", ".09999901.......................",
            ".099999011......................", ".0999990.11.....................", ".0000000..111...................",
            "...........111..................", ".............11.................", "..............11.......000000...",
            "...............11.....0BBBBBB0..", ".0000000........111..0BBBBBBBB0.", ".0AAAAA0.........111.0BBBBBBBB0.",
            ".0AAAAA022222222222240BBBBBBBB0.", ".0AAAAA022222222222440BBBBBBBB0.", ".0AAAAA0.........444.0BBBBBBBB0.",
            ".0000000........444..0BBBBBBBB0.", "...............44.....0BBBBBB0..", "..............44.......000000...",
            ".............44.................", "...........444..................", ".0000000..444...................",
            ".0CCCCC0.44.....................", ".0CCCCC044......................", ".0CCCCC04.......................",
            ".0CCCCC0........................", ".0000000........................", "................................",
            "................................", "................................",
        }};
    return image;
}

const ResIconImage& SmallIcon()
{
    static const ResIconImage image{16,
                                    16,
                                    {
                                        "................",
                                        "0000............",
                                        "09901...........",
                                        "0990.1..........",
                                        "0000..1.........",
                                        ".......1...0000.",
                                        "0000....1.00BB00",
                                        "0AA0222..10BBBB0",
                                        "0AA0...2220BBBB0",
                                        "0000....4400BB00",
                                        ".......4...0000.",
                                        "0000.44.........",
                                        "0CC04...........",
                                        "0CC0............",
                                        "0000............",
                                        "................",
                                    }};
    return image;
}

ResourceTable BuildTable()
{
    ResourceTable table;
    table.menus = {TypeMenu(IDR_TULOTYPE, true), TypeMenu(IDR_TULOTYPE_EN, false), ToolMenu()};
    table.dialogs = {ControlPanelDialog()};
    table.icons = {{IDR_TULOTYPE, {LargeIcon(), SmallIcon()}}, {IDR_TULOTYPE_EN, {LargeIcon(), SmallIcon()}}};
    table.accelerators = {TypeAccelerators(IDR_TULOTYPE), TypeAccelerators(IDR_TULOTYPE_EN)};
    return table;
}

} // namespace

AFX_EXPORT const ResourceTable* AfxModuleResources()
{
    static const ResourceTable table = BuildTable();
    return &table;
}
