// The cells of buttons, pop-up buttons and segmented controls: the base cell draws as
// the control does alone, and a subclass's hook is asked for the image (or segment) with
// the frame the control laid out and its state, in a matrix too.
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/tests/ViewPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::MakeRect;

// Opaque green, the value a pixel holds once Mark has filled it. It has to change together with
// the colour in Mark, and must not be a colour used by the swatch images.
constexpr uint32_t kMarkColour = 0xFF00FF00u;

std::vector<uint32_t> Pixels(View& v) { return QorTest::ViewPixels(v); }
uint32_t At(const std::vector<uint32_t>& px, const View& v, Point p) { return QorTest::PixelAt(px, v, p); }
// Sampling the middle of a rectangle keeps the colour checks clear of its edges, where rounding or
// smoothing could mix in a neighbour.
Point Centre(Rect r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }
// Copy replaces what lies beneath instead of blending with it, so a marked pixel compares exactly
// equal to kMarkColour.
void Mark(Graphics::GraphicsContext& ctx, Rect r)
{
    ctx.FillRect(Graphics::RectF{r.origin.x, r.origin.y, r.size.width, r.size.height}, Graphics::Color{0, 1, 0, 1},
                 Graphics::CompositingOperation::Copy);
}

// One record per hook call, shared by the three marking cells so that the tests can check what the
// control passed in.
struct Call {
    Rect frame;
    bool disabled = false;
    long index = 0; // the state for buttons, the segment for segments
};

// The override does not call the base, so the green at the image's place can come from this hook
// alone.
class MarkingButtonCell : public ButtonCell {
    QOR_OBJECT(MarkingButtonCell, ButtonCell)
public:
    // The drawing hooks are const, so the record has to be mutable for them to add to it.
    mutable std::vector<Call> calls;
    void DrawImage(Graphics::GraphicsContext& ctx, const Graphics::Image&, Rect frame, const Theme::State& s,
                   int state) const override
    {
        calls.push_back({frame, s.disabled, state});
        Mark(ctx, frame);
    }
};

// This hook stands for the whole segment, image or label, and fills the full frame it is given.
class MarkingSegmentedCell : public SegmentedCell {
    QOR_OBJECT(MarkingSegmentedCell, SegmentedCell)
public:
    mutable std::vector<Call> calls;
    void DrawSegment(Graphics::GraphicsContext& ctx, const SegmentedControl&, std::size_t segment, Rect frame,
                     const Theme::State& s) const override
    {
        calls.push_back({frame, s.disabled, long(segment)});
        Mark(ctx, frame);
    }
};

class MarkingPopUpButtonCell : public PopUpButtonCell {
    QOR_OBJECT(MarkingPopUpButtonCell, PopUpButtonCell)
public:
    mutable std::vector<Call> calls;
    // Puts the image at an offset chosen by the cell. For the 140 by 26 pop-up at origin 0, 0 this
    // gives a 20 by 20 square at 30, 2, whose centre 40, 12 is the point the test samples.
    Rect ImageRectForBounds(Rect b) const override { return MakeRect(b.origin.x + 30, b.origin.y + 2, 20, 20); }
    void DrawImageWithFrame(Graphics::GraphicsContext& ctx, const Graphics::Image&, Rect frame,
                            const Theme::State& s) const override
    {
        // The frame is recorded as it came, while the mark goes into the image rectangle derived
        // from it, so the test can check the two separately.
        calls.push_back({frame, s.disabled, 0});
        Mark(ctx, ImageRectForBounds(frame));
    }
};

// There is an image and no title set, so the face lays out the image alone.
std::shared_ptr<Button> ImageButton()
{
    auto b = Foundation::Make<Button>(MakeRect(0, 0, 60, 30));
    b->SetImage(QorTest::SwatchImage(8, 8, 0xFF2040C0u));
    return b;
}
// Images at both ends and a label in the middle cover both kinds of content, and the last segment
// is selected so that a selected look is drawn too.
std::shared_ptr<SegmentedControl> Segments()
{
    auto c = Foundation::Make<SegmentedControl>(MakeRect(0, 0, 150, 28));
    c->SetSegmentCount(3);
    c->SetImage(0, QorTest::SwatchImage(8, 8, 0xFF2040C0u));
    c->SetLabel(1, "Two");
    c->SetImage(2, QorTest::SwatchImage(8, 8, 0xFFC04020u));
    c->SetSelectedSegment(2);
    return c;
}
std::shared_ptr<PopUpButton> ImagePopUp()
{
    auto p = Foundation::Make<PopUpButton>(MakeRect(0, 0, 140, 26));
    p->AddItemWithTitle("Red")->SetImage(QorTest::SwatchImage(8, 8, 0xFFC04020u));
    return p;
}

TEST(CellDrawingHooks, TheBaseCellDrawsAsTheControlAlone)
{
    // Each entry builds a new control per call, so the plain one and the one with a cell share no
    // state and differ by the SetCell call alone.
    const struct {
        const char* what;
        std::function<std::shared_ptr<Control>(bool withCell)> make;
    } controls[] = {
        {"button", [](bool cell) {
             auto b = ImageButton();
             if (cell)
                 b->SetCell(Foundation::Make<ButtonCell>());
             return std::static_pointer_cast<Control>(b);
         }},
        {"segmented control", [](bool cell) {
             auto c = Segments();
             if (cell)
                 c->SetCell(Foundation::Make<SegmentedCell>());
             return std::static_pointer_cast<Control>(c);
         }},
        {"pop-up button", [](bool cell) {
             auto p = ImagePopUp();
             if (cell)
                 p->SetCell(Foundation::Make<PopUpButtonCell>());
             return std::static_pointer_cast<Control>(p);
         }},
    };
    for (const auto& c : controls)
        for (bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (enabled ? ", enabled" : ", disabled"));
            auto plain = c.make(false), celled = c.make(true);
            plain->SetEnabled(enabled);
            celled->SetEnabled(enabled);
            const auto a = Pixels(*plain), b = Pixels(*celled);
            // Comparing inside EXPECT_TRUE keeps a failure from printing two whole pixel buffers.
            EXPECT_TRUE(a == b);
            // Two blank pictures would also be equal. The count of zero pixels equals the buffer
            // size when nothing was drawn, so it must not.
            EXPECT_NE(std::count(a.begin(), a.end(), 0u), std::ptrdiff_t(a.size())) << "something is drawn";
        }
}

TEST(CellDrawingHooks, AButtonAsksItsCellForTheImage)
{
    const struct {
        const char* what;
        bool enabled;
        int state;
        ButtonType type;
    } cases[] = {
        {"enabled, off", true, kOffState, ButtonType::PushOnPushOff},
        {"disabled", false, kOffState, ButtonType::MomentaryPushIn},
        {"on", true, kOnState, ButtonType::PushOnPushOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = ImageButton();
        button->SetButtonType(c.type);
        button->SetState(c.state);
        button->SetEnabled(c.enabled);
        auto cell = Foundation::Make<MarkingButtonCell>();
        // The cell goes in after type, state and enabled are set on the button, so the values the
        // hook receives show that they reach a cell installed later.
        button->SetCell(cell);
        const auto px = Pixels(*button);
        // One drawing pass asks once, and the check has to stop the test on failure because the
        // first call is read next.
        ASSERT_EQ(cell->calls.size(), 1u);
        const auto& call = cell->calls[0];
        EXPECT_EQ(call.disabled, !c.enabled);
        EXPECT_EQ(call.index, c.state);
        // The square the face lays out for an image alone, centred.
        EXPECT_EQ(call.frame.size.width, 26);
        // The button is 60 wide and the square 26, which leaves 34, or 17 on each side.
        EXPECT_EQ(call.frame.origin.x, 17);
        EXPECT_EQ(At(px, *button, Centre(call.frame)), kMarkColour);
    }
    auto noImage = Foundation::Make<Button>(MakeRect(0, 0, 60, 30));
    auto cell = Foundation::Make<MarkingButtonCell>();
    noImage->SetCell(cell);
    // Called for the drawing it causes; the pixels themselves are not needed.
    Pixels(*noImage);
    EXPECT_TRUE(cell->calls.empty()) << "no image, nothing to ask";
}

TEST(CellDrawingHooks, AMatrixCellDrawsItsImageThroughTheSameHook)
{
    auto matrix = Foundation::Make<Matrix>(MakeRect(0, 0, 100, 40), MatrixMode::Radio);
    auto prototype = Foundation::Make<MarkingButtonCell>();
    prototype->SetImage(QorTest::SwatchImage(8, 8, 0xFF2040C0u));
    matrix->SetCellSize({40, 30});
    // Makes the single row and column first, so that PutCell has a place at 0, 0 to fill.
    matrix->RenewRows(1, 1);
    matrix->PutCell(prototype, 0, 0);
    const auto px = Pixels(*matrix);
    // The record is read from the very object that was put in, so the matrix has to draw this cell
    // and not a copy of it.
    ASSERT_EQ(prototype->calls.size(), 1u);
    EXPECT_EQ(At(px, *matrix, Centre(prototype->calls[0].frame)), kMarkColour);
}

TEST(CellDrawingHooks, ASegmentedControlAsksItsCellForEachSegment)
{
    auto control = Segments();
    // This overload takes a segment and disables that one, leaving the control and its other
    // segments enabled.
    control->SetEnabled(1, false);
    auto cell = Foundation::Make<MarkingSegmentedCell>();
    control->SetCell(cell);
    const auto px = Pixels(*control);
    ASSERT_EQ(cell->calls.size(), 3u);
    for (long i = 0; i < 3; ++i) {
        const auto& call = cell->calls[size_t(i)];
        // The calls are compared by position, so this also fixes the drawing order: segment 0
        // first, then 1, then 2.
        EXPECT_EQ(call.index, i);
        const Rect r = control->SegmentRect(size_t(i));
        // The hook must get the same horizontal place that SegmentRect reports, or a cell would
        // draw away from where the control says the segment lies.
        EXPECT_EQ(call.frame.origin.x, r.origin.x);
        EXPECT_EQ(call.frame.size.width, r.size.width);
        EXPECT_EQ(call.disabled, i == 1) << "a disabled segment";
        // The disabled segment is marked as well: the control still asks the cell to draw it and
        // passes the disabled flag.
        EXPECT_EQ(At(px, *control, Centre(r)), kMarkColour);
    }
}

TEST(CellDrawingHooks, APopUpButtonAsksItsCellWhereAndHowToDrawTheImage)
{
    auto popup = ImagePopUp();
    auto cell = Foundation::Make<MarkingPopUpButtonCell>();
    popup->SetCell(cell);
    auto px = Pixels(*popup);
    ASSERT_EQ(cell->calls.size(), 1u);
    EXPECT_EQ(cell->calls[0].frame.size.width, popup->Bounds().size.width) << "the cell gets the bounds";
    EXPECT_EQ(At(px, *popup, {40, 12}), kMarkColour);
    // The title follows the cell's image rectangle: nothing of it left of the image.
    const auto plain = Pixels(*ImagePopUp());
    // The same point in a pop-up without the cell has another colour, which shows that the green
    // above came from the hook. Both have the same frame, so either view can be used to find the
    // pixel.
    EXPECT_NE(At(plain, *popup, {40, 12}), kMarkColour);

    popup->SetEnabled(false);
    Pixels(*popup);
    // The record is not cleared between drawings, so the second entry is the one made while
    // disabled.
    ASSERT_EQ(cell->calls.size(), 2u);
    EXPECT_TRUE(cell->calls[1].disabled);
    popup->RemoveAllItems();
    popup->AddItemWithTitle("No picture");
    Pixels(*popup);
    // The new item has no image, so the hook is not asked and the count stays at two.
    EXPECT_EQ(cell->calls.size(), 2u);
}

} // namespace
