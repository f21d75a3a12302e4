// The programs' toolbar items: the menu form takes the item's target and action when it
// is set, and a view-based item asks the receiver of its control's action along the
// responder chain, which sets the item's state itself; and the matrix whose cells'
// titles are its tool tips.
#include "SkeinhubUI1/Pickers/Other/QorMatrix.h"
#include "SkeinhubUI1/Pickers/Other/QorToolbarItem.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

// The first responder: takes "zoom:" and sets the asking item's state; "rotate:" it
// takes without a validation of its own.
class Canvas : public View {
    QOR_OBJECT(Canvas, View)
public:
    static void Describe(ClassBuilder<Canvas>& c)
    {
        c.Action("zoom:", [](Canvas&, const std::shared_ptr<Object>&) {})
            .Action("rotate:", [](Canvas&, const std::shared_ptr<Object>&) {})
            .Method("validateToolbarItem:", [](Canvas& v, const Value& item) {
                auto asking = item.As<ToolbarItem>();
                v.asked.push_back(asking ? asking->ItemIdentifier() : "?");
                if (asking && asking->Action() == Sel("rotate:"))
                    return false;
                asking->SetEnabled(v.zoomable);
                asking->SetState(v.zoomable ? kOnState : kOffState);
                return false; // not used
            });
    }
    bool AcceptsFirstResponder() const override { return true; }
    bool zoomable = true;
    std::vector<std::string> asked;
};

class Items : public ToolbarDelegate {
public:
    std::shared_ptr<ToolbarItem> ItemForItemIdentifier(Toolbar&, const std::string& id, bool) override
    {
        if (id == "plain") {
            auto item = Make<QorMenuEnabledToolbarItem>(id);
            item->SetAction(Sel("zoom:"));
            return item;
        }
        auto item = Make<QorToolbarItem>(id);
        auto control = Make<Button>(Foundation::MakeRect(0, 0, 40, 22));
        control->SetAction(Sel(id == "zoom" ? "zoom:" : id == "none" ? "nobody:" : "rotate:"));
        item->SetView(control);
        return item;
    }
    std::vector<std::string> AllowedItemIdentifiers(Toolbar&) override { return {"zoom", "none", "plain"}; }
    std::vector<std::string> DefaultItemIdentifiers(Toolbar&) override { return {"zoom", "none", "plain"}; }
};

class QorToolbarItems : public Headless::HeadlessTest {
protected:
    QorToolbarItems()
    {
        toolbar->SetDelegate(items);
        window->SetToolbar(toolbar);
        canvas->SetFrame(Foundation::MakeRect(0, 0, 500, 200));
        window->ContentView()->AddSubview(canvas);
        window->MakeKeyAndOrderFront();
        window->MakeFirstResponder(canvas);
    }
    std::shared_ptr<ToolbarItem> Item(const std::string& id)
    {
        for (const auto& i : toolbar->Items())
            if (i->ItemIdentifier() == id)
                return i;
        return nullptr;
    }
    std::shared_ptr<Window> window = Make<Window>(Foundation::MakeRect(0, 0, 500, 300));
    std::shared_ptr<Items> items = Make<Items>();
    std::shared_ptr<Toolbar> toolbar = Make<Toolbar>("Digitizer");
    std::shared_ptr<Canvas> canvas = Make<Canvas>();
};

TEST_F(QorToolbarItems, TheMenuFormTakesTheItemsTargetAndActionWhenSet)
{
    for (const std::shared_ptr<ToolbarItem>& item :
         {std::shared_ptr<ToolbarItem>(Make<QorToolbarItem>("a")), std::shared_ptr<ToolbarItem>(Make<QorMenuEnabledToolbarItem>("b"))}) {
        item->SetAction(Sel("zoom:"));
        item->SetTarget(canvas);
        auto entry = Make<MenuItem>("Zoom", Sel("other:"));
        if (auto q = std::dynamic_pointer_cast<QorToolbarItem>(item))
            q->setAlternativeMenuItemOverride(entry);
        else
            std::dynamic_pointer_cast<QorMenuEnabledToolbarItem>(item)->setAlternativeMenuItemOverride(entry);
        EXPECT_EQ(item->MenuFormRepresentation(), entry);
        EXPECT_EQ(entry->Action(), Sel("zoom:"));
        EXPECT_EQ(entry->Target(), canvas);
        // Later changes of the item stay with the item.
        item->SetAction(Sel("rotate:"));
        EXPECT_EQ(entry->Action(), Sel("zoom:"));
        if (auto q = std::dynamic_pointer_cast<QorToolbarItem>(item)) {
            EXPECT_EQ(q->alternativeMenuItemOverride(), entry);
            q->setAlternativeMenuItemOverride(nullptr);
        } else {
            std::dynamic_pointer_cast<QorMenuEnabledToolbarItem>(item)->setAlternativeMenuItemOverride(nullptr);
        }
        EXPECT_EQ(item->MenuFormRepresentation(), nullptr);
    }
}

TEST_F(QorToolbarItems, AViewItemAsksTheReceiverOfItsControlsAction)
{
    harness.MoveMouse(window, {10, 10});
    harness.RunUntilIdle();
    // zoom: asked and set by the canvas; nobody: no receiver, left alone; the plain item
    // goes by the toolkit's rules (which ask the canvas too).
    EXPECT_EQ(canvas->asked, (std::vector<std::string>{"zoom", "plain"}));
    EXPECT_TRUE(Item("zoom")->IsEnabled());
    EXPECT_EQ(Item("zoom")->State(), kOnState);
    EXPECT_TRUE(Item("none")->IsEnabled());

    canvas->zoomable = false;
    canvas->asked.clear();
    harness.MoveMouse(window, {11, 10});
    harness.RunUntilIdle();
    EXPECT_FALSE(Item("zoom")->IsEnabled());
    EXPECT_EQ(Item("zoom")->State(), kOffState);
    // The toolkit's validation uses the answer: false disables the plain item.
    EXPECT_FALSE(Item("plain")->IsEnabled());
    EXPECT_TRUE(Item("none")->IsEnabled());
}

TEST_F(QorToolbarItems, MatrixCellsShowTheirTitlesAsToolTips)
{
    auto matrix = Make<QorMatrix>(Foundation::MakeRect(20, 20, 200, 60));
    matrix->SetCellSize({100, 30});
    matrix->SetIntercellSpacing({0, 0});
    matrix->RenewRows(2, 2);
    const char* titles[] = {"Running", "Triple", "", "Motif"};
    for (std::size_t i = 0; i < 4; ++i)
        matrix->Cells()[i]->SetTitle(titles[i]);
    window->ContentView()->AddSubview(matrix);
    matrix->AwakeFromLayout();
    for (std::size_t i = 0; i < 4; ++i) {
        const auto frame = matrix->CellFrameAtRowColumn(i / 2, i % 2);
        const Foundation::Point middle{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
        EXPECT_EQ(matrix->StringForToolTip(*matrix, 0, middle, {}), titles[i]) << i;
    }
    EXPECT_EQ(matrix->StringForToolTip(*matrix, 0, {500, 500}, {}), "");
    // The rectangles are the toolkit's: resting over a cell shows its title.
    const auto frame = matrix->CellFrameAtRowColumn(1, 1);
    harness.MoveMouseTo(matrix, {frame.origin.x + 5, frame.origin.y + 5});
    harness.Advance(1.5);
    EXPECT_EQ(VisibleToolTip(), "Motif");
    HideToolTip();
}

} // namespace
