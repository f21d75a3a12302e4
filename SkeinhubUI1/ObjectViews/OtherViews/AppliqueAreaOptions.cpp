/*
 * Builds and runs the panel for an area's appliqué settings. The layout function creates the
 * controls and binds most of them to the controller's observed properties, so a click on a method
 * reaches SetMethod, which in turn switches the dependent controls and the explanatory text. The
 * margin field is bound later, in ViewDidLoad, since it needs a formatter and limits. The material
 * record sits apart behind a mutex; the fabric sheet replaces it, and BumpAppliqueImage then
 * redraws the preview from it.
 */
#include "SkeinhubUI1/ObjectViews/OtherViews/AppliqueAreaOptions.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

using namespace QorPlatform;
using Foundation::ClassBuilder;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Millimetres with one decimal: the margin is always shown in millimetres.
constexpr int32_t kFormatterType = 1;
constexpr double kWidth = 440, kHeight = 300;

void BuildAreaOptions(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    auto owner = ctx.Owner();
    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, kHeight - 146, 200, 130), AppKit::MatrixMode::Radio);
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    // The loop below indexes the cells from 0 to kLastMethod, so the row count must be at least
    // kLastMethod + 1.
    matrix->RenewRows(5, 1);
    matrix->SetCellSize({200, 26});
    for (int64_t m = 0; m <= AppliqueOptions::kLastMethod; ++m) {
        auto& cell = matrix->Cells()[size_t(m)];
        // The tag is the method number itself, since selectedTag is bound to the method property:
        // choosing the row titled "Method 2" sets method to 2, and "None" sets 0.
        cell->SetTag(m);
        cell->SetTitle(ProgramLocalizedString(m == 0 ? std::string("None") : "Method " + std::to_string(m)));
    }
    matrix->SetIdentifier("methodMatrix");
    view->AddSubview(matrix);
    ctx.Bind(matrix, "selectedTag", owner, "method");
    ctx.Connect("methodMatrix", matrix);

    auto info = ctx.Make<AppKit::TextField>(Foundation::MakeRect(224, kHeight - 146, 200, 130));
    info->SetEditable(false);
    info->SetIdentifier("appliqueMethodInfo");
    view->AddSubview(info);
    // Read-only text: SetMethod changes the property and the binding carries it here.
    ctx.Bind(info, "value", owner, "appliqueMethodInfo");

    view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Piece margin:"), Foundation::MakeRect(16, 113, 120, 20)));
    auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(140, 110, 90, 22));
    auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(234, 110, 15, 22));
    view->AddSubview(tf);
    view->AddSubview(st);
    // The field and stepper are only connected here, not bound; ViewDidLoad finds them through
    // these outlets and ties both to pieceMargin.
    ctx.Connect("pieceMarginTF", tf);
    ctx.Connect("pieceMarginST", st);

    auto match = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 80, 260, 22), AppKit::ButtonType::Switch);
    match->SetTitle(ProgramLocalizedString("Match placement line"));
    view->AddSubview(match);
    ctx.Bind(match, "value", owner, "matchPlacementLine");
    ctx.Bind(match, "enabled", owner, "matchPlacementLineEnabled");

    auto fabric = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, 40, 160, 28));
    fabric->SetTitle(ProgramLocalizedString("Select Fabric..."));
    view->AddSubview(fabric);
    ctx.Bind(fabric, "enabled", owner, "canSelectFabric");
    ctx.SetAction(fabric, "selectFabric:", owner);
    auto preview = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(300, 16, 124, 124));
    preview->SetIdentifier("appliqueImage");
    preview->SetImageScaling(AppKit::ImageScaling::ProportionallyDown);
    view->AddSubview(preview);
    ctx.Connect("appliqueImageView", preview);
    ctx.Connect("view", view);
}

} // namespace

// The constructor calls this for each instance, and call_once lets only the first completed call
// add the layout. If adding it throws, the flag stays unset and the next call tries again.
void RegisterAppliqueAreaOptionsLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{AppliqueAreaOptions::kLayoutName, BuildAreaOptions}}); });
}

void AppliqueAreaOptions::Describe(ClassBuilder<AppliqueAreaOptions>& c)
{
    c.Property("method", &AppliqueAreaOptions::Method, &AppliqueAreaOptions::SetMethod)
        .Property("pieceMargin", &AppliqueAreaOptions::PieceMargin, &AppliqueAreaOptions::SetPieceMargin)
        .Property("matchPlacementLine", &AppliqueAreaOptions::MatchPlacementLine,
                  &AppliqueAreaOptions::SetMatchPlacementLine)
        .Property("matchPlacementLineEnabled", &AppliqueAreaOptions::MatchPlacementLineEnabled,
                  &AppliqueAreaOptions::SetMatchPlacementLineEnabled)
        .Property("canSelectFabric", &AppliqueAreaOptions::CanSelectFabric, &AppliqueAreaOptions::SetCanSelectFabric)
        .Property("appliqueMethodInfo", &AppliqueAreaOptions::AppliqueMethodInfo,
                  &AppliqueAreaOptions::SetAppliqueMethodInfo)
        .Property("disableAppliqueNoneOption", &AppliqueAreaOptions::DisableAppliqueNoneOption,
                  &AppliqueAreaOptions::SetDisableAppliqueNoneOption)
        .Outlet("pieceMarginTF", &AppliqueAreaOptions::pieceMarginTF)
        .Outlet("pieceMarginST", &AppliqueAreaOptions::pieceMarginST)
        .Outlet("methodMatrix", &AppliqueAreaOptions::methodMatrix)
        .Outlet("appliqueImageView", &AppliqueAreaOptions::appliqueImageView)
        .Action("selectFabric:", &AppliqueAreaOptions::SelectFabric);
}

AppliqueAreaOptions::AppliqueAreaOptions()
    : ViewController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterAppliqueAreaOptionsLayouts();
    // Goes through the setter so that the dependent properties agree with the method from the
    // start: for method 1 both the fabric button and the placement line option are enabled.
    SetMethod(1);
    m_margin = 1.0;
}

AppliqueAreaOptions::~AppliqueAreaOptions() = default;

// The number is stored and announced even when it is out of range, but the dependent properties
// then keep their last values and no text is looked up. In range, method 0 disables both fabric
// and placement line, 1 and 2 enable both, and a higher one enables fabric only. The
// matchPlacementLine value itself is left alone, so it can still be on while its box is disabled.
void AppliqueAreaOptions::SetMethod(int32_t method)
{
    Foundation::SetObserved(*this, "method", m_method, method);
    if (method < 0 || method > AppliqueOptions::kLastMethod)
        return;
    SetCanSelectFabric(method != 0);
    SetMatchPlacementLineEnabled(method == 1 || method == 2);
    SetAppliqueMethodInfo(AppliqueOptions::TextForMethod(method));
}

// The returned copy is made before the lock is released, so a caller gets one whole record even if
// another thread is storing a new one.
QorSoftware::Qh4::AppliqueData AppliqueAreaOptions::GetAppliqueData() const
{
    std::lock_guard lock(m_dataLock);
    return m_data;
}

// The preview is not redrawn by this; call BumpAppliqueImage afterwards to show the new record.
void AppliqueAreaOptions::SetAppliqueData(const QorSoftware::Qh4::AppliqueData& data)
{
    std::lock_guard lock(m_dataLock);
    m_data = data;
}

// Before the layout loads there is no matrix and only the flag is kept; ViewDidLoad applies it
// later. Cell 0 is the "None" row. A method that is already 0 stays selected.
void AppliqueAreaOptions::SetDisableAppliqueNoneOption(bool on)
{
    Foundation::SetObserved(*this, "disableAppliqueNoneOption", m_disableNone, on);
    if (auto matrix = methodMatrix.lock(); matrix && !matrix->Cells().empty())
        matrix->Cells()[0]->SetEnabled(!on);
}

// Works on a copy of the record, so the mutex is not held while the picture is made. The image is
// kept even when there is no view to show it.
void AppliqueAreaOptions::BumpAppliqueImage()
{
    auto model = AppliqueSelectionModel::InitWithAppliqueData(GetAppliqueData(), true, std::nullopt);
    m_image = model->PreviewImage();
    if (auto view = appliqueImageView.lock())
        view->SetImage(m_image);
}

void AppliqueAreaOptions::SelectFabric(const std::shared_ptr<Foundation::Object>&)
{
    auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (!window)
        return;
    auto sheet = Foundation::Make<AppliqueSelectionWC>(GetAppliqueData());
    // The margin is edited in this view.
    sheet->SetHasAppliquePieceMarginControls(false);
    std::weak_ptr<AppliqueAreaOptions> weak = std::static_pointer_cast<AppliqueAreaOptions>(shared_from_this());
    // The handler holds the sheet strongly, so its controller outlives this function and its
    // record can still be read at the end. It holds this view only weakly, so an open sheet does
    // not keep the view alive. Any code other than 1 leaves the record and the picture unchanged.
    window->BeginSheet(sheet->GetWindow(), [weak, sheet](long code) {
        auto self = weak.lock();
        if (code != 1 || !self)
            return;
        self->SetAppliqueData(sheet->GetAppliqueData());
        self->BumpAppliqueImage();
    });
}

void AppliqueAreaOptions::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    // Applies a flag that may have been set before the matrix existed.
    SetDisableAppliqueNoneOption(m_disableNone);
    BumpAppliqueImage();
    auto tf = pieceMarginTF.lock();
    // Limits the margin to -10 to 10 mm. The bindings are recorded in m_unbinder, which is how
    // RemoveBindings can undo them later.
    if (tf)
        QorMeasurementEditHelper::SetFormatterByType(kFormatterType, shared_from_this(), tf, pieceMarginST.lock(),
                                                     "pieceMargin", kMinPieceMarginMm, kMaxPieceMarginMm, m_unbinder);
}
