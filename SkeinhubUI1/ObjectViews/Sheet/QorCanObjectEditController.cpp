/*
 * Edits a copy of an object in a window, shown either as a sheet or in a modal loop. MakeView
 * clones the object and gets a view for the clone, SafePerformResizeAfterLoad fits the window
 * around it, and the buttons end the session through EndWith, after which DidEnd takes the view
 * out again. OK writes the view into a fresh copy that replaces m_singleObj; Cancel leaves it
 * alone, and a conversion request records the wanted type and ends as OK. The controller is itself
 * the delegate of its views, and it owns the box that holds the current one. Applique drawings
 * take a separate path with their own sheet.
 */
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"

#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/MyObject.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <cmath>

#include <mutex>
#include <utility>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using QorSoftware::Localization::ProgramLocalizedString;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

// The size the window is designed for around its placeholder.
constexpr double kWindowWidth = 440, kWindowHeight = 380;
// Leaves 20 free at the right (20 + 400 of 440) and at the top (60 + 300 of 380). The 60 below
// hold the buttons, which reach up to 16 + 28 = 44.
constexpr double kReferenceX = 20, kReferenceY = 60, kReferenceWidth = 400, kReferenceHeight = 300;

void BuildEditWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWindowWidth, kWindowHeight));
    auto& content = *window->ContentView();
    auto reference = ctx.Make<AppKit::Box>(Foundation::MakeRect(kReferenceX, kReferenceY, kReferenceWidth, kReferenceHeight));
    reference->SetBoxType(AppKit::BoxType::Custom);
    // The box is never seen; its frame alone is used, as the measure and position for the object's
    // view.
    reference->SetHidden(true);
    // The placeholder follows the window, so that the view put in its place keeps clear of the buttons.
    reference->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    content.AddSubview(reference);
    // The name must match the outlet in Describe, or ResizeWindowForView finds no placeholder and
    // returns without adding the view.
    ctx.Connect("referenceView", reference);

    auto help = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 16, 28, 28));
    help->SetTitle("?");
    // Cancel spans 228 to 318 and OK 334 to 424, which leaves gaps of 16 between them and at the
    // window's right edge.
    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWindowWidth - 212, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWindowWidth - 106, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    // Help stays at the left as the window changes width, while Cancel and OK keep their distance
    // from the right edge.
    help->SetAutoresizingMask(AppKit::kViewMaxXMargin | AppKit::kViewMaxYMargin);
    for (const auto& button : {cancel, ok})
        button->SetAutoresizingMask(AppKit::kViewMinXMargin | AppKit::kViewMaxYMargin);
    for (const auto& button : {help, cancel, ok})
        content.AddSubview(button);
    // These action names have to match the ones registered in Describe.
    ctx.SetAction(ok, "sheetClickOK:", ctx.Owner());
    ctx.SetAction(cancel, "sheetClickCancel:", ctx.Owner());
    ctx.SetAction(help, "sheetClickHelp:", ctx.Owner());
    ctx.Connect("window", window);
}

} // namespace

void RegisterQorCanObjectEditLayouts()
{
    static std::once_flag once;
    // Adds the layout on the first call only, so each controller can call this from its
    // constructor.
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QorCanObjectEditController::kLayoutName, BuildEditWindow}}); });
}

void QorCanObjectEditController::Describe(ClassBuilder<QorCanObjectEditController>& c)
{
    c.Property("realsize", &QorCanObjectEditController::Realsize, &QorCanObjectEditController::SetRealsize)
        .Property("isMetric", &QorCanObjectEditController::IsMetric, &QorCanObjectEditController::SetIsMetric)
        .Outlet("referenceView", &QorCanObjectEditController::referenceView)
        .Action("sheetClickOK:", &QorCanObjectEditController::SheetClickOK)
        .Action("sheetClickCancel:", &QorCanObjectEditController::SheetClickCancel)
        .Action("sheetClickHelp:", &QorCanObjectEditController::SheetClickHelp);
}

QorCanObjectEditController::QorCanObjectEditController() : WindowController(kLayoutName)
{
    RegisterQorCanObjectEditLayouts();
    // The setting is read once, here; a later change of it does not reach an existing controller
    // by itself.
    m_isMetric = Foundation::Make<QORConfigureSettingsBase>()->IsMetricAsBool();
}

// Needs no test, because freeing a null box does nothing.
QorCanObjectEditController::~QorCanObjectEditController() { FreeCanObjViewsData(m_canObjViewsData); }

// Searches a fixed table and returns an empty string for a type that is not in it, such as the
// normal and jump stitch; HelpForCanObject then asks for no help.
std::string QorCanObjectEditController::HelpIdentifierForType(ObjectTypes type)
{
    static const std::pair<ObjectTypes, const char*> table[] = {
        {ObjectTypes::RunningStitch, "EditLineRunnning"},
        {ObjectTypes::DoubleStitch, "EditLineDouble"},
        {ObjectTypes::TripleStitch, "EditLineTriple"},
        {ObjectTypes::MotifLine, "EditLineMotif"},
        {ObjectTypes::SatinArea, "EditSatinArea"},
        {ObjectTypes::SatinLine, "EditLineSatin"},
        {ObjectTypes::FillStitch, "EditFillPattern"},
        {ObjectTypes::MotifFill, "EditFillMotif"},
        {ObjectTypes::SpecialityFill0, "EditFillStipple"},
        {ObjectTypes::SpecialityFill1, "EditFillRadial"},
        {ObjectTypes::SpecialityFill2, "EditFillSpiral"},
        {ObjectTypes::SpecialityFill3, "EditFillShape"},
        {ObjectTypes::SpecialityFill4, "EditFillContour"},
        {ObjectTypes::ContinuousSatin, "EditSatinColumn"},
        {ObjectTypes::TaperedMotifs, "EditTaperedMotifs"},
        {ObjectTypes::RichelieuBars, "EditRichelieuBar"},
        {ObjectTypes::CrosshatchFill, "EditFillCrosshatch"},
        {ObjectTypes::FeatheredSatin, "EditFeatheredSatin"},
        {ObjectTypes::DoubleStitchZZR, "EditLineDoubleZigZag"},
        {ObjectTypes::VadadAderFill, "EditFillVadadAder"},
        {ObjectTypes::EchoFill, "EditEchoFill"},
        {ObjectTypes::CurvedCrosshatchFill, "EditFillCurvedCrosshatch"},
    };
    for (const auto& [t, id] : table)
        if (t == type)
            return id;
    return {};
}

// Stores the default in the member when the size is zero or negative, so later reads see the same
// value that the view was given.
int32_t QorCanObjectEditController::GetRealsizeValue()
{
    if (m_realsize <= 0)
        m_realsize = kDefaultRealsize;
    return m_realsize;
}

// The object must not be null; both callers check this first. Returns false when the type has no
// view, in which case a new box is still held and is freed by the next call or the destructor.
bool QorCanObjectEditController::MakeView(const MyObject* object)
{
    // Clears the request of an earlier session, which would otherwise look like the result of this
    // one.
    m_conversion.reset();
    m_singleObj = std::shared_ptr<const MyObject>(object->Clone());
    if (m_canObjViewsData) {
        // The old box has to go first, because MakeFromCanObject overwrites the pointer with a new
        // one.
        FreeCanObjViewsData(m_canObjViewsData);
        m_canObjViewsData = nullptr;
    }
    // shared_from_this needs the controller to be owned by a shared_ptr, so it cannot be used as a
    // plain local object.
    auto self = std::static_pointer_cast<QorCanObjectEditController>(shared_from_this());
    m_canObjVC = MakeFromCanObject(m_singleObj.get(), m_isMetric, GetRealsizeValue(),
                                   std::shared_ptr<CanObjViewsDelegate>(self), m_covFlags, &m_canObjViewsData);
    return m_canObjVC != nullptr;
}

void QorCanObjectEditController::ShowCanObjViewsWithDidEndFunction(DidEndFunction fn, const MyObject* object)
{
    auto parent = WindowForSheet();
    // On this early return no sheet opens and the end function is not called.
    if (!parent || !object || !MakeView(object))
        return;
    // Does nothing while the window is not loaded; WindowDidLoad then makes the same call later.
    SafePerformResizeAfterLoad();
    auto self = std::static_pointer_cast<QorCanObjectEditController>(shared_from_this());
    // The captured pointer keeps the controller alive until the sheet has ended. DidEnd runs
    // before the caller's function, so the view is already out of the window by then.
    parent->BeginSheet(GetWindow(), [self, fn = std::move(fn)](long code) {
        self->DidEnd(code);
        if (fn)
            fn(code);
    });
}

void QorCanObjectEditController::ShowCanObjViewsWithObj(const MyObject* object)
{
    ShowCanObjViewsWithDidEndFunction({}, object);
}

// Blocks until the modal loop stops and returns its code. An object without a view gives the
// cancel code at once, without showing a window.
long QorCanObjectEditController::RunAppModalWithObject(const MyObject* object, const std::string& titleForWindow)
{
    if (!object || !MakeView(object))
        return kQorCanObjectEditCancel;
    m_titleForModalWindow = titleForWindow;
    SafePerformResizeAfterLoad();
    // Tells EndWith to stop the modal loop; it must be set before the loop starts.
    m_inModal = true;
    const long code = AppKit::Application::Shared()->RunModalForWindow(GetWindow());
    m_inModal = false;
    // There is no sheet callback on this path, so the cleanup is called directly.
    DidEnd(code);
    return code;
}

void QorCanObjectEditController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    SafePerformResizeAfterLoad();
}

// Called from the show methods and from WindowDidLoad, because either the window or the view may
// be ready first. It acts once both exist, and a repeated call does not add the view again.
void QorCanObjectEditController::SafePerformResizeAfterLoad()
{
    if (!IsWindowLoaded() || !m_canObjVC)
        return;
    auto window = GetWindow();
    if (!m_titleForModalWindow.empty())
        window->SetTitle(m_titleForModalWindow);
    ResizeWindowForView(m_canObjVC->GetView());
}

void QorCanObjectEditController::ResizeWindowForView(const std::shared_ptr<AppKit::View>& view)
{
    auto window = GetWindow();
    auto reference = referenceView.lock();
    // A view that already has a superview has been placed, so the window is not resized for it a
    // second time.
    if (!window || !view || !reference || view->Superview())
        return;
    // Frames are taken before the resize. A view of 500 by 260 against a placeholder of 400 by 300
    // makes the window 100 wider and 40 lower. The placeholder follows, so the next view is
    // measured against its new size.
    const auto r = reference->Frame(), v = view->Frame(), w = window->Frame();
    // The window grows or shrinks by what the view differs from the placeholder.
    const float dw = float(v.size.width) - float(r.size.width), dh = float(v.size.height) - float(r.size.height);
    window->SetFrame(Foundation::MakeRect(w.origin.x, w.origin.y, w.size.width + dw, w.size.height + dh));
    window->ContentView()->AddSubview(view);
    // Placed at the placeholder's left and top edges, keeping its size.
    const auto r2 = reference->Frame();
    // Origins are at the bottom left, so the top edges are lined up by subtracting heights. With a
    // placeholder at 60 that is still 300 high, a view of 260 starts at 60 + 300 - 260 = 100.
    view->SetFrameOrigin({r2.origin.x, r2.origin.y + r2.size.height - v.size.height});
}

// Returns false, with nothing written, if there is no window or the current responder will not
// give up its role. As in AppKit, moving the first responder makes a field that is being edited
// finish first, so its text reaches the view before the write.
bool QorCanObjectEditController::CommitView()
{
    auto window = GetWindow();
    if (!window || !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return false;
    // Writes into a new clone and then swaps it in, so the object that others may still share is
    // not changed under them.
    std::shared_ptr<MyObject> copy(m_singleObj->Clone());
    ChangeCanObject(copy.get(), m_canObjViewsData, 0);
    m_singleObj = std::move(copy);
    // Comes after the write, because it removes the view's field bindings.
    SetViewIsDoneWith(m_canObjVC);
    return true;
}

void QorCanObjectEditController::SheetClickOK(const std::shared_ptr<Foundation::Object>&)
{
    // If the commit is refused, the window stays open and the user can go on editing.
    if (CommitView())
        EndWith(kQorCanObjectEditOK);
}

void QorCanObjectEditController::SheetClickCancel(const std::shared_ptr<Foundation::Object>&)
{
    // m_singleObj is not touched, so it remains the copy made when the session began.
    SetViewIsDoneWith(m_canObjVC);
    EndWith(kQorCanObjectEditCancel);
}

void QorCanObjectEditController::SheetClickHelp(const std::shared_ptr<Foundation::Object>&)
{
    HelpForCanObject(m_singleObj.get());
}

void QorCanObjectEditController::HelpForCanObject(const MyObject* object)
{
    auto delegate = Delegate();
    if (!delegate || !object)
        return;
    // Uses the effective type, so an area gets the help page of its part.
    const auto id = HelpIdentifierForType(ShapeListObjects::ObjectType(*object, ShapeListObjects::EObjectType::SubType));
    if (!id.empty())
        delegate->QorCOEControllerShowHelpWithIdentifier(*this, id);
}

void QorCanObjectEditController::RequestConversion(ObjectTypes type)
{
    // Ends as OK with the copy as it came in: the view's values are not written, so a
    // caller that applies the result on OK changes nothing.
    SetViewIsDoneWith(m_canObjVC);
    // Has to be set before EndWith, since the end function may run from there and look at the
    // request.
    m_conversion = type;
    EndWith(kQorCanObjectEditOK);
}

void QorCanObjectEditController::ClickConvertToSingleStitch(const std::shared_ptr<Foundation::Object>&)
{
    RequestConversion(ObjectTypes::NormalStitch);
}

void QorCanObjectEditController::ClickConvertToJumpStitch(const std::shared_ptr<Foundation::Object>&)
{
    RequestConversion(ObjectTypes::JumpStitch);
}

void QorCanObjectEditController::ClickConvertToSatinArea(const std::shared_ptr<Foundation::Object>&)
{
    RequestConversion(ObjectTypes::SatinArea);
}

// Opens nothing and does not call the handler unless the object's own type is an applique drawing;
// the TypeId kind is asked for here, not the effective type.
void QorCanObjectEditController::ShowAppliqueDrawingSheetForObject(const MyObject* object,
                                                                   const std::shared_ptr<AppKit::Window>& parent,
                                                                   AppliqueDrawingHandler handler)
{
    if (!object || !parent || ShapeListObjects::ObjectType(*object, ShapeListObjects::EObjectType::TypeId) != ObjectTypes::AppliqueDrawing)
        return;
    // The sheet works on this clone, so the caller's object stays as it was and the result arrives
    // through the handler.
    auto clone = std::dynamic_pointer_cast<ShapeListObjects::SAppliqueDrawing>(std::shared_ptr<MyObject>(object->Clone()));
    if (!clone)
        return;
    QorSoftware::Qh4::AppliqueData record;
    ShapeListObjects::Convert(*clone, record);
    auto sheet = Foundation::Make<AppliqueSelectionWC>(record);
    // The margin is optional: without one the sheet's margin controls are turned off, and the
    // margin is not written back on OK.
    const bool hasMargin = clone->pieceMargin.has_value();
    sheet->SetHasAppliquePieceMarginControls(hasMargin);
    if (hasMargin) {
        // Stored in tenths: 25 is shown as 2.5, and on OK 2.5 * 10 is rounded back to 25.
        sheet->SetAppliquePieceMargin(double(*clone->pieceMargin) / 10.0);
        sheet->SetAppliquePieceMarginPlacementLine(clone->matchPlacementLine);
    }
    // The callback holds the sheet and the clone, which keeps both alive until it has run.
    parent->BeginSheet(sheet->GetWindow(), [sheet, clone, handler = std::move(handler)](long code) {
        if (code == 1) {
            ShapeListObjects::SAppliqueDrawing chosen;
            ShapeListObjects::Convert(sheet->GetAppliqueData(), chosen);
            // Copied before the margin fields are set, so the values from the sheet's controls are
            // the ones that stand.
            clone->CopyProperties(&chosen);
            if (sheet->HasAppliquePieceMarginControls()) {
                clone->matchPlacementLine = sheet->AppliquePieceMarginPlacementLine();
                // Tenths of a millimetre, halves away from zero.
                clone->pieceMargin = int(std::lround(sheet->AppliquePieceMargin() * 10.0));
            }
        }
        // Runs for every end code. For a code other than 1 the clone still has its original
        // values, so the handler must look at the code.
        if (handler)
            handler(code, *clone);
    });
}

// Tries the sheet first, whose callback then runs DidEnd; otherwise it stops the modal loop, and
// RunAppModalWithObject does the cleanup. A window shown in neither way is merely hidden.
void QorCanObjectEditController::EndWith(long code)
{
    auto window = GetWindow();
    if (!window)
        return;
    if (AppKit::EndSheetOf(window, code))
        return;
    if (m_inModal)
        AppKit::Application::Shared()->StopModalWithCode(code);
    else
        window->OrderOut();
}

void QorCanObjectEditController::DidEnd(long)
{
    if (auto window = GetWindow())
        window->OrderOut();
    // The view is taken out so that the next one is not laid over it. Testing IsViewLoaded first
    // avoids asking for a view that was never loaded.
    if (m_canObjVC && m_canObjVC->IsViewLoaded())
        m_canObjVC->GetView()->RemoveFromSuperview();
}
