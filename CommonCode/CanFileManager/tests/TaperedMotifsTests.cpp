/*
 * Checks a satin object that lays tapered motifs: its defaults and text description, its stored
 * bytes, its copying, and the stitches it makes. Stitch creation runs from the satin column and
 * its settings, through a motif getter, into a CTaperedMotifs that forwards to an installed
 * generator, and the returned points are then sewn. Two fakes replace the motif getter and the
 * generator, recording what they are asked and returning canned points. Both are installed in
 * shared global state by their constructors and removed by their destructors, so they must be
 * alive before CreateStitches runs and gone before a test that expects nothing installed.
 */
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/TaperedMotifs.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::CTaperedMotifs;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Reader;
using RecordHelpers::Read;
using RecordHelpers::Record;
using RecordHelpers::StitchPoints;

namespace {

class FakeMotif : public MotifRun::IMotif {
public:
    FakeMotif(std::vector<PointI> p, std::vector<uint8_t> f) : points(std::move(p)), flags(std::move(f)) {}
    void ExtractPoints(std::vector<PointI>& p, std::vector<uint8_t>& f) const override
    {
        // Assignment replaces whatever the caller's vectors held, unlike the generator fake below,
        // which appends.
        p = points;
        f = flags;
    }
    std::vector<PointI> points;
    std::vector<uint8_t> flags;
};

// The substitute motif source while it lives: `motif` for every identifier asked.
class FakeMotifSource {
public:
    FakeMotifSource()
    {
        // The lambda captures this, so the object has to stay where it was built for as long as it
        // is installed. It reads motif at call time, which lets a test swap the motif or set it to
        // null between two CreateStitches calls.
        MotifRun::GetTheMockMotifGetter().function = [this](const MotifRun::MotifIdentifier& id, bool flag) {
            asked.push_back({int32_t(id.isDatabaseMotif), id.id});
            flags.push_back(flag);
            return motif;
        };
    }
    // Clears the getter rather than restoring an earlier one, so two sources alive at once would
    // not nest.
    ~FakeMotifSource() { MotifRun::GetTheMockMotifGetter().function = nullptr; }

    std::shared_ptr<const MotifRun::IMotif> motif =
        std::make_shared<FakeMotif>(std::vector<PointI>{{0, 0}, {5, 5}, {10, 0}}, std::vector<uint8_t>{1, 0, 1});
    std::vector<std::pair<int32_t, int32_t>> asked;
    std::vector<bool> flags;
};

// One recorded call. The generator is held by value, so later changes to the caller's object do
// not alter the record. byGap tells which overload ran, and the argument of the other overload
// stays 0.
struct TaperedCall {
    CTaperedMotifs generator;
    bool byGap = false;
    double gap = 0;
    int32_t count = 0;
};

// Records the generator's state per call and answers `result`.
class FakeTaperedMotifs : public QorSoftware::ITaperedMotifsGenerator {
public:
    FakeTaperedMotifs() { QorSoftware::SetTaperedMotifsGenerator(this); }
    ~FakeTaperedMotifs() override { QorSoftware::SetTaperedMotifsGenerator(nullptr); }

    void GetTaperedMotifs(const CTaperedMotifs& g, double gap, std::vector<PointI>& out) override
    {
        calls.push_back({g, true, gap, 0});
        // Appending instead of assigning lets a test see whether the forwarding code emptied the
        // vector first.
        out.insert(out.end(), result.begin(), result.end());
    }
    void GetTaperedMotifs(const CTaperedMotifs& g, int32_t count, std::vector<PointI>& out) override
    {
        calls.push_back({g, false, 0, count});
        out.insert(out.end(), result.begin(), result.end());
    }

    std::vector<TaperedCall> calls;
    std::vector<PointI> result;
};

// A column of two rungs given as point pairs: (0,0)-(100,0) and (0,50)-(100,50). The last point,
// (100,50), is where the fallback stitch lands before scaling.
std::unique_ptr<STaperedMotifs> Ladder()
{
    auto s = std::make_unique<STaperedMotifs>();
    const PointI pts[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    // The temporary vector of types lives until the end of this full expression, so its data
    // pointer is valid during the call.
    s->SetSatinPoints(pts, std::vector<ECurvePointType>(4, K).data(), 4);
    return s;
}

} // namespace

TEST(TaperedMotifs, FactoryDefaultsAndDescription)
{
    auto o = Factory::FactorySingleton::instance().Create(31);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(dynamic_cast<STaperedMotifs*>(o.get()), nullptr);
    EXPECT_EQ(o->ObjectSchema(), 1u);
    EXPECT_EQ(o->GetAsContinuousSatinBase(), o.get());
    // Ends right after the pointData heading because a new object has no points. The check after
    // SetDefaults relies on this and simply appends the column line.
    const std::string defaults = "STaperedMotifs: \n"
                                 "  motifId: 575\n"
                                 "  motifReverse: 0\n"
                                 "  motifMirror: 0\n"
                                 "  createType: 0\n"
                                 "  minGapSize: 0\n"
                                 "  motifCount: 6\n"
                                 "  proportional: 1\n"
                                 "  stitchLength: 60\n"
                                 "  tripleStitch: 0\n"
                                 "  fitToLine: 0\n"
                                 "  fixedWidth: 150\n"
                                 "  pointData: \n";
    EXPECT_EQ(Describe(*o), defaults);

    auto s = Ladder();
    s->motifId = 12;
    s->motifMirror = true;
    s->createType = 1;
    s->minGapSize = -5; // the one signed value
    // The count is described as unsigned, so -1 prints as 4294967295, while minGapSize keeps its
    // sign.
    s->motifCount = -1;
    s->tripleStitch = true;
    EXPECT_EQ(Describe(*s), "STaperedMotifs: \n"
                            "  motifId: 12\n"
                            "  motifReverse: 0\n"
                            "  motifMirror: 1\n"
                            "  createType: 1\n"
                            "  minGapSize: -5\n"
                            "  motifCount: 4294967295\n"
                            "  proportional: 1\n"
                            "  stitchLength: 60\n"
                            "  tripleStitch: 1\n"
                            "  fitToLine: 0\n"
                            "  fixedWidth: 150\n"
                            "  pointData: \n"
                            "    column: 0,0,1;100,0,1;0,50,1;100,50,1;\n");
    // Resets the settings only; the four column points survive.
    s->SetDefaults();
    EXPECT_EQ(Describe(*s), defaults + "    column: 0,0,1;100,0,1;0,50,1;100,50,1;\n");
}

TEST(TaperedMotifs, PayloadInEverySchema)
{
    STaperedMotifs s;
    const Bytes defaults = FromHex("00000000 3f020000 00 00 00000000 00000000 06000000 01 3c000000 00 00 96000000");
    const Bytes record = Record(s);
    // The first 8 bytes of the record are left out of the comparison, so payload offsets below are
    // written as 8 + n.
    EXPECT_EQ(Bytes(record.begin() + 8, record.end()), defaults);

    auto t = Ladder();
    t->motifId = 7;
    t->motifReverse = true;
    // Neither 0 nor 1, the two values that reach the generator, yet it is stored as it stands.
    t->createType = 9;
    t->minGapSize = -5;
    t->motifCount = 0;
    t->proportional = false;
    t->stitchLength = 25;
    t->fitToLine = true;
    t->fixedWidth = 80;
    // The column comes first, as a count and its points, followed by the settings in the same
    // order as Describe prints them.
    const Bytes payload = FromHex("04000000 000001 c8010001 006401 c8016401"
                                  "07000000 01 00 09000000 fbffffff 00000000 00 19000000 00 01 50000000");
    RecordHelpers::ExpectPayloadPerWriteVersion(*t, payload, {1, 1, 0});
    RecordHelpers::ExpectSchemasDropped(*t, {2, 5, 0x101});

    // Any non-zero flag byte reads as true and writes back as 1.
    Bytes flags = Record(s);
    // These offsets hold only for an empty column, whose point block is just the 4-byte count.
    // Adding the 4-byte motifId puts motifReverse at 8; two flag bytes and three 4-byte values
    // later, proportional is at 22.
    flags[8 + 8] = 2;     // reverse
    flags[8 + 22] = 0xFF; // proportional stays true
    flags[8 + 28] = 0x80; // fit to line
    auto back = Read(flags);
    ASSERT_NE(back, nullptr);
    // The reference form of dynamic_cast throws on a wrong type, so the checks below cannot run on
    // some other object.
    const auto& b = dynamic_cast<STaperedMotifs&>(*back);
    EXPECT_TRUE(b.motifReverse);
    EXPECT_TRUE(b.proportional);
    EXPECT_TRUE(b.fitToLine);
    EXPECT_FALSE(b.motifMirror);
    EXPECT_EQ(Record(b)[8 + 8], 1);
}

TEST(TaperedMotifs, CutAndOversizedPayloadsGiveNoObject)
{
    // The ladder gives a record with point data as well as settings; a default object would hold
    // only a zero count there.
    RecordHelpers::ExpectCutsAndHugeCountGiveNoObject(Record(*Ladder()));
}

TEST(TaperedMotifs, CopiesAndClones)
{
    auto s = Ladder();
    // Every setting gets a value different from its default, so one that was not copied would show
    // up in the description.
    s->motifId = 3;
    s->motifReverse = s->motifMirror = s->tripleStitch = s->fitToLine = true;
    s->proportional = false;
    s->createType = 1;
    s->minGapSize = -2;
    s->motifCount = 9;
    s->stitchLength = 11;
    s->fixedWidth = 12;
    const PointI line[2] = {{1, 2}, {3, 4}};
    const ECurvePointType lineTypes[2] = {K, K};
    ASSERT_TRUE(s->GetSelfEmboss()->AddLine(line, lineTypes, 2, EIsQorBezierCurveAllowed::No));

    STaperedMotifs target;
    target.CopyProperties(s.get());
    // CopyProperties carries the settings but not the column, which has to be assigned separately
    // before the descriptions match.
    EXPECT_EQ(target.GetCount(), 0u);
    target.Column() = s->Column();
    EXPECT_EQ(Describe(target), Describe(*s));

    STaperedMotifs untouched;
    SFeatheredSatin other;
    // A source of another type, or null, is ignored and leaves the defaults in place.
    untouched.CopyProperties(&other);
    untouched.CopyProperties(nullptr);
    EXPECT_EQ(Describe(untouched), Describe(STaperedMotifs()));

    auto c = s->Clone();
    EXPECT_EQ(Describe(*c), Describe(*s));
    // Clone, unlike CopyProperties, brings the column along, and the emboss line is checked point
    // by point. The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(c->GetSelfEmboss()->lines.size(), 1u);
    EXPECT_EQ(c->GetSelfEmboss()->lines[0].points, std::vector<PointI>(line, line + 2));
}

TEST(TaperedMotifs, TheGeneratorGetsColumnMotifAndSettingsAndItsPointsAreSewn)
{
    FakeMotifSource motifs;
    FakeTaperedMotifs generator;
    generator.result = {{10, 10}, {10, 10}, {190, 10}, {200, 20}};
    auto s = Ladder();
    s->motifId = 42;
    s->motifReverse = true;
    s->minGapSize = 33;
    s->stitchLength = 25;
    s->tripleStitch = true;
    s->proportional = false;
    s->fixedWidth = 70;
    s->fitToLine = true;
    // The first two arguments scale x and y. With 2.0 and 1.0 the ladder's x of 100 reaches the
    // generator as 200 while y stays 50; the gap of 33 and the fixed width of 70 arrive unscaled.
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
    s->CreateStitches(*ctx);
    EXPECT_FALSE(s->IsDirty());
    EXPECT_EQ(motifs.asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 42}}));
    EXPECT_EQ(motifs.flags, std::vector<bool>{true});
    ASSERT_EQ(generator.calls.size(), 1u);
    const TaperedCall& c = generator.calls[0];
    EXPECT_TRUE(c.byGap);
    EXPECT_EQ(c.gap, 33.0);
    EXPECT_EQ(c.generator.shapePoints, (std::vector<PointI>{{0, 0}, {200, 0}, {0, 50}, {200, 50}}));
    EXPECT_EQ(c.generator.shapeFlags, (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(c.generator.motifPoints, (std::vector<PointI>{{0, 0}, {5, 5}, {10, 0}}));
    // The motif's byte flags arrive widened to 32-bit values.
    EXPECT_EQ(c.generator.motifFlags, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_TRUE(c.generator.motifReverse);
    EXPECT_FALSE(c.generator.motifMirror);
    EXPECT_EQ(c.generator.stitchLength, 25);
    EXPECT_TRUE(c.generator.tripleStitch);
    EXPECT_FALSE(c.generator.proportional);
    EXPECT_EQ(c.generator.fixedWidth, 70);
    EXPECT_TRUE(c.generator.fitToLine);
    // Needle down on the first point, then travel point to point at most 80 long;
    // a repeated point adds nothing.
    EXPECT_EQ(StitchPoints(*s), (std::vector<PointI>{{10, 10}, {90, 10}, {170, 10}, {190, 10}, {200, 20}}));
}

TEST(TaperedMotifs, CreateTypeChoosesTheFormAndFallsBackToOneStitch)
{
    FakeMotifSource motifs;
    FakeTaperedMotifs generator;
    generator.result = {{1, 1}, {2, 2}};
    // Type 0 calls the gap overload and type 1 the count overload, even for a zero or negative
    // count. Other values skip the generator.
    const struct {
        int32_t createType;
        int32_t motifCount;
        bool called;
        bool byGap;
    } rows[] = {{0, 6, true, true}, {1, 0, true, false}, {1, -3, true, false}, {2, 6, false, false},
                {-1, 6, false, false}};
    for (const auto& r : rows) {
        // The generator is shared by all rows, so earlier calls must go before the count is
        // checked.
        generator.calls.clear();
        auto s = Ladder();
        s->createType = r.createType;
        s->motifCount = r.motifCount;
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        s->CreateStitches(*ctx);
        ASSERT_EQ(generator.calls.size(), r.called ? 1u : 0u) << r.createType;
        if (r.called) {
            EXPECT_EQ(generator.calls[0].byGap, r.byGap);
            if (!r.byGap) {
                EXPECT_EQ(generator.calls[0].count, r.motifCount); // passed on unchanged
            }
            EXPECT_EQ(StitchPoints(*s), (std::vector<PointI>{{1, 1}, {2, 2}}));
        } else {
            EXPECT_EQ(StitchPoints(*s), (std::vector<PointI>{{100, 50}})) << r.createType;
        }
    }

    // No motif, a motif without points, or nothing fitting: one stitch at the last point.
    auto one = [&] {
        auto s = Ladder();
        // Unequal scales show that the fallback stitch uses scaled coordinates: (100,50) becomes
        // (100,100).
        auto ctx = ICreateStitchesContext::MakeDefault(1.0, 2.0, {});
        s->CreateStitches(*ctx);
        return StitchPoints(*s);
    };
    const std::vector<PointI> last{{100, 100}};
    generator.result.clear();
    EXPECT_EQ(one(), last);
    // With a usable result back in place, the fallback in the next cases can only come from the
    // motif. Clearing the calls then lets one check after both cases prove that neither an empty
    // nor a null motif reaches the generator.
    generator.result = {{1, 1}};
    motifs.motif = std::make_shared<FakeMotif>(std::vector<PointI>{}, std::vector<uint8_t>{});
    generator.calls.clear();
    EXPECT_EQ(one(), last);
    motifs.motif = nullptr;
    EXPECT_EQ(one(), last);
    EXPECT_TRUE(generator.calls.empty());
    // The motif source's own default motif gives no points either.
    motifs.motif = std::make_shared<MotifRun::IMotif>();
    EXPECT_EQ(one(), last);

    // An empty column stitches nothing at all.
    STaperedMotifs empty;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    empty.CreateStitches(*ctx);
    EXPECT_TRUE(StitchPoints(empty).empty());
    EXPECT_FALSE(empty.IsDirty());
}

TEST(TaperedMotifs, BezierColumnsReachTheGeneratorInCornerFlagForm)
{
    FakeMotifSource motifs;
    FakeTaperedMotifs generator;
    STaperedMotifs s;
    // Two rungs, at y = 0 and y = 100, with three points per side: the middle one lies on the rung
    // and its neighbours sit 30 below and above in y.
    const std::vector<PointI> pts = {{0, -30}, {0, 0},   {0, 30},  {50, -30}, {50, 0},   {50, 30},
                                     {0, 70},  {0, 100}, {0, 130}, {50, 70},  {50, 100}, {50, 130}};
    const std::vector<int32_t> types = {2, 4, 2, 2, 4, 2, 2, 4, 2, 2, 4, 2};
    s.SetSatinPoints(pts.data(), types.data(), int32_t(pts.size()));
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    s.CreateStitches(*ctx);
    ASSERT_EQ(generator.calls.size(), 1u);
    // The expected data comes from the converter itself, so this checks that the conversion is
    // applied, not its numbers. Scales of 1.0 keep the two directly comparable.
    const auto expected = QorBezierColumnPtsToQorCurveColumnPts(pts.data(), types.data(), pts.size());
    ASSERT_TRUE(expected);
    EXPECT_FALSE(expected->first.empty());
    EXPECT_EQ(generator.calls[0].generator.shapePoints, expected->first);
    EXPECT_EQ(generator.calls[0].generator.shapeFlags, expected->second);
    // Without results the fallback stitch is the last stored point, a handle here.
    EXPECT_EQ(StitchPoints(s), (std::vector<PointI>{{50, 130}}));
}

TEST(TaperedMotifsGenerator, ForwardsToTheInstalledOneOnly)
{
    CTaperedMotifs g;
    EXPECT_EQ(g.stitchLength, 60);
    EXPECT_TRUE(g.proportional);
    EXPECT_EQ(g.fixedWidth, 150);
    const PointI pts[2] = {{1, 2}, {3, 4}};
    const int32_t flags[2] = {1, 0};
    g.SetShapeData(pts, flags, 2);
    g.SetMotif({{0, 0}, {9, 9}}, {1, 1}, false, true);
    std::vector<PointI> out{{7, 7}};
    g.GetTaperedMotifs(10.0, out); // nothing installed: emptied
    EXPECT_TRUE(out.empty());
    // The argument's type picks the overload: a double means a gap, an int32_t means a count.
    g.GetTaperedMotifs(int32_t(3), out);
    EXPECT_TRUE(out.empty());

    FakeTaperedMotifs generator;
    generator.result = {{5, 5}};
    // The stale point must vanish. As the fake only appends, a result of just (5,5) shows that the
    // forwarding call empties the vector first.
    out = {{7, 7}};
    g.GetTaperedMotifs(int32_t(3), out);
    EXPECT_EQ(out, (std::vector<PointI>{{5, 5}}));
    ASSERT_EQ(generator.calls.size(), 1u);
    EXPECT_EQ(generator.calls[0].count, 3);
    EXPECT_EQ(generator.calls[0].generator.shapePoints, std::vector<PointI>(pts, pts + 2));
    EXPECT_EQ(generator.calls[0].generator.shapeFlags, std::vector<int32_t>(flags, flags + 2));
    EXPECT_TRUE(generator.calls[0].generator.motifMirror);
    // A null point array empties the stored shape, even though the count passed is 2.
    g.SetShapeData(nullptr, flags, 2);
    EXPECT_TRUE(g.shapePoints.empty());
}
