/*
 * Tests a pattern whose parts are alternative directions, of which one is selected at a time and
 * alone determines the reported width and length. The first test follows the selection through the
 * factory, observers, cloning and a fabric change. The second shows that the geometry is fixed
 * while thread tension, presser foot pressure and repetitions can be adjusted. Parts are counted
 * from 1, and the recorded statuses show which calls really changed something.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDS_4DirPattern.h"
#include "SeamioTestLibrary.h"
#include "PatternTestSupport.h"

namespace {
// Gives access to the width and length of the implementation; the result is null if the object is
// of another class.
SDS_4DirPattern* Impl(ifcSDPartPatternCreate* p) { return dynamic_cast<SDS_4DirPattern*>(p); }

// Three directions: forward 1 mm, back 2 mm, left 3 mm wide.
void Fill(ifcSDPartPatternCreate* p)
{
    // The bytes are signed x and y steps of 0.1 mm: 0x0A is 10, 0xEC is -20 and 0xE2 is -30. Each
    // part has its own size, so a measured length or width tells which part is selected.
    p->AddPartStitchdata(PartStitches({0x00, 0x0A}));
    p->AddPartStitchdata(PartStitches({0x00, 0xEC}));
    p->AddPartStitchdata(PartStitches({0xE2, 0x00}));
    for (unsigned int i = 1; i <= 3; ++i) {
        SD_PART_DATA part;
        // Stitch data is numbered from 1 in the order it was added, so part i uses the i-th block
        // above.
        part.stitchDataNumber = i;
        part.numberOfRepetitions = 1;
        p->AddPartdata(part);
    }
}
} // namespace

TEST(FourDirPattern, MadeByItsFactorySelectsAndReportsOnePart)
{
    SeamioTestLibrary library;
    SDS_4DirPatternFactory factory;
    ASSERT_EQ(ifcSD4DirPatternFactory::Instance(), &factory);
    std::unique_ptr<ifcSDPartPatternCreate> created(factory.Create());
    EXPECT_EQ(created->GetBrand(), SL_PRODUCT_BRAND_MOLNE);
    EXPECT_EQ(created->GetStaticParameters().sdType, SD_TYPE_4DIR);
    ifcSD4DirPattern* four = created->GetProgrammablePatternIfc()->Get4DirPatternIfc();
    ASSERT_NE(four, nullptr);
    // An empty pattern already reports part 1 as selected, yet selecting it fails until the part
    // exists.
    EXPECT_EQ(four->GetSelectedPart(), 1u);
    EXPECT_EQ(four->SelectPart(1), 0); // no parts yet
    Fill(created.get());
    StatusRecorder statuses;
    created->Attach(&statuses);
    EXPECT_EQ(static_cast<int>(Impl(created.get())->GetLength()), 1000);
    EXPECT_EQ(four->SelectPart(3), 1);
    // Selecting the current part again succeeds but sends no status, and the invalid part 4 sends
    // none either. That leaves one entry for three calls.
    EXPECT_EQ(four->SelectPart(3), 1);
    EXPECT_EQ(four->SelectPart(4), 0);
    EXPECT_EQ(statuses.seen, (std::vector<unsigned int> {0x8000400}));
    // Part 3 moves sideways, so it has a width of 3000 and no length.
    EXPECT_EQ(static_cast<int>(Impl(created.get())->GetWidth()), 3000);
    EXPECT_EQ(static_cast<int>(Impl(created.get())->GetLength()), 0);
    four->SelectPart(2);
    // Part 2 runs backwards by 20 steps; its length is still reported as positive.
    EXPECT_EQ(static_cast<int>(Impl(created.get())->GetLength()), 2000);
    // A clone keeps the selected part.
    std::unique_ptr<ifcSDPattern> clone(created->Clone());
    EXPECT_EQ(clone->GetProgrammablePatternIfc()->Get4DirPatternIfc()->GetSelectedPart(), 2u);
    EXPECT_NE(clone->GetNodeId(), created->GetNodeId());
    // Another fabric falls back to the first part.
    EXPECT_EQ(created->CreateFabric(3), 1);
    // Part 2 was selected before this, so the return to part 1 below is an effect of the fabric
    // change.
    EXPECT_EQ(created->SelectFabric(3, 1), 1);
    EXPECT_EQ(four->GetSelectedPart(), 1u);
    EXPECT_EQ(static_cast<int>(Impl(created.get())->GetLength()), 1000);
    EXPECT_EQ(created->GetCurrentFabric(), 3);
    EXPECT_EQ(created->SelectFabric(5, 0), 0);
    // The failed selection of fabric 5 adds no status of its own: the last one is still that of
    // the change to fabric 3.
    EXPECT_EQ(statuses.seen.back(), 0xFFFFFFFFu);
    created->Detach(&statuses);
    // Without the iterators' makers no iterator comes back.
    EXPECT_EQ(created->CreateSewingIterator(), nullptr);
}

TEST(FourDirPattern, FixedGeometryAndAdjustableSettings)
{
    SeamioTestLibrary library;
    SDS_4DirPattern pattern;
    ifcSDPartPatternCreate* p = &pattern;
    Fill(p);
    int low = 0, high = 0;
    p->LengthLimit(low, high);
    EXPECT_EQ(low + high, 2);
    p->WidthLimit(low, high);
    EXPECT_EQ(low + high, 2);
    p->DensityLimit(low, high);
    EXPECT_EQ(low + high, 2);
    p->NeedleStartPosLimit(low, high);
    EXPECT_EQ(low + high, 2);
    unsigned int width = p->GetUserSettings().width;
    // A refused change returns 0 and must leave the setting as it was, which is why the width was
    // saved first.
    EXPECT_EQ(p->WidthInc(), 0);
    EXPECT_EQ(p->GetUserSettings().width, width);
    EXPECT_EQ(p->LengthMirror(), 0);
    StatusRecorder statuses;
    p->Attach(&statuses);
    EXPECT_EQ(p->ThreadTensionInc(), 1);
    EXPECT_EQ(p->PresserFootPressureDec(), 1);
    EXPECT_EQ(p->ThreadPortionSet(27), 0);
    p->SetMaxNumberOfRepetitions(3);
    // Four calls leave three statuses, in call order; the refused thread portion is not reported.
    EXPECT_EQ(statuses.seen, (std::vector<unsigned int> {0x20000, 0x8000, 0x10000}));
    // Neither balance applies to these parts.
    EXPECT_EQ(p->GetControllableProperties(), 0x28400u);
    p->LengthBalanceLimit(low, high);
    EXPECT_EQ(low + high, 2);
    p->Detach(&statuses);
}
