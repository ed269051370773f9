// Basic value types of the framework layer: integer aliases, colours,
// points, sizes and rectangles with the framework's names and semantics.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;
using LPCTSTR = const char*;
using HINSTANCE = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// 0x00BBGGRR, as on Windows.
constexpr COLORREF RGB(int r, int g, int b)
{
    // Each component is cut to its low 8 bits, not clamped, so 256 becomes 0. RGB(255, 128, 0)
    // gives 0x000080FF, with red in the lowest byte.
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

struct CSize {
    int cx = 0;
    int cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : cx(x), cy(y) {}
    constexpr bool operator==(const CSize&) const = default;
};

struct CPoint {
    int x = 0;
    int y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
};

// Right and bottom are exclusive, as on Windows.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // Negative when right lies left of left, because nothing here normalizes a rectangle; use
    // IsRectEmpty before relying on the size.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // True for inverted rectangles as well as for those of zero width or height.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // With (0, 0, 10, 10) the point (9, 9) is inside and (10, 9) is not, so rectangles that share
    // an edge never both contain a point. An empty rectangle contains none.
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Moves opposite edges by the same amount, which keeps width and height.
    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr bool operator==(const CRect&) const = default;
};

// Window messages the layer routes (values as on Windows).
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_SETCURSOR = 0x0020,
    WM_CHILDACTIVATE = 0x0022,
    WM_KEYDOWN = 0x0100,
    WM_COMMAND = 0x0111,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_USER = 0x0400,
    WM_INITIALUPDATE = 0x0364,
};

// Notification codes carried in the high word of WM_COMMAND's wParam.
enum : UINT {
    // Codes of different control kinds share one number space, so a code has meaning only together
    // with the id of the control that sent it.
    BN_CLICKED = 0,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    CBN_SELCHANGE = 1,
};

// Virtual key codes used by the views.
enum : UINT {
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};

// Show commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5 };

// Window styles that the dialog templates and splitters use.
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;

// Base of the splitter pane ids, to which CSplitterWnd adds row * 16 + col: row 1, column 2 is
// 0xE912. Ids stay distinct only while columns are below 16.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// For WM_COMMAND the low word is the command or control id and the high word the notification
// code.
constexpr WORD LOWORD(WPARAM v) { return static_cast<WORD>(v & 0xFFFF); }
// Drops everything above bit 31, which matters where WPARAM has 64 bits.
constexpr WORD HIWORD(WPARAM v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The shift is done in unsigned arithmetic, so a high word of 0x8000 or more does not sign-extend
// into a wider WPARAM. MAKEWPARAM(5, EN_CHANGE) is 0x03000005, and LOWORD and HIWORD give back 5
// and 0x0300.
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16); }

// Standard command ids of the framework.
enum : UINT {
    ID_FILE_NEW = 0xE100,           // 57600
    ID_FILE_PRINT_SETUP = 0xE106,   // 57606
    ID_FILE_PRINT = 0xE107,         // 57607
    ID_FILE_PRINT_DIRECT = 0xE108,  // 57608
    ID_FILE_PRINT_PREVIEW = 0xE109, // 57609
    // Sixteen ids run to 0xE11F (57631), below the window commands that start at 0xE131; a longer
    // list must not grow into those.
    ID_FILE_MRU_FILE1 = 0xE110,     // 57616: the recent file list, up to 16 ids from here
    ID_WINDOW_ARRANGE = 0xE131,     // 57649
    ID_WINDOW_CASCADE = 0xE132,     // 57650
    ID_WINDOW_TILE_HORZ = 0xE133,   // 57651
    ID_APP_ABOUT = 0xE140,          // 57664
    ID_APP_EXIT = 0xE141,           // 57665
    ID_HELP_FINDER = 0xE143,        // 57667
    ID_VIEW_TOOLBAR = 0xE800,       // 59392
    ID_VIEW_STATUS_BAR = 0xE801,    // 59393
};
