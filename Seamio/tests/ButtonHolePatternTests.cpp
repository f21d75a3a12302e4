/*
 * Checks how button-hole patterns turn a wanted slit size into a number of repetitions for their
 * two columns. FillButtonHole gives a pattern five parts; for a density the pattern builds a
 * lookup from whole millimetres to a repetition count. Size requests, density steps and fabric
 * changes fit the columns through that lookup, and observers hear of them through status bits.
 * Further tests cover the factories, the six- and seven-part kinds and how a fabric's factors fall
 * back to its parent's. Tests that take over the global error log set it back to null before their
 * recorder goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
constexpr unsigned char kDensity1000 = 5; // 1000 um stitch step

SD_PART_DATA Part(unsigned int data, unsigned int repetitions, unsigned int notRepeatable = 0,
    unsigned int scaleYDisabled = 0)
{
    SD_PART_DATA p;
    p.stitchDataNumber = data;
    p.numberOfRepetitions = repetitions;
    p.notRepeatable = notRepeatable;
    p.scaleYDisabled = scaleYDisabled;
    return p;
}

// Columns of 1000 um per repetition, bars of 500 um out and back; the second
// column is scalable or not, so one layout serves every kind.
void FillButtonHole(ifcSDButtonHolePatternCreate* p, unsigned int repetitions, bool nonScalableColumn,
    bool setDensity = true)
{
    p->AddPartStitchdata(PartStitches({0x0A, 0x05, 0xF6, 0x05})); // 1 forward column
    p->AddPartStitchdata(PartStitches({0x00, 0x05, 0x00, 0xFB})); // 2 lower bar
    p->AddPartStitchdata(PartStitches({0x0A, 0xFB, 0xF6, 0xFB})); // 3 backward column
    p->AddPartStitchdata(PartStitches({0x00, 0xFB, 0x00, 0x05})); // 4 upper bar
    // This leading bar makes the forward column part 2 and the backward column part 4, the numbers
    // the tests below ask for; parts count from 1.
    p->AddPartdata(Part(4, 1, 1)); // a bar before any column counts nothing
    p->AddPartdata(Part(1, repetitions));
    p->AddPartdata(Part(2, 1, 1));
    // The six-part kind gets no lookup without a non-scalable column, so this flag decides whether
    // its slit can be resized.
    p->AddPartdata(Part(3, repetitions, 0, nonScalableColumn ? 1 : 0));
    p->AddPartdata(Part(4, 1, 1));
    SD_SCALE_SETTINGS c = p->GetScaleSettings();
    c.lengthMin = 400;
    c.lengthMax = 35000;
    p->SetScaleSettings(c);
    if (setDensity) {
        SD_SETTING s = p->GetSettings();
        s.density = kDensity1000;
        p->SetSettings(s);
        SD_SETTING u = p->GetUserSettings();
        u.density = kDensity1000;
        p->SetUserSettings(u);
    }
}

// Stands in for the global error log and keeps each message behind its source name, so a test can
// tell which class reported. gErrorLog is a bare pointer, so it must be reset before this object
// dies.
struct Reports : ifcErrorLog {
    std::vector<std::string> messages;
    int Log(const char* file, int, const char* message) override
    {
        messages.push_back(std::string(file) + ": " + message);
        return 0;
    }
};
} // namespace


TEST(ButtonHolePattern, SizeFunctionsOfTheThreeKinds)
{
    struct Case {
        int P, uD, uE, lD, lE, F, four, six, seven;
    };
    // The four-part size is P plus both E values less both D values: the last row gives 3000 +
    // 2000 - 500 = 4500, and the sum still holds with F at 0. The seven-part kind first rounds P
    // to whole multiples of F, so 2600 counts as 3000 and 3500 as 4000; without F it gives 0.
    const Case cases[] = {
        {2600, 0, 1000, 0, 1000, 1000, 4600, 4600, 5000},
        {3400, 0, 1000, 0, 1000, 1000, 5400, 5400, 5000},
        {3500, 0, 1000, 0, 1000, 1000, 5500, 5500, 6000}, // a half rounds up
        {100, 0, 0, 0, 0, 1000, 100, 199, 100},           // no whole repetition: taken as 1
        {3000, 0, 1000, 0, 1000, 0, 5000, 0, 0},          // no column feed
        {3000, 200, 1000, 300, 1000, 1000, 4500, 4500, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.P);
        EXPECT_EQ(SDS_ButtonHolePattern4Part::Size(c.P, c.uD, c.uE, c.lD, c.lE, 0, c.F), c.four);
        EXPECT_EQ(SDS_ButtonHolePattern6Part::Size(c.P, c.uD, c.uE, c.lD, c.lE, 0, c.F), c.six);
        EXPECT_EQ(SDS_ButtonHolePattern7Part::Size(c.P, c.uD, c.uE, c.lD, c.lE, 0, c.F), c.seven);
    }
}

TEST(ButtonHolePattern, EachFactoryMakesItsKind)
{
    SeamioTestLibrary library;
    SDS_ButtonHole4PatternFactory four;
    SDS_ButtonHole6PatternFactory six;
    SDS_ButtonHole7PatternFactory seven;
    SDS_ButtonHole4PatternFactory later;
    // The first factory of a kind stays the registered one; the second four-part factory does not
    // replace it.
    ASSERT_EQ(ifcSDButtonHole4PatternFactory::Instance(), &four);
    ASSERT_EQ(ifcSDButtonHole6PatternFactory::Instance(), &six);
    ASSERT_EQ(ifcSDButtonHole7PatternFactory::Instance(), &seven);
    struct Kind {
        ifcSDButtonHolePatternCreate* made;
        unsigned short sdType;
    };
    const Kind kinds[] = {{four.Create(), SD_TYPE_BUTTONHOLE4}, {six.Create(), SD_TYPE_BUTTONHOLE6},
        {seven.Create(), SD_TYPE_BUTTONHOLE7}};
    for (const Kind& k : kinds) {
        std::unique_ptr<ifcSDButtonHolePatternCreate> p(k.made);
        EXPECT_EQ(p->GetStaticParameters().sdType, k.sdType);
        EXPECT_EQ(p->GetStaticParameters().densityMax, 13);
        EXPECT_EQ(p->GetBrand(), SL_PRODUCT_BRAND_MOLNE);
        EXPECT_EQ(p->GetButtonHolePatternCreateIfc(), p.get());
        EXPECT_EQ(p->GetPartPatternCreateIfc(), p.get());
        ifcSDProgrammablePattern* programmable = p->GetProgrammablePatternIfc();
        ASSERT_NE(programmable, nullptr);
        EXPECT_NE(programmable->GetButtonHolePatternIfc(), nullptr);
        EXPECT_EQ(programmable->Get4DirPatternIfc(), nullptr);
        EXPECT_EQ(programmable->GetSewButtonPatternIfc(), nullptr);
        EXPECT_EQ(p->GetNormalPatternIfc(), nullptr);
        std::unique_ptr<ifcSDPattern> clone(p->Clone());
        EXPECT_EQ(clone->GetStaticParameters().sdType, k.sdType);
    }
}

TEST(ButtonHolePattern, LookupOfWholeMillimetresBetweenTheScaleLimits)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern4Part pattern(SD_TYPE_BUTTONHOLE4);
    FillButtonHole(&pattern, 3, false);
    EXPECT_EQ(pattern.GetSlitSize(), 3000); // 4000 long, both closing bars deducted, the leading one not
    // Each key is a slit size in um and each value a repetition count: at 1000 per repetition 5000
    // needs 5. The limits of 400 and 35000 leave the whole millimetres from 1000 to 34000, hence
    // 34 entries.
    ASSERT_TRUE(pattern.constructSlitSizeLookup(kDensity1000));
    const auto& entry = pattern.lookup(kDensity1000);
    ASSERT_EQ(entry.size(), 34u);
    EXPECT_EQ(entry.begin()->first, 1000u); // 400 + 500 is below 1 mm
    EXPECT_EQ(entry.rbegin()->first, 34000u); // the maximum itself is never a target
    EXPECT_EQ(entry.at(5000), 5u);
    // A density above 13, the largest this kind allows, and one that is not set get no table.
    EXPECT_FALSE(pattern.constructSlitSizeLookup(20));
    EXPECT_FALSE(pattern.constructSlitSizeLookup(SD_DENSITY_NOT_SET));

    // Whole bars in the slit: every size is one bar allowance per bar larger.
    pattern.SetSlitUpperSizeFactor(SDS_SLIT_FACTOR_WHOLE);
    pattern.SetSlitLowerSizeFactor(SDS_SLIT_FACTOR_WHOLE);
    EXPECT_EQ(pattern.GetSlitSize(), 4000);
    // With whole factors both 500 um bars count as slit, so one repetition already gives 1000 +
    // 1000 = 2000, the smallest key.
    ASSERT_TRUE(pattern.constructSlitSizeLookup(kDensity1000));
    EXPECT_EQ(pattern.lookup(kDensity1000).begin()->first, 2000u);
    EXPECT_EQ(pattern.lookup(kDensity1000).at(2000), 1u);
    pattern.SetSlitUpperSizeFactor(SDS_SLIT_FACTOR_WHOLE / 2);
    pattern.SetSlitLowerSizeFactor(0);
    EXPECT_EQ(pattern.GetSlitSize(), 3250); // half of the 500 um upper bar
    // Still -1, as no slit size has been asked for yet.
    EXPECT_EQ(pattern.GetUserSetColumnLength(), -1);
}

TEST(ButtonHolePattern, SlitSizeRequestsFitTheColumns)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern4Part pattern(SD_TYPE_BUTTONHOLE4);
    FillButtonHole(&pattern, 3, false);
    ifcSDButtonHolePattern* hole = &pattern;
    StatusRecorder statuses;
    pattern.Attach(&statuses);
    ASSERT_EQ(hole->SlitSizeSet(5000, 0), 1);
    EXPECT_EQ(statuses.seen, (std::vector<unsigned int> {0x8000420}));
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 5u);
    EXPECT_EQ(pattern.GetNumberOfRepetitions(4), 5u);
    EXPECT_EQ(hole->GetSlitSize(), 5000);
    EXPECT_EQ(hole->GetUserSetColumnLength(), 5000);
    EXPECT_EQ(pattern.GetScaleSettings().lengthDefault, 5000u);
    EXPECT_EQ(hole->GetPartSize(2), 5000);
    // The backward column has the same length with the opposite sign, so the needle ends level
    // with where the forward column began.
    EXPECT_EQ(hole->GetPartSize(4), -5000);
    // 0 and 6 lie outside the five parts and give 0.
    EXPECT_EQ(hole->GetPartSize(0), 0);
    EXPECT_EQ(hole->GetPartSize(6), 0);

    ASSERT_EQ(hole->SlitSizeInc(1000), 1);
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 6u);
    ASSERT_EQ(hole->SlitSizeDec(100000), 1); // below 0: the smallest entry
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 1u);
    // Here the entry found is remembered, not the size asked, unlike a request above the largest
    // entry.
    EXPECT_EQ(hole->GetUserSetColumnLength(), 1000);

    // Above the largest entry: its count, with the size asked remembered.
    ASSERT_EQ(hole->SlitSizeSet(60000, 0), 1);
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 34u);
    EXPECT_EQ(hole->GetUserSetColumnLength(), 60000);
    statuses.seen.clear();
    EXPECT_EQ(hole->SlitSizeSet(60000, 1), 0); // nothing larger
    EXPECT_TRUE(statuses.seen.empty());

    int low = 0, high = 0;
    // At the largest entry the slit can only shrink: high is reported, low is not.
    hole->SlitSizeLimit(1000, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
    pattern.Detach(&statuses);
}

TEST(ButtonHolePattern, DensityStepsRefitTheUsersSlit)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern4Part pattern(SD_TYPE_BUTTONHOLE4);
    FillButtonHole(&pattern, 3, false);
    ASSERT_EQ(pattern.SlitSizeSet(5000, 0), 1);
    StatusRecorder statuses;
    pattern.Attach(&statuses);
    // 5000 / 1250 = 4 repetitions: the count changes so that the slit the user asked for stays.
    ASSERT_EQ(pattern.DensityInc(), 1); // 1250 um steps
    EXPECT_EQ(statuses.seen.back(), 0x8080420u);
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 4u);
    EXPECT_EQ(pattern.GetSlitSize(), 5000);
    EXPECT_FALSE(pattern.lookup(kDensity1000).empty()); // other densities keep theirs
    // Ends because the step is refused at density 13, the largest one.
    while (pattern.DensityInc()) {
    }
    EXPECT_EQ(pattern.GetUserSettings().density, 13);
    int low = 0, high = 0;
    pattern.DensityLimit(low, high);
    EXPECT_EQ(high, 1);
    pattern.Detach(&statuses);
}

TEST(ButtonHolePattern, FabricSwitchesRebuildTheLookupAndKeepTheSlit)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern4Part pattern(SD_TYPE_BUTTONHOLE4);
    FillButtonHole(&pattern, 3, false);
    ASSERT_EQ(pattern.SlitSizeSet(6000, 0), 1);
    ASSERT_EQ(pattern.CreateFabric(2), 1);
    // Fabric 4 was never created, so selecting it fails; -1 selects the base settings, which are
    // there without being created.
    EXPECT_EQ(pattern.SelectFabric(4, 0), 0);
    EXPECT_EQ(pattern.SelectFabric(-1, 0), 1);
    StatusRecorder statuses;
    pattern.Attach(&statuses);
    // The 6000 um slit was set on the base settings and must come through the change of fabric.
    ASSERT_EQ(pattern.SelectFabric(2, 0), 1);
    EXPECT_EQ(statuses.seen.back(), 0xFFFFFFFFu);
    EXPECT_EQ(pattern.GetCurrentFabric(), 2);
    EXPECT_EQ(pattern.GetSlitSize(), 6000);
    EXPECT_EQ(pattern.GetCurrentFabricDataStatus() & 0x80u, 0u);
    pattern.SetSlitUpperSizeFactor(SDS_SLIT_FACTOR_WHOLE);
    // Bit 0x80 is clear while the fabric takes the factor from the base and set once it has its
    // own.
    EXPECT_EQ(pattern.GetCurrentFabricDataStatus() & 0x80u, 0x80u);
    EXPECT_EQ(pattern.GetSlitUpperSizeFactor(), SDS_SLIT_FACTOR_WHOLE);
    ASSERT_EQ(pattern.SelectFabric(-1, 0), 1);
    // The factor was set on fabric 2 alone, so the base still has 0.
    EXPECT_EQ(pattern.GetSlitUpperSizeFactor(), 0u);
    EXPECT_EQ(pattern.GetSlitSize(), 6000);
    pattern.Detach(&statuses);
}

TEST(ButtonHolePattern, FixedLengthMirroredWidthAndCopies)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern4Part pattern(SD_TYPE_BUTTONHOLE4);
    FillButtonHole(&pattern, 3, false);
    ASSERT_EQ(pattern.SlitSizeSet(7000, 0), 1);
    // Length steps, length mirroring and moving the needle start are refused with 0. LengthLimit
    // then reports both ends as reached, so low and high are 1 each.
    EXPECT_EQ(pattern.LengthInc(), 0);
    EXPECT_EQ(pattern.LengthMirror(), 0);
    EXPECT_EQ(pattern.NeedleStartPosInc(), 0);
    int low = 0, high = 0;
    pattern.LengthLimit(low, high);
    EXPECT_EQ(low + high, 2);
    EXPECT_EQ(pattern.GetControllableProperties() & 0x080A8440u, 0x080A8440u);
    StatusRecorder statuses;
    pattern.Attach(&statuses);
    ASSERT_EQ(pattern.WidthMirror(), 1);
    EXPECT_EQ(statuses.seen.back(), 0x600Cu);
    EXPECT_EQ(pattern.GetMirrorWidth(), 1);
    SD_GEOMETRIC_PROPERTIES g = pattern.GetGeometricProperties();
    // Mirroring turns the columns to the other side, so no stitch lies right of 0.
    EXPECT_LE(g.maxX, 0);
    pattern.Detach(&statuses);

    std::unique_ptr<ifcSDPattern> clone(pattern.Clone());
    ifcSDButtonHolePattern* copy = clone->GetProgrammablePatternIfc()->GetButtonHolePatternIfc();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSlitSize(), 7000);
    EXPECT_EQ(copy->GetUserSetColumnLength(), 7000);
    // Changing the copy's slit must not reach the original, which keeps its 7 repetitions.
    EXPECT_EQ(copy->SlitSizeSet(3000, 0), 1);
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 7u);
}

TEST(ButtonHolePattern, FourthPartCountSnapsTheSlit)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern4Part pattern(SD_TYPE_BUTTONHOLE4);
    FillButtonHole(&pattern, 3, false);
    pattern.SetSlitUpperSizeFactor(SDS_SLIT_FACTOR_WHOLE / 2); // the slit is 250 um off the millimetres
    ASSERT_EQ(pattern.GetSlitSize(), 3250);
    unsigned int defaultLength = pattern.GetScaleSettings().lengthDefault;
    // With only one column changed nothing is snapped yet; the default length waits until part 4
    // has its count too.
    pattern.SetNumberOfRepetitions(2, 5);
    EXPECT_EQ(pattern.GetUserSetColumnLength(), -1);
    EXPECT_EQ(pattern.GetScaleSettings().lengthDefault, defaultLength);
    pattern.SetNumberOfRepetitions(4, 5);
    // 5 repetitions plus half of the 500 um bar make 5250. Only the default length moves on to
    // 6000; the count stays 5.
    EXPECT_EQ(pattern.GetNumberOfRepetitions(4), 5u);
    EXPECT_EQ(pattern.GetScaleSettings().lengthDefault, 6000u); // 5250 snapped to the next entry
}

TEST(ButtonHolePattern, SixAndSevenPartsStepByTheNonScalableColumn)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern6Part six(SD_TYPE_BUTTONHOLE6);
    SDS_ButtonHolePattern7Part seven(SD_TYPE_BUTTONHOLE7);
    // The cast gives the list one element type; without it the two different derived pointers
    // could not share a braced list.
    for (SDS_ButtonHolePattern* pattern : {static_cast<SDS_ButtonHolePattern*>(&six), static_cast<SDS_ButtonHolePattern*>(&seven)}) {
        FillButtonHole(pattern, 3, true, false);
        // The density comes from the columns: 3 x 1000 over 3 repetitions.
        EXPECT_EQ(pattern->GetSlitSize(), 3000);
        EXPECT_EQ(pattern->GetUserSettings().density, kDensity1000);
        EXPECT_EQ(pattern->GetSettings().density, kDensity1000);
        ASSERT_EQ(pattern->SlitSizeSet(8000, 0), 1);
        EXPECT_EQ(pattern->GetNumberOfRepetitions(2), 8u);
        EXPECT_EQ(pattern->GetNumberOfRepetitions(4), 8u);
        EXPECT_EQ(pattern->GetSlitSize(), 8000);
        ASSERT_EQ(pattern->CreateFabric(1), 1);
        ASSERT_EQ(pattern->SelectFabric(1, 0), 1);
        EXPECT_EQ(pattern->GetSlitSize(), 8000);
        ASSERT_EQ(pattern->WidthMirror(), 1);
        Rect_T<int> area(0, 0, 0, 0);
        pattern->GetCoveredArea(AffineTransform(), area);
        EXPECT_LE(area.x2, 0);
        EXPECT_EQ(area.y2 - area.y1, 9000); // the slit and both closing bars
    }
}

TEST(ButtonHolePattern, WithoutANonScalableColumnSixPartsGetNoLookup)
{
    SeamioTestLibrary library;
    SDS_ButtonHolePattern6Part pattern(SD_TYPE_BUTTONHOLE6);
    FillButtonHole(&pattern, 3, false, false);
    pattern.GetSlitSize();
    EXPECT_EQ(pattern.GetUserSettings().density, 3); // nothing to derive it from
    Reports reports;
    gErrorLog = &reports;
    // Without a stitch step there is no lookup, so the request fails with one report and the
    // counts stay at 3.
    EXPECT_EQ(pattern.SlitSizeSet(5000, 1), 0);
    gErrorLog = nullptr;
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_EQ(reports.messages[0].rfind("SDS_ButtonHolePattern:", 0), 0u);
    EXPECT_TRUE(pattern.lookup(3).empty());
    EXPECT_EQ(pattern.GetNumberOfRepetitions(2), 3u);
}

TEST(ButtonHolePattern, WorkSetsInheritTheFactors)
{
    // Set 0 has no parent and ends the chain; set 3 asks it for whatever it does not hold itself.
    SDS_ButtonHolePatternWorkSet root(0u, static_cast<SDS_PatternWorkSet const*>(nullptr));
    SDS_ButtonHolePatternWorkSet fabric(3, &root);
    // Receives the number of the set the value came from; 99 belongs to neither set, so a holder
    // left unwritten would show.
    unsigned int holder = 99;
    EXPECT_EQ(fabric.GetSlitUpperSizeFactor(&holder), 0u);
    EXPECT_EQ(holder, 0u);
    root.SetSlitLowerSizeFactor(250000);
    fabric.SetSlitUpperSizeFactor(750000);
    EXPECT_EQ(fabric.GetSlitLowerSizeFactor(&holder), 250000u);
    EXPECT_EQ(holder, 0u);
    EXPECT_EQ(fabric.GetSlitUpperSizeFactor(&holder), 750000u);
    EXPECT_EQ(holder, 3u);
    // The clone takes over the 750000 held by the fabric itself, a factor the root given as its
    // parent does not have.
    std::unique_ptr<SDS_PatternWorkSet> copy(fabric.Clone(&root));
    EXPECT_EQ(dynamic_cast<SDS_ButtonHolePatternWorkSet*>(copy.get())->GetSlitUpperSizeFactor(), 750000u);
    Reports reports;
    gErrorLog = &reports;
    // A null source is reported in the log instead of being read. The cast picks the copying
    // constructor for it.
    SDS_ButtonHolePatternWorkSet none(static_cast<SDS_ButtonHolePatternWorkSet const*>(nullptr), &root);
    gErrorLog = nullptr;
    EXPECT_EQ(reports.messages.back(), "SDS_ButtonHolePatternWorkSet: src == NULL");
}
