/*
 * Checks the fill density data: a base density, a mode and a list of markers whose densities are
 * factors of that base. The cases cover how the setters derive base and factors, how values are
 * limited and sorted, and how both serialised forms write and read them. Serialising uses one
 * method for both directions, chosen by the archiver passed in, so a round trip runs the same form
 * with a writer and then a reader. The last case checks that objects owning such data are marked
 * as changed when it is adjusted.
 */
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ThreadColourLookup.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ShapeListObjects::Properties;
using QorSoftware::CBaseArchiver;
using QorSoftware::ELookupThread;
using QorSoftware::LookupThreadZorw;
using Bytes = std::vector<uint8_t>;
using Reader = QorSoftware::MemoryReadArchiverT<CBaseArchiver>;
using Writer = QorSoftware::MemoryWriteArchiverT<CBaseArchiver>;

namespace {

// Leaves out halfway and thread, so that a whole marker list can be compared in one expectation.
std::vector<std::pair<float, float>> PositionsAndDensities(const FillDensityData2& d)
{
    std::vector<std::pair<float, float>> v;
    for (const auto& m : d.markers)
        v.push_back({m.position, m.density});
    return v;
}

// Threads are compared by maker and serial number together.
std::string Name(const QorSoftware::Qh4::CEmbThread& t) { return t.manufacturerName + "/" + t.serialNumber; }

using Form = void (FillDensityData2::*)(CBaseArchiver&);

} // namespace

TEST(FillDensity, Construction)
{
    const FillDensityData2 d;
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.baseDensity, 2);
    EXPECT_EQ(PositionsAndDensities(d), (std::vector<std::pair<float, float>>{{0, 1.0f}, {1, 4.0f}}));
    EXPECT_EQ(Name(d.markers[0].thread), Name(LookupThreadZorw(ELookupThread::Gradient1)));
    EXPECT_EQ(Name(d.markers[1].thread), Name(LookupThreadZorw(ELookupThread::Gradient2)));

    // Only the base changes; the markers keep the default factors 1 and 4. SetSingleDensity, by
    // contrast, sets both factors to 1.
    const auto five = FillDensityData2::FromSingleDensity(5);
    EXPECT_EQ(five.baseDensity, 5);
    EXPECT_EQ(PositionsAndDensities(five), (std::vector<std::pair<float, float>>{{0, 1.0f}, {1, 4.0f}}));

    FillDensityMarker m;
    FillDensityData2::Initialize(m, 0.25f, 3.0f, 0.5f, LookupThreadZorw(ELookupThread::Gradient2));
    EXPECT_EQ(m.position, 0.25f);
    EXPECT_EQ(m.density, 3.0f);
    EXPECT_EQ(m.halfway, 0.5f);
}

TEST(FillDensity, SettingDensities)
{
    FillDensityData2 d;
    // The smallest value becomes the base and the others are divided by it: 4, 8, 6 give base 4
    // and factors 1, 2, 1.5. The positions are spread evenly from 0 to 1.
    const int32_t three[3] = {4, 8, 6};
    d.SetMultiDensity(three, 3);
    EXPECT_EQ(d.baseDensity, 4);
    EXPECT_EQ(d.mode, 1);
    EXPECT_EQ(PositionsAndDensities(d), (std::vector<std::pair<float, float>>{{0, 1}, {0.5f, 2}, {1, 1.5f}}));
    EXPECT_EQ(Name(d.markers[2].thread), Name(LookupThreadZorw(ELookupThread::Gradient2)));

    d.SetSingleDensity(7);
    EXPECT_EQ(d.baseDensity, 7);
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(PositionsAndDensities(d), (std::vector<std::pair<float, float>>{{0, 1}, {1, 1}}));

    // A single value cannot span a gradient, so it acts like SetSingleDensity, with mode 0 and two
    // markers.
    const int32_t one[1] = {9};
    d.SetMultiDensity(one, 1);
    EXPECT_EQ(d.mode, 0);
    EXPECT_EQ(d.markers.size(), 2u);
    EXPECT_EQ(d.baseDensity, 9);

    // No values: nothing to take a base from, nothing changes.
    d.SetMultiDensity(three, 0);
    EXPECT_EQ(d.baseDensity, 9);
    EXPECT_EQ(d.markers.size(), 2u);

    // A smallest value of 0 keeps every density finite.
    const int32_t zero[2] = {0, 5};
    d.SetMultiDensity(zero, 2);
    d.FixDensityOutOfRange();
    for (const auto& m : d.markers)
        EXPECT_TRUE(std::isfinite(m.density));
}

TEST(FillDensity, RangeFixAndSort)
{
    FillDensityData2 d;
    d.baseDensity = 4;
    // With base 4, a factor of 0.25 is raised to 0.5 and one of 12 is lowered to 10. A base of 0
    // afterwards must leave the 10 as it is.
    d.markers[0].density = 0.25f;
    d.markers[1].density = 12.0f;
    d.FixDensityOutOfRange();
    EXPECT_EQ(d.markers[0].density, 0.5f);
    EXPECT_EQ(d.markers[1].density, 10.0f);
    d.baseDensity = 0;
    d.FixDensityOutOfRange();
    EXPECT_EQ(d.markers[1].density, 10.0f);

    d.markers[0].position = 0.9f;
    d.markers[1].position = 0.1f;
    d.SortByPosition();
    EXPECT_EQ(d.markers[0].position, 0.1f);
}

TEST(FillDensity, FixedPointPositions)
{
    // The scale is 16384 for 1.0, so 1.99 gives 32604.16 and is stored as 32604. An int16_t ends
    // at 32767, just under 2.0.
    const std::vector<std::pair<float, int16_t>> cases = {{0.5f, 8192}, {1.0f, 16384}, {-0.25f, -4096}, {0, 0},
                                                          {1.99f, 32604}};
    for (const auto& [v, fixed] : cases) {
        EXPECT_EQ(ToFixed14(v), fixed) << v;
        EXPECT_NEAR(FromFixed14(fixed), v, 1.0 / 16384);
    }
    // NaN and values far out of range give 0, because converting them straight to an integer is
    // undefined in C++.
    EXPECT_EQ(ToFixed14(std::nanf("")), 0);
    EXPECT_EQ(ToFixed14(1e30f), 0);
}

TEST(FillDensity, BothFormsRoundTrip)
{
    for (Form form : {&FillDensityData2::SerializeCD, &FillDensityData2::SerializeEmb}) {
        FillDensityData2 d;
        // Base 3 with factors 1, 3 and 5/3. The mode and one halfway value are then changed by
        // hand, so that they differ from what SetMultiDensity leaves.
        const int32_t values[3] = {3, 9, 5};
        d.SetMultiDensity(values, 3);
        d.mode = 2;
        d.markers[1].halfway = 0.75f;
        Writer w;
        (d.*form)(w);
        const Bytes bytes = w.GetBytes();
        // Both forms begin alike: two mode bytes, the base 3 and the marker count 3, the last two
        // as four little-endian bytes each.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), (Bytes{1, 1, 3, 0, 0, 0, 3, 0, 0, 0}));
        EXPECT_EQ(Bytes(bytes.begin() + 10, bytes.begin() + 14), (Bytes{0, 0, 0, 0}));
        FillDensityData2 back;
        Reader r(bytes);
        (back.*form)(r);
        // Reading must use up exactly what was written, or data stored after it would be read from
        // the wrong place.
        EXPECT_EQ(r.GetPos(), bytes.size());
        EXPECT_EQ(back.mode, 2);
        EXPECT_EQ(back.baseDensity, 3);
        EXPECT_EQ(PositionsAndDensities(back), PositionsAndDensities(d));
        EXPECT_EQ(back.markers[1].halfway, 0.75f);
        EXPECT_EQ(Name(back.markers[0].thread), Name(d.markers[0].thread));
    }
}

TEST(FillDensity, ModeBytes)
{
    // The first byte switches the markers on and the second tells mode 2 from mode 1. With the
    // first byte 0, the second has no effect.
    const std::vector<std::pair<Bytes, int32_t>> cases = {{{1, 1}, 2}, {{0, 1}, 0}, {{1, 0}, 1}};
    for (const auto& [head, mode] : cases) {
        Bytes b = head;
        b.insert(b.end(), {5, 0, 0, 0, 0, 0, 0, 0});
        FillDensityData2 d;
        Reader r(b);
        d.SerializeCD(r);
        EXPECT_EQ(d.mode, mode);
        EXPECT_EQ(d.baseDensity, 5);
        // A stored count of 0 removes the two markers that a new object starts with.
        EXPECT_TRUE(d.markers.empty());
    }
}

TEST(FillDensity, DamagedDataGivesAStatus)
{
    for (Form form : {&FillDensityData2::SerializeCD, &FillDensityData2::SerializeEmb}) {
        // A marker count the data cannot hold is refused before the list is sized; one
        // that is negative as a signed value too, not read as no markers.
        for (uint8_t top : {0x7F, 0xFF}) {
            // The count bytes are FF FF FF and then top: 2147483647 with 0x7F, and -1 with 0xFF if
            // taken as signed. Three bytes follow. The default two markers must still be there
            // after the throw.
            const Bytes huge{1, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, top, 1, 2, 3};
            FillDensityData2 d;
            Reader r(huge);
            EXPECT_THROW((d.*form)(r), QorSoftware::Archivers::ReadRanOutOfBytes) << int(top);
            EXPECT_EQ(d.markers.size(), 2u);
        }

        FillDensityData2 full;
        Writer w;
        (full.*form)(w);
        const Bytes good = w.GetBytes();
        // Tries each length short of the full one, including 0, so a cut inside any field has to
        // throw.
        for (size_t cut = 0; cut < good.size(); ++cut) {
            Reader part(Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut)));
            FillDensityData2 x;
            EXPECT_ANY_THROW((x.*form)(part)) << cut;
        }
    }
}

TEST(FillDensity, Description)
{
    FillDensityData2 d;
    d.markers[1].halfway = 0.25f;
    ShapeListObjects::StringKeyValueTreeWriter w;
    ShapeListObjects::WriteDensityData2(w, "densityData", d);
    const std::string& t = w.text;
    // rfind with position 0 only matches at the start, so a result of 0 means that the text begins
    // with this. The thread details that follow are left open.
    EXPECT_EQ(t.rfind("densityData: \n  count: 2\n  markers: \n    0: \n      position: 0\n      halfWayPosition: 0\n"
                      "      singleColDensity: 1\n      multiColThread: \n",
                      0),
              0u)
        << t;
    EXPECT_NE(t.find("    1: \n      position: 1\n      halfWayPosition: 0.25\n      singleColDensity: 4\n"),
              std::string::npos)
        << t;
}

namespace {

template <class O> class MarkCounter : public O {
public:
    // Mutable because SetDirty is const. Only calls with true are counted, and each call is passed
    // on so that the object behaves as usual.
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        O::SetDirty(dirty);
    }
};

} // namespace

// The density data rebuilt on a copy and stored, marking the object once, in both kinds
// of owner; a rebuild that changes nothing still marks it.
TEST(AdjustDensityData, RebuildsACopyAndMarksTheObject)
{
    using ShapeListObjects::Properties::FillDensityData2;
    // Changes the mode, the base and the number of markers together, so a result stored only in
    // part would show.
    const auto rebuild = [](FillDensityData2& data) {
        data.mode = FillDensityData2::MultiColour;
        data.baseDensity = 6;
        data.markers.resize(3);
        data.markers[2].density = 1.5f;
    };
    MarkCounter<ShapeListObjects::SFillStitch> fill;
    fill.AdjustDensityData(rebuild);
    MarkCounter<ShapeListObjects::SContinuousSatin> column;
    column.AdjustDensityData(rebuild);
    // The fill gives its data through a getter and the column through a public member; both have
    // to pass the same checks.
    for (const auto* data : {&fill.GetDensityData(), &column.densityData}) {
        EXPECT_EQ(data->mode, FillDensityData2::MultiColour);
        EXPECT_EQ(data->baseDensity, 6);
        ASSERT_EQ(data->markers.size(), 3u);
        EXPECT_FLOAT_EQ(data->markers[2].density, 1.5f);
    }
    EXPECT_EQ(fill.marked, 1);
    EXPECT_EQ(column.marked, 1);
    const auto before = column.densityData.markers.size();
    column.AdjustDensityData([](FillDensityData2&) {});
    EXPECT_EQ(column.densityData.markers.size(), before);
    EXPECT_EQ(column.marked, 2);
}
