// The stitch editor's small interface classes and its sub-menu store: the zoom slider's
// transformer both ways, the button validated on window updates, the delayed block, the
// stored menus copied by title, and the design view's context menu built from them.
#include "Apps/Modify/Miscellaneous/SmallInterfaceClasses.h"
#include "Apps/Modify/Miscellaneous/SubMenus.h"
#include "Apps/Modify/tests/ModifyFixture.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Modify;
using namespace QorPlatform;

TEST(ModifyZoomTransformer, PositionsAndPercentagesOverEightToThirtyTwoHundred)
{
    RegisterSmallInterfaceClasses(); // as the program does at start
    const auto named = Foundation::ValueTransformer::ForName("QORZoomPercentageTransformer1600");
    ASSERT_TRUE(std::dynamic_pointer_cast<QORZoomPercentageTransformer1600>(named));
    const QORZoomPercentageTransformer1600 t;
    struct ToPercent {
        float slider, percent;
    };
    // The rows fit a curve that is even in the logarithm on both sides of a flat stretch at 100
    // from 1900 to 2100. Halfway down, 1450 gives the square root of 8 * 100, 28.3, expected as
    // 28; halfway up, 2550 gives the root of 100 * 3200, 565.7, expected as 566. Positions past
    // either end are held at 8 and 3200.
    for (const ToPercent& c : {ToPercent{1000, 8}, ToPercent{1450, 28}, ToPercent{1900, 100}, ToPercent{2000, 100},
                               ToPercent{2100, 100}, ToPercent{2550, 566}, ToPercent{3000, 3200}, ToPercent{500, 8},
                               ToPercent{4000, 3200}})
        EXPECT_FLOAT_EQ(t.SliderToPercentage(c.slider), c.percent) << c.slider;
    struct ToSlider {
        float percent, slider;
    };
    // The way back: 200 is one doubling of the five from 100 to 3200, so a fifth of the 900 steps
    // above 2100, 2280; 1600 is four fifths, 2820. 100 comes back as the middle of the flat
    // stretch.
    for (const ToSlider& c : {ToSlider{100, 2000}, ToSlider{200, 2280}, ToSlider{1600, 2820}, ToSlider{3200, 3000},
                              ToSlider{5, 1000}, ToSlider{5000, 3000}})
        EXPECT_NEAR(t.PercentageToSlider(c.percent), c.slider, 0.5) << c.percent;
    EXPECT_NEAR(named->Transform(Foundation::Value(200.0)).AsDouble(), 2280, 0.5);
}

namespace {

class ModifyInterfaceTest : public Modify::Testing::ModifyTest {};

// Handles the action and validates nothing.
class PlainHandler : public Foundation::Object {
    QOR_OBJECT(PlainHandler, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<PlainHandler>& c)
    {
        c.Action("modifyTestAction:", [](PlainHandler& h, const std::shared_ptr<Foundation::Object>&) { ++h.calls; });
    }
    int calls = 0;
};

} // namespace

TEST_F(ModifyInterfaceTest, TheValidatedButtonFollowsTheHandlerOfItsActionOnWindowUpdates)
{
    Launch({Flower()});
    auto window = Doc()->WindowForSheet();
    ASSERT_TRUE(window);
    auto button = Foundation::Make<QORValidatedButton>(Foundation::Rect{{0, 0}, {40, 20}});
    button->SetAction(Foundation::Sel("modifyTestAction:"));
    window->ContentView()->AddSubview(button);
    window->NotifyDidUpdate();
    EXPECT_FALSE(button->IsEnabled()); // nobody handles it
    auto handler = Foundation::Make<PlainHandler>();
    button->SetTarget(handler);
    window->NotifyDidUpdate();
    EXPECT_TRUE(button->IsEnabled()); // a handler without a rule
    // Out of the window, its updates no longer reach it.
    button->RemoveFromSuperview();
    // With no target and nobody handling the action, an update that still reached the button would
    // disable it as it did at first. Staying enabled shows that it has stopped listening.
    button->SetTarget(nullptr);
    window->NotifyDidUpdate();
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(ModifyInterfaceTest, ADelayedBlockRunsOnceAfterItsDelay)
{
    int runs = 0;
    auto receiver = Foundation::Make<Foundation::Object>();
    std::weak_ptr<Foundation::Object> weak = receiver;
    performBlockAfterDelay(receiver, [&runs] { ++runs; }, 0.5);
    // The test gives up its own reference, so only the waiting block can be keeping the receiver
    // alive; the weak pointer watches it without holding it.
    receiver.reset();
    EXPECT_FALSE(weak.expired()); // kept until it runs
    harness.Advance(0.4);
    EXPECT_EQ(runs, 0);
    // 0.4 and 0.2 seconds make 0.6, past the delay of 0.5. The further second below would show a
    // second run.
    harness.Advance(0.2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(weak.expired());
    harness.Advance(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(ModifyInterfaceTest, StoredMenusAreCopiedByExactTitleAndCopiesAreIndependent)
{
    auto store = SubMenus::sharedInstance();
    ASSERT_EQ(store, SubMenus::sharedInstance());
    auto a = store->duplicateMenuWithIdentifier(kWorkspaceCommonMenu);
    auto b = store->duplicateMenuWithIdentifier(kWorkspaceCommonMenu);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a, store->menu(1));
    const size_t count = store->menu(1)->Items().size();
    for (const char* title : {"Cut", "Copy", "Paste", "Delete", "Select All Visible Stitches", "Deselect All", "Zoom In",
                              "Zoom Out", "Zoom to Fit"})
        EXPECT_TRUE(a->ItemWithTitle(title)) << title;
    // One copy loses an item and has another renamed; the second copy and the stored menu must
    // show neither change, so the items themselves have to be copied and not only the list of
    // them.
    a->RemoveItem(a->ItemWithTitle("Cut"));
    a->ItemWithTitle("Copy")->SetTitle("Changed");
    EXPECT_TRUE(b->ItemWithTitle("Cut"));
    EXPECT_TRUE(b->ItemWithTitle("Copy"));
    EXPECT_EQ(store->menu(1)->Items().size(), count);
    EXPECT_TRUE(store->menu(1)->ItemWithTitle("Copy"));
    // The whole name has to match, byte for byte: other letter case, a stray byte at the end,
    // bytes that are not UTF-8 and a name of 100,000 characters all find no menu.
    for (const std::string& name : {std::string(), std::string("__workspace_common__"), std::string(100000, 'x'),
                                    std::string("__Workspace_Common__\xff"), std::string("\xc3\x28")})
        EXPECT_FALSE(store->duplicateMenuWithIdentifier(name)) << name.size();
    EXPECT_FALSE(store->menu(0));
    EXPECT_FALSE(store->menu(6));
}

TEST_F(ModifyInterfaceTest, TheDesignViewsContextMenuOffersTheStoredItems)
{
    Launch({Flower()});
    auto doc = Doc();
    ASSERT_TRUE(doc && doc->mainView());
    ASSERT_FALSE(doc->hasSelection());
    // The choice is handed over before the right click that opens the menu. Nothing is selected at
    // this point, so a selection afterwards comes from the menu item.
    harness.AnswerContextMenu("Select All Visible Stitches");
    harness.RightClick(doc->mainView(), {100, 100});
    harness.RunUntilIdle();
    EXPECT_TRUE(doc->hasSelection());
    harness.AnswerContextMenu("Deselect All");
    harness.RightClick(doc->mainView(), {100, 100});
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->hasSelection());
}
