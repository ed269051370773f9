// The module's resource table. The menus' texts come from the shared menu
// catalogue, one menu for each language; the control panel's template holds
// its Chinese texts, and the panel puts those of the host's language in.
#include "resources/TuloResources.h"

#include "MenuTexts.h"
#include "SharedTexts.h"
#include "resources/resource.h"

namespace {

using Kind = ResControlKind;

// A plain command entry. The fields go in the order id, text, flags, children, and the empty child
// list makes it a leaf of the menu tree.
ResMenuItem Item(UINT id, const char* text) { return {id, text, MF_STRING, {}}; }
// Differs from Item by MF_CHECKMARK alone, for a command that is an on/off state, such as printing
// in black, and not a single action.
ResMenuItem CheckItem(UINT id, const char* text) { return {id, text, MF_STRING | MF_CHECKMARK, {}}; }
// A separator sends no command, so its id is 0 and its text empty; the flag alone tells it from an
// item.
ResMenuItem Separator() { return {0, "", MF_SEPARATOR, {}}; }
// MF_POPUP is set here in every case, so a caller passes just the extra flags, as the Help menu
// does with MF_HELP. The list is taken by value and moved on, so the nested items are not copied
// again at this step.
ResMenuItem Popup(const char* text, std::vector<ResMenuItem> items, UINT flags = 0)
{
    return {0, text, MF_POPUP | flags, std::move(items)};
}

// The shared menu of the document type, in the language of the template:
// both languages carry every command, the bitmap ones and the CSV export
// included.
ResMenu TypeMenu(UINT id, bool english)
{
    // Both lambdas hold the language, so an entry below names its command and its pair of texts
    // once. One list then serves both languages, and a command cannot be added to one menu and
    // forgotten in the other.
    const auto item = [english](UINT command, const BilingualText& text) { return Item(command, text.In(english)); };
    const auto popup = [english](const BilingualText& text, std::vector<ResMenuItem> items, UINT flags = 0) {
        return Popup(text.In(english), std::move(items), flags);
    };
    using namespace MenuTexts;
    // The popups stand in this order from left to right, their items from top to bottom. The
    // recent-projects entry stands for a run of commands: project i comes as ID_FILE_MRU_FILE1 +
    // i, so the ids after the first belong to that run too.
    return {id,
            {
                popup(kFileMenu, {item(ID_FILE_NEW, kNewItem),
                                  item(IDM_OPEN_PROJECT, kOpenProjectItem),
                                  Separator(),
                                  item(IDM_PARAMETERS, kParametersItem),
                                  Separator(),
                                  item(IDM_SAVE_BITMAP, kSaveBitmapItem),
                                  item(IDM_COPY_BITMAP, kCopyBitmapItem),
                                  Separator(),
                                  item(ID_FILE_PRINT, kPrintItem),
                                  item(ID_FILE_PRINT_PREVIEW, kPrintPreviewItem),
                                  item(ID_FILE_PRINT_SETUP, kPrintSetupItem),
                                  CheckItem(IDM_PRINT_BLACK, kPrintBlackItem.In(english)),
                                  Separator(),
                                  item(IDM_OUTPUT_REPORT, kOutputReportItem),
                                  item(IDM_EXPORT_RESULTS, kExportResultsItem),
                                  item(IDM_EXPORT_UFF, kExportUffItem),
                                  item(IDM_IMPORT_UFF, kImportUffItem),
                                  Separator(),
                                  item(IDM_LOAD_MAIN_MENU, kLoadMainMenuItem),
                                  item(IDM_RETURN_MAIN_MENU, kReturnMainMenuItem),
                                  Separator(),
                                  item(ID_FILE_MRU_FILE1, kRecentProjectsItem),
                                  Separator(),
                                  item(ID_APP_EXIT, kExitItem)}),
                popup(kFrfMenu, {item(IDM_RANDOM_SAMPLING, kRandomSamplingItem),
                                 item(IDM_VARIABLE_TIMEBASE_SAMPLING, kVariableTimeBaseItem),
                                 item(IDM_FRF_COMPUTE, kFrfComputeItem), item(IDM_FRF_REALTIME, kFrfRealTimeItem),
                                 item(IDM_FRF_SHOW, kFrfShowItem)}),
                popup(kTpaMenu, {item(IDM_OPERATING_SAMPLING, kOperatingSamplingItem),
                                 item(IDM_TPA_FREQUENCY, kTpaFrequencyItem), item(IDM_TPA_TIME, kTpaTimeItem),
                                 Separator(), item(IDM_INVERSION_SETTINGS, kInversionSettingsItem),
                                 item(IDM_INVERSION_QUALITY, SharedTexts::kInversionQuality)}),
                popup(kViewMenu, {item(ID_VIEW_TOOLBAR, kToolBarItem), item(ID_VIEW_STATUS_BAR, kStatusBarItem),
                                  item(IDM_GRAPH_COLORS, kGraphColoursItem)}),
                popup(kWindowMenu, {item(ID_WINDOW_CASCADE, kCascadeItem), item(ID_WINDOW_TILE_HORZ, kTileItem),
                                    item(ID_WINDOW_ARRANGE, kArrangeIconsItem)}),
                popup(kHelpMenu, {item(ID_HELP_FINDER, kHelpTopicsItem), Separator(), item(ID_APP_ABOUT, kAboutItem)},
                      MF_HELP),
            }};
}

// The document type's keys, whichever menu (with or without the bitmap
// items) shows; the host's own keys (Ctrl+O) come after these.
ResAccelTable TypeAccelerators(UINT id)
{
    // Each key sends the same command id as an item of TypeMenu, so key and menu reach the same
    // handler. A key shown in a menu text has to be changed here as well, since nothing ties the
    // two together.
    return {id,
            {{"Ctrl+B", IDM_SAVE_BITMAP},
             {"Ctrl+C", IDM_COPY_BITMAP},
             {"Ctrl+P", ID_FILE_PRINT},
             {"Ctrl+N", ID_FILE_NEW},
             {"Ctrl+L", IDM_LOAD_MAIN_MENU},
             {"Ctrl+M", IDM_RETURN_MAIN_MENU}}};
}

// Takes no language: its texts are fixed here instead of coming from the menu catalogue, and it
// has one id where the document type's menu has two.
ResMenu ToolMenu()
{
    return {IDR_TOOL_MENU,
            {Popup("Tool", {Item(IDM_TOOL_AMPLIFY, "Amplify"), Item(IDM_TOOL_REDUCE, "Reduce"),
                            Item(IDM_TOOL_RECOVER, "Recover"), Item(IDM_TOOL_RELER, "Reler")})}};
}

// The style enums are of different types: start each mix from a DWORD.
constexpr DWORD kReadOnlyEdit = WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
// Unlike the read-only fields, these take the keyboard through WS_TABSTOP, because the user types
// the analysis range into them.
constexpr DWORD kTimeEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Control panel, in tab order; positions in dialog units.
ResDialog ControlPanelDialog()
{
    // Each row gives id, kind, style, x, y, width, height and text. WS_GROUP on the bitmap radio
    // button opens the style group, and WS_GROUP on the data path label right after the fifth
    // button closes it, so a control put between them would join the group. The buttons' order
    // here has to follow style values 0 to 4; their ids cannot give it, as 16007 is the group box.
    // The combo box's height of 231 is that of the dropped list, not of the closed field. The
    // readout ends at 7 + 54 = 61, and the list runs from 65 to 65 + 201 = 266.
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
                {IDC_DATA_PATH_LABEL, Kind::Static, WS_GROUP, 9, 5, 84, 9, "Data Path"},
                {IDC_TEST_NAME_LABEL, Kind::Static, WS_GROUP, 9, 33, 46, 9, "Name"},
                {IDC_TEST_NO_LABEL, Kind::Static, WS_GROUP, 60, 33, 39, 9, "Test No."},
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
                // As wide as the style group above it, for the English text.
                {IDC_MAIN_COMPONENT, Kind::CheckBox, WS_TABSTOP, 18, 253, 83, 18, "主分量分析"},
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
    // Static, so the returned reference outlives the call. The strings are the rows from top to
    // bottom, one character a pixel: 32 rows of 32 characters, matching the two sizes given first.
    // Letters carry the palette index on past 9, so A, B and C are 10, 11 and 12. The 0 of the
    // outlines is a drawn colour; '.' alone lets the background through.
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

// The same picture drawn by hand on a smaller grid, not scaled from the large one: the source
// boxes are 4 pixels wide here instead of 8 or so. A change to one drawing has to be made in the
// other too.
const ResIconImage& SmallIcon()
{
    // An edit must keep 16 rows of 16 characters, to agree with the width and height before them.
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

// The document type's menu, icons and keys are separate lists tied together by the resource id
// alone. Each of the two language ids therefore has to appear in all three lists, and a further
// language would need an entry in each.
ResourceTable BuildTable()
{
    ResourceTable table;
    table.menus = {TypeMenu(IDR_TULOTYPE, false), TypeMenu(IDR_TULOTYPE_EN, true), ToolMenu()};
    // One template serves both languages, so a control added to it with a Chinese text also needs
    // its English text where the panel sets its texts.
    table.dialogs = {ControlPanelDialog()};
    // The pictures hold no words, so both ids get the same pair. They are still listed twice,
    // because the language picks one id for menu and icon together.
    table.icons = {{IDR_TULOTYPE, {LargeIcon(), SmallIcon()}}, {IDR_TULOTYPE_EN, {LargeIcon(), SmallIcon()}}};
    // The keys do not depend on the language either; just the id differs between the two tables.
    table.accelerators = {TypeAccelerators(IDR_TULOTYPE), TypeAccelerators(IDR_TULOTYPE_EN)};
    return table;
}

} // namespace

// The module keeps ownership of the table: the caller gets a read-only pointer, must not free it,
// and may use it no longer than the module stays loaded.
AFX_EXPORT const ResourceTable* AfxModuleResources()
{
    // Built at the first call and then kept, so later calls return the same address. Waiting for
    // that call also keeps the build independent of the order in which static objects of other
    // source files are set up.
    static const ResourceTable table = BuildTable();
    return &table;
}
