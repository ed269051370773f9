/*
 * Checks the module's resource table against fixed expectations: the two language versions of the
 * type menu, the tool menu, the control panel dialog, the icon groups and the accelerators. The
 * cases read the one table that Table() returns, and Menu() picks a menu out of it by id.
 * CommandIds() and WalkMenu() then flatten a menu into plain vectors, so a case compares order and
 * content in one step. kTypeMenu holds the expected menu text in both languages side by side, and
 * TypeMenuTest runs once per language against it. A menu change therefore has to be made in both
 * templates and in kTypeMenu.
 */
#include "resources/TuloResources.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const ResourceTable& Table() { return *AfxModuleResources(); }

const ResMenu* Menu(UINT id)
{
    // Iterating by reference matters: the address returned is that of the table's own entry, where
    // a copy would be gone after the loop. An unknown id gives a null pointer, which callers
    // assert on before use.
    for (const ResMenu& m : Table().menus)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Every command id of a menu, in order (0 for separators).
std::vector<UINT> CommandIds(const std::vector<ResMenuItem>& items)
{
    std::vector<UINT> ids;
    // A popup adds no entry for itself, only those of its items, to any depth. A popup holding A,
    // a separator and B gives {A, 0, B}.
    for (const ResMenuItem& item : items) {
        if (item.flags & MF_POPUP) {
            const std::vector<UINT> inner = CommandIds(item.items);
            ids.insert(ids.end(), inner.begin(), inner.end());
        } else {
            ids.push_back(item.flags & MF_SEPARATOR ? 0 : item.id);
        }
    }
    return ids;
}

bool Contains(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// One line of a menu walk: a popup (id 0, its items follow until the next
// popup), an item, or a separator ("-").
struct MenuLine {
    UINT id;
    const char* chinese;
    const char* english;
};
// Id of the popup title lines, both in kTypeMenu and in what WalkMenu() returns. Separators use 0,
// so the two kinds of line stay distinct.
constexpr UINT kPopupLine = 0xFFFF;

// The document type's menu in both languages, popup by popup. The Chinese
// texts are the menu's own (the open project, recent projects, CSV export
// and inversion items are the host's additions).
const MenuLine kTypeMenu[] = {
    {kPopupLine, "文件(&F)", "&File"},
    {ID_FILE_NEW, "新建(&N)\tCtrl+N", "&New\tCtrl+N"},
    {IDM_OPEN_PROJECT, "打开项目(&O)...\tCtrl+O", "&Open Project...\tCtrl+O"},
    {0, "-", "-"},
    {IDM_PARAMETERS, "参数设置(&P)", "&Parameter Settings"},
    {0, "-", "-"},
    {IDM_SAVE_BITMAP, "位图存盘(&B) \tCtrl+B", "Save &Bitmap\tCtrl+B"},
    {IDM_COPY_BITMAP, "位图复制(&C)\tCtrl+C", "&Copy Bitmap\tCtrl+C"},
    {0, "-", "-"},
    {ID_FILE_PRINT, "打印(&P)...\tCtrl+P", "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "打印预览(&V)", "Print Pre&view"},
    {ID_FILE_PRINT_SETUP, "打印设置(&R)...", "Print Set&up..."},
    {IDM_PRINT_BLACK, "黑白打印(&K)", "Print in &Black"},
    {0, "-", "-"},
    {IDM_OUTPUT_REPORT, "输出报告(&G)", "&Generate Report"},
    {IDM_EXPORT_RESULTS, "输出CSV结果文件", "Export &Results (CSV)"},
    {IDM_EXPORT_UFF, "输出UFF文件", "&Export UFF File"},
    {IDM_IMPORT_UFF, "导入UFF格式文件", "&Import UFF File"},
    {0, "-", "-"},
    {IDM_LOAD_MAIN_MENU, "调入主菜单(&L)\tCtrl+L", "&Load Main Menu\tCtrl+L"},
    {IDM_RETURN_MAIN_MENU, "返回主菜单(&M)\tCtrl+M", "Return to &Main Menu\tCtrl+M"},
    {0, "-", "-"},
    {ID_FILE_MRU_FILE1, "最近的项目", "Recent Projects"},
    {0, "-", "-"},
    {ID_APP_EXIT, "退出(&X)", "E&xit"},
    {kPopupLine, "FRF计算(&C)", "FRF &Computation"},
    {IDM_RANDOM_SAMPLING, "随机采样(&R)", "&Random Sampling"},
    {IDM_VARIABLE_TIMEBASE_SAMPLING, "变时基采样(&V)", "&Variable Time Base Sampling"},
    {IDM_FRF_COMPUTE, "频响函数计算(&F)", "&FRF Computation"},
    {IDM_FRF_REALTIME, "频响函数实时分析(&T)", "FRF &Real-Time Analysis"},
    {IDM_FRF_SHOW, "显示频响函数(&D)", "&Display FRF"},
    {kPopupLine, "传递路径分析(&T)", "&Transfer Path Analysis"},
    {IDM_OPERATING_SAMPLING, "运行数据采样(&R)", "&Operating Data Sampling"},
    {IDM_TPA_FREQUENCY, "频域法传递路径分析(&A)", "Frequency Domain &Analysis"},
    {IDM_TPA_TIME, "时域法传递路径分析(&T)", "&Time Domain Analysis"},
    {0, "-", "-"},
    {IDM_INVERSION_SETTINGS, "求逆设置…", "Inversion Settings…"},
    {IDM_INVERSION_QUALITY, "求逆质量", "Inversion Quality"},
    {kPopupLine, "查看(&V)", "&View"},
    {ID_VIEW_TOOLBAR, "工具栏(&T)", "&Tool Bar"},
    {ID_VIEW_STATUS_BAR, "状态栏(&S)", "&Status Bar"},
    {IDM_GRAPH_COLORS, "图形色彩(&C)", "Graph &Colours"},
    {kPopupLine, "窗口(&W)", "&Window"},
    {ID_WINDOW_CASCADE, "层叠(&C)", "&Cascade"},
    {ID_WINDOW_TILE_HORZ, "平铺(&T)", "&Tile"},
    {ID_WINDOW_ARRANGE, "排列图标(&A)", "&Arrange Icons"},
    {kPopupLine, "帮助(&H)", "&Help"},
    {ID_HELP_FINDER, "帮助主题(&H)", "&Help Topics"},
    {0, "-", "-"},
    {ID_APP_ABOUT, "关于传递路径分析(&A)...", "&About Transfer Path Analysis..."},
};

// A menu as lines of kTypeMenu's form, in the language asked for.
std::vector<std::pair<UINT, std::string>> WalkMenu(const ResMenu& menu)
{
    std::vector<std::pair<UINT, std::string>> lines;
    // Only two levels are walked. A popup nested inside another would appear as a single line with
    // its own id and text, without its items.
    for (const ResMenuItem& popup : menu.popups) {
        lines.emplace_back(kPopupLine, popup.text);
        // A separator always becomes {0, "-"}, whatever id or text its entry carries, which is how
        // kTypeMenu spells it.
        for (const ResMenuItem& item : popup.items)
            lines.emplace_back(item.flags & MF_SEPARATOR ? 0 : item.id, item.flags & MF_SEPARATOR ? "-" : item.text);
    }
    return lines;
}

bool HasChineseCharacter(const std::string& text)
{
    // Every CJK ideograph and fullwidth form is three bytes in UTF-8, led by 0xE3..0xEF.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a lead byte such as 0xE6 reads as -26 and would fail the range
        // test, hence the cast.
        const auto byte = static_cast<unsigned char>(c);
        // The ellipsis in "Inversion Settings…" is led by 0xE2, just below the range, so it does
        // not count as Chinese. Continuation bytes, 0x80 to 0xBF, lie below it too.
        return byte >= 0xE3 && byte <= 0xEF;
    });
}

// The parameter is true for the English menu and false for the Chinese one.
class TypeMenuTest : public testing::TestWithParam<bool> {};

TEST_P(TypeMenuTest, EveryPopupAndItemIsInTheTemplatesLanguage)
{
    const bool english = GetParam();
    const ResMenu* menu = Menu(english ? IDR_TULOTYPE_EN : IDR_TULOTYPE);
    ASSERT_TRUE(menu);
    std::vector<std::pair<UINT, std::string>> expected;
    for (const MenuLine& line : kTypeMenu)
        expected.emplace_back(line.id, english ? line.english : line.chinese);
    // Whole vectors are compared, so a missing, extra or reordered line fails as well as a wrong
    // text.
    EXPECT_EQ(WalkMenu(*menu), expected);
    // This second pass also guards kTypeMenu itself: a text left in the wrong language in both the
    // template and the expected list would pass the comparison above. Separators have no language
    // and are skipped.
    for (const auto& [id, text] : WalkMenu(*menu))
        if (text != "-") {
            EXPECT_EQ(HasChineseCharacter(text), !english) << id << " " << text;
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, TypeMenuTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "English" : "Chinese"; });

TEST(ModuleResourcesTest, BothTypeMenusCarryTheModuleCommandsAndRightJustifyHelp)
{
    for (UINT id : {IDR_TULOTYPE, IDR_TULOTYPE_EN}) {
        const ResMenu* menu = Menu(id);
        ASSERT_TRUE(menu);
        // An assertion rather than an expectation, because the loop below takes the last popup for
        // Help.
        ASSERT_EQ(menu->popups.size(), 6u);
        const std::vector<UINT> ids = CommandIds(menu->popups);
        // A braced list in a range loop needs one element type, so the ID_FILE_ constants are
        // converted to UINT to match the IDM_ ones.
        for (UINT command :
             {UINT{ID_FILE_PRINT}, UINT{ID_FILE_PRINT_PREVIEW}, IDM_SAVE_BITMAP, IDM_COPY_BITMAP, IDM_EXPORT_RESULTS})
            EXPECT_TRUE(Contains(ids, command)) << id << " " << command;
        for (size_t i = 0; i < menu->popups.size(); ++i) {
            // With six popups only index 5 may carry MF_HELP; the flag on an earlier popup fails
            // just as its absence on the last does.
            const bool isHelp = i + 1 == menu->popups.size();
            EXPECT_EQ((menu->popups[i].flags & MF_HELP) != 0, isHelp) << menu->popups[i].text;
        }
    }
}

TEST(ModuleResourcesTest, ToolMenuHasItsFourCommands)
{
    const ResMenu* menu = Menu(IDR_TOOL_MENU);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->popups.size(), 1u);
    // The list is compared exactly, so a separator, which would show up as 0, or a fifth command
    // fails here.
    EXPECT_STREQ(menu->popups[0].text, "Tool");
    EXPECT_EQ(CommandIds(menu->popups),
              (std::vector<UINT>{IDM_TOOL_AMPLIFY, IDM_TOOL_REDUCE, IDM_TOOL_RECOVER, IDM_TOOL_RELER}));
}

TEST(ModuleResourcesTest, ControlPanelDialogShape)
{
    // Must stop the test on failure, since the next line indexes the first dialog.
    ASSERT_EQ(Table().dialogs.size(), 1u);
    const ResDialog& dlg = Table().dialogs[0];
    EXPECT_EQ(dlg.id, IDD_TULO_FORM);
    EXPECT_EQ(dlg.cx, 278);
    EXPECT_EQ(dlg.cy, 280);
    EXPECT_STREQ(dlg.fontFace, "Tahoma");
    EXPECT_EQ(dlg.pointSize, 9);
    EXPECT_EQ(dlg.items.size(), 25u);
}

// The display style radio buttons form one group: the first starts it, the
// others do not, and the next control starts a new one. The style index is
// the button's place in the group.
TEST(ModuleResourcesTest, DisplayStyleRadiosFormOneGroup)
{
    // at() throws if there is no dialog, which the test framework reports as a failure of this
    // case alone.
    const std::vector<ResDialogItem>& items = Table().dialogs.at(0).items;
    const UINT radios[] = {IDC_STYLE_BITMAP, IDC_STYLE_SPECTRUM, IDC_STYLE_VECTOR, IDC_STYLE_SOURCE_FORCE,
                           IDC_STYLE_DECOMPOSITION};
    // Five radio buttons plus the control after them, read as items[5] below.
    ASSERT_GE(items.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        // The buttons must be the dialog's first five items in exactly this order, because
        // position in the group is the style index: IDC_STYLE_VECTOR, for example, is 2.
        EXPECT_EQ(items[i].id, radios[i]);
        EXPECT_EQ(items[i].kind, ResControlKind::RadioButton);
        EXPECT_EQ((items[i].style & WS_GROUP) != 0, i == 0) << items[i].id;
    }
    // Without WS_GROUP here the radio group would run on into this control.
    EXPECT_TRUE(items[5].style & WS_GROUP);
}

TEST(ModuleResourcesTest, EveryControlIdIsUniqueAndInsideTheDialog)
{
    const ResDialog& dlg = Table().dialogs.at(0);
    std::vector<UINT> ids;
    for (const ResDialogItem& item : dlg.items) {
        // Labels may share IDC_STATIC, so it is left out of the uniqueness check; their bounds are
        // still checked.
        if (item.id != IDC_STATIC)
            ids.push_back(item.id);
        // Touching the edge is allowed: in a dialog 278 wide, a control with x + cx of 278 passes.
        EXPECT_LE(item.x + item.cx, dlg.cx) << item.id;
        // The combo box's height is its drop-down list's.
        if (item.kind != ResControlKind::ComboBox) {
            EXPECT_LE(item.y + item.cy, dlg.cy) << item.id;
        }
    }
    // adjacent_find only sees neighbours, so sorting is what brings equal ids together.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(ModuleResourcesTest, IconGroupsHoldTheSamePicturesAtBothSizes)
{
    ASSERT_EQ(Table().icons.size(), 2u);
    const ResIconGroup& chinese = Table().icons[0];
    const ResIconGroup& english = Table().icons[1];
    EXPECT_EQ(chinese.id, IDR_TULOTYPE);
    EXPECT_EQ(english.id, IDR_TULOTYPE_EN);
    ASSERT_EQ(chinese.images.size(), 2u);
    ASSERT_EQ(english.images.size(), 2u);
    // The order of images within a group is fixed too: 32 first, then 16.
    const int sizes[] = {32, 16};
    for (size_t i = 0; i < 2; ++i) {
        const ResIconImage& image = chinese.images[i];
        EXPECT_EQ(image.width, sizes[i]);
        EXPECT_EQ(image.height, sizes[i]);
        // Rows are strings with one character per pixel, so a 16-pixel image needs 16 rows of 16
        // characters.
        ASSERT_EQ(image.rows.size(), static_cast<size_t>(sizes[i]));
        for (size_t y = 0; y < image.rows.size(); ++y) {
            const std::string row = image.rows[y];
            ASSERT_EQ(row.size(), static_cast<size_t>(sizes[i])) << "row " << y;
            // Each character must be a dot or an upper-case hexadecimal digit; a lower-case one
            // fails.
            EXPECT_EQ(row.find_first_not_of(".0123456789ABCDEF"), std::string::npos) << "row " << y;
            EXPECT_STREQ(row.c_str(), english.images[i].rows[y]);
        }
    }
}

} // namespace

namespace {

// The keys are the same in both languages.
TEST(ModuleResourcesTest, BothTypesHaveTheSameAccelerators)
{
    for (UINT id : {IDR_TULOTYPE, IDR_TULOTYPE_EN}) {
        const ResAccelTable* table = nullptr;
        // The loop runs on after a match, so if two tables had this id the last would be used.
        for (const ResAccelTable& t : Table().accelerators)
            if (t.id == id)
                table = &t;
        ASSERT_TRUE(table) << id;
        std::vector<std::pair<std::string, UINT>> keys;
        for (const ResAccel& a : table->entries)
            keys.emplace_back(a.key, a.id);
        // Order counts in this comparison, so a key added to the tables has to be added here at
        // the same place.
        const std::vector<std::pair<std::string, UINT>> expected = {
            {"Ctrl+B", IDM_SAVE_BITMAP}, {"Ctrl+C", IDM_COPY_BITMAP},    {"Ctrl+P", ID_FILE_PRINT},
            {"Ctrl+N", ID_FILE_NEW},     {"Ctrl+L", IDM_LOAD_MAIN_MENU}, {"Ctrl+M", IDM_RETURN_MAIN_MENU}};
        EXPECT_EQ(keys, expected) << id;
    }
}

} // namespace
