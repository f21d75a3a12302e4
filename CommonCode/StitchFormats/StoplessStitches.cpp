/*
 * Converts designs between real stops and stops written as colour changes, keeping records and the
 * per-block colour table in step. On the way out, the result of CountStops goes to MakeStopless,
 * which gives every new block its own table entry. On the way back, RepeatedThreads or EmptyBlocks
 * marks blocks by index, and RestoreStops turns the colour changes into the marked blocks back
 * into stops. A block's index is the number of colour changes before it, so block 0 has no change
 * leading into it. An empty mark vector means there is nothing to restore.
 */
#include "StitchFormats/StoplessStitches.h"
#include "StitchFormats/StitchRuns.h"

#include <algorithm>
#include <vector>

namespace QorSoftware::StitchFormats {

int CountStops(CStitches& design)
{
    // Runs without a stop are passed over whole.
    const CStitch* records = design.Records();
    const long count = design.GetCount();
    int n = 0;
    long i = 0;
    for (; i + kStitchRun <= count; i += kStitchRun) {
        if (!RunHasType(records + i, kStitchStop))
            continue;
        for (int j = 0; j < kStitchRun; ++j)
            n += records[i + j].type == kStitchStop;
    }
    // The records after the last full run are counted singly.
    for (; i < count; ++i)
        n += records[i].type == kStitchStop;
    return n;
}

// The table maps each target block to a source colour. With two colours and the records stitch,
// stop, stitch, colour, stitch it becomes 0, 0, 1, and n is 2 + 1 = 3.
void MakeStopless(CStitches& source, CStitches& target, int stops)
{
    const int n = source.GetNumberColours() + stops;
    std::vector<int> table;
    table.reserve(static_cast<size_t>(std::max(n, 1)));
    table.push_back(0);
    int current = 0;
    std::vector<CStitch> records;
    records.reserve(static_cast<size_t>(source.GetCount()));
    for (int i = 0; i < source.GetCount(); ++i) {
        CStitch r = *source.GetStitch(i);
        if (r.type == kStitchStop) {
            table.push_back(current);
            r.type = kStitchColour;
        } else if (r.type == kStitchColour) {
            ++current;
            table.push_back(current);
        }
        records.push_back(r);
    }
    // More colour changes than colours is out of contract; extra blocks repeat the
    // source's last colour rather than read past its table.
    target.SetNumberColours(std::max(n, static_cast<int>(table.size())));
    for (int j = 0; j < target.GetNumberColours(); ++j) {
        // Blocks that no record opens take the last colour reached.
        const int src = j < static_cast<int>(table.size()) ? table[j] : current;
        target.SetColour(j, source.GetColour(src));
        target.SetManufacturer(j, source.GetManufacturer(src));
    }
    target.AssignRecords(records);
    target.SetNote(source.GetNote());
    target.SizeDesign();
}

std::vector<bool> RepeatedThreads(const std::vector<unsigned>& colours, const std::vector<int>* manufacturers)
{
    std::vector<bool> repeats;
    for (size_t k = 1; k < colours.size(); ++k) {
        const bool same = colours[k] == colours[k - 1] &&
                          (manufacturers == nullptr || k >= manufacturers->size() ||
                           (*manufacturers)[k] == (*manufacturers)[k - 1]);
        if (same) {
            // Sized at the first repeat only, so a table without repeats returns an empty vector.
            repeats.resize(colours.size(), false);
            repeats[k] = true;
        }
    }
    return repeats;
}

void RestoreStops(CStitch* records, size_t count, const std::vector<bool>& repeats, size_t& block)
{
    if (repeats.empty())
        return;
    // Runs without a colour change are passed over whole.
    const long end = static_cast<long>(count);
    for (long i = FindType(records, 0, end, kStitchColour); i < end; i = FindType(records, i + 1, end, kStitchColour)) {
        ++block;
        if (block < repeats.size() && repeats[block])
            records[i].type = kStitchStop;
    }
}

// A block is judged when the next colour change arrives, so the last block is never marked. For
// stitch, colour, colour, stitch, block 1 is marked and the first change becomes the stop.
std::vector<bool> EmptyBlocks(const CStitches& store)
{
    std::vector<bool> empty;
    const CStitch* const records = store.Records();
    const long count = store.GetCount();
    size_t block = 0;
    // Block 0 counts as sewn.
    bool sewn = true;
    for (long i = 0; i < count; ++i) {
        // Runs without a colour change are passed over whole (every file is read so).
        if (i % kStitchRun == 0 && i + kStitchRun <= count && !RunHasType(records + i, kStitchColour)) {
            sewn = sewn || RunHasType(records + i, kStitchNormal);
            // The loop's own increment adds the last step to the next run.
            i += kStitchRun - 1;
            continue;
        }
        if (records[i].type == kStitchNormal) {
            sewn = true;
        } else if (records[i].type == kStitchColour) {
            if (!sewn && block > 0) {
                empty.resize(static_cast<size_t>(store.GetNumberColours()), false);
                // Colour changes beyond the colour table leave no mark.
                if (block < empty.size())
                    empty[block] = true;
            }
            ++block;
            sewn = false;
        }
    }
    return empty;
}

void RestoreStops(CStitches& store, const std::vector<bool>& repeats)
{
    if (repeats.empty())
        return;
    std::vector<unsigned> colours = store.Colours();
    std::vector<int> manufacturers = store.Manufacturers();
    StitchRecords records(store.Records(), store.Records() + store.GetCount());
    size_t block = 0;
    RestoreStops(records.data(), records.size(), repeats, block);
    store.AssignRecords(std::move(records));
    // Both tables lose the same indices, so colour and manufacturer stay paired.
    DropRepeatedBlocks(colours, repeats);
    DropRepeatedBlocks(manufacturers, repeats);
    store.ResizeColours(static_cast<int>(colours.size()));
    for (size_t k = 0; k < colours.size(); ++k) {
        store.SetColour(static_cast<int>(k), colours[k]);
        store.SetManufacturer(static_cast<int>(k), manufacturers[k]);
    }
}

} // namespace QorSoftware::StitchFormats
