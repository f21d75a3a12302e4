// The look of the standard controls on the pixels: crisp and even borders at every
// backing scale, nothing drawn outside a control's frame, no marks of the views below,
// the palettes' contrast and the checks of a desktop's look.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Headless/GTest/Goldens.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <functional>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;
using Graphics::Color;

namespace {

// Pixels drawn by one view alone: its DrawRect straight into a transparent canvas, with
// no clip, the view's frame at `origin` points.
struct Canvas {
    // Packed 32-bit pixels, row after row from the top with no padding; 0 is an untouched,
    // transparent pixel.
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    double scale = 1;
    // Points off the canvas read as transparent, so a scan may run past the edge without a check
    // of its own.
    uint32_t At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[size_t(y) * size_t(w) + size_t(x)]; }
};

// Empty points kept round the view on each side, so that drawing beyond its frame lands on the
// canvas where it can be found.
constexpr double kMargin = 6;

// Calls DrawRect directly, with no window, clip or neighbouring views involved. Sizes are rounded
// up so that the last partly covered pixel has a place: a view of 91 by 27 at scale 1.5 needs 103
// x 1.5 = 154.5 by 39 x 1.5 = 58.5, which makes 155 by 59.
Canvas DrawAlone(View& v, double scale)
{
    Canvas c;
    c.scale = scale;
    c.w = int(std::ceil((v.Frame().size.width + 2 * kMargin) * scale));
    c.h = int(std::ceil((v.Frame().size.height + 2 * kMargin) * scale));
    c.px.assign(size_t(c.w) * size_t(c.h), 0);
    // The context draws into the canvas's own buffer, so the buffer must have its full size before
    // its address is taken.
    auto ctx = Graphics::GraphicsContext::WithPixels(c.px.data(), c.w, c.h, scale);
    ctx->ConcatTransform(Graphics::AffineMatrix::Translation(kMargin, kMargin));
    v.DrawRect(v.Bounds(), *ctx);
    return c;
}

// Device columns and rows (y down) of a rectangle in the view's points.
struct DeviceRect {
    double x0, x1, y0, y1;
};
// Adds the margin, scales, and turns y over, since views count upwards and pixel rows downwards.
// For the 91 by 27 view at scale 1 the canvas is 39 high, giving columns 6 to 97 and rows 39 - 33
// = 6 to 39 - 6 = 33. At 1.5 the edges may fall inside a pixel (the top at 59 - 49.5 = 9.5), so
// callers choose how to round.
DeviceRect ToDevice(const Canvas& c, Rect r)
{
    return DeviceRect{(kMargin + r.origin.x) * c.scale, (kMargin + r.MaxX()) * c.scale, c.h - (kMargin + r.MaxY()) * c.scale,
                      c.h - (kMargin + r.origin.y) * c.scale};
}

// Curves are antialiased a little differently on either side; a few levels at most.
constexpr int kTolerance = 4;

bool Near(uint32_t a, uint32_t b)
{
    // Compares the four bytes one by one: 0x80 and 0x84 are near, 0x80 and 0x85 are not.
    for (int i = 0; i < 32; i += 8)
        if (std::abs(int((a >> i) & 0xFF) - int((b >> i) & 0xFF)) > kTolerance)
            return false;
    return true;
}

// Along one line of pixels from both ends inwards: the first touched pixel on each
// side, then `depth` pixels each way must mirror one another.
template <class At> ::testing::AssertionResult Mirrored(int from, int to, int depth, At at)
{
    // Both ends first skip untouched pixels, so the range passed in may start outside the drawing.
    // The skipping looks for exactly 0; a faint antialiased pixel already counts as the edge.
    int a = from, b = to;
    while (a < b && at(a) == 0)
        ++a;
    while (b > a && at(b) == 0)
        --b;
    // The ends met, so at most one pixel was touched; two sides are needed to compare.
    if (a >= b)
        return ::testing::AssertionFailure() << "nothing drawn";
    // On a narrow shape the comparison stops where the two sides meet, before depth is reached.
    for (int i = 0; i < depth && a + i < b - i; ++i)
        if (!Near(at(a + i), at(b - i)))
            return ::testing::AssertionFailure() << "pixel " << i << " in: " << std::hex << at(a + i) << " against " << at(b - i)
                                                 << std::dec << " (edges at " << a << " and " << b << ")";
    return ::testing::AssertionSuccess();
}

// One control to draw, held as a function that makes it, so that each scale and scheme gets a new
// control with no state or superview from the round before.
struct ControlCase {
    const char* name;
    std::function<std::shared_ptr<Control>()> make;
    // The bezel inside the control to check, in its points (its bounds when empty).
    Rect bezel;
    bool focus = false;
};

// The shared list behind the border, frame and gallery tests. A control added here is checked by
// all three and changes the pinned checksums of the gallery.
std::vector<ControlCase> StandardControls()
{
    auto push = [](ButtonType type, int state, bool enabled) {
        // Captures by value, since the inner function is called long after the parameters of the
        // outer one are gone.
        return [=] {
            // The odd sizes make edges fall inside a pixel at scale 1.5, as 91 x 1.5 = 136.5; that
            // is where uneven borders would show.
            auto b = Make<Button>(MakeRect(0, 0, 91, 27), type);
            b->SetTitle("");
            b->SetState(state);
            b->SetEnabled(enabled);
            return std::static_pointer_cast<Control>(b);
        };
    };
    // The square of 16 is centred in the button's height of 27: (27 - 16) / 2 = 5.5.
    auto box = MakeRect(0, 5.5, 16, 16); // the check box and radio circle with a point around
    std::vector<ControlCase> cases = {
        {"push button", push(ButtonType::MomentaryPushIn, 0, true), {}},
        {"push button focused", push(ButtonType::MomentaryPushIn, 0, true), {}, true},
        {"push button disabled", push(ButtonType::MomentaryPushIn, 0, false), {}},
        {"toggle on", push(ButtonType::PushOnPushOff, 1, true), {}},
        {"check box", push(ButtonType::Switch, 0, true), box},
        {"check box focused", push(ButtonType::Switch, 0, true), box, true},
        {"radio", push(ButtonType::Radio, 0, true), box},
        {"radio on", push(ButtonType::Radio, 1, true), box},
        {"pop-up", [] { return std::static_pointer_cast<Control>(Make<PopUpButton>(MakeRect(0, 0, 81, 25))); }, {}},
        {"pop-up focused", [] { return std::static_pointer_cast<Control>(Make<PopUpButton>(MakeRect(0, 0, 81, 25))); }, {}, true},
        {"stepper upper half", [] { return std::static_pointer_cast<Control>(Make<Stepper>(MakeRect(0, 0, 19, 28))); }, MakeRect(0, 14, 19, 14)},
        {"stepper lower half", [] { return std::static_pointer_cast<Control>(Make<Stepper>(MakeRect(0, 0, 19, 28))); }, MakeRect(0, 0, 19, 14)},
        {"segmented",
         [] {
             auto s = Make<SegmentedControl>(MakeRect(0, 0, 121, 23));
             s->SetSegmentCount(3);
             return std::static_pointer_cast<Control>(s);
         },
         {}},
        {"text field", [] { return std::static_pointer_cast<Control>(Make<TextField>(MakeRect(0, 0, 101, 23))); }, {}},
        {"text field focused", [] { return std::static_pointer_cast<Control>(Make<TextField>(MakeRect(0, 0, 101, 23))); }, {}, true},
        {"colour well", [] { return std::static_pointer_cast<Control>(Make<ColorWell>(MakeRect(0, 0, 45, 29))); }, {}},
    };
    return cases;
}

// The look is shared by the whole process, so the fixture sets the fixed one again at the end,
// even when a failed assertion leaves a test early.
class LookTest : public Headless::HeadlessTest {
protected:
    ~LookTest() override { Theme::SetLook(Theme::FixedLook()); }
    // The control in a key window of its own, focused when asked.
    std::shared_ptr<Control> Shown(const ControlCase& c)
    {
        // Kept in the fixture so that the window is still there, and the control still focused in
        // it, when the caller draws the control.
        window = Make<Window>(MakeRect(0, 0, 200, 100));
        auto control = c.make();
        // Half points put the control's edges between the window's pixels at scale 1.
        control->SetFrameOrigin({20.5, 30.5});
        window->ContentView()->AddSubview(control);
        window->MakeKeyAndOrderFront();
        if (c.focus) {
            // An EXPECT, since the ASSERT macros return without a value and can't be used in a
            // function that returns one.
            EXPECT_TRUE(window->MakeFirstResponder(control)) << c.name;
        }
        harness.RunUntilIdle();
        return control;
    }
    std::shared_ptr<Window> window;
};

} // namespace

TEST_F(LookTest, OppositeBordersOfEveryBezelAreEqualAtEachScale)
{
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        // The look is set before the controls are made and drawn, so that they take their colours
        // from this scheme.
        Theme::SetLook(Theme::FixedLook(scheme));
        for (const ControlCase& c : StandardControls())
            for (double scale : {1.0, 1.5, 2.0}) {
                auto control = Shown(c);
                const Canvas canvas = DrawAlone(*control, scale);
                // Cases without a bezel of their own are checked along the control's whole bounds.
                const Rect bezel = Foundation::IsEmpty(c.bezel) ? control->Bounds() : c.bezel;
                const DeviceRect d = ToDevice(canvas, bezel);
                // Gives 3 pixels at scale 1, 5 at 1.5 (4.5 rounded up) and 6 at 2.
                const int depth = int(std::ceil(3 * scale)); // border and focus ring
                // The row crosses the middle of the bezel. The column stands two depths in from
                // the left edge, past the border and ring: at scale 1 that is 6 + 6 = 12 for a
                // bezel starting at the control's edge.
                const int row = int((d.y0 + d.y1) / 2), column = int(d.x0 + 2 * depth);
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
                // Rounds outwards so that partly covered edge pixels are compared too: a right
                // edge at 145.5 makes 145 the last column.
                EXPECT_TRUE(Mirrored(int(std::floor(d.x0)), int(std::ceil(d.x1)) - 1, depth, [&](int x) { return canvas.At(x, row); }))
                    << "left and right";
                EXPECT_TRUE(Mirrored(int(std::floor(d.y0)), int(std::ceil(d.y1)) - 1, depth, [&](int y) { return canvas.At(column, y); }))
                    << "top and bottom";
            }
    }
}

TEST_F(LookTest, NothingIsDrawnOutsideAControlsFrame)
{
    for (const ControlCase& c : StandardControls())
        for (double scale : {1.0, 1.5, 2.0}) {
            auto control = Shown(c);
            const Canvas canvas = DrawAlone(*control, scale);
            const DeviceRect d = ToDevice(canvas, control->Bounds());
            int outside = 0;
            // A pixel counts as outside when no part of it lies in the frame. With the top at 9.5,
            // row 8 must be empty, while row 9 is half inside and may be touched.
            for (int y = 0; y < canvas.h; ++y)
                for (int x = 0; x < canvas.w; ++x)
                    if ((x + 1 <= d.x0 || x >= d.x1 || y + 1 <= d.y0 || y >= d.y1) && canvas.At(x, y) != 0)
                        ++outside;
            EXPECT_EQ(outside, 0) << c.name << " at " << scale;
        }
}

// Uses the mirror check of the bezels on knobs, which lie on a track or slot that has to be left
// out of the comparison first.
TEST_F(LookTest, SliderAndScrollerKnobsAreRoundAndEven)
{
    const std::vector<std::function<std::shared_ptr<Control>()>> makers = {
        [] {
            auto s = Make<Slider>(MakeRect(0, 0, 151, 25));
            s->SetMaxValue(100);
            // Half of the range puts the knob in the middle, with track on both sides of it.
            s->SetDoubleValue(50);
            return std::static_pointer_cast<Control>(s);
        },
        [] {
            auto s = Make<Scroller>(MakeRect(0, 0, 15, 201));
            s->SetKnobProportion(0.3);
            s->SetDoubleValue(0.4);
            return std::static_pointer_cast<Control>(s);
        },
    };
    for (const auto& make : makers)
        for (double scale : {1.0, 1.5, 2.0}) {
            auto control = Shown({"knob", make, {}});
            const Canvas canvas = DrawAlone(*control, scale);
            // The two controls have separate KnobRect methods, so the rectangle is fetched through
            // the control's real class.
            Rect knob;
            if (auto slider = std::dynamic_pointer_cast<Slider>(control))
                knob = slider->KnobRect();
            else
                knob = std::static_pointer_cast<Scroller>(control)->KnobRect();
            const DeviceRect d = ToDevice(canvas, knob);
            const int depth = int(std::ceil(3 * scale));
            const int row = int((d.y0 + d.y1) / 2), column = int((d.x0 + d.x1) / 2);
            // Inside the knob's own pixels: the track runs under it on either side, and the
            // scroller's knob stands off its slot by the same margin all round.
            const bool slot = std::dynamic_pointer_cast<Scroller>(control) != nullptr;
            // For a scroller, the first full pixel of the knob's rectangle in the middle row is
            // taken as the slot's colour, as the visible knob starts further in. A slider gets 0,
            // which leaves its pixels as they are.
            const uint32_t track = slot ? canvas.At(int(std::ceil(d.x0)), row) : 0;
            // Turns slot pixels into untouched ones, so that Mirrored skips them and starts at the
            // knob's real edge.
            auto off = [track](uint32_t px) { return px == track ? 0u : px; };
            // Rounds inwards, unlike the bezel test: pixels the knob shares with its surroundings
            // would bring the track into the comparison.
            EXPECT_TRUE(Mirrored(int(std::ceil(d.x0)), int(std::floor(d.x1)) - 1, depth, [&](int x) { return off(canvas.At(x, row)); })) << scale;
            EXPECT_TRUE(Mirrored(int(std::ceil(d.y0)), int(std::floor(d.y1)) - 1, depth, [&](int y) { return off(canvas.At(column, y)); })) << scale;
        }
}

namespace {
// A view that draws a grid over its whole dirty rectangle, as a design view does.
class GridView : public View {
    QOR_OBJECT(GridView, View)
public:
    using View::View;
    // Kept true by DrawRect, which first fills the whole dirty rectangle with opaque white.
    bool IsOpaque() const override { return true; }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        // Copy replaces what was there, so nothing from an earlier drawing is left under the new
        // lines.
        ctx.FillRect(Graphics::RectF{dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height}, Color{1, 1, 1, 1},
                     Graphics::CompositingOperation::Copy);
        const Color grid{0.5, 0.55, 0.6, 1};
        // Lines start at a multiple of 7, not at the dirty edge: a rectangle from x = 30 begins
        // with the line at 28. The grid thus stays in place whichever part is redrawn, which the
        // comparison of partial and whole redraws needs.
        for (double x = std::floor(dirty.origin.x / 7) * 7; x <= dirty.MaxX(); x += 7)
            ctx.FillRect(Graphics::RectF{x, dirty.origin.y, 1, dirty.size.height}, grid, Graphics::CompositingOperation::SourceOver);
        for (double y = std::floor(dirty.origin.y / 7) * 7; y <= dirty.MaxY(); y += 7)
            ctx.FillRect(Graphics::RectF{dirty.origin.x, y, dirty.size.width, 1}, grid, Graphics::CompositingOperation::SourceOver);
    }
};

// A row of push buttons in every state over `under` (a plain view or the grid).
std::vector<std::shared_ptr<Button>> ButtonRow(View& under)
{
    std::vector<std::shared_ptr<Button>> row;
    // Button 1 is disabled and button 3 is a toggle switched on; the rest are plain. They start 75
    // points apart at half points, and the last ends at 10.5 + 300 + 70 = 380.5, inside the 400
    // points of the window.
    for (int i = 0; i < 5; ++i) {
        auto b = Make<Button>(MakeRect(10.5 + i * 75, 20.5, 70, 27), i == 3 ? ButtonType::PushOnPushOff : ButtonType::MomentaryPushIn);
        b->SetTitle(i == 1 ? "Disabled" : "Button");
        b->SetEnabled(i != 1);
        if (i == 3)
            b->SetState(kOnState);
        under.AddSubview(b);
        row.push_back(b);
    }
    return row;
}

// The device pixels of the button's bezel, less its rounded corners.
std::vector<uint32_t> BezelPixels(const Window& w, const Button& b)
{
    const double s = w.BackingScaleFactor();
    const Rect f = b.ConvertRectToView(b.Bounds(), nullptr);
    // Rounds inwards and drops one more pixel, as edge pixels blend with whatever lies below. At
    // scale 1 a button from 10.5 to 80.5 gives x0 = 12 and x1 = 79, with x1 itself left out.
    const int x0 = int(std::ceil(f.origin.x * s)) + 1, x1 = int(std::floor(f.MaxX() * s)) - 1;
    // Window points count upwards and the store's rows downwards, so the button's top edge gives
    // the first row: in a window 70 high, 70 - 47.5 = 22.5 becomes row 24.
    const int y0 = int(std::ceil((w.Frame().size.height - f.MaxY()) * s)) + 1, y1 = int(std::floor((w.Frame().size.height - f.origin.y) * s)) - 1;
    const int corner = int(std::ceil(Theme::kCornerRadius * s));
    std::vector<uint32_t> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // A corner pixel is close to a side and to the top or bottom at once; the straight
            // parts of the border stay in the comparison.
            const bool inCorner = (x < x0 + corner || x >= x1 - corner) && (y < y0 + corner || y >= y1 - corner);
            if (!inCorner)
                out.push_back(w.BackingStore()[size_t(y) * size_t(w.BackingWidth()) + size_t(x)]);
        }
    return out;
}
} // namespace

TEST_F(LookTest, ViewsBelowNeverShowThroughButtons)
{
    for (double scale : {1.0, 1.5, 2.0}) {
        // The reference: the same buttons at the same places over a plain content view. Any
        // difference in a bezel must then come from the grid.
        auto alone = Make<Window>(MakeRect(0, 0, 400, 70));
        alone->SetBackingScaleFactor(scale);
        const auto plain = ButtonRow(*alone->ContentView());
        alone->Display();
        auto gridded = Make<Window>(MakeRect(0, 0, 400, 70));
        gridded->SetBackingScaleFactor(scale);
        auto grid = Make<GridView>(MakeRect(0, 0, 400, 70));
        gridded->SetContentView(grid);
        const auto over = ButtonRow(*grid);
        auto same = [&](const char* when) {
            for (std::size_t i = 0; i < over.size(); ++i)
                EXPECT_TRUE(BezelPixels(*gridded, *over[i]) == BezelPixels(*alone, *plain[i])) << when << ", button " << i << " at " << scale;
        };
        gridded->Display();
        same("whole");
        // Partly: rectangles across the buttons' edges and through their middles.
        for (Rect r : {MakeRect(30, 10, 100, 20), MakeRect(0, 33.25, 400, 3.5), MakeRect(160.3, 0, 90.4, 70)}) {
            // In the grid's coordinates the buttons reach from 20.5 to 47.5. The thin strip, 33.25
            // to 36.75, cuts through all five near their middle, and the other two rectangles end
            // part of the way through a button. Their fractional edges also test the rounding of
            // the dirty area.
            grid->SetNeedsDisplayInRect(r);
            gridded->DisplayIfNeeded();
            same("partly");
        }
        // A partial redraw leaves the window as a whole one does, but for the last
        // rounding of a clipped curve's coverage.
        const auto partial = gridded->BackingStore();
        gridded->Display();
        int off = 0;
        // Adds one for each colour or alpha byte that differs by more than a single level, so the
        // expected sum of 0 still allows for rounding.
        for (std::size_t i = 0; i < partial.size(); ++i)
            for (int k = 0; k < 32; k += 8)
                off += std::abs(int((partial[i] >> k) & 0xFF) - int((gridded->BackingStore()[i] >> k) & 0xFF)) > 1;
        EXPECT_EQ(off, 0) << scale;
    }
}

// Holds the fixed palettes to the usual WCAG ratios: 4.5 to 1 for normal text, 3 to 1 for large or
// incidental text. These tests have no fixture, so this one sets the look back itself.
TEST(LookPalette, TextContrastMeetsWcagInBothSchemes)
{
    for (Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::SetLook(Theme::FixedLook(scheme));
        const Theme::Palette p = Theme::FixedPalette(scheme);
        const char* name = scheme == Theme::Scheme::Dark ? "dark" : "light";
        // Labels on the window, fields and buttons; the disabled ones as large or incidental text.
        for (const Color& background : {p.window, p.base, p.button, p.selection})
            EXPECT_GE(Theme::ContrastRatio(p.text, background), 4.5) << name;
        EXPECT_GE(Theme::ContrastRatio(p.accentText, p.accent), 4.5) << name;
        for (const Color& background : {p.window, p.base, Theme::Dimmed(p.button, true)})
            EXPECT_GE(Theme::ContrastRatio(p.disabledText, background), 3.0) << name;
        EXPECT_GE(Theme::ContrastRatio(p.placeholderText, p.base), 3.0) << name;
    }
    Theme::SetLook(Theme::FixedLook());
    // The formula's own ends.
    EXPECT_DOUBLE_EQ(Theme::ContrastRatio(Color{0, 0, 0, 1}, Color{1, 1, 1, 1}), 21);
    EXPECT_DOUBLE_EQ(Theme::ContrastRatio(Color{0.5, 0.5, 0.5, 1}, Color{0.5, 0.5, 0.5, 1}), 1);
}

// Starts from a good dark look and spoils single colours, so each expectation below shows whether
// one entry was kept or replaced by itself.
TEST(LookPalette, BadDesktopColoursFallBackOneByOne)
{
    Theme::Look desktop = Theme::FixedLook(Theme::Scheme::Dark);
    const Theme::Palette fixed = desktop.palette;
    desktop.palette.accent = Color{0.8, 0.3, 0.1, 1};      // the desktop's own accent stays
    desktop.palette.window = Color{0.2, 0.2, 0.25, 1};     // and its window colour
    desktop.palette.border = Color{0, 0, 0, 0};            // missing
    desktop.palette.selection = Color{0.3, 0.4, 0.9, 0.5}; // translucent
    // Equal colours have a contrast of 1, so the text must be replaced although it is a valid
    // colour in its own right.
    desktop.palette.text = desktop.palette.window;         // text the colour of its background
    // One channel that is not a number is enough to reject the colour.
    desktop.palette.base = Color{NAN, 0, 0, 1};
    const Theme::Look checked = Theme::Checked(desktop);
    const Theme::Palette& p = checked.palette;
    EXPECT_EQ(p.accent.red, 0.8);
    EXPECT_EQ(p.window.blue, 0.25);
    EXPECT_EQ(p.border.red, fixed.border.red);
    EXPECT_EQ(p.selection.alpha, 1);
    EXPECT_EQ(p.selection.blue, fixed.selection.blue);
    EXPECT_EQ(p.base.red, fixed.base.red);
    EXPECT_EQ(p.text.red, fixed.text.red);
    // The replaced text has to read on the desktop's own window colour, which was kept, and not
    // just on the fixed one.
    EXPECT_GE(Theme::ContrastRatio(p.text, p.window), 4.5);

    // A light desktop whose text is as light as its window: never invisible.
    Theme::Look washed = Theme::FixedLook(Theme::Scheme::Light);
    washed.palette.text = Color{0.95, 0.95, 0.95, 1};
    washed.palette.window = Color{0.96, 0.96, 0.96, 1};
    // The same fault for text on the accent: a contrast of 1, to be brought up to 4.5.
    washed.palette.accentText = washed.palette.accent;
    const Theme::Palette w = Theme::Checked(washed).palette;
    EXPECT_GE(Theme::ContrastRatio(w.text, w.window), 4.5);
    EXPECT_GE(Theme::ContrastRatio(w.accentText, w.accent), 4.5);
}

TEST(LookPalette, FontSizesAndScalesAreClamped)
{
    struct Case {
        double textScale, fontSize, doubleClick;
        double wantScale, wantSize, wantDoubleClick;
    };
    // Each row has three inputs, then the three results. Small positive values rise to the lower
    // limit (2 to 6, 0.01 to 0.1) and large ones drop to the upper (400 to 48, 60 to 5). Zero,
    // negative, NaN and infinite values count as no setting and give the default: a size of 0
    // becomes kFontSize, not 6, and an infinite scale becomes 1, not the maximum.
    const Case cases[] = {
        {1, 13, 0.5, 1, 13, 0.5},
        {0.1, 2, 0.01, Theme::kMinTextScale, 6, 0.1},
        {0, 0, 0, 1, Theme::kFontSize, Theme::kDefaultDoubleClickInterval},
        {9, 400, 60, Theme::kMaxTextScale, 48, 5},
        {NAN, NAN, NAN, 1, Theme::kFontSize, Theme::kDefaultDoubleClickInterval},
        {INFINITY, -1, -INFINITY, 1, Theme::kFontSize, Theme::kDefaultDoubleClickInterval},
    };
    for (const Case& c : cases) {
        Theme::Look look = Theme::FixedLook();
        look.textScale = c.textScale, look.fontSize = c.fontSize, look.doubleClickInterval = c.doubleClick;
        look.fontFamily = "";
        const Theme::Look checked = Theme::Checked(look);
        EXPECT_EQ(checked.textScale, c.wantScale) << c.textScale;
        EXPECT_EQ(checked.fontSize, c.wantSize) << c.fontSize;
        EXPECT_EQ(checked.doubleClickInterval, c.wantDoubleClick) << c.doubleClick;
        EXPECT_EQ(checked.fontFamily, Theme::kFontFamily);
    }
}

TEST_F(LookTest, AFontThatIsNotInstalledStillDrawsText)
{
    Theme::Look look = Theme::FixedLook();
    look.fontFamily = "No Such Family Qor";
    Theme::SetLook(look);
    // The limits are loose because the font that steps in, and so the exact size, may differ
    // between machines.
    const Size size = Theme::MeasureText("Thread", {});
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 8);
}

TEST_F(LookTest, ASchemeChangeRedrawsEveryWindow)
{
    std::vector<std::shared_ptr<Window>> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(Make<Window>(MakeRect(10 * i, 0, 60, 40)));
        windows.back()->OrderFront();
    }
    harness.RunUntilIdle();
    // One pixel of the window's background, copied before the scheme changes.
    const uint32_t light = windows[0]->BackingStore()[0];
    Theme::SetLook(Theme::FixedLook(Theme::Scheme::Dark));
    harness.RunUntilIdle();
    for (const auto& w : windows) {
        // Indexing an empty store would be undefined, so the test stops here when there are no
        // pixels.
        ASSERT_FALSE(w->BackingStore().empty());
        EXPECT_NE(w->BackingStore()[0], light);
        // These windows have no views added, so a pixel from the middle of the store must match
        // the first window's corner; a window redrawn in part would show up here.
        EXPECT_EQ(w->BackingStore()[w->BackingStore().size() / 2], windows[0]->BackingStore()[0]);
    }
}

namespace {
} // namespace

TEST_F(LookTest, EveryControlInBothSchemesAtScalesOneAndTwo)
{
    // A trip-wire for the look: every standard control, with a title where it takes one,
    // in a window of its own; update the pins on purpose only.
    struct Pin {
        Theme::Scheme scheme;
        double scale;
        uint64_t checksum;
    };
    // One checksum over the whole gallery for each scheme and scale. It tells that something
    // changed but not what; the pictures written below help with that.
    const Pin pins[] = {
        {Theme::Scheme::Light, 1, 8794621212534574491ull},
        {Theme::Scheme::Light, 2, 7172732008483912992ull},
        {Theme::Scheme::Dark, 1, 2805837935358066021ull},
        {Theme::Scheme::Dark, 2, 6381458304240904911ull},
    };
    for (const Pin& pin : pins) {
        Theme::SetLook(Theme::FixedLook(pin.scheme));
        auto gallery = Make<Window>(MakeRect(0, 0, 260, 560));
        std::shared_ptr<Control> focused;
        auto cases = StandardControls();
        // Added to a local copy of the list, so the other tests don't get this case.
        cases.push_back({"check box on", [] {
                             auto b = Make<Button>(MakeRect(0, 0, 91, 22), ButtonType::Switch);
                             b->SetState(kOnState);
                             return std::static_pointer_cast<Control>(b);
                         },
                         {}});
        // Controls are stacked downwards from here with gaps of 4: the first, 27 high, lands at
        // 550 - 31 = 519. The 17 controls take 442 points and their gaps 68, which puts the last
        // at 40. A longer list may need a taller window.
        double y = 550;
        for (const ControlCase& c : cases) {
            auto control = c.make();
            y -= control->Frame().size.height + 4;
            // The cast gives null for controls that are not buttons, and those keep the content
            // they were made with.
            if (auto b = std::dynamic_pointer_cast<Button>(control))
                b->SetTitle(b->IsEnabled() ? "Satin" : "Off");
            control->SetFrameOrigin({10, y});
            gallery->ContentView()->AddSubview(control);
            // A window has one first responder, so the first case that asks for focus gets it and
            // later ones are drawn without.
            if (c.focus && !focused)
                focused = control;
        }
        gallery->MakeKeyAndOrderFront();
        gallery->SetBackingScaleFactor(pin.scale); // after the screen's own
        gallery->MakeFirstResponder(focused);
        harness.RunUntilIdle();
        gallery->Display();
        EXPECT_EQ(Headless::PixelChecksum(gallery->BackingStore()), pin.checksum) << (pin.scheme == Theme::Scheme::Dark ? "dark" : "light") << " at " << pin.scale;
        // With this variable set to a folder, the pictures behind the checksums are written there,
        // so a changed look can be seen before its pins are updated.
        if (const char* folder = std::getenv("QOR_LOOK_PICTURES"))
            harness.WriteSnapshotPng(*gallery, std::string(folder) + "/gallery-" + (pin.scheme == Theme::Scheme::Dark ? "dark" : "light") + "-" +
                                                   std::to_string(int(pin.scale)) + ".png");
        gallery->Close();
    }
}

TEST_F(LookTest, SegmentJoinsAreStraightAtEveryScale)
{
    // The top and bottom borders of a segmented control run unbroken across its joins:
    // a notch would leave a pixel there that is not opaque.
    for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::SetLook(Theme::FixedLook(scheme));
        for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
            auto s = Make<SegmentedControl>(MakeRect(0, 0, 121, 23));
            s->SetSegmentCount(3);
            s->SetSelectedSegment(1);
            // The canvas has no margin, just the control rounded up: at 1.25, 121 x 1.25 = 151.25
            // gives 152 columns and 23 x 1.25 = 28.75 gives 29 rows.
            const int w = int(std::ceil(121 * scale)), h = int(std::ceil(23 * scale));
            std::vector<uint32_t> px(size_t(w) * size_t(h), 0);
            auto ctx = Graphics::GraphicsContext::WithPixels(px.data(), w, h, scale);
            s->DrawRect(s->Bounds(), *ctx);
            // The alpha is the top byte of a pixel, and 0xFF means fully covered.
            const auto opaque = [&](int x, int y) { return (px[size_t(y) * size_t(w) + size_t(x)] >> 24) == 0xFF; };
            const int mid = int(20 * scale);
            int top = 0, bottom = h - 1;
            // Finds the border rows from one column 20 points in, clear of the rounded corner. At
            // broken scales the outermost row may be partly covered, so the first opaque row is
            // searched for and then followed across the control.
            while (top < h && !opaque(mid, top))
                ++top;
            while (bottom > top && !opaque(mid, bottom))
                --bottom;
            // If the column had no opaque pixel, top would equal h and reading that row below
            // would run off the buffer.
            ASSERT_LT(top, bottom) << scale;
            // The rounded corners are meant to be partly transparent, so they are left out at both
            // ends.
            const int corner = int(std::ceil(Theme::kCornerRadius * scale)) + 1;
            for (int x = corner; x < w - corner; ++x) {
                EXPECT_TRUE(opaque(x, top)) << "top at " << x << ", scale " << scale;
                EXPECT_TRUE(opaque(x, bottom)) << "bottom at " << x << ", scale " << scale;
            }
        }
    }
    Theme::SetLook(Theme::FixedLook());
}

TEST_F(LookTest, ASheetHasAnEdgeAShadowAndDimsItsWindowEvenly)
{
    // Takes one byte out of a pixel. The three colours sit at shifts 16, 8 and 0, with green at 8.
    const auto channel = [](uint32_t px, int shift) { return int((px >> shift) & 0xFF); };
    for (const Theme::Scheme scheme : {Theme::Scheme::Light, Theme::Scheme::Dark}) {
        Theme::SetLook(Theme::FixedLook(scheme));
        for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
            auto window = Make<Window>(MakeRect(100, 100, 400, 300));
            auto button = Make<Button>(MakeRect(20, 20, 120, 28));
            button->SetTitle("Satin");
            window->ContentView()->AddSubview(button);
            window->MakeKeyAndOrderFront();
            window->SetBackingScaleFactor(scale);
            harness.RunUntilIdle();
            window->Display();
            // A copy from before the sheet, used to measure the darkening and, at the end, to
            // check that the window comes back unchanged.
            const std::vector<uint32_t> before = window->BackingStore();
            auto sheet = Make<Window>(MakeRect(0, 0, 200, 120));
            window->BeginSheet(sheet, {});
            harness.RunUntilIdle();
            window->DisplayIfNeeded();
            sheet->Display();
            const std::vector<uint32_t>& after = window->BackingStore();
            // Compares the window with a stored picture named after the scheme and the scale in
            // percent, such as sheet-dark-125.png.
            QorTest::ExpectGolden(harness, *window, QOR_TEST_DATA_DIR,
                                  std::string("sheet-") + (scheme == Theme::Scheme::Dark ? "dark-" : "light-") + std::to_string(int(scale * 100)) + ".png");
            const int w = window->BackingWidth();
            // Takes window points with y counted from the top and rounds to the nearest pixel: at
            // 1.25 the point (30, 266) becomes column 38 and row 333.
            const auto at = [&](const std::vector<uint32_t>& px, double x, double yFromTop) {
                return px[size_t(std::lround(yFromTop * scale)) * size_t(w) + size_t(std::lround(x * scale))];
            };
            // Far from the sheet every colour darkens by the same share: the window's
            // background and the button's face alike.
            for (const auto& [x, y] : {std::pair{300.0, 280.0}, std::pair{30.0, 266.0}}) {
                // The button spans 252 to 280 points from the top, so (30, 266) lies on its face
                // near the left end, while (300, 280) is plain background.
                const uint32_t was = at(before, x, y), is = at(after, x, y);
                for (const int shift : {16, 8, 0})
                    EXPECT_NEAR(channel(is, shift), channel(was, shift) * (1 - Theme::kSheetVeil), 1.5) << x << "," << y << " at " << scale;
            }
            // Just below the sheet its shadow falls, darker than the veil alone.
            const Rect s = window->SheetRect();
            // The sheet's rectangle counts y upwards, so 300 less its origin is its lower edge
            // measured from the top; the shadow's offset then leads just below it.
            const double below = 300 - s.origin.y + Theme::kSheetShadowOffset;
            // Compared with a point 10 points above the window's bottom edge, where the veil is
            // meant to be alone; more than 4 levels of green must lie between them.
            EXPECT_LT(channel(at(after, 200, below), 8), channel(at(after, 200, 290), 8) - 4) << scale;
            // The sheet's outermost pixels are its edge, its inside the window colour.
            const auto& sp = sheet->BackingStore();
            const int sw = sheet->BackingWidth(), sh = sheet->BackingHeight();
            const Color border = Theme::Border(), inside = Theme::WindowBackground();
            // The top left corner, then the middles of the top, bottom and left edges, as indexes
            // into the sheet's rows.
            for (const std::size_t i : {std::size_t(0), std::size_t(sw / 2), std::size_t(sh - 1) * std::size_t(sw) + std::size_t(sw / 2),
                                        std::size_t(sh / 2) * std::size_t(sw)})
                EXPECT_NEAR(channel(sp[i], 8), border.green * 255, 1.5) << i << " at " << scale;
            EXPECT_NEAR(channel(sp[std::size_t(sh / 2) * std::size_t(sw) + std::size_t(sw / 2)], 8), inside.green * 255, 1.5) << scale;
            window->EndSheet(sheet, 0);
            harness.RunUntilIdle();
            window->DisplayIfNeeded();
            // Exact equality over the whole store: ending the sheet must leave no trace of the
            // veil or the shadow.
            EXPECT_EQ(window->BackingStore(), before) << scale;
            window->Close();
        }
    }
    Theme::SetLook(Theme::FixedLook());
}

TEST(LookPalette, TheDesktopsAccentKeepsItsHueAndReadsAtFourAndAHalfToOne)
{
    // Accents whose text fails the contrast rule are made darker or lighter, not dropped.
    struct Case {
        Theme::Scheme scheme;
        Color accent, accentText;
    };
    // Hue in degrees, from the largest channel and the distance of the other two. For the sky
    // blue, blue is largest and the spread is 0.67, so (0.24 - 0.68) / 0.67 + 4 = 3.34, or about
    // 201 degrees. Adding 360 brings negative results into range. A grey has no spread and would
    // divide by zero, so the cases below are all coloured.
    const auto hue = [](const Color& c) {
        const double hi = std::max({c.red, c.green, c.blue}), lo = std::min({c.red, c.green, c.blue}), d = hi - lo;
        const double h = hi == c.red ? std::fmod((c.green - c.blue) / d, 6) : hi == c.green ? (c.blue - c.red) / d + 2 : (c.red - c.green) / d + 4;
        return std::fmod(h * 60 + 360, 360);
    };
    const Case cases[] = {
        {Theme::Scheme::Light, Color{0.24, 0.68, 0.91, 1}, Color{1, 1, 1, 1}},  // a light sky blue under white text
        {Theme::Scheme::Dark, Color{0.24, 0.68, 0.91, 1}, Color{1, 1, 1, 1}},
        {Theme::Scheme::Dark, Color{0.1, 0.2, 0.45, 1}, Color{0, 0, 0, 1}},     // a dark navy under black text
        {Theme::Scheme::Light, Color{0.9, 0.45, 0.1, 1}, Color{1, 1, 1, 1}},    // orange
    };
    for (const Case& c : cases) {
        Theme::Look desktop = Theme::FixedLook(c.scheme);
        desktop.palette.accent = c.accent;
        // The pressed accent starts from the same colour, so it has to be corrected as well and is
        // held to the same limits.
        desktop.palette.accentPressed = c.accent;
        desktop.palette.accentText = c.accentText;
        const Theme::Palette p = Theme::Checked(desktop).palette;
        for (const Color& got : {p.accent, p.accentPressed}) {
            EXPECT_GE(Theme::ContrastRatio(p.accentText, got), 4.5) << c.accent.red;
            // The upper limit catches a correction that goes too far, such as a jump to black or
            // white, which would pass the contrast check alone.
            EXPECT_LT(Theme::ContrastRatio(p.accentText, got), 4.7) << "changed no more than needed";
            EXPECT_NEAR(hue(got), hue(c.accent), 1.0) << c.accent.red;
        }
        // The accent is what gets adjusted; the desktop's text colour on it stays as given.
        EXPECT_EQ(p.accentText.red, c.accentText.red);
    }
}
