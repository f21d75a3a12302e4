// One window controller's life, end to end: a layout by name, bindings through a named
// transformer, validation rules, key equivalents, undo through the Edit menu, sheets,
// an alert from a delayed perform, a cursor from a tracking area, snapshots, and bounds
// scaling inside a clip-like parent.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cstdlib>
#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// The awake hooks of the swatch and the controller append here and the scenario compares the whole
// vector, so it has to be emptied before the window loads.
std::vector<std::string> g_awakeOrder;

class Garment : public Foundation::Object {
    QOR_OBJECT(Garment, Foundation::Object)
public:
    static void Describe(ClassBuilder<Garment>& c) { c.Property("width", &Garment::Width, &Garment::SetWidth); }
    double Width() const { return m_width; }
    // The inverse is registered before the value changes, with the old width captured by value.
    // Undo runs that closure, which calls SetWidth again and so registers the opposite change;
    // that second registration is what redo plays back. Going from 0.75 to 0.2 records 0.75, and
    // undoing it records 0.2.
    void SetWidth(double w)
    {
        if (auto undo = m_undo.lock()) {
            const double old = m_width;
            undo->RegisterUndo<Garment>(std::static_pointer_cast<Garment>(shared_from_this()), [old](Garment& g) { g.SetWidth(old); });
            undo->SetActionName("Width");
        }
        // The field's binding watches the key "width", so the store has to go through the observed
        // setter under that same name. A plain assignment would leave the field showing the old
        // number.
        Foundation::SetObserved(*this, "width", m_width, w);
    }
    // Empty until the controller's window has loaded. While it is empty, or once the manager is
    // gone, SetWidth still changes the value but records nothing to undo.
    std::weak_ptr<Foundation::UndoManager> m_undo;

private:
    double m_width = 0.5;
};

// Percent on screen, a fraction in the model.
class PercentTransformer : public Foundation::ValueTransformer {
    QOR_OBJECT(PercentTransformer, Foundation::ValueTransformer)
public:
    // The model's 0.5 shows as 50; on the way back, 20 typed in the field is stored as 0.2.
    Value Transform(const Value& v) const override { return Value(v.AsDouble() * 100); }
    bool AllowsReverseTransformation() const override { return true; }
    Value ReverseTransform(const Value& v) const override { return Value(v.AsDouble() / 100); }
};

class Swatch : public View {
    QOR_OBJECT(Swatch, View)
public:
    using View::View;
    // The passed rectangle is ignored and the whole bounds are filled, so the recording holds the
    // full 40 x 30 rectangle that the scenario looks for.
    void DrawRect(const Rect&, Graphics::GraphicsContext& ctx) override
    {
        ctx.FillRect(Graphics::RectF{0, 0, Bounds().size.width, Bounds().size.height}, Graphics::Color{0, 0.5, 1, 1},
                     Graphics::CompositingOperation::SourceOver);
    }
    void AwakeFromLayout() override { g_awakeOrder.push_back("swatch"); }
};

class Hotspot : public View {
    QOR_OBJECT(Hotspot, View)
public:
    using View::View;
    // A view can change windows more than once, and the check for existing areas keeps a second
    // one from piling up. The work cannot move to the constructor, because shared_from_this needs
    // a shared_ptr that already owns the view. The empty rectangle is enough since
    // kTrackingInVisibleRect makes the area follow the visible part.
    void ViewDidMoveToWindow() override
    {
        if (TrackingAreas().empty())
            AddTrackingArea(Make<TrackingArea>(Rect{}, kTrackingCursorUpdate | kTrackingActiveAlways | kTrackingInVisibleRect,
                                               std::static_pointer_cast<Responder>(shared_from_this())));
    }
    void CursorUpdate(const Event&) override { Cursor::Crosshair()->Set(); }
};

class FormController : public WindowController {
    QOR_OBJECT(FormController, WindowController)
public:
    static void Describe(ClassBuilder<FormController>& c)
    {
        // These strings are the contract with the rest of the scenario: the outlet names must
        // equal those the layout connects, and "save:" and "warn:" those sent by the button, the
        // menu and the delayed perform. The "validate_" method carries the name of the action it
        // rules on, and it reads the model, so the model must exist whenever a menu is validated.
        c.Outlet("widthField", &FormController::widthField)
            .Outlet("saveButton", &FormController::saveButton)
            .Action("save:", [](FormController& f, const std::shared_ptr<Object>&) { ++f.saves; })
            .Method("validate_save:", [](FormController& f, const Value&) { return f.model->Width() > 0; })
            .Action("warn:", [](FormController& f, const std::shared_ptr<Object>&) {
                auto alert = Make<Alert>();
                alert->SetMessageText("Too wide");
                // The order of adding decides the return code: "Narrow" comes second and so
                // answers with kAlertSecondButtonReturn.
                alert->AddButton("Keep");
                alert->AddButton("Narrow");
                // RunModal returns only once the alert is answered, so the field keeps its 0 until
                // then.
                f.alertAnswer = alert->RunModal();
            });
    }
    // The name picks the layout registered under "FormWindow". The model is made here, before any
    // window loads, because the layout binds the field to it.
    FormController() : WindowController("FormWindow"), model(Make<Garment>()) {}
    // The undo manager belongs to the window, so it can be fetched only after loading. The
    // starting width of 0.5 is therefore never an undoable change.
    void WindowDidLoad() override { model->m_undo = GetWindow()->GetUndoManager(); }
    void AwakeFromLayout() override { g_awakeOrder.push_back("owner"); }

    std::shared_ptr<Garment> model;
    // Null until the layout connects them by name while the window loads.
    std::shared_ptr<Control> widthField, saveButton;
    int saves = 0;
    long alertAnswer = 0;
};

void RegisterFormLayout()
{
    // Registering only stores the builder; it runs when a controller of that name loads its
    // window. The order of registration and loading therefore matters, not the place in the
    // source.
    RegisterLayout("FormWindow", [](LayoutContext& ctx) {
        // The cast is unchecked, so only a FormController may load this layout.
        auto owner = std::static_pointer_cast<FormController>(ctx.Owner());
        auto window = ctx.Make<Window>(Foundation::MakeRect(100, 100, 300, 200));
        window->SetTitle("Garment");
        ctx.Connect("window", window);
        auto field = ctx.Make<Control>(Foundation::MakeRect(20, 150, 120, 24));
        field->SetIdentifier("width");
        field->SetHelpIdentifier("garment-width");
        window->ContentView()->AddSubview(field);
        ctx.Connect("widthField", field);
        BindingOptions percent;
        // The transformer is found by its class name, so PercentTransformer has to be registered
        // before the window loads.
        percent.transformerName = "PercentTransformer";
        ctx.Bind(field, "value", owner->model, "width", percent);
        auto save = ctx.Make<Control>(Foundation::MakeRect(200, 20, 80, 24));
        save->SetTitle("Save");
        save->SetTag(7);
        window->ContentView()->AddSubview(save);
        // No target is given, so the action goes along the responder chain and arrives at the
        // window's controller.
        ctx.SetAction(save, "save:");
        ctx.Connect("saveButton", save);
        auto swatch = ctx.Make<Swatch>(Foundation::MakeRect(20, 20, 40, 30));
        swatch->SetIdentifier("swatch");
        window->ContentView()->AddSubview(swatch);
        auto hotspot = ctx.Make<Hotspot>(Foundation::MakeRect(100, 60, 50, 50));
        hotspot->SetIdentifier("hotspot");
        window->ContentView()->AddSubview(hotspot);
    });
}

// The scenario reads Undo and Redo by position, 0 and 1, since their titles change with the action
// name; a new item belongs after them. The two top-level items carry an empty selector because
// they only open their submenus.
std::shared_ptr<Menu> MakeMainMenu()
{
    auto main = Make<Menu>("Main");
    auto edit = Make<Menu>("Edit");
    edit->AddItem("Undo", Sel("undo:"), "z");
    edit->AddItem("Redo", Sel("redo:"), "Z");
    auto garment = Make<Menu>("Garment");
    garment->AddItem("Save", Sel("save:"), "s");
    garment->AddItem("Warn Later", Sel("warnLater:"));
    main->AddItem("Edit", Selector())->SetSubmenu(edit);
    main->AddItem("Garment", Selector())->SetSubmenu(garment);
    return main;
}

class UserInterfaceScenario : public Headless::HeadlessTest {};

} // namespace

// The steps build on one another and cannot be reordered freely. The width runs 0.5, 0.75, 0.2,
// back to 0.75 by undo, 0.2 by redo, then 0 and 0.3 with the undo manager detached, and each check
// relies on the value the step before it left.
TEST_F(UserInterfaceScenario, WindowControllerLifeFromLayoutToSnapshot)
{
    // Both registrations come before ShowWindow, which loads the layout and resolves the
    // transformer's name.
    Foundation::RegisterClass<PercentTransformer>();
    RegisterFormLayout();
    g_awakeOrder.clear();
    auto app = Application::Shared();
    app->SetMainMenu(MakeMainMenu());
    auto controller = Make<FormController>();
    controller->ShowWindow();
    auto window = controller->GetWindow();
    harness.RunUntilIdle();

    // Outlets, actions, bindings and the awake order of the layout.
    ASSERT_TRUE(controller->widthField);
    EXPECT_EQ(controller->widthField, harness.ViewWithIdentifier(*window, "width"));
    EXPECT_EQ(controller->widthField->HelpIdentifier(), "garment-width");
    EXPECT_EQ(controller->saveButton, harness.ViewWithTag(*window, 7));
    EXPECT_EQ(controller->saveButton->Action(), Sel("save:"));
    EXPECT_FALSE(controller->saveButton->Target()); // the first responder
    {
        const auto info = InfoForBinding(controller->widthField, "value");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->keyPath, "width");
        EXPECT_EQ(info->observedObject, controller->model);
    }
    // The view wakes before the owner, so an owner's hook may count on views that are already set
    // up.
    EXPECT_EQ(g_awakeOrder, (std::vector<std::string>{"swatch", "owner"}));
    EXPECT_EQ(window->GetWindowController(), controller);
    EXPECT_TRUE(window->IsKeyWindow());

    // Model to view and back through the named transformer.
    EXPECT_DOUBLE_EQ(controller->widthField->DoubleValue(), 50);
    controller->model->SetWidth(0.75);
    EXPECT_DOUBLE_EQ(controller->widthField->DoubleValue(), 75);
    // Letting the loop go idle closes the undo group of the first change. Without this, one undo
    // could take back both edits and land on 0.5 instead of 0.75.
    harness.RunUntilIdle();
    // This takes the path of a user's edit, which writes back to the bound model: 20 / 100 gives
    // 0.2.
    controller->widthField->SetObjectValueFromUser(Value(20.0));
    EXPECT_DOUBLE_EQ(controller->model->Width(), 0.2);
    harness.RunUntilIdle();

    // Undo and redo through the Edit menu's titles.
    auto edit = app->MainMenu()->ItemWithTitle("Edit")->Submenu();
    // Update puts the action name into the title, and the item is then chosen by that title, so it
    // must run first.
    edit->Update();
    EXPECT_EQ(edit->Items()[0]->Title(), "Undo Width");
    EXPECT_TRUE(harness.ChooseMenuItem("Edit/Undo Width"));
    EXPECT_DOUBLE_EQ(controller->model->Width(), 0.75);
    EXPECT_DOUBLE_EQ(controller->widthField->DoubleValue(), 75);
    edit->Update();
    EXPECT_EQ(edit->Items()[1]->Title(), "Redo Width");
    EXPECT_TRUE(harness.ChooseMenuItem("Edit/Redo Width"));
    EXPECT_DOUBLE_EQ(controller->model->Width(), 0.2);

    // A "validate_" rule enables and disables the item; its key equivalent sends it.
    auto save = app->MainMenu()->ItemAtPath("Garment/Save");
    // With the manager detached, the widths 0 and 0.3 set below leave the undo stack alone.
    controller->model->m_undo.reset();
    controller->model->SetWidth(0);
    // Validation runs on Update: a width of 0 fails the rule "greater than 0", and 0.3 passes it
    // further down.
    save->GetMenu()->Update();
    EXPECT_FALSE(save->IsEnabled());
    // A disabled item must not answer its key equivalent, hence the count still at 0.
    harness.PressKey(1, kCommandKeyMask, "s");
    EXPECT_EQ(controller->saves, 0);
    controller->model->SetWidth(0.3);
    save->GetMenu()->Update();
    EXPECT_TRUE(save->IsEnabled());
    harness.PressKey(1, kCommandKeyMask, "s");
    EXPECT_EQ(controller->saves, 1);
    // The button sends the same action without the menu, so the count goes from 1 to 2.
    harness.Click(controller->saveButton);
    EXPECT_EQ(controller->saves, 2);

    // A sheet ended with 1 while a second one waits.
    auto first = Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
    auto second = Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
    std::vector<std::string> sheetLog;
    window->BeginSheet(first, [&](long code) {
        sheetLog.push_back("first " + std::to_string(code) + (window->AttachedSheet() == first ? " attached" : " gone"));
    });
    // Both handlers capture locals by reference, which holds because the sheets end before the
    // test returns.
    window->BeginSheet(second, [&](long code) { sheetLog.push_back("second " + std::to_string(code)); });
    EXPECT_EQ(window->AttachedSheet(), first);
    EXPECT_EQ(window->WaitingSheetCount(), 1u);
    // The log reads "gone" because the sheet is detached before its handler runs; the waiting
    // sheet has taken its place by the time EndSheet returns.
    window->EndSheet(first, kModalResponseOK);
    EXPECT_EQ(sheetLog, std::vector<std::string>{"first 1 gone"});
    EXPECT_EQ(window->AttachedSheet(), second);
    window->EndSheet(first, kModalResponseOK); // once only
    window->EndSheet(second, kModalResponseCancel);
    EXPECT_EQ(sheetLog, (std::vector<std::string>{"first 1 gone", "second 0"}));

    // An alert raised by a delayed perform, answered on the test clock.
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
        EXPECT_EQ(r.alert->MessageText(), "Too wide");
        return kAlertSecondButtonReturn;
    });
    // The answer is queued beforehand because RunModal runs inside Advance, where the test has no
    // chance to step in.
    Foundation::PerformAfterDelay(controller, Sel("warn:"), Value(), 0.5);
    harness.Advance(0.4);
    EXPECT_EQ(controller->alertAnswer, 0);
    // The clock stands at 0.4 before this and 0.6 after, so the perform due at 0.5 falls in this
    // step.
    harness.Advance(0.2);
    EXPECT_EQ(controller->alertAnswer, kAlertSecondButtonReturn);
    EXPECT_EQ(harness.PendingAnswers(), 0u);

    // A tracking area sets the cursor.
    auto hotspot = harness.ViewWithIdentifier(*window, "hotspot");
    // The point is in the view's own coordinates, the middle of the 50 x 50 hotspot.
    harness.MoveMouseTo(hotspot, {25, 25});
    EXPECT_EQ(harness.CurrentCursorName(), "Crosshair");

    // A snapshot that pngcheck accepts, beside the recording of what was drawn.
    const std::string png = harness.ConfigFolder() + "/form.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, png));
    // This needs pngcheck on the PATH; if the shell cannot find it, the status is not 0 and the
    // check fails.
    EXPECT_EQ(std::system(("pngcheck -q " + png + " > /dev/null").c_str()), 0);
    const std::string recording = harness.RecordingText(*window);
    // The swatch at (20, 20) 40 x 30 points in a 200-point-high window: device y 150.
    EXPECT_NE(recording.find("fill-rect 20 150 40 30 rgba(0,0.5,1,1)"), std::string::npos) << recording;

    // Unbinding releases the model the binding held.
    std::weak_ptr<Garment> weakModel = controller->model;
    // The binding now holds the last strong reference. The save rule reads the controller's model,
    // so no menu may be validated after this line.
    controller->model.reset();
    EXPECT_FALSE(weakModel.expired());
    Unbind(controller->widthField, "value");
    EXPECT_TRUE(weakModel.expired());
    EXPECT_TRUE(harness.Failures().empty());
}

TEST_F(UserInterfaceScenario, ScaledBoundsInsideAClipLikeParentFollowItsNotices)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    window->MakeKeyAndOrderFront();
    auto clip = Make<View>(Foundation::MakeRect(50, 50, 200, 100));
    auto document = Make<View>(Foundation::MakeRect(0, 0, 200, 100));
    window->ContentView()->AddSubview(clip);
    clip->AddSubview(document);
    int notices = 0;
    // The document zooms to follow its clip parent's scrolling, as zoom views do.
    auto token = Foundation::NotificationCenter::Default().AddObserver(kViewBoundsDidChangeNotification, clip,
                                                                       [&](const Foundation::Notification&) {
                                                                           ++notices;
                                                                           // The scaling adds up from call to call: one notice
                                                                           // turns 200 x 100 into 100 x 50, and a second would
                                                                           // make it 50 x 25. The observer listens to the clip
                                                                           // alone, so changing the document's bounds here does
                                                                           // not call it again.
                                                                           document->ScaleUnitSquareToSize({2, 2});
                                                                       });
    clip->SetBoundsOrigin({10, 0});
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(document->Bounds(), Foundation::MakeRect(0, 0, 100, 50));
    // Document point (10, 10): x 2 in the clip (20, 20), less the clip's origin, plus its frame.
    const Point inWindow = document->ConvertPointToView({10, 10}, nullptr);
    EXPECT_DOUBLE_EQ(inWindow.x, 50 + 20 - 10);
    EXPECT_DOUBLE_EQ(inWindow.y, 50 + 20);
    // The way back undoes each step: 60 - 50 + 10 is 20 in the clip, and half of that is 10 in the
    // document.
    const Point back = document->ConvertPointFromView(inWindow, nullptr);
    EXPECT_DOUBLE_EQ(back.x, 10);
    EXPECT_DOUBLE_EQ(back.y, 10);
}
