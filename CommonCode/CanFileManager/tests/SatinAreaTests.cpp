/*
 * Exercises the satin area object from construction through point editing and storage to
 * stitching. Area and Triangle build the objects; Positions, Segments and Stitches flatten
 * direction lines and stitch buffers into vectors that can be compared in one step. Where outline
 * geometry or a line generator takes part, a local object from FakeGenerators supplies prepared
 * answers and records the calls, so it has to exist before the call under test. The record tests
 * compare exact bytes, so a change in field order or size breaks them.
 */
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/MyObjectRW.h"
#include "LineGeneratorFakes.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;

namespace {

// The constructor gets one count for both arrays, so types is sized from pts to keep the two
// equal.
std::unique_ptr<SSatinArea> Area(std::vector<PointI> pts)
{
    const std::vector<ECurvePointType> types(pts.size(), K);
    return std::make_unique<SSatinArea>(pts.data(), types.data(), int32_t(pts.size()));
}

// A triangle of corners with settings away from the defaults and one direction line
// from 0.5 to 1.5, whose points the outline pixel line places at (5,0), (10,5).
std::unique_ptr<SSatinArea> Triangle()
{
    // Density, stitch length and both underlay flags differ from the defaults checked in
    // DefaultsCopiesAndClones (4, 20, zigzag on, edge walk off), so a value lost in a copy or a
    // record is noticed.
    auto a = Area({{0, 0}, {10, 0}, {10, 10}});
    a->density = 5;
    a->compensation = 1;
    a->patternNumber = 15;
    a->stitchLength = 30;
    a->edgeWalkUnderlay = true;
    a->zigZagUnderlay = false;
    // A position is a segment index plus a fraction: 0.5 lies halfway from point 0 to point 1, and
    // 1.5 halfway along the next segment.
    a->AddDirectionLine(0.5, 1.5);
    return a;
}

std::vector<std::pair<double, double>> Positions(const SSatinArea& a)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& l : a.State().Lines())
        out.emplace_back(l.StartPosition(), l.EndPosition());
    return out;
}

// Gives the segment index of both ends without the fraction, since the index is the part that
// shifts when outline points come or go.
std::vector<std::pair<int32_t, int32_t>> Segments(const SSatinArea& a)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& l : a.State().Lines())
        out.emplace_back(l.index1, l.index2);
    return out;
}

// Copies the stitches out while b still holds the buffer, so the result does not depend on it.
std::vector<CEmbStitch> Stitches(const MyObject& o)
{
    auto b = o.GetStitchBuffer();
    return std::vector<CEmbStitch>(b->BeginStitch(), b->EndStitch());
}

} // namespace

TEST(SatinArea, DefaultsCopiesAndClones)
{
    SSatinArea empty;
    EXPECT_EQ(empty.GetOutline(), nullptr);
    EXPECT_EQ(empty.ObjectName(), ObjectTypes::SatinArea);
    EXPECT_EQ(empty.ObjectSchema(), 3u);
    EXPECT_TRUE(empty.centreLineTravel && empty.zigZagUnderlay && !empty.edgeWalkUnderlay);
    EXPECT_EQ(empty.stitchLength, 20u);
    EXPECT_EQ(empty.density, 4u);
    std::vector<std::pair<uint32_t, std::string>> groups;
    for (const auto& g : empty.ExposedPoints())
        groups.emplace_back(g.kind, g.name);
    // Compared as an ordered list, so moving a group fails here as well as renumbering it; the
    // kinds are not in rising order.
    EXPECT_EQ(groups, (std::vector<std::pair<uint32_t, std::string>>{{7, "outline"}, {8, "hole"}, {6, "directionLine"}}));

    auto t = Triangle();
    t->centreLineTravel = false;
    t->SetStartIndex(2, ESetIndexFailure::Refuse);
    auto clone = t->Clone();
    auto& c = dynamic_cast<SSatinArea&>(*clone);
    EXPECT_EQ(c.density, 5u);
    EXPECT_EQ(c.patternNumber, 15u);
    EXPECT_FALSE(c.centreLineTravel);
    EXPECT_EQ(c.GetStartIndex(), 2);
    EXPECT_EQ(Positions(c), Positions(*t));
    // Checks the computed point and not just the position: 1.5 is halfway between (10,0) and
    // (10,10). One line was added, so index 1 has nothing to return.
    EXPECT_EQ(c.GetDirectionLine(0)->point2, (PointI{10, 5}));
    EXPECT_FALSE(c.GetDirectionLine(1));
    // The stitch length is not one of the copied settings.
    EXPECT_EQ(c.stitchLength, 20u);

    // CopyProperties takes the settings from another satin area. From a fill stitch it leaves them
    // alone, so compensation is still 1 from the first copy.
    SSatinArea other;
    other.CopyProperties(t.get());
    EXPECT_EQ(other.compensation, 1u);
    EXPECT_TRUE(other.edgeWalkUnderlay);
    SFillStitch fill;
    other.CopyProperties(&fill);
    EXPECT_EQ(other.compensation, 1u);
    EXPECT_EQ(t->ConvertObject(13, 0), nullptr);

    t->SetDefaults();
    EXPECT_EQ(t->density, 4u);
    EXPECT_EQ(t->patternNumber, 0u);
    EXPECT_EQ(t->stitchLength, 20u);
}

// GenerateDirectionLinesOnControlPairs joins point i with point n - 1 - i, working from the two
// ends of the outline towards its middle.
TEST(SatinArea, DirectionLinesOnControlPairs)
{
    struct Case {
        int points;
        // With four and ten points the outermost pair is drawn in by 0.001 (0 and 3 become 0.001
        // and 2.999) and the innermost is pushed apart by 0.001 (1 and 2 become 0.999 and 2.001).
        // Pairs between them stay whole, as 1 and 8 of ten points. With two or three points the
        // single pair stays exact.
        std::vector<std::pair<double, double>> lines;
    } cases[] = {
        {1, {}},
        {2, {{0, 1}}},
        {3, {{0, 2}}},
        {4, {{0.001, 2.999}, {0.999, 2.001}}},
        {10, {{0.001, 8.999}, {1, 8}, {2, 7}, {3, 6}, {3.999, 5.001}}},
    };
    for (const auto& c : cases) {
        std::vector<PointI> pts;
        for (int i = 0; i < c.points; ++i)
            pts.push_back({i * 10, i % 2});
        auto a = Area(pts);
        // No case expects this line, so it has to be gone once the pairs are generated.
        a->AddDirectionLine(0.2, 0.4);
        a->GenerateDirectionLinesOnControlPairs();
        const auto got = Positions(*a);
        // An assertion that stops the test, because the loop below uses the size of got to index
        // both lists.
        ASSERT_EQ(got.size(), c.lines.size()) << c.points;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.lines[i].first, 1e-9) << c.points << " " << i;
            EXPECT_NEAR(got[i].second, c.lines[i].second, 1e-9) << c.points << " " << i;
        }
    }
}

TEST(SatinArea, DrawnDirectionLinesAndTheAutomaticGenerator)
{
    FakeGenerators::SatinAreaGeometry geometry;
    auto a = Area({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // The flag is cleared so that the checks below show the effect of AddDirectionLine alone.
    a->SetDirty(false);
    // Nothing under the drawn line.
    EXPECT_FALSE(a->AddDirectionLine(PointI{1, 1}, PointI{2, 2}));
    EXPECT_FALSE(a->IsDirty());

    // The fake now reports a hit on segments 1 and 3, which is added as long as linesOK holds.
    SatinAreaDirectionLine found;
    found.index1 = 1;
    found.index2 = 3;
    geometry.found = found;
    EXPECT_TRUE(a->AddDirectionLine(PointI{1, 1}, PointI{2, 2}));
    EXPECT_TRUE(a->IsDirty());
    // A second line that breaks the layout is taken back.
    geometry.linesOK = false;
    EXPECT_FALSE(a->AddDirectionLine(PointI{1, 1}, PointI{2, 2}));
    EXPECT_EQ(a->State().Lines().size(), 1u);
    // The outline was handed over before the state looked for the line.
    ASSERT_FALSE(geometry.outlines.empty());
    EXPECT_EQ(geometry.outlines.back().size(), 4u);

    geometry.linesOK = true;
    {
        // This fake lives in the inner block, so the GenerateDirectionLines call after the block
        // reaches the built-in generator instead.
        FakeGenerators::SatinAreaDLGs dlg;
        dlg.drawn = {{{0, 0}, {5, 5}}, {{1, 0}, {6, 5}}};
        dlg.succeed = false;
        EXPECT_FALSE(a->GenerateDirectionLines());
        EXPECT_EQ(dlg.outlinePoints, 4u);
        // The lines drawn before the generator reported failure stay, and they replace the earlier
        // one: two lines, not three.
        EXPECT_EQ(a->State().Lines().size(), 2u);
    }
    // The built-in generator lays its own lines, and makes the arbitrary line from
    // point 0 to point n / 2 with its points.
    EXPECT_TRUE(a->GenerateDirectionLines());
    EXPECT_FALSE(a->State().Lines().empty());
    a->GenerateArbitraryDirectionLine();
    EXPECT_EQ(Segments(*a), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
    // The geometry fake puts position p at (100 * p, 7), so the end at point 4 / 2 = 2 lies at
    // (200,7).
    EXPECT_EQ(a->GetDirectionLine(0)->point2, (PointI{200, 7}));
    // Two points are too few for an arbitrary line; the call leaves the list empty.
    auto small = Area({{0, 0}, {10, 0}});
    small->GenerateArbitraryDirectionLine();
    EXPECT_TRUE(small->State().Lines().empty());
}

TEST(SatinArea, PointEditingKeepsTheLinesOnTheirSegments)
{
    auto square = [] {
        // Six points with two nested lines, on segments (1,4) and (2,3). The dirty flag is cleared
        // last, so it reports just the edit under test.
        auto a = Area({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 30}, {0, 30}});
        a->AddDirectionLine(1.5, 4.5);
        a->AddDirectionLine(2.5, 3.5);
        a->SetDirty(false);
        return a;
    };
    using Segs = std::vector<std::pair<int32_t, int32_t>>;
    // Deleting point k lowers the segment indices from k upwards by one: without point 3, (1,4)
    // becomes (1,3) and (2,3) becomes (2,2). Deleting point 1 lowers all four ends. An index out
    // of range, a missing index or an unknown group changes nothing.
    struct Case {
        const char* path;
        bool done;
        Segs after;
    } cases[] = {
        {"outline.3", true, {{1, 3}, {2, 2}}},
        {"outline.1", true, {{0, 3}, {1, 2}}},
        {"directionLine.0", true, {{2, 3}}},
        {"directionLine.2", false, {{1, 4}, {2, 3}}},
        {"directionLine.", false, {{1, 4}, {2, 3}}},
        {"somethingElse.0", false, {{1, 4}, {2, 3}}},
    };
    for (const auto& c : cases) {
        auto a = square();
        EXPECT_EQ(a->DeletePoint(c.path), c.done) << c.path;
        // The dirty flag has to agree with the return value, so a refused path leaves the area
        // unmarked.
        EXPECT_EQ(a->IsDirty(), c.done) << c.path;
        EXPECT_EQ(Segments(*a), c.after) << c.path;
    }
    // A line anchored at segment 0 keeps point 0; the last line cannot be deleted.
    auto a = square();
    a->AddDirectionLine(0.5, 5.5);
    EXPECT_FALSE(a->DeletePoint("outline.0"));
    auto one = Area({{0, 0}, {10, 0}, {10, 10}});
    one->AddDirectionLine(0.5, 1.5);
    EXPECT_FALSE(one->DeletePoint("directionLine.0"));
    EXPECT_EQ(one->State().Lines().size(), 1u);

    // Inserting before point 2 moves the ends at segment 2 and above.
    auto b = square();
    CurvePointType corner;
    corner.type = K;
    EXPECT_TRUE(b->InsertPoint("outline.2", PointI{15, 0}, corner, EInsertPointMode::Plain));
    // (1,4) becomes (1,5) and (2,3) becomes (3,4); the end on segment 1 lies before the new point
    // and keeps its index.
    EXPECT_EQ(Segments(*b), (Segs{{1, 5}, {3, 4}}));
    EXPECT_EQ(b->GetOutline()->points.size(), 7u);

    // Only hole groups can be deleted.
    auto h = square();
    const PointI hole[3] = {{1, 1}, {2, 1}, {2, 2}};
    const ECurvePointType ht[3] = {K, K, K};
    ASSERT_TRUE(h->ModifyPointGroup("hole", hole, ht, 3, EModifyPointGroupOperation::Add));
    // There is one hole, so index 1 is out of range.
    EXPECT_FALSE(h->DeletePointGroup("hole.1"));
    EXPECT_FALSE(h->DeletePointGroup("outline"));
    EXPECT_TRUE(h->DeletePointGroup("hole.0"));
    EXPECT_TRUE(h->Shape()->holes.empty());
}

TEST(SatinArea, SetPointMovesOneEndOfALine)
{
    FakeGenerators::SatinAreaGeometry geometry;
    auto a = Area({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // Three lines starting at 0.5, 0.6 and 0.7, so that index 2 names the last one.
    for (int i = 0; i < 3; ++i)
        a->AddDirectionLine(0.5 + i * 0.1, 2.5);
    a->SetDirty(false);
    const PointI to{42, 43};
    // The path needs a valid line index and an end of 0 or 1. These have end 5, no end, a negative
    // line and a wrong separator, and none may reach the geometry function.
    for (const char* path : {"directionLine.2.5", "directionLine.2", "directionLine.-1.1", "directionLine.2x1"})
        a->SetPoint(path, &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(geometry.setOnePointCalls, 0);
    EXPECT_FALSE(a->IsDirty());
    a->SetPoint("directionLine.2.1", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(geometry.setOnePointCalls, 1);
    // End 1 selects point2 of the line.
    EXPECT_EQ(a->State().Lines()[2].point2, to);
    EXPECT_TRUE(a->IsDirty());
    // Without a point the common outline rules apply and nothing happens here.
    a->SetPoint("directionLine.2.0", nullptr, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(geometry.setOnePointCalls, 1);
}

TEST(SatinArea, EnumeratedLinesReachPastTheOutline)
{
    FakeGenerators::SatinAreaGeometry geometry;
    auto a = Area({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    a->AddDirectionLine(0.5, 2.5); // edge points (50,7) and (250,7)
    a->AddDirectionLine(1.0, 1.0); // both ends on one pixel
    std::vector<std::string> names;
    std::vector<std::vector<PointI>> points;
    auto collect = [&](const char* path) {
        names.clear();
        points.clear();
        EnumPointParameters parameters;
        // The handle distance lengthens a line at both ends, along its own direction.
        parameters.handleDistance[0] = 10;
        a->EnumPointData(
            [&](const std::string& g, EnumData& d, const MyObject*) {
                names.push_back(g);
                // rfind from position 0 is a prefix test. The outline is enumerated too when no
                // path is given, and these expectations do not apply to it.
                if (g.rfind("directionLine", 0) == 0) {
                    EXPECT_EQ(d.count, 2u);
                    EXPECT_EQ(d.type, EnumData::Type::OpenLine);
                    EXPECT_EQ(d.flags, 8u);
                    EXPECT_EQ(d.intTypes[0], 1);
                    points.emplace_back(d.points, d.points + d.count);
                }
                // Returning false reports that the points were not changed.
                return false;
            },
            path, parameters);
    };
    collect("directionLine");
    EXPECT_EQ(names, (std::vector<std::string>{"directionLine.0", "directionLine.1"}));
    // (50,7) and (250,7) move outwards by 10 each. The second line has no length, hence no
    // direction to grow in, and its points stay where they are.
    EXPECT_EQ(points[0], (std::vector<PointI>{{40, 7}, {260, 7}}));
    EXPECT_EQ(points[1], (std::vector<PointI>{{100, 7}, {100, 7}}));
    collect("directionLine.1");
    EXPECT_EQ(names, (std::vector<std::string>{"directionLine.1"}));
    // A negative index does not select a line; both are listed, as for the bare group name.
    collect("directionLine.-1");
    EXPECT_EQ(names.size(), 2u);
    collect(nullptr);
    EXPECT_EQ(names.front(), "outline");
    EXPECT_EQ(names.back(), "directionLine.1");
}

TEST(SatinArea, PayloadPerSchema)
{
    auto t = Triangle();
    // The count 1, segments 0 and 1, the fractions 0.5 and 0.5 as doubles, then the points (5,0)
    // and (10,5) two times over. After the count a line takes 8 + 16 + 32 = 56 bytes.
    const std::string line = "01000000 00000000 01000000 000000000000e03f 000000000000e03f "
                             "05000000 00000000 0a000000 05000000 05000000 00000000 0a000000 05000000";
    // After the count each point is two zigzag varints and a type byte: 10 is stored as 20, which
    // is hex 14.
    const std::string shape = "03000000 000001 140001 141401 00000000 00000000 00000000 ";
    // The header holds type 13, the schema and the payload length: 19 bytes of settings, 25 of
    // shape and 60 of lines make 104, hex 68. Schema 1 uses the old pattern numbers, so 15 is
    // written as 12 and mapped back on reading.
    struct Case {
        SchemaWriteVersion version;
        const char* header;
        const char* pattern;
    } cases[] = {{SchemaWriteVersion::Current, "0d00 0300 68000000", "0f000000"},
                 {SchemaWriteVersion::Version1, "0d00 0100 68000000", "0c000000"},
                 {SchemaWriteVersion::Version2, "0d00 0200 68000000", "0f000000"}};
    for (const auto& c : cases) {
        const Bytes bytes = Record(*t, c.version);
        EXPECT_EQ(bytes, FromHex(std::string(c.header) + "05000000 01000000" + c.pattern + "01 1e000000 01 00" +
                                 shape + line))
            << int(c.version);
        auto back = Read(bytes);
        ASSERT_NE(back, nullptr);
        auto& b = dynamic_cast<SSatinArea&>(*back);
        EXPECT_EQ(b.stitchLength, 30u);
        EXPECT_EQ(b.GetDirectionLine(0)->edgePoint2, (PointI{10, 5}));
        if (c.version != SchemaWriteVersion::Version1) {
            EXPECT_EQ(Record(b, c.version), bytes);
        }
    }
}

TEST(SatinArea, OldPatternNumbersAndUnknownSchemas)
{
    // Numbers above 12 and negative ones give pattern 0. Both 9 and 10 map to 13, so the mapping
    // has no unique inverse.
    const int64_t table[][2] = {{0, 0}, {2, 1}, {4, 3}, {6, 5}, {9, 13}, {10, 13}, {11, 14},
                                {12, 15}, {13, 0}, {-1, 0}, {0xFFFFFFFFll, 0}};
    for (const auto& row : table)
        EXPECT_EQ(MapToNewPatternNumber(row[0]), uint32_t(row[1])) << row[0];

    auto t = Triangle();
    Bytes bytes = Record(*t, SchemaWriteVersion::Version1);
    for (uint32_t old : {12u, 9u, 4u}) {
        // Offset 16 is the low byte of the pattern number, after 8 bytes of header, 4 of density
        // and 4 of compensation. The three bytes above it are already zero.
        bytes[16] = uint8_t(old);
        auto back = Read(bytes);
        EXPECT_EQ(dynamic_cast<SSatinArea&>(*back).patternNumber, MapToNewPatternNumber(old));
    }
    // Schemas 1 to 3 are known. For the others no object comes back, the lowest state bit is set,
    // and the reader still ends up behind the record.
    for (uint8_t schema : {0, 4, 9}) {
        bytes[2] = schema;
        Reader r(bytes);
        EXPECT_EQ(ReadObject(r), nullptr) << int(schema);
        EXPECT_EQ(r.GetState() & 1u, 1u);
        EXPECT_EQ(r.GetPos(), bytes.size());
    }
}

TEST(SatinArea, CutAndOversizedPayloadsAreRefused)
{
    auto t = Triangle();
    const Bytes whole = Record(*t);
    // Starts at 8 to keep the header whole; the first cut leaves an empty payload.
    for (size_t cut = 8; cut < whole.size(); ++cut) {
        Bytes bytes(whole.begin(), whole.begin() + cut);
        // The stored length is lowered to match the cut, so it is the reading of the fields that
        // has to run out of bytes.
        const uint32_t length = uint32_t(cut - 8);
        std::memcpy(&bytes[4], &length, 4);
        Reader r(bytes);
        EXPECT_THROW(ReadObject(r), QorSoftware::Archivers::ReadRanOutOfBytes) << cut;
    }
    // A line count far beyond the bytes is refused before the list is sized.
    Bytes huge = whole;
    // The line list ends the record, with a single line of 56 bytes behind its 4-byte count.
    const size_t countAt = whole.size() - 56 - 4;
    const uint32_t count = 0x40000000;
    std::memcpy(&huge[countAt], &count, 4);
    Reader r(huge);
    EXPECT_THROW(ReadObject(r), QorSoftware::Archivers::ReadRanOutOfBytes);
}

TEST(SatinArea, Description)
{
    auto t = Triangle();
    t->AddDirectionLine(1.25, 2.0);
    // Lines print as start and end position, so 2.0 appears as 2. An outline point prints as x, y
    // and its type, where K is 1.
    EXPECT_EQ(Describe(*t), "SSatinArea: \n"
                            "  directionLines: \n"
                            "    count: 2\n"
                            "    0: 0.5,1.5\n"
                            "    1: 1.25,2\n"
                            "  density: 5\n"
                            "  patternNumber: 15\n"
                            "  compensation: 1\n"
                            "  centreLineTravel: 1\n"
                            "  edgeWalkUnderlay: 1\n"
                            "  stitchLength: 30\n"
                            "  zigZagUnderlay: 0\n"
                            "  startIndex: 0\n"
                            "  endIndex: 0\n"
                            "  pointData: \n"
                            "    outline: 0,0,1;10,0,1;10,10,1;\n");
}

TEST(SatinArea, StitchesFollowTheGeneratorsLines)
{
    FakeGenerators::SatinAreaLines lines;
    // The outline closes on its first point twice over: those points are not passed on.
    auto a = Area({{0, 0}, {10, 0}, {10, 10}, {0, 0}, {0, 0}});
    a->patternNumber = 7;
    a->AddDirectionLine(0.5, 1.5);
    // The fake returns these whatever it is asked for: a line with a repeated first point, an
    // empty one, one that stays in place and one far away. Their coordinates reach the stitches
    // unscaled.
    lines.result = {{{10, 10}, {10, 10}, {12, 10}}, {}, {{14, 10}, {14, 10}}, {{100, 10}, {110, 10}}};
    // Scales x by 2 and y by 1, so the generator receives (10,10) as (20,10).
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
    a->CreateStitches(*ctx);
    EXPECT_FALSE(a->IsDirty());
    ASSERT_EQ(lines.calls.size(), 1u);
    const auto& c = lines.calls[0];
    EXPECT_EQ(c.points, (std::vector<PointI>{{0, 0}, {20, 0}, {20, 10}}));
    EXPECT_EQ(c.types, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(c.pattern, 7u);
    EXPECT_TRUE(c.hasStitchManager);
    EXPECT_EQ(c.lines.size(), 1u);

    std::vector<std::pair<PointI, bool>> got;
    for (const auto& s : Stitches(*a))
        got.emplace_back(s.pt, s.visible);
    // Needle down at the start, each line entered by an invisible stitch, duplicates
    // dropped; the move of 86 units to the last line is tied off on both sides.
    ASSERT_GE(got.size(), 9u);
    EXPECT_EQ(got[0].first, (PointI{0, 0}));
    EXPECT_EQ(got[1], std::make_pair(PointI{10, 10}, false));
    EXPECT_EQ(got[2], std::make_pair(PointI{10, 10}, true));
    EXPECT_EQ(got[3], std::make_pair(PointI{12, 10}, true));
    EXPECT_EQ(got[4], std::make_pair(PointI{14, 10}, false));
    EXPECT_EQ(got[5], std::make_pair(PointI{14, 10}, true));
    // Entries 0 to 5 are fixed above. Without ties the move to (100,10) would be entry 6, and
    // three stitches, itself included, would be left to the end; anything beyond that on either
    // side is a tie.
    const auto invisible = std::find(got.begin() + 6, got.end(), std::make_pair(PointI{100, 10}, false));
    ASSERT_NE(invisible, got.end());
    EXPECT_GT(invisible - got.begin(), 6); // a tie before the move
    EXPECT_GT(got.end() - invisible, 3);   // and one after it
    EXPECT_EQ(got.back(), std::make_pair(PointI{110, 10}, true));
}

TEST(SatinArea, StitchingStartsAtPointZeroForAStoredIndexBeyondTheOutline)
{
    FakeGenerators::SatinAreaLines lines;
    auto a = Area({{5, 5}, {10, 0}, {10, 10}});
    a->Shape()->startIndex = 99;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    a->CreateStitches(*ctx);
    const auto s = Stitches(*a);
    // The fake has no lines to return, so the needle-down stitch at the start is all there is.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].pt, (PointI{5, 5}));

    SSatinArea empty;
    empty.CreateStitches(*ctx);
    EXPECT_TRUE(Stitches(empty).empty());
    // Still the one call made for the first area: an empty outline does not reach the generator.
    EXPECT_EQ(lines.calls.size(), 1u);
}

TEST(SatinArea, MadeByTheFactory)
{
    // 13 is the type number that also opens the stored record, as 0d00.
    auto made = Factory::FactorySingleton::instance().Create(13, false);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<SSatinArea*>(made.get()), nullptr);
}
