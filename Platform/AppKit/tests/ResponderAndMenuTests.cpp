/*
 * Exercises, on a headless backend, how an action finds its target, how menu items are validated,
 * and how keys and clicks reach monitors, views and menus. The small classes defined here act as
 * responders, validators and lenders: a test sets their switches, then reads back their counters
 * or lists. A typical test builds windows and menus, wires targets, triggers an update, a send or
 * a harness input, and checks what was recorded. The application object is shared, so the key
 * window and main menu must be in place before input is simulated. The final tests cover collected
 * failures and the errors of layouts and bindings.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/EventMonitor.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// Answers "act:" only while `responds` is set, and counts what it was sent.
template <class Base> class Probe : public Base {
public:
    using Base::Base;
    // Selectors other than "act:" are left to Base, so a probe used as a window or view keeps that
    // class's own behaviour. With the flag off, "act:" goes to Base as well.
    bool RespondsTo(Selector s) const override { return (s == Sel("act:") && responds) || Base::RespondsTo(s); }
    Value Perform(Selector s, const Value& arg) override
    {
        // The condition matches the one in RespondsTo. If the two differed, a probe could be
        // picked as the target and then count nothing.
        if (s == Sel("act:") && responds) {
            ++received;
            return Value();
        }
        return Base::Perform(s, arg);
    }
    // Starts off, so a new probe is passed over in the chain until a test switches it on.
    bool responds = false;
    int received = 0;
};

// Accepts focus whenever it is offered and gives it up only while `keep` is false. Since `keep`
// starts true, a test that wants focus to move on has to clear it first.
class RefusingView : public View {
public:
    using View::View;
    bool AcceptsFirstResponder() const override { return true; }
    bool ResignFirstResponder() override { return !keep; }
    bool keep = true;
};

// Offers two actions that differ in how they are validated: "ruled:" has a "validate_" method that
// returns `allow`, while "plain:" has none and falls to validateMenuItem:, which refuses. Both add
// to `sent`, so the count alone does not tell which of them ran.
class Validator : public Object {
    QOR_OBJECT(Validator, Object)
public:
    static void Describe(ClassBuilder<Validator>& c)
    {
        c.Action("ruled:", [](Validator& v, const std::shared_ptr<Object>&) { ++v.sent; })
            .Method("validate_ruled:", [](Validator& v, const Value&) { return v.allow; })
            .Method("validateMenuItem:", [](Validator& v, const Value&) { ++v.menuAsked; return false; })
            .Action("plain:", [](Validator& v, const std::shared_ptr<Object>&) { ++v.sent; });
    }
    bool allow = true;
    int sent = 0, menuAsked = 0;
};

// Its one action throws. The harness test compares the collected failure with this message, so
// both strings have to change together.
class Thrower : public Object {
    QOR_OBJECT(Thrower, Object)
public:
    static void Describe(ClassBuilder<Thrower>& c)
    {
        c.Action("boom:", [](Thrower&, const std::shared_ptr<Object>&) { throw std::runtime_error("broken action"); });
    }
};

// Decides by tag: 3 is accepted, other tags are refused.
class UiValidator : public Object {
    QOR_OBJECT(UiValidator, Object)
public:
    static void Describe(ClassBuilder<UiValidator>& c)
    {
        c.Action("plain:", [](UiValidator&, const std::shared_ptr<Object>&) {})
            .Method("validateUserInterfaceItem:", [](UiValidator&, const Value& item) {
                auto i = item.As<ValidatedItem>();
                // Set before the verdict is returned, so a refused item carries the state too. The
                // test relies on that to see that the validator ran for both tags.
                i->SetState(kOnState);
                return i->Tag() == 3;
            });
    }
};

// A base with an ordinary rule, and a class that orders its own validation: its rule
// table first, then a hook that shares a "validate_" name without being a menu rule,
// then the base class's ordinary answer.
class RuledBase : public Object {
    QOR_OBJECT(RuledBase, Object)
public:
    static void Describe(ClassBuilder<RuledBase>& c)
    {
        // The action and its rule sit together at this level, so validating a subclass instance as
        // a RuledBase still finds both.
        c.Action("revert:", [](RuledBase&, const std::shared_ptr<Object>&) {})
            .Method("validate_revert:", [](RuledBase& b, const Value&) { return b.canRevert; });
    }
    bool canRevert = false;
};

class OwnOrder : public RuledBase {
    QOR_OBJECT(OwnOrder, RuledBase)
public:
    static void Describe(ClassBuilder<OwnOrder>& c)
    {
        // Puts validateMenuItem: ahead of the "validate_" methods. Without it validate_tabled:
        // would be asked first, and its yes would hide the no from the table.
        DeclareOrdersOwnValidation(c);
        // The two "validate_" methods answer the opposite of what the test expects, and both add
        // to hookAsked. A wrong order therefore shows twice: as a wrong enabled state and as a
        // count above zero.
        c.Action("tabled:", [](OwnOrder&, const std::shared_ptr<Object>&) {})
            .Action("hooked:", [](OwnOrder&, const std::shared_ptr<Object>&) {})
            .Method("validate_hooked:", [](OwnOrder& o, const Value&) { ++o.hookAsked; return false; })
            .Method("validate_tabled:", [](OwnOrder& o, const Value&) { ++o.hookAsked; return true; })
            .Method("validateMenuItem:", [](OwnOrder& o, const Value& v) {
                auto item = v.As<MenuItem>();
                // Counted before the branch, so items settled by the table and items passed on to
                // the base are both included.
                ++o.menuAsked;
                if (item->Action() == Sel("tabled:"))
                    return o.tableAllows;
                // Validating as RuledBase leaves out what OwnOrder declares: "hooked:" finds no
                // rule there and comes out enabled, while "revert:" meets validate_revert: and
                // follows canRevert.
                return Application::ValidateItemAsClass(o, RuledBase::StaticClass(), item, item->Action());
            });
    }
    bool tableAllows = false;
    int hookAsked = 0, menuAsked = 0;
};

using ResponderChain = Headless::HeadlessTest;
using MenuValidation = Headless::HeadlessTest;

} // namespace

// Makes each probe in turn the frontmost one that answers "act:" and expects it to be chosen,
// which checks the order of the whole chain and not just its first hit.
TEST_F(ResponderChain, ActionsGoToTheFirstThatRespondsInTheChainsOrder)
{
    auto app = Application::Shared();
    auto key = Make<Probe<Window>>(Foundation::MakeRect(0, 0, 300, 200));
    auto main = Make<Probe<Window>>(Foundation::MakeRect(400, 0, 300, 200));
    auto mainView = Make<Probe<View>>(Foundation::MakeRect(0, 0, 10, 10));
    main->ContentView()->AddSubview(mainView);
    auto box = Make<Probe<View>>(Foundation::MakeRect(10, 10, 200, 100));
    auto field = Make<Probe<RefusingView>>(Foundation::MakeRect(5, 5, 50, 20));
    auto vc = Make<Probe<ViewController>>();
    // The controller belongs to the field and not to the box, which is why it is expected between
    // the field and its superview.
    vc->SetView(field);
    box->AddSubview(field);
    key->SetContentView(Make<Probe<View>>());
    key->ContentView()->AddSubview(box);
    auto wc = Make<Probe<WindowController>>(key);
    wc->SetWindow(key);
    auto document = Make<Probe<Object>>();
    wc->SetDocument(document);
    auto delegate = Make<Probe<Object>>(), docController = Make<Probe<Object>>();
    app->SetDelegate(delegate);
    app->SetDocumentController(docController);
    // The order of these calls matters. The window brought forward last becomes key, and the later
    // MakeMainWindow call moves main status alone to the other one. The two windows can have
    // separate places in the chain only while they differ, which the assertions confirm before the
    // walk starts.
    main->MakeKeyAndOrderFront();
    key->MakeKeyAndOrderFront();
    auto keyPanel = key; // key differs from main only when the key one cannot be main
    main->MakeMainWindow();
    ASSERT_TRUE(key->MakeFirstResponder(field));
    ASSERT_EQ(app->KeyWindow(), key);
    ASSERT_EQ(app->MainWindow(), main);

    // A null object marks a place in the order that has no probe; the loops below skip it.
    const std::vector<std::pair<const char*, Object*>> chain = {
        {"first responder", field.get()}, {"its view controller", vc.get()}, {"superview", box.get()},
        {"content view", key->ContentView().get()}, {"window", key.get()}, {"window controller", wc.get()},
        {"document", document.get()}, {"main window's view", nullptr}, {"main window", main.get()},
        {"application", nullptr}, {"application delegate", delegate.get()}, {"document controller", docController.get()}};
    // Each Probe<Base> is a type of its own with its own `responds`, and there is no common probe
    // base, so each kind needs a separate cast. A new kind of probe left out here would silently
    // stay off.
    auto setResponds = [&](Object* o, bool on) {
        if (auto* p = dynamic_cast<Probe<Window>*>(o)) p->responds = on;
        if (auto* p = dynamic_cast<Probe<View>*>(o)) p->responds = on;
        if (auto* p = dynamic_cast<Probe<RefusingView>*>(o)) p->responds = on;
        if (auto* p = dynamic_cast<Probe<ViewController>*>(o)) p->responds = on;
        if (auto* p = dynamic_cast<Probe<WindowController>*>(o)) p->responds = on;
        if (auto* p = dynamic_cast<Probe<Object>*>(o)) p->responds = on;
    };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!chain[i].second)
            continue;
        // Probes from place i onwards answer and those before it are silent. At i = 2 the field
        // and its controller are off while the box and those behind it are on, so the box must
        // win; a chain that visited the window earlier would return the window instead.
        for (std::size_t j = 0; j < chain.size(); ++j)
            if (chain[j].second)
                setResponds(chain[j].second, j >= i);
        EXPECT_EQ(app->TargetForAction(Sel("act:")).get(), chain[i].second) << chain[i].first;
    }
    for (const auto& c : chain)
        if (c.second)
            setResponds(c.second, false);
    // With the probes switched off no target is left, and a send without an explicit target
    // reports that by returning false.
    EXPECT_FALSE(app->TargetForAction(Sel("act:")));
    EXPECT_FALSE(app->SendAction(Sel("act:"), nullptr, nullptr));
    (void)keyPanel;
    (void)mainView;
}

// A view that lends another object's commands, as a strip lends its neighbour's.
class LendingView : public View {
public:
    using View::View;
    std::shared_ptr<Object> SupplementalTargetForAction(Selector, const std::shared_ptr<Object>&) const override
    {
        // Handed over without asking whether the lender responds; the caller checks that, as the
        // first expectation of the test shows. An expired lender yields null.
        return lender.lock();
    }
    // Held weakly, so the view does not keep the lender alive and a test can make it vanish by
    // dropping its own pointer.
    std::weak_ptr<Object> lender;
};

TEST_F(ResponderChain, ASupplementalTargetAnswersForItsViewWhenItRespondsAndOnlyThen)
{
    auto app = Application::Shared();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto lending = Make<LendingView>(Foundation::MakeRect(0, 0, 200, 100));
    auto field = Make<RefusingView>(Foundation::MakeRect(5, 5, 50, 20));
    lending->AddSubview(field);
    window->ContentView()->AddSubview(lending);
    auto wc = Make<Probe<WindowController>>(window);
    wc->SetWindow(window);
    // The controller answers during the whole test, so skipping the lender shows up as `wc` and
    // not as an empty result.
    wc->responds = true;
    window->MakeKeyAndOrderFront();
    // Focus goes to the child, so the lending view is reached as a superview on the way up and not
    // as the first responder itself.
    ASSERT_TRUE(window->MakeFirstResponder(field));
    auto lender = Make<Probe<Object>>();
    lending->lender = lender;

    // The lender does not answer: the chain goes on to the window controller.
    EXPECT_EQ(app->TargetForAction(Sel("act:")), wc);
    lender->responds = true;
    EXPECT_EQ(app->TargetForAction(Sel("act:")), lender);
    // Starting from the field directly must take the same route. TargetForAction only looks, so
    // this is the first send and the count is 1.
    EXPECT_TRUE(field->TryToPerform(Sel("act:"), nullptr));
    EXPECT_EQ(lender->received, 1);
    // Gone: the normal way again.
    lender.reset();
    // Depends on the weak pointer: the reset above dropped the last owner, the view now offers
    // null, and the walk carries on to the controller.
    EXPECT_EQ(app->TargetForAction(Sel("act:")), wc);
}

TEST_F(ResponderChain, FirstResponderThatRefusesToResignKeepsIt)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto stubborn = Make<RefusingView>(Foundation::MakeRect(0, 0, 50, 20));
    auto other = Make<RefusingView>(Foundation::MakeRect(60, 0, 50, 20));
    // Lets this view go without resistance, so the later steps test the incoming view and not the
    // outgoing one.
    other->keep = false;
    window->ContentView()->AddSubview(stubborn);
    window->ContentView()->AddSubview(other);
    EXPECT_TRUE(window->MakeFirstResponder(stubborn));
    // A refusal to resign cancels the whole change: the call returns false and the first responder
    // stays as it was.
    EXPECT_FALSE(window->MakeFirstResponder(other));
    EXPECT_EQ(window->FirstResponder(), stubborn);
    stubborn->keep = false;
    EXPECT_TRUE(window->MakeFirstResponder(other));
    EXPECT_FALSE(window->MakeFirstResponder(Make<View>())); // a plain view does not accept
    // The failed call still had an effect. The previous view had already resigned when the plain
    // view declined, so focus fell back to the window; false therefore does not mean that nothing
    // changed.
    EXPECT_EQ(window->FirstResponder(), window);
}

// Covers the three sources of an answer in order of precedence: the action's own "validate_" rule,
// then validateMenuItem:, then whether any target exists at all.
TEST_F(MenuValidation, RulesThenValidatorsThenTargetExistence)
{
    auto target = Make<Validator>();
    auto menu = Make<Menu>("Tools");
    auto ruled = menu->AddItem("Ruled", Sel("ruled:"));
    // Shares its target with the item above but has no rule, so the two results show which
    // validator was asked.
    auto plain = menu->AddItem("Plain", Sel("plain:"));
    auto orphan = menu->AddItem("Nobody", Sel("nobodyAnswers:"));
    auto separator = MenuItem::SeparatorItem();
    menu->AddItem(separator);
    ruled->SetTarget(target);
    plain->SetTarget(target);
    menu->Update();
    EXPECT_TRUE(ruled->IsEnabled());    // the "validate_" rule decides
    EXPECT_FALSE(plain->IsEnabled());   // validateMenuItem: answers no
    EXPECT_FALSE(orphan->IsEnabled());  // no target anywhere
    EXPECT_FALSE(separator->IsEnabled());
    target->allow = false;
    menu->Update();
    EXPECT_FALSE(ruled->IsEnabled());
    // Performing a disabled item returns false and sends nothing, hence the count of 0 below.
    EXPECT_FALSE(menu->PerformActionForItem(ruled));
    EXPECT_EQ(target->sent, 0);
    // No Update comes between this change and the next call, although the item was last left
    // disabled. It succeeds because performing an item validates it again first.
    target->allow = true;
    EXPECT_TRUE(menu->PerformActionForItem(ruled));
    EXPECT_EQ(target->sent, 1);

    // A plain validated item goes to validateUserInterfaceItem:.
    auto ui = Make<UiValidator>();
    // A fresh item is made in each pass, so the state seen for tag 4 cannot be left over from tag
    // 3.
    for (int tag : {3, 4}) {
        auto item = Make<ValidatedItem>();
        item->SetAction(Sel("plain:"));
        item->SetTag(tag);
        EXPECT_EQ(Application::Shared()->ValidateItem(item, item->Action(), ui, true), tag == 3);
        EXPECT_EQ(item->State(), kOnState);
    }
}

TEST_F(MenuValidation, ClassOrderingItsOwnValidationIsAskedBeforeItsRules)
{
    auto target = Make<OwnOrder>();
    auto menu = Make<Menu>("Edit");
    auto tabled = menu->AddItem("Tabled", Sel("tabled:"));
    auto hooked = menu->AddItem("Hooked", Sel("hooked:"));
    auto revert = menu->AddItem("Revert", Sel("revert:"));
    // The three items share one target, so its counters cover the whole menu.
    for (const auto& item : {tabled, hooked, revert})
        item->SetTarget(target);
    menu->Update();
    EXPECT_FALSE(tabled->IsEnabled()); // the table says no although validate_tabled: says yes
    EXPECT_TRUE(hooked->IsEnabled());  // undecided by the table: the base's path, no rule there
    EXPECT_FALSE(revert->IsEnabled()); // the base's own rule
    EXPECT_EQ(target->hookAsked, 0);
    // One question per item in a single Update: three items, three calls.
    EXPECT_EQ(target->menuAsked, 3);
    target->tableAllows = true;
    target->canRevert = true;
    menu->Update();
    EXPECT_TRUE(tabled->IsEnabled());
    EXPECT_TRUE(revert->IsEnabled());
    EXPECT_EQ(target->hookAsked, 0);

    // A class that declares nothing keeps the rule first.
    auto base = Make<RuledBase>();
    // This object's canRevert is still false, while the previous target's was set to true. The
    // item turning disabled proves that the new target's rule was asked.
    revert->SetTarget(base);
    menu->Update();
    EXPECT_FALSE(revert->IsEnabled());
}

// Records the delegate calls of a menu in order, and rebuilds it on each update.
class MenuWatcher : public Object {
    QOR_OBJECT(MenuWatcher, Object)
public:
    static void Describe(ClassBuilder<MenuWatcher>& c)
    {
        c.Method("menuNeedsUpdate:", [](MenuWatcher& w, const Value&) { w.calls.push_back("update"); })
            .Method("menu:willHighlightItem:", [](MenuWatcher& w, const Value& v) {
                auto item = v.As<MenuItem>();
                // The highlight call may carry no item; testing the pointer first avoids reading a
                // title through null and records "nil" instead.
                w.calls.push_back("highlight " + (item ? item->Title() : std::string("nil")));
            })
            .Action("chosen:", [](MenuWatcher& w, const std::shared_ptr<Object>&) { w.calls.push_back("action"); });
    }
    std::vector<std::string> calls;
};

TEST_F(MenuValidation, DelegateHearsTheChosenItemHighlightedBeforeItsAction)
{
    auto watcher = Make<MenuWatcher>();
    auto menu = Make<Menu>("Import");
    menu->SetDelegate(watcher);
    auto item = menu->AddItem("Scanner", Sel("chosen:"));
    item->SetTarget(watcher);
    item->SetIndentationLevel(1);
    EXPECT_EQ(item->IndentationLevel(), 1);
    EXPECT_TRUE(menu->PerformActionForItem(item));
    // Performing an item asks the delegate for an update first, then announces the highlight, then
    // sends the action.
    EXPECT_EQ(watcher->calls, (std::vector<std::string>{"update", "highlight Scanner", "action"}));

    // A disabled item is neither highlighted nor sent.
    watcher->calls.clear();
    auto off = menu->AddItem("Off", Sel("nobodyAnswers:"));
    EXPECT_FALSE(menu->PerformActionForItem(off));
    // The update still happens, because validation needs it; the refusal comes before the
    // highlight, so nothing else is recorded.
    EXPECT_EQ(watcher->calls, std::vector<std::string>{"update"});
    // Each pair is the level set and the level kept. Levels are held between 0 and 15: -3 becomes
    // 0, 4 stays, 40 becomes 15.
    for (const auto& [level, kept] : std::vector<std::pair<int, int>>{{-3, 0}, {4, 4}, {40, 15}}) {
        item->SetIndentationLevel(level);
        EXPECT_EQ(item->IndentationLevel(), kept) << level;
    }
}

TEST_F(MenuValidation, ItemWhoseTargetHasGoneIsDisabledWithOneLogLine)
{
    std::vector<std::string> log;
    // The sink captures the local `log` by reference, so it has to be removed before this test
    // returns, or later log lines would write into a destroyed vector.
    Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    auto menu = Make<Menu>("Tools");
    auto item = menu->AddItem("Ruled", Sel("ruled:"));
    auto control = Make<Control>(Foundation::MakeRect(0, 0, 10, 10));
    {
        // The target lives only inside this block. Neither the item nor the control owns it, so
        // both are left with a target that is gone.
        auto target = Make<Validator>();
        item->SetTarget(target);
        control->SetTarget(target);
        control->SetAction(Sel("ruled:"));
    }
    menu->Update();
    menu->Update();
    EXPECT_FALSE(item->IsEnabled());
    EXPECT_FALSE(menu->PerformActionForItem(item));
    EXPECT_FALSE(control->SendAction());
    Foundation::SetLogSinkForTesting(nullptr);
    // The item is examined three times, by two updates and one attempt to perform it, yet it logs
    // once.
    EXPECT_EQ(log.size(), 2u); // one for the item, one for the control's attempt
}

TEST_F(MenuValidation, KeyEquivalentsGoToTheKeyWindowsViewsThenTheMainMenu)
{
    class KeyView : public View {
    public:
        using View::View;
        // The increment runs only when the character matches, and its result is nonzero, so a
        // match is both counted and reported as taken.
        bool PerformKeyEquivalent(const Event& e) override { return e.charactersIgnoringModifiers == "k" && ++taken; }
        int taken = 0;
    };
    auto target = Make<Validator>();
    auto app = Application::Shared();
    auto main = Make<Menu>("Main");
    auto tools = Make<Menu>("Tools");
    // An empty selector serves for an item that merely carries a submenu.
    main->AddItem("Tools", Selector())->SetSubmenu(tools);
    tools->AddItem("Ruled", Sel("ruled:"), "k")->SetTarget(target);
    // The capital letter makes Shift part of the equivalent, which the two presses of "r" below
    // tell apart.
    tools->AddItem("Shifted", Sel("ruled:"), "R")->SetTarget(target);
    app->SetMainMenu(main);
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto view = Make<KeyView>(Foundation::MakeRect(0, 0, 10, 10));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    // Both the view and the "Ruled" item want Command-k. The view is asked first and takes it, so
    // the menu's target stays at 0.
    harness.PressKey(40, kCommandKeyMask, "k");
    EXPECT_EQ(view->taken, 1);
    EXPECT_EQ(target->sent, 0);
    harness.PressKey(15, kCommandKeyMask | kShiftKeyMask, "r");
    EXPECT_EQ(target->sent, 1);
    harness.PressKey(15, kCommandKeyMask, "r"); // no shift: not the equivalent
    EXPECT_EQ(target->sent, 1);
    // Picks the item by its path of titles, without a key, so the view has no chance to take it.
    EXPECT_TRUE(harness.ChooseMenuItem("Tools/Ruled"));
    EXPECT_EQ(target->sent, 2);
}

// Monitors run in the order they were added, each receiving what the one before returned, and all
// of them run before the main menu and the views.
TEST_F(MenuValidation, LocalMonitorsSeeKeysBeforeTheMenusAndMayChangeOrConsumeThem)
{
    class KeyView : public View {
    public:
        using View::View;
        bool AcceptsFirstResponder() const override { return true; }
        void KeyDown(const Event& e) override { keys.push_back(e.keyCode); }
        std::vector<uint16_t> keys;
    };
    auto target = Make<Validator>();
    auto main = Make<Menu>("Main");
    auto tools = Make<Menu>("Tools");
    main->AddItem("Tools", Selector())->SetSubmenu(tools);
    tools->AddItem("Ruled", Sel("ruled:"), "k")->SetTarget(target);
    Application::Shared()->SetMainMenu(main);
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto view = Make<KeyView>(Foundation::MakeRect(0, 0, 10, 10));
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    // Plain keys go to the first responder, so the view needs focus for its list to show what got
    // through the monitors.
    window->MakeFirstResponder(view);

    std::vector<std::string> seen;
    const auto watcher = AddLocalMonitorForEvents(EventMask(EventType::KeyDown), [&](const Event& e) {
        seen.push_back("watch " + std::to_string(e.keyCode));
        return std::optional<Event>(e);
    });
    // Later monitors get what earlier ones answered.
    const auto changer = AddLocalMonitorForEvents(EventMask(EventType::KeyDown), [&](const Event& e) {
        seen.push_back("change " + std::to_string(e.keyCode));
        if (e.keyCode != 1)
            return std::optional<Event>(e);
        // The event arrives as const, so the change is made on a copy and the copy is returned.
        Event other = e;
        other.keyCode = 2;
        return std::optional<Event>(other);
    });
    // An empty optional ends the event's journey; returning the event passes it on.
    const auto eater = AddLocalMonitorForEvents(EventMask(EventType::KeyDown), [&](const Event& e) {
        return e.keyCode == 3 ? std::optional<Event>() : std::optional<Event>(e);
    });
    // Zero is kept for "no monitor", so a real token differs from it.
    EXPECT_NE(watcher, 0u);
    EXPECT_NE(watcher, changer);

    harness.PressKey(40, kCommandKeyMask, "k"); // passed on: the menu still gets it
    EXPECT_EQ(target->sent, 1);
    harness.PressKey(1);
    harness.PressKey(3); // consumed
    // Key 40 went to the menu, key 1 arrived as 2, and key 3 was dropped by the last monitor,
    // which leaves a single entry.
    EXPECT_EQ(view->keys, (std::vector<uint16_t>{2}));
    EXPECT_EQ(seen, (std::vector<std::string>{"watch 40", "change 40", "watch 1", "change 1", "watch 3", "change 3"}));

    // Only the events of the mask: a mouse click is not seen.
    seen.clear();
    harness.ClickAt(view, {2, 2});
    EXPECT_TRUE(seen.empty());

    // Removed monitors see nothing; a monitor removing another in its run skips it.
    RemoveMonitor(eater);
    // A second removal of the same token, or a token of 0, is accepted and does nothing.
    RemoveMonitor(eater);
    RemoveMonitor(0);
    // Declared ahead of the remover because its lambda captures the variable by reference. The
    // real token is stored after both registrations and is read when the key arrives.
    EventMonitorToken later = 0;
    const auto remover = AddLocalMonitorForEvents(EventMask(EventType::KeyDown), [&](const Event& e) {
        RemoveMonitor(later);
        return std::optional<Event>(e);
    });
    later = AddLocalMonitorForEvents(EventMask(EventType::KeyDown), [&](const Event& e) {
        seen.push_back("later");
        return std::optional<Event>(e);
    });
    RemoveMonitor(watcher);
    RemoveMonitor(changer);
    seen.clear();
    // Key 3 now reaches the view, since the monitor that swallowed it has been removed.
    harness.PressKey(3);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(view->keys, (std::vector<uint16_t>{2, 3}));
    RemoveMonitor(remover);
    // The count includes the monitor that was removed from within another one's run. The lambdas
    // refer to locals of this test, so none may stay registered after it.
    EXPECT_EQ(LocalMonitorCount(), 0u);
    // A null handler is not registered, and 0 is returned in place of a token.
    EXPECT_EQ(AddLocalMonitorForEvents(kAnyEventMask, nullptr), 0u);
}

TEST_F(MenuValidation, ContextMenusAreAnsweredByTheBackend)
{
    auto target = Make<Validator>();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto view = Make<View>(Foundation::MakeRect(0, 0, 100, 100));
    auto menu = Make<Menu>();
    // The title is "Plain" but the action is "ruled:", which this target allows by default. With
    // "plain:" the target would refuse and nothing would be sent.
    menu->AddItem("Plain", Sel("ruled:"))->SetTarget(target);
    view->SetMenu(menu);
    window->ContentView()->AddSubview(view);
    window->MakeKeyAndOrderFront();
    // The answer has to be queued before the click, because the menu is resolved during the click
    // itself.
    harness.AnswerContextMenu("Plain");
    harness.RightClick(view);
    EXPECT_EQ(target->sent, 1);
    harness.AnswerContextMenu("");
    harness.RightClick(view);
    EXPECT_EQ(target->sent, 1);
}

TEST(HeadlessHarness, CountsUnansweredRequestsDisabledItemsAndUncaughtExceptions)
{
    // A harness of its own, so the failure list holds just what this test provokes.
    Headless::Harness harness;
    auto target = Make<Validator>();
    auto main = Make<Menu>("Main");
    auto tools = Make<Menu>("Tools");
    main->AddItem("Tools", Selector())->SetSubmenu(tools);
    auto thrower = Make<Thrower>();
    tools->AddItem("Boom", Sel("boom:"))->SetTarget(thrower);
    tools->AddItem("Never", Sel("ruled:"))->SetTarget(target);
    target->allow = false;
    Application::Shared()->SetMainMenu(main);
    EXPECT_FALSE(harness.ChooseMenuItem("Tools/Never"));
    EXPECT_FALSE(harness.ChooseMenuItem("Tools/Missing"));
    EXPECT_TRUE(harness.ChooseMenuItem("Tools/Boom")); // thrown, caught, counted
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    // Nothing was queued to answer the modal session, so it returns 0 and is recorded as the
    // fourth failure.
    EXPECT_EQ(Application::Shared()->RunModalForWindow(window), 0);
    // Asserted, not merely expected, because the lines below index into the list. The order is
    // that of the calls: disabled item, missing item, exception, modal run.
    ASSERT_EQ(harness.Failures().size(), 4u);
    EXPECT_EQ(harness.Failures()[0], "the menu item 'Tools/Never' is disabled");
    EXPECT_EQ(harness.Failures()[2], "uncaught exception in action: broken action");
    EXPECT_EQ(target->sent, 0);
}

TEST(Layouts, UnknownNamesRaiseClearErrors)
{
    Headless::Harness harness;
    EXPECT_THROW(LoadLayout("NoSuchLayout", nullptr), ObjectError);
    RegisterLayout("BadOutlet", [](LayoutContext& ctx) { ctx.Connect("nothing", ctx.Make<View>()); });
    // Creating the controller stays outside the expectation: the layout runs when the window is
    // first asked for, and the error appears there.
    auto wc = Make<WindowController>("BadOutlet");
    EXPECT_THROW(wc->GetWindow(), ObjectError);
    RegisterLayout("NoWindow", [](LayoutContext&) {});
    EXPECT_THROW(Make<WindowController>("NoWindow")->GetWindow(), ObjectError);
    // Validator declares no "zap:", so connecting the action fails while the layout is loading and
    // not at the first click.
    RegisterLayout("BadAction", [](LayoutContext& ctx) { ctx.SetAction(ctx.Make<Control>(), "zap:", Make<Validator>()); });
    EXPECT_THROW(LoadLayout("BadAction", nullptr), ObjectError);
    auto control = Make<Control>();
    auto model = Make<Validator>();
    BindingOptions unknown;
    unknown.transformerName = "NoSuchTransformer";
    EXPECT_THROW(Bind(control, "value", model, "allow", unknown), ObjectError);
    EXPECT_THROW(Bind(control, "colour", model, "allow"), ObjectError);
    EXPECT_THROW(Bind(control, "value", model, "nothing"), ObjectError);
    // The failed attempts must leave nothing behind, so no binding is found for "value".
    EXPECT_FALSE(InfoForBinding(control, "value"));
}
