/*
 * Looks up menus, dialogs, icons and accelerators by id across several resource tables. The
 * lookups share one process-wide chain: tables added later are searched before earlier ones and
 * the application's table comes last, so an added table can override an id. The chain holds plain
 * pointers and results point into the tables, so a table must outlive both its registration and
 * the results taken from it.
 */
#include "afx/resource.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

struct ResourceChain {
    std::deque<const ResourceTable*> modules; // most recently added first
    const ResourceTable* app = nullptr;

    template <class Fn>
    auto find(Fn pick) const -> decltype(pick(*app))
    {
        for (const ResourceTable* t : modules)
            if (auto* r = pick(*t))
                return r;
        return app ? pick(*app) : nullptr;
    }
};

ResourceChain& chain()
{
    static ResourceChain c;
    return c;
}

template <class T>
const T* findById(const std::vector<T>& v, UINT id)
{
    auto it = std::find_if(v.begin(), v.end(), [id](const T& r) { return r.id == id; });
    return it == v.end() ? nullptr : &*it;
}

} // namespace

COLORREF AfxIconPaletteColor(int index)
{
    static const COLORREF palette[16] = {
        RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
        RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0), RGB(255, 255, 0),
        RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
    };
    // The mask wraps the index into 0..15: 17 gives entry 1 and -1 gives entry 15.
    return palette[index & 15];
}

void AfxSetAppResources(const ResourceTable* table) { chain().app = table; }

void AfxAddResourceTable(const ResourceTable* table)
{
    // find() dereferences the modules without a check, so a null table must not get in.
    if (table)
        chain().modules.push_front(table);
}

void AfxRemoveResourceTable(const ResourceTable* table)
{
    auto& m = chain().modules;
    // Drops every occurrence, also of a table added twice; an unknown table changes nothing.
    m.erase(std::remove(m.begin(), m.end(), table), m.end());
}

const ResMenu* AfxFindMenu(UINT id)
{
    return chain().find([id](const ResourceTable& t) { return findById(t.menus, id); });
}

const ResDialog* AfxFindDialog(UINT id)
{
    return chain().find([id](const ResourceTable& t) { return findById(t.dialogs, id); });
}

const ResIconGroup* AfxFindIcon(UINT id)
{
    return chain().find([id](const ResourceTable& t) { return findById(t.icons, id); });
}

const ResAccelTable* AfxFindAccelerators(UINT id)
{
    return chain().find([id](const ResourceTable& t) { return findById(t.accelerators, id); });
}

const ResIconImage* AfxPickIconImage(const ResIconGroup& group, int size)
{
    const ResIconImage* best = nullptr;
    // An exact width wins at once, otherwise the widest image does: with widths 16 and 32, size 24
    // gives 32. An empty group gives null.
    for (const ResIconImage& img : group.images) {
        if (img.width == size)
            return &img;
        if (!best || img.width > best->width)
            best = &img;
    }
    return best;
}
