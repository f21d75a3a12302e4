// The pattern fill view: the angle turned both ways, the density modes and marker
// factors written back through the density data, the underlay switched off by a
// gradient, emptied fields, the pattern's picture and check, and a user's way through
// the gallery and the gradient sheet.
#include "SkeinhubUI1/ObjectViews/FillViews/PatternFillVC.h"

#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/FillPatternCatalogue.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/GradientSelectorWC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using ShapeListObjects::SFillStitch;
using ShapeListObjects::Properties::FillDensityData2;
using ShapeListObjects::Properties::FillDensityMarker;

// A fill that counts how often it is marked as changed. Calls with false are not counted, and each
// call is passed on to the base class so that the fill behaves as usual. The counter is mutable
// because SetDirty is const.
class FillSpy : public SFillStitch {
public:
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        SFillStitch::SetDirty(dirty);
    }
};

// The density given here is a factor on the fill's baseDensity, not a density of its own. The
// markers all get the same thread, which lets a test compare the colours of one marker with those
// of another after the write-back.
FillDensityMarker Marker(float position, float factor)
{
    FillDensityMarker m;
    m.position = position;
    m.halfway = 0.5f;
    m.density = factor;
    m.thread = QorSoftware::Qh4::MakeEmbThread(10, 20, 30, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
    return m;
}

class PatternFillView : public Headless::HeadlessTest {
protected:
    // Opens a view on the fill and leaves its data in box, which ChangeCanObject needs for the
    // write-back. Each call frees the box of the call before, so only the latest view can be
    // written back. A controller of another type comes back as null, which the tests check before
    // going on.
    std::shared_ptr<PatternFillVC> Make(const SFillStitch& fill)
    {
        FreeCanObjViewsData(box);
        // Cleared so that the destructor cannot free the old data a second time if no new box is
        // filled in.
        box = nullptr;
        return std::dynamic_pointer_cast<PatternFillVC>(MakeFromCanObject(&fill, true, 260, nullptr, {}, &box));
    }
    ~PatternFillView() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

// The view shows the opposite turn, 360 less the stored angle, and the write-back turns it round
// again: 90 is shown as 270 and stored as 90, while -90 is shown as 90 and comes back as 270. Zero
// stays 0, but the whole turns 360 and 720 come out as 360. INT32_MIN has no positive counterpart
// in 32 bits, so it must be reduced before its sign is turned: 2147483648 leaves 128 when divided
// by 360, which is shown, and 360 - 128 = 232 is stored.
TEST_F(PatternFillView, TheAngleTurnsTheSameWayBothWays)
{
    const struct {
        int32_t stored, shown, back;
    } cases[] = {{0, 0, 0}, {90, 270, 90}, {-90, 90, 270}, {360, 360, 360}, {720, 360, 360},
                 {INT32_MIN, 128, 232}, {INT32_MAX, 233, 127}};
    for (const auto& c : cases) {
        FillSpy fill;
        fill.angle = c.stored;
        auto view = Make(fill);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->angle(), c.shown) << c.stored;
        // Getting the same pointer back means the fill was changed in place and not replaced by a
        // new object.
        ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        EXPECT_EQ(fill.angle, c.back) << c.stored;
    }
}

TEST_F(PatternFillView, DensityModesAndMarkerFactorsGoBackThroughTheDensityData)
{
    // Mode 0 is an even density, 1 a gradient without colours and 2 a gradient with them. The view
    // splits this into densityType and the colour flag, and the write-back joins them again. Type
    // 0 wins over the flag: the third row opens with mode 2, is set to type 0 with colours still
    // on, and stores 0. The last row goes the other way, from mode 0 to type 1 with colours, and
    // stores 2.
    const struct {
        int32_t mode;
        int32_t densityType; // set after opening, -1: as opened
        bool colorMode;
        int32_t stored;
    } cases[] = {{2, -1, true, 2}, {1, -1, false, 1}, {2, 0, true, 0}, {0, -1, false, 0}, {0, 1, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        FillSpy fill;
        fill.underlay = 5;
        fill.compensation = 7;
        fill.pattern = 12;
        fill.densityData.mode = c.mode;
        fill.densityData.baseDensity = 4;
        fill.densityData.markers = {Marker(0, 1.0f), Marker(1, 1.5f)};
        auto view = Make(fill);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->densityType(), c.mode != 0 ? 1 : 0);
        EXPECT_EQ(view->isColorMode(), c.mode == 2);
        EXPECT_EQ(view->constantDensity(), 4);
        EXPECT_EQ(view->underlayType(), 5);
        EXPECT_EQ(view->compensation(), 7);
        EXPECT_EQ(view->pattern(), 12);
        ASSERT_EQ(view->getDensityMarkerCount(), 2u);
        // The view holds the product of factor and overall density, 1.5 * 4 = 6, and the
        // write-back divides again, 6 / 4 = 1.5. Both steps must use the same overall density or
        // the factors would drift with each edit.
        EXPECT_FLOAT_EQ(view->densityMarkers()[1].density, 6.0f);
        if (c.densityType >= 0)
            view->setDensityType(c.densityType);
        view->setIsColorMode(c.colorMode);
        // Reset here so that only the write-back is counted, not marks made while the view was
        // opened or set.
        fill.marked = 0;
        ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        EXPECT_EQ(fill.marked, 1); // the density data marks it; the plain fields do not
        EXPECT_EQ(fill.densityData.mode, c.stored);
        ASSERT_EQ(fill.densityData.markers.size(), 2u);
        EXPECT_FLOAT_EQ(fill.densityData.markers[1].density, 1.5f);
        EXPECT_FLOAT_EQ(fill.densityData.markers[1].position, 1.0f);
        EXPECT_EQ(fill.densityData.markers[1].thread.colours, fill.densityData.markers[0].thread.colours);
        EXPECT_EQ(fill.underlay, 5u);
        EXPECT_EQ(fill.compensation, 7u);
        EXPECT_EQ(fill.pattern, 12u);
    }
}

// The overall density is the divisor when factors are written back, so 0 would give an infinite
// factor. The loop asks only for a finite result. DensityFactor below shows the rule for zero: 6
// over 0 gives 6, as if the divisor were 1.
TEST_F(PatternFillView, AnOverallDensityBelowOneKeepsTheFactorsFinite)
{
    for (int32_t overall : {0, -3}) {
        FillSpy fill;
        fill.densityData.mode = 1;
        fill.densityData.baseDensity = overall;
        fill.densityData.markers = {Marker(0, 2.0f)};
        auto view = Make(fill);
        ASSERT_TRUE(view);
        ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        ASSERT_EQ(fill.densityData.markers.size(), 1u);
        EXPECT_TRUE(std::isfinite(fill.densityData.markers[0].density)) << overall;
        EXPECT_EQ(fill.densityData.baseDensity, overall); // written back unchanged
    }
    EXPECT_FLOAT_EQ(QorSoftware::CanObjViews::DensityFactor(6, 4), 1.5f);
    EXPECT_FLOAT_EQ(QorSoftware::CanObjViews::DensityFactor(6, 0), 6.0f);
}

TEST_F(PatternFillView, AGradientSwitchesTheUnderlayOffAndEmptiedFieldsGetTheirDefaults)
{
    SFillStitch fill;
    fill.underlay = 2;
    auto view = Make(fill);
    ASSERT_TRUE(view);
    view->setDensityType(1);
    // The handler acts on the type in force when it is called, so the type is set first. Type 1
    // clears the underlay; type 0 leaves it as it is, which is why 2 is put back by hand before
    // the second call.
    view->constantGradientClicked(nullptr);
    EXPECT_EQ(view->underlayType(), 0);
    view->setUnderlayType(2);
    view->setDensityType(0);
    view->constantGradientClicked(nullptr);
    EXPECT_EQ(view->underlayType(), 2);

    // These values differ from the expected defaults, so a field that ignored being emptied would
    // show up. Pattern is the exception: it has to keep its 5.
    view->setAngle(45);
    view->setCompensation(9);
    view->setConstantDensity(7);
    view->setPattern(5);
    for (const char* key : {"constantDensity", "angle", "compensation", "pattern"})
        view->SetNilValueForKey(key);
    // The values are read once the queued work has run, so a value that is put back late is seen
    // too.
    harness.RunUntilIdle();
    EXPECT_EQ(view->constantDensity(), 2);
    EXPECT_EQ(view->angle(), 0);
    EXPECT_EQ(view->compensation(), 0);
    EXPECT_EQ(view->pattern(), 5);

    // A view without an object starts with density 4, while an emptied density field gets 2, so
    // the two defaults must not be merged.
    auto fresh = std::make_shared<PatternFillVC>();
    EXPECT_EQ(fresh->pattern(), 3);
    EXPECT_EQ(fresh->constantDensity(), 4);
    EXPECT_TRUE(fresh->isMultiColourGradient());
}

TEST_F(PatternFillView, ThePictureAndTheCheckOfTheTypedPattern)
{
    SFillStitch fill;
    fill.pattern = 0;
    auto view = Make(fill);
    ASSERT_TRUE(view);
    // Called for its effect: the picture view is held weakly and can be locked only once the view
    // has been built.
    view->GetView();
    auto picture = view->patternView.lock();
    ASSERT_TRUE(picture);
    const auto plain = SatinFillViewController::createSatinPattern0();
    ASSERT_TRUE(picture->Image());
    EXPECT_EQ(picture->Image()->Size().width, plain->Size().width);
    view->setPattern(4);
    const auto four = QorFillNumberToImageTransformer::transformedValue(Foundation::Value(int64_t(4)));
    // This compares the image itself, not its size, so the transformer has to hand out the same
    // image each time it is asked for number 4.
    EXPECT_EQ(picture->Image(), four);

    // The value is passed in and out. Numbers the check does not take, here 0 and 99999, still
    // count as valid but are replaced by 3, the pattern of a fresh view. Text is refused, stays as
    // typed and fills in the error.
    const struct {
        Foundation::Value typed;
        bool valid;
        Foundation::Value after;
    } cases[] = {{Foundation::Value(int64_t(4)), true, Foundation::Value(int64_t(4))},
                 {Foundation::Value(int64_t(0)), true, Foundation::Value(int64_t(3))},
                 {Foundation::Value(int64_t(99999)), true, Foundation::Value(int64_t(3))},
                 {Foundation::Value(std::string("x")), false, Foundation::Value(std::string("x"))}};
    for (const auto& c : cases) {
        Foundation::Value io = c.typed;
        InvalidPatternError error;
        EXPECT_EQ(view->validateValueForKey(io, "pattern", &error), c.valid) << c.typed.AsString();
        EXPECT_TRUE(io == c.after) << c.typed.AsString();
        if (!c.valid) {
            EXPECT_EQ(error.localizedDescription, "Invalid Pattern");
        }
    }
    Foundation::Value other(std::string("x"));
    // Only the pattern has this check: the same text passes for the angle, even without an error
    // to fill in.
    EXPECT_TRUE(view->validateValueForKey(other, "angle", nullptr));
    SetViewIsDoneWith(view);
}

TEST_F(PatternFillView, AUserChangesAMultiColouredFillThroughTheGalleryAndTheGradientSheet)
{
    FillSpy fill;
    fill.angle = 30;
    fill.underlay = 1;
    fill.pattern = 3;
    fill.densityData.mode = 2;
    fill.densityData.baseDensity = 4;
    fill.densityData.markers = {Marker(0, 1.0f), Marker(0.5f, 1.5f), Marker(1, 2.0f)};
    auto view = Make(fill);
    ASSERT_TRUE(view);
    auto content = view->GetView();
    auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 560, std::max(content->Frame().size.height, 400.0)));
    window->ContentView()->AddSubview(content);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    // The stored 30 is shown as 360 - 30 = 330. The user's 300 then has to be stored as 60.
    EXPECT_EQ(view->angle(), 330);
    view->setAngle(300);

    view->clickedPattern(nullptr);
    auto popover = view->chooser().popover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->IsShown());
    auto gallery = view->chooser().galleryController();
    ASSERT_TRUE(gallery);
    // The choice is made in two steps, as by a user: the gallery selects an entry, then the
    // chooser is told of the click and passes the number on to the view.
    gallery->setSelectedIndexWithUiUpdate(7);
    view->chooser().popoverClicked(gallery);
    EXPECT_EQ(view->pattern(), 7);

    view->clickGradientButton(nullptr);
    harness.RunUntilIdle();
    auto sheet = view->gradientPicker();
    ASSERT_TRUE(sheet);
    auto editor = sheet->gradientFillView.lock();
    ASSERT_EQ(editor->densityMarkers().size(), 3u);
    // The hit value joins the marker's index, counted from 0, with the bit that says a marker was
    // hit. This selects the middle marker at 0.5, so Remove takes that one.
    editor->setHitTestV(1 | QORGradientFillView::kMarkerBit);
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Remove"));
    ASSERT_EQ(editor->densityMarkers().size(), 2u);
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    // The sheet's editor was already down to two markers; the view is checked after OK has handed
    // them over.
    EXPECT_EQ(view->getDensityMarkerCount(), 2u);

    view->setDensityType(0);
    view->constantGradientClicked(nullptr);
    // The handler ran only with type 0 here, so the underlay the fill came with is kept.
    EXPECT_EQ(view->underlayType(), 1);

    fill.marked = 0;
    ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    EXPECT_EQ(fill.angle, 60);
    EXPECT_EQ(fill.pattern, 7u);
    EXPECT_EQ(fill.underlay, 1u);
    EXPECT_EQ(fill.densityData.mode, 0);
    // An even density still stores the markers, so the gradient is not lost when it is switched
    // off. The last marker has moved from index 2 to 1 with its factor intact: 2.0 * 4 = 8 in the
    // view, 8 / 4 = 2.0 stored.
    ASSERT_EQ(fill.densityData.markers.size(), 2u);
    EXPECT_FLOAT_EQ(fill.densityData.markers[1].density, 2.0f);
    EXPECT_EQ(fill.marked, 1);
    SetViewIsDoneWith(view);
}

} // namespace
