// The Frames tab's column: which views each frame type shows, the vertical format
// string, and where the views land.
#include "Apps/Embroidery/ControlPanels/FramePanelController.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/VisualFormat.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::Studio;

namespace {

// Checks the frames panel at three depths: the static rules that pick views and write one format
// entry, the joined vertical format string, and the frames the layout then gives. The fixture
// builds a new panel for each test, and Choose must run before Height or Top can tell anything
// about a given frame type. Tests that read natural heights do so before the first Choose.
class FramesLayoutTest : public Headless::HeadlessTest {
protected:
    // The result is dropped because the call is made for its effect. The panel member is
    // initialised before this body runs, although it is declared further down.
    FramesLayoutTest() { panel->GetView(); }
    // Selecting the cell is followed by an explicit rebuild, so a test does not depend on the
    // picker sending its action.
    void Choose(int64_t tag)
    {
        panel->frameType()->SelectCellWithTag(tag);
        panel->replaceConstraints();
    }
    double Height(std::size_t i) { return panel->layoutView(i)->Frame().size.height; }
    double Top(std::size_t i)
    {
        // Frames are measured from the bottom edge, so the distance from the top is what remains:
        // in a column of 500, a view at y 400 with height 60 has a top of 40.
        const Rect f = panel->layoutView(i)->Frame();
        return panel->GetView()->Bounds().size.height - f.origin.y - f.size.height;
    }
    std::shared_ptr<FramePanelController> panel = Foundation::Make<FramePanelController>();
};

TEST_F(FramesLayoutTest, EachFrameTypeShowsItsViewsAndTrailingMode)
{
    struct Case {
        int64_t tag;
        const char* shown; // one letter per view: x shown
        int trailing;
    };
    // The position of a letter is the view's index, so "xx..x...xx" shows views 0, 1, 4, 8 and 9.
    // Tags -1 and 8 lie outside the known types and fall back to the row of type 0.
    const Case cases[] = {
        {0, "xx..x...xx", 0}, {1, "xx..x...xx", 0}, {2, "xx..x...xx", 0}, {3, "xx.x....xx", 0},
        {4, "x.x.....xx", 1}, {5, "x....x..xx", 1}, {6, "x.....x..x", 1}, {7, "x......x.x", 1},
        {-1, "xx..x...xx", 0}, {8, "xx..x...xx", 0},
    };
    for (const Case& c : cases) {
        const auto shown = FramePanelController::ShownViewsForFrameType(c.tag);
        std::string text;
        for (bool s : shown)
            text += s ? 'x' : '.';
        EXPECT_EQ(text, c.shown) << c.tag;
        EXPECT_EQ(FramePanelController::TrailingModeForFrameType(c.tag), c.trailing) << c.tag;
    }
}

TEST_F(FramesLayoutTest, EntriesAndTheVerticalFormatCollapseHiddenViewsWithoutSpacing)
{
    // A natural height is cut, not rounded: 87.6 gives 87. The gallery ignores its natural height
    // and asks for at least 100, and it alone collapses at priority 998.
    EXPECT_EQ(FramePanelController::EntryForView(2, true, 87.6).text, "[v_border(==87@999)]");
    EXPECT_EQ(FramePanelController::EntryForView(2, false, 87.6).text, "[v_border(==0@999)]");
    EXPECT_EQ(FramePanelController::EntryForView(1, true, 3).text, "[v_gallery(>=100@999)]");
    EXPECT_EQ(FramePanelController::EntryForView(1, false, 3).text, "[v_gallery(==0@998)]");
    EXPECT_EQ(FramePanelController::EntryForView(3, true, 10000).text, "[v_flourish(==10000@999)]");

    Choose(6);
    // Type 6 shows views 0, 6 and 9. A shown view is followed by a standard gap and a hidden one
    // by a gap of 0, so a run of hidden views adds no space. Trailing mode 1 ends in a flexible
    // gap of at least 20, which takes the spare height while the gallery is collapsed.
    EXPECT_EQ(panel->lastConstraints()->Format(),
              "V:|-[v_types(==60@999)]-[v_gallery(==0@998)]-(0)-[v_border(==0@999)]-(0)-[v_flourish(==0@999)]"
              "-(0)-[v_frame(==0@999)]-(0)-[v_motif(==0@999)]-(0)-[v_kdshape(==120@999)]-[v_kdtrace(==0@999)]"
              "-(0)-[v_group(==0@999)]-(0)-[v_helpApply(==40@999)]-(>=20)-|");
    // The knockdown shape options sit right under the picker at standard spacing.
    EXPECT_EQ(Top(6), Top(0) + Height(0) + kStandardConstraintSpacing);
    EXPECT_TRUE(panel->layoutView(1)->IsHidden());
    EXPECT_EQ(Height(1), 0);
}

TEST_F(FramesLayoutTest, SwitchingAwayAndBackRestoresNaturalHeightsAndTheGalleryFills)
{
    std::vector<double> natural;
    // Read before any type is chosen, since a collapsed view would report 0.
    for (std::size_t i = 0; i < kFrameLayoutViewCount; ++i)
        natural.push_back(panel->layoutView(i)->Bounds().size.height);
    Choose(0);
    const double galleryBefore = Height(1);
    // The walk repeats type 0, passes through types that hide the gallery, and must end on 0 to be
    // comparable with galleryBefore. A constraint left over from an earlier type would show up as
    // a changed height.
    for (int64_t tag : {6, 0, 0, 3, 7, 0, 4, 5, 2, 0})
        Choose(tag);
    for (std::size_t i : {0u, 4u, 8u, 9u})
        EXPECT_EQ(Height(i), natural[i]) << i;
    EXPECT_EQ(Height(1), galleryBefore);
    // The gallery takes what the others leave: the column's height less the views shown
    // and the six standard spacings.
    const double column = panel->GetView()->Bounds().size.height;
    // The six spacings are the top and bottom margins and the gaps after views 0, 1, 4 and 8.
    EXPECT_EQ(Height(1), column - natural[0] - natural[4] - natural[8] - natural[9] - 6 * kStandardConstraintSpacing);
    panel->GetView()->SetFrameSize({260, column + 100});
    EXPECT_EQ(Height(1), galleryBefore + 100) << "the gallery follows the column";
    // One vertical set plus the nine horizontal ones stay active however often it runs.
    EXPECT_EQ(ActiveConstraintSets(*panel->GetView()).size(), 10u);
    EXPECT_EQ(panel->horizontalConstraintCount(), 9u);
    EXPECT_EQ(panel->layoutView(4)->Frame().origin.x, kStandardConstraintSpacing);
    EXPECT_EQ(panel->layoutView(4)->Frame().size.width, 260 - 2 * kStandardConstraintSpacing);
}

TEST_F(FramesLayoutTest, AColumnTooShortForItsViewsSqueezesThemWithoutNegativeHeights)
{
    // A shown view with no natural height gets the same text as a hidden one, so only the enabled
    // flag tells them apart.
    EXPECT_EQ(FramePanelController::EntryForView(8, true, 0).text, "[v_group(==0@999)]");
    EXPECT_TRUE(FramePanelController::EntryForView(8, true, 0).enabled);
    // The picker alone asks for 60, more than the whole column. Its priority of 999 is just below
    // required, so the layout can shrink it instead of failing.
    panel->GetView()->SetFrameSize({260, 50});
    for (int64_t tag = 0; tag <= kLastFrameType; ++tag) {
        Choose(tag);
        double total = 0;
        for (std::size_t i = 0; i < kFrameLayoutViewCount; ++i) {
            EXPECT_GE(Height(i), 0) << tag << " " << i;
            total += Height(i);
        }
        EXPECT_LE(total, 50) << tag;
    }
}

} // namespace
