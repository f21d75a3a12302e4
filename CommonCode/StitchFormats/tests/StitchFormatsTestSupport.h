/*
 * The helpers work on the two shapes a design takes in the tests: absolute stitches in an IDesign
 * and relative records in a CStitches. Colour, Stitch and Fill make the input, and the library
 * code under test turns one shape into the other or writes it out. Records and Stitches then copy
 * a result into a vector, so that a test can compare the whole of it in one expectation.
 */
#pragma once
// Small helpers shared by the format tests: designs built from moves, an in-memory
// retriever, and the records of a store as a vector.
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchList/SimpleDesign.h"
#include "StitchFormats/Stitches.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace StitchFormatsTest {

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

// Writers see the library's in-memory retriever; the tests read its streams.
class MemoryRetriever : public CMemoryArchiverRetriever {
public:
    // The view keeps a reference and asks for the count at each call, so it follows the retriever
    // as streams are added. A copied retriever would carry a view of the one it was copied from.
    struct Streams {
        const MemoryRetriever& r;
        size_t size() const { return r.Count(); }
        bool empty() const { return r.Count() == 0; }
    };
    Streams streams{*this};
};

// Forwards to a CSimpleDesign: any other design type, so the generic paths run.
class ForwardingDesign : public IDesign {
public:
    CSimpleDesign d;
    void ClearOtherData() override { d.ClearOtherData(); }
    void ClearStitchesAndColours() override { d.ClearStitchesAndColours(); }
    RectI GetDesignRectangle() const override { return d.GetDesignRectangle(); }
    void AddColourStitch(const ColourData& c, const PointI& p, bool m) override { d.AddColourStitch(c, p, m); }
    void AddStitch(const CAbsStitch& s) override { d.AddStitch(s); }
    void PopLastStitch() override { d.PopLastStitch(); }
    unsigned long GetStitchCount() const override { return d.GetStitchCount(); }
    unsigned long GetColourCount() const override { return d.GetColourCount(); }
    ColourData GetColour(unsigned long i) const override { return d.GetColour(i); }
    void SetColour(unsigned long i, const ColourData& c) override { d.SetColour(i, c); }
    std::wstring GetDesignNotes() const override { return d.GetDesignNotes(); }
    void SetDesignNotes(const std::wstring& n) override { d.SetDesignNotes(n); }
    StitchReader GetStitchReader() override { return d.GetStitchReader(); }
    StitchReader GetStitchReader() const override { return d.GetStitchReader(); }
    StitchReader GetReverseStitchReader() override { return d.GetReverseStitchReader(); }
    StitchReader GetReverseStitchReader() const override { return d.GetReverseStitchReader(); }
    // The copy is again a ForwardingDesign holding its own d, so cloned designs also stay on the
    // generic paths and edits to one leave the other alone.
    std::unique_ptr<IDesign> Clone() const override
    {
        auto c = std::make_unique<ForwardingDesign>();
        c->d = d;
        return c;
    }
};

inline ColourData Colour(unsigned rgb)
{
    ColourData c;
    c.colours[0] = rgb;
    return c;
}

// Command 0 is a plain stitch; the tests also pass 1 for a jump, 2 for a colour change, 3 for a
// stop and 4 for a trim.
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
    // Records go in first and SizeDesign comes last, so that it sees the finished store. The
    // number of colours is set before the loop writes each one by index.
    store.AssignRecords(records);
    store.SetNumberColours(static_cast<int>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        store.SetColour(static_cast<int>(i), colours[i]);
    store.SizeDesign();
}

// The extents and colour changes a load leaves are those of a walk over its records.
inline void ExpectMeasuresOfRecords(CStitches& s)
{
    const CStitches::Measures m = CStitches::MeasureRecords(s.Records(), static_cast<size_t>(s.GetCount()));
    const CStitches::Measures& got = s.Measure();
    // Comparing whole vectors makes a failure print all seven values together, not just the first
    // that differs.
    EXPECT_EQ(std::vector<long long>({got.minX, got.maxX, got.minY, got.maxY, got.endX, got.endY, got.colourChanges}),
              std::vector<long long>({m.minX, m.maxX, m.minY, m.maxY, m.endX, m.endY, m.colourChanges}));
    EXPECT_EQ(std::vector<int>({s.GetMinX(), s.GetMaxX(), s.GetMinY(), s.GetMaxY()}),
              std::vector<int>({static_cast<int>(m.minX), static_cast<int>(m.maxX), static_cast<int>(m.minY),
                                static_cast<int>(m.maxY)}));
}

} // namespace StitchFormatsTest
