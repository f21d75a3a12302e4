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
    for (; i < count; ++i)
        n += records[i].type == kStitchStop;
    return n;
}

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
        const int src = j < static_cast<int>(table.size()) ? table[j] : current;
        target.SetColour(j, source.GetColour(src));
        target.SetManufacturer(j, source.GetManufacturer(src));
    }
    target.AssignRecords(records);
    target.SetNote(source.GetNote());
    target.SizeDesign();
}

} // namespace QorSoftware::StitchFormats
