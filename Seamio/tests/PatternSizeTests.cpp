/*
 * Checks how a pattern's length, width, needle start position and fabric settings step, stop at
 * their limits and merge. A minimal concrete pattern over one root work set is prepared through
 * `set` and `setExtent`, then stepped, and the return values are compared with the getters.
 * Machine limits come from the settings in SeamioTestLibrary and reach a pattern after
 * SetMachineSettingsAwareness. The fabric tests rest on the numbering that fabric n lives in work
 * set n + 1, with work set 0 as the root.
 */
#include <gtest/gtest.h>

#include "Seamio/PatternModel/SDS_Pattern.h"
#include "SeamioTestLibrary.h"

namespace {
class SizeWorkSet : public SDS_PatternWorkSet {
public:
    using SDS_PatternWorkSet::SDS_PatternWorkSet;
    // Hands the source and the new parent to the inherited constructor, so a copy of this set is
    // again a SizeWorkSet.
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) override { return new SizeWorkSet(this, parent); }
};

class SizePattern : public SDS_Pattern {
public:
    SizePattern()
    {
        auto* base = new SizeWorkSet(0u, nullptr);
        // Key 0 is the root set. While it is current, GetCurrentFabric answers -1, the key less
        // one.
        addItsSDS_PatternWorkSet(0, base);
        setItsCurrentWorkSet(base);
        // A centred pattern with a needle extent of -1000 .. 1000.
        setExtent(-1000, 1000);
    }
    // Starts from a new record rather than the pattern's present one, so geometry set earlier is
    // replaced as a whole. Pattern and needle extents get the same values.
    void setExtent(int minX, int maxX, int start = 0)
    {
        SD_GEOMETRIC_PROPERTIES g;
        g.minX = g.minNeedleX = minX;
        g.maxX = g.maxNeedleX = maxX;
        g.startPosition = start;
        getItsSDS_PatternProperties()->SetGeometricProperties(g);
    }
    // Reads, changes one field and writes back, so the other user settings keep their values
    // between steps of a test.
    void set(unsigned int SD_SETTING::*field, unsigned int value)
    {
        SD_SETTING s = GetUserSettings();
        s.*field = value;
        SetUserSettings(s);
    }
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }
    int offsets = 0;

protected:
    // Counts the calls instead of calculating, which lets a test see whether a machine change
    // reached the pattern.
    void calculateTwinNeedleStartOffset(int) override { ++offsets; }
    SDS_IfcSewingIterator* createSewingIterator(unsigned int) override { return nullptr; }
    void updateProperties() override {}
};
} // namespace

// A value between two table entries goes to the neighbouring entry, not a full step further: 15500
// gives 16000 up and 15000 down. At the ends the limit cuts the step, as with 33000 up to 35000
// and 760 down to 750.
TEST(PatternSize, LengthStepsThroughTheDefaultTable)
{
    struct Case {
        unsigned int from, up, down;
    } cases[] = {
        {15000, 16000, 14000}, {9500, 10000, 9000}, {9000, 10000, 8000}, {14500, 15000, 14000},
        {15500, 16000, 15000}, {33000, 35000, 30000}, {1200, 1500, 1000}, {800, 1000, 750}, {760, 1000, 750},
    };
    for (const Case& c : cases) {
        SizePattern p;
        p.set(&SD_SETTING::length, c.from);
        EXPECT_EQ(p.LengthInc(), 1);
        EXPECT_EQ(p.GetLength(), c.up) << c.from;
        // The increase has moved the length, so the start value is set again before the decrease
        // is tried.
        p.set(&SD_SETTING::length, c.from);
        EXPECT_EQ(p.LengthDec(), 1);
        EXPECT_EQ(p.GetLength(), c.down) << c.from;
    }
    SizePattern p;
    int low, high;
    p.set(&SD_SETTING::length, 35000);
    EXPECT_EQ(p.LengthInc(), 0);
    p.LengthLimit(low, high);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(p.LengthDec(), 1);
    EXPECT_EQ(p.GetLength(), 33000u);
    p.set(&SD_SETTING::length, 750);
    EXPECT_EQ(p.LengthDec(), 0);
    // Scaling is relative to the pattern's own length.
    SD_SETTING own = p.GetSettings();
    own.length = 10000;
    p.SetSettings(own);
    // The factor applies to the pattern's own 10000 and not to the current user length: 2.0 after
    // 1.5 gives 20000, not 30000. A factor of 4.0 would give 40000, above the 35000 limit, and is
    // refused; 1e12 gives a product no unsigned int can hold.
    EXPECT_TRUE(p.LengthScale(1.5f));
    EXPECT_EQ(p.GetLength(), 15000u);
    EXPECT_TRUE(p.LengthScale(2.0f));
    EXPECT_EQ(p.GetLength(), 20000u);
    EXPECT_FALSE(p.LengthScale(4.0f));
    EXPECT_FALSE(p.LengthScale(1e12f));
}

TEST(PatternSize, WidthStepsUpToTheMaximumWidth)
{
    SizePattern p;
    EXPECT_EQ(p.calculateMaxWidth(), 9000u);
    struct Case {
        unsigned int from, up, down;
    } cases[] = {{7500, 8000, 7000}, {7100, 7500, 7000}, {0, 250, 0}};
    for (const Case& c : cases) {
        p.set(&SD_SETTING::width, c.from);
        EXPECT_EQ(p.WidthInc(), 1);
        EXPECT_EQ(p.GetWidth(), c.up) << c.from;
        p.set(&SD_SETTING::width, c.from);
        // A width of 0 has nothing below it, so this one case reports no change.
        EXPECT_EQ(p.WidthDec(), c.from == 0 ? 0 : 1);
        EXPECT_EQ(p.GetWidth(), c.down) << c.from;
    }
    p.set(&SD_SETTING::width, 9000);
    EXPECT_EQ(p.WidthInc(), 0);
    // A pattern 7000 wide against the right edge (start 1000): no room on the right.
    SizePattern narrow;
    // The right edge lies at 3500 + 1000 = 4500, half of the 9000 maximum, so the width cannot
    // exceed the present 7000.
    narrow.setExtent(-3500, 3500, 1000);
    unsigned int maxWidth = narrow.calculateMaxWidth();
    EXPECT_EQ(maxWidth, 7000u);
    struct Narrow {
        unsigned int from, up;
    } narrowCases[] = {{5000, 5500}, {6500, 7000}};
    for (const Narrow& c : narrowCases) {
        narrow.set(&SD_SETTING::width, c.from);
        narrow.WidthInc();
        EXPECT_EQ(narrow.GetWidth(), c.up);
    }
    // A width already above the maximum is refused upwards, while one step down brings it to the
    // maximum of 7000.
    narrow.set(&SD_SETTING::width, 7500);
    EXPECT_EQ(narrow.WidthInc(), 0);
    EXPECT_EQ(narrow.WidthDec(), 1);
    EXPECT_EQ(narrow.GetWidth(), 7000u);
    // 7100 up with a maximum of 7300: the default capped by the maximum.
    SizePattern capped;
    // 3650 + 850 is 4500 again, and the extent is 7300 wide. From 7100 the plain step would reach
    // 7500, as in the cases above.
    capped.setExtent(-3650, 3650, 850);
    EXPECT_EQ(capped.calculateMaxWidth(), 7300u);
    capped.set(&SD_SETTING::width, 7100);
    capped.WidthInc();
    EXPECT_EQ(capped.GetWidth(), 7300u);
}

TEST(PatternSize, BrokenTablesAreSteppedSafely)
{
    SizePattern p;
    SD_SCALE_SETTINGS t = p.GetScaleSettings();
    t.lengthStepCount = 200; // more ranges than the record has
    t.lengthSteps[2] = 0;    // a step of nothing
    p.SetScaleSettings(t);
    p.set(&SD_SETTING::length, 15000);
    // The exact lengths are left open; the steps must still report a change and stay between
    // lengthMin and lengthMax.
    EXPECT_EQ(p.LengthInc(), 1);
    EXPECT_EQ(p.LengthDec(), 1);
    EXPECT_GE(p.GetLength(), t.lengthMin);
    EXPECT_LE(p.GetLength(), t.lengthMax);
}

TEST(PatternSize, MachineLimitsTwinNeedleAndWidthSafety)
{
    SeamioTestLibrary library;
    SizePattern p;
    p.SetMachineSettingsAwareness();
    library.machineSettings->SetTwinNeedleDistance(2000);
    // The needle distance comes off the full width: 9000 - 2000 = 7000.
    EXPECT_EQ(p.calculateMaxWidth(), 7000u);
    EXPECT_EQ(p.offsets, 1);
    EXPECT_EQ(p.IsTwinNeedleSettingAllowed(), 1);
    EXPECT_EQ(p.GetWidth(), 7000u); // the default capped by the machine
    SizePattern side;
    SD_GEOMETRIC_PROPERTIES g = side.GetGeometricProperties();
    g.hasSideMotion = 1;
    side.getItsSDS_PatternProperties()->SetGeometricProperties(g);
    side.SetMachineSettingsAwareness();
    EXPECT_EQ(side.calculateMaxWidth(), 7000u);
    int low, high;
    side.NeedleStartPosLimit(low, high);
    // Both flags are 1: with side motion the start position can move neither way.
    EXPECT_EQ(low + high, 2);

    library.machineSettings->SetTwinNeedleDistance(0);
    // The needle distance is back to 0, so the zero width and the refused steps below come from
    // the safety mode alone.
    library.machineSettings->SetWidthSafetyMode(1);
    EXPECT_EQ(p.GetWidth(), 0u);
    EXPECT_EQ(p.GetNeedleStartPos(), 0);
    EXPECT_EQ(p.WidthInc(), 0);
    EXPECT_EQ(p.WidthDefault(), 0);
    EXPECT_EQ(p.NeedleStartPosInc(), 0);
    p.WidthLimit(low, high);
    EXPECT_EQ(low + high, 2);
    // Not aware: the machine is not heard.
    SizePattern unaware;
    // The safety mode is still on, so the step at the end succeeds just because this pattern does
    // not listen.
    library.machineSettings->SetTwinNeedleDistance(1000);
    EXPECT_EQ(unaware.offsets, 0);
    unaware.set(&SD_SETTING::width, 7500);
    EXPECT_EQ(unaware.WidthInc(), 1);
}

TEST(PatternSize, NeedleStartPositionAndScaleCentre)
{
    SizePattern p;
    p.setExtent(-1000, 1000, 3300); // right needle edge 4300
    EXPECT_EQ(p.NeedleStartPosInc(), 0);
    // The right edge is 4250 and one step is 250, which ends exactly at 4500. From 4300 the step
    // would pass it.
    p.setExtent(-1000, 1000, 3250);
    EXPECT_EQ(p.NeedleStartPosInc(), 1);
    EXPECT_EQ(p.GetNeedleStartPos(), 250);
    p.WidthMirror();
    EXPECT_EQ(p.NeedleStartPosDec(), 1);
    EXPECT_EQ(p.GetNeedleStartPos(), 500); // mirrored: the other way
    // The user's shift of 500 is not part of the centre, which stays at the start position of
    // 3250.
    EXPECT_EQ(p.GetScaleCenter(), 3250);
    SD_PATTERN_STATIC_PARAMETERS s = p.GetStaticParameters();
    s.widthBaseline = 1;
    p.SetStaticParameters(s);
    EXPECT_EQ(p.GetScaleCenter(), 4250); // mirrored: the right edge
}

TEST(PatternFabric, CreatedWithTheFabricsDefaults)
{
    SizePattern p;
    EXPECT_EQ(p.createFabric<SizeWorkSet>(4), 1);
    SDS_PatternWorkSet* w = p.getItsSDS_PatternWorkSet(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetSettings().presserFootPressure, 30);
    EXPECT_EQ(w->GetUserSettings().presserFootPressure, 30);
    EXPECT_EQ(w->GetRecommendations().needleType, 3u);
    EXPECT_FALSE(w->holdsScaleSettings());
    // An existing fabric is not created twice, and a negative fabric number is refused.
    EXPECT_EQ(p.createFabric<SizeWorkSet>(4), 0);
    EXPECT_EQ(p.createFabric<SizeWorkSet>(-1), 0);
    EXPECT_EQ(p.createFabric<SizeWorkSet>(9), 1);
    EXPECT_EQ(p.getItsSDS_PatternWorkSet(10)->GetUserSettings().presserFootPressure, 60);
    EXPECT_FALSE(p.getItsSDS_PatternWorkSet(10)->holdsRecommendations());
    EXPECT_EQ(p.GetCurrentFabric(), -1);
    EXPECT_EQ(p.GetCurrentFabricDataStatus(), 0x1Fu);
    p.setItsCurrentWorkSet(w);
    EXPECT_EQ(p.GetCurrentFabric(), 4);
    EXPECT_EQ(p.GetCurrentFabricDataStatus(), 0x19u);
    p.CreateThread();
    EXPECT_EQ(p.GetCurrentFabricDataStatus(), 0x39u);
    // Fabric 12 writes into fabric 7's work set when there is one.
    p.createFabric<SizeWorkSet>(7);
    SD_SCALE_SETTINGS scale = p.GetScaleSettings();
    scale.widthMax = 4321;
    p.setScaleSettingsToFabric(scale, 12);
    EXPECT_EQ(p.getItsSDS_PatternWorkSet(8)->GetScaleSettings().widthMax, 4321u);
}

TEST(PatternFabric, AdjustmentsFollowTheUser)
{
    SizePattern p;
    p.createFabric<SizeWorkSet>(0);
    p.createFabric<SizeWorkSet>(3);
    SDS_PatternWorkSet* a = p.getItsSDS_PatternWorkSet(1);
    SDS_PatternWorkSet* b = p.getItsSDS_PatternWorkSet(4);
    // Nothing changed on A: B gets its own defaults and keeps its pressure.
    ASSERT_EQ(p.mergeFabricSettings(1, 4), 1);
    EXPECT_EQ(b->GetUserSettings().presserFootPressure, 45);
    EXPECT_EQ(b->GetUserSettings().widthMirrored, 0);
    // A's changes are carried, within B's limits.
    p.setItsCurrentWorkSet(a);
    p.WidthMirror();
    SD_SETTING user = a->GetUserSettings();
    user.density = 25;
    user.length = 40000;
    a->SetUserSettings(user, 0);
    SD_PATTERN_STATIC_PARAMETERS limits = b->GetStaticParameters();
    limits.densityMax = 19;
    b->SetStaticParameters(limits, 0);
    SD_SETTING set, got;
    SD_SEW_RECOMMENDATIONS r;
    SD_SCALE_SETTINGS scale;
    SD_PATTERN_STATIC_PARAMETERS parameters;
    ASSERT_EQ(p.GetFabricSettings(3, set, got, r, scale, parameters), 1);
    EXPECT_EQ(got.widthMirrored, 1);
    EXPECT_EQ(got.density, 19);
    EXPECT_EQ(got.length, 35000u);
    EXPECT_EQ(got.presserFootPressure, 45);
    SD_SETTING again;
    // Merging again must give the same result; a mirror that was toggled rather than carried over
    // would flip back here.
    p.GetFabricSettings(3, set, again, r, scale, parameters);
    EXPECT_EQ(again, got);
    // Density not set stays not set; different scale kinds keep B's length.
    user.density = 255;
    user.scaleKind = 1;
    a->SetUserSettings(user, 0);
    p.mergeFabricSettings(1, 4);
    EXPECT_EQ(b->GetUserSettings().density, 255);
    EXPECT_EQ(b->GetUserSettings().length, 35000u);
    EXPECT_EQ(p.mergeFabricSettings(1, 99), 0);
    EXPECT_EQ(p.GetFabricSettings(6, set, got, r, scale, parameters), 0);
}
