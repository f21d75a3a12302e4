/*
 * Checks the stitch iterator that joins the stitches of all parts and repetitions into one run.
 * The fixture installs the iterator makers, fills a pattern with two short parts, and pairs a part
 * iterator with a stitch iterator on top of it. Most tests walk the run forward and compare the
 * backward walk with its reverse, or jump to a stitch and compare index, position and arrow. The
 * scaling tests read the size from a separate settings pattern, so the wanted width can change
 * while the parts stay the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Seamio/Config/SDS_IteratorSetUp.h"
#include "Seamio/StitchIterators/SDS_PartIterator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPartPattern.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
// Part A: two stitches (3, 4) and (-1, 4); part B: one stitch (2, 5); 100 um units.
const std::vector<unsigned char> kA {3, 4, 0xFF, 4};
const std::vector<unsigned char> kB {2, 5};

class PartStitchIterator : public ::testing::Test {
protected:
    // The members are built before this body runs and destroyed after the destructor's body, so
    // the iterators are installed and removed while library exists, and gErrorLog is cleared
    // before errors is gone.
    PartStitchIterator()
    {
        SDS_InstallIterators();
        gErrorLog = &errors;
    }
    ~PartStitchIterator() override
    {
        gErrorLog = nullptr;
        SDS_UninstallIterators();
    }
    // A once, B twice starting at x = start; a third part may name missing data.
    void fill(TestPartPattern& p, int start, bool missing = false)
    {
        p.AddPartStitchdata(PartStitches(kA));
        p.AddPartStitchdata(PartStitches(kB));
        SD_PART_DATA a = PartRecord(1, 1, 1);
        SD_PART_DATA b = PartRecord(2, 2, 1);
        b.startPositionX = start;
        p.AddPartdata(a);
        // The part that names stitch data 9 goes between A and B, so a walk has to step over it in
        // both directions.
        if (missing) p.AddPartdata(PartRecord(9, 1, 1));
        p.AddPartdata(b);
        p.updateProperties();
    }
    std::unique_ptr<SDS_StitchIteratorPartPattern> make(TestPartPattern& p, unsigned int mode = 0x01)
    {
        // The stitch iterator takes over the part iterator, which is why nothing here deletes it.
        // Both get the same mode and the pattern's own mutex.
        auto* parts = new SDS_PartIterator(&p, p.getM_mutex(), 0, mode);
        return std::make_unique<SDS_StitchIteratorPartPattern>(&p, parts, p.getM_mutex(), 0, mode);
    }
    SeamioTestLibrary library;
    RecordingErrorLog errors;
};
} // namespace

TEST_F(PartStitchIterator, WalksPartsAndRepetitionsWithANeedleStartStitch)
{
    TestPartPattern p;
    fill(p, 500);
    auto it = make(p);
    EXPECT_EQ(it->partCount(), 2u);
    std::vector<Stitch> forward;
    std::vector<unsigned int> indexes;
    it->First(SD_DIRECTION_FORWARD);
    while (!it->IsDone(SD_DIRECTION_FORWARD) && forward.size() < 50) {
        forward.push_back(Current(*it));
        indexes.push_back(it->GetCurrentStitchIndex());
        it->NextStitch(SD_DIRECTION_FORWARD);
    }
    // The third entry is a stitch of its own for part B's needle start. It comes once, before B's
    // first repetition, and its x is the place 500 itself, not the step of 300 from A's end at
    // 200.
    EXPECT_EQ(forward, (std::vector<Stitch> {{300, 400, 0, 0}, {-100, 400, 0, 0}, {500, 0, 0, 0}, {200, 500, 0, 0},
                           {200, 500, 0, 0}}));
    EXPECT_EQ(indexes, (std::vector<unsigned int> {1, 2, 3, 4, 5}));
    // Stepping past the end leaves the index on the last stitch.
    EXPECT_EQ(it->GetCurrentStitchIndex(), 5u);
    EXPECT_EQ(Walk(*it, SD_DIRECTION_BACKWARD), Reversed(forward));
    // The reported end: in y the summed feeds; in x where part B, placed at 500, ends
    // after its two repetitions of +200.
    SD_GEOMETRIC_PROPERTIES g = it->GetGeometricProperties();
    // Only y can be summed. Adding up x would give 300 - 100 + 500 + 200 + 200 = 1100, because the
    // needle start is a place and not a step, while the pattern ends at 900.
    int y = 0;
    for (const Stitch& s : forward)
        y += s.y;
    EXPECT_EQ(y, 400 + 400 + 0 + 500 + 500);
    EXPECT_EQ(g.endY, y);
    EXPECT_EQ(g.endX, 500 + 2 * 200);
    it->GoToStitch(4);
    // Stitch 4 is the first one of part B: 500 + 200 across, and still the 800 along that part A
    // reached.
    EXPECT_EQ(it->GetCurrentStitchPosition(), (Coordinate3D_T<int>(700, 800, 0)));
}

TEST_F(PartStitchIterator, MissingStitchDataSkipThePart)
{
    TestPartPattern p;
    fill(p, 0, true);
    auto it = make(p);
    EXPECT_EQ(it->partCount(), 2u);
    std::vector<Stitch> forward = Walk(*it, SD_DIRECTION_FORWARD, 64);
    // A gives two stitches and B one in each of its two repetitions. B starts at 0 here, so no
    // needle start stitch is added.
    EXPECT_EQ(forward.size(), 4u);
    EXPECT_EQ(Walk(*it, SD_DIRECTION_BACKWARD, 64), Reversed(forward));
    // A number past the end stops at the end, and 0 is taken as the first stitch.
    EXPECT_LE(it->GoToStitch(1000), 5u);
    EXPECT_EQ(it->GoToStitch(0u), 1u);
}

// A part being programmed repeats until the user moves on: going to a stitch ends at it
// (or at the first stitch when the pattern counts none) instead of walking for ever.
TEST_F(PartStitchIterator, GoingToAStitchWhileProgrammingEnds)
{
    for (unsigned int repetitions : {0u, 2u}) {
        SCOPED_TRACE(repetitions);
        TestPartPattern p;
        p.AddPartStitchdata(PartStitches(kA));
        p.AddPartdata(PartRecord(1, repetitions));
        p.updateProperties();
        auto it = make(p);
        ASSERT_EQ(it->SetProgrammingMode(1), 1);
        const unsigned int count = static_cast<unsigned int>(it->GetGeometricProperties().stitchCount);
        // The target is held between 1 and the stitch count: a count of 4 gives 3, a count of 2
        // gives 2, and a count of 0 gives 1.
        EXPECT_EQ(it->GoToStitch(3), std::max(1u, std::min(3u, count)));
        EXPECT_EQ(it->GoToStitch(0u), 1u);
    }
}

TEST_F(PartStitchIterator, ClonesAndCopiesStandOnTheSameStitch)
{
    TestPartPattern p;
    fill(p, 500);
    auto it = make(p);
    it->GoToStitch(4);
    std::unique_ptr<SDS_IfcStitchIterator> clone(it->Clone());
    auto other = make(p);
    // Going to another iterator takes over its place and returns the index reached.
    EXPECT_EQ(other->GoToStitch(static_cast<ifcSDStitchIterator*>(it.get())), 4u);
    EXPECT_EQ(clone->GetCurrentStitchIndex(), 4u);
    // Runs an iterator to its end and so uses up its place. The clone and the copy therefore have
    // to be made before the first call.
    auto rest = [](SDS_IfcStitchIterator& i) {
        std::vector<Stitch> out;
        while (!i.IsDone(SD_DIRECTION_FORWARD) && out.size() < 50) {
            out.push_back(Current(i));
            i.NextStitch(SD_DIRECTION_FORWARD);
        }
        return out;
    };
    std::vector<Stitch> expected = rest(*it);
    EXPECT_EQ(rest(*clone), expected);
    EXPECT_EQ(rest(*other), expected);
    // By now other stands at its end, and a null iterator must leave it there.
    EXPECT_EQ(other->GoToStitch(static_cast<ifcSDStitchIterator*>(nullptr)), other->GetCurrentStitchIndex());
}

TEST_F(PartStitchIterator, ArrowsTurnUnderAWidthMirror)
{
    struct Case {
        unsigned char byte;
        int mirrored;
    };
    // 0x0C and 0xC0 have both bits of a pair set and keep just the higher one. 0x13 has no bit of
    // either pair and stays the same.
    for (Case c : std::vector<Case> {{0x04, 0x08}, {0x08, 0x04}, {0x40, 0x80}, {0x80, 0x40}, {0x0C, 0x08}, {0xC0, 0x80},
             {0x13, 0x13}}) {
        TestPartPattern p;
        p.AddPartStitchdata(PartStitches(kA));
        SD_PART_DATA a = PartRecord(1, 1, 1);
        a.positionAndDirection = c.byte;
        p.AddPartdata(a);
        p.updateProperties();
        auto it = make(p);
        it->First(SD_DIRECTION_FORWARD);
        EXPECT_EQ(it->GetPartArrow(), c.byte);
        p.WidthMirror();
        p.notifyPropertyStatusChanged(0x4);
        // The iterator is told of change 0x4 directly, with 0x04 in its auto refresh mode, and
        // must then give the mirrored arrow without a new First.
        it->SetAutoRefreshMode(0x04);
        it->NotifyPropertyStatusChanged(0x4);
        EXPECT_EQ(it->GetPartArrow(), c.mirrored) << int(c.byte);
    }
}

TEST_F(PartStitchIterator, TheProgrammingViewAndThePatternsOwnIterator)
{
    TestPartPattern p;
    fill(p, 0);
    p.AddPartStitchdata(PartStitches(kB));
    // Unlike A and B, this part has no fixed count, so it is the one part that can be programmed.
    p.AddPartdata(PartRecord(3, 1));
    // What the part-pattern kinds hand out from CreateStitchIterator.
    std::unique_ptr<ifcSDStitchIterator> made(SDS_GetPartStitchIteratorMaker()(&p, 0xFFFFFFFFu));
    ASSERT_NE(made, nullptr);
    ifcSDProgrammableIterator* view = made->GetProgrammableIteratorIfc();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetNumberOfParts(), 3u);
    EXPECT_EQ(view->IsPartProgrammable(1), 0);
    EXPECT_EQ(view->IsPartProgrammable(3), 1);
    // A part number that does not exist is answered with 0, not treated as an error.
    EXPECT_EQ(view->IsPartProgrammable(7), 0);
    EXPECT_EQ(view->GetNumberOfRepetitions(2), 2u);
    EXPECT_EQ(view->SetProgrammingMode(1), 1);
    EXPECT_EQ(view->GetProgrammingMode(), 1);
    // Part 3 repeats without end while it is being programmed, so the limit of 20 is what stops
    // this walk. The test asks only that stitches come out.
    EXPECT_FALSE(Walk(*made, SD_DIRECTION_FORWARD, 20).empty());
}

TEST_F(PartStitchIterator, TheNeedleStartStitchIsScaledAcross)
{
    // 3/2 x 5 is 7.5, rounded away from zero.
    for (auto [start, shift] : std::vector<std::pair<int, int>> {{5, 8}, {-5, -8}, {4, 6}, {0, 0}})
        EXPECT_EQ(Fraction(3, 2) * start, shift) << start;
    for (int start : {500, -500, 300}) {
        TestPartPattern p;
        fill(p, start);
        // The stitch iterator reads its settings from a pattern one and a half times
        // as wide as the parts; the parts come from the part pattern.
        auto* parts = new SDS_PartIterator(&p, p.getM_mutex(), 0, 0x01);
        SDS_PatternProperties raw;
        parts->GetRawProperties(raw);
        SD_GEOMETRIC_PROPERTIES r = raw.GetGeometricProperties();
        FakePattern settings {RCPtr<SDC_StitchDataContainer>()};
        // Only the width differs from the raw size, so the scale is 3/2 across and 1 along.
        settings.width = static_cast<unsigned int>(r.maxX - r.minX) * 3 / 2;
        settings.length = static_cast<unsigned int>(r.maxY - r.minY);
        SDS_StitchIteratorPartPattern it(&settings, parts, settings.mutex, 0, 0x01);
        // Part A gives stitches 1 and 2, so stitch 3 is the needle start of part B.
        it.GoToStitch(3);
        ASSERT_TRUE(it.isOnNeedleStartStitch());
        // The start is scaled as a place of its own: at 3/2 a start of 500 becomes 750 and one of
        // 300 becomes 450.
        EXPECT_EQ(Current(it).x, it.getWidthScale() * start) << start;
        std::vector<Stitch> forward = Walk(it, SD_DIRECTION_FORWARD);
        // Walking back has to give the same steps as walking forward, even where scaling rounded
        // them.
        EXPECT_EQ(Walk(it, SD_DIRECTION_BACKWARD), Reversed(forward));
    }
}

TEST(ScaleCentre, KeepsTheNeedleRangeSideTheWidthAdjustNames)
{
    struct Case {
        unsigned int type;
        int minNeedle, maxNeedle;
        bool mirrored;
        int centre;
    };
    // Type 0 takes the middle, cut towards zero: (-35 + 44) / 2 gives 4 and (-45 + 44) / 2 gives
    // 0. Type 1 takes the smallest needle position and type 2 the largest, and a mirror exchanges
    // these two.
    for (Case c : std::vector<Case> {{0, -35, 44, false, 4}, {0, -45, 44, false, 0}, {1, -35, 44, false, -35},
             {1, -35, 44, true, 44}, {2, -35, 44, false, 44}, {2, -35, 44, true, -35}}) {
        SD_GEOMETRIC_PROPERTIES g;
        g.minNeedleX = c.minNeedle;
        g.maxNeedleX = c.maxNeedle;
        EXPECT_EQ(SDS_ScaleCenterOf(g, c.type, c.mirrored), c.centre) << c.type << c.mirrored;
    }
}

TEST_F(PartStitchIterator, ScaledOriginsFollowAWidthChangeAndBack)
{
    TestPartPattern p;
    fill(p, 0);
    auto* parts = new SDS_PartIterator(&p, p.getM_mutex(), 0, 0x01);
    SDS_PatternProperties raw;
    parts->GetRawProperties(raw);
    SD_GEOMETRIC_PROPERTIES r = raw.GetGeometricProperties();
    FakePattern settings {RCPtr<SDC_StitchDataContainer>()};
    // The settings start at the raw size, a scale of 1, so doubling the width below makes the
    // scale across exactly 2.
    settings.width = static_cast<unsigned int>(r.maxX - r.minX);
    settings.length = static_cast<unsigned int>(r.maxY - r.minY);
    SDS_StitchIteratorPartPattern it(&settings, parts, settings.mutex, 0, 0x01);
    it.GoToStitch(4);
    Coordinate3D_T<int> origin = it.getPartOrigin();
    settings.width *= 2;
    // Refresh is not called here: the notice alone must bring the origin of the part the iterator
    // stands in up to date.
    settings.notifyPropertyStatusChanged(0x40);
    EXPECT_EQ(it.getPartOrigin().x, 2 * origin.x);
    settings.width /= 2;
    settings.notifyPropertyStatusChanged(0x40);
    // The origin has to return to exactly its first value, so nothing of the doubled state may
    // stay behind.
    EXPECT_EQ(it.getPartOrigin().x, origin.x);
    // Balances far beyond their range only reach the clamped filters.
    settings.lengthBalance = 128;
    settings.widthBalance = -128;
    settings.notifyPropertyStatusChanged(0xC00000);
    it.Refresh();
    // The count is still two stitches from A and two from B: the balances may move stitches but
    // must not add or lose one.
    EXPECT_EQ(Walk(it, SD_DIRECTION_FORWARD).size(), 4u);
}
