// The zoom model of document views without a scroll view: fit, limits, steps, real
// size, modes, unusable sizes, buddies, nested resizes and the zoom percentage helper.
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/ZoomView.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"
#include "SkeinhubUI1/Core/tests/FakeViewPhoto.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using QorPlatform::AppKit::View;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Size;
using QorPlatform::Foundation::Value;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ZoomViewTest : public QorPlatform::AppKit::Headless::HeadlessTest {};

// The fit of the default 2400 x 1500 document into 800 x 600, less a point and plus a unit.
const float kFit800x600 = float(std::min(799.0 / 2401.0, 599.0 / 1501.0));

// The view starts without a superview, so the tests that resize what shows put it into a Holder
// and change the holder's frame instead.
std::shared_ptr<QORZoomView> MakeView(double w = 800, double h = 600)
{
    return QORZoomView::Make(MakeRect(0, 0, w, h));
}

// A plain superview the view can be resized in (no scrolling).
std::shared_ptr<View> Holder(const std::shared_ptr<QORZoomView>& view, double w, double h)
{
    auto holder = QorPlatform::Foundation::Make<View>(MakeRect(0, 0, w, h));
    holder->AddSubview(view);
    return holder;
}

// Used where the input is unusable and the exact zoom is not laid down. The finite check stands
// apart from the range checks, so a failure tells a zoom that is not a number from one that is
// merely out of range.
void ExpectInsideLimits(const QORZoomView& view)
{
    const float z = view.CurrentZoom();
    EXPECT_TRUE(std::isfinite(z));
    EXPECT_GE(z, view.ZoomMin());
    EXPECT_LE(z, view.ZoomMax());
}

} // namespace

TEST_F(ZoomViewTest, ANewViewFitsTheDefaultDocument)
{
    auto view = MakeView();
    // The width is the tighter side: 799 / 2401 = 0.3328, while 599 / 1501 = 0.3991. The fit takes
    // the smaller quotient, so the whole document shows.
    EXPECT_NEAR(view->CurrentZoom(), 0.3328, 5e-5);
    EXPECT_FLOAT_EQ(view->CurrentZoom(), kFit800x600);
    EXPECT_EQ(view->GetZoomViewMode(), QORZoomView::kZoomFit);
    EXPECT_EQ(view->DocumentSize(), (Size{2400, 1500}));
    EXPECT_EQ(view->Frame().size, (Size{800, 600}));
    EXPECT_FLOAT_EQ(view->ZoomMin(), 0.0625f);
    EXPECT_FLOAT_EQ(view->ZoomMax(), 32);
    EXPECT_FLOAT_EQ(view->DefaultZoomClickIn(), 1.2f);
    // The step out is 1 / 1.2, so one step in followed by one step out returns to the same zoom.
    EXPECT_FLOAT_EQ(view->DefaultZoomClickOut(), 0.8333333f);
    EXPECT_FLOAT_EQ(view->ZoomForZoomFit(), kFit800x600);
    EXPECT_EQ(view->ValueForKey("currentZoom"), Value(kFit800x600));
}

TEST_F(ZoomViewTest, FactorsAndGestureMagnificationsStayInsideTheLimits)
{
    struct Case {
        float factor;
        float expected; // from zoom 1
    };
    // Finite factors beyond a limit stop at it: 1000 gives 32 and 0.0001 gives 0.0625. Zero and
    // negative factors end at the lower limit, an infinite factor of either sign counts as one
    // default step of 1.2, and NaN leaves the zoom at 1.
    const std::vector<Case> cases = {
        {1000, 32},     {0.0001f, 0.0625f}, {kInf, 1.2f}, {-kInf, 1.2f}, {kNaN, 1},
        {0, 0.0625f},   {-3, 0.0625f},      {1e30f, 32},  {2, 2},        {0.5f, 0.5f},
    };
    auto view = MakeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // Each case starts from zoom 1 again, so the expected zoom equals the factor wherever no
        // limit or special rule applies.
        view->ZoomSet(1, false);
        ASSERT_FLOAT_EQ(view->CurrentZoom(), 1);
        view->ZoomBy(c.factor, false);
        // The tolerance grows with the expected zoom, because float rounding does too.
        EXPECT_NEAR(view->CurrentZoom(), c.expected, 1e-5 * c.expected);
        EXPECT_EQ(view->GetZoomViewMode(), QORZoomView::kZoomFree);

        // A pinch of magnification m zooms by 1 + m.
        view->ZoomSet(1, false);
        QorPlatform::AppKit::Event pinch;
        pinch.type = QorPlatform::AppKit::EventType::Magnify;
        // Factor 2 becomes magnification 1, which the view turns back into 2. For tiny factors the
        // detour through 1 costs digits in float, and only the limits are checked on this path.
        pinch.magnification = c.factor - 1;
        view->MagnifyWithEvent(pinch);
        ExpectInsideLimits(*view);
    }
}

TEST_F(ZoomViewTest, AbsoluteZoomsAndStepsAreReachedAndClamped)
{
    auto view = MakeView();
    // These lie inside 0.0625 to 32, with 31.9 just below the upper limit, so they must be reached
    // and not merely limited.
    for (float zoom : {1.0f, 0.25f, 3.7f, 31.9f}) {
        view->ZoomSet(zoom, false);
        EXPECT_NEAR(view->CurrentZoom(), zoom, 1e-4 * zoom);
    }
    // Zero, a negative zoom and 0.001 fall below the lower limit, 100 and 1e20 lie above the upper
    // one, and NaN compares with neither. A plain min and max could let NaN through, hence the
    // finite check in the helper.
    for (float zoom : {0.0f, -1.0f, kNaN, 1e20f, 100.0f, 0.001f}) {
        SCOPED_TRACE(zoom);
        view->ZoomSet(zoom, false);
        ExpectInsideLimits(*view);
    }
    view->ZoomSet(1, false);
    view->ZoomInWithDefault();
    EXPECT_NEAR(view->CurrentZoom(), 1.2f, 1e-6);
    view->ZoomOutWithDefault();
    EXPECT_NEAR(view->CurrentZoom(), 1.0f, 1e-6);
}

TEST_F(ZoomViewTest, ASmallDocumentIsCentredInWhatShows)
{
    auto view = MakeView();
    view->SetDocumentSize({100, 100}, false);
    view->ZoomSet(1, false);
    // At zoom 1 the document covers only 100 x 100, but the frame does not shrink below the 800 x
    // 600 that shows. The rest becomes the margin around the document.
    EXPECT_EQ(view->Frame().size, (Size{800, 600}));
    // Half of the spare room on each axis: (800 - 100) / 2 = 350 and (600 - 100) / 2 = 250.
    EXPECT_EQ(view->CorrectDrawOffsetForZooming(), (Size{350, 250}));
    // The middle of the view less the offset is the middle of the document: 400 - 350 = 50 and 300
    // - 250 = 50. The rectangle conversions below do the same, and the way back adds the offset
    // again.
    EXPECT_EQ(view->CorrectPointToView({400, 300}), (Point{50, 50}));
    EXPECT_EQ(view->AdjustRectToZoom(MakeRect(400, 300, 1, 1)).origin, (Point{50, 50}));
    EXPECT_EQ(view->AdjustRectFromZoom(MakeRect(50, 50, 1, 1)).origin, (Point{400, 300}));
    // This pair moves between an origin in the middle of the document and one at its corner, so
    // (0, 0) and (50, 50) name the same spot of a 100 x 100 document.
    EXPECT_EQ(view->AdjustRectFrom00(MakeRect(0, 0, 1, 1)).origin, (Point{50, 50}));
    EXPECT_EQ(view->AdjustRectTo00(MakeRect(50, 50, 1, 1)).origin, (Point{0, 0}));

    // A large one fills the frame: no offset.
    view->SetDocumentSize({2400, 1500}, false);
    view->ZoomSet(2, false);
    // 2400 x 2 and 1500 x 2 exceed the 800 x 600 that shows, so the frame grows with the zoom and
    // no spare room is left to centre in.
    EXPECT_EQ(view->Frame().size, (Size{4800, 3000}));
    EXPECT_NEAR(view->CorrectDrawOffsetForZooming().width, 0, 1e-9);
    EXPECT_NEAR(view->CorrectDrawOffsetForZooming().height, 0, 1e-9);
}

TEST_F(ZoomViewTest, RealSizeIsAHundredOverTheCalibration)
{
    auto view = MakeView();
    ASSERT_EQ(view->RealSizeCalibration(), 260);
    view->ZoomPercentOfRealSize(100, false);
    // With the calibration of 260, a hundred percent is zoom 100 / 260 = 0.3846.
    EXPECT_NEAR(view->CurrentZoom(), 0.3846, 5e-5);
    EXPECT_NEAR(view->CurrentPercentOfRealSize(), 100, 1e-3);

    // Mode 2 on a small design: the fit would magnify beyond real size.
    view->SetDocumentSize({100, 100}, false);
    view->ZoomFitOrRealScale();
    // The plain fit would be min(799 / 101, 599 / 101) = 5.93, far above the 0.3846 of real size,
    // so real size wins.
    EXPECT_NEAR(view->CurrentZoom(), 100.0 / 260, 1e-5);
    EXPECT_EQ(view->GetZoomViewMode(), QORZoomView::kZoomFitNotBeyondRealSize);
    // A large one fits below real size.
    view->SetDocumentSize({12000, 9000}, false);
    view->ZoomFitOrRealScale();
    // Here the height decides: 599 / 9001 = 0.06655 against 799 / 12001 = 0.06658. Both are just
    // above the lower limit of 0.0625, so the fit is not cut off.
    EXPECT_NEAR(view->CurrentZoom(), std::min(799.0 / 12001, 599.0 / 9001), 1e-6);

    // Another document's fit, the view's own document kept.
    view->ZoomFitOrRealSizeWithAlternativeDocument({100, 100});
    EXPECT_NEAR(view->CurrentZoom(), 100.0 / 260, 1e-5);
    EXPECT_EQ(view->DocumentSize(), (Size{12000, 9000}));
    // The zoom now belongs to a size that is not the view's own document, and the mode is left at
    // free instead of one of the fit modes.
    EXPECT_EQ(view->GetZoomViewMode(), QORZoomView::kZoomFree);
}

TEST_F(ZoomViewTest, TheCalibrationIsReadFromTheAppearanceSettingsInASuperview)
{
    struct Case {
        Value stored;
        int64_t calibration;
    };
    // Whole numbers count whether they are stored as an integer or as a double. Text is refused
    // even when it spells a number, and zero, negative or huge values fall back to 260 as well.
    const std::vector<Case> cases = {
        {Value(130), 130}, {Value(130.0), 130}, {Value("130"), 260}, {Value(1e12), 260}, {Value(-5), 260}, {Value(0), 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.AsString());
        QorPlatform::Foundation::UserDefaults suite(QORConfigureSettingsBase::kSuiteName);
        // The value has to be in the suite before AwakeFromLayout below reads it. Each round
        // overwrites the same key, so no case inherits the one before.
        ASSERT_TRUE(suite.SetObject(QORConfigureSettingsBase::kRealSizeKey, c.stored));
        ASSERT_TRUE(suite.Synchronize());
        auto view = MakeView();
        auto holder = Holder(view, 800, 600);
        view->AwakeFromLayout();
        EXPECT_EQ(view->RealSizeCalibration(), c.calibration);
        view->ZoomPercentOfRealSize(100, false);
        // A stored 130 makes a hundred percent zoom 100 / 130 = 0.769, twice that of the default
        // 260.
        EXPECT_NEAR(view->CurrentZoom(), 100.0 / double(c.calibration), 1e-5);
    }
}

TEST_F(ZoomViewTest, UnusableDocumentsAndVisibleAreasKeepTheLastZoom)
{
    const std::vector<Size> documents = {
        {0, 1500}, {2400, 0}, {0, 0}, {-5, -5}, {std::nan(""), 100}, {1e300, 1e300}, {-1, 1500},
    };
    for (const Size& d : documents) {
        SCOPED_TRACE(testing::Message() << d.width << " x " << d.height);
        // A fresh view for each size keeps an earlier bad document from affecting the next case.
        auto view = MakeView();
        view->ZoomSet(0.5f, false);
        view->SetDocumentSize(d);
        ExpectInsideLimits(*view);
        // This also rules out a stored NaN, since NaN fails the comparison with zero.
        EXPECT_GE(view->DocumentSize().width, 0);
        EXPECT_LE(view->DocumentSize().width, QORZoomView::kMaxDocumentSide);
        EXPECT_GE(view->DocumentSize().height, 0);
        // Written as a negation so that NaN counts as unusable: NaN > 0 is false. The 1e300
        // document is positive, so for it only the limits are checked.
        if (!(d.width > 0 && d.height > 0)) {
            EXPECT_FLOAT_EQ(view->CurrentZoom(), 0.5f);
        }
        view->ZoomFitOrRealScale();
        ExpectInsideLimits(*view);
        view->ZoomFitOrRealSizeWithAlternativeDocument(d);
        ExpectInsideLimits(*view);
        view->ZoomBy(2, false);
        ExpectInsideLimits(*view);
    }

    // What shows shrinks to nothing: every mode keeps the zoom it had.
    for (uint64_t mode : {QORZoomView::kZoomFree, QORZoomView::kZoomFit, QORZoomView::kZoomFitNotBeyondRealSize}) {
        SCOPED_TRACE(mode);
        auto view = MakeView();
        auto holder = Holder(view, 800, 600);
        view->AwakeFromLayout();
        view->ZoomSet(0.75f, false);
        // Setting the mode must not refit at once: with the area still 800 x 600 that would give
        // 0.3328, and the 0.75 expected below for the fit mode could not hold.
        view->SetZoomViewMode(mode);
        holder->SetFrameSize({0, 0});
        view->SuperviewFrameDidChange();
        EXPECT_EQ(view->ValidSuperFrameSize(), (Size{0, 0}));
        ExpectInsideLimits(*view);
        if (mode == QORZoomView::kZoomFitNotBeyondRealSize)
            EXPECT_NEAR(view->CurrentZoom(), 100.0 / 260, 1e-5); // limited to real size, as always
        else
            EXPECT_FLOAT_EQ(view->CurrentZoom(), 0.75f);
        // An explicit fit into an area of nothing has no quotient to use either, and must still
        // end inside the limits.
        view->ZoomFit();
        ExpectInsideLimits(*view);
    }
}

TEST_F(ZoomViewTest, RealSizeZoomsWithAnUnusableFixFactorKeepTheZoom)
{
    for (float fix : {0.0f, -1.0f, kNaN, kInf}) {
        SCOPED_TRACE(fix);
        auto photo = QORZoomView::Make<FakeViewPhoto>(MakeRect(0, 0, 800, 600));
        // The fix factor scales real-size zooms, so zero, a negative, NaN or infinity would carry
        // straight into the zoom if it were used unchecked.
        photo->fixFactor = fix;
        photo->ZoomSet(0.5f, false);
        photo->SetDocumentSize({100, 100}, false);
        photo->ZoomFitOrRealScale();
        ExpectInsideLimits(*photo);
        photo->ZoomPercentOfRealSize(100, false);
        ExpectInsideLimits(*photo);
        // The percentage is found by dividing by the fix factor, which for a factor of zero would
        // otherwise be infinite.
        EXPECT_TRUE(std::isfinite(photo->CurrentPercentOfRealSize()));
    }
}

TEST_F(ZoomViewTest, ScaleForZoomFitWithPaddingLeavesTheModeAndSkipsEqualTargets)
{
    auto view = MakeView();
    view->ZoomSet(2, false);
    view->ScaleForZoomFitWithPadding(Size{-41, -21});
    // The padding is added to the area: 800 - 41 = 759 and 600 - 21 = 579. The document still
    // counts one unit more, so the width decides with 759 / 2401 = 0.3161.
    EXPECT_FLOAT_EQ(view->CurrentZoom(), float(std::min(759.0 / 2401, 579.0 / 1501)));
    EXPECT_EQ(view->GetZoomViewMode(), QORZoomView::kZoomFree);

    int bounds = 0;
    // Registered after the first padded fit, so that fit's own change of bounds is not counted.
    auto token = QorPlatform::Foundation::NotificationCenter::Default().AddObserver(
        QorPlatform::AppKit::kViewBoundsDidChangeNotification, view, [&](const auto&) { ++bounds; });
    view->ScaleForZoomFitWithPadding(Size{-41, -21});
    EXPECT_EQ(bounds, 0);
    // The plain fit is a different target, 0.3328 instead of 0.3161, so the bounds change exactly
    // once.
    view->ScaleForZoomFit();
    EXPECT_EQ(bounds, 1);
    EXPECT_FLOAT_EQ(view->CurrentZoom(), kFit800x600);
}

TEST_F(ZoomViewTest, ATinyDraggedRectangleIsAClickAndALargeOneIsZoomedTo)
{
    auto view = MakeView();
    auto holder = Holder(view, 800, 600);
    view->ZoomSet(1, false);
    view->ZoomToDocumentRect(MakeRect(100, 100, 2, 2), 25);
    // The 2 x 2 rectangle is below the limit of 25, so the zoom takes one default step instead of
    // blowing two units up to the whole view.
    EXPECT_NEAR(view->CurrentZoom(), 1.2f, 1e-6);
    EXPECT_EQ(view->GetZoomViewMode(), QORZoomView::kZoomFree);
    view->ZoomToDocumentRect(MakeRect(100, 100, 400, 200), 25);
    // 800 / 400 = 2 and 600 / 200 = 3; the smaller one keeps the whole rectangle in view.
    EXPECT_NEAR(view->CurrentZoom(), 2, 1e-5);
    // No width: the steps of the limits, never a zoom that is not a number.
    view->ZoomToDocumentRect(MakeRect(100, 100, 0, 0), 0);
    ExpectInsideLimits(*view);
}

TEST_F(ZoomViewTest, BuddiesFollowAndDoNotPingPong)
{
    auto a = MakeView();
    // The smaller frame tells a copied zoom from a copied mode: in free mode b takes a's number,
    // in fit mode it fits its own 400 x 300.
    auto b = MakeView(400, 300);
    auto stranger = MakeView();
    a->SetZoomBuddyIdentifier("PSAPictureOptionsPageZoomBuddy");
    b->SetZoomBuddyIdentifier("PSAPictureOptionsPageZoomBuddy");
    stranger->SetZoomBuddyIdentifier("ColorToneZoomBuddy");
    std::vector<const QorPlatform::Foundation::Object*> posters;
    // With no object given, the observer hears the posts of any view, so one from b would show up
    // in the list.
    auto token = QorPlatform::Foundation::NotificationCenter::Default().AddObserver(
        QORZoomView::kBuddyChangeNotification, nullptr, [&](const auto& note) { posters.push_back(note.object.get()); });

    a->SetDocumentSize({1000, 800}, false);
    a->ZoomSet(1.5f, false);
    // Each setBounds of a tells the buddies once; b and the stranger post nothing.
    ASSERT_FALSE(posters.empty());
    for (const auto* p : posters)
        EXPECT_EQ(p, a.get());
    EXPECT_NEAR(b->CurrentZoom(), 1.5f, 1e-4);
    EXPECT_EQ(b->GetZoomViewMode(), QORZoomView::kZoomFree);
    EXPECT_EQ(b->DocumentSize(), (Size{1000, 800}));
    EXPECT_FLOAT_EQ(stranger->CurrentZoom(), kFit800x600);

    posters.clear();
    a->ZoomFit();
    EXPECT_EQ(b->GetZoomViewMode(), QORZoomView::kZoomFit);
    // min(399 / 1001, 299 / 801) = 0.3733, while a itself fits at 599 / 801 = 0.7478. Only the
    // mode and the document are shared here.
    EXPECT_FLOAT_EQ(b->CurrentZoom(), float(std::min(399.0 / 1001, 299.0 / 801)));
    for (const auto* p : posters)
        EXPECT_EQ(p, a.get());

    // The record itself.
    const auto record = a->GetViewSyncObj();
    EXPECT_EQ(record.at("zoomViewMode"), Value(1));
    EXPECT_EQ(record.at("zoom"), Value(a->CurrentZoom()));
    EXPECT_EQ(record.at("docSize"), Value(Size{1000, 800}));
    EXPECT_EQ(record.at("ptCentre"), Value(Point{}));
    // Records of the wrong shape change nothing.
    const float before = b->CurrentZoom();
    // Text in place of a dictionary, an unknown mode and a mode that is no number. The last two
    // carry a usable zoom of 3, which must not be applied on its own.
    b->ApplyViewSyncObj(Value("zoom"));
    b->ApplyViewSyncObj(Value(QorPlatform::Foundation::ValueDictionary{{"zoomViewMode", Value(7)}, {"zoom", Value(3.0f)}}));
    b->ApplyViewSyncObj(Value(QorPlatform::Foundation::ValueDictionary{{"zoomViewMode", Value("x")}, {"zoom", Value(3.0f)}}));
    EXPECT_FLOAT_EQ(b->CurrentZoom(), before);
}

namespace {
// Each zoom change asks for another resize, as a view whose rulers resize the clip view.
class NestingView : public QORZoomView {
    QOR_OBJECT(NestingView, QORZoomView)
public:
    using QORZoomView::QORZoomView;
    void ZoomDidChange() override
    {
        QORZoomView::ZoomDidChange();
        deepest = std::max(deepest, SuperviewFrameDidChangeCount());
        ++calls;
        // Stops the nesting if the view's own guard does not, so that a broken guard gives a
        // failed check instead of an exhausted stack.
        if (calls < 50)
            SuperviewFrameDidChange();
    }
    unsigned deepest = 0;
    int calls = 0;
};
} // namespace

TEST_F(ZoomViewTest, NestedResizesStopAtTheSecondLevel)
{
    auto view = QORZoomView::Make<NestingView>(MakeRect(0, 0, 800, 600));
    auto holder = Holder(view, 800, 600);
    view->SetZoomViewMode(QORZoomView::kZoomFree);
    // Making the view and setting its mode may already have changed the zoom, so the counters
    // start again just before the resize under test.
    view->deepest = 0;
    view->calls = 0;
    view->SuperviewFrameDidChange();
    EXPECT_EQ(view->deepest, QORZoomView::kMaxSuperviewFrameDidChangeDepth);
    // The depth has to return to zero, or later resizes would be taken for nested ones and
    // refused.
    EXPECT_EQ(view->SuperviewFrameDidChangeCount(), 0u);
    // Shows that the view's guard ended the nesting and not the test's own stop at 50.
    EXPECT_LT(view->calls, 50);
}

TEST_F(ZoomViewTest, ThePercentageHelperZoomsPlainViewsAndPhotoPreviews)
{
    auto helper = QorPlatform::Foundation::Make<QORZoomViewPercentageHelper>();
    EXPECT_EQ(helper->Zoom(), 0);
    EXPECT_EQ(helper->MinZoom(), 0);
    EXPECT_EQ(helper->MaxZoom(), 100);

    auto plain = MakeView();
    helper->SetZoomView(plain);
    helper->SetValueForKey(Value(2.0), "zoom");
    EXPECT_NEAR(plain->CurrentZoom(), 2, 1e-4);
    helper->PhotoInputChanged();
    // The limits follow the zoom of 2 here: 1.6 is 0.8 times it and 16 is 8 times it.
    EXPECT_NEAR(helper->MinZoom(), 1.6, 1e-4);
    EXPECT_NEAR(helper->MaxZoom(), 16, 1e-3);
    EXPECT_NEAR(helper->Zoom(), 2, 1e-4);

    // A photo preview with stitches: percent of real size, and reports back.
    auto photo = QORZoomView::Make<FakeViewPhoto>(MakeRect(0, 0, 800, 600));
    photo->hasStitch = true;
    photo->fixFactor = 2;
    helper->SetZoomView(photo);
    EXPECT_EQ(photo->controller.lock(), helper);
    int zoomNotices = 0;
    auto token = QorPlatform::Foundation::Observe(helper, "zoom", 0, [&](const auto&) { ++zoomNotices; });
    helper->SetZoom(50);
    // Fifty percent is 50 / 260 = 0.1923, times the fix factor of 2 gives zoom 0.3846.
    EXPECT_NEAR(photo->CurrentZoom(), 50.0 / 260 * 2, 1e-5);
    EXPECT_NEAR(photo->CurrentPercentOfRealSize(), 50, 1e-2);
    // SetZoom has notified observers by itself, so the count restarts to catch only what the photo
    // reports back.
    zoomNotices = 0;
    photo->ZoomBy(2, false);
    EXPECT_NEAR(helper->Zoom(), 100, 1e-2);
    EXPECT_GE(zoomNotices, 1);
    // Reported back without zooming the view again.
    EXPECT_NEAR(photo->CurrentPercentOfRealSize(), 100, 1e-2);
    const float kept = helper->MinZoom();
    helper->PhotoInputChanged();
    EXPECT_EQ(helper->MinZoom(), kept);

    // Moving to another view clears the old one's controller.
    auto other = QORZoomView::Make<FakeViewPhoto>(MakeRect(0, 0, 800, 600));
    helper->SetZoomView(other);
    // The old photo must let go, or its later zooms would still be reported to a helper that now
    // shows another view.
    EXPECT_EQ(photo->controller.lock(), nullptr);
    EXPECT_EQ(other->controller.lock(), helper);
    // Without stitches a photo zooms by factor.
    helper->SetZoom(1.25f);
    EXPECT_NEAR(other->CurrentZoom(), 1.25, 1e-4);
}
