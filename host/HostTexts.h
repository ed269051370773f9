// The texts the host shows, each in English and in Chinese. The menus and
// their commands stay with the host's resources, the batch actions' own
// texts with their table in CommandLine.cpp.
#pragma once

#include "BilingualText.h"

// clang-format off
#define KOVU_HOST_TEXTS(ENTRY) \
    ENTRY(kNoDocumentOpened, \
          "no transfer path analysis document could be opened", \
          "无法打开传递路径分析文档") \
    ENTRY(kCannotCreateMainWindow, \
          "cannot create the main window", \
          "无法创建主窗口") \
    ENTRY(kTryKovuHelp, \
          "Try kovu --help.", \
          "用 kovu --help 查看用法。") \
    ENTRY(kOpenProject, \
          "Open Project", \
          "打开项目") \
    ENTRY(kProjectFileFilter, \
          "KOVU projects (project.json *.json);;All files (*)", \
          "KOVU 项目 (project.json *.json);;所有文件 (*)") \
    ENTRY(kCloseAnalysisOpenProject, \
          "Close the analysis of %1 %2 and open the project %3?", \
          "关闭 %1 %2 的分析并打开项目 %3?") \
    ENTRY(kCannotLoadModule, \
          "cannot load the transfer path analysis module %1: %2", \
          "无法载入传递路径分析模块 %1: %2") \
    ENTRY(kModuleHasNoEntry, \
          "the module %1 has no entry InitTULODLL", \
          "模块 %1 没有入口 InitTULODLL") \
    ENTRY(kModuleRegisteredNoTemplate, \
          "the module %1 did not register its document template", \
          "模块 %1 未登记其文档模板") \
    ENTRY(kNoDocumentTemplate, \
          "The transfer path analysis module did not register its document template.", \
          "传递路径分析模块未登记其文档模板。") \
    ENTRY(kAboutText, \
          "KOVU Transfer Path Analysis, version 0.1\n\n" \
          "Frequency-domain transfer path analysis for the KOVU vibration and noise " \
          "measurement suite.", \
          "KOVU 传递路径分析, 版本 0.1\n\n" \
          "KOVU 振动噪声测量系统的频域传递路径分析。") \
    ENTRY(kUniversalFileFilter, \
          "Universal files (*.uff *.unv)|*.uff;*.unv|All files (*)|*||", \
          "通用文件 (*.uff *.unv)|*.uff;*.unv|所有文件 (*)|*||") \
    ENTRY(kNewProjectFolder, \
          "Folder for the new project", \
          "选择新项目的文件夹") \
    ENTRY(kReplaceProject, \
          "The folder %1 already holds a project (project.json). Replace it with " \
          "the project of the universal files?", \
          "文件夹 %1 中已有项目 (project.json)。用通用文件的项目替换它吗?") \
    ENTRY(kSuiteModuleMissing, \
          "\"%1\" belongs to the full KOVU measurement suite and is not part of this host, " \
          "which carries only the frequency-domain transfer path analysis.", \
          "“%1”属于完整的 KOVU 测量系统, 不是本程序的一部分; 本程序只包含频域传递路径分析。") \
    ENTRY(kMainWindowTitle, \
          "KOVU - Transfer Path Analysis", \
          "KOVU - 传递路径分析") \
    ENTRY(kReady, \
          "Ready", \
          "就绪") \
    ENTRY(kNewButton, \
          "New", \
          "新建") \
    ENTRY(kPrintButton, \
          "Print", \
          "打印") \
    ENTRY(kPreviewButton, \
          "Preview", \
          "打印预览") \
    ENTRY(kColoursButton, \
          "Colours", \
          "图形色彩") \
    ENTRY(kAboutButton, \
          "About", \
          "关于") \
    ENTRY(kNoResponseWaveFound, \
          "No response wave was found in the data folder %1", \
          "数据文件夹 %1 中没有找到响应波形") \
    ENTRY(kDocumentLoaded, \
          "Transfer path analysis document loaded: %1 %2", \
          "传递路径分析文档已载入: %1 %2") \
    ENTRY(kGraphColoursSaved, \
          "Graph colours saved to %1", \
          "图形色彩已保存到 %1") \
    ENTRY(kInversionSettingsTakeEffect, \
          "The inversion settings take effect at the next Compute.", \
          "求逆设置在下次计算时生效。") \
    ENTRY(kSettingsNotWritten, \
          "No project file is open: the settings were not written.", \
          "没有打开的项目文件, 设置未写入。") \
    ENTRY(kTikhonovAlphaInvalid, \
          "The Tikhonov parameter α must be a number of 0 or more.", \
          "Tikhonov 参数 α 必须是不小于 0 的数。") \
    ENTRY(kTsvdTauInvalid, \
          "The TSVD threshold τ must be a number from 0 up to (not including) 1.", \
          "TSVD 阈值 τ 必须是 0 (含) 到 1 (不含) 之间的数。") \
    ENTRY(kInversionSettings, \
          "Inversion Settings", \
          "求逆设置") \
    ENTRY(kMethodLabel, \
          "Method", \
          "方法") \
    ENTRY(kParameterLabel, \
          "Parameter", \
          "参数") \
    ENTRY(kValidationResponsesLabel, \
          "Validation responses (held out of the inversion):", \
          "验证响应点 (不参与求逆):") \
    ENTRY(kSettingsTakeEffect, \
          "The settings take effect at the next Compute.", \
          "设置在下次计算时生效。") \
    ENTRY(kAlsoWriteToProject, \
          "Also write them to the project file", \
          "同时写入项目文件") \
    ENTRY(kOk, \
          "OK", \
          "确定") \
    ENTRY(kCancel, \
          "Cancel", \
          "取消") \
    ENTRY(kOneResponseMustBeLeft, \
          "At least one response must be left to identify the forces.", \
          "至少要留一个响应点用于识别激励力。") \
    ENTRY(kGraphColours, \
          "Graph Colours", \
          "图形色彩") \
    ENTRY(kSaveAsProjectDefaults, \
          "save as project defaults", \
          "保存为项目默认值") \
    ENTRY(kNoAnalysisDocument, \
          "no analysis document is open", \
          "没有打开的分析文档") \
    ENTRY(kNoSplitter, \
          "the analysis frame has no splitter", \
          "分析窗口没有分割窗") \
    ENTRY(kSplitterLacksPanes, \
          "the analysis frame's splitter lacks the control panel (pane 0,0) or the view (pane 0,1)", \
          "分析窗口的分割窗缺少控制面板 (窗格 0,0) 或视图 (窗格 0,1)") \
    ENTRY(kPanelLacksControl, \
          "the control panel has no control %1 of the expected kind", \
          "控制面板缺少控件 %1 或其类型不符") \
    ENTRY(kResponseNotListed, \
          "the response list has no entry for response %1 (it lists: %2)", \
          "响应点列表中没有响应点 %1 (列表为: %2)") \
    ENTRY(kNothingListed, \
          "nothing", \
          "空") \
    ENTRY(kEditTookNoFocus, \
          "the edit %1 did not take the keyboard focus", \
          "编辑框 %1 未能获得键盘焦点") \
    ENTRY(kFocusStayedInEdit, \
          "the keyboard focus did not move from the edit %1 to the view", \
          "键盘焦点未能从编辑框 %1 移到视图") \
    ENTRY(kViewTookNoFocus, \
          "the analysis view did not take the keyboard focus", \
          "分析视图未能获得键盘焦点") \
    ENTRY(kViewReportsNoCursor, \
          "the analysis view does not report its cursor", \
          "分析视图未报告其光标位置") \
    ENTRY(kViewReportsNoComputations, \
          "the analysis view does not report its computations", \
          "分析视图未报告其计算次数") \
    ENTRY(kComputationUnfinished, \
          "the computation did not run to its end", \
          "计算未能进行到底") \
    ENTRY(kCannotWriteFile, \
          "cannot write %1: %2", \
          "无法写入 %1: %2") \
    ENTRY(kFolderDoesNotExist, \
          "the folder %1 does not exist", \
          "文件夹 %1 不存在") \
    ENTRY(kFolderNotWritable, \
          "the folder %1 is not writable", \
          "文件夹 %1 不可写") \
    ENTRY(kIsAFolder, \
          "it is a folder", \
          "它是一个文件夹") \
    ENTRY(kFileNotWritable, \
          "the file is not writable", \
          "文件不可写") \
    ENTRY(kViewNotActive, \
          "the analysis view did not become the active view", \
          "分析视图未能成为活动视图") \
    ENTRY(kCannotMakeFolder, \
          "the folder cannot be made", \
          "无法建立该文件夹") \
    ENTRY(kExportWroteNoResults, \
          "the export wrote no results", \
          "输出未写出结果") \
    ENTRY(kReportWroteNothing, \
          "the report command wrote no report", \
          "输出报告命令未写出报告") \
    ENTRY(kSaveWroteNoFile, \
          "the save command wrote no file", \
          "保存命令未写出文件") \
    ENTRY(kDiagnosticsNotWritten, \
          "the inversion-quality page was not written", \
          "求逆质量页面未写出") \
    ENTRY(kExportWroteNoFile, \
          "the export wrote no file", \
          "输出未写出文件") \
    ENTRY(kClipboardHoldsNoBitmap, \
          "the clipboard holds no bitmap", \
          "剪贴板中没有位图") \
    ENTRY(kPngNotWritten, \
          "the PNG file could not be written", \
          "无法写出 PNG 文件") \
    ENTRY(kDocumentDidNotClose, \
          "the analysis document did not close", \
          "分析文档未能关闭") \
    ENTRY(kCannotPrint, \
          "cannot print to %1: %2", \
          "无法打印到 %1: %2") \
    ENTRY(kPrintWroteNoFile, \
          "the print command wrote no file", \
          "打印命令未写出文件") \
    ENTRY(kPdfEmpty, \
          "the PDF file is empty", \
          "PDF 文件为空") \
    ENTRY(kPrintJobPageCount, \
          "the print job had %1 pages instead of one", \
          "打印作业有 %1 页而不是一页") \
    ENTRY(kTikhonovMethod, \
          "Tikhonov regularisation", \
          "Tikhonov 正则化") \
    ENTRY(kTikhonovParameter, \
          "α (damping relative to σ1, 0 or more)", \
          "α (相对 σ1 的阻尼, 不小于 0)") \
    ENTRY(kTsvdMethod, \
          "Truncated SVD", \
          "截断奇异值分解 (TSVD)") \
    ENTRY(kTsvdParameter, \
          "τ (smallest kept σ relative to σ1, 0 to below 1)", \
          "τ (保留的最小 σ 与 σ1 之比, 0 到 1 以下)") \
    ENTRY(kPageBackgroundRole, \
          "Page background", \
          "页面背景") \
    ENTRY(kPlotAreaRole, \
          "Plot area", \
          "绘图区") \
    ENTRY(kTargetRole, \
          "Target", \
          "目标") \
    ENTRY(kGridRole, \
          "Grid and ticks", \
          "网格与刻度") \
    ENTRY(kTextRole, \
          "Text", \
          "文字") \
    ENTRY(kTotalRole, \
          "Total and cursor", \
          "合成与光标") \
    ENTRY(kCurve1Role, \
          "Curve 1", \
          "曲线 1") \
    ENTRY(kCurve2Role, \
          "Curve 2", \
          "曲线 2") \
    ENTRY(kCurve3Role, \
          "Curve 3", \
          "曲线 3") \
    ENTRY(kBatchActionNeedsBatch, \
          "%1 is a batch action: it needs --batch", \
          "%1 是批处理动作, 需要 --batch") \
    ENTRY(kBatchNeedsProject, \
          "--batch needs --project FILE", \
          "--batch 需要 --project 文件") \
    ENTRY(kLanguagesExcludeEachOther, \
          "--english and --chinese exclude each other", \
          "--english 与 --chinese 不能同时使用") \
    ENTRY(kGivenTwice, \
          "%1 is given twice", \
          "%1 重复给出") \
    ENTRY(kProjectFileValue, \
          "a project file", \
          "项目文件名") \
    ENTRY(kUnknownArgument, \
          "unknown argument \"%1\" (kovu --help lists them)", \
          "未知参数 \"%1\" (kovu --help 列出全部参数)") \
    ENTRY(kOptionNeedsValue, \
          "%1 needs %2", \
          "%1 需要%2") \
    ENTRY(kSizeInvalid, \
          "--size \"%1\": expected WIDTHxHEIGHT in pixels, each 1 to %2, e.g. 1280x800", \
          "--size \"%1\": 应为 宽x高 (像素, 各为 1 到 %2), 例如 1280x800") \
    ENTRY(kResponseInvalid, \
          "--response \"%1\": expected a response number 1, 2, ...", \
          "--response \"%1\": 应为响应点编号 1, 2, ...") \
    ENTRY(kStyleInvalid, \
          "--style \"%1\": expected bitmap, spectrum, vector, force or decomposition", \
          "--style \"%1\": 应为 bitmap, spectrum, vector, force 或 decomposition") \
    ENTRY(kComponentsInvalid, \
          "--components \"%1\": expected on or off", \
          "--components \"%1\": 应为 on 或 off") \
    ENTRY(kKeyInvalid, \
          "--key \"%1\": expected left, right, up or down, optionally followed by :COUNT " \
          "(1 to %2), e.g. up:10", \
          "--key \"%1\": 应为 left, right, up 或 down, 可加 :次数 (1 到 %2), 例如 up:10") \
    ENTRY(kClickInvalid, \
          "--click \"%1\": expected a whole number of pixels, e.g. 300 or -20", \
          "--click \"%1\": 应为整数像素值, 例如 300 或 -20") \
    ENTRY(kCursorInvalid, \
          "--cursor \"%1\": expected a line number 0, 1, 2, ...", \
          "--cursor \"%1\": 应为谱线序号 0, 1, 2, ...") \
    ENTRY(kReopenInvalid, \
          "--reopen \"%1\": expected a count 1 to %2", \
          "--reopen \"%1\": 应为次数 1 到 %2") \
    ENTRY(kUsageHead, \
          "Usage: kovu [--project FILE] [--english|--chinese] [--batch] [ACTION ...]\n" \
          "\n" \
          "Without --batch kovu opens its window; with --project it opens a transfer path\n" \
          "analysis document on that project, without it asks for a project file.\n" \
          "With --batch no window is shown: a document is opened on the project and the\n" \
          "actions run in the order given. Message boxes print \"message: TEXT\" on stderr.\n" \
          "\n" \
          "Actions:\n", \
          "用法: kovu [--project 文件] [--english|--chinese] [--batch] [动作 ...]\n" \
          "\n" \
          "不带 --batch 时打开主窗口; 给出 --project 时打开该项目的传递路径分析文档,\n" \
          "否则询问项目文件。\n" \
          "带 --batch 时不显示窗口: 打开项目的文档, 按给出的顺序执行动作。\n" \
          "消息框在标准错误输出上打印 \"message: 文本\"。\n" \
          "\n" \
          "动作:\n") \
    ENTRY(kUsageTail, \
          "\n" \
          "Exit status: 0 all actions ran, 1 an action failed, 2 bad arguments,\n" \
          "project file or installation, 3 all actions ran but inputs were left out\n" \
          "(each named on stderr as \"kovu: left out: TEXT\").\n", \
          "\n" \
          "退出码: 0 全部动作完成, 1 有动作失败, 2 参数、项目文件或安装有误,\n" \
          "3 全部动作完成但有输入未载入 (每个在标准错误输出上以 \"kovu: left out: 文本\" 列出)。\n") \
    ENTRY(kProjectNotSavedNote, \
          "Not saved to %1: %2", \
          "未保存到 %1: %2") \
    ENTRY(kSaveBitmapButton, \
          "Save Bitmap", \
          "位图存盘") \
    ENTRY(kCopyBitmapButton, \
          "Copy Bitmap", \
          "位图复制") \
    ENTRY(kExportResultsButton, \
          "Export CSV", \
          "输出CSV") \
    ENTRY(kUserGuideTitle, \
          "KOVU User Guide", \
          "KOVU 用户指南") \
    ENTRY(kClose, \
          "Close", \
          "关闭") \
    ENTRY(kRecentProjectGone, \
          "The project %1 no longer exists; it is taken off the recent projects.", \
          "项目 %1 已不存在, 已从最近的项目中删去。") \
    ENTRY(kPathColours, \
          "Path colours", \
          "路径色彩") \
    ENTRY(kPathColourRole, \
          "Path %1", \
          "路径 %1") \
    ENTRY(kClassicPalette, \
          "Classic: the target's and the three curve colours in turn", \
          "经典: 依次使用目标色和三种曲线色") \
    ENTRY(kAddPathColour, \
          "Add", \
          "添加") \
    ENTRY(kRemovePathColour, \
          "Remove last", \
          "删除最后一个") \
    ENTRY(kDefaultPathColours, \
          "Default palette", \
          "默认调色板")
// clang-format on

namespace HostTexts {
// The list is expanded twice, here with one macro for each entry and below with another to fill
// kAll, so a new text is added in one place and reaches both. An entry is a name, the English and
// the Chinese text; neighbouring literals without a comma join into one, as in kAboutText. Every
// list line but the last needs its backslash, and a // comment inside would swallow the rest. Both
// languages must keep the same %1 and %2, since the caller fills them without regard to the
// language: "--batch" in kGivenTwice gives "--batch is given twice".
KOVU_HOST_TEXTS(KOVU_TEXT_CONSTANT)
inline constexpr NamedText kAll[] = {KOVU_HOST_TEXTS(KOVU_TEXT_NAMED)};
} // namespace HostTexts
