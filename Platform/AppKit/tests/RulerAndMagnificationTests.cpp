// Rulers on a scroll view (ticks per unit and scale, origin offset, registered units,
// markers dragged with the client asked, the accessory view) and the scroll view's
// magnification, per-direction line and page scrolling and document cursor.
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/RulerView.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Foundation/Log.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;

namespace {

// Serves as both the document view and the ruler's client. Each client call adds a word to
// `heard`, so tests can check which questions were asked and in what order.
class Canvas : public View, public RulerViewClient {
    QOR_OBJECT(Canvas, View)
public:
    using View::View;
    bool IsFlipped() const override { return flipped; }
    bool RulerShouldMoveMarker(RulerView&, RulerMarker&) override
    {
        heard.push_back("should");
        return allowMoves;
    }
    double RulerWillMoveMarker(RulerView&, RulerMarker&, double proposed) override
    {
        heard.push_back("will");
        // The returned value replaces the proposed one: 94 / 10 = 9.4, rounds to 9, and gives 90.
        return std::round(proposed / 10) * 10; // snaps to tens
    }
    void RulerDidMoveMarker(RulerView&, RulerMarker&) override { heard.push_back("did"); }
    // A press away from the markers adds one there.
    void RulerHandleMouseDown(RulerView& ruler, const Event& e) override
    {
        heard.push_back("press");
        // The press comes in window coordinates; it is converted to the ruler's own and then to a
        // document location, the inverse of RulerPosition. A click at RulerPosition(300) thus
        // creates a marker at 300, whatever the scroll position or scale.
        ruler.AddMarker(Make<RulerMarker>(ruler.DocumentLocation(ruler.ConvertPointFromView(e.locationInWindow, nullptr).x)));
    }
    // IsFlipped reads this field on each call, so a test can turn the document over after the
    // rulers exist.
    bool flipped = false, allowMoves = true;
    std::vector<std::string> heard;
};

// A ruler that draws marks of its own, and a scroll view that makes such rulers.
class OwnRuler : public RulerView {
    QOR_OBJECT(OwnRuler, RulerView)
public:
    using RulerView::RulerView;
    int drawn = 0;

protected:
    // Counts and draws nothing, which is enough to show that the override is called.
    void DrawHashMarksAndLabelsInRect(const Rect&, Graphics::GraphicsContext&) override { ++drawn; }
};

class OwnRulersScrollView : public ScrollView {
    QOR_OBJECT(OwnRulersScrollView, ScrollView)
public:
    using ScrollView::ScrollView;

protected:
    std::shared_ptr<RulerView> MakeRulerView(RulerOrientation orientation) const override
    {
        // The method is const, so shared_from_this() yields a pointer to const, while the ruler's
        // constructor takes a mutable scroll view; hence the cast. The object must already be
        // owned by a shared_ptr, so this cannot run from the constructor.
        auto self = std::const_pointer_cast<View>(std::static_pointer_cast<const View>(shared_from_this()));
        return Make<OwnRuler>(std::static_pointer_cast<ScrollView>(self), orientation);
    }
};

// Sets up a 400 by 300 scroll view with both scrollers and both rulers over a 1920 by 1000
// document. Expected numbers in the tests derive from these sizes.
class RulerTest : public Headless::HeadlessTest {
protected:
    RulerTest()
    {
        window = Make<Window>(MakeRect(100, 100, 600, 400));
        window->MakeKeyAndOrderFront();
        scroll = Make<ScrollView>(MakeRect(10, 10, 400, 300));
        scroll->SetHasVerticalScroller(true);
        scroll->SetHasHorizontalScroller(true);
        canvas = Make<Canvas>(MakeRect(0, 0, 1920, 1000));
        scroll->SetDocumentView(canvas);
        scroll->SetHasHorizontalRuler(true);
        scroll->SetHasVerticalRuler(true);
        scroll->SetRulersVisible(true);
        window->ContentView()->AddSubview(scroll);
        // Fetched last, after the horizontal ruler has been switched on.
        ruler = scroll->HorizontalRulerView();
    }
    // Screen distance between neighbouring labelled marks, and between the finest marks.
    static std::pair<double, double> Spacings(const std::vector<RulerView::Tick>& ticks)
    {
        // The start values double as "not found": `label` stays 0 with fewer than two labelled
        // ticks, `finest` stays huge with fewer than two ticks, and NaN in `last` means that no
        // label has been seen yet.
        double label = 0, finest = 1e18, last = NAN;
        // Written as i + 1 < size, because size - 1 would wrap round to a huge number for an empty
        // list.
        for (std::size_t i = 0; i + 1 < ticks.size(); ++i)
            finest = std::min(finest, std::abs(ticks[i + 1].position - ticks[i].position));
        for (const auto& t : ticks)
            if (t.level == 0) {
                // The check for 0 keeps the first gap found; later labels do not overwrite it.
                if (!std::isnan(last) && label == 0)
                    label = std::abs(t.position - last);
                last = t.position;
            }
        return {label, finest};
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<RulerView> ruler;
};

TEST_F(RulerTest, RulersTakeTheirPlaceBesideTheClipView)
{
    const auto vertical = scroll->VerticalRulerView();
    EXPECT_FALSE(ruler->IsHidden());
    // The scroller takes 15 of the 400 points, leaving 385, and the vertical ruler takes its
    // thickness from the left. The y value places the ruler along the top edge, as y grows upwards
    // here.
    EXPECT_EQ(ruler->Frame(), MakeRect(RulerView::kRuleThickness, 300 - RulerView::kRuleThickness, 385 - RulerView::kRuleThickness,
                                       RulerView::kRuleThickness));
    EXPECT_EQ(vertical->Frame().size.width, RulerView::kRuleThickness);
    // 385 - 16 = 369 wide and 300 - 15 - 16 = 269 high, with the vertical ruler on the left and
    // the scroller below.
    EXPECT_EQ(scroll->ContentView()->Frame(), MakeRect(16, 15, 369, 269));
    // An accessory view thickens the ruler; hiding the rulers gives the room back.
    ruler->SetAccessoryView(Make<View>(MakeRect(0, 0, 50, 20)));
    EXPECT_EQ(ruler->RequiredThickness(), RulerView::kRuleThickness + 20);
    EXPECT_EQ(scroll->ContentView()->Frame().size.height, 269 - 20);
    // The accessory view sits beyond the rule and is stretched from its own 50 points to the
    // ruler's full width.
    EXPECT_EQ(ruler->AccessoryView()->Frame(), MakeRect(0, RulerView::kRuleThickness, ruler->Frame().size.width, 20));
    scroll->SetRulersVisible(false);
    EXPECT_TRUE(ruler->IsHidden());
    // The accessory view is still set, but a hidden ruler claims no room; just the 15 points of
    // each scroller stay reserved.
    EXPECT_EQ(scroll->ContentView()->Frame(), MakeRect(0, 15, 385, 285));
}

TEST_F(RulerTest, TicksFollowTheUnitAndTheScaleOnScreen)
{
    // The label spacing is measured on screen, so it combines unit size, magnification and the
    // step chosen between labels.
    struct Case {
        const char* unit;
        double magnification;
        double labelSpacing; // on screen
        std::vector<std::string> firstLabels;
    };
    // Steps grow or shrink until labels fit. At 0.25 an inch is 18 points on screen, so only each
    // second inch is labelled, 36 apart. At 100 a millimetre is about 283 points, so halves are
    // labelled. At 0.01, 5000 document points cover 50 on screen.
    const Case cases[] = {
        {kRulerUnitPoints, 1, 50, {"0", "50", "100"}},
        {kRulerUnitPoints, 4, 40, {"0", "10", "20"}},
        {kRulerUnitInches, 1, 72, {"0", "1", "2"}},
        {kRulerUnitInches, 0.25, 72 * 0.25 * 2, {"0", "2", "4"}},
        {kRulerUnitCentimetres, 1, 72 / 2.54, {"0", "1", "2"}},
        {kRulerUnitMillimetres, 1, 720 / 25.4, {"0", "10", "20"}},
        {kRulerUnitMillimetres, 100, 7200 / 25.4 / 2, {"0.0", "0.5", "1.0"}},
        {kRulerUnitPoints, 0.01, 1000 * 0.01 * 5, {"0", "5000", "10000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " at " + std::to_string(c.magnification));
        ASSERT_TRUE(ruler->SetMeasurementUnits(c.unit));
        // The limits are widened before the magnification is set; the default range of 0.25 to 4
        // would otherwise clamp the 0.01 and 100 cases.
        scroll->SetMinMagnification(0.01);
        scroll->SetMaxMagnification(100);
        scroll->SetMagnification(c.magnification);
        // Changing the magnification can move the visible part, so the document's origin is
        // brought back; the expected labels start at "0".
        scroll->ContentView()->ScrollToPoint({0, 0});
        const auto ticks = ruler->TickMarks();
        ASSERT_FALSE(ticks.empty());
        const auto [label, finest] = Spacings(ticks);
        EXPECT_NEAR(label, c.labelSpacing, 1e-6);
        EXPECT_GE(label, RulerView::kMinLabelSpacing);
        // The small allowance covers rounding when two tick positions are subtracted.
        EXPECT_GE(finest, RulerView::kMinTickSpacing - 1e-9);
        std::vector<std::string> labels;
        for (const auto& t : ticks)
            if (t.level == 0 && labels.size() < 3)
                labels.push_back(t.label);
        EXPECT_EQ(labels, c.firstLabels);
        // The first label stands where the document's zero shows.
        for (const auto& t : ticks)
            if (t.level == 0) {
                EXPECT_NEAR(t.position, ruler->RulerPosition(0), 1e-6);
                break;
            }
    }
}

TEST_F(RulerTest, TheDocumentsOwnScaleAndTheOriginOffsetMoveTheMarks)
{
    ruler->SetMeasurementUnits(kRulerUnitInches);
    canvas->ScaleUnitSquareToSize({0.5, 0.5}); // two document points per frame point
    // 72 document points at half scale.
    EXPECT_NEAR(Spacings(ruler->TickMarks()).first, 36, 1e-6); // an inch is 36 points on screen
    // Moves the ruler's zero two inches into the document, so the mark labelled "0" has to stand
    // where location 144 shows.
    ruler->SetOriginOffset(144);
    for (const auto& t : ruler->TickMarks()) {
        if (t.label == "0") {
            EXPECT_NEAR(t.position, ruler->RulerPosition(144), 1e-6);
        }
    }
    // The vertical ruler of a flipped document counts downwards.
    canvas->flipped = true;
    auto vertical = scroll->VerticalRulerView();
    vertical->SetMeasurementUnits(kRulerUnitInches);
    scroll->ContentView()->ScrollToPoint({0, 0});
    // NaN makes the comparison below fail if a label is missing, so an absent tick cannot pass
    // unnoticed.
    double zero = NAN, one = NAN;
    for (const auto& t : vertical->TickMarks()) {
        if (t.label == "0")
            zero = t.position;
        if (t.label == "2")
            one = t.position;
    }
    // `one` holds the position of label "2": two inches at half scale are 2 * 72 * 0.5 = 72. The
    // difference is positive because the higher label has the smaller coordinate, which means it
    // lies further down.
    EXPECT_NEAR(zero - one, 72, 1e-6);
}

TEST_F(RulerTest, UnitsAreRegisteredAndBadOnesClampedWithALogLine)
{
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    // One hoop is 100 points and the step down is a half, which gives the 50 checked below.
    RulerView::RegisterUnit({"Hoops", "h", 100, {2}, {0.5}});
    EXPECT_TRUE(ruler->SetMeasurementUnits("Hoops"));
    EXPECT_NEAR(Spacings(ruler->TickMarks()).first, 50, 1e-6); // half hoops: the finer labels stand 50 apart
    EXPECT_TRUE(logs.empty());
    struct Case {
        double points;
        std::vector<double> up, down;
        double wantPoints;
    };
    // Zero, negative and oversized lengths go to the nearest limit, and NaN becomes 1. In the last
    // case the length is fine and the step lists hold unusable entries, so the length is kept.
    const Case cases[] = {{0, {2}, {0.5}, RulerView::kMinPointsPerUnit},
                          {-3, {2}, {0.5}, RulerView::kMinPointsPerUnit},
                          {std::nan(""), {2}, {0.5}, 1},
                          {1e300, {2}, {0.5}, RulerView::kMaxPointsPerUnit},
                          {10, {1, std::nan("")}, {2, 0}, 10}};
    for (const auto& c : cases) {
        logs.clear();
        RulerView::RegisterUnit({"Bad", "b", c.points, c.up, c.down});
        // One line per registration, even when both step lists contain a bad entry.
        EXPECT_EQ(logs.size(), 1u);
        const RulerUnit* unit = RulerView::UnitNamed("Bad");
        ASSERT_NE(unit, nullptr);
        // The name is registered again in each pass, so this also shows that the newer definition
        // replaces the older one.
        EXPECT_EQ(unit->pointsPerUnit, c.wantPoints);
        EXPECT_FALSE(unit->stepUpCycle.empty());
        EXPECT_FALSE(unit->stepDownCycle.empty());
        ASSERT_TRUE(ruler->SetMeasurementUnits("Bad"));
        const auto ticks = ruler->TickMarks(); // bounded whatever the unit
        // No more ticks than fit at the minimum spacing, plus two for the ends. This guards
        // against a tiny unit producing an endless list.
        EXPECT_LE(ticks.size(), std::size_t(ruler->Bounds().size.width / RulerView::kMinTickSpacing) + 2);
    }
    logs.clear();
    EXPECT_FALSE(ruler->SetMeasurementUnits("Furlongs"));
    // A refused name leaves the current unit in force.
    EXPECT_EQ(ruler->MeasurementUnits(), "Bad");
    ruler->SetOriginOffset(std::nan(""));
    EXPECT_EQ(ruler->OriginOffset(), 0);
    // One line for the unknown unit and one for the offset that was not a number.
    EXPECT_EQ(logs.size(), 2u);
    // The sink refers to the local `logs`, so it must be taken out before the test ends.
    Foundation::SetLogSinkForTesting(nullptr);
}

TEST_F(RulerTest, MarkersAreDraggedWhileTheClientIsAsked)
{
    ruler->SetClientView(canvas);
    auto marker = Make<RulerMarker>(40.0);
    auto fixed = Make<RulerMarker>(200.0);
    fixed->SetMovable(false);
    ruler->AddMarker(marker);
    ruler->AddMarker(fixed);
    // Two markers still need just one marker band, as they stand side by side.
    EXPECT_EQ(ruler->RequiredThickness(), RulerView::kRuleThickness + RulerView::kMarkerThickness);
    // Two points into the marker band, so that the press lands on a marker and not on the scale.
    const double y = RulerView::kRuleThickness + 2;
    harness.Drag(ruler, {ruler->RulerPosition(40), y}, {ruler->RulerPosition(94), y});
    // The drag ends at 94 and the client's snapping turns that into 90.
    EXPECT_EQ(marker->MarkerLocation(), 90);
    EXPECT_EQ(canvas->heard.front(), "should");
    EXPECT_EQ(canvas->heard.back(), "did");
    harness.Drag(ruler, {ruler->RulerPosition(200), y}, {ruler->RulerPosition(300), y});
    EXPECT_EQ(fixed->MarkerLocation(), 200);
    canvas->allowMoves = false;
    // Emptied so that the list below holds this drag alone.
    canvas->heard.clear();
    harness.Drag(ruler, {ruler->RulerPosition(90), y}, {ruler->RulerPosition(150), y});
    EXPECT_EQ(marker->MarkerLocation(), 90);
    // Once the client refuses, it is neither asked for a position nor told of a move.
    EXPECT_EQ(canvas->heard, (std::vector<std::string>{"should"}));
    ruler->RemoveMarker(marker);
    // Removal also clears the marker's link to its ruler, although the test still holds the
    // marker.
    EXPECT_EQ(marker->Ruler(), nullptr);
    EXPECT_EQ(ruler->Markers().size(), 1u);
    canvas->heard.clear();
    // The remaining marker stands at 200, so a press at 300 misses it and goes to the client,
    // which adds a marker there; that is why the count rises to 2.
    harness.ClickAt(ruler, {ruler->RulerPosition(300), y});
    EXPECT_EQ(canvas->heard, (std::vector<std::string>{"press"}));
    ASSERT_EQ(ruler->Markers().size(), 2u);
    EXPECT_NEAR(ruler->Markers().back()->MarkerLocation(), 300, 1e-9);
}

TEST_F(RulerTest, RulersDrawTheirMarksAndMarkers)
{
    ruler->SetMeasurementUnits(kRulerUnitCentimetres);
    const auto plain = harness.RecordingText(*window);
    ruler->AddMarker(Make<RulerMarker>(100.0));
    const auto marked = harness.RecordingText(*window);
    // The recordings are compared only for being different, so the test does not depend on the
    // exact drawing commands.
    EXPECT_NE(plain, marked);
    scroll->SetMagnification(2);
    EXPECT_NE(harness.RecordingText(*window), marked);
}

TEST_F(RulerTest, MagnificationIsClampedAndKeepsItsCentre)
{
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    struct Case {
        double set, want;
        std::size_t lines;
    };
    // The range is 0.25 to 4. A plain excess such as 10 is clamped without a log line, while zero,
    // negative, NaN and extreme values such as 1e9 are clamped and logged.
    const Case cases[] = {{2, 2, 0}, {0.5, 0.5, 0}, {10, 4, 0}, {0, 0.25, 1}, {-1, 0.25, 1}, {std::nan(""), 0.25, 1}, {1e9, 4, 1}};
    for (const auto& c : cases) {
        logs.clear();
        scroll->SetMagnification(c.set);
        EXPECT_EQ(scroll->Magnification(), c.want) << c.set;
        EXPECT_EQ(logs.size(), c.lines) << c.set;
        // The clip view's bounds show how much of the document is visible: at 2 the 369 point
        // frame covers 184.5 document points.
        EXPECT_NEAR(scroll->ContentView()->Bounds().size.width, scroll->ContentView()->Frame().size.width / c.want, 1e-9);
    }
    logs.clear();
    // The limits have limits of their own, and each correction writes one line.
    scroll->SetMaxMagnification(1e6);
    scroll->SetMinMagnification(0);
    EXPECT_EQ(scroll->MaxMagnification(), ScrollView::kMaxMagnification);
    EXPECT_EQ(scroll->MinMagnification(), ScrollView::kMinMagnification);
    EXPECT_EQ(logs.size(), 2u);
    Foundation::SetLogSinkForTesting(nullptr);

    // A point keeps its place on screen.
    scroll->SetMagnification(1);
    scroll->ContentView()->ScrollToPoint({300, 200});
    const Point p{400, 300};
    // Converted to window coordinates before and after, so the comparison covers magnification and
    // scrolling together.
    const Point before = canvas->ConvertPointToView(p, nullptr);
    scroll->SetMagnificationCenteredAtPoint(3, p);
    const Point after = canvas->ConvertPointToView(p, nullptr);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
    // Fitting a rectangle shows all of it, in the middle.
    const Rect fit = MakeRect(600, 300, 738, 269);
    scroll->MagnifyToFitRect(fit);
    // The smaller ratio wins: 369 / 738 = 0.5 for the width against 269 / 269 = 1 for the height.
    // Using the larger would cut off the sides.
    EXPECT_NEAR(scroll->Magnification(), 0.5, 1e-9);
    const Rect shown = scroll->ContentView()->DocumentVisibleRect();
    // The centre of the rectangle is 600 + 369 = 969 and 300 + 134.5 = 434.5. At 0.5 the view
    // shows 538 points of height, so the spare height is split evenly above and below.
    EXPECT_NEAR(shown.origin.x + shown.size.width / 2, 969, 1e-6);
    EXPECT_NEAR(shown.origin.y + shown.size.height / 2, 434.5, 1e-6);
}

TEST_F(RulerTest, MagnifyEventsActOnlyWhenAllowed)
{
    // Ignored, since gestures are off until allowed; setting the magnification in code does not
    // need that permission.
    harness.Magnify(scroll->ContentView(), 0.5);
    EXPECT_EQ(scroll->Magnification(), 1);
    scroll->SetAllowsMagnification(true);
    harness.Magnify(scroll->ContentView(), 0.5);
    EXPECT_NEAR(scroll->Magnification(), 1.5, 1e-9);
    harness.Magnify(scroll->ContentView(), -0.9);
    // The gesture multiplies: 1.5 * (1 - 0.9) = 0.15, which is raised to 0.25. Adding the amount
    // would have given 0.6.
    EXPECT_NEAR(scroll->Magnification(), 0.25, 1e-9); // the minimum
}

TEST_F(RulerTest, LinesAndPagesScrollEachDirectionByItsOwnAmount)
{
    // Without rulers the clip view is 385 by 285, the size used in the page steps below.
    scroll->SetRulersVisible(false);
    scroll->SetVerticalLineScroll(20);
    scroll->SetHorizontalLineScroll(5);
    scroll->SetHorizontalPageScroll(100);
    scroll->SetVerticalLineScroll(-3); // ignored
    auto clip = scroll->ContentView();
    clip->ScrollToPoint({500, 500});
    struct Step {
        double lx, ly, px, py;
        Point at;
    };
    // Each step starts where the last one ended. Positive x moves left by 5 and positive y moves
    // up by 20. The page amount of 100 is the part kept in view, so a page to the right covers 385
    // - 100 = 285. The last step stops at 1000 - 285 = 715.
    const Step steps[] = {{1, 0, 0, 0, {495, 500}}, {0, 1, 0, 0, {495, 520}}, {-2, -2, 0, 0, {505, 480}},
                          {0, 0, -1, 0, {505 + 285, 480}}, {0, 0, 0, 1, {790, 715}}}; // the top of the document
    for (const auto& s : steps) {
        scroll->ScrollLines(s.lx, s.ly);
        scroll->ScrollPages(s.px, s.py);
        EXPECT_EQ(clip->Bounds().origin, s.at);
    }
    Event key;
    key.type = EventType::KeyDown;
    key.keyCode = KeyCode::kRightArrow;
    scroll->KeyDown(key);
    // An arrow key moves by one horizontal line: 790 + 5.
    EXPECT_EQ(clip->Bounds().origin.x, 795);
}

TEST_F(RulerTest, TheDocumentCursorShowsOverTheDocument)
{
    harness.MoveMouseTo(scroll->ContentView(), {50, 50});
    EXPECT_NE(harness.CurrentCursorName(), Cursor::Crosshair()->Name());
    scroll->SetDocumentCursor(Cursor::Crosshair());
    // The pointer goes to a different spot, so a real move reaches the view after the cursor has
    // been set.
    harness.MoveMouseTo(scroll->ContentView(), {60, 50});
    EXPECT_EQ(harness.CurrentCursorName(), Cursor::Crosshair()->Name());
}

TEST_F(RulerTest, AScrollViewMakesRulersOfItsOwnKindThatDrawTheirOwnMarks)
{
    auto own = Make<OwnRulersScrollView>(MakeRect(420, 10, 170, 300));
    own->SetDocumentView(Make<View>(MakeRect(0, 0, 500, 500)));
    own->SetHasHorizontalRuler(true);
    own->SetRulersVisible(true);
    window->ContentView()->AddSubview(own);
    // Hides the fixture's member of the same name. The cast gives null if the scroll view made an
    // ordinary ruler, which the assertion catches before the pointer is used.
    auto ruler = std::dynamic_pointer_cast<OwnRuler>(own->HorizontalRulerView());
    ASSERT_NE(ruler, nullptr);
    // Forces a drawing pass, without which the counter could still be 0.
    window->Display();
    EXPECT_GT(ruler->drawn, 0);
}

TEST_F(RulerTest, ReservedThicknessesKeepTheirRoom)
{
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& s) { logs.push_back(s); });
    struct Case {
        double markers, accessory, thickness;
        std::size_t lines;
    };
    // Negative and NaN amounts count as 0 and an excessive one is cut to the maximum, with one
    // line per corrected value; the fourth case corrects both and so logs two.
    const Case cases[] = {{0, 0, RulerView::kRuleThickness, 0},
                          {10, 0, RulerView::kRuleThickness + 10, 0},
                          {10, 30, RulerView::kRuleThickness + 40, 0},
                          {-5, std::nan(""), RulerView::kRuleThickness, 2},
                          {1e9, 0, RulerView::kRuleThickness + RulerView::kMaxReservedThickness, 1}};
    for (const auto& c : cases) {
        logs.clear();
        // Both values are set in each pass, so nothing carries over from the case before.
        ruler->SetReservedThicknessForMarkers(c.markers);
        ruler->SetReservedThicknessForAccessoryView(c.accessory);
        EXPECT_EQ(ruler->RequiredThickness(), c.thickness);
        // The frame follows at once, with no separate layout call.
        EXPECT_EQ(ruler->Frame().size.height, c.thickness);
        EXPECT_EQ(logs.size(), c.lines);
    }
    Foundation::SetLogSinkForTesting(nullptr);
    // A reserved band holds a smaller accessory view at its own place.
    ruler->SetReservedThicknessForMarkers(0);
    ruler->SetReservedThicknessForAccessoryView(30);
    ruler->SetAccessoryView(Make<View>(MakeRect(0, 0, 40, 12)));
    // The reserved 30 counts and the view's own 12 does not add to it, so swapping in accessory
    // views of up to 30 points keeps the ruler's size.
    EXPECT_EQ(ruler->RequiredThickness(), RulerView::kRuleThickness + 30);
    EXPECT_EQ(ruler->AccessoryView()->Frame().origin.y, RulerView::kRuleThickness);
}

} // namespace
