// The texts of the menus, which the host's menus and the module's document
// type menus share: a popup or an item of one command reads the same in
// both. The Chinese texts are the menus' own, mnemonic and key included;
// the English ones keep the same keys.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_MENU_TEXTS(ENTRY) \
    ENTRY(kFileMenu, "&File", "文件(&F)") \
    ENTRY(kNewItem, "&New\tCtrl+N", "新建(&N)\tCtrl+N") \
    ENTRY(kOpenProjectItem, "&Open Project...\tCtrl+O", "打开项目(&O)...\tCtrl+O") \
    ENTRY(kParametersItem, "&Parameter Settings", "参数设置(&P)") \
    ENTRY(kSaveBitmapItem, "Save &Bitmap\tCtrl+B", "位图存盘(&B) \tCtrl+B") \
    ENTRY(kCopyBitmapItem, "&Copy Bitmap\tCtrl+C", "位图复制(&C)\tCtrl+C") \
    ENTRY(kPrintItem, "&Print...\tCtrl+P", "打印(&P)...\tCtrl+P") \
    ENTRY(kPrintPreviewItem, "Print Pre&view", "打印预览(&V)") \
    ENTRY(kPrintSetupItem, "Print Set&up...", "打印设置(&R)...") \
    ENTRY(kPrintBlackItem, "Print in &Black", "黑白打印(&K)") \
    ENTRY(kOutputReportItem, "&Generate Report", "输出报告(&G)") \
    ENTRY(kExportResultsItem, "Export &Results (CSV)", "输出CSV结果文件") \
    ENTRY(kExportUffItem, "&Export UFF File", "输出UFF文件") \
    ENTRY(kImportUffItem, "&Import UFF File", "导入UFF格式文件") \
    ENTRY(kLoadMainMenuItem, "&Load Main Menu\tCtrl+L", "调入主菜单(&L)\tCtrl+L") \
    ENTRY(kReturnMainMenuItem, "Return to &Main Menu\tCtrl+M", "返回主菜单(&M)\tCtrl+M") \
    ENTRY(kRecentProjectsItem, "Recent Projects", "最近的项目") \
    ENTRY(kExitItem, "E&xit", "退出(&X)") \
    ENTRY(kFrfMenu, "FRF &Computation", "FRF计算(&C)") \
    ENTRY(kRandomSamplingItem, "&Random Sampling", "随机采样(&R)") \
    ENTRY(kVariableTimeBaseItem, "&Variable Time Base Sampling", "变时基采样(&V)") \
    ENTRY(kFrfComputeItem, "&FRF Computation", "频响函数计算(&F)") \
    ENTRY(kFrfRealTimeItem, "FRF &Real-Time Analysis", "频响函数实时分析(&T)") \
    ENTRY(kFrfShowItem, "&Display FRF", "显示频响函数(&D)") \
    ENTRY(kTpaMenu, "&Transfer Path Analysis", "传递路径分析(&T)") \
    ENTRY(kOperatingSamplingItem, "&Operating Data Sampling", "运行数据采样(&R)") \
    ENTRY(kTpaFrequencyItem, "Frequency Domain &Analysis", "频域法传递路径分析(&A)") \
    ENTRY(kTpaTimeItem, "&Time Domain Analysis", "时域法传递路径分析(&T)") \
    ENTRY(kViewMenu, "&View", "查看(&V)") \
    ENTRY(kToolBarItem, "&Tool Bar", "工具栏(&T)") \
    ENTRY(kStatusBarItem, "&Status Bar", "状态栏(&S)") \
    ENTRY(kGraphColoursItem, "Graph &Colours", "图形色彩(&C)") \
    ENTRY(kWindowMenu, "&Window", "窗口(&W)") \
    ENTRY(kCascadeItem, "&Cascade", "层叠(&C)") \
    ENTRY(kTileItem, "&Tile", "平铺(&T)") \
    ENTRY(kArrangeIconsItem, "&Arrange Icons", "排列图标(&A)") \
    ENTRY(kHelpMenu, "&Help", "帮助(&H)") \
    ENTRY(kHelpTopicsItem, "&Help Topics", "帮助主题(&H)") \
    ENTRY(kAboutItem, "&About Transfer Path Analysis...", "关于传递路径分析(&A)...") \
    ENTRY(kInversionSettingsItem, "Inversion Settings…", "求逆设置…")
// clang-format on

namespace MenuTexts {
// The list is expanded twice, and the order matters: this pass defines one constant per entry, and
// the table after it refers to those constants by name. For example, kExitItem first becomes a
// BilingualText holding "E&xit" and its Chinese text, then a table row pairing the string
// "kExitItem" with that constant. A new entry therefore needs only its one ENTRY line to appear in
// both, and a name used twice fails to compile as a redefinition. The constants are inline, so
// several source files can include this header and still share one definition of each.
KOVU_MENU_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_MENU_TEXTS(KOVU_TEXT_NAMED)};
} // namespace MenuTexts
