/*
 * Runs a small dialog that edits a margin and a stitch length held in the dialog object itself.
 * The layout makes two rows of field and stepper, and WindowDidLoad binds each row to one of the
 * two properties, in the units chosen at construction. OK first makes the fields give up editing,
 * Cancel does not, and both end in closeWithCode, which releases the bindings and passes the code
 * on. The caller reads the values from the object afterwards.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBCutLineOptions.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantPage.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kWidth = 360, kHeight = 170;

// Makes one labelled row. The last two arguments are outlet names and must match those in
// Describe; the field also takes its name as identifier. No value is bound here, as the layout
// does not know the units.
void Row(AppKit::LayoutContext& ctx, AppKit::View& content, const char* title, double y, const char* field,
         const char* stepper)
{
    content.AddSubview(AppKit::TextField::Label(ProgramLocalizedString(title), Foundation::MakeRect(16, y + 3, 150, 20)));
    auto tf = ctx.Make<AppKit::TextField>(Foundation::MakeRect(170, y, 100, 22));
    auto st = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(274, y, 15, 22));
    tf->SetIdentifier(field);
    content.AddSubview(tf);
    content.AddSubview(st);
    ctx.Connect(field, tf);
    ctx.Connect(stepper, st);
}

void BuildCutLineOptions(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kWidth, kHeight));
    window->SetTitle(ProgramLocalizedString("Cut Line Options"));
    auto& content = *window->ContentView();
    // The two rows sit at y = 120 and y = 86.
    Row(ctx, content, "Cut line margin:", kHeight - 50, "ctrlMarginTF", "ctrlMarginST");
    Row(ctx, content, "Stitch length:", kHeight - 84, "ctrlStitchLengthTF", "ctrlStitchLengthST");
    auto cancel = QorAssistantCommon::BarButton(ctx, "cancelBtn", "Cancel", "onCancelPressed:", kWidth - 212);
    auto ok = QorAssistantCommon::BarButton(ctx, "okBtn", "OK", "onOKPressed:", kWidth - 106);
    // Makes the Return key press OK.
    ok->SetKeyEquivalent("\r");
    content.AddSubview(cancel);
    content.AddSubview(ok);
    auto help = QorAssistantCommon::HelpButton(ctx, 16);
    content.AddSubview(help);
    ctx.Connect("ctrlHelpBtn", help);
    ctx.Connect("window", window);
}

} // namespace

void RegisterQBCutLineOptionsLayout()
{
    // Each dialog object calls this from its constructor; the flag keeps the layout from being
    // added again.
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{QBCutLineOptions::kLayoutName, BuildCutLineOptions}}); });
}

void QBCutLineOptions::Describe(Foundation::ClassBuilder<QBCutLineOptions>& c)
{
    // Both values need a setter here, because the fields write through these property names. The
    // help button is reachable under two outlet names that lead to the same member; the layout
    // uses ctrlHelpBtn.
    c.Property("margin", &QBCutLineOptions::margin, &QBCutLineOptions::setMargin)
        .Property("stitchLength", &QBCutLineOptions::stitchLength, &QBCutLineOptions::setStitchLength)
        .Outlet("ctrlMarginTF", &QBCutLineOptions::ctrlMarginTF)
        .Outlet("ctrlMarginST", &QBCutLineOptions::ctrlMarginST)
        .Outlet("ctrlStitchLengthTF", &QBCutLineOptions::ctrlStitchLengthTF)
        .Outlet("ctrlStitchLengthST", &QBCutLineOptions::ctrlStitchLengthST)
        .Outlet("ctrlHelpBtn", &QBCutLineOptions::ctrlHelpBtn)
        .Outlet("helpBtn", &QBCutLineOptions::ctrlHelpBtn)
        .Action("onOKPressed:", &QBCutLineOptions::onOKPressed)
        .Action("onCancelPressed:", &QBCutLineOptions::onCancelPressed);
}

QBCutLineOptions::QBCutLineOptions() : QBCutLineOptions(12.0, 3.0, true) {}

// The base class receives only the layout's name, so the layout itself is registered here, before
// anyone can ask the finished object for its window. The values are assigned directly, without the
// setters' notifications, as nothing can be observing yet.
QBCutLineOptions::QBCutLineOptions(double margin, double stitchLength, bool isMetric)
    : WindowController(kLayoutName), m_isMetric(isMetric), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterQBCutLineOptionsLayout();
    m_margin = margin;
    m_stitchLength = stitchLength;
}

// The outlets are filled only once the window is loaded, so the bindings cannot be made in the
// constructor. The base class goes first.
void QBCutLineOptions::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // tenths of millimetres, or thousandths of inches
    const int32_t type = m_isMetric ? 1 : 3;
    auto self = shared_from_this();
    // Both rows share one unbinder, so a single UnbindAll releases them together. The key "margin"
    // is the property name from Describe.
    QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlMarginTF.lock(), ctrlMarginST.lock(), "margin",
                                                 kMinMargin, kMaxMargin, m_unbinder, true);
    QorMeasurementEditHelper::SetFormatterByType(type, self, ctrlStitchLengthTF.lock(), ctrlStitchLengthST.lock(),
                                                 "stitchLength", kMinStitchLength, kMaxStitchLength, m_unbinder, true);
    if (auto help = ctrlHelpBtn.lock())
        help->SetHelpIdentifier(kHelpID);
}

// If a field refuses to end its editing, nothing is closed and the dialog stays open with the
// entry. Without a window OK does nothing.
void QBCutLineOptions::onOKPressed(const std::shared_ptr<Foundation::Object>&)
{
    auto window = GetWindow();
    // Handing first-responder status over ends an edit in progress, or is refused by it.
    if (window && window->MakeFirstResponder(std::static_pointer_cast<AppKit::Responder>(shared_from_this())))
        closeWithCode(1);
}

void QBCutLineOptions::onCancelPressed(const std::shared_ptr<Foundation::Object>&) { closeWithCode(0); }

// The shared end of OK (1) and Cancel (0). The bindings go first, so the fields can no longer
// write to the values while the window is closing.
void QBCutLineOptions::closeWithCode(long code)
{
    m_unbinder->UnbindAll();
    if (auto window = GetWindow())
        AppKit::EndSheetOrOrderOut(window, code);
}
