/*
 * Handles the result rows of a workspace as one fixed sequence, produced by a single walk over the
 * array table. The search for a non-finite value, the zeroing and the snapshot all use that walk,
 * so they cover the same rows. The snapshot stores bare values without labels, so Take and Restore
 * depend on the walk's order being the same both times. A value found by the search is turned into
 * text by a separate step.
 */
#include "compute/ResultCheck.h"
#include "compute/TpaArrays.h"

#include "compute/ComputeTexts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace {

// One result row and whom it belongs to.
struct ResultRow {
    // Points into the workspace's own storage, so visitors can write results through it even
    // though the workspace is const.
    double* row;
    // Zero-based, and -1 where the row belongs to none; the message leaves such parts out.
    int response, path, component;
};

// The result rows in a fixed order: per response its own rows and those of
// every path and component, then per path or component its own rows and
// those of the arrays it heads (the eigenvectors of a component).
template <class Visit>
void ForEachResultRow(const TpaWorkspace& ws, Visit visit)
{
    const TpaExtents extents = ExtentsOf(ws);
    // Path or component i of a table or row count, -1 for another count.
    auto indexIf = [](TpaCount count, TpaCount wanted, int i) { return count == wanted ? i : -1; };
    // This order also settles ties: of several rows failing at the same line, the first visited is
    // the one reported.
    for (int r = 0; r < ws.nResponses; ++r)
        for (TpaCount table : {TpaCount::One, TpaCount::Paths, TpaCount::Components})
            for (int i = 0; i < extents.Of(table); ++i)
                for (const TpaArray& a : kTpaArrays)
                    if (a.life == TpaLife::Result && a.table == table && a.rows == TpaCount::Responses)
                        visit(ResultRow{TpaArrayIn(ws, a, i)[r], r, indexIf(table, TpaCount::Paths, i),
                                        indexIf(table, TpaCount::Components, i)});
    for (TpaCount owner : {TpaCount::Paths, TpaCount::Components})
        for (int i = 0; i < extents.Of(owner); ++i) {
            for (const TpaArray& a : kTpaArrays)
                if (a.life == TpaLife::Result && a.table == TpaCount::One && a.rows == owner)
                    visit(ResultRow{TpaArrayIn(ws, a, 0)[i], -1, indexIf(owner, TpaCount::Paths, i),
                                    indexIf(owner, TpaCount::Components, i)});
            // The rows of the arrays it heads, row by row (an eigenvector's paths).
            for (int q = 0; q < ws.nPaths; ++q)
                for (const TpaArray& a : kTpaArrays)
                    if (a.life == TpaLife::Result && a.table == owner && a.rows == TpaCount::Paths)
                        visit(ResultRow{TpaArrayIn(ws, a, i)[q], -1, q, indexIf(owner, TpaCount::Components, i)});
        }
}

} // namespace

// The magnitude whose square, summed over kTpaMaxFrames times paths terms, just reaches the
// largest double. A path count below 1 is taken as 1.
double LargestUsableMagnitude(int paths)
{
    const double terms = static_cast<double>(kTpaMaxFrames) * (paths > 1 ? paths : 1);
    return std::sqrt(std::numeric_limits<double>::max() / terms);
}

std::optional<NonFiniteResult> FindNonFiniteResult(const TpaWorkspace& ws)
{
    std::optional<NonFiniteResult> first;
    const int L = ws.nLines;
    ForEachResultRow(ws, [&](const ResultRow& r) {
        const int end = first ? first->line : L; // only a lower line can come first
        for (int l = 0; l < end; ++l)
            if (!std::isfinite(r.row[l])) {
                first = NonFiniteResult{l, r.response, r.path, r.component};
                // Leaves only the visitor; the walk goes on to the remaining rows.
                return;
            }
    });
    return first;
}

std::string NonFiniteResultMessage(const NonFiniteResult& where, const TpaWorkspace& ws, bool english)
{
    std::string parts;
    char piece[96];
    if (where.response >= 0) {
        // Without a table of response numbers, the position counted from 1 is shown.
        const int number = ws.responseNumbers ? ws.responseNumbers[where.response] : where.response + 1;
        std::snprintf(piece, sizeof piece, ComputeTexts::kNonFiniteAtResponse.In(english), number);
        parts += piece;
    }
    if (where.path >= 0) {
        std::snprintf(piece, sizeof piece, ComputeTexts::kNonFiniteAtPath.In(english), where.path + 1);
        parts += piece;
    }
    if (where.component >= 0) {
        std::snprintf(piece, sizeof piece, ComputeTexts::kNonFiniteAtComponent.In(english), where.component + 1);
        parts += piece;
    }
    const int M = 2 * ws.nLines - 2;
    const double hz = M > 0 ? where.line * ws.dSampleFreq / M : 0.0;
    char text[400];
    std::snprintf(text, sizeof text, ComputeTexts::kNonFiniteResults.In(english), parts.c_str(), where.line, hz);
    return text;
}

void ZeroResultRows(const TpaWorkspace& ws)
{
    const std::size_t L = static_cast<std::size_t>(ws.nLines);
    ForEachResultRow(ws, [&](const ResultRow& r) { std::memset(r.row, 0, L * sizeof(double)); });
}

bool TpaResultSnapshot::Take(const TpaWorkspace& ws)
{
    const std::size_t L = static_cast<std::size_t>(ws.nLines);
    std::size_t rows = 0;
    // A first walk only counts, so the memory is had in one go and out stays valid throughout the
    // copy.
    ForEachResultRow(ws, [&](const ResultRow&) { ++rows; });
    try {
        m_values.resize(rows * L);
    } catch (const std::bad_alloc&) {
        // Nothing has been copied yet and the workspace is unchanged, but there is no new snapshot
        // to restore.
        return false;
    }
    double* out = m_values.data();
    ForEachResultRow(ws, [&](const ResultRow& r) {
        std::memcpy(out, r.row, L * sizeof(double));
        out += L;
    });
    return true;
}

// Needs an earlier Take that returned true, and a workspace with the same line, response, path and
// component counts as then; otherwise values would land in the wrong rows.
void TpaResultSnapshot::Restore(const TpaWorkspace& ws) const
{
    const std::size_t L = static_cast<std::size_t>(ws.nLines);
    const double* in = m_values.data();
    ForEachResultRow(ws, [&](const ResultRow& r) {
        std::memcpy(r.row, in, L * sizeof(double));
        in += L;
    });
}
