// Sliders and steppers (clicks, drags, keys, ticks, limits, repeats on the clock,
// bindings both ways) and scrolling (a view inside a clip view inside a scroll view:
// wheel lines and precise deltas, scroller pages and knob drags, constraints and
// auto-hiding scrollers).
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// The observable model that the controls bind to. Describe gives each property the key string that
// bindings name, such as "mm", and the setters announce changes under the same string, so the two
// spellings must agree or a bound control would not hear of a change.
class Length : public Foundation::Object {
    QOR_OBJECT(Length, Foundation::Object)
public:
    static void Describe(ClassBuilder<Length>& c)
    {
        c.Property("mm", &Length::Mm, &Length::SetMm).Property("top", &Length::Top, &Length::SetTop);
    }
    double Mm() const { return m_mm; }
    void SetMm(double v)
    {
        // Counts calls, not changes: it goes up before the value is stored, even if the new value
        // equals the old one. Tests reset it to 0 after binding to count how often a control
        // writes back.
        ++sets;
        Foundation::SetObserved(*this, "mm", m_mm, v);
    }
    double Top() const { return m_top; }
    void SetTop(double v) { Foundation::SetObserved(*this, "top", m_top, v); }
    int sets = 0;

private:
    double m_mm = 10, m_top = 100;
};

// Inches on screen, millimetres in the model.
class InchTransformer : public Foundation::ValueTransformer {
    QOR_OBJECT(InchTransformer, Foundation::ValueTransformer)
public:
    // Model to control: 25.4 mm becomes 1 inch.
    Value Transform(const Value& v) const override { return Value(v.AsDouble() / 25.4); }
    // Edits in a bound control have to come back as millimetres, so the transformer declares that
    // it works in both directions.
    bool AllowsReverseTransformation() const override { return true; }
    // Control to model, the exact inverse of Transform: 2.5 inches typed becomes 63.5 mm.
    Value ReverseTransform(const Value& v) const override { return Value(v.AsDouble() * 25.4); }
};

// Each test gets a fresh key window and model from the constructor, so values and bindings do not
// carry over from one test to the next.
class RangeTest : public Headless::HeadlessTest {
protected:
    RangeTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 400, 300));
        window->MakeKeyAndOrderFront();
        model = Make<Length>();
    }
    // Makes a view and puts it in the window's content view. The frame is in content view
    // coordinates, and the view has to be in the window before events can reach it.
    template <class T> std::shared_ptr<T> Add(Rect frame)
    {
        auto v = Make<T>(frame);
        window->ContentView()->AddSubview(v);
        return v;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Length> model;
};

// The value comes from where the pointer ends up: (x - 8) / 200 of the range, clamped to the
// limits. With "ticks only" it then snaps to the nearest tick.
TEST_F(RangeTest, SliderClicksDragsAndKeysSetValuesInsideItsLimits)
{
    // Knob 16 wide: the track runs from x 8 to 208 on a 216-point slider.
    auto slider = Add<Slider>(Foundation::MakeRect(10, 10, 216, 22));
    slider->SetMinValue(0);
    slider->SetMaxValue(100);
    struct Case {
        double x;
        int ticks;
        bool ticksOnly;
        double value;
    };
    // With limits 0 to 100, x 60 gives (60 - 8) / 200, or 26. Five ticks lie at 0, 25, 50, 75 and
    // 100, so 26 snaps to 25, while x 90 gives 41 and snaps up to 50. Ticks without the "only"
    // flag leave 26 alone.
    const Case cases[] = {
        {8, 0, false, 0},     {108, 0, false, 50}, {208, 0, false, 100}, {-50, 0, false, 0}, {500, 0, false, 100},
        {60, 5, true, 25},    {90, 5, true, 50},   {60, 5, false, 26},   {200, 3, true, 100},
    };
    for (const auto& c : cases) {
        slider->SetNumberOfTickMarks(c.ticks);
        slider->SetAllowsTickMarkValuesOnly(c.ticksOnly);
        // Each drag starts at the same x and only its end differs, so the expected value does not
        // depend on the case before.
        harness.Drag(slider, {100, 11}, {c.x, 11});
        EXPECT_NEAR(slider->DoubleValue(), c.value, 1e-9) << c.x << " ticks " << c.ticks;
    }
    slider->SetNumberOfTickMarks(0);
    slider->SetAllowsTickMarkValuesOnly(false);
    ASSERT_TRUE(window->MakeFirstResponder(slider));
    slider->SetDoubleValue(50);
    harness.PressKey(KeyCode::kRightArrow);
    // With no alternate increment set, an arrow key moves by 5 on this range of 100.
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 55);
    harness.PressKey(KeyCode::kEnd);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 100);
    // Already at the maximum, so a further step up is clamped and does not run past 100.
    harness.PressKey(KeyCode::kUpArrow);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 100);
    // An alternate increment steps the arrow keys by itself.
    slider->SetAltIncrementValue(2);
    harness.PressKey(KeyCode::kLeftArrow);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 98);
    // A negative alternate increment is ignored and the arrow keys return to the step of 5: 98
    // goes to 93, not to 99.
    slider->SetAltIncrementValue(-1);
    harness.PressKey(KeyCode::kLeftArrow);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 93);
    // Vertical by shape: the value follows y.
    auto vertical = Add<Slider>(Foundation::MakeRect(300, 10, 22, 216));
    EXPECT_TRUE(vertical->IsVertical());
    harness.Click(vertical);
    // This slider keeps its default limits, and a click at its middle gives 0.5.
    EXPECT_NEAR(vertical->DoubleValue(), 0.5, 1e-9);
    // Values set from outside are clamped too.
    slider->SetDoubleValue(-5);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 0);
    slider->SetDoubleValue(std::nan(""));
    // Not a number must not be stored: it would compare false with both limits and slip through a
    // plain clamp.
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 0);
}

// A tick's rectangle is 1 point thick and centred on the tick's position, so its origin lies half
// a point before it.
TEST_F(RangeTest, TickMarkRectanglesLieWhereTheTicksAreDrawn)
{
    // Knob 16 wide: the ticks run from x 8 to 208 on a 216-point slider.
    auto slider = Add<Slider>(Foundation::MakeRect(10, 10, 216, 22));
    struct Case {
        int ticks, index;
        double x;
        bool empty;
    };
    // Five ticks are 50 points apart: index 0 at x 8 gives 7.5, index 2 at 108 gives 107.5, index
    // 4 at 208 gives 207.5. A single tick sits in the middle of the track. An index outside the
    // ticks, or no ticks at all, gives an empty rectangle.
    const Case cases[] = {{5, 0, 7.5, false}, {5, 4, 207.5, false}, {5, 2, 107.5, false}, {1, 0, 107.5, false},
                          {5, 5, 0, true},     {5, -1, 0, true},     {0, 0, 0, true}};
    for (const Case& c : cases) {
        slider->SetNumberOfTickMarks(c.ticks);
        const Rect r = slider->RectOfTickMarkAtIndex(c.index);
        if (c.empty) {
            EXPECT_EQ(r, Rect{}) << c.ticks << " " << c.index;
            continue;
        }
        EXPECT_DOUBLE_EQ(r.origin.x, c.x) << c.ticks << " " << c.index;
        EXPECT_DOUBLE_EQ(r.size.width, 1) << c.ticks << " " << c.index;
        EXPECT_GT(r.size.height, 0);
    }
    auto vertical = Add<Slider>(Foundation::MakeRect(300, 10, 22, 216));
    vertical->SetNumberOfTickMarks(3);
    // On a vertical slider the ticks count from the bottom, so the last of three is centred at y
    // 208, and the thin side is the height.
    EXPECT_DOUBLE_EQ(vertical->RectOfTickMarkAtIndex(2).origin.y, 207.5);
    EXPECT_DOUBLE_EQ(vertical->RectOfTickMarkAtIndex(2).size.height, 1);
}

TEST_F(RangeTest, ADragReachesTheModelOnlyAtTheEndUnlessContinuous)
{
    auto slider = Add<Slider>(Foundation::MakeRect(10, 10, 216, 22));
    slider->SetMaxValue(100);
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        BindingOptions options;
        options.continuouslyUpdatesValue = continuous;
        // The second round binds the same key again with other options. The counter is cleared
        // after this call so that only writes made by the drag are counted.
        Bind(slider, "value", model, "mm", options);
        model->sets = 0;
        // Runs the whole track in four steps. Continuous updates write to the model at least once
        // a step; otherwise the model hears only the final 100.
        harness.Drag(slider, {8, 11}, {208, 11}, 4);
        EXPECT_DOUBLE_EQ(model->Mm(), 100);
        if (continuous)
            EXPECT_GE(model->sets, 4);
        else
            EXPECT_EQ(model->sets, 1);
        // The other direction: a change in the model moves the slider. It also leaves the slider
        // at 20, so the next round has to travel to reach 100 again.
        model->SetMm(20);
        EXPECT_DOUBLE_EQ(slider->DoubleValue(), 20);
    }
}

TEST_F(RangeTest, StepperStepsWrapsAndRepeatsWhileHeld)
{
    auto stepper = Add<Stepper>(Foundation::MakeRect(10, 10, 15, 22));
    EXPECT_DOUBLE_EQ(stepper->MaxValue(), 59);
    stepper->SetMinValue(0);
    stepper->SetMaxValue(10);
    stepper->SetIncrement(4);
    struct Case {
        bool up;
        bool wraps;
        double value;
    };
    // The cases run in order, each from the value the last one left: 0, 4, 8, then 12 clamped to
    // 10. With wrapping, a step up from 10 lands on 0 and a step down from 0 on 10. Without it, 10
    // goes down to 6.
    const Case cases[] = {{true, false, 4}, {true, false, 8}, {true, false, 10}, {true, true, 0},
                          {false, true, 10}, {false, false, 6}};
    // The stepper is 22 high and y grows upwards, so y 16 falls in the upper half, which steps up,
    // and y 5 in the lower half.
    const Point upper{7, 16}, lower{7, 5};
    stepper->SetDoubleValue(0);
    for (const auto& c : cases) {
        stepper->SetValueWraps(c.wraps);
        harness.ClickAt(stepper, c.up ? upper : lower);
        EXPECT_DOUBLE_EQ(stepper->DoubleValue(), c.value) << c.up << c.wraps;
    }
    // Held: one step, another after the delay, then one each interval.
    stepper->SetValueWraps(false);
    stepper->SetMaxValue(100);
    stepper->SetIncrement(1);
    // Binding takes the model's value into the stepper, so the model is set to 0 first to make the
    // held steps count from there.
    model->SetMm(0);
    Bind(stepper, "value", model, "mm");
    model->sets = 0;
    // The press is posted by hand because a harness click would release the button at once, and
    // the repeats need it held while the clock moves.
    Event down;
    down.type = EventType::LeftMouseDown;
    // Converting to a null view gives window coordinates, which is what the event's location
    // holds.
    down.locationInWindow = stepper->ConvertPointToView(upper, nullptr);
    down.clickCount = 1;
    down.window = window;
    Application::Shared()->PostEvent(down);
    harness.RunUntilIdle();
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 1);
    harness.Advance(Stepper::kRepeatDelay);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 2);
    // One step on the press, one after the delay and three for the intervals make 5.
    harness.Advance(Stepper::kRepeatInterval * 3);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 5);
    // While the button is held, the repeats change only the stepper; the model gets the final
    // value in a single write on release.
    EXPECT_EQ(model->sets, 0);
    Event up = down;
    up.type = EventType::LeftMouseUp;
    Application::Shared()->PostEvent(up);
    harness.RunUntilIdle();
    // Lets the clock run on after the release to show that the repeat has stopped and the value
    // stays at 5.
    harness.Advance(1);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 5);
    EXPECT_DOUBLE_EQ(model->Mm(), 5);
    EXPECT_EQ(model->sets, 1);
    // Arrow keys step the focused stepper.
    ASSERT_TRUE(window->MakeFirstResponder(stepper));
    harness.PressKey(KeyCode::kDownArrow);
    EXPECT_DOUBLE_EQ(model->Mm(), 4);
}

// The two controls know nothing of each other and meet only in the model: a stepper click writes
// millimetres, which the field then reads back as inches. The transformer changes the unit, and
// the formatter turns the number into text and holds the field's limits.
TEST_F(RangeTest, AFieldAndAStepperBoundToMillimetresThroughAFormatterAndATransformer)
{
    auto field = Add<TextField>(Foundation::MakeRect(10, 50, 100, 22));
    auto stepper = Add<Stepper>(Foundation::MakeRect(115, 50, 15, 22));
    auto inches = Make<NumberFormatter>();
    inches->SetLocale("en_US");
    inches->SetFormat("0.00");
    inches->SetMinimum(0);
    inches->SetMaximum(20);
    field->SetFormatter(inches);
    stepper->SetMinValue(0);
    stepper->SetMaxValue(20);
    stepper->SetIncrement(0.25);
    BindingOptions options;
    options.transformer = Make<InchTransformer>();
    model->SetMm(25.4);
    Bind(field, "value", model, "mm", options);
    Bind(stepper, "value", model, "mm", options);
    EXPECT_EQ(field->StringValue(), "1.00");
    harness.ClickAt(stepper, {7, 16});
    // One step up from 1 inch is 1.25 inches, stored as 31.75 mm.
    EXPECT_NEAR(model->Mm(), 1.25 * 25.4, 1e-9);
    EXPECT_EQ(field->StringValue(), "1.25");
    ASSERT_TRUE(window->MakeFirstResponder(field));
    harness.Type("2.5");
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    EXPECT_NEAR(model->Mm(), 63.5, 1e-9);
    EXPECT_DOUBLE_EQ(stepper->DoubleValue(), 2.5);
    // Past the limit: refused with an alert; the model keeps its value.
    harness.PressKey(0, kCommandKeyMask, "a");
    harness.Type("25");
    // The answer has to be queued before Return is pressed, since the alert opens while that key
    // is being handled and waits for a reply.
    harness.AnswerModal(kAlertFirstButtonReturn);
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    EXPECT_NEAR(model->Mm(), 63.5, 1e-9);
    // No answer left over proves that the alert really appeared and used it up.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

class Sheet : public View {
    QOR_OBJECT(Sheet, View)
public:
    using View::View;
    // Window coordinates are converted to the sheet's own, so the recorded point includes how far
    // the view is scrolled.
    void MouseDown(const Event& e) override { clicked = ConvertPointFromView(e.locationInWindow, nullptr); }
    Point clicked{-1, -1};
};

TEST_F(RangeTest, AViewInsideAClipViewInsideAScrollViewScrolls)
{
    auto scroll = Add<ScrollView>(Foundation::MakeRect(0, 0, 215, 115));
    scroll->SetHasVerticalScroller(true);
    scroll->SetHasHorizontalScroller(true);
    auto doc = Make<Sheet>(Foundation::MakeRect(0, 0, 1000, 500));
    scroll->SetDocumentView(doc);
    auto clip = scroll->ContentView();
    // The frame of 215 by 115 loses 15 points on each axis to the scrollers.
    EXPECT_EQ(scroll->ContentSize(), (Size{200, 100}));
    EXPECT_EQ(clip->DocumentVisibleRect(), Foundation::MakeRect(0, 0, 200, 100));
    struct Case {
        const char* name;
        std::function<void()> act;
        Point origin;
    };
    // The cases run in order, each from the origin the last one left. The sheet is not flipped, so
    // scrolling up raises y. With 200 by 100 visible of 1000 by 500, the origin is held to x 0 to
    // 800 and y 0 to 400. A wheel line is 10 points, while precise deltas count as points. A page
    // is 90 points, the visible 100 less an overlap of 10, so 300 goes to 210 and back.
    const Case cases[] = {
        {"lines up", [&] { harness.Scroll(clip, 0, 3); }, {0, 30}},
        {"precise", [&] { harness.Scroll(clip, -12.5, 4, true); }, {12.5, 34}},
        {"past the top", [&] { harness.Scroll(clip, 0, 1000); }, {12.5, 400}},
        {"past the right", [&] { harness.Scroll(clip, -1e6, 0, true); }, {800, 400}},
        {"scroll to point", [&] { clip->ScrollToPoint({100, 50}); }, {100, 50}},
        {"constrained", [&] { clip->ScrollToPoint({-20, 9999}); }, {0, 400}},
        {"not a number", [&] { clip->ScrollToPoint({std::nan(""), 10}); }, {0, 10}},
        {"page down", [&] { clip->ScrollToPoint({0, 300}), scroll->ScrollPages(0, -1); }, {0, 210}},
        {"key page up", [&] { window->MakeFirstResponder(window), scroll->KeyDown([] { Event e; e.keyCode = KeyCode::kPageUp; return e; }()); }, {0, 300}},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(clip->Bounds().origin, c.origin) << c.name;
    }
    // The scrollers follow: at y 300 of 400 the vertical knob is a quarter down from the top.
    EXPECT_DOUBLE_EQ(scroll->VerticalScroller()->DoubleValue(), 0.25);
    // The knob's share is the visible part of the document: 100 of 500.
    EXPECT_DOUBLE_EQ(scroll->VerticalScroller()->KnobProportion(), 0.2);
    // A click lands in document coordinates.
    harness.ClickAt(scroll, {50, Theme::kScrollerWidth + 20});
    EXPECT_EQ(doc->clicked, (Point{50, 320}));
    // Clicking the vertical track below the knob pages down; dragging the knob to the
    // top scrolls to the top.
    auto v = scroll->VerticalScroller();
    harness.ClickAt(v, {7, 2});
    EXPECT_EQ(clip->Bounds().origin.y, 210);
    // Read after the page down, because paging has moved the knob and the drag must take hold of
    // it where it is now.
    const Rect knob = v->KnobRect();
    const Point grab{7, knob.origin.y + knob.size.height / 2};
    // Goes far beyond the end of the track, so the scroller has to clamp at the top, where its
    // value is 0 and the document's y is at its largest, 400.
    harness.Drag(v, grab, {7, grab.y + 500});
    EXPECT_EQ(clip->Bounds().origin.y, 400);
    EXPECT_DOUBLE_EQ(v->DoubleValue(), 0);
}

TEST_F(RangeTest, ScrollersHideWhenTheDocumentFitsAndFlippedDocumentsStartAtTheTop)
{
    class Flipped : public View {
        QOR_OBJECT(Flipped, View)
    public:
        using View::View;
        bool IsFlipped() const override { return true; }
    };
    auto scroll = Add<ScrollView>(Foundation::MakeRect(0, 0, 200, 100));
    scroll->SetHasVerticalScroller(true);
    scroll->SetHasHorizontalScroller(true);
    scroll->SetAutohidesScrollers(true);
    struct Case {
        Size doc;
        bool vertical, horizontal;
    };
    // A visible scroller takes 15 points from the other axis, so one can call for the other. A
    // document 190 by 300 needs the vertical one, which leaves 185 of width, too little for 190,
    // so both show. At 400 by 90 the horizontal one leaves 85 of height, again too little. At 150
    // by 300 the remaining 185 is enough.
    const Case cases[] = {{{150, 80}, false, false}, {{150, 300}, true, false}, {{190, 300}, true, true},
                          {{400, 90}, true, true}, {{400, 50}, false, true}};
    for (const auto& c : cases) {
        scroll->SetDocumentView(Make<View>(Rect{{0, 0}, c.doc}));
        EXPECT_EQ(!scroll->VerticalScroller()->IsHidden(), c.vertical) << c.doc.width << "x" << c.doc.height;
        EXPECT_EQ(!scroll->HorizontalScroller()->IsHidden(), c.horizontal) << c.doc.width << "x" << c.doc.height;
    }
    // 185 is just the width left beside the vertical scroller, so no horizontal one appears and
    // the full height of 100 stays visible.
    auto flipped = Make<Flipped>(Foundation::MakeRect(0, 0, 185, 1000));
    scroll->SetDocumentView(flipped);
    EXPECT_EQ(scroll->ContentView()->Bounds().origin, (Point{0, 0}));
    // Two lines down raise y from 0 to 20, since y grows downwards in a flipped document. In an
    // unflipped one the same wheel movement lowers y.
    harness.Scroll(scroll->ContentView(), 0, -2);
    EXPECT_EQ(scroll->ContentView()->Bounds().origin, (Point{0, 20}));
    EXPECT_EQ(scroll->ContentView()->DocumentVisibleRect(), Foundation::MakeRect(0, 20, 185, 100));
    EXPECT_GT(scroll->VerticalScroller()->DoubleValue(), 0);
}

} // namespace

namespace {
// A document whose claim to be opaque each case can switch, because the clip view's decision rests
// on that answer.
class PaintedSheet : public View {
    QOR_OBJECT(PaintedSheet, View)
public:
    using View::View;
    bool IsOpaque() const override { return opaque; }
    bool opaque = true;
};
} // namespace

// The clip view leaves its background fill to an opaque document that covers the dirty
// part, and fills wherever anything of it could show.
TEST(ClipViewBackground, IsFilledUnlessAnOpaqueDocumentCoversTheDirtyPart)
{
    struct Case {
        const char* name;
        bool document, opaque, hidden;
        double alpha;
        Rect frame, dirty;
        bool filled;
    };
    const Rect whole = Foundation::MakeRect(0, 0, 200, 100);
    // What counts is whether the document covers the dirty part, not the whole clip view. A frame
    // from -5 to 200 ends exactly on the dirty edge and still covers it. One only 60 high misses
    // the upper 10 points of a dirty part from y 50 to 70, so the fill is needed. A hidden or
    // faded document lets the background through, whatever it says about being opaque.
    const Case cases[] = {
        {"opaque and covering", true, true, false, 1, Foundation::MakeRect(0, 0, 1000, 500), whole, false},
        {"opaque, the dirty part at its edge", true, true, false, 1, Foundation::MakeRect(-5, -5, 205, 105), whole, false},
        {"opaque but smaller", true, true, false, 1, Foundation::MakeRect(0, 0, 150, 100), whole, true},
        {"opaque, dirty beyond its top", true, true, false, 1, Foundation::MakeRect(0, 0, 200, 60), Foundation::MakeRect(10, 50, 20, 20), true},
        {"opaque, dirty inside a small one", true, true, false, 1, Foundation::MakeRect(0, 0, 150, 60), Foundation::MakeRect(10, 10, 20, 20), false},
        {"not opaque", true, false, false, 1, Foundation::MakeRect(0, 0, 1000, 500), whole, true},
        {"opaque but hidden", true, true, true, 1, Foundation::MakeRect(0, 0, 1000, 500), whole, true},
        {"opaque but faded", true, true, false, 0.5, Foundation::MakeRect(0, 0, 1000, 500), whole, true},
        {"no document", false, true, false, 1, {}, whole, true},
    };
    for (const Case& c : cases) {
        auto clip = Make<ClipView>(whole);
        if (c.document) {
            auto doc = Make<PaintedSheet>(c.frame);
            doc->opaque = c.opaque;
            doc->SetHidden(c.hidden);
            doc->SetAlphaValue(c.alpha);
            clip->SetDocumentView(doc);
            // The frame is given again once the view is the document, so that drawing sees the
            // case's own frame, such as the one starting at -5.
            doc->SetFrame(c.frame);
        }
        // One value for each pixel of the 200 by 100 clip at scale 1. Declared before the context
        // that draws into it, so it is destroyed after it.
        std::vector<uint32_t> pixels(200 * 100, 0);
        auto ctx = Graphics::GraphicsContext::WithPixels(pixels.data(), 200, 100, 1.0);
        ctx->SetRecording(true);
        // Called directly on the clip view to record its own drawing; whatever is recorded counts
        // as the background fill.
        clip->DrawRect(c.dirty, *ctx);
        EXPECT_EQ(!ctx->Recording().empty(), c.filled) << c.name;
    }
}
