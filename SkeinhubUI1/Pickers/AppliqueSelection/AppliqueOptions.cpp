/*
 * Builds the sheet for choosing an appliqué method and its lengths, and runs its controller. The
 * constructor registers two layouts, with and without the stitch length rows, and Describe
 * publishes the names those layouts refer to. The method, its text and the placement checkbox are
 * tied to the controller by layout bindings, while the length fields are wired in ViewDidLoad
 * through the measurement helper. Both buttons drop those length bindings through m_unbinder and
 * end the sheet with 1 for OK or 0 for Cancel; the chosen values stay on the controller.
 */
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueOptions.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::ClassBuilder;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Millimetres with one decimal; the view always shows millimetres.
constexpr int32_t kFormatterType = 1;
constexpr double kWidth = 440;

// Places a label, field and stepper in one row and connects the two controls under names that must
// match outlets in Describe. Values and limits are not attached here but in ViewDidLoad.
void AddLengthRow(AppKit::View& content, AppKit::LayoutContext& ctx, double y, const char* label, const char* field,
                  const char* stepper)
{
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(16, y + 3, 200, 20)));
    auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(220, y, 100, 22));
    tf->SetIdentifier(field);
    auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(324, y, 15, 22));
    st->SetIdentifier(stepper);
    content.AddSubview(tf);
    content.AddSubview(st);
    ctx.Connect(field, tf);
    ctx.Connect(stepper, st);
}

void BuildOptions(AppKit::LayoutContext& ctx, bool withStitchLengths)
{
    // The extra 60 is exactly the two length rows of 30, so whatever follows them lands at the
    // same height in both layouts: the margin row is at 400 - 252 - 60 = 88 or 340 - 252 = 88.
    const double height = withStitchLengths ? 400 : 340;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, height));
    auto owner = ctx.Owner();

    auto matrix = ctx.Make<AppKit::Matrix>(Foundation::MakeRect(16, height - 120, 400, 104), AppKit::MatrixMode::Radio);
    matrix->SetPrototype(Foundation::Make<AppKit::ButtonCell>("", AppKit::ButtonType::Radio));
    matrix->RenewRows(4, 1);
    matrix->SetCellSize({400, 26});
    for (int64_t m = AppliqueOptions::kFirstMethod; m <= AppliqueOptions::kLastMethod; ++m) {
        // Cells count from 0 and methods from 1, so cell 0 gets tag 1. With the method number as
        // the tag, the selected tag can be bound to the method property without conversion.
        auto& cell = matrix->Cells()[size_t(m - 1)];
        cell->SetTag(m);
        cell->SetTitle(ProgramLocalizedString("Method " + std::to_string(m)));
    }
    matrix->SetIdentifier("methodMatrix");
    view->AddSubview(matrix);
    // A choice made here arrives in SetMethod, which also refreshes the text and the checkbox
    // state bound below.
    ctx.Bind(matrix, "selectedTag", owner, "method");

    auto info = ctx.Make<AppKit::TextField>(Foundation::MakeRect(16, height - 220, 408, 92));
    info->SetEditable(false);
    info->SetIdentifier("appliqueMethodInfo");
    view->AddSubview(info);
    ctx.Bind(info, "value", owner, "appliqueMethodInfo");

    double y = height - 252;
    if (withStitchLengths) {
        AddLengthRow(*view, ctx, y, "Running stitch length:", "runningStitchLengthTF", "runningStitchLengthST");
        y -= 30;
        AddLengthRow(*view, ctx, y, "Double stitch length:", "doubleStitchLengthTF", "doubleStitchLengthST");
        y -= 30;
    }
    AddLengthRow(*view, ctx, y, "Piece margin:", "pieceMarginTF", "pieceMarginST");
    y -= 30;
    auto match = ctx.Make<AppKit::Button>(Foundation::MakeRect(16, y, 300, 22), AppKit::ButtonType::Switch);
    match->SetTitle(ProgramLocalizedString("Match placement line"));
    match->SetIdentifier("matchPlacementLine");
    view->AddSubview(match);
    ctx.Bind(match, "value", owner, "matchPlacementLine");
    ctx.Bind(match, "enabled", owner, "matchPlacementLineEnabled");

    auto cancel = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 212, 16, 90, 28));
    cancel->SetTitle(ProgramLocalizedString("Cancel"));
    auto ok = ctx.Make<AppKit::Button>(Foundation::MakeRect(kWidth - 106, 16, 90, 28));
    ok->SetTitle(ProgramLocalizedString("OK"));
    view->AddSubview(cancel);
    view->AddSubview(ok);
    ctx.SetAction(ok, "onOKClicked:", owner);
    ctx.SetAction(cancel, "onCancelClicked:", owner);
    ctx.Connect("view", view);
}

} // namespace

void RegisterAppliqueOptionsLayouts()
{
    static std::once_flag once;
    // Each controller's constructor calls this function, so the guard keeps the layouts from being
    // added again.
    std::call_once(once, [] {
        AddQorUIFrameworkLayouts(
            {{AppliqueOptions::kLayoutName, [](AppKit::LayoutContext& ctx) { BuildOptions(ctx, true); }},
             {AppliqueOptions::kLayoutNameNoStitchLengths, [](AppKit::LayoutContext& ctx) { BuildOptions(ctx, false); }}});
    });
}

void AppliqueOptions::Describe(ClassBuilder<AppliqueOptions>& c)
{
    // Layout bindings, outlets and actions find their targets by these strings, so renaming one
    // means changing BuildOptions, and for the lengths ViewDidLoad, as well.
    c.Property("method", &AppliqueOptions::Method, &AppliqueOptions::SetMethod)
        .Property("runningStitchLength", &AppliqueOptions::RunningStitchLength, &AppliqueOptions::SetRunningStitchLength)
        .Property("doubleStitchLength", &AppliqueOptions::DoubleStitchLength, &AppliqueOptions::SetDoubleStitchLength)
        .Property("pieceMargin", &AppliqueOptions::PieceMargin, &AppliqueOptions::SetPieceMargin)
        .Property("matchPlacementLine", &AppliqueOptions::MatchPlacementLine, &AppliqueOptions::SetMatchPlacementLine)
        .Property("matchPlacementLineEnabled", &AppliqueOptions::MatchPlacementLineEnabled,
                  &AppliqueOptions::SetMatchPlacementLineEnabled)
        .Property("appliqueMethodInfo", &AppliqueOptions::AppliqueMethodInfo, &AppliqueOptions::SetAppliqueMethodInfo)
        .Outlet("runningStitchLengthTF", &AppliqueOptions::runningStitchLengthTF)
        .Outlet("runningStitchLengthST", &AppliqueOptions::runningStitchLengthST)
        .Outlet("doubleStitchLengthTF", &AppliqueOptions::doubleStitchLengthTF)
        .Outlet("doubleStitchLengthST", &AppliqueOptions::doubleStitchLengthST)
        .Outlet("pieceMarginTF", &AppliqueOptions::pieceMarginTF)
        .Outlet("pieceMarginST", &AppliqueOptions::pieceMarginST)
        .Action("onOKClicked:", &AppliqueOptions::OnOKClicked)
        .Action("onCancelClicked:", &AppliqueOptions::OnCancelClicked);
}

// The margin starts at 1.0 here, which takes precedence over the 0 in the class definition.
// Without the stitch length rows, both lengths keep their initial 2.0 unless the caller sets them.
AppliqueOptions::AppliqueOptions(bool withStitchLengths)
    : ViewController(withStitchLengths ? kLayoutName : kLayoutNameNoStitchLengths),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>()), m_margin(1.0)
{
    RegisterAppliqueOptionsLayouts();
    // Going through the setter also fills in the explanation and enables the checkbox, which
    // assigning m_method alone would not do.
    SetMethod(1);
}

AppliqueOptions::~AppliqueOptions() = default;

std::string AppliqueOptions::TextForMethod(int64_t method)
{
    static const char* const texts[] = {
        "A running stitch outline is stitched first that shows where the appliqu\xC3\xA9 layer should be placed, then "
        "the machine stops automatically. Position the appliqu\xC3\xA9 layer and stitch it down with double stitch, "
        "stop and trim. Then finish the edges with the selected border stitching.",
        "A running stitch outline is stitched first that shows where the appliqu\xC3\xA9 piece should be placed, then "
        "the machine stops automatically. Position the appliqu\xC3\xA9 piece and stitch it down with double stitch. "
        "Then finish the edges with the selected border stitching.",
        "Before starting to stitch, place your appliqu\xC3\xA9 layer in position, stitch it down with double stitch "
        "and stop automatically. Trim the appliqu\xC3\xA9, then finish the edges with the selected border stitching.",
        "A double stitch outline is stitched first, then the machine stops automatically. Cut a hole in the fabric "
        "to the stitched outline. Then finish the edges with the selected border stitching."};
    if (method < kFirstMethod || method > kLastMethod)
        return {};
    // Method 3 reads texts[2]; the range check above keeps the index within the four entries. The
    // English text is itself what gets looked up, so a changed wording needs its translations
    // changed too.
    return ProgramLocalizedString(texts[method - kFirstMethod]);
}

void AppliqueOptions::SetMethod(int64_t method)
{
    // The number is stored before the range check. A value such as 0 is therefore kept, while the
    // text and the checkbox state remain those of the previous method.
    Foundation::SetObserved(*this, "method", m_method, method);
    if (method < kFirstMethod || method > kLastMethod)
        return;
    SetAppliqueMethodInfo(TextForMethod(method));
    // Methods 1 and 2 begin with a running stitch placement outline, while 3 and 4 begin with
    // double stitch. Only the enabled state changes here: matchPlacementLine keeps its value and
    // can still be true under method 3.
    SetMatchPlacementLineEnabled(method <= 2);
}

void AppliqueOptions::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    auto self = shared_from_this();
    // Ties one property to its field and stepper, with limits in millimetres. A pair whose outlets
    // are empty is skipped, which is what happens to both stitch lengths in the layout that leaves
    // them out.
    auto bindPair = [&](const std::weak_ptr<AppKit::TextField>& field, const std::weak_ptr<AppKit::Stepper>& stepper,
                        const char* key, float lo, float hi) {
        auto tf = field.lock();
        auto st = stepper.lock();
        if (tf && st)
            QorMeasurementEditHelper::SetFormatterByType(kFormatterType, self, tf, st, key, lo, hi, m_unbinder);
    };
    bindPair(runningStitchLengthTF, runningStitchLengthST, "runningStitchLength", kMinStitchLengthMm,
             kMaxStitchLengthMm);
    bindPair(doubleStitchLengthTF, doubleStitchLengthST, "doubleStitchLength", kMinStitchLengthMm, kMaxStitchLengthMm);
    bindPair(pieceMarginTF, pieceMarginST, "pieceMargin", kMinPieceMarginMm, kMaxPieceMarginMm);
}

void AppliqueOptions::OnOKClicked(const std::shared_ptr<Foundation::Object>&)
{
    // A typed length counts only once its field has ended editing; a refused one keeps the sheet open.
    auto view = IsViewLoaded() ? GetView() : nullptr;
    auto window = view ? view->GetWindow() : nullptr;
    // Without a window there is no editing to finish, so the method goes straight on to ending the
    // sheet.
    if (window && !window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        return;
    // Must follow the commit above, because a typed length reaches its property through these
    // bindings.
    m_unbinder->UnbindAll();
    EndWith(1);
}

void AppliqueOptions::OnCancelClicked(const std::shared_ptr<Foundation::Object>&)
{
    // Focus is not moved first, so a half-typed length is not made to commit. Nothing is rolled
    // back either: properties already changed keep their new values, and the code 0 is what tells
    // the caller of the cancel.
    m_unbinder->UnbindAll();
    EndWith(0);
}

void AppliqueOptions::EndWith(long code)
{
    // The view is requested only if it is already loaded; otherwise a null window is passed on.
    auto view = IsViewLoaded() ? GetView() : nullptr;
    AppKit::EndSheetOrOrderOut(view ? view->GetWindow() : nullptr, code);
}
