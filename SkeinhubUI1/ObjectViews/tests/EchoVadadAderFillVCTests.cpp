// The echo and multi-wave fill views: filled from their objects and written back
// unmarked, the echo area flag of the caller, the line count offered by area type,
// emptied fields, and the multi-wave view's one flag bit and its stitch length.
#include "SkeinhubUI1/ObjectViews/FillViews/EchoFillVC.h"
#include "SkeinhubUI1/ObjectViews/FillViews/VadadAderFillVC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform;
using ShapeListObjects::SEchoFill;
using ShapeListObjects::SVadadAderFill;

// Stands in for a real fill object and counts how often it is marked dirty. The view receives it
// as a plain MyObject, so the count relies on SetDirty being virtual. The counter is mutable
// because SetDirty is const.
template <class Base> class Spy : public Base {
public:
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        Base::SetDirty(dirty);
    }
};

class FillViews : public AppKit::Headless::HeadlessTest {
protected:
    // Builds the view for an object and keeps the view's data in box for later ChangeCanObject
    // calls. Data from an earlier call is freed first, so a second Make in one test ends the use
    // of the first view's box. The pointer is nulled before the factory runs, so the destructor
    // cannot free old data twice. The result is null when the factory made a view of another type.
    template <class V> std::shared_ptr<V> Make(const ShapeListObjects::MyObject& object, const CanObjViewsFlags& flags = {})
    {
        FreeCanObjViewsData(box);
        box = nullptr;
        return std::dynamic_pointer_cast<V>(MakeFromCanObject(&object, true, 260, nullptr, flags, &box));
    }
    ~FillViews() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

TEST_F(FillViews, EchoShowsTheObjectAndWritesItBackUnmarked)
{
    Spy<SEchoFill> echo;
    // The object stores gap and stitch length as whole tenths of what the view shows: 50 appears
    // as 5.0 and 25 as 2.5.
    echo.gap = 50;
    echo.echoCount = 7;
    echo.echoStyle = 2;
    echo.echoDirection = 3;
    echo.stitchType = 1;
    echo.stitchLength = 25;
    auto view = Make<EchoFillVC>(echo);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->gap(), 5.0f);
    EXPECT_FLOAT_EQ(view->stitchLength(), 2.5f);
    EXPECT_EQ(view->echoLineCount(), 7);
    EXPECT_EQ(view->style(), 2);
    EXPECT_EQ(view->echoAreaType(), 3);
    EXPECT_EQ(view->stitchType(), 1);
    EXPECT_FALSE(view->disableEchoAreaOptions());

    // Gaps are rounded to the nearest tenth and not cut off: 4.96 gives 49.6 and is stored as 50,
    // while 4.94 gives 49.4 and is stored as 49. The smallest entry, 0.05, is stored as 1 and not
    // as 0.
    const struct {
        float gap;
        uint32_t stored;
    } gaps[] = {{4.96f, 50}, {5.0f, 50}, {4.94f, 49}, {0.05f, 1}};
    for (const auto& c : gaps) {
        view->setGap(c.gap);
        view->setStyle(1);
        view->setEchoAreaType(2);
        // The return value tells whether the write took place: the same object on success, null
        // when the object is of another type.
        EXPECT_EQ(ChangeCanObject(&echo, box, 0), &echo);
        EXPECT_EQ(echo.gap, c.stored) << c.gap;
        EXPECT_EQ(echo.echoStyle, 1u);
        EXPECT_EQ(echo.echoDirection, 2u);
        EXPECT_EQ(echo.stitchLength, 25u);
        EXPECT_EQ(echo.echoCount, 7u);
    }
    // Four rounds of writes leave the count at zero, so a caller that needs the object marked
    // dirty cannot rely on ChangeCanObject for it.
    EXPECT_EQ(echo.marked, 0);
    // A multi-wave object is not the echo view's to write.
    SVadadAderFill wave;
    EXPECT_EQ(ChangeCanObject(&wave, box, 0), nullptr);
    // 20 is the density of a newly made multi-wave object, so the refused write left it alone.
    EXPECT_EQ(wave.density, 20u);

    // The caller's flag turns the area choice off.
    EXPECT_TRUE(Make<EchoFillVC>(echo, ECanObjViewsFlags::EchoAreaOptionsDisabled)->disableEchoAreaOptions());
    // A different flag must leave the area choice on, which shows that the view tests its own bit
    // and not just for nonzero flags.
    EXPECT_FALSE(Make<EchoFillVC>(echo, ECanObjViewsFlags::MiteredEndsDisabled)->disableEchoAreaOptions());
}

TEST_F(FillViews, EchoLinesAreOfferedBeyondTheUnlimitedInside)
{
    SEchoFill echo;
    auto view = Make<EchoFillVC>(echo);
    ASSERT_TRUE(view);
    auto content = std::static_pointer_cast<AppKit::ViewController>(view)->GetView();
    ASSERT_TRUE(content);
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 320, content->Frame().size.height));
    window->ContentView()->AddSubview(content);
    window->MakeKeyAndOrderFront();
    EXPECT_EQ(view->echoAreaType(), 0);
    EXPECT_FALSE(view->echoLinesAvailable());
    auto lines = view->echoLineCountTF.lock();
    ASSERT_TRUE(lines);
    EXPECT_FALSE(lines->IsEnabled());
    // Counts the notices for echoLinesAvailable. The test sets no value under that key; the notice
    // has to come from the change of area type.
    int heard = 0;
    auto token = Foundation::Observe(view, "echoLinesAvailable", Foundation::kObserveNew,
                                     [&](const Foundation::ObservedChange&) { ++heard; });
    auto area = view->echoAreaTypePU.lock();
    ASSERT_TRUE(area);
    // The answer is set up before the click, because the click is what opens the menu that will
    // consume it.
    harness.AnswerContextMenu("Outside");
    harness.Click(area);
    harness.RunUntilIdle();
    // The item titled Outside stands for area type 2; the view opened with type 0.
    EXPECT_EQ(view->echoAreaType(), 2);
    EXPECT_TRUE(view->echoLinesAvailable());
    // At least one notice is required, and the exact number per change is left open.
    EXPECT_GE(heard, 1);
    EXPECT_TRUE(lines->IsEnabled());

    // This is the call key-value coding makes when a bound number field is emptied. The line count
    // then falls back to 6.
    view->SetNilValueForKey("echoLineCount");
    harness.RunUntilIdle();
    EXPECT_EQ(view->echoLineCount(), 6);
    // The -1 makes the comparison fail if the view has no limit under this key.
    EXPECT_EQ(view->DictionaryLimit("MinGap").value_or(-1), 0.5f);
    view->SetViewIsDoneWith();
}

TEST_F(FillViews, MultiWaveChangesOnlyTheMotifBit)
{
    // The motif switch is bit 0x10. Turning it off takes 0x1F to 0x0F and 0xFF to 0xEF, so the
    // neighbouring bits must survive. The last two rows set the value the object already has and
    // expect the flags unchanged.
    const struct {
        uint32_t flags;
        bool useMotif;
        bool turnOn;
        uint32_t written;
    } cases[] = {
        {0x1F, true, false, 0x0F}, {0x0F, false, true, 0x1F}, {0xFF, true, false, 0xEF},
        {0x00, false, true, 0x10}, {0xFF, true, true, 0xFF},  {0x00, false, false, 0x00},
    };
    for (const auto& c : cases) {
        Spy<SVadadAderFill> wave;
        wave.flags = c.flags;
        auto view = Make<VadadAderFillVC>(wave);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->useMotif(), c.useMotif) << c.flags;
        view->setUseMotif(c.turnOn);
        EXPECT_EQ(ChangeCanObject(&wave, box, 0), &wave);
        EXPECT_EQ(wave.flags, c.written) << c.flags;
        EXPECT_EQ(wave.marked, 0);
    }
}

TEST_F(FillViews, MultiWaveShowsTheMotifAndTheRowsStitchLength)
{
    SVadadAderFill wave;
    wave.motifIsSingleRun = false;
    wave.motifPatternNumber = 600;
    wave.motifMinimumGap = 15;
    wave.motifWidth = 120;
    wave.motifHeight = 45;
    wave.motifKerning = true;
    wave.motifMirror = true;
    // The two stitch lengths differ on purpose, so the 3.0 expected below can come from
    // stitchLength alone and not from motifStitchLength.
    wave.stitchLength = 30;
    wave.motifStitchLength = 77;
    wave.density = 33;
    wave.fillPattern = 12;
    wave.smooth = 3;
    auto view = Make<VadadAderFillVC>(wave);
    ASSERT_TRUE(view);
    // isTriple is the inverse of motifIsSingleRun, so false in the object reads as 1 here, and
    // setting 0 below writes true.
    EXPECT_EQ(view->isTriple(), 1);
    EXPECT_EQ(view->motifId(), 600);
    EXPECT_FLOAT_EQ(view->minimumGap(), 1.5f);
    EXPECT_FLOAT_EQ(view->motifWidth(), 12.0f);
    EXPECT_FLOAT_EQ(view->motifHeight(), 4.5f);
    EXPECT_TRUE(view->kern());
    // flipVertical follows motifMirror. flipHorizontal follows motifReverse, as the write further
    // down shows.
    EXPECT_TRUE(view->flipVertical());
    EXPECT_FALSE(view->flipHorizontal());
    EXPECT_FLOAT_EQ(view->stitchLength(), 3.0f);
    EXPECT_EQ(view->density(), 33);
    EXPECT_FLOAT_EQ(view->motifLineStitchLength_lo(), 1.0f);
    EXPECT_FLOAT_EQ(view->motifLineStitchLength_hi(), 12.0f);

    view->setStitchLength(4.96f);
    view->setIsTriple(0);
    view->setDensity(40);
    view->setFlipHorizontal(true);
    EXPECT_EQ(ChangeCanObject(&wave, box, 0), &wave);
    EXPECT_EQ(wave.stitchLength, 50u);
    EXPECT_EQ(wave.motifStitchLength, 77u);
    EXPECT_TRUE(wave.motifIsSingleRun);
    EXPECT_EQ(wave.density, 40u);
    EXPECT_TRUE(wave.motifReverse);
    // Values the test did not edit must come through the trip to the view and back intact: 15 is
    // shown as 1.5 and stored as 15 again.
    EXPECT_EQ(wave.motifMinimumGap, 15);
    EXPECT_EQ(wave.motifWidth, 120u);
    EXPECT_EQ(wave.fillPattern, 12u);
    EXPECT_EQ(wave.smooth, 3);
    // An echo object is not the multi-wave view's to write.
    SEchoFill echo;
    EXPECT_EQ(ChangeCanObject(&echo, box, 0), nullptr);

    // An emptied density returns to 20, the value of a newly made object, and not to the 40 set
    // above.
    view->SetNilValueForKey("density");
    harness.RunUntilIdle();
    EXPECT_EQ(view->density(), 20);
}

} // namespace
