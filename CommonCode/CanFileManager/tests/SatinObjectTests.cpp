/*
 * Checks satin line objects from construction through to generated stitches: defaults, point
 * paths, the binary record per schema, the text description and the border request. Most tests
 * start from one shared two-point line and compare what comes back with literal values.
 * Whole-object comparisons go through the text description. The stitch test replaces the border
 * generator with a fake that records its inputs and returns preset needle points, so no real
 * border geometry is involved.
 */
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/MyObjectRW.h"
#include "LineGeneratorFakes.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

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

// Width and density are left at their defaults, which the tests below see as 40 and 4. The front
// and back mitres differ from one another, so swapping the two ends would show up in the record,
// the description and the border request.
std::unique_ptr<SSatinLine> Line()
{
    const std::vector<PointI> pts = {{0, 0}, {100, 0}};
    const std::vector<ECurvePointType> types = {C, C};
    auto l = std::make_unique<SSatinLine>(pts.data(), types.data(), 2, kUseDefaultValue, kUseDefaultValue);
    l->mitreFrontType = LineEndMiterType::Kind2;
    l->mitreFrontAngle = 60;
    l->mitreBackType = LineEndMiterType::Kind3;
    l->mitreBackAngle = 30;
    return l;
}

std::vector<CEmbStitch> Stitches(const MyObject& o)
{
    // The stitches are copied out, so the result no longer depends on the object's buffer when the
    // object is stitched again.
    auto b = o.GetStitchBuffer();
    return std::vector<CEmbStitch>(b->BeginStitch(), b->EndStitch());
}

// Includes invisible stitches, so the opening needle-down position is the first entry.
std::vector<PointI> Positions(const MyObject& o)
{
    std::vector<PointI> out;
    for (const auto& s : Stitches(o))
        out.push_back(s.pt);
    return out;
}

} // namespace

TEST(SatinLine, ConstructionAndDefaults)
{
    const std::vector<PointI> pts = {{0, 0}, {5, 5}, {9, 0}};
    // The temporary type vector is gone after this declaration, yet the types are read back on the
    // next line, so the object has to hold its own. The two end points change from C to K, while
    // the middle one stays C.
    SSatinLine l(pts.data(), std::vector<ECurvePointType>{C, C, C}.data(), 3, 55, kUseDefaultValue);
    EXPECT_EQ(l.Store().types, (std::vector<ECurvePointType>{K, C, K}));
    EXPECT_EQ(l.width, 55u);
    EXPECT_EQ(l.density, 4u);
    EXPECT_TRUE(l.underlay);
    SSatinLine b(pts.data(), std::vector<ECurvePointType>{H, BS, H}.data(), 3, 30, 6);
    EXPECT_EQ(b.Store().types, (std::vector<ECurvePointType>{H, BS, H}));
    EXPECT_EQ(b.density, 6u);
    // A count of 3 with an empty type view is refused by an exception.
    EXPECT_THROW(SSatinLine(pts.data(), PointTypeView{}, 3, 40, 4), std::out_of_range);

    l.underlay = false;
    l.mitreBackAngle = 10;
    // The argument order is the reverse of the constructor's: density first, then width. Here 70
    // becomes the width and density falls back to 4. Underlay and mitres are reset as well, but
    // the three points stay.
    l.SetDefaults(kUseDefaultValue, 70);
    EXPECT_TRUE(l.underlay);
    EXPECT_EQ(l.width, 70u);
    EXPECT_EQ(l.density, 4u);
    EXPECT_EQ(l.mitreBackAngle, 45u);
    EXPECT_EQ(l.GetCount(), 3u);

    auto m = Line();
    SSatinLine copy;
    // Properties are copied without the points. A source of another type, as with the running
    // stitch below, leaves the mitres already copied in place.
    copy.CopyProperties(m.get());
    EXPECT_EQ(copy.mitreFrontType, LineEndMiterType::Kind2);
    EXPECT_EQ(copy.GetCount(), 0u);
    SRunningStitch run;
    copy.CopyProperties(&run);
    EXPECT_EQ(copy.mitreFrontAngle, 60u);
    auto clone = m->Clone();
    EXPECT_EQ(Describe(*clone), Describe(*m));

    // 16 is the satin line's own kind, and converting to it yields null rather than a copy.
    EXPECT_EQ(m->ConvertObject(16, 0), nullptr);
    auto running = m->ConvertObject(3, 0);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(dynamic_cast<SRunningStitch&>(*running).GetCount(), 2u);
    auto back = dynamic_cast<SRunningStitch&>(*running).ConvertObject(16, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<SSatinLine&>(*back).width, 40u);
}

TEST(SatinLine, PointPaths)
{
    SSatinLine empty;
    EXPECT_FALSE(empty.DeletePointGroup("outline"));
    EXPECT_FALSE(empty.DeletePointGroup("outline.0"));
    auto l = Line();
    EXPECT_EQ(l->ExposedPoints().size(), 1u);
    EXPECT_STREQ(l->ExposedPoints()[0].name, "outline");
    std::string path;
    EXPECT_EQ(*l->GetLastPoint(&path), (PointI{100, 0}));
    EXPECT_EQ(path, "outline.1");
    // The flag is cleared first to show that deleting the group does not set it, even though the
    // points are gone and the call returns true.
    l->SetDirty(false);
    EXPECT_TRUE(l->DeletePointGroup("outline"));
    EXPECT_FALSE(l->IsDirty());
    EXPECT_EQ(l->GetCount(), 0u);
}

TEST(SatinLine, PayloadPerSchema)
{
    auto l = Line();
    // Header, underlay, density 4, width 40, [front mitre 2 / 60, back mitre 3 / 30],
    // then the points: count 2, (0,0) corner, (100,0) corner.
    EXPECT_EQ(Record(*l), FromHex("1000 0200 1e000000 01 04000000 28000000 02 3c000000 03 1e000000 "
                                  "02000000 000001 c8010001"));
    // This version writes schema 0, which leaves out both mitres: two type bytes and two 4-byte
    // angles, so the payload length drops from 30 to 20.
    const Bytes v2 = Record(*l, SchemaWriteVersion::Version2);
    EXPECT_EQ(v2, FromHex("1000 0000 14000000 01 04000000 28000000 02000000 000001 c8010001"));
    EXPECT_EQ(Record(*l, SchemaWriteVersion::Version1), Record(*l));

    // Schemas 0 and 1 keep the mitre defaults of a fresh object.
    for (uint8_t schema : {0, 1}) {
        Bytes b = v2;
        // Offset 2 is the low byte of the schema. Schema 1 is read with the same layout as 0, so
        // changing this byte is enough to test it.
        b[2] = schema;
        // The payload starts after the 8-byte header, and underlay is its first byte.
        b[8] = 0; // no underlay
        auto back = Read(b);
        ASSERT_NE(back, nullptr);
        auto& s = dynamic_cast<SSatinLine&>(*back);
        EXPECT_FALSE(s.underlay);
        EXPECT_EQ(s.mitreFrontType, LineEndMiterType::None);
        EXPECT_EQ(s.mitreBackAngle, 45u);
        EXPECT_EQ(s.GetCount(), 2u);
    }
    for (auto v : {SchemaWriteVersion::Current, SchemaWriteVersion::Version1}) {
        auto back = Read(Record(*l, v));
        EXPECT_EQ(Describe(*back), Describe(*l));
    }
    // A nonzero underlay byte is true; a third schema is refused.
    Bytes b = Record(*l);
    b[8] = 7;
    EXPECT_TRUE(dynamic_cast<SSatinLine&>(*Read(b)).underlay);
    b[2] = 3;
    Reader r(b);
    EXPECT_EQ(ReadObject(r), nullptr);
    EXPECT_EQ(r.GetState() & 1u, 1u);
}

// Clone and round-trip checks compare this text, so a property missing from it would go unchecked
// there.
TEST(SatinLine, Description)
{
    EXPECT_EQ(Describe(*Line()), "SSatinLine: \n"
                                 "  width: 40\n"
                                 "  underlay: 1\n"
                                 "  density: 4\n"
                                 "  mitreFrontAngle: 60\n"
                                 "  mitreFrontType: 2\n"
                                 "  mitreBackAngle: 30\n"
                                 "  mitreBackType: 3\n"
                                 "  pointData: \n"
                                 "    outline: 0,0,1;100,0,1;\n");
}

TEST(SatinLine, BorderSetUpAndItsStitches)
{
    // The fake is not passed to anything, so it has to stay in scope for as long as stitches are
    // created.
    FakeGenerators::Borders borders;
    auto l = Line();
    l->underlay = false;
    // x is scaled by 0.5 and y by 2, so (100,0) becomes (50,0), and (7,7) becomes (4,14) with 3.5
    // rounded up.
    auto ctx = ICreateStitchesContext::MakeDefault(0.5, 2.0, {});

    // The border ends on the line's scaled last point; repeats are dropped.
    borders.needles = {{0, -10}, {0, -10}, {10, 10}, {50, 0}};
    l->CreateStitches(*ctx);
    ASSERT_EQ(borders.calls.size(), 1u);
    const auto& c = borders.calls[0];
    EXPECT_EQ(c.points, (std::vector<PointI>{{0, 0}, {50, 0}}));
    EXPECT_EQ(c.types, (std::vector<int32_t>{1, 1}));
    // Width and density reach the border unscaled, unlike the points.
    EXPECT_EQ(c.width, 40);
    EXPECT_EQ(c.density, 4);
    EXPECT_EQ(c.underlay, 0u);
    EXPECT_EQ(c.handling, MotifRun::EQorCurveHandling::CornerFlagCurve);
    ASSERT_TRUE(c.front && c.back);
    EXPECT_EQ(c.front->kind, 2);
    EXPECT_EQ(c.front->angle, 60u);
    EXPECT_EQ(c.back->kind, 3);
    EXPECT_EQ(c.back->angle, 30u);
    EXPECT_EQ(Positions(*l), (std::vector<PointI>{{0, 0}, {0, -10}, {10, 10}, {50, 0}}));
    // The border's stitches are normal and visible; the needle-down one is not.
    const auto stitches = Stitches(*l);
    EXPECT_FALSE(stitches[0].visible);
    // Starts at 1 to skip the invisible needle-down stitch.
    for (size_t i = 1; i < stitches.size(); ++i) {
        EXPECT_EQ(stitches[i].stitchType, EmbStitchType::Stitch);
        EXPECT_TRUE(stitches[i].selected);
        EXPECT_TRUE(stitches[i].visible);
    }
    EXPECT_FALSE(l->IsDirty());

    // A line of one point has no last point: the border alone.
    const PointI one{7, 7};
    SSatinLine dot(&one, std::vector<ECurvePointType>{K}.data(), 1, 40, 4);
    borders.needles = {{1, 1}, {2, 2}};
    dot.CreateStitches(*ctx);
    EXPECT_EQ(Positions(dot), (std::vector<PointI>{{4, 14}, {1, 1}, {2, 2}}));

    // No border: only the needle going down at the start.
    borders.needles.clear();
    // Stitching again replaces the earlier four stitches. With no border, the line's last point is
    // not added either.
    l->CreateStitches(*ctx);
    EXPECT_EQ(Positions(*l), (std::vector<PointI>{{0, 0}}));

    // An empty line asks for nothing but still brackets itself.
    SSatinLine empty;
    const size_t calls = borders.calls.size();
    // The context has already counted the stitches of the earlier calls, so the check is for no
    // change rather than for zero.
    const uint64_t before = ctx->GetStitchesCount();
    empty.CreateStitches(*ctx);
    EXPECT_EQ(borders.calls.size(), calls);
    EXPECT_EQ(ctx->GetStitchesCount(), before);
}
