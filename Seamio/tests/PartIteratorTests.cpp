/*
 * Checks the iterator that steps through a pattern's parts and their repetitions, and the single
 * part that acts as a pattern of its own. The fixture's fill gives a test pattern one stitch run
 * per part, and walk turns a First, IsDone and Next loop into a list of part and repetition
 * numbers to compare with the expected order. Other tests step by hand to read needle starts, to
 * count repetitions while programming, and to see what is left after a refresh, a clone or a
 * change of scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Seamio/StitchIterators/SDS_PartIterator.h"
#include "Seamio/StitchIterators/SDS_Part.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "IteratorTestSupport.h"
#include "PatternTestSupport.h"
#include "SeamioTestLibrary.h"

namespace {
// Three stitches of 10 across and 20 along: 10 wide, 60 long in 100 um units.
const std::vector<unsigned char> kPartStitches {10, 20, 0xF6, 20, 10, 20};

class PartIteratorTest : public ::testing::Test {
protected:
    void SetUp() override { gErrorLog = &errors; }
    // The log pointer is global and errors lives only as long as the fixture, so it is cleared
    // before errors is destroyed.
    void TearDown() override { gErrorLog = nullptr; }
    // Parts with the given stored counts, each over its own stitch data.
    void fill(TestPartPattern& p, std::vector<SD_PART_DATA> parts)
    {
        // The stitch data number and the start are overwritten here, whatever the caller put in
        // the record. Part 2 reads stitch data 2 and starts at 200, so a test can tell from
        // startPositionX which part it got.
        for (std::size_t i = 0; i < parts.size(); ++i) {
            p.AddPartStitchdata(PartStitches(kPartStitches));
            parts[i].stitchDataNumber = static_cast<unsigned int>(i + 1);
            parts[i].startPositionX = static_cast<int>(100 * (i + 1));
            p.AddPartdata(parts[i]);
        }
    }
    static std::vector<std::pair<int, unsigned int>> walk(SDS_PartIterator& it, SD_DIRECTION d)
    {
        std::vector<std::pair<int, unsigned int>> runs;
        it.First(d);
        // The limit of 100 turns a walk that does not end into a wrong result instead of a hung
        // test. The expected lists are far shorter, so it cannot cut a right answer short.
        while (!it.IsDone(d) && runs.size() < 100) {
            runs.emplace_back(static_cast<int>(it.GetPartNr()), it.getRepetitionInPart());
            it.Next(d);
        }
        return runs;
    }
    SeamioTestLibrary library;
    RecordingErrorLog errors;
};

// Keeps the change codes in order of arrival, so a test can check both which notices came and how
// often.
class Watcher : public ifcSDPatternObserver {
public:
    void NotifyDelete() override { ++deletes; }
    void NotifyPropertyStatusChanged(unsigned int s) override { seen.push_back(s); }
    int deletes = 0;
    std::vector<unsigned int> seen;
};
} // namespace

TEST_F(PartIteratorTest, APartAnswersAsAPatternOfItsOwn)
{
    SD_PART_DATA record = PartRecord(1, 1);
    RCPtr<SDC_StitchDataContainer> data = MakeContainer(SD_STITCH_DATA_SDC001, kPartStitches);
    auto part = std::make_unique<SDS_Part>(3, record, data, 0);
    EXPECT_EQ(part->getPartNumber(), 3u);
    EXPECT_EQ(part->GetWidth(), 1000u);
    EXPECT_EQ(part->GetLength(), 6000u);
    EXPECT_EQ(part->GetLengthBalance() + part->GetWidthBalance() + part->GetMirrorLength() + part->GetMirrorWidth(), 0);
    EXPECT_EQ(part->GetWidthBaseline(), 0u);
    EXPECT_EQ(part->GetMachineSettingsAwareness(), 1);
    EXPECT_EQ(part->GetPatternCreateIfc(), nullptr);
    // The part's stitch iterator stands in its observer list, linked to it.
    ASSERT_NE(part->GetStitchIterator(), nullptr);
    EXPECT_EQ(part->observerCount(), 1u);
    Watcher w;
    part->AttachInternalObserver(&w);
    // Attaching the same watcher again gives a second registration, so each change below appears
    // twice in seen.
    part->AttachInternalObserver(&w);
    part->SetScaleWidth(Fraction(2, 1));
    EXPECT_EQ(part->GetWidth(), 2000u);
    EXPECT_EQ(w.seen, (std::vector<unsigned int> {0x440, 0x440}));
    // The same scale again, and the same needle start, tell nothing.
    part->SetScaleWidth(Fraction(2, 1));
    part->SetNeedleStartPos(0);
    EXPECT_EQ(w.seen.size(), 2u);
    // A new needle start is told as 0x6008 and a new length scale as 0x420, once for each
    // registration.
    part->SetNeedleStartPos(250);
    part->SetScaleLength(Fraction(1, 2));
    EXPECT_EQ(w.seen, (std::vector<unsigned int> {0x440, 0x440, 0x6008, 0x6008, 0x420, 0x420}));
    // The stitch iterator followed the width.
    SDS_IfcStitchIterator* it = part->GetStitchIterator();
    it->Refresh();
    EXPECT_EQ(it->GetGeometricProperties().maxX - it->GetGeometricProperties().minX, 2000);
    part->DetachInternalObserver(&w);
    // Detaching took away one registration only. The stitch iterator and the watcher's other
    // registration remain, so destroying the part tells the watcher once.
    EXPECT_EQ(part->observerCount(), 2u);
    part.reset();
    EXPECT_EQ(w.deletes, 1);

    SD_PART_DATA locked = PartRecord(1, 1);
    // With both scales disabled in the record, a scale of 3 is dropped: the width stays 1000 and
    // no notice is sent.
    locked.scaleXDisabled = 1;
    locked.scaleYDisabled = 1;
    SDS_Part fixed(1, locked, data, 1);
    Watcher v;
    fixed.AttachInternalObserver(&v);
    fixed.SetScaleWidth(Fraction(3, 1));
    fixed.SetScaleLength(Fraction(3, 1));
    EXPECT_EQ(fixed.GetWidth(), 1000u);
    EXPECT_TRUE(v.seen.empty());
    // v is destroyed before fixed, and a part tells its observers when it goes, so v has to be
    // detached first.
    fixed.DetachInternalObserver(&v);
}

TEST_F(PartIteratorTest, PartsAndRepetitionsInBothDirections)
{
    TestPartPattern p;
    fill(p, {PartRecord(0, 2, 1), PartRecord(0, 1, 1), PartRecord(0, 3, 1)});
    SDS_PartIterator it(&p, p.getM_mutex(), 0, 0);
    EXPECT_EQ(it.GetNumberOfParts(), 3u);
    using Runs = std::vector<std::pair<int, unsigned int>>;
    EXPECT_EQ(walk(it, SD_DIRECTION_FORWARD), (Runs {{1, 1}, {1, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(it.IsDone(SD_DIRECTION_FORWARD), 1);
    // Walking backward turns the order of the parts but not the repetition counter, which still
    // runs upward: part 3 gives 1, 2, 3 in both directions.
    EXPECT_EQ(walk(it, SD_DIRECTION_BACKWARD), (Runs {{3, 1}, {3, 2}, {3, 3}, {2, 1}, {1, 1}, {1, 2}}));
    // A part counted 0 still gives one position.
    TestPartPattern q;
    fill(q, {PartRecord(0, 0, 1), PartRecord(0, 2, 1)});
    SDS_PartIterator zero(&q, q.getM_mutex(), 0, 0);
    EXPECT_EQ(walk(zero, SD_DIRECTION_FORWARD), (Runs {{1, 1}, {2, 1}, {2, 2}}));
    // A count from a file beyond what a counter holds still ends the walk.
    TestPartPattern r;
    fill(r, {PartRecord(0, 0xFFFFFFFFu, 1)});
    SDS_PartIterator huge(&r, r.getM_mutex(), 0, 0);
    // A size below 100 shows that the walk ended by itself and was not cut off by the limit in
    // walk.
    EXPECT_LT(walk(huge, SD_DIRECTION_FORWARD).size(), 100u);
}

TEST_F(PartIteratorTest, NeedleStartsAtEachPartsFirstRepetition)
{
    TestPartPattern p;
    fill(p, {PartRecord(0, 2, 1), PartRecord(0, 1, 1)});
    SDS_PartIterator it(&p, p.getM_mutex(), 0, 0);
    it.First(SD_DIRECTION_FORWARD);
    EXPECT_TRUE(it.IsFirst(SD_DIRECTION_FORWARD));
    // The start position belongs to the first repetition only: part 1 answers 100, its second
    // repetition 0, and part 2 then answers its own 200.
    EXPECT_EQ(it.GetNeedleStartPosition(SD_DIRECTION_FORWARD), 100);
    it.Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it.GetNeedleStartPosition(SD_DIRECTION_FORWARD), 0);
    it.Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it.GetNeedleStartPosition(SD_DIRECTION_FORWARD), 200);
    EXPECT_EQ(it.GetNumberOfRepetitions(1), 2u);
    EXPECT_EQ(it.GetNumberOfRepetitions(9), 0u);
    SD_PART_DATA d;
    EXPECT_EQ(it.GetPartData(SDS_PartIterator::kCurrentPart, d), 1);
    EXPECT_EQ(d.startPositionX, 200);
    // Part numbers run from 1, so with two parts both 0 and 3 are refused. The current part is
    // asked for with kCurrentPart, not with 0.
    EXPECT_EQ(it.GetPartData(0, d), 0);
    EXPECT_EQ(it.GetPartData(3, d), 0);
    RCPtr<SDC_StitchDataContainer> c;
    EXPECT_EQ(it.GetStitchData(2, c), 1);
    EXPECT_NE(c.get(), nullptr);
    // GoTo with nothing changes nothing; with another it takes its place.
    it.GoTo(nullptr);
    EXPECT_EQ(it.GetPartNr(), 2u);
    SDS_PartIterator other(&p, p.getM_mutex(), 0, 0);
    other.First(SD_DIRECTION_FORWARD);
    other.GoTo(&it);
    EXPECT_EQ(other.GetPartNr(), 2u);
}

TEST_F(PartIteratorTest, ProgrammingDecidesHowOftenAPartRepeats)
{
    TestPartPattern p;
    // The third argument marks a fixed count. Only the middle record leaves it out, so only part 2
    // can be programmed.
    fill(p, {PartRecord(0, 1, 1), PartRecord(0, 1), PartRecord(0, 1, 1)});
    SDS_PartIterator it(&p, p.getM_mutex(), 0, 0);
    it.SetProgramming(1);
    it.First(SD_DIRECTION_FORWARD);
    it.Next(SD_DIRECTION_FORWARD);
    ASSERT_EQ(it.GetPartNr(), 2u);
    // While programming, Next stays in part 2 although its stored count is 1. Three steps take the
    // repetition from 1 to 4, and the part's count grows with it.
    for (int i = 0; i < 3; ++i) it.Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it.GetPartNr(), 2u);
    EXPECT_EQ(it.getRepetitionInPart(), 4u);
    // Here 0 names the current part, unlike in GetPartData.
    EXPECT_EQ(it.GetNumberOfRepetitions(0), 4u);
    // After this call the next step reaches part 3, and part 2 keeps the 4 repetitions it was
    // given.
    it.StepToNextPart(SD_DIRECTION_FORWARD);
    it.Next(SD_DIRECTION_FORWARD);
    EXPECT_EQ(it.GetPartNr(), 3u);
    EXPECT_EQ(it.GetNumberOfRepetitions(2), 4u);
    // A part with a fixed count is not programmable.
    it.SetNumberOfRepetitions(1, 7);
    EXPECT_EQ(it.GetNumberOfRepetitions(1), 1u);
    it.SetProgramming(0);
    using Runs = std::vector<std::pair<int, unsigned int>>;
    // The count learned while programming outlasts it: part 2 now gives four positions and then
    // lets the walk go on.
    EXPECT_EQ(walk(it, SD_DIRECTION_FORWARD), (Runs {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1}}));
}

TEST_F(PartIteratorTest, ADynamicIteratorRereadsItsPatternAtRefresh)
{
    TestPartPattern p;
    fill(p, {PartRecord(0, 2, 1), PartRecord(0, 1, 1)});
    SDS_PartIterator dynamic(&p, p.getM_mutex(), 0, 0x01);
    SDS_PartIterator fixed(&p, p.getM_mutex(), 0, 0x00);
    const SD_PART_DATA* first = dynamic.getPartDataList().front();
    p.SetNumberOfRepetitions(1, 5);
    dynamic.Refresh();
    fixed.Refresh();
    // Refreshed in place: the same record copy with the new count.
    EXPECT_EQ(dynamic.getPartDataList().front(), first);
    EXPECT_EQ(dynamic.GetNumberOfRepetitions(1), p.GetNumberOfRepetitions(1));
    EXPECT_EQ(fixed.GetNumberOfRepetitions(1), 2u);
    std::unique_ptr<SDS_IfcPartIterator> copy(fixed.Clone());
    // The iterator made with 0x00 yields a clone without parts, while the one made with 0x01
    // yields a clone with both.
    EXPECT_EQ(copy->GetNumberOfParts(), 0u);
    std::unique_ptr<SDS_IfcPartIterator> live(dynamic.Clone());
    EXPECT_EQ(live->GetNumberOfParts(), 2u);
    SDS_PatternProperties raw;
    dynamic.GetRawProperties(raw);
    EXPECT_GT(raw.GetGeometricProperties().endY, 0);
}

TEST_F(PartIteratorTest, CalculatedPropertiesKeepTheNeedleRangeInPlace)
{
    TestPartPattern p;
    fill(p, {PartRecord(0, 1, 1)});
    for (unsigned int adjust : {0u, 1u, 2u}) {
        SDS_PartIterator it(&p, p.getM_mutex(), adjust, 0);
        SDS_PatternProperties raw, scaled;
        it.GetRawProperties(raw);
        it.CalculateProperties(&scaled, 0, Fraction(2, 1), Fraction(1, 1), 0);
        SD_GEOMETRIC_PROPERTIES r = raw.GetGeometricProperties(), s = scaled.GetGeometricProperties();
        // Scaling may move the start position, so the needle range is compared after adding that
        // shift. The value kept is how far the held point moved when the width doubled: the
        // smallest needle position for adjust 1, the largest for 2 and the middle for 0.
        int shift = s.startPosition - r.startPosition;
        int kept = adjust == 1 ? s.minNeedleX + shift - r.minNeedleX
            : adjust == 2      ? s.maxNeedleX + shift - r.maxNeedleX
                               : (s.minNeedleX + s.maxNeedleX) / 2 + shift - (r.minNeedleX + r.maxNeedleX) / 2;
        EXPECT_EQ(kept, 0) << adjust;
    }
    // A null pattern leaves an iterator without parts. The failure shows in the log, where it has
    // to be the latest line.
    SDS_PartIterator none(nullptr, RCPtr<SharedMutex>(), 0, 0);
    EXPECT_EQ(none.GetNumberOfParts(), 0u);
    EXPECT_NE(errors.lines.back().find("pattern == NULL"), std::string::npos);
}
