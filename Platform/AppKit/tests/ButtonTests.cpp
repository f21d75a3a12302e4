// Buttons of every kind driven headless: clicks, keys, bindings in both directions,
// radio groups, mixed states and key equivalents.
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <set>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// The tests use one object as both the buttons' action target and the model their bindings read
// and write. Presses are recorded in order, so a test can check how many arrived and from which
// button.
class Options : public Foundation::Object {
    QOR_OBJECT(Options, Foundation::Object)
public:
    // The strings given here are what Sel and Bind look up, so "flag", "allowed" and "press:" have
    // to match their uses in the fixture and the binding test.
    static void Describe(ClassBuilder<Options>& c)
    {
        c.Property("flag", &Options::Flag, &Options::SetFlag)
            .Property("allowed", &Options::Allowed, &Options::SetAllowed)
            .Action("press:", &Options::Press);
    }
    long long Flag() const { return m_flag; }
    // The change goes through SetObserved under the same key as in Describe. That is how a bound
    // button hears of it: after SetFlag(1) the switch turns on with no further call.
    void SetFlag(long long v) { Foundation::SetObserved(*this, "flag", m_flag, v); }
    bool Allowed() const { return m_allowed; }
    void SetAllowed(bool v) { Foundation::SetObserved(*this, "allowed", m_allowed, v); }
    // Raw senders: the buttons hold the model through their bindings.
    void Press(const std::shared_ptr<Object>& sender) { presses.push_back(sender.get()); }
    // The pointers serve as identities: a test compares them with a button's address and does not
    // look through them. A test that runs several rows clears the list between them.
    std::vector<Object*> presses;

private:
    long long m_flag = 0;
    bool m_allowed = true;
};

// Each test gets a fresh window and model. The window is made key because PressKey names no window
// to send its event to.
class ButtonTest : public Headless::HeadlessTest {
protected:
    ButtonTest()
    {
        window = Make<Window>(Foundation::MakeRect(100, 100, 300, 200));
        window->MakeKeyAndOrderFront();
        model = Make<Options>();
    }
    // All buttons made here share one target and one action, which is also what puts radio buttons
    // into one group. The default frame is the same each time, so a test that shows several
    // buttons at once passes its own frames to keep them from overlapping.
    std::shared_ptr<Button> Add(ButtonType type, const std::string& title, Rect frame = Foundation::MakeRect(10, 10, 120, 22))
    {
        auto b = Make<Button>(frame, type);
        b->SetTitle(title);
        b->SetTarget(model);
        b->SetAction(Sel("press:"));
        window->ContentView()->AddSubview(b);
        return b;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Options> model;
};

TEST_F(ButtonTest, ClicksMoveEachKindThroughItsStates)
{
    struct Case {
        ButtonType type;
        bool mixed;
        std::vector<int> states; // after each click
    };
    // A momentary button is back at 0 after each click, and a radio button stays at 1 once it is
    // on. With mixed allowed, a switch goes from off to -1, then 1, then 0; the fourth click shows
    // the cycle starting again at -1.
    const Case cases[] = {
        {ButtonType::MomentaryPushIn, false, {0, 0, 0}},
        {ButtonType::PushOnPushOff, false, {1, 0, 1}},
        {ButtonType::Switch, false, {1, 0, 1}},
        {ButtonType::Switch, true, {-1, 1, 0, -1}},
        {ButtonType::Radio, false, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // Multiplying by ten leaves the last digit for the mixed flag, so the two Switch rows can
        // be told apart in a failure message.
        SCOPED_TRACE(int(c.type) * 10 + c.mixed);
        auto b = Add(c.type, "B");
        b->SetAllowsMixedState(c.mixed);
        // The model outlives the row. Without this the second row would count six presses instead
        // of three.
        model->presses.clear();
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            harness.Click(b);
            EXPECT_EQ(b->State(), c.states[i]) << "click " << i;
        }
        // The action is sent for each click, whether or not the state moved: the radio row expects
        // three presses although its state changes once.
        EXPECT_EQ(model->presses.size(), c.states.size());
        // The next row puts its button at the same frame, so this one has to go or the two would
        // lie on top of each other.
        b->RemoveFromSuperview();
    }
}

TEST_F(ButtonTest, AMouseUpOutsideOrADisabledButtonSendsNothing)
{
    auto b = Add(ButtonType::Switch, "Check");
    // The points are relative to the button, so the press at 5, 5 lands inside its 120 by 22 frame
    // and the release at 500, 500 is far outside.
    harness.Drag(b, {5, 5}, {500, 500});
    EXPECT_EQ(b->State(), kOffState);
    b->SetEnabled(false);
    harness.Click(b);
    EXPECT_EQ(b->State(), kOffState);
    // Checked once for both attempts above: neither the drag that ended outside nor the click on
    // the disabled button may have sent the action.
    EXPECT_TRUE(model->presses.empty());
    // Dragging out and back in still clicks.
    b->SetEnabled(true);
    harness.Drag(b, {5, 5}, {5, 6});
    EXPECT_EQ(b->State(), kOnState);
}

TEST_F(ButtonTest, ValueBindingRunsBothWays)
{
    auto b = Add(ButtonType::Switch, "Bound");
    // The first key belongs to the button and the second to the model, here the button's state and
    // the "flag" property.
    Bind(b, "value", model, "flag");
    Bind(b, "enabled", model, "allowed");
    EXPECT_EQ(b->State(), kOffState);
    model->SetFlag(1);
    EXPECT_EQ(b->State(), kOnState);
    // The switch was turned on from the model, so this click turns it off and the binding writes 0
    // back.
    harness.Click(b);
    EXPECT_EQ(model->Flag(), 0);
    model->SetAllowed(false);
    EXPECT_FALSE(b->IsEnabled());
    // The flag is 0 and the switch is off, so a click that got through would write 1. The
    // unchanged 0 shows that disabling through the binding blocks it.
    harness.Click(b);
    EXPECT_EQ(model->Flag(), 0);
}

TEST_F(ButtonTest, RadioButtonsWithOneActionInOneSuperviewActAsAGroup)
{
    auto a = Add(ButtonType::Radio, "A", Foundation::MakeRect(10, 10, 80, 20));
    auto b = Add(ButtonType::Radio, "B", Foundation::MakeRect(10, 40, 80, 20));
    auto c = Add(ButtonType::Radio, "C", Foundation::MakeRect(10, 70, 80, 20));
    auto other = Add(ButtonType::Radio, "Other", Foundation::MakeRect(10, 100, 80, 20));
    // This button shares the superview but not the action, which keeps it out of the group. It is
    // turned on after the action changes, and has to stay on through all the steps.
    other->SetAction(Sel("elsewhere:"));
    other->SetState(kOnState);
    struct Step {
        std::shared_ptr<Button> click;
        std::vector<int> states; // a, b, c
    };
    // Steps build on each other. The second click on c finds it already on and must leave it on,
    // since a radio button is turned off by choosing another.
    const Step steps[] = {{a, {1, 0, 0}}, {c, {0, 0, 1}}, {c, {0, 0, 1}}, {b, {0, 1, 0}}};
    for (const auto& s : steps) {
        harness.Click(s.click);
        EXPECT_EQ((std::vector<int>{a->State(), b->State(), c->State()}), s.states) << s.click->Title();
        EXPECT_EQ(other->State(), kOnState);
    }
    // Four clicks give four presses: the repeated click on c still sends, and the buttons that the
    // group turns off send nothing.
    EXPECT_EQ(model->presses.size(), 4u);
}

TEST_F(ButtonTest, KeyEquivalentsReturnEscapeSpaceAndCommandKeys)
{
    auto ok = Add(ButtonType::MomentaryPushIn, "OK");
    ok->SetKeyEquivalent("\r");
    auto cancel = Add(ButtonType::MomentaryPushIn, "Cancel", Foundation::MakeRect(140, 10, 120, 22));
    cancel->SetKeyEquivalent("\x1b");
    auto check = Add(ButtonType::Switch, "Flag", Foundation::MakeRect(10, 50, 120, 22));
    check->SetKeyEquivalent("k");
    check->SetKeyEquivalentModifierMask(kCommandKeyMask);
    struct Case {
        uint16_t keyCode;
        uint64_t modifiers;
        std::string characters;
        std::shared_ptr<Button> expected; // null: nothing pressed
    };
    // Keypad Enter arrives as "\x03" and still presses the button whose equivalent is "\r". The
    // modifiers must match exactly: "k" alone and Command-Shift-k both press nothing.
    const Case cases[] = {
        {KeyCode::kReturn, 0, "\r", ok},
        {KeyCode::kKeypadEnter, 0, "\x03", ok},
        {KeyCode::kEscape, 0, "\x1b", cancel},
        {0, kCommandKeyMask, "k", check},
        {0, 0, "k", nullptr},
        {0, kCommandKeyMask | kShiftKeyMask, "k", nullptr},
    };
    for (const auto& c : cases) {
        model->presses.clear();
        harness.PressKey(c.keyCode, c.modifiers, c.characters);
        if (c.expected) {
            // This must stop the test on failure, because the next line reads the first element.
            ASSERT_EQ(model->presses.size(), 1u) << c.characters;
            EXPECT_EQ(model->presses[0], c.expected.get());
        } else {
            EXPECT_TRUE(model->presses.empty()) << c.characters;
        }
    }
    // The table presses this switch once, so it has gone from off to on. The Space check at the
    // end starts from this state.
    EXPECT_EQ(check->State(), kOnState);
    // A hidden or disabled button ignores its key; Space presses the focused one.
    ok->SetHidden(true);
    cancel->SetEnabled(false);
    model->presses.clear();
    harness.PressKey(KeyCode::kReturn, 0, "\r");
    harness.PressKey(KeyCode::kEscape, 0, "\x1b");
    EXPECT_TRUE(model->presses.empty());
    // Space carries no key equivalent here and goes to the first responder, so the switch needs
    // the focus before the key is sent.
    ASSERT_TRUE(window->MakeFirstResponder(check));
    harness.PressKey(KeyCode::kSpace, 0, " ");
    EXPECT_EQ(check->State(), kOffState);
}

TEST_F(ButtonTest, StatesDrawDifferentlyAndTheSameTwice)
{
    auto b = Add(ButtonType::Switch, "Look", Foundation::MakeRect(10, 10, 120, 22));
    b->SetAllowsMixedState(true);
    // Holds one entry per distinct look, made of the recorded drawing text and a hash of the
    // pixels. Three states must leave three entries.
    std::set<std::string> seen;
    for (int state : {kOffState, kOnState, kMixedState}) {
        b->SetState(state);
        const auto first = harness.RecordingText(*window);
        window->Display();
        const auto pixels = window->BackingStore();
        // Nothing changed since the last Display, so drawing again has to give identical pixels.
        window->Display();
        EXPECT_EQ(pixels, window->BackingStore());
        // The string constructor wants a length in bytes, and each pixel takes four.
        seen.insert(first + std::to_string(std::hash<std::string>{}(std::string(
                                reinterpret_cast<const char*>(pixels.data()), pixels.size() * 4))));
    }
    b->SetEnabled(false);
    window->Display();
    // A copy is kept because the next Display draws into the store again. The two pictures then
    // differ in the enabled flag alone, both in the mixed state the loop ended with.
    const auto disabled = window->BackingStore();
    b->SetEnabled(true);
    window->Display();
    EXPECT_NE(disabled, window->BackingStore());
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
