/*
 * Follows a continuous satin column from its defaults through copying, saving and loading to the
 * creation of its stitches. Record turns an object into bytes and Read turns them back, while the
 * stitching tests put a recording column generator in place first and inspect the arguments it was
 * given. Creating stitches goes in a fixed order: scale and widen the points, sew the underlays
 * that the flags ask for, put the needle down, then call the generator for the column itself. Most
 * columns come from Ladder, whose rungs are 100 wide, so an expected x shows directly how far a
 * side was moved. The last test leaves the object aside and compares the stitch manager with the
 * line generators.
 */
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/StitchManager.h"
#include "LineGeneratorFakes.h"
#include "PlainColumn.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;
using RecordHelpers::Writer;
using Density = Properties::FillDensityData2;

namespace {

// Rungs from x 0 to x 100, every 100 down.
std::unique_ptr<SContinuousSatin> Ladder(int rungs)
{
    auto c = std::make_unique<SContinuousSatin>();
    // Points go rung by rung, left before right: Ladder(2) is (0,0), (100,0), (0,100), (100,100).
    Testing::Ladder(*c, rungs);
    return c;
}

// The same in Bézier form, each node with handles 30 above and below it.
std::unique_ptr<SContinuousSatin> BezierLadder(int rungs)
{
    auto c = std::make_unique<SContinuousSatin>();
    // Each node becomes a triple of handle, node, handle, the left triple before the right one, so
    // two rungs make 12 points.
    Testing::BezierLadder(*c, rungs);
    return c;
}

std::vector<CEmbStitch> Stitches(const MyObject& o)
{
    auto b = o.GetStitchBuffer();
    // A copy, so the result still holds what was sewn then if the object is stitched again.
    return std::vector<CEmbStitch>(b->BeginStitch(), b->EndStitch());
}

std::vector<CEmbThread> Colours(const MyObject& o)
{
    auto b = o.GetStitchBuffer();
    // The call without a target gives the number of colours, which sizes the vector for the second
    // call.
    std::vector<CEmbThread> out(b->GetColours(nullptr, 1000));
    b->GetColours(out.data(), uint32_t(out.size()));
    return out;
}

// A context whose current colour is the thread.
std::unique_ptr<ICreateStitchesContext> ContextWithColour(const CEmbThread& thread, const MyObject& holder)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    // The thread is added while holder is the current object, so it lands in holder's buffer and
    // not in that of the column under test. The context still remembers it as the current colour
    // after the pop.
    ctx->PushCurrentObject(&holder);
    ctx->Add(thread);
    ctx->PopCurrentObject();
    return ctx;
}

// A column generator that ends on the colour of the last marker, as a multi-coloured
// satin does.
class ColouringColumns : public FakeGenerators::Columns {
public:
    void ContinuousColumn(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                          int32_t density, int32_t pattern, QorSoftware::optional<uint32_t> section,
                          const Density* densityData) override
    {
        // Recording comes first, then the colour change at the column's last point. The zigzag
        // underlay passes null density data and so never changes colour here.
        Columns::ContinuousColumn(ctx, points, types, count, density, pattern, section, densityData);
        if (densityData && densityData->mode == Density::MultiColour && !densityData->markers.empty())
            CStitchManager::ColourOutPut(ctx, densityData->markers.back().thread, points[count - 1]);
    }
};

CEmbThread Thread(const char* code)
{
    // All threads start from the same colour and differ only in their serial number, which is what
    // the tests compare.
    CEmbThread t = QorSoftware::Qh4::MakeSoldierBlue();
    t.serialNumber = code;
    return t;
}

} // namespace

TEST(ContinuousSatin, DefaultsDescriptionAndFactory)
{
    SContinuousSatin c;
    EXPECT_EQ(c.ObjectName(), ObjectTypes::ContinuousSatin);
    EXPECT_EQ(c.ObjectSchema(), 3u);
    EXPECT_EQ(c.densityData.mode, Density::SingleDensity);
    ASSERT_EQ(c.densityData.markers.size(), 2u);
    EXPECT_EQ(c.densityData.markers[1].density, 4.0f);
    const std::string text = Describe(c);
    // A search with rfind from position 0 can match only at the start, so this checks that the
    // text begins with these lines. The rest of the text may grow without breaking the test.
    EXPECT_EQ(text.rfind("SContinuousSatin: \n"
                         "  density: 4\n"
                         "  compensation: 0\n"
                         "  patternNumber: 0\n"
                         "  edgewalkUnderlay: 0\n"
                         "  zigzagUnderlay: 0\n"
                         "  densityData: \n"
                         "    count: 2\n",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("  pointData: \n"), std::string::npos);

    // The extra bit 0x100 belongs to neither underlay line and must not change what they print.
    c.flags = SContinuousSatin::kEdgeWalkUnderlay | 0x100;
    c.compensation = -3; // written as unsigned
    const std::string flagged = Describe(c);
    // -3 wraps round to 2^32 - 3 = 4294967293.
    EXPECT_NE(flagged.find("compensation: 4294967293\n"), std::string::npos);
    EXPECT_NE(flagged.find("edgewalkUnderlay: 1\n  zigzagUnderlay: 0\n"), std::string::npos);

    // 29 is the type number that also opens each record of this object, so the factory must keep
    // to it for saved designs to load.
    auto made = Factory::FactorySingleton::instance().Create(29, false);
    ASSERT_NE(dynamic_cast<SContinuousSatin*>(made.get()), nullptr);
    EXPECT_NE(made->GetAsContinuousSatinBase(), nullptr);
    EXPECT_NE(dynamic_cast<IInternalThreads*>(made.get()), nullptr);
}

TEST(ContinuousSatin, CopiesAndClones)
{
    auto c = Ladder(3);
    c->compensation = 12;
    c->patternNumber = 7;
    c->flags = 3;
    const int32_t d[3] = {3, 6, 9};
    // Three values give three markers and switch the mode to MultiDensity as well.
    c->densityData.SetMultiDensity(d, 3);
    c->Column().types.assign(6, C); // smooth ends, as a point group edit may leave them
    c->GetSelfEmboss()->lines.resize(1);
    c->GetSelfEmboss()->lines[0].points = {{1, 2}, {3, 4}};
    c->GetSelfEmboss()->lines[0].types = {K, K};

    auto clone = c->Clone();
    auto* k = dynamic_cast<SContinuousSatin*>(clone.get());
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Column().points, c->Column().points);
    // A clone is not an exact copy: all six types were C, but the first and last rungs come out as
    // K and only the middle rung stays smooth.
    EXPECT_EQ(k->Column().types, (std::vector<ECurvePointType>{K, K, C, C, K, K}));
    EXPECT_EQ(k->compensation, 12);
    EXPECT_EQ(k->patternNumber, 7);
    EXPECT_EQ(k->flags, 3u);
    EXPECT_EQ(k->densityData.markers.size(), 3u);
    EXPECT_EQ(k->densityData.mode, Density::MultiDensity);
    ASSERT_EQ(k->GetSelfEmboss()->lines.size(), 1u);
    EXPECT_EQ(k->GetSelfEmboss()->lines[0].points, c->GetSelfEmboss()->lines[0].points);

    // Only another satin column gives its settings.
    SContinuousSatin target;
    // An area is also a satin object but not a column, so nothing may be taken from it. Comparing
    // the descriptions checks every printed setting at once.
    SSatinArea area;
    target.CopyProperties(&area);
    EXPECT_EQ(Describe(target), Describe(SContinuousSatin()));
    target.CopyProperties(c.get());
    EXPECT_EQ(target.patternNumber, 7);
    EXPECT_EQ(target.densityData.markers.size(), 3u);
}

TEST(ContinuousSatin, InternalThreadsOnlyInTheColourMode)
{
    // The two default markers exist in every mode, but they count as threads only in MultiColour.
    // Index 1 tells the modes apart, while index 2 is out of range in all three.
    for (int32_t mode : {Density::SingleDensity, Density::MultiDensity, Density::MultiColour}) {
        SContinuousSatin c;
        c.densityData.mode = mode;
        const bool colour = mode == Density::MultiColour;
        EXPECT_EQ(c.GetInternalThreadCount(), colour ? 2u : 0u) << mode;
        EXPECT_EQ(bool(c.GetInternalThreadAt(1)), colour) << mode;
        EXPECT_FALSE(c.GetInternalThreadAt(2)) << mode;
        c.SetDirty(false);
        EXPECT_EQ(c.SetInternalThreadAt(1, Thread("77")), colour) << mode;
        // The object turns dirty only when the thread was accepted; a refused change must not
        // cause new stitching.
        EXPECT_EQ(c.IsDirty(), colour) << mode;
        EXPECT_EQ(c.densityData.markers[1].thread.serialNumber == "77", colour) << mode;
        c.SetDirty(false);
        EXPECT_FALSE(c.SetInternalThreadAt(2, Thread("78")));
        EXPECT_FALSE(c.IsDirty());
    }
}

TEST(ContinuousSatin, RecordsInEveryWriteVersion)
{
    auto c = Ladder(2);
    c->compensation = 15;
    c->patternNumber = 9;
    c->flags = 2;
    const int32_t d[3] = {5, 10, 20};
    c->densityData.SetMultiDensity(d, 3);
    // Set after SetMultiDensity, since that call puts the mode at MultiDensity.
    c->densityData.mode = Density::MultiColour;
    c->densityData.markers[2].thread = Thread("1234");
    // The length of the point data alone, needed below to work out the exact size of the oldest
    // record form.
    const size_t pointBytes = [&] {
        Writer w;
        c->Column().Serialize(w);
        return w.GetBytes().size();
    }();

    struct Case {
        SchemaWriteVersion version;
        unsigned schema;
    };
    for (const Case& k : {Case{SchemaWriteVersion::Current, 3}, Case{SchemaWriteVersion::Version1, 0},
                          Case{SchemaWriteVersion::Version2, 2}}) {
        const Bytes bytes = Record(*c, k.version);
        // A record opens with two bytes of type, two of schema and four of payload length, so byte
        // 2 is the low byte of the schema.
        EXPECT_EQ(bytes[2], k.schema);
        auto back = Read(bytes);
        auto* b = dynamic_cast<SContinuousSatin*>(back.get());
        ASSERT_TRUE(b) << k.schema;
        EXPECT_EQ(b->Column().points, c->Column().points);
        EXPECT_EQ(b->compensation, 15);
        EXPECT_EQ(b->flags, 2u);
        if (k.schema == 0) {
            // The four values only: a single density, the pattern in the old numbering.
            EXPECT_EQ(bytes.size(), 8 + pointBytes + 16);
            EXPECT_EQ(b->densityData.mode, Density::SingleDensity);
            // Of the densities 5, 10 and 20 only the first survives in schema 0; the markers and
            // their threads are lost.
            EXPECT_EQ(b->densityData.baseDensity, 5);
            // The stored number is translated while reading, so in this form pattern 9 does not
            // simply come back as 9.
            EXPECT_EQ(b->patternNumber, int32_t(MapToNewPatternNumber(9)));
        } else {
            EXPECT_EQ(b->patternNumber, 9);
            EXPECT_EQ(b->densityData.mode, Density::MultiColour);
            ASSERT_EQ(b->densityData.markers.size(), 3u);
            EXPECT_EQ(b->densityData.markers[2].thread.serialNumber, "1234");
            // Writing the loaded object again must give the same bytes, which also covers fields
            // that are not compared one by one.
            EXPECT_EQ(Record(*b, k.version), bytes);
        }
    }
}

TEST(ContinuousSatin, OlderSchemasAndUnknownOnes)
{
    auto c = Ladder(2);
    c->patternNumber = 20; // beyond the old table
    const int32_t d[2] = {6, 12};
    c->densityData.SetMultiDensity(d, 2);

    // Schema 1: the density data with colour records; the first value is not used.
    Writer w;
    c->Column().Serialize(w);
    // The four values are density, compensation, pattern and flags, in that order. The 99 must not
    // show up anywhere: the density read back is 6, from the density data that follows.
    w << uint32_t(99) << uint32_t(8) << uint32_t(20) << uint32_t(1);
    c->densityData.SerializeCD(w);
    Bytes body = w.GetBytes();
    Writer rec;
    // The header is put together by hand because no write version produces schema 1. The length
    // must be that of the body exactly.
    rec << uint16_t(29) << uint16_t(1) << uint32_t(body.size());
    Bytes bytes = rec.GetBytes();
    bytes.insert(bytes.end(), body.begin(), body.end());
    auto back = Read(bytes);
    auto* b = dynamic_cast<SContinuousSatin*>(back.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->densityData.baseDensity, 6);
    EXPECT_EQ(b->densityData.mode, Density::MultiDensity);
    EXPECT_EQ(b->compensation, 8);
    EXPECT_EQ(b->patternNumber, 20);
    EXPECT_EQ(b->flags, 1u);

    // Schema 0 maps pattern numbers it cannot know to 0.
    Bytes old = Record(*c, SchemaWriteVersion::Version1);
    auto o = Read(old);
    // Pattern 20 was kept by schema 1 above but has no entry in the old numbering, so it falls
    // back to 0.
    EXPECT_EQ(dynamic_cast<SContinuousSatin*>(o.get())->patternNumber, 0);

    // The current schema is 3, so 4 is the first unknown one. The payload stays the same, and only
    // the schema byte changes.
    for (uint8_t schema : {4, 9}) {
        bytes[2] = schema;
        Reader r(bytes);
        EXPECT_EQ(ReadObject(r), nullptr) << int(schema);
        // An unknown schema gives a null object and sets the lowest state bit, without throwing.
        EXPECT_EQ(r.GetState() & 1u, 1u);
        // The reader still moves to the end of the record, so whatever follows it can be read.
        EXPECT_EQ(r.GetPos(), bytes.size());
    }
}

TEST(ContinuousSatin, CutAndOversizedPayloadsAreRefused)
{
    auto c = Ladder(3);
    c->densityData.mode = Density::MultiColour;
    for (auto version : {SchemaWriteVersion::Current, SchemaWriteVersion::Version1, SchemaWriteVersion::Version2}) {
        const Bytes whole = Record(*c, version);
        // Starts at 8, a bare header with an empty payload, and goes up to one byte short of the
        // whole record.
        for (size_t cut = 8; cut < whole.size(); ++cut) {
            Bytes bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
            const uint32_t length = uint32_t(cut - 8);
            // The length in the header is corrected to match the cut. The record is then
            // consistent on the outside, and the refusal has to come from reading the payload
            // itself.
            std::memcpy(&bytes[4], &length, 4);
            Reader r(bytes);
            EXPECT_ANY_THROW(ReadObject(r)) << cut;
        }
    }
    // A point count far beyond the record is refused before anything is sized.
    Bytes huge = Record(*c);
    const uint32_t count = 0x40000000;
    // The payload starts at byte 8 with the point count, so this claims more than a thousand
    // million points in a record that holds six.
    std::memcpy(&huge[8], &count, 4);
    Reader r(huge);
    EXPECT_ANY_THROW(ReadObject(r));

    // So is a marker count far beyond the record: it sits after the four values and the
    // two mode bytes and the overall density.
    Writer w;
    c->Column().Serialize(w);
    // The leading 8 is the record header, which the writer above does not include because it holds
    // only the points.
    const size_t markersAt = 8 + w.GetBytes().size() + 16 + 2 + 4;
    Bytes many = Record(*c);
    std::memcpy(&many[markersAt], &count, 4);
    Reader m(many);
    EXPECT_ANY_THROW(ReadObject(m));

    // Bytes beyond what the payload holds are left to the record reader.
    Bytes longer = Record(*c);
    longer.insert(longer.end(), 5, 0xee);
    uint32_t length = 0;
    std::memcpy(&length, &longer[4], 4);
    // The length grows by the same 5 bytes, so the surplus counts as part of this record and not
    // as the start of another.
    length += 5;
    std::memcpy(&longer[4], &length, 4);
    Reader l(longer);
    auto read = ReadObject(l);
    ASSERT_TRUE(read);
    EXPECT_EQ(dynamic_cast<SContinuousSatin*>(read.get())->Column().points, c->Column().points);
}

TEST(ContinuousSatin, EmptyColumnOnlyPushesAndPops)
{
    FakeGenerators::Columns columns;
    FakeGenerators::Lines lines;
    SContinuousSatin c;
    // Underlays are asked for on purpose: without any points the flags must not lead to a stitch
    // or a generator call.
    c.flags = 3;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    c.CreateStitches(*ctx);
    // Even with nothing sewn the object counts as up to date afterwards.
    EXPECT_FALSE(c.IsDirty());
    EXPECT_TRUE(Stitches(c).empty());
    EXPECT_TRUE(columns.calls.empty());
    EXPECT_TRUE(lines.runs.empty());
}

TEST(ContinuousSatin, CompensationWidensEveryRung)
{
    FakeGenerators::Columns columns;
    auto c = Ladder(2);
    c->compensation = 10;
    // The y scale of 2 turns the second rung's y from 100 into 200, which shows that the generator
    // receives scaled points.
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 2.0, {});
    c->CreateStitches(*ctx);
    ASSERT_EQ(columns.calls.size(), 1u);
    // On a rung 100 wide a compensation of 10 moves each end outward by 10, from 0 to -10 and from
    // 100 to 110.
    EXPECT_EQ(columns.calls[0].points, (std::vector<PointI>{{-10, 0}, {110, 0}, {-10, 200}, {110, 200}}));
    EXPECT_EQ(columns.calls[0].types, (std::vector<int32_t>{1, 1, 1, 1}));
    // Needle down and the end on the column's own, unwidened, first and last points.
    const auto s = Stitches(*c);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front().pt, (PointI{0, 0}));

    // In a Bézier column the handles follow their nodes.
    auto b = BezierLadder(2);
    // A negative value narrows the column: the nodes move from 0 to 20 and from 100 to 80. Their
    // handles get the same shift in x and keep their distance in y, so -30 and 30 become -60 and
    // 60 after scaling.
    b->compensation = -20;
    b->CreateStitches(*ctx);
    ASSERT_EQ(columns.calls.size(), 2u);
    EXPECT_EQ(columns.calls[1].points, (std::vector<PointI>{{20, -60},
                                                            {20, 0},
                                                            {20, 60},
                                                            {80, -60},
                                                            {80, 0},
                                                            {80, 60},
                                                            {20, 140},
                                                            {20, 200},
                                                            {20, 260},
                                                            {80, 140},
                                                            {80, 200},
                                                            {80, 260}}));
    EXPECT_EQ(Stitches(*b).front().pt, (PointI{0, 0}));
}

TEST(ContinuousSatin, ShrinkLinesRunInsideTheSides)
{
    auto c = Ladder(2);
    // The scale is 1 here, so the column's own points can stand as the scaled ones.
    const auto scaled = c->Column().points;
    auto [left, right] = c->GetShrinkLines(scaled, 0, 4, 4);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // An inset of 4 on a rung from 0 to 100 puts the lines at x 4 and x 96.
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const PointI& p) { return p.x == 4; }));
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](const PointI& p) { return p.x == 96; }));
    // Every third point from the trim on, the last one before the end's trim kept.
    EXPECT_EQ(left.front(), (PointI{4, 6}));
    EXPECT_EQ(left[1], (PointI{4, 9}));
    // In steps of three from 6 the line would reach 93 and then 96. The 95 is the extra last
    // point, kept so that the line runs as far as the trim allows.
    EXPECT_EQ(left.back(), (PointI{4, 95}));

    // A huge inset meets in the middle.
    auto middle = c->GetShrinkLines(scaled, 0, 0x100000, 5).first;
    ASSERT_FALSE(middle.empty());
    // The inset stops at half the rung, 50 of 100, so that the two lines can meet but never cross.
    EXPECT_TRUE(std::all_of(middle.begin(), middle.end(), [](const PointI& p) { return p.x == 50; }));

    // One rung has no stretch between rungs.
    auto one = Ladder(1);
    EXPECT_TRUE(one->GetShrinkLines(one->Column().points, 0, 4, 4).first.empty());
    // A short column loses everything to the trim.
    auto shortOne = std::make_unique<SContinuousSatin>();
    // This column is only 6 high, while in the one above the first kept point already lay at y 6.
    // Nothing is left between the two trimmed ends.
    const PointI pts[4] = {{0, 0}, {100, 0}, {0, 6}, {100, 6}};
    // The temporary type list lives only until this call returns.
    shortOne->SetSatinPoints(pts, std::vector<ECurvePointType>(4, K).data(), 4);
    EXPECT_TRUE(shortOne->GetShrinkLines(shortOne->Column().points, 0, 4, 4).first.empty());

    // Bézier sides give inset lines too; a straight side flattens to its nodes, so
    // each rung gives one point.
    auto b = BezierLadder(20);
    // Twenty rungs are used because a side that gives one point a rung needs enough of them to
    // have some left after both ends are trimmed.
    auto bl = b->GetShrinkLines(b->Column().points, 0, 4, 4);
    ASSERT_FALSE(bl.first.empty());
    EXPECT_TRUE(std::all_of(bl.first.begin(), bl.first.end(), [](const PointI& p) { return p.x == 4; }));
    EXPECT_TRUE(std::all_of(bl.second.begin(), bl.second.end(), [](const PointI& p) { return p.x == 96; }));
}

TEST(ContinuousSatin, UnderlaysComeBeforeTheColumnEdgeWalkFirst)
{
    FakeGenerators::Columns columns;
    FakeGenerators::Lines lines;
    // The fake sews this one needle at each call. It lies far outside the ladder, so the tests
    // below can find where each generator call falls in the stitch list.
    columns.needles = {{5000, 5000}};
    auto c = Ladder(4);
    c->flags = SContinuousSatin::kZigzagUnderlay | SContinuousSatin::kEdgeWalkUnderlay;
    // This one value shows in all three parts: the column widens to -2 and 102, the zigzag narrows
    // to 3 and 97, and the edge walk runs 4 inside the widened sides, at 2 and 98.
    c->compensation = 2;
    c->patternNumber = 6;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    c->CreateStitches(*ctx);

    // The edge walk sews real running stitches: none through the line generators.
    EXPECT_TRUE(lines.runs.empty());
    ASSERT_EQ(columns.calls.size(), 2u);
    // The zigzag: the unwidened column narrowed by 5 - 2 percent, no density data.
    const auto& zz = columns.calls[0];
    EXPECT_EQ(zz.density, -40);
    EXPECT_EQ(zz.pattern, 6);
    // Without density data the underlay takes only the plain density and pattern, whatever mode
    // the column is in.
    EXPECT_EQ(zz.densityData, nullptr);
    EXPECT_EQ(zz.points[0], (PointI{3, 0}));
    EXPECT_EQ(zz.points[1], (PointI{97, 0}));
    // Then the column itself, widened, with a single density.
    const auto& main = columns.calls[1];
    EXPECT_EQ(main.density, 4);
    EXPECT_EQ(main.points[0], (PointI{-2, 0}));
    ASSERT_TRUE(main.densityCopy);
    EXPECT_EQ(main.densityCopy->mode, Density::SingleDensity);

    // Stitch order: needle down, the edge walk inside the widened sides closing on its
    // start, the travel to the zigzag, the zigzag, needle down, the column, the end.
    const auto s = Stitches(*c);
    ASSERT_GE(s.size(), 6u);
    EXPECT_EQ(s[0].pt, (PointI{0, 0}));
    // The first marker needle belongs to the zigzag, so everything before it is the needle down,
    // the edge walk and the travel.
    const auto firstNeedle = std::find_if(s.begin(), s.end(), [](const CEmbStitch& t) { return t.pt.x == 5000; });
    ASSERT_NE(firstNeedle, s.end());
    std::vector<PointI> walk;
    // Skips the needle down and keeps only stitches on the two inset lines. Travel stitches and
    // those crossing from one line to the other lie at other x values and drop out.
    for (auto it = s.begin() + 1; it != firstNeedle; ++it)
        if (it->pt.x == 2 || it->pt.x == 98)
            walk.push_back(it->pt);
    ASSERT_GE(walk.size(), 4u);
    EXPECT_EQ(walk.front(), walk.back());
    // The loop: down the left line, up the right one, back to its start, in stitches of
    // about 15 with every corner of the loop kept.
    const size_t turn = size_t(std::find_if(walk.begin(), walk.end(), [](const PointI& p) { return p.x == 98; }) -
                               walk.begin());
    ASSERT_LT(turn, walk.size() - 1);
    // Down the column means rising y, so the left part must be sorted by y.
    EXPECT_TRUE(std::is_sorted(walk.begin(), walk.begin() + std::ptrdiff_t(turn),
                               [](const PointI& a, const PointI& b) { return a.y < b.y; }));
    EXPECT_GT(walk[turn].y, walk[turn + 1].y); // the right line reversed
    EXPECT_EQ(walk[turn].y, walk[turn - 1].y); // the corners at the bottom
    // Only neighbours on the same line are measured. Where the walk changes sides the stitches
    // between were filtered out above, so that distance would mean nothing.
    for (size_t i = 1; i < walk.size(); ++i)
        if (walk[i].x == walk[i - 1].x) {
            EXPECT_LE(std::abs(walk[i].y - walk[i - 1].y), 15) << i;
        }
    // One marker needle from the zigzag and one from the column.
    EXPECT_EQ(std::count_if(firstNeedle, s.end(), [](const CEmbStitch& t) { return t.pt.x == 5000; }), 2);
    EXPECT_EQ(s.back().pt, (PointI{5000, 5000}));

    // Without the edge walk flag only the zigzag precedes the column.
    c->flags = SContinuousSatin::kZigzagUnderlay;
    // The calls recorded so far must go, or the count below would include those of the first run.
    columns.calls.clear();
    lines.runs.clear();
    c->CreateStitches(*ctx);
    EXPECT_TRUE(lines.runs.empty());
    // The zigzag and the column, as before: the edge walk never goes through the column generator.
    EXPECT_EQ(columns.calls.size(), 2u);
}

TEST(ContinuousSatin, OneRungHasNoUnderlayButItsNeedleDowns)
{
    FakeGenerators::Columns columns;
    FakeGenerators::Lines lines;
    auto c = Ladder(1);
    c->flags = 3;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    c->CreateStitches(*ctx);
    EXPECT_TRUE(lines.runs.empty());
    // The single call is the column itself, as its density of 4 shows; the zigzag would have come
    // with -40.
    ASSERT_EQ(columns.calls.size(), 1u);
    EXPECT_EQ(columns.calls[0].density, 4);
    const auto s = Stitches(*c);
    ASSERT_EQ(s.size(), 2u); // needle down for the underlays and for the column
    EXPECT_EQ(s[0].pt, (PointI{0, 0}));
    EXPECT_EQ(s[1].pt, (PointI{0, 0}));
}

TEST(ContinuousSatin, DensityHandedToTheGenerator)
{
    FakeGenerators::Columns columns;
    auto c = Ladder(2);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    // Single density: the markers do not count.
    c->densityData.markers[1].density = 9;
    c->CreateStitches(*ctx);
    ASSERT_TRUE(columns.calls.back().densityCopy);
    const Density single = *columns.calls.back().densityCopy;
    EXPECT_EQ(single.baseDensity, 4);
    // The generator gets neither the 9 set above nor the default 4 for this marker, but 1. In
    // single mode the base density alone carries the value.
    EXPECT_EQ(single.markers[1].density, 1.0f);

    const int32_t d[3] = {3, 6, 12};
    c->densityData.SetMultiDensity(d, 3);
    c->CreateStitches(*ctx);
    ASSERT_TRUE(columns.calls.back().densityCopy);
    EXPECT_EQ(columns.calls.back().densityCopy->markers.size(), 3u);
    EXPECT_EQ(columns.calls.back().densityCopy->mode, Density::MultiDensity);
    // The base density follows the first of the three values 3, 6 and 12.
    EXPECT_EQ(columns.calls.back().densityCopy->baseDensity, 3);
}

TEST(ContinuousSatin, ColourModeChangesToTheFirstMarkerAndBack)
{
    ColouringColumns columns;
    const CEmbThread current = Thread("100"), first = Thread("200"), last = Thread("300");
    // Takes the starting colour in each case, so the column's own buffer lists only the changes it
    // made itself.
    SContinuousSatin holder;
    struct Case {
        CEmbThread marker0, marker1;
        size_t colours;    // in the column's buffer
        bool restored;     // the column ends on the remembered colour
    };
    // Traced with the current colour 100: the first case records 200, 300, 100; the second 300,
    // 100; the third 200, 100, where the 100 comes from the last marker and needs no change back.
    for (const Case& k : {
             Case{first, last, 3, true},     // to the first marker, the last marker, back
             Case{current, last, 2, true},   // already the first marker: no change at the start
             Case{first, current, 2, false}, // ends on the remembered colour: nothing restored
         }) {
        auto c = Ladder(2);
        c->densityData.mode = Density::MultiColour;
        c->densityData.markers[0].thread = k.marker0;
        c->densityData.markers[1].thread = k.marker1;
        // A new context for each case, since the colour it remembers would carry over into the
        // next.
        auto ctx = ContextWithColour(current, holder);
        c->CreateStitches(*ctx);
        const auto colours = Colours(*c);
        // The count is what shows whether a change back was sewn, because the last colour is 100
        // in all three cases.
        ASSERT_EQ(colours.size(), k.colours) << k.marker0.serialNumber << k.marker1.serialNumber;
        EXPECT_EQ(colours.back().serialNumber, k.restored ? "100" : k.marker1.serialNumber);
        if (k.marker0.serialNumber != "100") {
            EXPECT_EQ(colours.front().serialNumber, k.marker0.serialNumber);
        }
    }

    // The other modes leave the colours alone.
    auto c = Ladder(2);
    // The marker has a thread of its own but the mode stays single, so the thread must be ignored.
    c->densityData.markers[0].thread = first;
    auto ctx = ContextWithColour(current, holder);
    c->CreateStitches(*ctx);
    EXPECT_TRUE(Colours(*c).empty());
}

TEST(ContinuousSatin, TheDefaultAreaFactoryMakesRealColumns)
{
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    ASSERT_TRUE(factory);
    const PointI pts[4] = {{0, 0}, {50, 0}, {0, 80}, {50, 80}};
    const int32_t types[4] = {0, 0, 0, 0};
    // After the point count come density, compensation and pattern number, all plain integers, so
    // a swap of two would still compile. The three different values here would reveal it.
    auto made = factory->MakeContinuousSatin(pts, types, 4, 6, 11, 3);
    auto* c = dynamic_cast<SContinuousSatin*>(made.get());
    ASSERT_TRUE(c);
    // A new column starts dirty, as its stitches have not been created yet.
    EXPECT_TRUE(c->IsDirty());
    EXPECT_EQ(c->Column().points, std::vector<PointI>(pts, pts + 4));
    // The types passed in are zeros, yet all four are stored as K. With two rungs both are ends of
    // the column, and the ends are corners here just as they are in a clone.
    EXPECT_EQ(c->Column().types, std::vector<ECurvePointType>(4, K));
    EXPECT_EQ(c->densityData.mode, Density::SingleDensity);
    EXPECT_EQ(c->densityData.baseDensity, 6);
    EXPECT_EQ(c->compensation, 11);
    EXPECT_EQ(c->patternNumber, 3);
}

TEST(StitchManager, RunningAndColumnStitchesAreOwnAndTheLineGeneratorsForwardToThem)
{
    // Each holder collects the stitches of one route, so the two lists can be compared at the end.
    SContinuousSatin holder, viaGenerators;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const PointI pts[4] = {{0, 0}, {10, 0}, {0, 20}, {10, 20}};
    const int32_t types[4] = {1, 0, 0, 1};
    // Stitches go to the buffer of the current object, so the push has to come before any sewing
    // and needs its matching pop.
    ctx->PushCurrentObject(&holder);
    CStitchManager::RunningStitch(*ctx, pts, types, 4, 15, EQorCurveHandling::CornerFlagCurve);
    CStitchManager::ColumnStitch(*ctx, pts, 4, 0);
    // Copied now because holder is sewn into again further down.
    const auto sewn = Stitches(holder);
    ASSERT_FALSE(sewn.empty());
    EXPECT_EQ(sewn.back().pt, (PointI{10, 20}));
    ctx->PopCurrentObject();
    {
        // An installed stand-in does not replace the stitch manager's own column.
        FakeGenerators::Lines lines;
        ctx->PushCurrentObject(&holder);
        CStitchManager::ColumnStitch(*ctx, pts, 4, 0);
        // The recording generators saw no column, so the stitch manager did the sewing itself and
        // did not go through the installed set.
        EXPECT_TRUE(lines.columns.empty());
        ctx->PopCurrentObject();
    }
    // A new context, so that the second route starts from the same state as the first and not from
    // where that one ended.
    auto ctx2 = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    ctx2->PushCurrentObject(&viaGenerators);
    CStitchManager::RunningStitch(*ctx2, pts, types, 4, 15, EQorCurveHandling::CornerFlagCurve);
    const PointI four[4] = {pts[0], pts[1], pts[2], pts[3]};
    // The fake ended with the block above, so the regular line generators answer here. Only the
    // column takes this route; the running stitch comes straight from the stitch manager both
    // times.
    GetLineGenerators()->ColumnStitch(*ctx2, four, 4, 0);
    ctx2->PopCurrentObject();
    const auto forwarded = Stitches(viaGenerators);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(forwarded.size(), sewn.size());
    for (size_t i = 0; i < sewn.size(); ++i)
        EXPECT_EQ(forwarded[i].pt, sewn[i].pt) << i;
}
