/*
 * Checks bartack and darning patterns assembled from stitch parts with repetition counts. The
 * tests add stitch data first, then parts that refer to it by number, and read the combined
 * geometry before changing settings. A density step rescales the repetitions so that the sewn
 * length holds, while parts marked as not repeatable or without feed keep their counts. An
 * attached recorder shows which changes notify observers and with what status bits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "SeamioTestLibrary.h"
#include "PatternTestSupport.h"

namespace {
// The data number counts from 1 in the order the stitch data was added; the tests use 1 for the
// first block and 2 for the second.
SD_PART_DATA Part(unsigned int data, unsigned int repetitions)
{
    SD_PART_DATA p;
    p.stitchDataNumber = data;
    p.numberOfRepetitions = repetitions;
    return p;
}
} // namespace

TEST(GeneratedPattern, FactoriesMakeBartackAndDarning)
{
    SeamioTestLibrary library;
    SDS_BartackPatternFactory bartacks;
    SDS_DarningPatternFactory darnings;
    // Constructing the factory is enough to make it the registered instance; no separate call is
    // needed.
    ASSERT_EQ(ifcSDBartackPatternFactory::Instance(), &bartacks);
    ASSERT_EQ(ifcSDDarningPatternFactory::Instance(), &darnings);
    std::unique_ptr<ifcSDPartPatternCreate> bartack(bartacks.Create());
    std::unique_ptr<ifcSDPartPatternCreate> darning(darnings.Create());
    EXPECT_EQ(bartack->GetStaticParameters().sdType, SD_TYPE_BARTACK);
    EXPECT_EQ(darning->GetStaticParameters().sdType, SD_TYPE_DARNING);
    EXPECT_EQ(bartack->GetBrand(), SL_PRODUCT_BRAND_MOLNE);
    EXPECT_EQ(bartack->GetPartPatternCreateIfc(), bartack.get());
    EXPECT_EQ(bartack->GetProgrammablePatternIfc()->Get4DirPatternIfc(), nullptr);
}

TEST(GeneratedPattern, DensityFromThePartsAndRepetitionsThatKeepTheLength)
{
    SeamioTestLibrary library;
    SDS_PartPatternGen pattern(SD_TYPE_DARNING);
    ifcSDPartPatternCreate* p = &pattern;
    p->AddPartStitchdata(PartStitches({0x00, 0x0A})); // one repetition advances 1000 um
    p->AddPartStitchdata(PartStitches({0x05, 0x00}));
    p->AddPartdata(Part(1, 10));
    SD_PART_DATA fixed = Part(2, 3);
    // Excludes this part from the density rescaling, so its 3 repetitions must survive the step
    // below.
    fixed.notRepeatable = 1;
    p->AddPartdata(fixed);
    SD_GEOMETRIC_PROPERTIES g = p->GetGeometricProperties();
    EXPECT_EQ(p->GetUserSettings().density, 5); // 1000 um is step 5
    EXPECT_EQ(p->GetSettings().density, 5);
    EXPECT_EQ(p->GetUserSettings().length, static_cast<unsigned int>(g.maxY - g.minY));
    // Masks out a single bit, so other controllable properties may come and go without failing
    // this test.
    EXPECT_EQ(p->GetControllableProperties() & 0x80000u, 0x80000u);
    StatusRecorder statuses;
    p->Attach(&statuses);
    // One step up moves the advance from 1000 to 1250 um.
    ASSERT_EQ(p->DensityInc(), 1);
    SD_PART_DATA after;
    pattern.GetPartData(1, after);
    EXPECT_EQ(after.numberOfRepetitions, 8u); // 10 x 1000 / 1250
    pattern.GetPartData(2, after);
    EXPECT_EQ(after.numberOfRepetitions, 3u);
    EXPECT_EQ(statuses.seen.back(), 0x8080420u);
    g = p->GetGeometricProperties();
    // 8 repetitions x 1250 um give the same 10000 um as 10 x 1000 um before; the second part feeds
    // nothing and adds no length.
    EXPECT_EQ(g.maxY - g.minY, 10000);
    p->Detach(&statuses);
}

TEST(GeneratedPattern, SettingsThatChangeAndSettingsThatStay)
{
    SeamioTestLibrary library;
    SDS_PartPatternGen pattern(SD_TYPE_BARTACK);
    ifcSDPartPatternCreate* p = &pattern;
    p->AddPartStitchdata(PartStitches({0x0A, 0x02, 0xF6, 0x02}));
    p->AddPartdata(Part(1, 5));
    // Read before the recorder is attached, so nothing raised by this call can enter the recorded
    // list.
    p->GetGeometricProperties();
    StatusRecorder statuses;
    p->Attach(&statuses);
    SD_SETTING s = p->GetUserSettings();
    s.width = 1000;
    p->SetUserSettings(s);
    EXPECT_EQ(p->WidthInc(), 1);
    // One entry for both calls above: setting the width and stepping it must not add up to two
    // notifications.
    EXPECT_EQ(statuses.seen, (std::vector<unsigned int> {0x440}));
    // The three calls from here return 0, which is how a bartack refuses an edit.
    EXPECT_EQ(p->LengthMirror(), 0);
    EXPECT_EQ(p->LengthScale(2.0f), 0);
    EXPECT_EQ(p->WidthScale(2.0f), 0);
    int low, high;
    p->NeedleStartPosLimit(low, high);
    EXPECT_EQ(low + high, 2);
    EXPECT_EQ(p->SelectFabric(-1, 0), 1);
    // Still one entry: neither the refused edits nor the accepted fabric selection told the
    // observers anything.
    EXPECT_EQ(statuses.seen.size(), 1u);
    // Unlike the length mirror, this edit is accepted and notifies, so the list grows again.
    EXPECT_EQ(p->WidthMirror(), 1);
    EXPECT_EQ(statuses.seen.back(), 0x600Cu);
    p->Detach(&statuses);
    // Clone() hands over a new object, which the caller has to delete.
    std::unique_ptr<ifcSDPattern> clone(p->Clone());
    EXPECT_EQ(clone->GetStaticParameters().sdType, SD_TYPE_BARTACK);
}

TEST(GeneratedPattern, PartsWithoutAdvanceKeepTheirCounts)
{
    SeamioTestLibrary library;
    SDS_PartPatternGen pattern(SD_TYPE_DARNING);
    ifcSDPartPatternCreate* p = &pattern;
    p->AddPartStitchdata(PartStitches({0x05, 0x00})); // no feed: the reference advance is 0
    p->AddPartdata(Part(1, 4));
    SD_SETTING s = p->GetUserSettings();
    // Gives the density a known step to count up from.
    s.density = 5;
    p->SetUserSettings(s);
    p->GetGeometricProperties();
    // The step itself is accepted; only the rescaling has nothing to work with, since a zero
    // advance yields no ratio between old and new.
    EXPECT_EQ(p->DensityInc(), 1);
    SD_PART_DATA after;
    pattern.GetPartData(1, after);
    EXPECT_EQ(after.numberOfRepetitions, 4u);
}
