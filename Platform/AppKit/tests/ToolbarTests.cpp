/*
 * Puts a toolbar in a 500 by 300 window and checks its layout, the enabling of its items, their
 * actions and the saved configuration. Items makes toolbar items by identifier and supplies the
 * allowed and default lists, while Editor, the first responder, takes the actions and answers the
 * validation questions. Shown connects both to a window. No item gets a target, so an action finds
 * its receiver by name. Enabled states are refreshed at the end of a pass that handled an event,
 * so the tests move the mouse and run until idle before they read them.
 */
#include "Platform/AppKit/Accessibility.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Toolbar.h"
#include "Platform/Foundation/Log.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class ToolbarTest : public Headless::HeadlessTest {};

class Items : public ToolbarDelegate {
public:
    // "search" is allowed but not among the defaults, so it appears only when a test inserts it.
    // Both lists are public so that a test can narrow them before the toolbar gets its delegate.
    std::vector<std::string> allowed{"open", "save", "zoom", "search"};
    std::vector<std::string> defaults{"open", "save", kToolbarFlexibleSpaceItemIdentifier, "zoom"};
    std::shared_ptr<ToolbarItem> ItemForItemIdentifier(Toolbar&, const std::string& id, bool) override
    {
        auto item = Make<ToolbarItem>(id);
        item->SetLabel(id == "open" ? "Open" : id == "save" ? "Save" : id == "zoom" ? "Zoom" : "Search");
        // The action is the identifier with a colon, so "open" sends "open:", the name under which
        // Editor registers its handler. Changing one side alone leaves the item without a
        // receiver.
        item->SetAction(Sel(id + ":"));
        // This is the one item with a view of its own; the button gets the same action as the
        // item, "search:", which Editor does not register.
        if (id == "search") {
            auto field = Make<Button>(Foundation::MakeRect(0, 0, 80, 22));
            field->SetAction(Sel("search:"));
            item->SetView(field);
        }
        return item;
    }
    std::vector<std::string> AllowedItemIdentifiers(Toolbar&) override { return allowed; }
    std::vector<std::string> DefaultItemIdentifiers(Toolbar&) override { return defaults; }
};

// The first responder's answers: "validate_save:" rule, "validateToolbarItem:" for the rest.
class Editor : public View {
    QOR_OBJECT(Editor, View)
public:
    static void Describe(ClassBuilder<Editor>& c)
    {
        c.Action("open:", [](Editor& e, const std::shared_ptr<Object>&) { e.opened++; })
            .Action("save:", [](Editor&, const std::shared_ptr<Object>&) {})
            .Action("zoom:", [](Editor&, const std::shared_ptr<Object>&) {})
            .Method("validate_save:", [](Editor& e, const Value&) { return e.dirty; })
            .Method("validateToolbarItem:", [](Editor& e, const Value& v) {
                // Only the general rule records who asked. "save" has a rule of its own and
                // therefore does not show up in this list.
                e.asked.push_back(v.As<ToolbarItem>()->ItemIdentifier());
                return e.zoomable;
            });
    }
    bool AcceptsFirstResponder() const override { return true; }
    bool dirty = false, zoomable = true;
    int opened = 0;
    std::vector<std::string> asked;
};

// Keeps window, delegate, toolbar and editor alive together for as long as a test uses them. The
// delegate is set first because the toolbar gets its items through it, both the default ones and
// those of a saved configuration.
struct Shown {
    std::shared_ptr<Window> window = Make<Window>(Foundation::MakeRect(0, 0, 500, 300));
    std::shared_ptr<Items> items = Make<Items>();
    std::shared_ptr<Toolbar> toolbar = Make<Toolbar>("Main");
    std::shared_ptr<Editor> editor = Make<Editor>();
    explicit Shown(bool autosave = false)
    {
        toolbar->SetDelegate(items);
        toolbar->SetAutosavesConfiguration(autosave);
        window->SetToolbar(toolbar);
        editor->SetFrame(Foundation::MakeRect(0, 0, 500, 200));
        window->ContentView()->AddSubview(editor);
        window->MakeKeyAndOrderFront();
        window->MakeFirstResponder(editor);
    }
    std::vector<std::string> Ids()
    {
        std::vector<std::string> ids;
        for (const auto& i : toolbar->Items())
            ids.push_back(i->ItemIdentifier());
        return ids;
    }
    // Gives the first item with this identifier, or null when the toolbar has none; callers that
    // use the result directly rely on the item being present.
    std::shared_ptr<ToolbarItem> ItemNamed(const std::string& id)
    {
        for (const auto& i : toolbar->Items())
            if (i->ItemIdentifier() == id)
                return i;
        return nullptr;
    }
};

TEST_F(ToolbarTest, TheBandSitsAboveTheContentViewInTheContentArea)
{
    Shown s;
    EXPECT_EQ(s.Ids(), (std::vector<std::string>{"open", "save", kToolbarFlexibleSpaceItemIdentifier, "zoom"}));
    // The y axis points up: the content keeps the lower 246 points and the band takes the 54 above
    // them, 300 together.
    EXPECT_EQ(s.window->ContentView()->Frame(), Foundation::MakeRect(0, 0, 500, 246));
    EXPECT_EQ(s.toolbar->GetView()->Frame(), Foundation::MakeRect(0, 246, 500, 54));
    struct Case {
        ToolbarDisplayMode mode;
        double height;
    };
    // The last mode brings the band back to 54 points, the height it started with, for the checks
    // that follow.
    for (const Case& c : {Case{ToolbarDisplayMode::IconOnly, 40}, Case{ToolbarDisplayMode::LabelOnly, 28}, Case{ToolbarDisplayMode::IconAndLabel, 54}}) {
        s.toolbar->SetDisplayMode(c.mode);
        EXPECT_EQ(s.window->ContentView()->Frame().size.height, 300 - c.height);
    }
    // The flexible space takes what is left, so the last item ends at the right.
    s.window->DisplayIfNeeded();
    const Rect zoom = s.toolbar->GetView()->RectOfItem(*s.ItemNamed("zoom"));
    EXPECT_EQ(zoom.MaxX(), 500 - ToolbarView::kItemPadding);
    // Hidden with its menu item; the content view takes the whole area again.
    auto item = Make<MenuItem>("Hide Toolbar", Sel("toggleToolbarShown:"));
    // Validating does more than answer: it also sets the menu item's title to fit the toolbar's
    // state. That is why it is called again below, after the toolbar was hidden, before the new
    // title is read.
    EXPECT_TRUE(Application::Shared()->ValidateItem(item, item->Action(), nullptr, false));
    EXPECT_EQ(item->Title(), "Hide Toolbar");
    // No target is given, so the action has to find its handler by name.
    EXPECT_TRUE(Application::Shared()->SendAction(item->Action(), nullptr, item));
    EXPECT_FALSE(s.toolbar->IsVisible());
    EXPECT_EQ(s.window->ContentView()->Frame(), Foundation::MakeRect(0, 0, 500, 300));
    Application::Shared()->ValidateItem(item, item->Action(), nullptr, false);
    EXPECT_EQ(item->Title(), "Show Toolbar");
}

TEST_F(ToolbarTest, ItemsAreValidatedAtTheEndOfEachPassThatHandledAnEvent)
{
    Shown s;
    harness.MoveMouse(s.window, {10, 10});
    harness.RunUntilIdle();
    // The editor starts out not dirty, so the rule for "save" answers no in this first pass.
    EXPECT_FALSE(s.ItemNamed("save")->IsEnabled());
    // A pass without an event validates nothing.
    s.editor->dirty = true;
    // The first pass already filled this list; clearing it lets the next checks see only what was
    // asked afterwards.
    s.editor->asked.clear();
    harness.RunUntilIdle();
    EXPECT_FALSE(s.ItemNamed("save")->IsEnabled());
    EXPECT_TRUE(s.editor->asked.empty());
    harness.MoveMouse(s.window, {11, 10});
    harness.RunUntilIdle();
    struct Case {
        const char* id;
        bool enabled;
    };
    // save: its "validate_save:" rule; open and zoom: "validateToolbarItem:"; search: no responder.
    for (const Case& c : {Case{"open", true}, Case{"save", true}, Case{"zoom", true}})
        EXPECT_EQ(s.ItemNamed(c.id)->IsEnabled(), c.enabled) << c.id;
    // One pass asks once per item and in toolbar order. The flexible space is not asked, and
    // "save" went to its own rule.
    EXPECT_EQ(s.editor->asked, (std::vector<std::string>{"open", "zoom"}));
    s.editor->dirty = false;
    s.editor->zoomable = false;
    harness.MoveMouse(s.window, {12, 10});
    harness.RunUntilIdle();
    for (const Case& c : {Case{"open", false}, Case{"save", false}, Case{"zoom", false}})
        EXPECT_EQ(s.ItemNamed(c.id)->IsEnabled(), c.enabled) << c.id;
    // A custom view's control follows its item; nobody takes "search:".
    s.toolbar->InsertItemWithItemIdentifier("search", 0);
    harness.MoveMouse(s.window, {13, 10});
    harness.RunUntilIdle();
    EXPECT_FALSE(s.ItemNamed("search")->IsEnabled());
    EXPECT_FALSE(std::dynamic_pointer_cast<Control>(s.ItemNamed("search")->GetView())->IsEnabled());
    EXPECT_EQ(s.ItemNamed("search")->GetView()->Superview(), s.toolbar->GetView());
    // The desktop's accessibility bridge sees the toolbar's own control first.
    const auto elements = AccessibilityElements(*s.window);
    // Stops the test here if the list is empty, since front() below needs at least one element.
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements.front().view.lock(), s.ItemNamed("search")->GetView());
}

TEST_F(ToolbarTest, ClickingAnEnabledItemSendsItsAction)
{
    Shown s;
    // The pass validates the items, so the click meets an item that its rule has just enabled.
    harness.MoveMouse(s.window, {10, 10});
    harness.RunUntilIdle();
    const Rect open = s.toolbar->GetView()->RectOfItem(*s.ItemNamed("open"));
    harness.ClickAt(s.toolbar->GetView(), {open.origin.x + 5, open.origin.y + 5});
    harness.RunUntilIdle();
    EXPECT_EQ(s.editor->opened, 1);
    s.editor->zoomable = false;
    harness.MoveMouse(s.window, {11, 10});
    harness.RunUntilIdle();
    // The rectangle from before still holds because no item was added or removed. With "open" now
    // disabled, the same click must leave the count at 1.
    harness.ClickAt(s.toolbar->GetView(), {open.origin.x + 5, open.origin.y + 5});
    harness.RunUntilIdle();
    EXPECT_EQ(s.editor->opened, 1);
}

TEST_F(ToolbarTest, TheAutosavedConfigurationComesBackWithoutUnknownItems)
{
    Application::Shared()->SetDefaultsDomain("com.skeinhub.toolbartests");
    {
        Shown s(true);
        // The items go from open, save, space, zoom to open, space, zoom, and with the separator
        // put in at 1 to open, separator, space, zoom.
        s.toolbar->RemoveItemAtIndex(1);
        s.toolbar->InsertItemWithItemIdentifier(kToolbarSeparatorItemIdentifier, 1);
        s.toolbar->SetDisplayMode(ToolbarDisplayMode::LabelOnly);
        std::vector<std::string> logs;
        // The sink refers to a local list, so it is taken out again before that list goes out of
        // scope.
        Foundation::SetLogSinkForTesting([&](const std::string& line) { logs.push_back(line); });
        // "print" is not in the allowed list: the insertion is refused with one log line and
        // leaves nothing in the saved configuration.
        s.toolbar->InsertItemWithItemIdentifier("print", 0);
        Foundation::SetLogSinkForTesting(nullptr);
        EXPECT_EQ(logs.size(), 1u);
        // Writes the defaults out before the restart, which has to find the configuration in
        // storage.
        Application::Shared()->Defaults()->Synchronize();
    }
    harness.RestartApplication();
    // The domain is chosen anew for the restarted application, before a toolbar looks for its
    // saved configuration.
    Application::Shared()->SetDefaultsDomain("com.skeinhub.toolbartests");
    {
        // "zoom" is no longer allowed: dropped with a log line.
        std::vector<std::string> logs;
        Foundation::SetLogSinkForTesting([&](const std::string& line) { logs.push_back(line); });
        auto items = Make<Items>();
        items->allowed = {"open", "save"};
        auto toolbar = Make<Toolbar>("Main");
        toolbar->SetDelegate(items);
        // No window is needed to restore: the delegate and the matching name "Main" are enough.
        toolbar->SetAutosavesConfiguration(true);
        std::vector<std::string> ids;
        for (const auto& i : toolbar->Items())
            ids.push_back(i->ItemIdentifier());
        Foundation::SetLogSinkForTesting(nullptr);
        // The separator and the flexible space survive although the allowed list does not name
        // them. "save" stays away, though it is allowed and a default, because the saved
        // configuration had it removed.
        EXPECT_EQ(ids, (std::vector<std::string>{"open", kToolbarSeparatorItemIdentifier, kToolbarFlexibleSpaceItemIdentifier}));
        EXPECT_EQ(toolbar->DisplayMode(), ToolbarDisplayMode::LabelOnly);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("zoom"), std::string::npos);
    }
    // A configuration that is not one: the defaults of the delegate.
    Application::Shared()->Defaults()->SetObject("ToolbarConfiguration Main", Value(std::string("garbage")));
    Shown s(true);
    EXPECT_EQ(s.Ids(), (std::vector<std::string>{"open", "save", kToolbarFlexibleSpaceItemIdentifier, "zoom"}));
}

} // namespace
