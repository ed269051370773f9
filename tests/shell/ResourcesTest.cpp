/*
 * Checks the module's resource table as plain data, without creating a window. Small helpers look
 * up a menu by id and flatten its tree into a list of command ids, so that menus can be compared
 * by order and content. The tests then hold the Chinese and English variants against each other
 * and pin the shape of the control panel dialog, its radio group, the icons and the accelerator
 * keys. Nothing here changes the table, so the tests do not depend on their order.
 */
#include "resources/TuloResources.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The table is returned by reference, so the pointers that Menu takes into it outlive the call.
const ResourceTable& Table() { return *AfxModuleResources(); }

const ResMenu* Menu(UINT id)
{
    // Iterating by reference matters: the address returned must be that of the table's entry, not
    // of a loop copy. An unknown id gives null, which callers assert on before use.
    for (const ResMenu& m : Table().menus)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Every command id of a menu, in order (0 for separators).
std::vector<UINT> CommandIds(const std::vector<ResMenuItem>& items)
{
    std::vector<UINT> ids;
    for (const ResMenuItem& item : items) {
        // A popup adds no id of its own; its children's ids are spliced in at its place. A popup
        // holding command A, a separator and command B therefore gives A, 0, B.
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

TEST(ModuleResourcesTest, EnglishMenuIsTheChineseOneWithoutTheBitmapCommands)
{
    const ResMenu* chinese = Menu(IDR_TULOTYPE);
    const ResMenu* english = Menu(IDR_TULOTYPE_EN);
    ASSERT_TRUE(chinese && english);

    // The expected English list is derived from the Chinese one rather than written out, so a
    // command added to just one of the two menus makes the comparison fail.
    std::vector<UINT> expected = CommandIds(chinese->popups);
    const auto bitmapItems = std::find(expected.begin(), expected.end(), IDM_SAVE_BITMAP);
    ASSERT_NE(bitmapItems, expected.end());
    ASSERT_EQ(bitmapItems[1], IDM_COPY_BITMAP);
    ASSERT_EQ(bitmapItems[2], 0u) << "a separator follows the bitmap commands";
    // Three entries go: save, copy and the separator after them. Leaving the separator's 0 behind
    // would put it next to whatever precedes the bitmap commands.
    expected.erase(bitmapItems, bitmapItems + 3);

    const std::vector<UINT> actual = CommandIds(english->popups);
    EXPECT_EQ(actual, expected);
    EXPECT_FALSE(Contains(actual, IDM_SAVE_BITMAP));
    EXPECT_FALSE(Contains(actual, IDM_COPY_BITMAP));
    // No two separators in a row where the items went.
    EXPECT_EQ(std::adjacent_find(actual.begin(), actual.end(), [](UINT a, UINT b) { return a == 0 && b == 0; }),
              actual.end());
}

TEST(ModuleResourcesTest, BothTypeMenusCarryTheModuleCommandsAndRightJustifyHelp)
{
    for (UINT id : {IDR_TULOTYPE, IDR_TULOTYPE_EN}) {
        const ResMenu* menu = Menu(id);
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->popups.size(), 6u);
        const std::vector<UINT> ids = CommandIds(menu->popups);
        EXPECT_TRUE(Contains(ids, ID_FILE_PRINT) && Contains(ids, ID_FILE_PRINT_PREVIEW)) << id;
        for (size_t i = 0; i < menu->popups.size(); ++i) {
            // Only the last popup may carry MF_HELP; any earlier one with the flag fails as well.
            const bool isHelp = i + 1 == menu->popups.size();
            EXPECT_EQ((menu->popups[i].flags & MF_HELP) != 0, isHelp) << menu->popups[i].text;
        }
        // This runs for both ids, so the help caption is expected in Chinese in the English menu
        // too.
        EXPECT_STREQ(menu->popups.back().text, "帮助(&H)");
    }
}

TEST(ModuleResourcesTest, ToolMenuHasItsFourCommands)
{
    const ResMenu* menu = Menu(IDR_TOOL_MENU);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->popups.size(), 1u);
    EXPECT_STREQ(menu->popups[0].text, "Tool");
    // Separators would show up as 0 in the flattened list, so this equality also says that the
    // menu has none.
    EXPECT_EQ(CommandIds(menu->popups),
              (std::vector<UINT>{IDM_TOOL_AMPLIFY, IDM_TOOL_REDUCE, IDM_TOOL_RECOVER, IDM_TOOL_RELER}));
}

TEST(ModuleResourcesTest, ControlPanelDialogShape)
{
    // The tests that follow take the control panel as dialog 0, which relies on it being the only
    // one.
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
    const std::vector<ResDialogItem>& items = Table().dialogs.at(0).items;
    const UINT radios[] = {IDC_STYLE_BITMAP, IDC_STYLE_SPECTRUM, IDC_STYLE_VECTOR, IDC_STYLE_SOURCE_FORCE,
                           IDC_STYLE_DECOMPOSITION};
    // Six are needed: the five radio buttons and the control after them, which has to close the
    // group.
    ASSERT_GE(items.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].id, radios[i]);
        EXPECT_EQ(items[i].kind, ResControlKind::RadioButton);
        EXPECT_EQ((items[i].style & WS_GROUP) != 0, i == 0) << items[i].id;
    }
    EXPECT_TRUE(items[5].style & WS_GROUP);
}

TEST(ModuleResourcesTest, EveryControlIdIsUniqueAndInsideTheDialog)
{
    const ResDialog& dlg = Table().dialogs.at(0);
    std::vector<UINT> ids;
    for (const ResDialogItem& item : dlg.items) {
        // Labels may share IDC_STATIC, so they are left out of the uniqueness check, but their
        // bounds are still tested.
        if (item.id != IDC_STATIC)
            ids.push_back(item.id);
        EXPECT_LE(item.x + item.cx, dlg.cx) << item.id;
        // The combo box's height is its drop-down list's.
        if (item.kind != ResControlKind::ComboBox) {
            EXPECT_LE(item.y + item.cy, dlg.cy) << item.id;
        }
    }
    // Sorting brings equal ids together, so looking at neighbours is enough to find any duplicate.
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
    // The order is part of the check: the 32 pixel image comes first, then the 16 pixel one.
    const int sizes[] = {32, 16};
    for (size_t i = 0; i < 2; ++i) {
        const ResIconImage& image = chinese.images[i];
        EXPECT_EQ(image.width, sizes[i]);
        EXPECT_EQ(image.height, sizes[i]);
        ASSERT_EQ(image.rows.size(), static_cast<size_t>(sizes[i]));
        for (size_t y = 0; y < image.rows.size(); ++y) {
            // Each character stands for one pixel, so the row's length must equal the image width.
            // A dot and the sixteen upper-case hexadecimal digits are the characters allowed.
            const std::string row = image.rows[y];
            ASSERT_EQ(row.size(), static_cast<size_t>(sizes[i])) << "row " << y;
            EXPECT_EQ(row.find_first_not_of(".0123456789ABCDEF"), std::string::npos) << "row " << y;
            EXPECT_STREQ(row.c_str(), english.images[i].rows[y]);
        }
    }
}

} // namespace

namespace {

// The English menu lacks the bitmap items; the keys are there in both.
TEST(ModuleResourcesTest, BothTypesHaveTheSameAccelerators)
{
    for (UINT id : {IDR_TULOTYPE, IDR_TULOTYPE_EN}) {
        // The pointer stays null if no table has the id, and the assertion after the loop stops
        // the test before it is dereferenced.
        const ResAccelTable* table = nullptr;
        for (const ResAccelTable& t : Table().accelerators)
            if (t.id == id)
                table = &t;
        ASSERT_TRUE(table) << id;
        // Keys are copied into std::string so that the comparison is by text and not by pointer.
        // The order of the entries counts as well.
        std::vector<std::pair<std::string, UINT>> keys;
        for (const ResAccel& a : table->entries)
            keys.emplace_back(a.key, a.id);
        const std::vector<std::pair<std::string, UINT>> expected = {
            {"Ctrl+B", IDM_SAVE_BITMAP}, {"Ctrl+C", IDM_COPY_BITMAP},    {"Ctrl+P", ID_FILE_PRINT},
            {"Ctrl+N", ID_FILE_NEW},     {"Ctrl+L", IDM_LOAD_MAIN_MENU}, {"Ctrl+M", IDM_RETURN_MAIN_MENU}};
        EXPECT_EQ(keys, expected) << id;
    }
}

} // namespace
