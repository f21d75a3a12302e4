// The curved crosshatch fill view: radii in percent and unedited ones back as read, the
// stitch-type maps with the double zigzag kept, the motif run flag inverted, the two
// stitch-length keys following each other, emptied radii, and the motif picker.
#include "SkeinhubUI1/ObjectViews/FillViews/CurvedCrosshatchFillVC.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/ObjectViews/tests/MotifPickerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using QorSoftware::CanObjViews::CurveRadiusPercent;
using ShapeListObjects::ECurvedCrosshatchFillType;
using ShapeListObjects::SCurvedCrosshatchFill;

// Counts the calls that mark the fill as changed, and passes every call on to the base class.
class FillSpy : public SCurvedCrosshatchFill {
public:
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        SCurvedCrosshatchFill::SetDirty(dirty);
    }
};

// Builds on the motif picker's fixture, because one of the tests opens the picker from the view.
// The box belongs to this class and is freed before each new view and at the end.
class CurvedView : public MotifPickerFixture::Sheet {
protected:
    // Opens the fill through the registry and keeps the box for ChangeCanObject. Null comes back
    // when the registry makes another kind of view.
    std::shared_ptr<CurvedCrosshatchFillVC> Make(const SCurvedCrosshatchFill& fill)
    {
        FreeCanObjViewsData(box);
        box = nullptr;
        return std::dynamic_pointer_cast<CurvedCrosshatchFillVC>(MakeFromCanObject(&fill, true, 100, nullptr, {}, &box));
    }
    ~CurvedView() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

TEST(CurvedCrosshatchRadius, InWholePercent)
{
    // Halves round away from zero: 0.125 is 12.5 percent and becomes 13, and -0.125 becomes -13. A
    // huge radius is held at 1000000, so the conversion to an integer cannot overflow, and a
    // radius that is no number counts as 50.
    const struct {
        float radius;
        int32_t percent;
    } cases[] = {{0.5f, 50}, {0.125f, 13}, {-0.125f, -13}, {-1, -100}, {1e9f, 1000000}, {std::nanf(""), 50}};
    for (const auto& c : cases)
        EXPECT_EQ(CurveRadiusPercent(c.radius), c.percent) << c.radius;
}

TEST_F(CurvedView, AnglesRadiiAndStitchTypesGoBothWaysUnmarked)
{
    // Each row gives the type in the fill, the value the view shows for it, what the user picks if
    // anything, and the type written back. The double zigzag and the unknown type 9 are both shown
    // as 0, yet neither may turn into Running unless a type is picked.
    const struct {
        ECurvedCrosshatchFillType stored;
        int32_t shown;
        int32_t picked; // -1: none
        ECurvedCrosshatchFillType back;
    } types[] = {
        {ECurvedCrosshatchFillType::Running, 0, -1, ECurvedCrosshatchFillType::Running},
        {ECurvedCrosshatchFillType::Double, 1, -1, ECurvedCrosshatchFillType::Double},
        {ECurvedCrosshatchFillType::Triple, 2, -1, ECurvedCrosshatchFillType::Triple},
        {ECurvedCrosshatchFillType::Motif, 3, -1, ECurvedCrosshatchFillType::Motif},
        // The double zigzag has no view value: kept unless the user picks a type.
        {ECurvedCrosshatchFillType::DoubleZigzag, 0, -1, ECurvedCrosshatchFillType::DoubleZigzag},
        {ECurvedCrosshatchFillType::DoubleZigzag, 0, 3, ECurvedCrosshatchFillType::Motif},
        {ECurvedCrosshatchFillType(9), 0, -1, ECurvedCrosshatchFillType(9)},
    };
    for (const auto& c : types) {
        SCOPED_TRACE(int(c.stored));
        FillSpy fill;
        fill.SetStitchType(c.stored);
        fill.SetAngle1(60);
        fill.SetAngle2(150);
        // Shown as 13 percent but expected back as 0.125. Writing the shown value would store
        // 0.13, so an untouched radius has to go back as it was read.
        fill.SetCurveRadius1(0.125f);
        // Shown as 50 percent, but it must not become 0.5 in the fill by merely being opened.
        fill.SetCurveRadius2(std::nanf(""));
        fill.SetCurveRadius3(0.5f);
        auto view = Make(fill);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->stitchType(), c.shown);
        EXPECT_EQ(view->isMotifLine(), c.shown == 3);
        // The view shows 180 minus the stored angle, so 60 appears as 120 and goes back as 60.
        EXPECT_EQ(view->angle1(), 120);
        EXPECT_EQ(view->style(), 3);
        EXPECT_EQ(view->curveRad(1), 13);
        EXPECT_EQ(view->curveRad(2), 50);
        // For -1 the setter is not called at all. Calling it with the shown 0 would count as the
        // user picking Running.
        if (c.picked >= 0)
            view->setStitchType(c.picked);
        // The only radius edited here, so it alone is converted: 25 percent is stored as 0.25.
        view->setCurveRad(3, 25);
        ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        EXPECT_EQ(fill.GetStitchType(), c.back);
        EXPECT_EQ(fill.GetAngle1(), 60);
        EXPECT_EQ(fill.GetAngle2(), 150);
        EXPECT_FLOAT_EQ(fill.GetCurveRadius1(), 0.125f); // unedited: as read
        // A value that is no number equals nothing, not even itself, so it needs isnan and not a
        // comparison.
        EXPECT_TRUE(std::isnan(fill.GetCurveRadius2()));
        EXPECT_FLOAT_EQ(fill.GetCurveRadius3(), 0.25f);
        EXPECT_EQ(fill.marked, 0);
    }
}

TEST_F(CurvedView, TheMotifRunFlagLengthsAndEmptiedRadii)
{
    FillSpy fill;
    fill.isSingleRun = true;
    fill.SetInnerStitchLength(25);
    fill.SetSpacing(40);
    fill.motifWidth = 80;
    auto view = Make(fill);
    ASSERT_TRUE(view);
    // The view asks the opposite question: a single run in the fill is 0 here, and a triple one is
    // 1.
    EXPECT_EQ(view->motifStitchTypeIsTripleNotRunning(), 0);
    EXPECT_FLOAT_EQ(view->spacing(), 4.0f);
    EXPECT_FLOAT_EQ(view->motifStitchLength(), 2.5f);
    // Both stitch-length keys read one value, so setting one has to notify observers of the other,
    // or a field bound to the twin would go on showing the old length.
    int twins = 0;
    auto token = Foundation::Observe(view, "motifStitchLength", 0, [&](const auto&...) { ++twins; });
    view->setStitchLength(3.05f);
    EXPECT_EQ(twins, 1);
    EXPECT_FLOAT_EQ(view->motifStitchLength(), 3.05f);

    // Only 1 means triple. The 5 is treated like 0 and stored as a single run.
    const struct {
        int32_t triple;
        bool singleRun;
    } runs[] = {{1, false}, {0, true}, {5, true}};
    for (const auto& c : runs) {
        view->setMotifStitchTypeIsTripleNotRunning(c.triple);
        // One box serves several write-backs in a row; the view stays usable after each.
        ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        EXPECT_EQ(fill.isSingleRun, c.singleRun) << c.triple;
    }
    // 3.05 mm is about 30.5 tenths and rounds up to 31.
    EXPECT_EQ(fill.GetInnerStitchLength(), 31u);

    // Moved away from 50 first, so that the 50 seen after emptying cannot be a value left from
    // opening.
    view->setCurveRad(2, 80);
    view->setCurveRad(4, 10);
    view->SetNilValueForKey("curveRad2");
    view->SetNilValueForKey("curveRad4");
    // Emptying the spacing is handled differently from the radii: it falls back on no default and
    // keeps the 4.0 that was loaded.
    view->SetNilValueForKey("spacing");
    // The emptied radii are checked only after the pending events have run.
    harness.RunUntilIdle();
    EXPECT_EQ(view->curveRad(2), 50);
    EXPECT_EQ(view->curveRad(4), 50);
    EXPECT_FLOAT_EQ(view->spacing(), 4.0f);
}

TEST_F(CurvedView, AMotifIsChosenInThePicker)
{
    SCurvedCrosshatchFill fill;
    // With the motif type the view has a motif to draw, so its preview must be there once the
    // layout is loaded.
    fill.SetStitchType(ECurvedCrosshatchFillType::Motif);
    auto view = Make(fill);
    ASSERT_TRUE(view);
    auto content = view->GetView();
    auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 400, content->Frame().size.height));
    window->ContentView()->AddSubview(content);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    EXPECT_TRUE(view->motifPreviewImage());

    view->clickMotifPicker(nullptr);
    ASSERT_TRUE(view->picker());
    EXPECT_TRUE(view->picker()->userCanEditWidthHeight());
    // Cancel lets go of the picker and leaves the motif at 575, the number a new fill starts with.
    harness.Click(harness.ControlWithTitle(*view->picker()->GetWindow(), "Cancel"));
    EXPECT_FALSE(view->picker());
    EXPECT_EQ(view->motifId(), 575);

    view->clickMotifPicker(nullptr);
    // Held here as well, because the view drops its own picker as soon as OK is clicked.
    auto picker = view->picker();
    picker->acMotifs->SetSelectionIndex(1); // motif 576, run length 25
    picker->setMirror(true);
    harness.Click(harness.ControlWithTitle(*picker->GetWindow(), "OK"));
    EXPECT_FALSE(view->picker());
    EXPECT_EQ(view->motifId(), 576);
    EXPECT_TRUE(view->motifMirrored());
    // The motif brings its own run length along: 25 tenths are shown as 2.5 mm and written back
    // below as 25.
    EXPECT_FLOAT_EQ(view->stitchLength(), 2.5f);
    ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    EXPECT_EQ(fill.motifId, 576u);
    EXPECT_TRUE(fill.mirror);
    EXPECT_EQ(fill.GetInnerStitchLength(), 25u);
    view->SetViewIsDoneWith();
}

} // namespace
