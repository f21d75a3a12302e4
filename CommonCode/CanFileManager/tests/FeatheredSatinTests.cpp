/*
 * Checks the feathered satin object through creation, saving, copying and stitching, and the
 * switch that picks the feather generator. Ladder builds the usual column, whose points come in
 * left and right pairs, one pair to a rung. FakeFeather installs itself as the generator for its
 * lifetime and records what it is handed, so the object's own stitches can be told from the
 * generator's. The installed generator is shared by all objects, so each test keeps at most one
 * FakeFeather alive.
 */
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/FeatherContinuous.h"
#include "CanFileManager/StitchManager.h"
#include "PlainColumn.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include "CanFileManager/StitchManager+Feather.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Reader;
using RecordHelpers::Read;
using RecordHelpers::Record;
using RecordHelpers::StitchPoints;

namespace {

// Points and types are copied because the caller's arrays need not outlast the call. typesGiven
// keeps a null types array apart from an empty one.
struct FeatherCall {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    bool typesGiven = false;
    int32_t count = 0, spacing = 0, stitchLength = 0, featherType = 0;
    uint32_t stitchesBefore = 0;
};

// Records each call and adds `needles` as normal stitches.
class FakeFeather : public IFeatherContinuous {
public:
    // The destructor installs null, which brings back the library's own generator; one that was
    // installed earlier is not restored.
    FakeFeather() { SetFeatherContinuous(this); }
    ~FakeFeather() override { SetFeatherContinuous(nullptr); }

    void FeatherContinuous(ICreateStitchesContext& ctx, const PointI* points, const int32_t* types, int32_t count,
                           int32_t spacing, int32_t stitchLength, int32_t featherType) override
    {
        FeatherCall c;
        c.points.assign(points, points + count);
        c.typesGiven = types != nullptr;
        if (types)
            c.types.assign(types, types + count);
        c.count = count;
        c.spacing = spacing;
        c.stitchLength = stitchLength;
        c.featherType = featherType;
        // Taken before the needles are added below, so it counts just what the object had stitched
        // by then.
        c.stitchesBefore = ctx.StitchesInCurrentObject();
        calls.push_back(c);
        for (const PointI& p : needles)
            ctx.Add(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }

    std::vector<FeatherCall> calls;
    std::vector<PointI> needles;
};

// Three rungs across x 0 and x 100, 50 apart, curve points (corners at the ends).
std::unique_ptr<SFeatheredSatin> Ladder()
{
    auto s = std::make_unique<SFeatheredSatin>();
    const PointI pts[6] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}, {0, 100}, {100, 100}};
    // All six types go in as curve points, and SetSatinPoints raises the first and last pair to
    // corners, which gives 1, 1, 0, 0, 1, 1.
    s->SetSatinPoints(pts, std::vector<ECurvePointType>(6, C).data(), 6);
    return s;
}

class OtherColumn : public Testing::PlainColumn {
public:
    ObjectTypes ObjectName() const override { return ObjectTypes::ContinuousSatin; }
};

} // namespace

TEST(FeatheredSatin, FactoryDefaultsAndDescription)
{
    auto o = Factory::FactorySingleton::instance().Create(35);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(dynamic_cast<SFeatheredSatin*>(o.get()), nullptr);
    EXPECT_EQ(o->ObjectSchema(), 1u);
    EXPECT_TRUE(o->IsDirty());
    EXPECT_EQ(o->GetAsContinuousSatinBase(), o.get());
    EXPECT_EQ(Describe(*o), "SFeatheredSatin: \n"
                            "  density: 15\n"
                            "  featherSide: 0\n"
                            "  stitchLength: 300\n"
                            "  pointData: \n");
    EXPECT_EQ(Describe(*o->Create()), Describe(*o));

    auto s = Ladder();
    s->featherSide = 2;
    s->density = -1; // written as unsigned text, as stored
    EXPECT_EQ(Describe(*s), "SFeatheredSatin: \n"
                            "  density: 4294967295\n"
                            "  featherSide: 2\n"
                            "  stitchLength: 300\n"
                            "  pointData: \n"
                            "    column: 0,0,1;100,0,1;0,50,0;100,50,0;0,100,1;100,100,1;\n");
}

TEST(FeatheredSatin, PayloadIsTheColumnThenThreeValuesInEverySchema)
{
    auto s = Ladder();
    s->featherSide = 2;
    s->stitchLength = 250;
    s->density = 12;
    // The last three values are 32 bits each, low byte first, in the order side, length, density:
    // 2, 250 (fa) and 12 (0c). The text description lists density first, so the two orders must
    // not be mixed up.
    const Bytes payload = FromHex("06000000 000001 c8010001 006400 c8016400 00c80101 c801c80101"
                                  "02000000 fa000000 0c000000");
    RecordHelpers::ExpectPayloadPerWriteVersion(*s, payload, {1, 1, 0});
    // The current schema is 1, so all of these are too new. 0x100 would look like 0 if the number
    // were cut to one byte.
    RecordHelpers::ExpectSchemasDropped(*s, {2, 3, 200, 0x100});
}

TEST(FeatheredSatin, CutAndOversizedPayloadsGiveNoObject)
{
    RecordHelpers::ExpectCutsAndHugeCountGiveNoObject(Record(*Ladder()));
}

TEST(FeatheredSatin, CopiesAndClones)
{
    auto s = Ladder();
    // None of the three values set here is a default (0, 300 and 15), so a setting that is not
    // copied shows.
    s->featherSide = 1;
    s->stitchLength = 99;
    s->density = 7;
    const PointI line[2] = {{1, 2}, {3, 4}};
    const ECurvePointType lineTypes[2] = {K, K};
    ASSERT_TRUE(s->GetSelfEmboss()->AddLine(line, lineTypes, 2, EIsQorBezierCurveAllowed::No));

    SFeatheredSatin target;
    target.CopyProperties(s.get());
    EXPECT_EQ(target.featherSide, 1);
    EXPECT_EQ(target.stitchLength, 99);
    EXPECT_EQ(target.density, 7);
    EXPECT_EQ(target.GetCount(), 0u); // settings only

    // Other column types and nothing leave the settings alone.
    SFeatheredSatin untouched;
    OtherColumn satin;
    untouched.CopyProperties(&satin);
    untouched.CopyProperties(nullptr);
    STaperedMotifs tapered;
    untouched.CopyProperties(&tapered);
    EXPECT_EQ(Describe(untouched), Describe(SFeatheredSatin()));

    // A clone is deep, with the end rungs' curve points raised to corners.
    s->Column().types.assign(6, C);
    auto c = s->Clone();
    auto& copy = dynamic_cast<SFeatheredSatin&>(*c);
    EXPECT_EQ(copy.Column().points, s->Column().points);
    EXPECT_EQ(copy.Column().types, (std::vector<ECurvePointType>{K, K, C, C, K, K}));
    EXPECT_EQ(copy.featherSide, 1);
    EXPECT_EQ(copy.stitchLength, 99);
    EXPECT_EQ(copy.density, 7);
    ASSERT_EQ(copy.GetSelfEmboss()->lines.size(), 1u);
    EXPECT_EQ(copy.GetSelfEmboss()->lines[0].points, std::vector<PointI>(line, line + 2));
    // Emptying the source shows that the copy holds its own lines.
    s->GetSelfEmboss()->lines.clear();
    EXPECT_EQ(copy.GetSelfEmboss()->lines.size(), 1u);
}

TEST(FeatheredSatin, StitchesAreNeedleDownFeatherAndTravelToTheLastRightPoint)
{
    FakeFeather feather;
    // These needles are added as they stand, without the context's scale, and the last one is
    // where the travel starts.
    feather.needles = {{10, 10}, {200, -60}};
    auto s = Ladder();
    s->featherSide = 2;
    s->stitchLength = 250;
    s->density = 12;
    // The scale of 2 applies to x alone, so a right point at 100 reaches the generator at 200.
    // Spacing and stitch length are passed on unscaled.
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
    s->CreateStitches(*ctx);
    EXPECT_FALSE(s->IsDirty());
    ASSERT_EQ(feather.calls.size(), 1u);
    const FeatherCall& c = feather.calls[0];
    EXPECT_EQ(c.points, (std::vector<PointI>{{0, 0}, {200, 0}, {0, 50}, {200, 50}, {0, 100}, {200, 100}}));
    EXPECT_TRUE(c.typesGiven);
    EXPECT_EQ(c.types, (std::vector<int32_t>{1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(c.count, 6);
    EXPECT_EQ(c.spacing, 12);
    EXPECT_EQ(c.stitchLength, 250);
    EXPECT_EQ(c.featherType, 2);
    EXPECT_EQ(c.stitchesBefore, 1u); // the needle down came first
    // The travel of 160 from the feather's end is split at 80.
    EXPECT_EQ(StitchPoints(*s), (std::vector<PointI>{{0, 0}, {10, 10}, {200, -60}, {200, 20}, {200, 100}}));

    // A second run starts afresh.
    s->CreateStitches(*ctx);
    // Stitches left over from the first run would make this ten.
    EXPECT_EQ(StitchPoints(*s).size(), 5u);

    // Without an installed generator this library's own feathers the column.
    SetFeatherContinuous(nullptr);
    s->CreateStitches(*ctx);
    SetFeatherContinuous(&feather);
    const auto own = StitchPoints(*s);
    // The pattern of the own generator is not pinned here, only that it gives more than a few
    // stitches between the same two end points as before.
    ASSERT_GT(own.size(), 10u);
    EXPECT_EQ(own.front(), (PointI{0, 0}));
    EXPECT_EQ(own.back(), (PointI{200, 100}));
}

TEST(FeatheredSatin, BezierColumnsStartAndEndOnTheirNodes)
{
    FakeFeather feather;
    SFeatheredSatin s;
    // Two rungs of triples: left nodes (0, 0) and (0, 100), right nodes (50, 0) and (50, 100).
    const std::vector<PointI> pts = {{0, -30}, {0, 0},   {0, 30},   {50, -30}, {50, 0},   {50, 30},
                                     {0, 70},  {0, 100}, {0, 130},  {50, 70},  {50, 100}, {50, 130}};
    // In each triple the middle point is the node and its neighbours are handles. The column
    // therefore starts at (0, 0) and ends at (50, 100), not at the outer handles (0, -30) and (50,
    // 130).
    const std::vector<ECurvePointType> types = {H, BS, H, H, BS, H, H, BS, H, H, BS, H};
    s.SetSatinPoints(pts.data(), types.data(), int32_t(pts.size()));
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    s.CreateStitches(*ctx);
    ASSERT_EQ(feather.calls.size(), 1u);
    EXPECT_EQ(feather.calls[0].points, pts); // all of them, handles included
    EXPECT_EQ(feather.calls[0].types.front(), 2);
    // The fake adds no needles, so the travel runs from (0, 0) straight to (50, 100), about 111.8
    // long. The split lies 80 along it: 80 / 111.8 = 0.716 gives (35.8, 71.6), rounded to (36,
    // 72).
    EXPECT_EQ(StitchPoints(s), (std::vector<PointI>{{0, 0}, {36, 72}, {50, 100}}));
}

TEST(FeatheredSatin, ColumnsWithoutTwoSidesStitchNothing)
{
    FakeFeather feather;
    // One point or one triple gives a left side without a right one. The row with type 6 has
    // enough points, but a kind the column cannot use.
    const struct {
        const char* name;
        std::vector<PointI> points;
        std::vector<ECurvePointType> types;
    } rows[] = {
        {"no points", {}, {}},
        {"one point", {{5, 5}}, {K}},
        {"type beyond the Bézier kinds", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {ECurvePointType(6), K, K, K}},
        {"one Bézier triple", {{0, 0}, {1, 1}, {2, 2}}, {H, BS, H}},
    };
    for (const auto& r : rows) {
        SFeatheredSatin s;
        s.ModifyPointGroup("column", r.points.data(), r.types.data(), int32_t(r.points.size()),
                           EModifyPointGroupOperation::Replace);
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        s.CreateStitches(*ctx);
        // The object counts as stitched even though nothing came out, not even the first needle
        // down.
        EXPECT_FALSE(s.IsDirty()) << r.name;
        EXPECT_TRUE(StitchPoints(s).empty()) << r.name;
        EXPECT_EQ(ctx->GetStitchesCount(), 0u) << r.name;
    }
    EXPECT_TRUE(feather.calls.empty());
}

TEST(FeatheredSatin, ColumnPathsComeFromTheColumnBase)
{
    auto s = Ladder();
    EXPECT_EQ(s->ExposedPoints().size(), 1u);
    EXPECT_STREQ(s->ExposedPoints()[0].name, "column");
    s->SetDirty(false);
    const PointI to{-20, 0};
    s->SetPoint("column.0", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_TRUE(s->IsDirty());
    EXPECT_EQ(s->Column().points[0], to);
    std::string path;
    ASSERT_NE(s->GetLastPoint(&path), nullptr);
    EXPECT_EQ(path, "column.5");
    // Deleting one point takes its whole rung along, from six points to four, so that left and
    // right stay in pairs.
    EXPECT_TRUE(s->DeletePoint("column.2"));
    EXPECT_EQ(s->GetCount(), 4u);
}

TEST(FeatheredSatin, TheAreaFactoryMakesARealFeatheredSatin)
{
    IAreaObjectsFactory* factory = GetAreaObjectsFactory();
    ASSERT_NE(factory, nullptr);
    const PointI pts[8] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}, {10, 20}, {0, 30}, {10, 30}};
    const int32_t types[8] = {1, 1, 0, 0, 0, 0, 1, 1};
    // The arguments after the count are spacing, stitch length and side, which land in density,
    // stitchLength and featherSide. The plain numbers 1 and 0 become corner and curve types.
    auto o = factory->MakeFeatheredSatin(pts, types, 8, 3, 35, 2);
    auto* s = dynamic_cast<SFeatheredSatin*>(o.get());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsDirty());
    EXPECT_EQ(s->Column().points, std::vector<PointI>(pts, pts + 8));
    EXPECT_EQ(s->Column().types, (std::vector<ECurvePointType>{K, K, C, C, C, C, K, K}));
    EXPECT_EQ(s->density, 3);
    EXPECT_EQ(s->stitchLength, 35);
    EXPECT_EQ(s->featherSide, 2);
    // Null arrays must not be read in spite of the count of 8; an object is still made, with an
    // empty column.
    auto empty = factory->MakeFeatheredSatin(nullptr, nullptr, 8, 3, 35, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(dynamic_cast<SFeatheredSatin&>(*empty).GetCount(), 0u);
}

TEST(FeatheredSatin, VisitorsSeeTheirOwnClassOnly)
{
    // The motif finds no Visit for its own class here and calls neither of these, so each counter
    // stays at one.
    struct Visitor : MyObjectVisitorBaseT<SFeatheredSatin>, MyObjectVisitorBaseT<const SFeatheredSatin> {
        int mutableVisits = 0, constVisits = 0;
        void Visit(SFeatheredSatin&) override { ++mutableVisits; }
        void Visit(const SFeatheredSatin&) override { ++constVisits; }
    } v;
    SFeatheredSatin s;
    s.Accept(v);
    static_cast<const SFeatheredSatin&>(s).AcceptConst(v);
    STaperedMotifs other;
    other.Accept(v);
    EXPECT_EQ(v.mutableVisits, 1);
    EXPECT_EQ(v.constVisits, 1);
}

TEST(FeatherContinuousGenerator, ForwardsToTheInstalledOneElseTheOwn)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const PointI pts[2] = {{1, 2}, {3, 4}};
    CStitchManager::FeatherContinuous(*ctx, pts, nullptr, 2, 4, 30, 1); // one pair: no section
    EXPECT_EQ(GetFeatherContinuous(), &DefaultFeatherContinuous());
    // The constructor makes the switch, so the fake must be declared after the checks on the
    // library's own generator.
    FakeFeather feather;
    EXPECT_EQ(GetFeatherContinuous(), &feather);
    CStitchManager::FeatherContinuous(*ctx, pts, nullptr, 2, 4, 30, 1);
    ASSERT_EQ(feather.calls.size(), 1u);
    // A null types array must arrive as null and not be replaced by made-up types.
    EXPECT_FALSE(feather.calls[0].typesGiven);
    EXPECT_EQ(feather.calls[0].points, std::vector<PointI>(pts, pts + 2));
    EXPECT_EQ(feather.calls[0].spacing, 4);
    EXPECT_EQ(feather.calls[0].stitchLength, 30);
    EXPECT_EQ(feather.calls[0].featherType, 1);
}
