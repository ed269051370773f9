#include "data/ViewArrays.h"

#include <algorithm>

TpaExtents ViewExtents(const CTULOView& view)
{
    TpaExtents extents;
    extents.paths = std::clamp(view.m_pApp ? view.m_pApp->m_nPathCount : 0, 0, kMaxPaths);
    extents.responses = std::clamp(view.m_nResponseItems, 0, kMaxResponses);
    extents.samples = view.m_nSamples;
    extents.lines = view.m_nLines;
    return extents;
}

bool AllocateViewArrays(CTULOView& view, TpaLife life, const TpaExtents& extents)
{
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        const TpaArray& a = kTpaArrays[k];
        if (a.life != life)
            continue;
        const int rows = extents.Of(a.rows), cols = extents.Of(a.cols);
        if (a.table == TpaCount::One) {
            if (!(view.*kViewArrays[k].single = view.AllocRows(rows, cols)))
                return false;
            continue;
        }
        double**(&table)[kMaxPaths] = view.*kViewArrays[k].family;
        for (int i = 0; i < extents.Of(a.table); ++i)
            if (!(table[i] = view.AllocRows(rows, cols)))
                return false;
    }
    return true;
}

namespace {

// Calls visit(life, slot) for every slot of every array of the given life.
template <class View, class Visit>
void ForEachSlot(View& view, TpaLife life, Visit visit)
{
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        if (kTpaArrays[k].life != life)
            continue;
        if (kViewArrays[k].single)
            visit(view.*kViewArrays[k].single);
        else
            for (auto& slot : view.*kViewArrays[k].family)
                visit(slot);
    }
}

} // namespace

void ReleaseViewArrays(CTULOView& view, TpaLife life)
{
    ForEachSlot(view, life, [](double**& slot) { CTULOView::FreeRows(slot, 0); });
}

bool AnyViewArray(const CTULOView& view, TpaLife life)
{
    bool any = false;
    ForEachSlot(view, life, [&any](double** const& slot) { any = any || slot; });
    return any;
}

void BindViewArrays(CTULOView& view, TpaWorkspace& ws)
{
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        if (kViewArrays[k].single)
            ws.*kTpaArrays[k].single = view.*kViewArrays[k].single;
        else
            ws.*kTpaArrays[k].family = view.*kViewArrays[k].family;
    }
}
