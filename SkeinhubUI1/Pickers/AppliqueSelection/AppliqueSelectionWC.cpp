/*
 * Builds and runs the window in which an appliqué material is chosen. The layout function creates
 * the controls and ties them by name to the controller and, through its "model" property, to the
 * selection model; a rendered preview comes back through PreviewChanged, which also decides
 * whether OK is enabled. Picture and fabric sheets and the swatch buttons write into that same
 * model, so its bindings stay in place. OK puts the choice at the front of the recent swatches and
 * stores them in the user defaults.
 */
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include "Fundamentals/TextConversions.h"
#include "Graphics/Textures/Textures.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Viewers/BackgroundBrowserModel.h"
#include "SkeinhubUI1/Viewers/QorFileViewer.h"

#include <cstdio>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
using QorSoftware::Qh4::AppliqueData;

namespace {

constexpr double kWidth = 600, kHeight = 470;
// Swatches stand 4 points apart, so each takes 44 points of the row and ten take 440.
constexpr double kSwatchSide = 40;
// The fabric angle's field, in whole degrees.
constexpr double kMinAngle = 0, kMaxAngle = 359;

// Takes the untranslated title and localizes it here. The action goes to the layout's owner, the
// controller, and its name has to be one registered in AppliqueSelectionWC::Describe.
std::shared_ptr<AppKit::Button> PushButton(AppKit::LayoutContext& ctx, AppKit::View& in, Foundation::Rect frame,
                                           const std::string& title, const std::string& action)
{
    auto button = ctx.Make<AppKit::Button>(frame);
    button->SetTitle(ProgramLocalizedString(title));
    in.AddSubview(button);
    ctx.SetAction(button, action, ctx.Owner());
    return button;
}

// The origin is at the lower left, so rows near the top are written as kHeight minus an offset:
// the quick colour row sits at 470 - 50 = 420. Outlet, action and key path names are plain strings
// that must match those registered in the two Describe methods.
void BuildSelectionWindow(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    window->SetTitle(ProgramLocalizedString("Appliqu\xC3\xA9 Fabric"));
    auto& content = *window->ContentView();
    auto owner = ctx.Owner();

    // The four kinds.
    auto kinds = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 196, 150, 180), AppKit::MatrixMode::Radio);
    // The prototype has to be set before RenewRows, which makes the cells from it; the cells must
    // exist before the loop below gives them tags and titles.
    kinds->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    kinds->RenewRows(4, 1);
    kinds->SetCellSize({150, 45});
    const char* titles[] = {"Quick Colour", "Fabric", "Picture", "Cut-out"};
    for (int64_t k = 0; k < 4; ++k) {
        // The tags 1 to 4 are the values of AppliqueSelectionModel::Kind, so the selected tag can
        // be bound straight to the model's kind. The order of the titles has to follow that enum.
        kinds->Cells()[size_t(k)]->SetTag(k + 1);
        kinds->Cells()[size_t(k)]->SetTitle(ProgramLocalizedString(titles[k]));
    }
    kinds->SetIdentifier("appliqueKinds");
    content.AddSubview(kinds);
    ctx.Bind(kinds, "selectedTag", owner, "model.selectedAppliqueType");
    ctx.Connect("kindMatrix", kinds);

    // Quick colour: colour and texture.
    const double quickY = kHeight - 50;
    auto well = ctx.Make<AppKit::ColorWell>(Foundation::MakeRect(176, quickY, 44, 26));
    well->SetIdentifier("quickColour");
    content.AddSubview(well);
    ctx.Bind(well, "value", owner, "model.selectedQuickColor");
    ctx.Bind(well, "enabled", owner, "model.appliqueTypeQuick");
    auto texture = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(228, quickY, 150, 26));
    texture->SetIdentifier("quickTexture");
    content.AddSubview(texture);
    // Only the enabled state is bound here. The selection is bound in FillTexturePopUp, once there
    // are items whose tags it can select.
    ctx.Bind(texture, "enabled", owner, "model.appliqueTypeQuick");
    ctx.Connect("ctrlQuickTexture", texture);

    // Fabric: angle and the fabric buttons.
    const double fabricY = kHeight - 95;
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Angle:"), Foundation::MakeRect(176, fabricY + 3, 50, 20)));
    auto angle = ctx.Make<AppKit::TextField>(Foundation::MakeRect(228, fabricY, 50, 22));
    angle->SetIdentifier("fabricAngle");
    auto angleStepper = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(280, fabricY, 15, 22));
    angleStepper->SetMinValue(kMinAngle);
    angleStepper->SetMaxValue(kMaxAngle);
    angleStepper->SetIncrement(1);
    // Stepping up from 359 goes on at 0, and down from 0 at 359.
    angleStepper->SetValueWraps(true);
    // The field and the stepper are bound to the same property, so a change in one shows in the
    // other.
    for (const auto& c : {std::shared_ptr<AppKit::Control>(angle), std::shared_ptr<AppKit::Control>(angleStepper)}) {
        content.AddSubview(c);
        ctx.Bind(c, "value", owner, "model.fabricAngle");
        ctx.Bind(c, "enabled", owner, "model.appliqueTypeFabric");
    }
    auto load = PushButton(ctx, content, Foundation::MakeRect(300, fabricY - 3, 110, 28), "Fabric...", "pressLoadFabric:");
    auto fresh = PushButton(ctx, content, Foundation::MakeRect(412, fabricY - 3, 120, 28), "New Fabric...", "pressNewFabric:");
    for (const auto& b : {load, fresh})
        ctx.Bind(b, "enabled", owner, "model.appliqueTypeFabric");

    // Picture.
    auto picture = PushButton(ctx, content, Foundation::MakeRect(176, kHeight - 143, 120, 28), "Picture...", "pressSelectPicture:");
    ctx.Bind(picture, "enabled", owner, "model.appliqueTypePicture");

    // The preview.
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(400, 150, 184, 184));
    preview->SetIdentifier("preview");
    // A picture larger than the 184-point view is shrunk in proportion; a smaller one is not
    // enlarged.
    preview->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    content.AddSubview(preview);
    ctx.Connect("ctrlPreview", preview);

    // The ten recent choices.
    auto swatches = ctx.Make<AppKit::View>(Foundation::MakeRect(16, 200, 10 * (kSwatchSide + 4), kSwatchSide));
    swatches->SetIdentifier("swatches");
    // Tags run from 1, matching the numbering of Swatch, ShowSwatch and SwatchKey; tag 0 is what a
    // view has when none was set.
    for (int64_t n = 1; n <= AppliqueSelectionWC::kSwatchCount; ++n) {
        auto swatch = ctx.Make<AppKit::Button>(Foundation::MakeRect(double(n - 1) * (kSwatchSide + 4), 0, kSwatchSide, kSwatchSide));
        swatch->SetTag(n);
        swatch->SetTitle("");
        swatch->SetImagePosition(AppKit::ImagePosition::ImageOnly);
        swatch->SetIdentifier(AppliqueSelectionWC::SwatchKey(int(n)));
        // Stays disabled until ShowSwatch finds a swatch for this place.
        swatch->SetEnabled(false);
        swatches->AddSubview(swatch);
        ctx.SetAction(swatch, "swatchPressed:", owner);
    }
    content.AddSubview(swatches);
    ctx.Connect("swatchesView", swatches);

    // The piece margin.
    auto margin = ctx.Make<AppKit::View>(Foundation::MakeRect(16, 110, 370, 76));
    margin->SetIdentifier("pieceMargin");
    margin->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Piece margin:"), Foundation::MakeRect(0, 47, 120, 20)));
    auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(124, 44, 80, 22));
    tf->SetIdentifier("appliquePieceMargin");
    // No range is set here; the limits are passed along with the formatter in WindowDidLoad.
    auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(206, 44, 15, 22));
    margin->AddSubview(tf);
    margin->AddSubview(st);
    ctx.Connect("appliquePieceMargin_tf", tf);
    ctx.Connect("appliquePieceMargin_st", st);
    auto match = ctx.Make<AppKit::Button>(Foundation::MakeRect(0, 10, 300, 22), AppKit::ButtonType::Switch);
    match->SetTitle(ProgramLocalizedString("Match placement line"));
    margin->AddSubview(match);
    ctx.Bind(match, "value", owner, "appliquePieceMarginPlacementLine");
    ctx.Connect("matchPlacementLineControl", match);
    content.AddSubview(margin);
    ctx.Connect("pieceMarginView", margin);

    // Printing the material.
    auto print = PushButton(ctx, content, Foundation::MakeRect(400, 110, 120, 28), "Print Sheet...", "printSheet:");
    auto flip = ctx.Make<AppKit::Button>(Foundation::MakeRect(400, 84, 180, 22), AppKit::ButtonType::Switch);
    flip->SetTitle(ProgramLocalizedString("Mirror"));
    content.AddSubview(flip);
    ctx.Bind(flip, "value", owner, "printSheetFlipPicture");
    // The model's property says when printing is disabled, while the controls are bound by
    // "enabled", so the value is turned round on the way.
    AppKit::BindingOptions negate;
    negate.transformerName = Foundation::kNegateBooleanTransformerName;
    for (const auto& c : {std::static_pointer_cast<AppKit::Control>(print), std::static_pointer_cast<AppKit::Control>(flip)})
        ctx.Bind(c, "enabled", owner, "model.printSheetControlsAreDisabled", negate);

    auto apply = PushButton(ctx, content, Foundation::MakeRect(kWidth - 318, 16, 90, 28), "Apply", "pressApply:");
    // OK and Apply follow properties of the controller: applyEnabled is set when the window loads,
    // okEnabled after each preview. Cancel is not bound and stays available.
    ctx.Bind(apply, "enabled", owner, "applyEnabled");
    PushButton(ctx, content, Foundation::MakeRect(kWidth - 212, 16, 90, 28), "Cancel", "pressCancel:");
    auto ok = PushButton(ctx, content, Foundation::MakeRect(kWidth - 106, 16, 90, 28), "OK", "pressOK:");
    ctx.Bind(ok, "enabled", owner, "okEnabled");
    ctx.Connect("window", window);
}

} // namespace

// Runs in every controller's constructor, and call_once keeps the layout from being added again,
// also when controllers are made on several threads.
void RegisterAppliqueSelectionLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{AppliqueSelectionWC::kLayoutName, BuildSelectionWindow}}); });
}

// These strings are the other half of the layout's outlets, actions and key paths; a name changed
// on one side only no longer connects. "model" has no setter, so bindings reach through it to one
// model for the controller's whole life. The two windowDid actions arrive because WindowDidLoad
// makes the controller the window's delegate.
void AppliqueSelectionWC::Describe(ClassBuilder<AppliqueSelectionWC>& c)
{
    c.Property("model", &AppliqueSelectionWC::Model)
        .Property("okEnabled", &AppliqueSelectionWC::OkEnabled, &AppliqueSelectionWC::SetOkEnabled)
        .Property("applyEnabled", &AppliqueSelectionWC::ApplyEnabled, &AppliqueSelectionWC::SetApplyEnabled)
        .Property("hasAppliquePieceMarginControls", &AppliqueSelectionWC::HasAppliquePieceMarginControls,
                  &AppliqueSelectionWC::SetHasAppliquePieceMarginControls)
        .Property("appliquePieceMargin", &AppliqueSelectionWC::AppliquePieceMargin,
                  &AppliqueSelectionWC::SetAppliquePieceMargin)
        .Property("appliquePieceMarginPlacementLine", &AppliqueSelectionWC::AppliquePieceMarginPlacementLine,
                  &AppliqueSelectionWC::SetAppliquePieceMarginPlacementLine)
        .Property("hasAppliqueMatchPlacementLineControl", &AppliqueSelectionWC::HasAppliqueMatchPlacementLineControl,
                  &AppliqueSelectionWC::SetHasAppliqueMatchPlacementLineControl)
        .Property("appliqueTypeFabricIsDisabled", &AppliqueSelectionWC::AppliqueTypeFabricIsDisabled,
                  &AppliqueSelectionWC::SetAppliqueTypeFabricIsDisabled)
        .Property("appliqueTypePictureIsDisabled", &AppliqueSelectionWC::AppliqueTypePictureIsDisabled,
                  &AppliqueSelectionWC::SetAppliqueTypePictureIsDisabled)
        .Property("printSheetFlipPicture", &AppliqueSelectionWC::PrintSheetFlipPicture,
                  &AppliqueSelectionWC::SetPrintSheetFlipPicture)
        .Outlet("ctrlQuickTexture", &AppliqueSelectionWC::ctrlQuickTexture)
        .Outlet("ctrlPreview", &AppliqueSelectionWC::ctrlPreview)
        .Outlet("appliquePieceMargin_tf", &AppliqueSelectionWC::appliquePieceMargin_tf)
        .Outlet("appliquePieceMargin_st", &AppliqueSelectionWC::appliquePieceMargin_st)
        .Outlet("swatchesView", &AppliqueSelectionWC::swatchesView)
        .Outlet("pieceMarginView", &AppliqueSelectionWC::pieceMarginView)
        .Outlet("matchPlacementLineControl", &AppliqueSelectionWC::matchPlacementLineControl)
        .Outlet("kindMatrix", &AppliqueSelectionWC::kindMatrix)
        .Action("pressOK:", &AppliqueSelectionWC::PressOK)
        .Action("pressCancel:", &AppliqueSelectionWC::PressCancel)
        .Action("pressApply:", &AppliqueSelectionWC::PressApply)
        .Action("swatchPressed:", &AppliqueSelectionWC::SwatchPressed)
        .Action("pressSelectPicture:", &AppliqueSelectionWC::PressSelectPicture)
        .Action("pressLoadFabric:", &AppliqueSelectionWC::PressLoadFabric)
        .Action("pressNewFabric:", &AppliqueSelectionWC::PressNewFabric)
        .Action("printSheet:", &AppliqueSelectionWC::PrintSheet)
        .Action("windowDidBecomeKey:", &AppliqueSelectionWC::WindowDidBecomeKey)
        .Action("windowDidResize:", &AppliqueSelectionWC::WindowDidResize);
}

// Serves both as the user defaults key and as the button's identifier, "ASSwatch1" to
// "ASSwatch10". Changing the text would leave swatches already stored under the old keys unread.
std::string AppliqueSelectionWC::SwatchKey(int n)
{
    char key[32];
    std::snprintf(key, sizeof key, "ASSwatch%d", n);
    return key;
}

AppliqueSelectionWC::AppliqueSelectionWC() : AppliqueSelectionWC(AppliqueSelectionModel::NewAppliqueData()) {}

AppliqueSelectionWC::AppliqueSelectionWC(const AppliqueData& data)
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterAppliqueSelectionLayouts();
    std::optional<AppliqueSelectionModel::SizeF> override;
    // A new record says 1 by 1, which means no real size, so the picture's own size is used. A
    // record of 500 by 400 tenths overrides it. Only the width is looked at here; the model checks
    // both sides itself.
    if (data.renderingSize.width > 1)
        override = data.renderingSize;
    // The first rendering is delayed, which leaves time to set the handler below; an immediate one
    // would finish before anyone was listening.
    m_model = AppliqueSelectionModel::InitWithAppliqueData(data, false, override);
    // The model lives with the controller; the destructor takes the handler back.
    m_model->SetPreviewChangedHandler([this] { PreviewChanged(); });
}

// The model is shared and may outlive the controller, and its handler holds a bare pointer to the
// controller, so it has to be removed here.
AppliqueSelectionWC::~AppliqueSelectionWC()
{
    if (m_model)
        m_model->SetPreviewChangedHandler({});
    for (auto& swatch : m_swatches)
        if (swatch)
            swatch->SetPreviewChangedHandler({});
}

AppliqueData AppliqueSelectionWC::GetAppliqueData() const { return m_model ? m_model->GetAppliqueData() : AppliqueData{}; }

// Counts from 1 as the button tags do. Other numbers give null, as does a place without a swatch.
std::shared_ptr<AppliqueSelectionModel> AppliqueSelectionWC::Swatch(int n) const
{
    return n >= 1 && n <= kSwatchCount ? m_swatches[size_t(n - 1)] : nullptr;
}

// Returns a copy, so the callback runs after the lock is released and may itself set a new one
// without blocking on it.
AppliqueSelectionWC::ApplyCallback AppliqueSelectionWC::GetApplyCallback() const
{
    std::lock_guard lock(m_callbackLock);
    return m_applyCallback;
}

void AppliqueSelectionWC::SetApplyCallback(ApplyCallback callback)
{
    std::lock_guard lock(m_callbackLock);
    m_applyCallback = std::move(callback);
}

// Stores 0 or 1 so that WindowDidLoad can tell a choice already made from the negative "not set
// yet". Before the window is loaded the outlet is empty, and WindowDidLoad applies the value then.
void AppliqueSelectionWC::SetHasAppliquePieceMarginControls(bool on)
{
    Foundation::KeyValueChange change(*this, "hasAppliquePieceMarginControls");
    m_hasMarginControls = on ? 1 : 0;
    if (auto box = pieceMarginView.lock())
        box->SetHidden(!on);
}

// Applies what was set before the window existed, then fills the controls. The outlets are
// connected by now, which the texture menu, the swatches and the preview size depend on.
void AppliqueSelectionWC::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto window = GetWindow();
    window->SetDelegate(shared_from_this());
    // With nothing said beforehand the margin controls are shown.
    if (m_hasMarginControls < 0)
        m_hasMarginControls = 1;
    if (auto box = pieceMarginView.lock())
        box->SetHidden(!HasAppliquePieceMarginControls());
    if (auto match = matchPlacementLineControl.lock())
        match->SetHidden(!m_hasMatchControl);
    if (auto kinds = kindMatrix.lock()) {
        // The cells count from 0 and the kinds from 1, so the fabric cell is at index 1 and the
        // picture cell at index 2.
        kinds->Cells()[size_t(AppliqueSelectionModel::kFabric - 1)]->SetEnabled(!m_fabricDisabled);
        kinds->Cells()[size_t(AppliqueSelectionModel::kPicture - 1)]->SetEnabled(!m_pictureDisabled);
    }
    FillTexturePopUp();
    LoadSwatches();
    if (auto tf = appliquePieceMargin_tf.lock()) {
        // The user's metric setting picks the formatter type, while the limits passed below are
        // the same millimetre constants in both cases. m_unbinder goes along so that PressOK and
        // PressCancel can call UnbindAll on it.
        const int32_t type = Foundation::Make<QORConfigureSettingsBase>()->IsMetricAsBool() ? 1 : 3;
        QorMeasurementEditHelper::SetFormatterByType(type, shared_from_this(), tf, appliquePieceMargin_st.lock(),
                                                     "appliquePieceMargin", kMinPieceMarginMm, kMaxPieceMarginMm, m_unbinder);
    }
    // Gives the model the view to take its size from and schedules a new rendering, so the preview
    // is drawn for 184 points and not for the default 100.
    m_model->SetPreviewImageControl(ctrlPreview.lock());
    // The callback is looked at once here, so it has to be set before the window loads for Apply
    // to start out enabled.
    SetApplyEnabled(GetApplyCallback() != nullptr);
}

// The tag of each item is its texture number, so the selected tag can be bound to the model
// directly. The model's texture is selected before binding, so that the menu and the model agree
// from the start. The hold is weak because the controller owns the window that holds this menu.
void AppliqueSelectionWC::FillTexturePopUp()
{
    auto popUp = ctrlQuickTexture.lock();
    if (!popUp)
        return;
    popUp->RemoveAllItems();
    for (int64_t t = 0; t < AppliqueSelectionModel::kTextureCount; ++t) {
        auto item = popUp->AddItemWithTitle(
            QorSoftware::Utf16ToUtf8(QorSoftware::Graphics::GetTextureName(QorSoftware::Graphics::FabricTypes(t))));
        item->SetTag(t);
    }
    popUp->SelectItemWithTag(m_model->SelectedQuickTexture());
    AppKit::Bind(popUp, "selectedTag", shared_from_this(), "model.selectedQuickTexture", {}, AppKit::ObservedHold::Weak);
}

// Runs after each rendering of the model, empty ones included. A quick colour, fabric or picture
// can be confirmed only with something to show, while a cut-out has no picture and is always
// accepted. An unknown kind leaves OK as it was.
void AppliqueSelectionWC::PreviewChanged()
{
    const auto& preview = m_model->PreviewImage();
    if (auto view = ctrlPreview.lock())
        view->SetImage(preview);
    const bool hasPreview = preview && preview->Size().width > 0 && preview->Size().height > 0;
    switch (m_model->SelectedAppliqueType()) {
    case AppliqueSelectionModel::kQuickColor:
    case AppliqueSelectionModel::kFabric: SetOkEnabled(hasPreview); break;
    case AppliqueSelectionModel::kPicture: SetOkEnabled(hasPreview && m_model->AppliquePicture() != nullptr); break;
    case AppliqueSelectionModel::kCutout: SetOkEnabled(true); break;
    default: break;
    }
}

// ---- swatches ---------------------------------------------------------------

void AppliqueSelectionWC::LoadSwatches()
{
    // Without an application object there are no defaults to read, and the swatches stay empty.
    auto* defaults = AppKit::Application::Shared() ? AppKit::Application::Shared()->Defaults() : nullptr;
    for (int n = 1; n <= kSwatchCount; ++n) {
        auto& swatch = m_swatches[size_t(n - 1)];
        swatch.reset();
        const Value stored = defaults ? defaults->ObjectForKey(SwatchKey(n)) : Value();
        if (const auto* bytes = stored.Bytes()) {
            std::string error;
            // A swatch that cannot be decoded is logged and leaves its place empty; the others
            // still load. The gap closes the next time SaveSwatches rebuilds the list.
            swatch = Foundation::UnarchivedObjectOfClass<AppliqueSelectionModel>(*bytes, &error);
            if (!swatch)
                Foundation::Log("AppliqueSelectionWC - swatch %d dropped: %s\n", n, error.c_str());
        }
        // Comes before the update so that the handler and the button's size are in place when the
        // preview is rendered.
        ShowSwatch(n);
        if (swatch)
            swatch->UpdatePreviewImage();
    }
}

// Fills button n from slot n, and disables the button and clears its image when the slot is empty.
// A swatch not rendered yet has no image; the handler puts it on the button when it is ready.
void AppliqueSelectionWC::ShowSwatch(int n)
{
    auto box = swatchesView.lock();
    auto button = box ? std::dynamic_pointer_cast<AppKit::Button>(box->ViewWithTag(n)) : nullptr;
    const auto& swatch = m_swatches[size_t(n - 1)];
    if (button) {
        button->SetEnabled(swatch != nullptr);
        button->SetImage(swatch ? swatch->PreviewImage() : nullptr);
    }
    if (!swatch)
        return;
    // The swatch's preview takes its button's size.
    if (button)
        swatch->SetPreviewImageControl(button);
    // The swatch owns the handler, so a strong reference to itself in there would keep it alive
    // for good. Both ends are locked on each call, and nothing happens when either is gone.
    std::weak_ptr<AppKit::Button> weakButton = button;
    std::weak_ptr<AppliqueSelectionModel> weakSwatch = swatch;
    swatch->SetPreviewChangedHandler([weakButton, weakSwatch] {
        auto b = weakButton.lock();
        auto s = weakSwatch.lock();
        if (b && s)
            b->SetImage(s->PreviewImage());
    });
}

// Rebuilds the row with the current choice in front and writes all ten places, since inserting one
// swatch can move each of the others.
void AppliqueSelectionWC::SaveSwatches()
{
    AppliqueSelectionModel::Swatches older;
    for (auto& swatch : m_swatches) {
        if (swatch) {
            // The old handler draws into the button of the old place. It has to go before the
            // swatch moves or drops out, and ShowSwatch sets a new one for the new place.
            swatch->SetPreviewChangedHandler({});
            older.push_back(swatch);
        }
        swatch.reset();
    }
    const auto newest = AppliqueSelectionModel::SwatchesAfterChoosing(*m_model, older);
    for (size_t i = 0; i < newest.size() && i < m_swatches.size(); ++i)
        m_swatches[i] = newest[i];
    // The front swatch was just made from the record and has no preview yet; the moved ones bring
    // theirs along.
    if (m_swatches[0])
        m_swatches[0]->UpdatePreviewImage();
    auto* defaults = AppKit::Application::Shared() ? AppKit::Application::Shared()->Defaults() : nullptr;
    for (int n = 1; n <= kSwatchCount; ++n) {
        // Called for empty places too, so that their buttons are disabled.
        ShowSwatch(n);
        if (!defaults)
            continue;
        const auto& swatch = m_swatches[size_t(n - 1)];
        std::string error;
        auto bytes = swatch ? Foundation::KeyedArchiver::ArchivedData(Value(std::shared_ptr<Object>(swatch)), &error)
                            : std::nullopt;
        // A place that is empty or could not be archived has its key removed; otherwise the swatch
        // stored there earlier would come back at the next load.
        if (bytes)
            defaults->SetObject(SwatchKey(n), Value(std::move(*bytes)));
        else
            defaults->RemoveValue(SwatchKey(n));
        if (swatch && !bytes)
            Foundation::Log("AppliqueSelectionWC - swatch %d not kept: %s\n", n, error.c_str());
    }
}

// ---- actions ----------------------------------------------------------------

bool AppliqueSelectionWC::CommitEditing()
{
    auto window = GetWindow();
    // Moving the first responder away ends editing in a text field, which hands its typed value to
    // the binding. A field that will not accept its text refuses, and callers then stop and leave
    // the window open.
    return window && window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this()));
}

// The code tells whoever opened the window how it ended: 1 for OK, 0 for Cancel.
void AppliqueSelectionWC::EndWith(long code)
{
    if (auto window = GetWindow())
        AppKit::EndSheetOrOrderOut(window, code);
}

void AppliqueSelectionWC::PressOK(const std::shared_ptr<Object>&)
{
    // Comes first so that an angle still being typed reaches the model before SaveSwatches reads
    // it.
    if (!CommitEditing())
        return;
    m_unbinder->UnbindAll();
    SaveSwatches();
    EndWith(1);
}

// Neither saves the swatches nor restores the model, which keeps its edits; the code 0 is what
// tells the caller to ignore them. It also commits the open field first, so a refused value keeps
// the window open.
void AppliqueSelectionWC::PressCancel(const std::shared_ptr<Object>&)
{
    if (!CommitEditing())
        return;
    m_unbinder->UnbindAll();
    EndWith(0);
}

// Hands the whole controller to the callback and leaves the window open; the swatches are not
// touched until OK.
void AppliqueSelectionWC::PressApply(const std::shared_ptr<Object>&)
{
    if (auto callback = GetApplyCallback())
        callback(*this);
}

void AppliqueSelectionWC::SwatchPressed(const std::shared_ptr<Object>& sender)
{
    int64_t tag = 0;
    // For a matrix the selected cell's tag counts, so this is tested before the general view case,
    // which would read the tag of the matrix itself.
    if (auto matrix = std::dynamic_pointer_cast<AppKit::Matrix>(sender))
        tag = matrix->SelectedTag();
    else if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
        tag = view->Tag();
    // The tag is limited to 0 to 11 before it is narrowed to int, so a huge one cannot wrap into 1
    // to 10. Both ends of the range give no swatch, and nothing is copied.
    if (auto swatch = Swatch(int(std::clamp<int64_t>(tag, 0, kSwatchCount + 1))))
        m_model->CopyPropertiesFrom(*swatch);
}

// Runs one of the three picture sheets and puts its result into the model if it ends with code 1.
// Only adding a missing fabric starts from the current picture and identifier; the other two start
// empty.
void AppliqueSelectionWC::RunPictureSheet(AppliquePictureSheetKind kind)
{
    auto window = GetWindow();
    const bool adding = kind == AppliquePictureSheetKind::AddFabric;
    auto sheet = MakeAppliquePictureSheet(kind, adding ? m_model->GetAppliqueImage() : nullptr,
                                          adding ? m_model->FabricUUID() : std::string());
    auto sheetWindow = sheet ? sheet->SheetWindow() : nullptr;
    if (!window || !sheetWindow)
        return;
    // The completion handler holds the controller and the sheet strongly, so both still exist when
    // the sheet ends and its result is read.
    auto self = std::static_pointer_cast<AppliqueSelectionWC>(shared_from_this());
    window->BeginSheet(sheetWindow, [self, sheet, kind](long code) {
        if (code != 1)
            return;
        if (kind == AppliquePictureSheetKind::SelectPicture) {
            // A sheet that ends without a picture leaves the one already chosen in place.
            if (auto picture = sheet->GetImage())
                self->m_model->SetAppliquePicture(std::move(picture));
        } else {
            self->m_model->SetFabricUUID(sheet->SelectedUUID());
        }
    });
}

void AppliqueSelectionWC::PressSelectPicture(const std::shared_ptr<Object>&)
{
    RunPictureSheet(AppliquePictureSheetKind::SelectPicture);
}

void AppliqueSelectionWC::PressNewFabric(const std::shared_ptr<Object>&) { RunPictureSheet(AppliquePictureSheetKind::NewFabric); }

void AppliqueSelectionWC::PressLoadFabric(const std::shared_ptr<Object>&)
{
    auto window = GetWindow();
    if (!window)
        return;
    // The browser is given the current fabric's identifier to start with.
    auto browser = Foundation::Make<QorBackgroundBrowserModel>(QorBackgroundBrowserModel::initWithUUID, m_model->FabricUUID(), 0);
    auto viewer = QorFileViewer::initWithModel(browser);
    auto self = std::static_pointer_cast<AppliqueSelectionWC>(shared_from_this());
    window->BeginSheet(viewer->GetWindow(), [self, viewer, browser](long code) {
        // Confirming with nothing selected keeps the current fabric instead of clearing it.
        if (code == 1 && !browser->selectedUUID().empty())
            self->m_model->SetFabricUUID(browser->selectedUUID());
    });
}

void AppliqueSelectionWC::WindowDidBecomeKey(const std::shared_ptr<Object>&) { AskToAddFabricIfMissingOnce(); }

// The preview is drawn for the view's bounds and so has to follow the window. The model's delay
// turns the stream of events during a resize into one rendering.
void AppliqueSelectionWC::WindowDidResize(const std::shared_ptr<Object>&) { m_model->UpdatePreviewImage(); }

void AppliqueSelectionWC::AskToAddFabricIfMissingOnce()
{
    if (m_askedToAddFabric)
        return;
    // Set before anything is shown: closing the alert makes the window key again, which would
    // otherwise bring the question back. It is also set when there is nothing to ask, so switching
    // to fabric later does not raise it.
    m_askedToAddFabric = true;
    // The library is searched only when the kind is fabric.
    if (m_model->SelectedAppliqueType() != AppliqueSelectionModel::kFabric ||
        AppliqueSelectionModel::FabricLibraryHasFabric(m_model->FabricUUID()))
        return;
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->SetMessageText(ProgramLocalizedString(kAddFabricQuestion));
    alert->AddButton(ProgramLocalizedString("Yes"));
    alert->AddButton(ProgramLocalizedString("No"));
    // The first button added is "Yes"; any other answer leaves the fabric as the record gave it.
    if (alert->RunModal() == AppKit::kAlertFirstButtonReturn)
        RunPictureSheet(AppliquePictureSheetKind::AddFabric);
}
