// The gradient editor: adding, removing and resetting markers, the drag threshold and the
// reordering it causes, clamped densities, the band's heights, a view of no width, and a
// colour marker's thread chosen on a double click.
#include "SkeinhubUI1/ObjectViews/OtherUI/QORGradientFillView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace QorPlatform;
using QorSoftware::Qh4::CEmbThread;

// Only the colour varies between the threads made here, so tests tell threads apart by comparing
// colours.front().rgb.
CEmbThread Thread(unsigned char r, unsigned char g, unsigned char b)
{
    return QorSoftware::Qh4::MakeEmbThread(r, g, b, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
}

// Each pair is a position and a density; the thread is the same for all markers and halfway is 0.
// Nothing is sorted or clamped here, so a test can pass NaN, negative or out-of-order values
// straight to the view.
GradientMarkers Markers(std::initializer_list<std::pair<float, float>> positionsAndDensities)
{
    GradientMarkers list;
    for (auto [p, d] : positionsAndDensities)
        list.push_back({Thread(10, 20, 30), p, 0, d});
    return list;
}

class GradientFillViewTest : public AppKit::Headless::HeadlessTest {
protected:
    // Puts the view in a key window so that the harness can send it mouse events. The window is
    // kept in the fixture because the returned pointer covers only the view, and the run to idle
    // settles pending work before the first event.
    std::shared_ptr<QORGradientFillView> Hosted(double width = 400, double height = 150)
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, width, height));
        auto view = Foundation::Make<QORGradientFillView>(Foundation::MakeRect(0, 0, width, height));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        return view;
    }
    // Where a marker's triangle sits, in the view.
    static Foundation::Point MarkerPoint(const QORGradientFillView& v, float position)
    {
        // A position from 0 to 1 maps linearly onto the width of the markers' box. The y lies 8
        // points before the box's origin, so a press there lands on the triangle and not inside
        // the band.
        const auto m = v.getGradientBoxForMarkers();
        return {position * m.size.width + m.origin.x, m.origin.y - 8};
    }
    std::shared_ptr<AppKit::Window> window;
};

TEST_F(GradientFillViewTest, StartsWithTheTestMarkersAndTheFirstSelected)
{
    auto v = Foundation::Make<QORGradientFillView>();
    ASSERT_EQ(v->densityMarkers().size(), 2u);
    EXPECT_FLOAT_EQ(v->densityMarkers()[0].position, 0.1f);
    EXPECT_FLOAT_EQ(v->densityMarkers()[1].density, 12.0f);
    // hitTestV packs a marker index together with a kind bit, so the bare kMarkerBit means marker
    // 0 is selected.
    EXPECT_EQ(v->hitTestV(), QORGradientFillView::kMarkerBit);
    EXPECT_EQ(v->selectedDensity(), 4);
    // Two markers are the minimum, so neither of the opening pair can be removed.
    EXPECT_FALSE(v->canRemoveSelectedMarker());
}

TEST_F(GradientFillViewTest, AddingAndRemovingFollowTheirRules)
{
    struct Case {
        const char* name;
        size_t count;
        int32_t selected;
        bool add;
        size_t countAfter;
        int32_t selectedAfter;
        float newPosition; // of the selected marker afterwards
    };
    // With three markers the positions are 0, 0.5 and 1. Adding after index 0 gives (0 + 0.5) / 2
    // = 0.25 at index 1. The last marker has no next one, so the new marker goes between 0.5 and
    // 1, at 0.75, and takes index 2. Removing index 0 leaves 0.5 as the new first marker, while
    // removing index 1 moves the selection back to the marker at 0.
    const Case cases[] = {
        {"add after the first", 3, 0, true, 4, 1, 0.25f},
        {"add with the last selected goes to the previous", 3, 2, true, 4, 2, 0.75f},
        {"remove the first keeps index 0", 3, 0, false, 2, 0, 0.5f},
        {"remove the middle selects the one before", 3, 1, false, 2, 0, 0.0f},
        {"two markers never drop below two", 2, 0, false, 2, 0, 0.0f},
        {"a single marker gets no neighbour", 1, 0, true, 1, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = Foundation::Make<QORGradientFillView>();
        GradientMarkers list;
        // Positions are spread evenly from 0 to 1. A count of one is handled apart because 0 / 0
        // would make the position NaN.
        for (size_t i = 0; i < c.count; ++i)
            list.push_back({Thread(1, 2, 3), c.count == 1 ? 0.0f : float(i) / float(c.count - 1), 0.25f,
                            float(4 + 4 * i)});
        v->setDensityMarkers(list);
        v->setHitTestV(c.selected | QORGradientFillView::kMarkerBit);
        if (c.add)
            v->clickAdd();
        else
            v->clickRemove();
        const auto after = v->densityMarkers();
        // The size and the selection are asserted, not just expected, because the next check uses
        // the selected index to read the list.
        ASSERT_EQ(after.size(), c.countAfter);
        ASSERT_EQ(v->selectedMarker(), std::optional<size_t>(size_t(c.selectedAfter)));
        EXPECT_FLOAT_EQ(after[size_t(c.selectedAfter)].position, c.newPosition);
        // Whatever was added or removed, the list must stay ordered by position.
        for (size_t i = 1; i < after.size(); ++i)
            EXPECT_LE(after[i - 1].position, after[i].position);
    }
}

TEST_F(GradientFillViewTest, AnAddedMarkerTakesTheMeansAndShowsItsDensity)
{
    auto v = Foundation::Make<QORGradientFillView>();
    v->setDensityMarkers({{Thread(9, 9, 9), 0.2f, 0.5f, 4}, {Thread(1, 1, 1), 0.8f, -0.5f, 9}});
    // Marker 1 is the last, so the new marker goes before it and becomes index 1, pushing the old
    // one to index 2.
    v->setHitTestV(1 | QORGradientFillView::kMarkerBit);
    v->clickAdd();
    const auto list = v->densityMarkers();
    ASSERT_EQ(list.size(), 3u);
    // Position and density are means: (0.2 + 0.8) / 2 = 0.5 and (4 + 9) / 2 = 6.5. Halfway is not
    // averaged, as the mean of 0.5 and -0.5 would be 0; it comes from the marker that was
    // selected, as does the thread.
    EXPECT_FLOAT_EQ(list[1].position, 0.5f);
    EXPECT_FLOAT_EQ(list[1].density, 6.5f);
    EXPECT_FLOAT_EQ(list[1].halfway, -0.5f);
    EXPECT_EQ(list[1].embThread->colours.front().rgb, Thread(1, 1, 1).colours.front().rgb);
    // The stored density stays 6.5 and only the number shown is rounded; truncation would give 6
    // here.
    EXPECT_EQ(v->selectedDensity(), 7);
    EXPECT_TRUE(v->canRemoveSelectedMarker());
}

TEST_F(GradientFillViewTest, BandHeightFollowsTheViewWithinLimits)
{
    // The band takes the view's height less 50, held between 15 and 100: 120 gives 70, 65 gives
    // exactly 15, 300 would give 250 and is cut to 100, and 20 would give -30 and is raised to 15.
    const struct {
        double height, band;
    } cases[] = {{300, 100}, {150, 100}, {120, 70}, {65, 15}, {20, 15}};
    for (const auto& c : cases) {
        auto v = Foundation::Make<QORGradientFillView>(Foundation::MakeRect(0, 0, 200, c.height));
        const auto g = v->getGradientBox();
        EXPECT_DOUBLE_EQ(g.size.height, c.band) << c.height;
        // The far edge of the band stays 15 from the view's height even when the minimum applies.
        // For a height of 20 the band then starts at y = -10, outside the view.
        EXPECT_DOUBLE_EQ(g.origin.y + g.size.height, c.height - 15) << c.height;
        // The width loses 16 in all, so 200 leaves 184.
        EXPECT_DOUBLE_EQ(g.size.width, 184);
    }
}

TEST_F(GradientFillViewTest, TypedDensitiesAreClampedAndStoredOnesKept)
{
    auto v = Foundation::Make<QORGradientFillView>();
    v->setMaxDensity(40);
    // One density above the maximum, one below the minimum and one that is no number. The filtered
    // copy turns them into 40, 2 and 2, while densityMarkers still returns what was given.
    v->setDensityMarkers(Markers({{0, 1e9f}, {0.5f, -3}, {1, std::numeric_limits<float>::quiet_NaN()}}));
    const auto shown = v->filteredMarkers();
    EXPECT_FLOAT_EQ(shown[0].density, 40);
    EXPECT_FLOAT_EQ(shown[1].density, 2);
    EXPECT_FLOAT_EQ(shown[2].density, 2);
    EXPECT_FLOAT_EQ(v->densityMarkers()[0].density, 1e9f);
    // The number shown for a marker is the clamped one, although 1e9 is what is stored.
    EXPECT_EQ(v->selectedDensity(), 40);
    v->setHitTestV(1 | QORGradientFillView::kMarkerBit);
    // A density set through the selection is clamped before it is stored, unlike one that arrives
    // in a list. Only the selected marker changes, so marker 0 keeps its 1e9.
    v->setSelectedDensity(500);
    EXPECT_EQ(v->selectedDensity(), 40);
    EXPECT_FLOAT_EQ(v->densityMarkers()[1].density, 40);
    EXPECT_FLOAT_EQ(v->densityMarkers()[0].density, 1e9f);
}

TEST_F(GradientFillViewTest, BadListsAreSortedAndNeverIndexedPastTheirEnd)
{
    auto v = Foundation::Make<QORGradientFillView>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sorting treats NaN as 0 and clamps the rest to 0 to 1, so the keys are 0.9, 0, 0, 0.9 and 1.
    // NaN and -2 tie for the front and 3 goes last.
    v->setDensityMarkers(Markers({{0.9f, 4}, {nan, 5}, {-2, 6}, {0.9f, 7}, {3, 8}}));
    const auto list = v->densityMarkers();
    // Only the earlier marker of each pair has NaN mapped to 0. A NaN in the later one would fail
    // the comparison, so this also needs the NaN marker to come first, ahead of the -2 that shares
    // its key and followed it in the input.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(std::clamp(std::isnan(list[i - 1].position) ? 0.0f : list[i - 1].position, 0.0f, 1.0f),
                  std::clamp(list[i].position, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(list.back().position, 3); // stored as given
    // Index 40 is past the five markers. That must read as no selection, and the add, remove and
    // density calls that follow must leave the list at five entries.
    v->setHitTestV(40 | QORGradientFillView::kMarkerBit);
    EXPECT_FALSE(v->selectedMarker());
    v->clickAdd();
    v->clickRemove();
    v->setSelectedDensity(9);
    EXPECT_EQ(v->densityMarkers().size(), 5u);
    // An empty list has neither a selected marker nor a thread colour to report.
    v->setDensityMarkers({});
    EXPECT_FALSE(v->selectedMarker());
    EXPECT_FALSE(v->selectedThreadColourData());
    GradientMarkers many;
    // A long list in exactly reversed order, from 1 down to 0, whose markers have no thread at
    // all. After sorting, the last one given must be at the front.
    for (int i = 0; i < 1000; ++i)
        many.push_back({std::nullopt, float(999 - i) / 999.0f, 0, 4});
    v->setDensityMarkers(many);
    EXPECT_FLOAT_EQ(v->densityMarkers().front().position, 0);
}

TEST_F(GradientFillViewTest, ResetReturnsToTheGivenList)
{
    auto v = Foundation::Make<QORGradientFillView>();
    const auto opening = Markers({{0, 3}, {1, 9}});
    v->setDensityMarkers(opening);
    // The reset list is set apart from the current one, so the later setDensityMarkers must not
    // touch it. Reset then drops the extra marker at 0.5.
    v->setResetMarkers(opening);
    v->setDensityMarkers(Markers({{0, 3}, {0.5f, 5}, {1, 9}}));
    v->clickReset();
    EXPECT_EQ(v->densityMarkers(), opening);
}

TEST_F(GradientFillViewTest, LightThreadsAreDarkened)
{
    // Red is the lowest byte and blue the highest. A colour is darkened only when all three
    // channels are above 224 (0xE0), so a single channel at 224 leaves the whole colour as it is.
    EXPECT_EQ(QORGradientFillView::PreviewLineColour(0xFFFFFF), 0xE0E0E0u);
    EXPECT_EQ(QORGradientFillView::PreviewLineColour(0xE0F0FF), 0xE0F0FFu & 0xFFFFFF); // blue is not above 224
    EXPECT_EQ(QORGradientFillView::PreviewLineColour(0x102030), 0x102030u);
    // All three channels are just above the limit. Only the red byte is checked, going from 225 to
    // 224.
    const uint32_t c = QORGradientFillView::PreviewLineColour(0xF0E8E1); // 225, 232, 240
    EXPECT_EQ(c & 0xFF, 224u);
}

TEST_F(GradientFillViewTest, DragMovesInStepsOfThreePointsAndReorders)
{
    auto v = Hosted();
    v->setDensityMarkers(Markers({{0.2f, 4}, {0.5f, 8}, {0.8f, 12}}));
    const auto start = MarkerPoint(*v, 0.2f);
    // The press alone selects the marker and shows its density; nothing moves yet.
    harness.MouseDownAt(v, start);
    ASSERT_EQ(v->selectedMarker(), std::optional<size_t>(0));
    EXPECT_EQ(v->selectedDensity(), 4);
    // Two points are under the threshold of three, so the position must stay exactly the same.
    harness.MouseDragTo(v, {start.x + 2, start.y});
    EXPECT_FLOAT_EQ(v->densityMarkers()[0].position, 0.2f);
    // This is only 1.5 points from the previous event but 3.5 from the press. The distance is
    // therefore counted from the last accepted point; counted from event to event, a slow drag
    // would never move the marker.
    harness.MouseDragTo(v, {start.x + 3.5, start.y});
    EXPECT_GT(v->densityMarkers()[0].position, 0.2f);
    // Past the neighbour in one step: the list is reordered and the marker stays selected.
    const auto beyond = MarkerPoint(*v, 0.65f);
    harness.MouseDragTo(v, beyond);
    harness.MouseUpAt(v, beyond);
    const auto list = v->densityMarkers();
    // The dragged marker passed the one at 0.5, so the order is now 0.5, 0.65, 0.8 and the
    // selection has to follow it from index 0 to 1. Its density of 4 proves that it is the same
    // marker.
    ASSERT_EQ(v->selectedMarker(), std::optional<size_t>(1));
    EXPECT_FLOAT_EQ(list[1].density, 4);
    EXPECT_FLOAT_EQ(list[0].position, 0.5f);
    EXPECT_NEAR(list[1].position, 0.65f, 0.02f);
}

TEST_F(GradientFillViewTest, HalfwayHandleDragsAndGivesTheSelectionBack)
{
    auto v = Hosted();
    v->setDensityMarkers(Markers({{0, 4}, {1, 8}}));
    v->setHitTestV(1 | QORGradientFillView::kMarkerBit);
    const auto m = v->getGradientBoxForMarkers();
    // Between markers at 0 and 1 a halfway of 0 sits in the middle of the band. The handle is on
    // the opposite side from the triangles, 4 points past the band's edge.
    const Foundation::Point handle{m.origin.x + m.size.width * 0.5, m.origin.y + m.size.height + 4};
    harness.MouseDownAt(v, handle);
    // The handle between two markers belongs to the later one, so the index stays 1 and only the
    // kind bit changes while the drag lasts.
    EXPECT_EQ(v->hitTestV(), 1 | QORGradientFillView::kHalfwayBit);
    // Halfway runs from -1 to 1 across the gap. A quarter of the width is half the distance from
    // the middle to the next marker, which gives 0.5. The next drag would give 2 and is held at 1.
    harness.MouseDragTo(v, {handle.x + m.size.width * 0.25, handle.y});
    EXPECT_NEAR(v->densityMarkers()[1].halfway, 0.5f, 0.01f);
    harness.MouseDragTo(v, {handle.x + m.size.width, handle.y});
    EXPECT_FLOAT_EQ(v->densityMarkers()[1].halfway, 1.0f);
    harness.MouseUpAt(v, {handle.x + m.size.width, handle.y});
    // Releasing the button swaps the halfway bit back for the marker bit, so the density controls
    // have a selected marker again.
    EXPECT_EQ(v->hitTestV(), 1 | QORGradientFillView::kMarkerBit);
}

TEST_F(GradientFillViewTest, AViewOfNoWidthDrawsNothingAndIgnoresPresses)
{
    auto v = Hosted(16, 150); // the band is 0 wide
    const auto before = v->densityMarkers();
    harness.MouseDownAt(v, {8, 30});
    harness.MouseDragTo(v, {12, 30});
    harness.MouseUpAt(v, {12, 30});
    EXPECT_EQ(v->densityMarkers(), before);
    // Turning a mouse x into a position involves the band's width, so a width of 0 must not leave
    // NaN or infinity in the list.
    for (const auto& m : v->densityMarkers())
        EXPECT_TRUE(std::isfinite(m.position));
    std::vector<uint32_t> pixels(16 * 150, 0);
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), 16, 150, 1);
    ASSERT_TRUE(context);
    // Recording is switched on before the draw, so an empty recording afterwards means that the
    // view issued no drawing at all.
    context->SetRecording(true);
    v->DrawRect(v->Bounds(), *context);
    EXPECT_TRUE(context->Recording().empty());
}

TEST_F(GradientFillViewTest, DoubleClickInColourModeChoosesTheMarkersThread)
{
    auto v = Hosted();
    v->setDensityMarkers(Markers({{0.2f, 4}, {0.8f, 8}}));
    std::optional<CEmbThread> offered;
    int asked = 0;
    // This chooser answers at once from inside the call, so the new thread is already in place
    // when the mouse events return.
    v->setThreadChooser([&](const std::optional<CEmbThread>& initial, auto done) {
        ++asked;
        offered = initial;
        done(Thread(200, 100, 50));
    });
    const auto p = MarkerPoint(*v, 0.8f);
    harness.MouseDownAt(v, p, 2);
    harness.MouseUpAt(v, p, 2);
    EXPECT_EQ(asked, 0); // density mode: only selected
    EXPECT_EQ(v->selectedMarker(), std::optional<size_t>(1));
    // Type 2 is colour mode. The same double click now asks for a thread, offering the marker's
    // current one as the starting choice.
    v->setGradientType(2);
    harness.MouseDownAt(v, p, 2);
    harness.MouseUpAt(v, p, 2);
    ASSERT_EQ(asked, 1);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->colours.front().rgb, Thread(10, 20, 30).colours.front().rgb);
    EXPECT_EQ(v->densityMarkers()[1].embThread->colours.front().rgb, Thread(200, 100, 50).colours.front().rgb);
    // Applying no thread clears the selected marker's thread instead of leaving the old one.
    v->threadClickApply(std::nullopt);
    EXPECT_FALSE(v->densityMarkers()[1].embThread);
}

TEST_F(GradientFillViewTest, GradientTypeZeroDisablesTheView)
{
    auto v = Hosted();
    // Type 0 dims the view to half opacity and makes it ignore presses, so the hit value must not
    // change. Type 2 then enables it again in colour mode.
    v->setGradientType(0);
    EXPECT_FALSE(v->enabled());
    EXPECT_DOUBLE_EQ(v->AlphaValue(), 0.5);
    const auto before = v->hitTestV();
    harness.MouseDownAt(v, MarkerPoint(*v, 1.0f));
    EXPECT_EQ(v->hitTestV(), before);
    v->setGradientType(2);
    EXPECT_TRUE(v->enabled());
    EXPECT_TRUE(v->isColorModeBool());
}

} // namespace

namespace {

TEST_F(GradientFillViewTest, ImageOfGradientHasTheAskedSize)
{
    auto v = Foundation::Make<QORGradientFillView>();
    // Fractions are cut off and not rounded: 120.7 gives 120, where rounding would give 121.
    const auto image = v->imageOfGradient({120.7, 30.2});
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->Size().width, 120);
    EXPECT_DOUBLE_EQ(image->Size().height, 30);
    // A zero, a negative and an impossibly large size each yield a picture 1 wide and never a null
    // pointer, so a caller can always use the result.
    for (const QorPlatform::Foundation::Size bad : {QorPlatform::Foundation::Size{0, 10},
                                                    QorPlatform::Foundation::Size{-5, 10},
                                                    QorPlatform::Foundation::Size{1e12, 1e12}}) {
        const auto empty = v->imageOfGradient(bad);
        ASSERT_TRUE(empty);
        EXPECT_DOUBLE_EQ(empty->Size().width, 1);
    }
}

TEST_F(GradientFillViewTest, DoubleClickWithoutAChooserOpensTheThreadSelectorSheet)
{
    auto v = Hosted();
    // No chooser is set here, so the double click in colour mode has to fall back on a sheet
    // attached to the view's own window.
    v->setGradientType(2);
    v->setDensityMarkers(Markers({{0.2f, 4}, {0.8f, 8}}));
    const auto p = MarkerPoint(*v, 0.2f);
    harness.MouseDownAt(v, p, 2);
    harness.MouseUpAt(v, p, 2);
    harness.RunUntilIdle();
    const auto sheet = window->AttachedSheet();
    ASSERT_TRUE(sheet);
    // Ending the sheet with 0 counts as no choice. The sheet is detached once the loop has run,
    // and the marker keeps its thread.
    window->EndSheet(sheet, 0);
    harness.RunUntilIdle();
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_EQ(v->densityMarkers()[0].embThread->colours.front().rgb, Thread(10, 20, 30).colours.front().rgb);
}

} // namespace
