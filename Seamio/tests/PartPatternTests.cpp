/*
 * Checks patterns built from parts: how stored parts, their repetition counts and their stitch
 * data turn into size, scale and settings. Most tests add stitch data first, then part records
 * that refer to it by number counted from 1, and read the results back. Where settings are
 * changed, updateProperties has to run before the scales and the adjusted settings are read. The
 * remaining tests cover records with loops or huge counts, mirrored arrows, density lookup, and
 * work sets that borrow parts from another set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"
#include "SeamioTestLibrary.h"
#include "PatternTestSupport.h"

namespace {
class PartPattern : public ::testing::Test {
protected:
    SeamioTestLibrary library;
};
} // namespace

TEST(PatternPropertiesRepeat, AtOnceEqualsMergingEachCopy)
{
    // The pieces cover drift to either side, a negative advance, first and last feeds of opposite
    // sign, and a piece that is all zero.
    struct Piece {
        int minX, maxX, endX, endY, endZ, count, first, last;
    } pieces[] = {{-300, 500, 0, 800, 0, 4, 200, -100}, {0, 900, 400, 1200, 50, 7, 300, 300},
        {-100, 100, -700, -500, -20, 1, -50, 80}, {0, 0, 0, 0, 0, 0, 0, 0}};
    for (const Piece& piece : pieces) {
        SD_GEOMETRIC_PROPERTIES g;
        g.minX = g.minNeedleX = piece.minX;
        g.maxX = g.maxNeedleX = piece.maxX;
        g.endX = piece.endX;
        g.endY = piece.endY;
        g.endZ = piece.endZ;
        // The extent along y includes the origin, so a piece that ends at -500 spans -500 to 0.
        g.maxY = std::max(0, piece.endY);
        g.minY = std::min(0, piece.endY);
        g.stitchCount = piece.count;
        g.startPosition = 250;
        SD_DYNAMIC_PROPERTIES d;
        d.maxStepX = 120;
        d.maxFeedChange = 90;
        d.firstFeed = piece.first;
        d.lastFeed = piece.last;
        for (unsigned int n : {0u, 1u, 2u, 3u, 6u}) {
            SDS_PatternProperties stepped;
            stepped.SetGeometricProperties(g);
            stepped.SetDynamicProperties(d);
            // The loop starts at 1 because the piece itself is the first copy. For n = 0 nothing
            // is merged either, so SetRepeated has to answer for 0 copies as it does for 1.
            for (unsigned int i = 1; i < n; ++i) stepped.MergeProperties(g, d);
            SDS_PatternProperties once;
            once.SetRepeated(g, d, n);
            EXPECT_EQ(once.GetGeometricProperties(), stepped.GetGeometricProperties()) << n;
            EXPECT_EQ(once.GetDynamicProperties(), stepped.GetDynamicProperties()) << n;
        }
    }
}

TEST_F(PartPattern, PartsRepetitionsAndArrows)
{
    TestPartPattern p;
    p.AddPartStitchdata(PartStitches({0x00, 0x05})); // 500 um forward
    p.AddPartdata(PartRecord(1, 2));
    p.AddPartdata(PartRecord(1, 3, 1));
    p.AddPartdata(PartRecord(1, 9, 0, 1)); // follows part 1
    EXPECT_EQ(p.GetNumberOfParts(), 3u);
    SD_PART_DATA record;
    EXPECT_EQ(p.GetPartData(0, record), 0);
    // Number 0 reaches part 1 here, for reading and for the setting below, while GetPartData
    // refuses it.
    EXPECT_EQ(p.GetNumberOfRepetitions(0), 2u);
    // Part 3 stores 9, but a part that follows another answers with that part's count: 2 now, and
    // 4 once part 1 is set to 4.
    EXPECT_EQ(p.GetNumberOfRepetitions(3), 2u);
    EXPECT_EQ(p.GetNumberOfRepetitions(4), 0u);
    p.SetNumberOfRepetitions(0, 4);
    EXPECT_EQ(p.GetNumberOfRepetitions(1), 4u);
    EXPECT_EQ(p.GetNumberOfRepetitions(3), 4u);
    p.SetNumberOfRepetitions(2, 8); // not repeatable
    p.SetNumberOfRepetitions(3, 8); // follows another
    EXPECT_EQ(p.GetNumberOfRepetitions(2), 3u);
    EXPECT_EQ(p.GetNumberOfRepetitions(3), 4u);
    struct Reports : ifcErrorLog {
        int count = 0;
        int Log(const char* file, int line, const char*) override
        {
            // File name and line number must both match, so a report logged under any other name
            // or number leaves the count at 0.
            count += std::string(file) == "SDS_PartPattern" && line == 602;
            return 0;
        }
    } reports;
    gErrorLog = &reports;
    p.SetNumberOfRepetitions(7, 1);
    // Cleared right after the call, so nothing later is counted and no pointer to the local object
    // is left behind.
    gErrorLog = nullptr;
    EXPECT_EQ(reports.count, 1);
    EXPECT_EQ(p.GetStitchData().data, nullptr);

    // A width mirror exchanges 0x04 with 0x08 and 0x40 with 0x80, so 0x44 becomes 0x88. With 0x04
    // and 0x08 both set it is no plain exchange: 0x0C becomes 0x08. A byte with none of these
    // bits, such as 0x01, stays as it is.
    struct Arrow {
        unsigned char in, mirrored;
    } arrows[] = {{0x44, 0x88}, {0x88, 0x44}, {0x0C, 0x08}, {0x01, 0x01}};
    p.WidthMirror();
    for (const Arrow& a : arrows) {
        TestPartPattern q;
        SD_PART_DATA part = PartRecord(1, 1);
        part.positionAndDirection = a.in;
        q.AddPartdata(part);
        q.WidthMirror();
        EXPECT_EQ(q.GetPartArrow(1), a.mirrored);
        EXPECT_EQ(q.GetPartArrow(0), 0);
    }
}

TEST_F(PartPattern, AssociationLoopsAndHugeCountsFromAFile)
{
    TestPartPattern p;
    p.AddPartStitchdata(PartStitches({0x01, 0x02}));
    p.AddPartdata(PartRecord(1, 5, 0, 2));
    p.AddPartdata(PartRecord(1, 5, 0, 1)); // 1 -> 2 -> 1
    p.AddPartdata(PartRecord(1, 5, 0, 3)); // itself
    p.AddPartdata(PartRecord(1, 4294967295u));
    p.AddPartdata(PartRecord(9, 4294967295u)); // no such stitch data
    // Going from 1 to 2 to 1, or from 3 to itself, finds no part that has a count of its own, so
    // the answer is 0 and the stored 5 is not used.
    for (unsigned int part : {1u, 2u, 3u}) EXPECT_EQ(p.GetNumberOfRepetitions(part), 0u) << part;
    // The time limit guards against stepping through 4294967295 repetitions one by one.
    auto start = std::chrono::steady_clock::now();
    SD_GEOMETRIC_PROPERTIES g = p.GetGeometricProperties();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // One stitch repeated 4294967295 times is more than the 2147483647 an int32 can hold.
    EXPECT_EQ(g.stitchCount, INT32_MAX); // the count saturates instead of wrapping
    Rect_T<int> area;
    p.GetCoveredArea(AffineTransform(), area);
    // Even with such counts the area must not come out with its ends exchanged.
    EXPECT_LE(area.y1, area.y2);
}

TEST_F(PartPattern, PropertiesFollowPartsAndSettings)
{
    TestPartPattern p;
    // A 2000 um wide zigzag advancing 800 um, and a straight part advancing 1200 um.
    p.AddPartStitchdata(PartStitches({0x0A, 0x04, 0xEC, 0x04, 0x0A, 0x00}));
    p.AddPartStitchdata(PartStitches({0x00, 0x0C}));
    p.AddPartdata(PartRecord(1, 2));
    p.AddPartdata(PartRecord(2, 1));
    SD_GEOMETRIC_PROPERTIES g = p.GetGeometricProperties();
    EXPECT_EQ(g.maxY - g.minY, 2 * 800 + 1200);
    EXPECT_EQ(p.GetLength(), 2800u);
    // The pattern's own length and width are its scale defaults.
    EXPECT_EQ(p.GetSettings().length, p.GetScaleSettings().lengthDefault);
    // Density 5 (1000 um): the shortest repeating advance (800) becomes 1000.
    SD_SETTING s = p.GetUserSettings();
    s.density = 5;
    p.SetUserSettings(s);
    p.GetStaticParameters();
    p.updateProperties();
    EXPECT_EQ(p.getM_densityReferenceLength(), 800);
    // Stretching 800 to 1000 is a scale of 5/4, and it applies to the whole pattern: 2800 * 5 / 4
    // = 3500.
    EXPECT_EQ(p.getM_lengthScale(), Fraction(1000, 800));
    // 3500 now; the stored 2800 is within half a scaled advance (750) and stays.
    EXPECT_EQ(p.GetUserSettings().length, 2800u);
    s = p.GetUserSettings();
    s.length = 2000;
    p.SetUserSettings(s);
    p.updateProperties();
    // 2000 is 1500 away from 3500, more than the 750 allowed, so the stored length gives way to
    // the scaled one.
    EXPECT_EQ(p.GetUserSettings().length, 3500u);
    // A density beyond the table is taken at its end.
    s.density = 40;
    p.SetUserSettings(s);
    p.updateProperties();
    EXPECT_EQ(p.getM_lengthScale(), Fraction(6000, 800));
    // The width follows the user's width.
    s = p.GetUserSettings();
    s.density = 255;
    s.width = 1000;
    p.SetUserSettings(s);
    p.updateProperties();
    // The parts are 2000 wide unscaled, so a user width of 1000 halves them, and the geometric
    // properties shrink along.
    EXPECT_EQ(p.getM_widthScale(), Fraction(1000, 2000));
    g = p.GetGeometricProperties();
    EXPECT_EQ(g.maxX - g.minX, 1000);
    // A part's repetition size comes from its own stitch data.
    EXPECT_EQ(p.GetPartRepetitionSizeY(2), 1200 * p.getM_lengthScale().GetFloat());
}

TEST_F(PartPattern, RelativeScaleSettingsBecomeMicrometres)
{
    TestPartPattern p;
    p.AddPartStitchdata(PartStitches({0x00, 0x78})); // 12000 um forward
    p.AddPartdata(PartRecord(1, 1));
    SD_SCALE_SETTINGS c = p.GetScaleSettings();
    c.scaleKind = 1;
    // For this kind the lengths are millionths of the pattern's own length: 12000 * 500000 /
    // 1000000 = 6000.
    c.lengthDefault = 500000;
    c.lengthMin = 0;
    c.lengthMax = 1000000;
    c.lengthStepCount = 255; // more than the record holds
    p.SetScaleSettings(c);
    p.updateProperties();
    // The kind changes from 1 to 2 together with the values, so a reader can tell that they are
    // now micrometres.
    EXPECT_EQ(p.GetScaleSettings().scaleKind, 2);
    EXPECT_EQ(p.GetScaleSettings().lengthDefault, 6000u);
    EXPECT_EQ(p.GetSettings().length, 6000u);
}

TEST_F(PartPattern, TwinNeedleOffsetKeepsTheBaseline)
{
    TestPartPattern p;
    p.AddPartStitchdata(PartStitches({0xD3, 0x00, 0x5A, 0x00})); // -4500 then +9000: x from -4500 to 4500
    p.AddPartdata(PartRecord(1, 1));
    p.calculateTwinNeedleStartOffset(0);
    EXPECT_EQ(p.getM_twinNeedleStartOffset(), 0);
    SD_PATTERN_STATIC_PARAMETERS sp = p.GetStaticParameters();
    sp.widthBaseline = 1;
    p.SetStaticParameters(sp);
    p.calculateTwinNeedleStartOffset(2000);
    // With a baseline of 1 the offset is half the value passed in, 2000 / 2. With a baseline of 0
    // the same value gives no offset.
    EXPECT_EQ(p.getM_twinNeedleStartOffset(), 1000);
    sp.widthBaseline = 0;
    p.SetStaticParameters(sp);
    p.calculateTwinNeedleStartOffset(2000);
    EXPECT_EQ(p.getM_twinNeedleStartOffset(), 0);
}

TEST_F(PartPattern, DensityIndexNearest)
{
    // The sign is dropped, so -1100 gives index 5 just as a positive length would. Values past the
    // table are held at its end: 9000 gives 19, the same as 6000.
    struct Case {
        int value, index;
    } cases[] = {{-1100, 5}, {1125, 6}, {9000, 19}, {0, 0}, {375, 0}, {6000, 19}};
    for (const Case& c : cases) EXPECT_EQ(SDS_PartPattern::findDensityIndex(c.value), c.index) << c.value;
}

TEST_F(PartPattern, EmptyPatternsAndWorkSetsPerFabric)
{
    TestPartPattern empty;
    EXPECT_EQ(empty.GetGeometricProperties(), SD_GEOMETRIC_PROPERTIES {});
    EXPECT_EQ(empty.GetNumberOfRepetitions(1), 0u);
    Rect_T<int> area;
    empty.GetCoveredArea(AffineTransform(), area);
    EXPECT_EQ(area.x1, 0);
    EXPECT_EQ(area.x2, 0);

    TestPartPattern p;
    p.AddPartStitchdata(PartStitches({0x00, 0x05}));
    p.AddPartdata(PartRecord(1, 1));
    ASSERT_EQ(p.createFabric<SDS_PartPatternWorkSet>(2), 1);
    auto* fabric = dynamic_cast<SDS_PartPatternWorkSet*>(p.getItsSDS_PatternWorkSet(3));
    // No work set used here has the number 99, so the 0 below was written by the call: the new
    // fabric has no parts yet and answers with those of work set 0.
    unsigned int owner = 99;
    EXPECT_EQ(fabric->GetPartData(&owner)->size(), 1u);
    EXPECT_EQ(owner, 0u);
    p.setItsCurrentWorkSet(fabric);
    EXPECT_EQ(p.GetCurrentFabricDataStatus() & 0x140u, 0u);
    // With the fabric current, the new part goes into the fabric's own list. That list replaces
    // the borrowed one instead of extending it, so the size stays 1 while the owner becomes 3.
    p.AddPartdata(PartRecord(1, 3));
    EXPECT_EQ(fabric->GetPartData(&owner)->size(), 1u);
    EXPECT_EQ(owner, 3u);
    EXPECT_EQ(p.GetCurrentFabricDataStatus() & 0x100u, 0x100u);
    // A copy clones its containers.
    TestPartPattern copy(&p);
    RCPtr<SDC_StitchDataContainer> a, b;
    // Both patterns are put on work set 0, where the stitch data was added, so that each lookup
    // finds its container.
    p.setItsCurrentWorkSet(p.getItsSDS_PatternWorkSet(0));
    copy.setItsCurrentWorkSet(copy.getItsSDS_PatternWorkSet(0));
    ASSERT_EQ(p.GetStitchData(1, a), 1);
    ASSERT_EQ(copy.GetStitchData(1, b), 1);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(copy.GetPartStitchdata().size(), 1u);
}
