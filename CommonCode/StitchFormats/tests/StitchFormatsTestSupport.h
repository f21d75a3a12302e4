#pragma once
// Small helpers shared by the format tests: designs built from moves, an in-memory
// retriever, and the records of a store as a vector.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchFormats/SimpleDesign.h"
#include "StitchFormats/Stitches.h"

#include <memory>
#include <vector>

namespace StitchFormatsTest {

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

// Writers see the library's in-memory retriever; the tests read its streams.
class MemoryRetriever : public CMemoryArchiverRetriever {
public:
    struct Streams {
        const MemoryRetriever& r;
        size_t size() const { return r.Count(); }
        bool empty() const { return r.Count() == 0; }
    };
    Streams streams{*this};
};

inline ColourData Colour(unsigned rgb)
{
    ColourData c;
    c.colours[0] = rgb;
    return c;
}

inline CAbsStitch Stitch(int x, int y, uint8_t command = 0)
{
    CAbsStitch s;
    s.position = PointI{x, y};
    s.command = command;
    return s;
}

inline std::vector<CStitch> Records(CStitches& store)
{
    std::vector<CStitch> out;
    for (int i = 0; i < store.GetCount(); ++i)
        out.push_back(*store.GetStitch(i));
    return out;
}

inline std::vector<CAbsStitch> Stitches(const IDesign& d)
{
    std::vector<CAbsStitch> out;
    for (StitchReader it = d.GetStitchReader(); !it->IsDone(); it->Next())
        out.push_back(it->GetCurrentItem());
    return out;
}

// A store holding the given records and colours.
inline void Fill(CStitches& store, const std::vector<CStitch>& records, const std::vector<unsigned>& colours)
{
    store.AssignRecords(records);
    store.SetNumberColours(static_cast<int>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        store.SetColour(static_cast<int>(i), colours[i]);
    store.SizeDesign();
}

} // namespace StitchFormatsTest
