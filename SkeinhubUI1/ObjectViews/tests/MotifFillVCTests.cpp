// The motif fill view: filled from the object and written back unmarked, the angle
// turned both ways, emptied fields back to 0, and each motif chosen in the picker sheet.
#include "SkeinhubUI1/ObjectViews/FillViews/MotifFillVC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/ObjectViews/tests/MotifPickerFixture.h"

#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using ShapeListObjects::SMotifFill;

// These tests follow a motif fill through its view and back. MakeFromCanObject fills a MotifFillVC
// from the object, the test edits the view or picks a motif in the sheet, and ChangeCanObject
// copies the values into the same object. The spy counts the calls that set the object dirty, so a
// test can tell a silent write from a marking one. The fixture keeps the box that ties view and
// object together, because ChangeCanObject needs it until the test ends.
class FillSpy : public SMotifFill {
public:
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        SMotifFill::SetDirty(dirty);
    }
};

class MotifFillView : public MotifPickerFixture::Sheet {
protected:
    // Each call overwrites the fixture's box, so a test may call this only once; a second view
    // needs a box of its own.
    std::shared_ptr<MotifFillVC> Make(const SMotifFill& fill)
    {
        auto view = std::dynamic_pointer_cast<MotifFillVC>(MakeFromCanObject(&fill, true, 260, nullptr, {}, &box));
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Freeing the box here covers tests that stop early at a failed assertion as well.
    ~MotifFillView() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

TEST(MotifFillAngle, TurnsTheSameWayBothWays)
{
    // A positive angle becomes 360 minus its remainder, so 30 gives 330 and both 360 and 720 give
    // 360, while 0 stays 0. A negative angle gives the remainder of its magnitude: -400 gives 40.
    // INT32_MIN has no positive counterpart in 32 bits, hence the 64-bit input; 2147483648 leaves
    // 128 over 360.
    const struct {
        int64_t in;
        int32_t out;
    } cases[] = {{30, 330}, {330, 30}, {0, 0}, {360, 360}, {720, 360}, {-30, 30}, {-400, 40}, {INT32_MIN, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(MotifFillVC::ConvertAngle(c.in), c.out) << c.in;
}

TEST_F(MotifFillView, ShowsTheObjectAndWritesItBackUnmarked)
{
    FillSpy fill;
    fill.stitchLength = 25;
    fill.angle = 30;
    fill.usingMotif2 = true;
    fill.gapWidth = 3;
    fill.offsetHeight = -2;
    fill.motifs[0] = {600, 5, 80, true, false};
    auto view = Make(fill);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->stitchLength(), 2.5f);
    EXPECT_EQ(view->angle(), 330);
    EXPECT_EQ(view->isTwoMotifs(), 1);
    EXPECT_EQ(view->hGap(), 3);
    EXPECT_EQ(view->vOffset(), -2);
    EXPECT_FLOAT_EQ(view->motif1().width, 8.0f);
    EXPECT_FLOAT_EQ(view->motif1().height, 0.5f);
    EXPECT_TRUE(view->motif1().flipHorizontal);
    EXPECT_FALSE(view->motif1().flipVertical);

    // The object stores tenths, rounded to the nearest: 2.46 is 24.6 and becomes 25, 2.44 is 24.4
    // and becomes 24.
    const struct {
        float stitchLength;
        uint32_t stored;
    } lengths[] = {{2.5f, 25}, {2.46f, 25}, {2.44f, 24}};
    for (const auto& c : lengths) {
        view->setStitchLength(c.stitchLength);
        // Any nonzero value has to end up as plain true in the object; the view read again below
        // therefore shows 1 and not 7.
        view->setIsTwoMotifs(7);
        fill.marked = 0;
        EXPECT_EQ(ChangeCanObject(&fill, box, 0), &fill);
        EXPECT_EQ(fill.stitchLength, c.stored) << c.stitchLength;
        EXPECT_TRUE(fill.usingMotif2);
        EXPECT_EQ(fill.angle, 30);
        EXPECT_EQ(fill.motifs[0].width, 80u);
        EXPECT_TRUE(fill.motifs[0].bReverse);
        EXPECT_EQ(fill.marked, 0);
    }
    CanObjViewsData* again = nullptr;
    auto reread = std::dynamic_pointer_cast<MotifFillVC>(MakeFromCanObject(&fill, true, 260, nullptr, {}, &again));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->isTwoMotifs(), 1);
    FreeCanObjViewsData(again);

    // Emptied gap, offset and angle fields go back to 0 after the event; others keep theirs.
    for (const char* key : {"hGap", "vOffset", "angle", "stitchLength"})
        view->SetNilValueForKey(key);
    // The zeros are set only when the event loop runs, so the checks must come after this call.
    // The stitch length keeps 2.44 from the last case above.
    harness.RunUntilIdle();
    EXPECT_EQ(view->hGap(), 0);
    EXPECT_EQ(view->vOffset(), 0);
    EXPECT_EQ(view->angle(), 0);
    EXPECT_FLOAT_EQ(view->stitchLength(), 2.44f);
}

TEST_F(MotifFillView, EachMotifIsChosenInThePicker)
{
    SMotifFill fill;
    fill.usingMotif2 = true;
    fill.motifs[1] = {575, 80, 40, true, false};
    auto view = Make(fill);
    ASSERT_TRUE(view);
    auto vc = std::static_pointer_cast<ViewController>(view);
    auto content = vc->GetView();
    auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 400, content->Frame().size.height));
    window->ContentView()->AddSubview(content);
    window->MakeKeyAndOrderFront();

    // Cancel keeps the record.
    harness.Click(view->motifButton2.lock());
    ASSERT_TRUE(view->picker());
    EXPECT_TRUE(view->picker()->reverse());
    EXPECT_FALSE(view->picker()->mirror());
    EXPECT_FLOAT_EQ(view->picker()->motifWidth(), 8);
    harness.Click(harness.ControlWithTitle(*view->picker()->GetWindow(), "Cancel"));
    EXPECT_FALSE(view->picker());
    const auto before = view->motif2();

    int pictures = 0;
    auto token = Foundation::Observe(view, "motifImage2", 0, [&](const auto&...) { ++pictures; });
    harness.Click(view->motifButton2.lock());
    auto picker = view->picker();
    // The sheet lists the category of motif 575, whose entries are 575, 576 and 581, so index 1 is
    // 576. The mirror flag is set after the selection and must reach the view along with the new
    // motif.
    picker->acMotifs->SetSelectionIndex(1); // motif 576
    picker->setMirror(true);
    harness.Click(harness.ControlWithTitle(*picker->GetWindow(), "OK"));
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(view->motif2().motifId, 576);
    EXPECT_FLOAT_EQ(view->motif2().width, 4);
    EXPECT_FLOAT_EQ(view->motif2().height, 8);
    EXPECT_TRUE(view->motif2().flipVertical);
    EXPECT_FALSE(before == view->motif2());
    EXPECT_EQ(view->motif1().motifId, 575); // the other motif is untouched
    ASSERT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    EXPECT_EQ(fill.motifs[1].motifId, 576u);
    EXPECT_EQ(fill.motifs[1].width, 40u);
    EXPECT_TRUE(fill.motifs[1].bMirror);
    SetViewIsDoneWith(view);
}

} // namespace
