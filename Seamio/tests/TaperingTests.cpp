/*
 * Checks how stitches are narrowed toward a point at the beginning and end of a pattern. The
 * helper tests cover the sums: zone length from width, shape and angle, and the x a zone narrows
 * around. The decorator tests walk a small zigzag: activating a zone fixes its length and centre,
 * and from then on GetCurrentStitch returns x values scaled by how far y has come into the zone.
 * The last test takes the same path through the public pattern and iterator interfaces.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorCommon.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorTaperingDecorator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
SD_TAPERING_SHAPE_TYPE shape(int s) { return static_cast<SD_TAPERING_SHAPE_TYPE>(s); }

// In 100 um units: to x = -3000, then zigzags of 6000 across with 500 of feed.
const std::vector<unsigned char> kZigzag {0xE2, 0, 60, 5, 0xC4, 5, 60, 5, 0xC4, 5, 60, 5};

RCPtr<SDC_StitchDataContainer> zigzag() { return MakeContainer(SD_STITCH_DATA_SDC001, kZigzag, 100, 100, 100); }

class Tapering : public ::testing::Test {
protected:
    // The log is a member of the fixture, so TearDown clears the global pointer before the log is
    // destroyed.
    void SetUp() override { gErrorLog = &errors; }
    void TearDown() override { gErrorLog = nullptr; }
    // A decorator over a common iterator over the pattern's stitches.
    std::unique_ptr<SDS_SewingIteratorTaperingDecorator> decorate(FakePattern& p)
    {
        // The two inner iterators are handed on as raw pointers and the test does not delete them;
        // the caller holds the outermost one. The pattern is passed by address and must outlive
        // it.
        auto* stitches = new SDS_StitchIteratorNormalPattern(&p, p.mutex, 0, SDS_ITERATOR_DYNAMIC);
        auto* common = new SDS_SewingIteratorCommon(nullptr, nullptr, stitches);
        auto d = std::make_unique<SDS_SewingIteratorTaperingDecorator>(common, &p, p.mutex);
        // With this mode a notified settings change is taken over at once; with 0 it waits for
        // Refresh().
        d->SetAutoRefreshMode(0xFF);
        return d;
    }
    bool reported(const std::string& text) const
    {
        for (const std::string& l : errors.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    SeamioTestLibrary library;
    RecordingErrorLog errors;
};
} // namespace

TEST_F(Tapering, ZoneLengthsOfEachShapeAndAngle)
{
    struct Case {
        float width;
        int shape;
        unsigned short angle;
        int length;
    };
    // Shape 1 narrows from both sides: half the width over the tangent of half the angle, 3000 /
    // tan(30) = 5196. Shapes 2 and 3 use the full width and angle, 6000 / tan(30) = 10392. Above
    // 90 degrees the tangent turns negative and the length with it, 6000 / tan(120) = -3464. Shape
    // 1 has no zone at 1 degree, which fits halving in whole degrees, where 1 / 2 is 0.
    const std::vector<Case> cases {
        {6000, 1, 60, 5196}, {6000, 2, 30, 10392}, {6000, 3, 45, 6000}, {6000, 1, 90, 3000}, {6000, 2, 90, 0},
        {6000, 2, 120, -3464}, {4000, 2, 120, -2309},
        // No finite length: no zone.
        {6000, 2, 0, 0}, {6000, 1, 1, 0}, {6000, 1, 0, 0},
        {6000, 0, 60, 0}, {6000, 4, 60, 0}, {6000, 9, 60, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SDS_TaperingHelper::GetTaperingLength(c.width, shape(c.shape), c.angle), c.length)
            << c.shape << " at " << c.angle;
}

TEST_F(Tapering, OnlyForwardFeedingPatternsWithoutSideMotionOrCommandElevenTaper)
{
    SD_GEOMETRIC_PROPERTIES g;
    g.endY = 10;
    EXPECT_TRUE(SDS_TaperingHelper::IsTaperingAllowed(g));
    SD_GEOMETRIC_PROPERTIES side = g, eleven = g, still = g;
    side.hasSideMotion = 1;
    eleven.hasCommand11 = 1;
    still.endY = 0;
    for (const SD_GEOMETRIC_PROPERTIES& p : {side, eleven, still}) EXPECT_FALSE(SDS_TaperingHelper::IsTaperingAllowed(p));
}

TEST_F(Tapering, ZoneValuesAndTheAngleCheck)
{
    struct Case {
        int shape;
        unsigned short angle;
        int minX, maxX;
        int centre;
        bool active;
    };
    // Shape 1 centres on the middle of the range, so 1 to 4 gives 2.5, rounded to 3; shape 2 takes
    // the smallest x and shape 3 the largest. Shapes 0 and 4 must end up inactive although
    // Activate was called first.
    for (Case c : std::vector<Case> {{1, 60, -3000, 3000, 0, true}, {1, 60, 1, 4, 3, true}, {2, 30, -100, 900, -100, true},
             {3, 30, -100, 900, 900, true}, {4, 0, -100, 900, 0, false}, {0, 30, -100, 900, 0, false}}) {
        SDS_TaperingZone z;
        z.SetShape(shape(c.shape));
        z.SetAngle(c.angle);
        z.Activate(false);
        SDS_TaperingHelper::AdjustShapeToAngleInCaseOfMismatch(z);
        SDS_TaperingHelper::CalculateTaperingZoneValues(c.minX, c.maxX, z);
        EXPECT_EQ(z.GetScaleCentre(), c.centre) << c.shape;
        EXPECT_EQ(z.IsActive(), c.active) << c.shape;
    }
    EXPECT_FALSE(reported("Setting shape to NONE"));
    for (auto [s, a] : std::vector<std::pair<int, unsigned short>> {{1, 0}, {2, 0}, {3, 0}, {1, 1}}) {
        errors.lines.clear();
        SDS_TaperingZone z;
        z.SetShape(shape(s));
        z.SetAngle(a);
        SDS_TaperingHelper::AdjustShapeToAngleInCaseOfMismatch(z);
        EXPECT_EQ(z.GetShape(), 0);
        EXPECT_TRUE(reported("Setting shape to NONE as angle is 0 degrees! Pattern should be corrected!"));
    }
}

TEST_F(Tapering, TheWidthFactorAlongBeginAndEndZones)
{
    FakePattern p(zigzag());
    auto d = decorate(p);
    SDS_TaperingZone* b = d->getItsSDS_TaperingZoneBegin();
    b->SetLength(1000);
    b->Activate(false);
    // The factor is y / length held between 0 and 1: 500 of 1000 gives 0.5, positions before the
    // zone give 0 and those after it 1.
    for (auto [y, f] : std::vector<std::pair<int, float>> {{-5, 0.0f}, {0, 0.0f}, {500, 0.5f}, {1000, 1.0f}, {1001, 1.0f}})
        EXPECT_EQ(d->getTaperingScaleFactor(y), f) << y;
    // Switched off so that the factors below come from the end zone alone.
    b->Deactivate();
    SDS_TaperingZone* e = d->getItsSDS_TaperingZoneEnd();
    e->SetYPosStart(5000);
    e->SetLength(1000);
    e->SetScaleCentre(77);
    e->Activate(false);
    // The end zone runs the other way: 1 - (5500 - 5000) / 1000 = 0.5, and past its end the factor
    // stays 0.
    for (auto [y, f] : std::vector<std::pair<int, float>> {{4999, 1.0f}, {5000, 1.0f}, {5500, 0.5f}, {6000, 0.0f}, {9000, 0.0f}})
        EXPECT_EQ(d->getTaperingScaleFactor(y), f) << y;
    EXPECT_EQ(d->getTaperingScaleCenter(5500), 77);
    EXPECT_EQ(d->getTaperingScaleCenter(100), 0);
    // A begin zone of length 0 is 0 at its start only; a negative one never applies.
    b->SetLength(0);
    b->Activate(false);
    EXPECT_EQ(d->getTaperingScaleFactor(0), 0.0f);
    b->SetLength(-2309);
    EXPECT_EQ(d->getTaperingScaleFactor(0), 1.0f);
}

TEST_F(Tapering, StitchesOfABeginZoneGrowOutOfThePoint)
{
    FakePattern p(zigzag());
    p.beginShape = 1;
    p.beginAngle = 60;
    auto d = decorate(p);
    EXPECT_EQ(d->getItsSDS_TaperingZoneBegin()->GetShape(), 1);
    EXPECT_EQ(d->getItsSDS_TaperingZoneBegin()->GetLength(), 0);
    d->FirstItem(SD_DIRECTION_FORWARD);
    d->NextStitch(SD_DIRECTION_FORWARD);
    ASSERT_EQ(d->GetCurrentStitchInSewingPosition().x, -3000);
    EXPECT_EQ(d->TaperingBeginActivate(), 1);
    EXPECT_EQ(d->getItsSDS_TaperingZoneBegin()->GetLength(), 5196);
    EXPECT_EQ(d->getItsSDS_TaperingZoneBegin()->GetScaleCentre(), 0);
    SD_STITCH_UM s;
    d->GetCurrentStitch(s);
    // The needle still stands at the full -3000 when the zone begins. The stitch ends at y 500,
    // where x 3000 is narrowed to 3000 * 500 / 5196 = 288.68, so it has to span 3000 + 288.68 =
    // 3288.68.
    EXPECT_EQ(static_cast<float>(s.x), 3288.68359375f);
    EXPECT_EQ(static_cast<int>(s.y), 500);
    d->NextStitch(SD_DIRECTION_FORWARD);
    d->GetCurrentStitch(s);
    // At y 1000 the left side is -3000 * 1000 / 5196 = -577.37, which is -866.05 away from 288.68.
    // Each stitch is measured from the narrowed end of the one before, so they join up.
    EXPECT_EQ(static_cast<float>(s.x), -866.05078125f);
    ifcSDStitchXyz x;
    d->GetCurrentStitch(x);
    EXPECT_NEAR(x.GetX(), -866.05f, 0.01f);
    // A clone goes on with the same tapered stitch.
    std::unique_ptr<SDS_IfcSewingIterator> clone(static_cast<SDS_IfcSewingIterator const&>(*d).Clone());
    SD_STITCH_UM c;
    clone->GetCurrentStitch(c);
    EXPECT_EQ(c.x, s.x);
    // Seeking keeps the tracked position with the walk.
    int x0 = d->getCurrentX();
    // Sewing index 2 is the first wide stitch, so the tracked x goes back by one stitch of 6000
    // and the narrowed stitch comes out as on the first visit.
    d->GoToStitchInSewing(2);
    EXPECT_EQ(d->getCurrentX(), x0 - 6000);
    d->GetCurrentStitch(s);
    EXPECT_EQ(static_cast<float>(s.x), 3288.68359375f);
}

TEST_F(Tapering, InactiveZonesPassStitchesThrough)
{
    FakePattern p(zigzag());
    auto d = decorate(p);
    d->FirstItem(SD_DIRECTION_FORWARD);
    // The call returns 1 when the pattern allows tapering, even with no shape set;
    // TaperingBeginActive() tells whether a zone is really in use.
    EXPECT_EQ(d->TaperingBeginActivate(), 1);
    EXPECT_EQ(d->TaperingBeginActive(), 0);
    std::vector<int> xs;
    while (!d->IsDoneItem(SD_DIRECTION_FORWARD)) {
        SD_STITCH_UM s;
        d->GetCurrentStitch(s);
        xs.push_back(static_cast<int>(s.x));
        // NextStitch returns 0 at the end of a pass, and NextItem then has to move on so that
        // IsDoneItem can end the loop.
        if (!d->NextStitch(SD_DIRECTION_FORWARD)) d->NextItem(SD_DIRECTION_FORWARD);
    }
    EXPECT_EQ(xs, (std::vector<int> {-3000, 6000, -6000, 6000, -6000, 6000}));
    EXPECT_EQ(d->getCurrentX(), 0);
    // Side motion forbids tapering.
    FakePattern side(MakeContainer(SD_STITCH_DATA_SDC001, {0x80, 0x23, 10, 20, 3, 0x80, 0x03}, 1, 1, 1));
    side.beginShape = 1;
    side.beginAngle = 60;
    auto none = decorate(side);
    none->FirstItem(SD_DIRECTION_FORWARD);
    EXPECT_EQ(none->TaperingBeginActivate(), 0);
}

TEST_F(Tapering, EndZonesAndRepetitions)
{
    FakePattern p(zigzag());
    p.beginShape = 1;
    p.beginAngle = 60;
    p.endShape = 1;
    p.endAngle = 60;
    auto d = decorate(p);
    d->FirstItem(SD_DIRECTION_FORWARD);
    SD_GEOMETRIC_PROPERTIES g = d->GetGeometricProperties();
    ASSERT_EQ(g.endY, 2500);
    EXPECT_EQ(d->TaperingEndActivate(), 1);
    EXPECT_EQ(d->TaperingEndActivate(), 0);
    // A begin activation switches the end zone off.
    EXPECT_EQ(d->TaperingBeginActivate(), 1);
    EXPECT_EQ(d->TaperingEndActive(), 0);
    // A pattern 10000 long: the end zone of the third pass ends at 30000.
    p.length = 10000;
    auto e = decorate(p);
    e->FirstItem(SD_DIRECTION_FORWARD);
    ASSERT_EQ(e->GetGeometricProperties().endY, 10000);
    EXPECT_EQ(e->TaperingEndActivateEndOfRep(3), 1);
    // Three passes end at 3 * 10000 = 30000, and the zone of 5196 has to end there, so it starts
    // at 30000 - 5196 = 24804.
    EXPECT_EQ(e->getItsSDS_TaperingZoneEnd()->GetYPosStart(), 24804);
    EXPECT_EQ(e->getRepetitionsLeft(), 3u);
    // One pass ends: one repetition is used up.
    while (e->NextStitch(SD_DIRECTION_FORWARD)) {
    }
    EXPECT_EQ(e->NextItem(SD_DIRECTION_FORWARD), 0);
    EXPECT_EQ(e->getRepetitionsLeft(), 2u);
    // With a begin zone the end zone first starts at 4804, inside it: a pass is added.
    auto both = decorate(p);
    both->FirstItem(SD_DIRECTION_FORWARD);
    both->TaperingBeginActivate();
    EXPECT_EQ(both->TaperingEndActivateEndOfRep(1), 1);
    // The first start, 10000 - 5196 = 4804, lies before the end of the begin zone at 5196. One
    // more pass of 10000 moves it to 14804 and raises the count from 1 to 2.
    EXPECT_EQ(both->getItsSDS_TaperingZoneEnd()->GetYPosStart(), 14804);
    EXPECT_EQ(both->getRepetitionsLeft(), 2u);
    // A repetition count no pattern reaches is refused.
    auto huge = decorate(p);
    huge->FirstItem(SD_DIRECTION_FORWARD);
    // Times a length of 10000 this count is far beyond a 32-bit position, so the call returns 0
    // and leaves the zone inactive.
    EXPECT_EQ(huge->TaperingEndActivateEndOfRep(0xFFFFFFFFu), 0);
    EXPECT_EQ(huge->TaperingEndActive(), 0);
}

TEST_F(Tapering, SettingsChangesAreTakenOverAsTheFlagsSay)
{
    FakePattern p(zigzag());
    p.endShape = 3;
    p.endAngle = 0;
    auto d = decorate(p);
    // A shape with angle 0 is corrected while the decorator is being built, so the message is
    // already logged here.
    EXPECT_TRUE(reported("Setting shape to NONE as angle is 0 degrees!"));
    EXPECT_EQ(d->getItsSDS_TaperingZoneEnd()->GetShape(), 0);
    p.endAngle = 30;
    p.notifyPropertyStatusChanged(SDS_STATUS_TAPERING_END);
    EXPECT_EQ(d->getItsSDS_TaperingZoneEnd()->GetShape(), 3);
    EXPECT_EQ(d->getPendingStatus() & 0xC0000000u, 0u);
    d->SetAutoRefreshMode(0);
    p.endShape = 2;
    p.notifyPropertyStatusChanged(SDS_STATUS_TAPERING_END);
    // With auto refresh off the zone keeps shape 3 after the notification, until Refresh() takes
    // over the 2 from the pattern.
    EXPECT_EQ(d->getItsSDS_TaperingZoneEnd()->GetShape(), 3);
    d->Refresh();
    EXPECT_EQ(d->getItsSDS_TaperingZoneEnd()->GetShape(), 2);
    // Copying between decorators of different patterns copies nothing.
    FakePattern q(zigzag());
    auto other = decorate(q);
    other->GoToStitch(d.get());
    // A common iterator cannot hand its position to a decorator.
    errors.lines.clear();
    SDS_SewingIteratorCommon plain(nullptr, nullptr, new SDS_StitchIteratorNormalPattern(&p, p.mutex, 0, 0));
    // The return value is the index the decorator already had, so a refused copy leaves it where
    // it was.
    EXPECT_EQ(d->GoToStitch(&plain), static_cast<int>(d->GetCurrentStitchInSewingIndex()));
    EXPECT_TRUE(reported("copyTo() not supported for these iterators"));
}

TEST_F(Tapering, ANeedleStartChangeMovesActiveZones)
{
    FakePattern p(zigzag());
    p.beginShape = 2;
    p.beginAngle = 30;
    auto d = decorate(p);
    d->FirstItem(SD_DIRECTION_FORWARD);
    d->TaperingBeginActivate();
    int centre = d->getItsSDS_TaperingZoneBegin()->GetScaleCentre();
    int x = d->getCurrentX();
    p.needleStart = 500;
    p.notifyPropertyStatusChanged(0x40 | 0x2000);
    // The centre and the tracked x both follow the needle start: setting it to 500 shifts each by
    // -500, otherwise the zone would part from the stitches it narrows.
    EXPECT_EQ(d->getItsSDS_TaperingZoneBegin()->GetScaleCentre(), centre - 500);
    EXPECT_EQ(d->getCurrentX(), x - 500);
}

namespace {
// The iterators are installed in the constructor body, after library and factory exist, and
// uninstalled before those members are destroyed.
class TaperedPattern : public ::testing::Test {
protected:
    TaperedPattern() { SDS_InstallIterators(); }
    ~TaperedPattern() override { SDS_UninstallIterators(); }
    SeamioTestLibrary library;
    SDS_NormalPatternFactory factory;
};
} // namespace

TEST_F(TaperedPattern, ANormalPatternWithTaperingSettingsSewsNarrowedEnds)
{
    std::unique_ptr<ifcSDNormalPatternCreate> p(factory.Create());
    p->AddStitchdata(MakeStitchData(SD_STITCH_DATA_SDC001, kZigzag));
    ifcSDTaperingPattern* t = p->GetTaperingPatternIfc();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SetTaperingBegin(shape(1), 60), 1);
    EXPECT_EQ(t->SetTaperingEnd(shape(3), 300), 1);
    SD_TAPERING_SHAPE_TYPE s;
    unsigned short angle = 0;
    unsigned int length = 0;
    t->GetTaperingEndSettings(s, angle, length);
    EXPECT_EQ(s, 3);
    // The angle reads back as 300 - 256 = 44, the low eight bits of the value set.
    EXPECT_EQ(angle, 44);
    std::unique_ptr<ifcSDSewingIterator> it(p->CreateSewingIterator(0xFFFFFFCF));
    ASSERT_NE(it, nullptr);
    EXPECT_NE(dynamic_cast<SDS_SewingIteratorTaperingDecorator*>(it.get()), nullptr);
    it->FirstItem(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it->TaperingBeginActivate(), 1);
    EXPECT_EQ(it->TaperingEndActivateEndOfRep(1), 1);
    std::vector<int> xs;
    // The limit of 100 ends the loop if the iterator never reports that it is done.
    while (!it->IsDoneItem(SD_DIRECTION_FORWARD) && xs.size() < 100) {
        SD_STITCH_UM st;
        it->GetCurrentStitch(st);
        xs.push_back(static_cast<int>(st.x));
        if (!it->NextStitch(SD_DIRECTION_FORWARD)) it->NextItem(SD_DIRECTION_FORWARD);
    }
    ASSERT_EQ(xs.size(), 6u);
    // Narrower than the untapered zigzag of 6000 (scaled to the pattern's width).
    std::unique_ptr<ifcSDSewingIterator> plain(p->CreateSewingIterator(0));
    // No zone is activated on this iterator, so it gives full widths; one NextStitch brings it to
    // the stitch that xs[1] came from.
    plain->FirstItem(SD_DIRECTION_FORWARD);
    plain->NextStitch(SD_DIRECTION_FORWARD);
    SD_STITCH_UM full;
    plain->GetCurrentStitch(full);
    EXPECT_LT(std::abs(xs[1]), std::abs(static_cast<int>(full.x)));
}
