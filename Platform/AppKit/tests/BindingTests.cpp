/*
 * Tests how bindings carry values between Hoop models and controls, and how view controllers and
 * window controllers load, present and let go of what they own. The binding tests change the model
 * and read the control, then send a user's edit with SetObjectValueFromUser and read the model.
 * The view controller tests register a layout by name and let GetView build it on demand. Lifetime
 * matters throughout: several tests drop one end of a binding and then use the other.
 */
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// A model with one property for each kind of value the tests bind: number, text, flag, object and
// a Value that may be null.
class Hoop : public Object {
    QOR_OBJECT(Hoop, Object)
public:
    static void Describe(ClassBuilder<Hoop>& c)
    {
        c.Property("size", &Hoop::Size, &Hoop::SetSize)
            .Property("name", &Hoop::Name, &Hoop::SetName)
            .Property("locked", &Hoop::Locked, &Hoop::SetLocked)
            .Property("inner", &Hoop::Inner, &Hoop::SetInner)
            .Property("note", &Hoop::Note, &Hoop::SetNote);
    }
    double Size() const { return m_size; }
    void SetSize(double s) { Foundation::SetObserved(*this, "size", m_size, s); }
    std::string Name() const { return m_name; }
    void SetName(std::string n) { Foundation::SetObserved(*this, "name", m_name, std::move(n)); }
    bool Locked() const { return m_locked; }
    void SetLocked(bool l) { Foundation::SetObserved(*this, "locked", m_locked, l); }
    std::shared_ptr<Hoop> Inner() const { return m_inner; }
    void SetInner(std::shared_ptr<Hoop> h) { Foundation::SetObserved(*this, "inner", m_inner, std::move(h)); }
    Value Note() const { return m_note; }
    void SetNote(Value v) { Foundation::SetObserved(*this, "note", m_note, std::move(v)); }
    // Called when a null is to go into a number. It counts the call and stores -1, which is not
    // null and so cannot lead back here.
    void SetNilValueForKey(const std::string& key) override
    {
        ++nilSets;
        SetValueForKey(Value(-1.0), key);
    }
    int nilSets = 0;

private:
    double m_size = 100;
    std::string m_name = "round";
    bool m_locked = false;
    std::shared_ptr<Hoop> m_inner;
    Value m_note;
};

// Records its callbacks so that a test can check how often loading ran and in what order the
// appearance calls came.
class Pane : public ViewController {
    QOR_OBJECT(Pane, ViewController)
public:
    void ViewDidLoad() override { ++loads; }
    void ViewWillAppear() override { events.push_back("will appear"); }
    void ViewDidAppear() override { events.push_back("did appear"); }
    void ViewDidDisappear() override { events.push_back("did disappear"); }
    int loads = 0;
    std::vector<std::string> events;
};

using Bindings = Headless::HeadlessTest;
using ViewControllers = Headless::HeadlessTest;

} // namespace

TEST_F(Bindings, PlaceholderNilIntoNumbersAndBuiltInTransformers)
{
    auto hoop = Make<Hoop>();
    auto field = Make<Control>(), check = Make<Control>();
    // The order of the names is part of the check.
    EXPECT_EQ(ExposedBindings(*field), (std::vector<std::string>{"hidden", "toolTip", "value", "enabled", "title", "minValue", "maxValue"}));
    BindingOptions placeholder;
    // The note starts out null, so the field shows this text until a real note is set.
    placeholder.nullPlaceholder = Value("No note");
    Bind(field, "value", hoop, "note", placeholder);
    EXPECT_EQ(field->StringValue(), "No note");
    hoop->SetNote(Value("tight"));
    EXPECT_EQ(field->StringValue(), "tight");

    Bind(field, "value", hoop, "size"); // rebinding replaces
    // A null from the user cannot become a double, so the write ends in SetNilValueForKey: one
    // call, and a size of -1.
    field->SetObjectValueFromUser(Value());
    EXPECT_EQ(hoop->nilSets, 1);
    EXPECT_EQ(hoop->Size(), -1);

    BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    // Locked starts false, which negated enables the control; locking the hoop then disables it.
    Bind(check, "enabled", hoop, "locked", negate);
    EXPECT_TRUE(check->IsEnabled());
    hoop->SetLocked(true);
    EXPECT_FALSE(check->IsEnabled());
    BindingOptions isNil;
    isNil.transformerName = Foundation::kIsNilTransformerName;
    // A missing inner hoop counts as true here, so the control is hidden until one is set.
    Bind(check, "hidden", hoop, "inner", isNil);
    EXPECT_TRUE(check->IsHidden());
    hoop->SetInner(Make<Hoop>());
    EXPECT_FALSE(check->IsHidden());
    // Not reversible: the user's edit leaves the model alone.
    EXPECT_FALSE(PushBindingValue(*check, "hidden", Value(true)));
    EXPECT_TRUE(hoop->Inner());
}

TEST_F(Bindings, EditsInProgressReachTheModelOnlyWhenContinuous)
{
    auto hoop = Make<Hoop>();
    auto field = Make<Control>();
    Bind(field, "value", hoop, "name");
    // The false argument marks an edit still in progress, which this binding holds back from the
    // model; the finished edit below goes through.
    field->SetObjectValueFromUser(Value("sq"), false);
    EXPECT_EQ(hoop->Name(), "round");
    field->SetObjectValueFromUser(Value("square"));
    EXPECT_EQ(hoop->Name(), "square");
    BindingOptions continuous;
    continuous.continuouslyUpdatesValue = true;
    // Bound again with the continuous option, the same kind of unfinished edit is written at once.
    Bind(field, "value", hoop, "name", continuous);
    field->SetObjectValueFromUser(Value("ov"), false);
    EXPECT_EQ(hoop->Name(), "ov");
}

TEST_F(Bindings, KeyPathsFollowTheirLinksAndAGoneViewIsNeverCalled)
{
    auto hoop = Make<Hoop>();
    hoop->SetInner(Make<Hoop>());
    auto field = Make<Control>();
    Bind(field, "value", hoop, "inner.name");
    EXPECT_EQ(field->StringValue(), "round");
    auto oval = Make<Hoop>();
    oval->SetName("oval");
    // Replaces the middle link of the path. The binding has to read the name from the new object
    // and follow that one from now on.
    hoop->SetInner(oval);
    EXPECT_EQ(field->StringValue(), "oval");
    // The write walks the path as it stands now, so it lands in oval and not in the hoop first
    // bound.
    field->SetObjectValueFromUser(Value("square"));
    EXPECT_EQ(oval->Name(), "square");
    field.reset(); // the view goes with its binding; later changes call nothing
    oval->SetName("hex");
    // Breaks the path in the middle after the control has gone; getting past this without a crash
    // is the whole check.
    hoop->SetInner(nullptr);
    SUCCEED();
}

TEST_F(ViewControllers, LoadLazilyByClassNameAndPresent)
{
    // Registered under the class name, because Pane is created without a layout name and falls
    // back on it.
    RegisterLayout("Pane", [](LayoutContext& ctx) {
        auto view = ctx.Make<View>(Foundation::MakeRect(0, 0, 120, 80));
        ctx.Connect("view", view);
    });
    auto host = Make<ViewController>("HostPane");
    // Comes after the host was constructed, which works since the layout is not looked up before
    // GetView asks for it.
    RegisterLayout("HostPane", [](LayoutContext& ctx) { ctx.Connect("view", ctx.Make<View>(Foundation::MakeRect(0, 0, 300, 200))); });
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    // Puts the host's view in a window, so that the sheet presented later has a window to hang
    // from.
    window->SetContentView(host->GetView());
    window->MakeKeyAndOrderFront();
    auto pane = Make<Pane>();
    EXPECT_EQ(pane->LayoutName(), "Pane");
    EXPECT_FALSE(pane->IsViewLoaded());
    pane->GetView();
    // The second call returns the view already loaded, so the load count stays at 1.
    pane->GetView();
    EXPECT_EQ(pane->loads, 1);
    EXPECT_EQ(pane->GetView()->GetViewController(), pane);

    // Declared before the token so that it is destroyed after it, as the observer writes into this
    // vector.
    std::vector<Value> represented;
    auto token = Foundation::Observe(pane, "representedObject", Foundation::kObserveNew,
                                     [&](const Foundation::ObservedChange& c) { represented.push_back(c.newValue); });
    pane->SetRepresentedObject(Value("design"));
    EXPECT_EQ(represented, std::vector<Value>{Value("design")});

    host->AddChildViewController(pane);
    EXPECT_EQ(pane->ParentViewController(), host);
    // The pane gets a window of its own for the sheet, and that window is what the host's window
    // reports as attached.
    host->PresentViewControllerAsSheet(pane);
    EXPECT_EQ(window->AttachedSheet(), pane->PresentedWindow());
    host->DismissViewController(pane);
    EXPECT_FALSE(window->AttachedSheet());
    // Checked before the pane is presented a second time, so the list covers the sheet alone.
    EXPECT_EQ(pane->events, (std::vector<std::string>{"will appear", "did appear", "did disappear"}));
    // Keeping the window in a variable lets its visibility be read after the dismissal.
    auto own = host->PresentViewControllerInWindow(pane);
    EXPECT_TRUE(own->IsVisible());
    host->DismissViewController(pane);
    EXPECT_FALSE(own->IsVisible());
    pane->RemoveFromParentViewController();
    EXPECT_TRUE(host->ChildViewControllers().empty());
}

TEST_F(ViewControllers, ControlsBoundToTheirLayoutsOwnerLetItGo)
{
    RegisterLayout("BoundPane", [](LayoutContext& ctx) {
        auto view = ctx.Make<View>(Foundation::MakeRect(0, 0, 120, 80));
        auto field = ctx.Make<TextField>(Foundation::MakeRect(0, 0, 100, 22));
        view->AddSubview(field);
        // Binds a control to the controller that owns its view. A strong reference from the
        // binding would close a circle through view and field, and the controller would never be
        // freed.
        ctx.Bind(field, "value", ctx.Owner(), "title");
        ctx.Connect("view", view);
    });
    auto pane = Make<ViewController>("BoundPane");
    std::weak_ptr<ViewController> weak = pane;
    // Held here so that the field outlives the pane and its view; the layout adds only this one
    // subview.
    auto field = std::dynamic_pointer_cast<TextField>(pane->GetView()->Subviews().front());
    ASSERT_NE(field, nullptr);
    pane->SetTitle("Grid");
    EXPECT_EQ(field->StringValue(), "Grid");
    // The edit goes back along the binding into the controller's title.
    field->SetObjectValueFromUser(Value("Hoop"));
    EXPECT_EQ(pane->Title(), "Hoop");
    EXPECT_EQ(InfoForBinding(field, "value")->observedObject, pane);
    pane.reset();
    // Shows that neither the field nor its binding kept the controller alive.
    EXPECT_TRUE(weak.expired());
    // The binding outlives its model quietly.
    field->SetObjectValueFromUser(Value("gone"));
    // The binding's record is still there, but the object it observed reads as null.
    EXPECT_FALSE(InfoForBinding(field, "value")->observedObject);
}

TEST_F(ViewControllers, WindowUndoManagerComesFromTheDelegateOrTheDocument)
{
    class Document : public Object {
        QOR_OBJECT(Document, Object)
    public:
        static void Describe(ClassBuilder<Document>& c)
        {
            // Read-only properties, reached by key, from which the window takes its undo manager
            // and its title.
            c.Property("undoManager", [](const Document& d) { return d.undo; })
                .Property("displayName", [](const Document&) { return std::string("Rose.qh4"); });
        }
        std::shared_ptr<Foundation::UndoManager> undo = Make<Foundation::UndoManager>();
    };
    auto doc = Make<Document>();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    auto wc = Make<WindowController>(window);
    wc->SetWindow(window);
    // Without a document the window answers some other undo manager.
    EXPECT_NE(window->GetUndoManager(), doc->undo);
    wc->SetDocument(doc);
    // No delegate is set, so the document's manager is the one used once the window controller has
    // a document.
    EXPECT_EQ(window->GetUndoManager(), doc->undo);
    EXPECT_EQ(window->Title(), "Rose.qh4");
}
