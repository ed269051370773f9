/*
 * Walks kTpaArrays and kModelArrays by a common index, so each table entry's life and shape apply
 * to the model member beside it. Allocation and release handle one life at a time, while binding
 * covers every entry.
 */
#include "analysis/ModelArrays.h"

bool AllocateModelArrays(TpaModel& model, TpaLife life, const TpaExtents& extents, CNotifier& notifier)
{
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        const TpaArray& a = kTpaArrays[k];
        if (a.life != life)
            continue;
        const int rows = extents.Of(a.rows), cols = extents.Of(a.cols);
        if (a.table == TpaCount::One) {
            // The old pointer is overwritten, so an array already held must be released before
            // this call. On failure the member is left null.
            if (!(model.*kModelArrays[k].single = TpaModel::AllocRows(rows, cols, notifier)))
                return false;
            continue;
        }
        double**(&table)[kTpaMaxPaths] = model.*kModelArrays[k].family;
        for (int i = 0; i < extents.Of(a.table); ++i)
            if (!(table[i] = TpaModel::AllocRows(rows, cols, notifier)))
                return false;
    }
    return true;
}

namespace {

// Calls visit(life, slot) for every slot of every array of the given life.
template <class Model, class Visit>
void ForEachSlot(Model& model, TpaLife life, Visit visit)
{
    // Visits all kTpaMaxPaths slots of a family, not just those in use, so release needs no
    // extents and also finds what a partly failed allocation left.
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        if (kTpaArrays[k].life != life)
            continue;
        if (kModelArrays[k].single)
            visit(model.*kModelArrays[k].single);
        else
            for (auto& slot : model.*kModelArrays[k].family)
                visit(slot);
    }
}

} // namespace

void ReleaseModelArrays(TpaModel& model, TpaLife life)
{
    ForEachSlot(model, life, [](double**& slot) { TpaModel::FreeRows(slot, 0); });
}

bool AnyModelArray(const TpaModel& model, TpaLife life)
{
    bool any = false;
    ForEachSlot(model, life, [&any](double** const& slot) { any = any || slot; });
    return any;
}

void BindModelArrays(TpaModel& model, TpaWorkspace& ws)
{
    for (std::size_t k = 0; k < kTpaArrayCount; ++k) {
        // A single array's pointer is copied, so bind after allocating; a family is bound through
        // the model's own slots, and later changes to them show in ws.
        if (kModelArrays[k].single)
            ws.*kTpaArrays[k].single = model.*kModelArrays[k].single;
        else
            ws.*kTpaArrays[k].family = model.*kModelArrays[k].family;
    }
}
