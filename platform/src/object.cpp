/*
 * Keeps a run-time list of classes, so that objects can be created by name, and routes commands
 * through message maps. AFX_CLASSINIT objects add and remove classes as they are constructed and
 * destroyed. Ancestry tests and message lookup both walk from a class to its bases through
 * function pointers, and a null pointer ends the chain.
 */
#include "afx/object.h"

#include <cstring>
#include <vector>

namespace {

// A local static, so it exists whenever the first AFX_CLASSINIT runs, whatever the order of static
// initialisation, and is destroyed after it.
std::vector<const CRuntimeClass*>& registry()
{
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

} // namespace

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* cls) : m_pClass(cls) { registry().push_back(cls); }

AFX_CLASSINIT::~AFX_CLASSINIT()
{
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (*it == m_pClass) {
            // Erasing invalidates the iterator, so the loop has to stop here.
            r.erase(it);
            break;
        }
}

// A class counts as derived from itself.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (!className)
        return nullptr;
    // Latest registration first: a class of a library loaded later wins.
    const auto& r = registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (std::strcmp((*it)->m_lpszClassName, className) == 0)
            return *it;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* className)
{
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};
const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", nullptr, [] { return &CObject::classCObject; }};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return &classCCmdTarget; }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The entry with a null pfn ends the table; the search relies on it.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// The class's own entries come before its bases', so a derived handler overrides an inherited one.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e)
            if (e->nMessage == message && e->nCode == code && e->nID == id)
                return e;
    return nullptr;
}

BOOL CCmdTarget::DispatchOwnCommand(UINT nID, int nCode)
{
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!e)
        return FALSE;
    e->pfn(this, 0, 0);
    return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) { return DispatchOwnCommand(nID, nCode); }
