#pragma once
// Stops as colour changes, for the formats whose machines have no stop of their own
// (PEC, SEW): every stop starts a colour block of the colour it interrupts; and back,
// for their readers: a colour change to the thread that is sewing is a stop.
#include "StitchFormats/Stitches.h"

#include <cstddef>
#include <vector>

namespace QorSoftware::StitchFormats {

int CountStops(CStitches& design);
// The source's records with each stop a colour change into target, its colour table
// extended to match, its notes and extents.
void MakeStopless(CStitches& source, CStitches& target, int stops);

// For each block of a colour table (and its manufacturers, when given) whether it has
// the thread of the block before it; empty when no block has.
std::vector<bool> RepeatedThreads(const std::vector<unsigned>& colours, const std::vector<int>* manufacturers = nullptr);
// The colour changes into the blocks that `repeats` marks become stops. `block` is the
// block the records start in and is left at the one they end in, so that the records of
// one design may come in several runs.
void RestoreStops(CStitch* records, std::size_t count, const std::vector<bool>& repeats, std::size_t& block);
// The entries of a per-block table that stay once those blocks are stops.
template <class T>
void DropRepeatedBlocks(std::vector<T>& table, const std::vector<bool>& repeats)
{
    std::size_t kept = 0;
    for (std::size_t k = 0; k < table.size(); ++k)
        if (k >= repeats.size() || !repeats[k])
            table[kept++] = table[k];
    table.resize(kept);
}
// For each block of a store whether it sews nothing: its colour change is followed by
// the next one with no needle point between (a stop right before a colour change, in a
// format whose stop is a plain colour change); empty when none does.
std::vector<bool> EmptyBlocks(const CStitches& store);
// The colour changes into the marked blocks become stops, and the store's colour table
// loses their entries.
void RestoreStops(CStitches& store, const std::vector<bool>& blocks);

} // namespace QorSoftware::StitchFormats
