/*
 * Builds the host's menus, keys and logo as tables in memory and answers questions from them.
 * HostResources makes the table once, holding a Chinese and an English menu and a key table under
 * each menu's id. HostCommandName searches that table for a command and strips its menu text down
 * to a plain name, so names shown elsewhere follow the menu. IconFromResource goes through the
 * icon lookup instead and turns palette pictures, such as the logo built here, into a Qt icon.
 */
#include "HostResources.h"

#include "HostCommands.h"
#include "MenuTexts.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

ResMenuItem Item(UINT id, const char* text) { return {id, text, MF_STRING, {}}; }
ResMenuItem CheckItem(UINT id, const char* text) { return {id, text, MF_STRING | MF_CHECKMARK, {}}; }
// The id 0 is no command; FindItem passes separators over by their flag.
ResMenuItem Separator() { return {0, "", MF_SEPARATOR, {}}; }
// A popup carries no command id of its own, only its children. The extra flags are added to
// MF_POPUP, as the Help menu does with MF_HELP.
ResMenuItem Popup(const char* text, std::vector<ResMenuItem> items, UINT flags = 0)
{
    return {0, text, MF_POPUP | flags, std::move(items)};
}

// The same commands as the module's menus 206 and 207, less those only an
// open analysis document serves (bitmaps, printing, the CSV export, window
// arrangement), with the same texts.
ResMenu HostMenu(bool english)
{
    // Both helpers capture the language, so each entry below names its text once and the two menus
    // cannot differ in their commands or order.
    const auto item = [english](UINT command, const BilingualText& text) { return Item(command, text.In(english)); };
    const auto popup = [english](const BilingualText& text, std::vector<ResMenuItem> items, UINT flags = 0) {
        return Popup(text.In(english), std::move(items), flags);
    };
    using namespace MenuTexts;
    // The order of the entries is the order in the menu. The id comes from the same function that
    // HostCommandName uses to find the menu again, 129 for English and 128 for Chinese.
    return {HostMenuId(english),
            {
                popup(kFileMenu,
                      {item(ID_FILE_NEW, kNewItem), item(IDM_OPEN_PROJECT, kOpenProjectItem), Separator(),
                       item(IDM_PARAMETERS, kParametersItem), Separator(), item(ID_FILE_PRINT_SETUP, kPrintSetupItem),
                       CheckItem(IDM_PRINT_BLACK, kPrintBlackItem.In(english)), Separator(),
                       item(IDM_OUTPUT_REPORT, kOutputReportItem), item(IDM_EXPORT_UFF, kExportUffItem),
                       item(IDM_IMPORT_UFF, kImportUffItem), Separator(), item(IDM_LOAD_MAIN_MENU, kLoadMainMenuItem),
                       item(IDM_RETURN_MAIN_MENU, kReturnMainMenuItem), Separator(),
                       item(ID_FILE_MRU_FILE1, kRecentProjectsItem), Separator(), item(ID_APP_EXIT, kExitItem)}),
                popup(kFrfMenu, {item(IDM_RANDOM_SAMPLING, kRandomSamplingItem),
                                 item(IDM_VARIABLE_TIMEBASE_SAMPLING, kVariableTimeBaseItem),
                                 item(IDM_FRF_COMPUTE, kFrfComputeItem), item(IDM_FRF_REALTIME, kFrfRealTimeItem),
                                 item(IDM_FRF_SHOW, kFrfShowItem)}),
                popup(kTpaMenu, {item(IDM_OPERATING_SAMPLING, kOperatingSamplingItem),
                                 item(IDM_TPA_FREQUENCY, kTpaFrequencyItem), item(IDM_TPA_TIME, kTpaTimeItem)}),
                popup(kViewMenu, {item(ID_VIEW_TOOLBAR, kToolBarItem), item(ID_VIEW_STATUS_BAR, kStatusBarItem),
                                  item(IDM_GRAPH_COLORS, kGraphColoursItem)}),
                popup(kHelpMenu, {item(ID_HELP_FINDER, kHelpTopicsItem), Separator(), item(ID_APP_ABOUT, kAboutItem)},
                      MF_HELP),
            }};
}

// The host's keys, in both languages; an analysis frame's own come first.
ResAccelTable HostAccelerators(UINT id)
{
    // Every command here is also an item of HostMenu. The caller passes a menu's id, so each
    // language has a table under the id of its menu, with the same keys in both.
    return {id,
            {{"Ctrl+N", ID_FILE_NEW},
             {"Ctrl+O", IDM_OPEN_PROJECT},
             {"Ctrl+L", IDM_LOAD_MAIN_MENU},
             {"Ctrl+M", IDM_RETURN_MAIN_MENU},
             {"Ctrl+Q", ID_APP_EXIT}}};
}

// Our logo: a white K over a yellow wave with a red measurement point,
// on a navy tile. Pixels index the standard 16-colour palette.
ResIconGroup Logo()
{
    // A row is one line of pixels from the top, one character a pixel, and '.' leaves the pixel
    // transparent. IconFromResource reads at most the stated width and height, so a change of size
    // must change both the numbers and the rows.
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
    // Drawn separately rather than scaled down from the large picture; Qt can use it where a
    // 16-pixel icon is wanted.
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

// Searches depth first, in menu order, and returns the first match or null. Popups and separators
// are never returned themselves, so their id 0 cannot be mistaken for a command. The result points
// into the vector given and is valid only as long as that vector is unchanged.
const ResMenuItem* FindItem(const std::vector<ResMenuItem>& items, UINT id)
{
    for (const ResMenuItem& item : items) {
        if (item.flags & MF_POPUP) {
            // A popup without the command does not end the search; it goes on with the next
            // sibling.
            if (const ResMenuItem* found = FindItem(item.items, id))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// Reduces a menu text to the bare name in steps whose order matters. "打开(&O)...\tCtrl+O" loses the
// key after the tab, then "(&O)", then the dots, and leaves "打开". "&Open...\tCtrl+O" has no
// bracketed mnemonic, so it loses the key, the ampersand and the dots, and leaves "Open".
std::string PlainMenuText(std::string text)
{
    // Without a tab, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\t'));
    // Takes out a bracketed mnemonic whole. It has to run before the single ampersands are
    // removed: "(&R)" would otherwise become "(R)" and stay in the name.
    for (size_t at = text.find("(&"); at != std::string::npos; at = text.find("(&")) {
        const size_t close = text.find(')', at);
        // Without a closing bracket nothing is erased, and the loop would find the same place for
        // ever. The ampersand that is left goes in the next step.
        if (close == std::string::npos)
            break;
        text.erase(at, close - at + 1);
    }
    for (size_t at; (at = text.find('&')) != std::string::npos;)
        text.erase(at, 1);
    // Works on bytes, yet cannot cut a Chinese character in two: every byte of a multi-byte UTF-8
    // character is 0x80 or above, so it never equals a dot or a space. Dots inside the text stay.
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

const ResourceTable& HostResources()
{
    // Built at the first call and kept until the program ends, so the reference returned, and
    // pointers into the menus, stay valid between calls.
    static const ResourceTable table{{HostMenu(false), HostMenu(true)},
                                     {},
                                     {Logo()},
                                     {HostAccelerators(kHostMenuChinese), HostAccelerators(kHostMenuEnglish)}};
    return table;
}

std::string HostCommandName(bool english, UINT commandId)
{
    // The menu is picked by its id and not by its place in the table, so the order of the two
    // menus there does not matter here.
    const UINT menuId = HostMenuId(english);
    for (const ResMenu& menu : HostResources().menus)
        if (menu.id == menuId)
            for (const ResMenuItem& popup : menu.popups)
                if (const ResMenuItem* item = FindItem(popup.items, commandId))
                    return PlainMenuText(item->text);
    // Reached when no popup of that menu has the command, for example one that only an analysis
    // document's menu offers. Callers must expect the empty name.
    return {};
}

// Turns each picture of the group into one pixmap of the same icon, so Qt can choose the size that
// fits. It makes QPixmaps and therefore needs the Qt application object to exist.
QIcon IconFromResource(UINT id)
{
    QIcon icon;
    // With no such group the icon returned is a null QIcon, not an error.
    const ResIconGroup* group = AfxFindIcon(id);
    if (!group)
        return icon;
    for (const ResIconImage& image : group->images) {
        QImage picture(image.width, image.height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Filling it first makes both the '.' pixels and
        // those beyond the end of a short row transparent, since the loop below never writes them.
        picture.fill(Qt::transparent);
        for (int y = 0; y < image.height && y < static_cast<int>(image.rows.size()); ++y)
            for (int x = 0; x < image.width && image.rows[y][x]; ++x) {
                const char pixel = image.rows[y][x];
                if (pixel == '.')
                    continue; // transparent
                // Reads one hexadecimal digit of either case. The digits come before the letters
                // in ASCII; for a letter, | 0x20 gives the lower case: 'B' (0x42) becomes 'b'
                // (0x62), and 98 - 97 + 10 is 11.
                const int index = pixel <= '9' ? pixel - '0' : (pixel | 0x20) - 'a' + 10;
                const COLORREF c = AfxIconPaletteColor(index);
                // qRgb sets the alpha to 255, so every pixel written is opaque. The channels are
                // taken one by one because COLORREF and QRgb store red and blue in opposite
                // places.
                picture.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}
