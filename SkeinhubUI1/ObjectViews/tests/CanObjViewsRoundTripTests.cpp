// Object to view to object over every registered type: untouched views write back what
// they read without marking; edits store the rounded tenths and mark as each view's rule
// says; out-of-range stored values survive untouched.
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "SkeinhubUI1/ObjectViews/LineViews/LineStitchViews.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace ShapeListObjects;
using QorPlatform::AppKit::ViewController;

// Counts the marks a view's update makes.
template <class T> class DirtySpy : public T {
public:
    // Mutable because SetDirty is const and still has to count.
    mutable int marked = 0;
    // Counts only calls that set the mark, not those that clear it, and passes both on so that the
    // object's own state stays right.
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        T::SetDirty(dirty);
    }
};

// The tests share RoundTrip: it makes view and box from an object, loads the view, applies the
// edit, writes back through the box and returns how many times the write marked the object. An
// empty edit checks the untouched case.
class CanObjViewsRoundTrip : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // Makes the view of the object, lets `edit` change it, and writes it back.
    template <class O, class V> int RoundTrip(DirtySpy<O>& object, const std::function<void(V&)>& edit, bool metric = true)
    {
        CanObjViewsData* box = nullptr;
        auto view = std::dynamic_pointer_cast<V>(MakeFromCanObject(&object, metric, 260, nullptr, {}, &box));
        EXPECT_NE(view, nullptr);
        // EXPECT_NE does not end the function, so the null view is caught here. The box exists
        // even then and is freed, and -1 can never equal a count of marks, so the caller's check
        // fails too.
        if (!view) {
            FreeCanObjViewsData(box);
            return -1;
        }
        EXPECT_EQ(view->IsMetric(), metric);
        EXPECT_EQ(view->Realsize(), 260u);
        // The layout is not loaded until asked for. Edits that look at controls, such as the
        // pop-up buttons, need it loaded first.
        view->GetView(); // bound as on screen
        if (edit)
            edit(*view);
        // Cleared after the edit, so that only marks made by the write-back are counted.
        object.marked = 0;
        EXPECT_EQ(ChangeCanObject(&object, box, 0), &object);
        SetViewIsDoneWith(view);
        FreeCanObjViewsData(box);
        return object.marked;
    }
};

TEST_F(CanObjViewsRoundTrip, UntouchedViewsWriteBackWhatTheyReadWithoutMarking)
{
    DirtySpy<SNormalStitch> single;
    single.stitchLength = 35;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((RoundTrip<SNormalStitch, SingleStitchVC>(single, {})), 0);
    EXPECT_EQ(single.stitchLength, 35);

    DirtySpy<SNormalStitch> unbroken;
    // Zero stands for stitches that are not broken up. The view then shows 6.0 mm as its length,
    // but the write-back must store 0 and not 60.
    unbroken.stitchLength = 0;
    EXPECT_EQ((RoundTrip<SNormalStitch, SingleStitchVC>(unbroken, [](SingleStitchVC& v) {
                  EXPECT_FALSE(v.BreakupStitches());
                  EXPECT_FLOAT_EQ(v.StitchLength(), 6.0f);
              })),
              0);
    EXPECT_EQ(unbroken.stitchLength, 0);

    DirtySpy<SJumpStitch> jump;
    EXPECT_EQ((RoundTrip<SJumpStitch, JumpStitchVC>(jump, {})), 0);

    DirtySpy<SAlignment> alignment;
    alignment.alignmentType = SAlignment::AlignmentType::ePoint;
    EXPECT_EQ((RoundTrip<SAlignment, AlignmentStitchVC>(alignment, [](AlignmentStitchVC& v) {
                  EXPECT_EQ(v.AlignmentType(), 5);
              })),
              0);
    EXPECT_EQ(alignment.alignmentType, SAlignment::AlignmentType::ePoint);

    DirtySpy<SRunningStitch> cutwork;
    cutwork.isCutworkNeedle = true;
    cutwork.stitchLength = 15;
    cutwork.cutworkType = 1;
    cutwork.cutworkLeaveTabs = false;
    // Tenths of a millimetre like the length, so this is 12.5 mm.
    cutwork.cutworkTabDistance = 125;
    EXPECT_EQ((RoundTrip<SRunningStitch, RunningStitchVC>(cutwork, [](RunningStitchVC& v) {
                  EXPECT_FLOAT_EQ(v.StitchLengthForCutwork(), 1.5f);
                  // For a cutwork line the stored 15 tenths fill the cutwork field; the ordinary
                  // length field shows 2.0 instead and must not be what is written back.
                  EXPECT_FLOAT_EQ(v.StitchLength(), 2.0f);
                  EXPECT_EQ(v.TabIndex(), 1);
              })),
              0);
    EXPECT_EQ(cutwork.stitchLength, 15u);
    EXPECT_TRUE(cutwork.isCutworkNeedle);
    EXPECT_EQ(cutwork.cutworkType, 1);
    EXPECT_FALSE(cutwork.cutworkLeaveTabs);
    EXPECT_EQ(cutwork.cutworkTabDistance, 125);

    DirtySpy<SDoubleStitch> doubled;
    DirtySpy<STripleStitch> triple;
    EXPECT_EQ((RoundTrip<SDoubleStitch, DoubleStitchVC>(doubled, {})), 0);
    EXPECT_EQ((RoundTrip<STripleStitch, TripleStitchVC>(triple, {})), 0);
    DirtySpy<SDoubleStitchZZR> zigzag;
    // Neither 0 nor 1, though the view offers only on and off. Writing back a plain "on" would
    // lose the top bit, so an untouched field has to leave the stored number alone.
    zigzag.isLinkingStitch = 0x80000001u;
    EXPECT_EQ((RoundTrip<SDoubleStitchZZR, DoubleStitchZZRVC>(zigzag, {})), 0);
    EXPECT_EQ(zigzag.isLinkingStitch, 0x80000001u);
    EXPECT_EQ(zigzag.zigzagWidth, 6u);
}

TEST_F(CanObjViewsRoundTrip, TypedLengthsStoreTheTenthsTheUserReads)
{
    // (millimetres in the view, tenths stored): halves away from zero as the field shows
    // them, so 4.05 stores 41 although its float is 4.0499999.
    const std::pair<float, int32_t> cases[] = {{4.04f, 40}, {4.06f, 41}, {2.54f, 25}, {2.56f, 26},
                                               {4.05f, 41}, {12.25f, 123}, {0.3f, 3}, {1.0f, 10}};
    for (const auto& [mm, tenths] : cases) {
        DirtySpy<SNormalStitch> single;
        // Differs from each expected result, so each case is a real change and must mark exactly
        // once.
        single.stitchLength = 60;
        // The capture is written as mm = mm because C++17 lambdas cannot capture a structured
        // binding by name.
        const int marks = RoundTrip<SNormalStitch, SingleStitchVC>(single, [mm = mm](SingleStitchVC& v) {
            v.SetStitchLength(mm);
        });
        EXPECT_EQ(single.stitchLength, tenths) << mm;
        EXPECT_EQ(marks, 1) << mm;
    }
    DirtySpy<SDoubleStitchZZR> zigzag;
    // 0.25 and 4.25 are exact as floats, so they give true halves of 2.5 and 42.5 tenths. These
    // must become 3 and 43, where rounding to even would give 2 and 42.
    EXPECT_EQ((RoundTrip<SDoubleStitchZZR, DoubleStitchZZRVC>(zigzag, [](DoubleStitchZZRVC& v) {
                  v.SetZigzagWidth(0.25f);
                  v.SetIncludeLinkingStitch(false);
                  v.SetStitchLength(4.25f);
              })),
              3); // each changed field marks
    EXPECT_EQ(zigzag.zigzagWidth, 3u);
    EXPECT_EQ(zigzag.isLinkingStitch, 0u);
    EXPECT_EQ(zigzag.stitchLength, 43u);
}

TEST_F(CanObjViewsRoundTrip, EachViewMarksAsItsRuleSays)
{
    // Break-up switched off stores 0 and marks.
    DirtySpy<SNormalStitch> single;
    single.stitchLength = 35;
    EXPECT_EQ((RoundTrip<SNormalStitch, SingleStitchVC>(single, [](SingleStitchVC& v) { v.SetBreakupStitches(false); })), 1);
    EXPECT_EQ(single.stitchLength, 0);

    // The alignment figure is stored without marking.
    DirtySpy<SAlignment> alignment;
    EXPECT_EQ((RoundTrip<SAlignment, AlignmentStitchVC>(alignment, [](AlignmentStitchVC& v) { v.SetAlignmentType(3); })), 0);
    EXPECT_EQ(alignment.alignmentType, SAlignment::AlignmentType::eBottomLeft);

    // The running stitch marks only for its length; tab distance and method are stored.
    DirtySpy<SRunningStitch> line;
    // 12 mm is stored as 120 tenths, and the method changes as well, yet the count stays 0 because
    // the length is the same as before.
    EXPECT_EQ((RoundTrip<SRunningStitch, RunningStitchVC>(line, [](RunningStitchVC& v) {
                  v.SetDistanceBetweenSecuringPoints(12.0f);
                  v.SetCutworkNeedleMethod(1);
              })),
              0);
    EXPECT_EQ(line.cutworkTabDistance, 120);
    EXPECT_EQ(line.cutworkType, 1);
    // Switched to cutwork: the cutwork length (0.3 mm) is what is stored.
    EXPECT_EQ((RoundTrip<SRunningStitch, RunningStitchVC>(line, [](RunningStitchVC& v) { v.SetCreateCutworkNeedleLine(1); })), 1);
    EXPECT_TRUE(line.isCutworkNeedle);
    EXPECT_EQ(line.stitchLength, 3u);
    // Switched to cutwork with the same length as before: nothing to mark.
    DirtySpy<SRunningStitch> same;
    // Already equal to the 0.3 mm that the cutwork field starts with, so the switch is stored
    // while the length stays unchanged.
    same.stitchLength = 3;
    EXPECT_EQ((RoundTrip<SRunningStitch, RunningStitchVC>(same, [](RunningStitchVC& v) { v.SetCreateCutworkNeedleLine(1); })), 0);
    EXPECT_TRUE(same.isCutworkNeedle);

    DirtySpy<STripleStitch> triple;
    EXPECT_EQ((RoundTrip<STripleStitch, TripleStitchVC>(triple, [](TripleStitchVC& v) { v.SetStitchLength(3.5f); })), 1);
    EXPECT_EQ(triple.stitchLength, 35u);
}

TEST_F(CanObjViewsRoundTrip, OutOfRangeStoredValuesShowClampedAndSurviveUntouched)
{
    // Values below and above what the field can show. The clamped figure on screen must not
    // replace them.
    for (const int32_t stored : {-50, INT32_MAX, 1}) {
        DirtySpy<SNormalStitch> single;
        single.stitchLength = stored;
        EXPECT_EQ((RoundTrip<SNormalStitch, SingleStitchVC>(single, {})), 0) << stored;
        EXPECT_EQ(single.stitchLength, stored);
    }
    // Huge lengths show at the field's limit; other fields can still be edited.
    DirtySpy<SRunningStitch> line;
    line.stitchLength = 0xFFFFFFFFu;
    // Is -0.7 mm, which the view raises to 1.0. The stored -7 must still be there afterwards.
    line.cutworkTabDistance = -7;
    line.cutworkType = 7;
    EXPECT_EQ((RoundTrip<SRunningStitch, RunningStitchVC>(line, [](RunningStitchVC& v) {
                  EXPECT_FLOAT_EQ(v.StitchLength(), RunningStitchVC::kStitchLengthHiMm);
                  EXPECT_FLOAT_EQ(v.DistanceBetweenSecuringPoints(), 1.0f); // the layout's minimum
                  EXPECT_EQ(v.CutworkNeedleMethod(), 7);
                  // The view keeps the unknown method 7 as its value, while the pop-up has no item
                  // for it and so selects nothing.
                  EXPECT_EQ(v.cutworkMethodPU.lock()->IndexOfSelectedItem(), -1);
                  // The one real edit. Its write-back must change this setting alone and leave the
                  // three out-of-range values as they were.
                  v.SetIncludeSecuringPoints(false);
              })),
              0);
    EXPECT_EQ(line.stitchLength, 0xFFFFFFFFu);
    EXPECT_EQ(line.cutworkTabDistance, -7);
    EXPECT_EQ(line.cutworkType, 7);
    EXPECT_FALSE(line.cutworkLeaveTabs);

    DirtySpy<SAlignment> alignment;
    // Matches no item of the pop-up, so nothing is selected, and the number has to come back
    // unchanged.
    alignment.alignmentType = SAlignment::AlignmentType(200);
    EXPECT_EQ((RoundTrip<SAlignment, AlignmentStitchVC>(alignment, [](AlignmentStitchVC& v) {
                  EXPECT_EQ(v.alignmentTypePU.lock()->IndexOfSelectedItem(), -1);
              })),
              0);
    EXPECT_EQ(uint8_t(alignment.alignmentType), 200);
}

} // namespace
