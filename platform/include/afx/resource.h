// Resources (menus, dialog templates, icons) as plain tables, and the
// resource search chain: extension modules first, then the application.
#pragma once

#include "afx/types.h"

#include <vector>

// ---- menus ---------------------------------------------------------------
enum : UINT {
    MF_STRING = 0x0000,
    MF_SEPARATOR = 0x0800,
    MF_POPUP = 0x0010,
    MF_HELP = 0x4000, // right-justified popup of the menu bar
    // A check item: marked whenever its menu opens while
    // CWinApp::IsCommandChecked(id) says so.
    MF_CHECKMARK = 0x0008,
};

// A menu item; a popup carries its items in `items`. Text may hold "&" for
// the mnemonic and "\t" followed by the accelerator, e.g. "New(&N)\tCtrl+N".
struct ResMenuItem {
    UINT id = 0;
    const char* text = "";
    UINT flags = MF_STRING;
    std::vector<ResMenuItem> items;
};

struct ResMenu {
    UINT id = 0;
    std::vector<ResMenuItem> popups;
};

// ---- accelerators --------------------------------------------------------
// A key ("Ctrl+B", Qt's portable key text) that sends a command. A frame
// uses the table of its menu's id, whatever that menu shows.
struct ResAccel {
    const char* key = "";
    UINT id = 0;
};

struct ResAccelTable {
    UINT id = 0;
    std::vector<ResAccel> entries;
};

// ---- dialog templates ----------------------------------------------------
enum class ResControlKind {
    PushButton,
    RadioButton, // auto radio button
    CheckBox,    // auto check box
    Edit,
    Static, // static text
    GroupBox,
    ComboBox, // drop-down list
    ProgressBar,
    ListView, // report mode
};

// Control styles beyond the window styles of types.h.
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr DWORD LVS_REPORT = 0x0001;

constexpr UINT IDC_STATIC = 0xFFFF; // a control without an id of its own

// Position and size in dialog units.
struct ResDialogItem {
    UINT id = IDC_STATIC;
    ResControlKind kind = ResControlKind::Static;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    const char* text = "";
};

struct ResDialog {
    UINT id = 0;
    int cx = 0, cy = 0; // dialog units
    const char* fontFace = "Tahoma";
    int pointSize = 9;
    std::vector<ResDialogItem> items; // template (tab) order
};

// ---- icons ---------------------------------------------------------------
// One image of an icon: `rows` holds `height` strings of `width` characters,
// each a hex digit indexing the standard 16-colour palette, or '.' for a
// transparent pixel.
struct ResIconImage {
    int width = 0;
    int height = 0;
    std::vector<const char*> rows;
};

struct ResIconGroup {
    UINT id = 0;
    std::vector<ResIconImage> images;
};

// The standard 16-colour palette that icon pixels index.
COLORREF AfxIconPaletteColor(int index);

// ---- tables and the search chain -----------------------------------------
struct ResourceTable {
    std::vector<ResMenu> menus;
    std::vector<ResDialog> dialogs;
    std::vector<ResIconGroup> icons;
    std::vector<ResAccelTable> accelerators;
};

// The application's own resources; searched after every extension module.
void AfxSetAppResources(const ResourceTable* table);
// Used by CDynLinkLibrary: puts a module's table at the front of the chain.
void AfxAddResourceTable(const ResourceTable* table);
void AfxRemoveResourceTable(const ResourceTable* table);

// Look a resource up through the chain; null when no table has it.
const ResMenu* AfxFindMenu(UINT id);
const ResDialog* AfxFindDialog(UINT id);
const ResIconGroup* AfxFindIcon(UINT id);
const ResAccelTable* AfxFindAccelerators(UINT id);
// The image of an icon group closest to the given size (exact size first,
// then the largest image). Null when the group has none.
const ResIconImage* AfxPickIconImage(const ResIconGroup& group, int size);
