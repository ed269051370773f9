// CObject, runtime classes with dynamic creation by class name, and
// CCmdTarget with message maps.
#pragma once

#include "afx/string.h"
#include "afx/types.h"

// Gives objects a type descriptor that can be tested and created at run time, and routes messages
// through per-class tables. The DECLARE macros add the static members and virtual getters to a
// class, and the IMPLEMENT and MESSAGE_MAP macros define them in one source file. A virtual getter
// leads from an object to the descriptor or table of its dynamic class, and each of those reaches
// its base's through a function pointer. A map entry holds a plain function that casts the target
// back to its class and calls the member handler with unpacked arguments.
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)(); // null: not dynamically creatable
    const CRuntimeClass* (*m_pfnGetBaseClass)();

    // Null for a class without a create function, so callers must test the result.
    // IMPLEMENT_DYNCREATE makes the object with plain new, which leaves the caller to delete it or
    // hand it on.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // A registered class by name; null when no loaded library declares it.
    static const CRuntimeClass* FromName(const char* className);
    static CObject* CreateObject(const char* className);
};

// Registers a runtime class for lookup by name while its library is loaded.
struct AFX_CLASSINIT {
    // Takes the descriptor by pointer, so the descriptor must outlive this object.
    explicit AFX_CLASSINIT(const CRuntimeClass* cls);
    ~AFX_CLASSINIT();
    const CRuntimeClass* m_pClass;
};

class CObject {
public:
    // Virtual because objects made by class name are held, and may be deleted, through a CObject
    // pointer.
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Starts from the virtual getter and so tests the object's dynamic class. A class without
    // DECLARE_DYNAMIC answers with the descriptor of its nearest base that has one.
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
    static const CRuntimeClass classCObject;
};

// Pastes the name into a member name: RUNTIME_CLASS(CView) becomes &CView::classCView. The
// argument must therefore be a plain class name without a namespace prefix.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the class in its public section, so members that follow need their own access specifier
// if they are to be protected or private.
#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

// Use once per class, at namespace scope of one source file, since it defines static members. The
// descriptor stands before the registration object because statics of one file are initialized in
// order and destroyed in reverse, so it is valid for as long as it is registered.
#define AFX_IMPLEMENT_RUNTIME(class_name, base_name, create)                                       \
    const CRuntimeClass class_name::class##class_name = {#class_name, create,                      \
                                                         [] { return RUNTIME_CLASS(base_name); }}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

// Passes no create function, so CreateObject gives null. This form also suits abstract classes
// such as CView, for which a new expression would not compile.
#define IMPLEMENT_DYNAMIC(class_name, base_name) AFX_IMPLEMENT_RUNTIME(class_name, base_name, nullptr)

// A class name cannot stand in parentheses after new.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define IMPLEMENT_DYNCREATE(class_name, base_name)                 \
    CObject* class_name::CreateObject() { return new class_name; } \
    AFX_IMPLEMENT_RUNTIME(class_name, base_name, &class_name::CreateObject)
// NOLINTEND(bugprone-macro-parentheses)

// ---- message maps -----------------------------------------------------------
class CCmdTarget;
class CWnd;

using AFX_PMSG = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

// A handler is picked by message, code and id together. ON_EN_KILLFOCUS(5, f), for example, yields
// {WM_COMMAND, 0x0200, 5, ...}.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message; WM_COMMAND for commands and notifications
    UINT nCode;    // notification code (0 for menu commands and clicks)
    UINT nID;      // command or control id (0 for window messages)
    AFX_PMSG pfn;  // null marks the end of a map
};

// The base is a function and not a pointer to a map because each map is a local static that is
// built when its function first runs.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Looks a message up in a map and its bases; null when nobody handles it.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

class CCmdTarget : public CObject {
public:
    // Handles a command or control notification: this object's map first;
    // subclasses extend the route (view → document, frame → view → app...).
    virtual BOOL OnCmdMsg(UINT nID, int nCode);
    // Virtual, so code in a base class starts at the most derived map. The static
    // GetThisMessageMap names the map of one given class without an object, which is what a
    // derived map needs for its base link.
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    static const CRuntimeClass classCCmdTarget;
    const CRuntimeClass* GetRuntimeClass() const override;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    // Runs this object's own handler for a command, if its map has one.
    BOOL DispatchOwnCommand(UINT nID, int nCode);
};

// Leaves the class in its public section. The static getter is protected, which still lets a
// derived class link to it.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
                                                  \
public:                                           \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array that END_MESSAGE_MAP must close, with nothing but entries
// between them. baseClass should be the direct base, since handlers of a class left out of the
// chain are not found. If that base declares no map, the name resolves to the map it inherits:
// CMDIFrameWnd leads to the map of CFrameWnd.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                   \
    {                                                                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {

// The all-zero entry ends the table, which carries no length. Both the table and the map are
// static, so the returned pointer stays valid after the call.
#define END_MESSAGE_MAP()                                                      \
    {                                                                          \
        0, 0, 0, nullptr                                                       \
    }                                                                          \
    }                                                                          \
    ;                                                                          \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                               \
    }

// The lambda captures nothing, so it converts to AFX_PMSG; the body may use self, wParam and
// lParam. The downcast is unchecked, so an entry may only be run on an object of the class whose
// map holds it, or of a class derived from it.
#define AFX_MSG_ENTRY(msg, code, id, body)                                                          \
    {msg, code, static_cast<UINT>(id), [](CCmdTarget* t, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         (void)wParam;                                                                              \
         (void)lParam;                                                                              \
         auto* self = static_cast<ThisClass*>(t);                                                   \
         body                                                                                       \
     }},

// The handler takes no arguments and its result is dropped; the entry returns 0.
#define ON_COMMAND(id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, 0, id, (self->*(memberFxn))(); return 0;)
#define ON_CONTROL(code, id, memberFxn) AFX_MSG_ENTRY(WM_COMMAND, code, id, (self->*(memberFxn))(); return 0;)
// BN_CLICKED is 0, so this makes the same entry as ON_COMMAND: a button and a menu item that share
// an id reach the same handler.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// Unlike the command entries, this hands the raw parameters to the handler and returns its result
// to the sender.
#define ON_MESSAGE(msg, memberFxn) AFX_MSG_ENTRY(msg, 0, 0, return (self->*(memberFxn))(wParam, lParam);)

// The cast to short restores the sign of coordinates left of or above the origin: a low word of
// 0xFFFB gives -5, not 65531. The range is -32768 to 32767.
#define AFX_GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>((lp)&0xFFFF)))
#define AFX_GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(((lp) >> 16) & 0xFFFF)))
// Masks both halves so that a negative x cannot spill into y: MAKELPARAM(-5, 10) is 0x000AFFFB,
// which the two macros above read back as -5 and 10.
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(((lo)&0xFFFF) | (((hi)&0xFFFF) << 16)))

// The call is resolved on ThisClass, so a class that redeclares OnPaint gets its own version
// although CWnd's is not virtual. The other ON_WM entries work the same way.
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, self->OnPaint(); return 0;)
#define ON_WM_LBUTTONDOWN()                                                                                         \
    AFX_MSG_ENTRY(                                                                                                  \
        WM_LBUTTONDOWN, 0, 0,                                                                                       \
        self->OnLButtonDown(static_cast<UINT>(wParam), CPoint(AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam))); \
        return 0;)
#define ON_WM_MOUSEMOVE()                                                                                         \
    AFX_MSG_ENTRY(                                                                                                \
        WM_MOUSEMOVE, 0, 0,                                                                                       \
        self->OnMouseMove(static_cast<UINT>(wParam), CPoint(AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam))); \
        return 0;)
// The low word of lParam is passed as the repeat count and the next 16 bits as the flags, both
// unsigned.
#define ON_WM_KEYDOWN()                                                                          \
    AFX_MSG_ENTRY(WM_KEYDOWN, 0, 0,                                                              \
                  self->OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), \
                                  static_cast<UINT>((lParam >> 16) & 0xFFFF));                   \
                  return 0;)
// Returns the handler's result instead of 0, so the sender learns its answer. wParam must carry a
// CWnd pointer, or null, cast to an integer.
#define ON_WM_SETCURSOR()                                                                                       \
    AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0,                                                                           \
                  return self->OnSetCursor(reinterpret_cast<CWnd*>(wParam), static_cast<UINT>(lParam & 0xFFFF), \
                                           static_cast<UINT>((lParam >> 16) & 0xFFFF));)
#define ON_WM_CHILDACTIVATE() AFX_MSG_ENTRY(WM_CHILDACTIVATE, 0, 0, self->OnChildActivate(); return 0;)
#define ON_WM_SIZE()                                                                                           \
    AFX_MSG_ENTRY(WM_SIZE, 0, 0,                                                                               \
                  self->OnSize(static_cast<UINT>(wParam), AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam)); \
                  return 0;)
#define ON_WM_MOVE() \
    AFX_MSG_ENTRY(WM_MOVE, 0, 0, self->OnMove(AFX_GET_X_LPARAM(lParam), AFX_GET_Y_LPARAM(lParam)); return 0;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, self->OnClose(); return 0;)
