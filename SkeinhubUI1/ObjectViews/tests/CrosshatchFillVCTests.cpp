// The crosshatch fill view: angle pairs into the view and back by style, styles picked
// by the user moving the angles while opening does not, the stitch type passed through
// unmarked, and the preview's lines, which a spacing or scale of nothing leaves empty.
#include "SkeinhubUI1/ObjectViews/FillViews/CrosshatchFillVC.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using QorSoftware::CanObjViews::GetAngles;
using QorSoftware::CanObjViews::PlanCrosshatchPreview;
using ShapeListObjects::SCrosshatchFill;

// A field's delegate that refuses to end the edit.
class Refuser : public Foundation::Object {
    QOR_OBJECT(Refuser, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<Refuser>& c)
    {
        // Answers false whatever the field holds, so a field with this delegate keeps its edit
        // open when something asks it to commit.
        c.Method(kControlTextShouldEndEditing, [](Refuser&, const Foundation::Value&) { return false; });
    }
};

// Counts how often the fill is marked as changed and then lets the base class do its work, so the
// fill behaves as usual while the tests watch it.
class FillSpy : public SCrosshatchFill {
public:
    // Mutable because SetDirty is const and still has to count.
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        // Clearing the mark is not counted; only a call with true is.
        if (dirty)
            ++marked;
        SCrosshatchFill::SetDirty(dirty);
    }
};

class CrosshatchView : public Headless::HeadlessTest {
protected:
    // Opens a view for the fill through the registry, as the program's own callers would, and
    // keeps the box that ChangeCanObject needs later to write back. The result is null when the
    // registry hands out another kind of view, so callers assert on it. Calling it again frees the
    // box of the view before.
    std::shared_ptr<CrosshatchFillVC> Make(const SCrosshatchFill& fill)
    {
        FreeCanObjViewsData(box);
        // Cleared at once, so that the destructor cannot free the old box a second time if the
        // factory leaves the pointer unset.
        box = nullptr;
        return std::dynamic_pointer_cast<CrosshatchFillVC>(MakeFromCanObject(&fill, true, 100, nullptr, {}, &box));
    }
    // Puts the view into a window of its own height and lets the pending events run, so that the
    // layout is loaded and its fields can be used. The caller holds the returned window for as
    // long as the view is to stay on screen.
    std::shared_ptr<Window> Show(const std::shared_ptr<ViewController>& vc)
    {
        auto content = vc->GetView();
        auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 400, content->Frame().size.height));
        window->ContentView()->AddSubview(content);
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        return window;
    }
    // Frees the box of the last view made; Make has already freed the earlier ones.
    ~CrosshatchView() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

TEST_F(CrosshatchView, AnglePairsOpenByStyleAndGoBackUnmarked)
{
    // o1 and o2 are the stored angles, a1 and a2 what the view shows, back1 and back2 what is
    // written again. An entered pair is shown as 180 minus the stored angle: 60 and 150 open as
    // 120 and 30. The diamond's 45 and 135 open in that order and so go back swapped, as 135 and
    // 45. A second angle of -1 means a single line, and its 30 is shown as 330.
    const struct {
        int32_t o1, o2;
        int32_t a1, a2, style;
        int32_t back1, back2;
    } cases[] = {
        {60, 150, 120, 30, 3, 60, 150},
        {45, 135, 45, 135, 0, 135, 45},
        {0, 90, 0, 90, 1, 0, 90},
        {30, -1, 330, -1, 2, 30, -1},
        // Far angles come back as the same directions within one turn.
        {INT32_MAX, INT32_MIN, 53, 308, 3, 127, 232},
    };
    // The last row traced: INT32_MAX leaves 127 after whole turns and INT32_MIN leaves 232, so the
    // view shows 180 - 127 = 53 and 180 - 232 = -52, which is 308. Reducing first also keeps the
    // subtraction from overflowing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.o1);
        FillSpy fill;
        fill.angles[0] = c.o1;
        fill.angles[1] = c.o2;
        fill.stitchType = 9;
        auto view = Make(fill);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->angle1(), c.a1);
        EXPECT_EQ(view->angle2(), c.a2);
        EXPECT_EQ(view->style(), c.style);
        // Loading the layout derives the style again and moves nothing.
        auto window = Show(view);
        EXPECT_EQ(view->style(), c.style);
        EXPECT_EQ(view->angle1(), c.a1);
        // The same pointer comes back, which shows that the object was changed in place and not
        // replaced.
        ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        EXPECT_EQ(fill.angles[0], c.back1);
        EXPECT_EQ(fill.angles[1], c.back2);
        EXPECT_EQ(fill.stitchType, 9u); // unmapped, written back unchanged
        // Writing back does not mark the fill as changed; that is left to whoever called
        // ChangeCanObject.
        EXPECT_EQ(fill.marked, 0);
        SetViewIsDoneWith(view);
    }
}

TEST_F(CrosshatchView, APickedStyleMovesTheAngles)
{
    // Style 0 keeps the first angle and mirrors the second as 180 minus it: 30 gives 150 and -30
    // gives 210. For 3 and 88 the mirrored lines would lie only a few degrees apart, so 45 and 135
    // are used. Style 1 sets 0 and 90, style 2 makes the second angle equal to the first, and
    // style 3 leaves both as entered.
    const struct {
        int32_t angle1, style;
        int32_t a1, a2;
    } cases[] = {{3, 0, 45, 135}, {30, 0, 30, 150}, {88, 0, 45, 135}, {-30, 0, -30, 210},
                 {30, 1, 0, 90},  {30, 2, 30, 30},  {30, 3, 30, 77}};
    for (const auto& c : cases) {
        SCrosshatchFill fill;
        auto view = Make(fill);
        ASSERT_TRUE(view);
        // Starts from entered angles, so that both setters below take their values as given before
        // the style is picked.
        view->putStyleBack(3);
        view->setAngle1(c.angle1);
        // No style derives 77 from the first angles used here, so finding it afterwards means the
        // style left the second angle alone.
        view->setAngle2(77);
        view->setStyle(c.style);
        EXPECT_EQ(view->angle1(), c.a1) << c.angle1 << "/" << c.style;
        EXPECT_EQ(view->angle2(), c.a2) << c.angle1 << "/" << c.style;
        // The first angle is locked only where the style fixes both, and the second can be typed
        // only in style 3, as the other styles work it out.
        EXPECT_EQ(view->angle1Enabled(), c.style != 1);
        EXPECT_EQ(view->angle2Enabled(), c.style == 3);
    }
    SCrosshatchFill fill;
    auto view = Make(fill);
    // Style 7 is outside the range 0 to 3. GetAngles then answers with a pair of zeros and not
    // with the angles last shown.
    view->putStyleBack(7);
    EXPECT_EQ(GetAngles(*view), (std::pair<int32_t, int32_t>{0, 0}));
}

TEST_F(CrosshatchView, AStyleChangeThatAnAngleEditRefusesIsPutBackAfterTheEvent)
{
    SCrosshatchFill fill;
    fill.angles[0] = 60;
    fill.angles[1] = 150;
    auto view = Make(fill);
    ASSERT_TRUE(view);
    // The refusal needs a real edit in progress, so the view has to be in a window with a field
    // that can take the keyboard.
    auto window = Show(view);
    auto field = view->angle1TF.lock();
    auto refuser = Foundation::Make<Refuser>();
    field->SetDelegate(refuser);
    ASSERT_TRUE(window->MakeFirstResponder(field));
    // Typed but not committed: the edit is now open, and the refuser will not let it end.
    harness.Type("5");
    int notices = 0;
    auto token = Foundation::Observe(view, "style", 0, [&](const auto&...) { ++notices; });
    view->setStyle(1);
    // The picked style is already turned down when the setter returns; only the notice comes
    // later.
    EXPECT_EQ(view->style(), 3);
    // Still 180 - 150 = 30. Style 1 would have made it 90.
    EXPECT_EQ(view->angle2(), 30);
    harness.RunUntilIdle();
    EXPECT_GE(notices, 1); // the old style told again, for the pop-up
    EXPECT_EQ(view->style(), 3);
    // Without this the refuser could still hold the edit open while the view is being closed.
    field->SetDelegate(nullptr);
    SetViewIsDoneWith(view);
}

TEST_F(CrosshatchView, LengthsAndTheStitchType)
{
    FillSpy fill;
    // The fill counts in tenths of a millimetre and the view in millimetres, so 20 is shown as
    // 2.0, 25 as 2.5 and 6 as 0.6.
    fill.gap = 20;
    fill.stitchLengthInner = 25;
    fill.zigzagWidth = 6;
    fill.stitchType = 2;
    auto view = Make(fill);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->spacing(), 2.0f);
    EXPECT_FLOAT_EQ(view->stitchLength(), 2.5f);
    EXPECT_FLOAT_EQ(view->zigzagWidth(), 0.6f);
    EXPECT_TRUE(view->hasZigzag());
    // A type without a zigzag: the flag follows the setter at once, before anything is written
    // back.
    view->setStitchType(3);
    EXPECT_FALSE(view->hasZigzag());
    // Halves round up when written: 3.25 mm is 32.5 tenths and is stored as 33, and 1.05 mm is
    // stored as 11. Cutting off the fraction would give 32 and 10.
    view->setSpacing(3.25f);
    view->setZigzagWidth(1.05f);
    ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    EXPECT_EQ(fill.gap, 33u);
    EXPECT_EQ(fill.zigzagWidth, 11u);
    EXPECT_EQ(fill.stitchType, 3u);
    EXPECT_EQ(fill.marked, 0);
    // Unlike both the loaded 2.0 and the written 3.25, so a value restored by the next call would
    // show.
    view->setSpacing(9);
    // What key-value coding calls when a bound number field is emptied.
    view->SetNilValueForKey("spacing");
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(view->spacing(), 9.0f); // nothing is restored
}

TEST_F(CrosshatchView, ThePreviewsLines)
{
    // At a scale of 100, 2 mm becomes a step of 20 units, and a picture 200 wide takes 200 / 20 =
    // 10 steps. The lines turn about the middle, at 100.
    auto plan = PlanCrosshatchPreview(200, 200, 2.0f, 100, 45, 135);
    EXPECT_EQ(plan.step, 20);
    EXPECT_EQ(plan.count, 10);
    // The corners of a 200 by 200 picture lie about 141 from its middle, so lines reaching 200
    // each way still cover them at any turn.
    EXPECT_EQ(plan.halfLength, 200);
    EXPECT_DOUBLE_EQ(plan.cx, 100);
    // The picture turns the lines by 180 minus the view's angle, so 45 and 135 become 135 and 45.
    EXPECT_EQ(plan.rotations, (std::vector<double>{135, 45}));
    // Equal angles give one set of lines, not the same set drawn twice: 180 - 30 = 150.
    EXPECT_EQ(PlanCrosshatchPreview(200, 200, 2.0f, 100, 30, 30).rotations, (std::vector<double>{150}));
    // Nothing for a spacing or scale of nothing, nor for lines that would coincide.
    for (const auto& [spacing, realsize] :
         {std::pair{0.0f, 100u}, std::pair{0.04f, 100u}, std::pair{-3.0f, 100u}, std::pair{2.0f, 0u},
          std::pair{2.0f, 100000u}, std::pair{std::nanf(""), 100u}})
        EXPECT_TRUE(PlanCrosshatchPreview(200, 200, spacing, realsize, 45, 135).rotations.empty()) << spacing;

    // A user switches an entered-angle crosshatch to the diamond style: the picture follows.
    SCrosshatchFill fill;
    fill.gap = 20;
    auto view = Make(fill);
    ASSERT_TRUE(view);
    auto window = Show(view);
    EXPECT_EQ(view->style(), 3);
    auto picture = view->previewImageView.lock();
    ASSERT_TRUE(picture && picture->Image());
    // Compared by identity further down, so the style change has to produce a new picture and not
    // just leave the old one in place.
    const auto before = picture->Image();
    int notices = 0;
    auto token = Foundation::Observe(view, "previewImage", 0, [&](const auto&...) { ++notices; });
    view->setStyle(0);
    // The first angle stays at 120, as it is far enough from its mirror image, and the second
    // becomes 180 - 120 = 60.
    EXPECT_EQ(view->angle1(), 120);
    EXPECT_EQ(view->angle2(), 60);
    EXPECT_GE(notices, 1);
    EXPECT_NE(picture->Image(), before);
    // The picture is made as wide as the view that shows it, so it need not be stretched sideways.
    EXPECT_DOUBLE_EQ(picture->Image()->Size().width, picture->Bounds().size.width);
    // The diamond view against its golden snapshot; QOR_WRITE_GOLDENS=1 writes it anew.
    const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/CrosshatchDiamond.png";
    // The fresh shot goes to the test's own folder, so an ordinary run leaves the golden picture
    // untouched.
    const std::string shot = harness.ConfigFolder() + "/CrosshatchDiamond.png";
    const char* write = std::getenv("QOR_WRITE_GOLDENS");
    // Any value but "1" leaves the golden as it is. After writing, the comparison below still
    // runs, now against the new picture.
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(QOR_TEST_DATA_DIR);
        ASSERT_TRUE(harness.WriteSnapshotPng(*window, golden));
    }
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, shot));
    EXPECT_TRUE(QorTest::SamePngPictures(golden, shot));
    SetViewIsDoneWith(view);
}

} // namespace
