#include "Apps/Embroidery/DialogTypeWindow/OptionSheets.h"

#include "Apps/Embroidery/ControlPanels/FramePanelController.h"
#include "Apps/Embroidery/ControlPanels/LetterPanelController.h"
#include "Apps/Embroidery/DialogTypeWindow/SheetLayout.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

constexpr double kSheetWidth = 320, kSheetHeight = 150;

// A label, a length field with its stepper at the row, and Cancel and OK along the bottom.
std::shared_ptr<AppKit::View> MakeOptionSheet(AppKit::LayoutContext& ctx, const char* label, const char* field,
                                              const char* stepper, const char* ok, const char* cancel)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kSheetWidth, kSheetHeight));
    auto content = window->ContentView();
    content->AddSubview(AppKit::TextField::Label(label, Foundation::MakeRect(20, 96, 130, 20)));
    auto text = ctx.Make<AppKit::TextField>(Foundation::MakeRect(156, 94, 90, 22));
    text->SetIdentifier(field);
    content->AddSubview(text);
    ctx.Connect(field, text);
    auto step = ctx.Make<AppKit::Stepper>(Foundation::MakeRect(250, 94, 15, 22));
    step->SetIdentifier(stepper);
    content->AddSubview(step);
    ctx.Connect(stepper, step);
    AddSheetButtons(ctx, *content, kSheetWidth, {{"Cancel", cancel}, {"OK", ok}});
    ctx.Connect("window", window);
    return content;
}

void BuildLetterOptions(AppKit::LayoutContext& ctx)
{
    auto content = MakeOptionSheet(ctx, "Line spacing:", "lineSpacingTF", "lineSpacingST", "letterOptionsOk:",
                                   "letterOptionsCancel:");
    auto segments = ctx.Make<AppKit::SegmentedControl>(Foundation::MakeRect(20, 60, 180, 24));
    segments->SetIdentifier("alignment");
    segments->SetSegmentCount(3);
    const char* titles[] = {"Left", "Centre", "Right"};
    for (std::size_t i = 0; i < 3; ++i)
        segments->SetLabel(i, titles[i]);
    content->AddSubview(segments);
    ctx.Connect("alignment", segments);
}

void BuildFrameProperties(AppKit::LayoutContext& ctx)
{
    MakeOptionSheet(ctx, "Frame size:", "sizeTF", "sizeST", "FramePropertiesOk:", "FramePropertiesCancel:");
}

void RegisterOptionSheetLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(LetterOptionsController::kLayoutName, BuildLetterOptions);
        AppKit::RegisterLayout(FramePropertiesController::kLayoutName, BuildFrameProperties);
    });
}

void EndOptionSheet(AppKit::WindowController& controller, QorMeasurementEditUnbinder& unbinder, long code)
{
    unbinder.UnbindAll();
    AppKit::EndSheetOf(controller.IsWindowLoaded() ? controller.GetWindow() : nullptr, code);
}

} // namespace

// ---- lettering options

void LetterOptionsController::Describe(Foundation::ClassBuilder<LetterOptionsController>& c)
{
    using W = LetterOptionsController;
    c.Property("lineSpacing", [](const W& w) { return double(w.lineSpacing()); },
               [](W& w, double v) { w.setLineSpacing(float(v)); })
        .Outlet("lineSpacingTF", &W::lineSpacingTF)
        .Outlet("lineSpacingST", &W::lineSpacingST)
        .Outlet("alignment", &W::alignment)
        .Action("letterOptionsOk:", &W::letterOptionsOk)
        .Action("letterOptionsCancel:", &W::letterOptionsCancel);
}

LetterOptionsController::LetterOptionsController()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterOptionSheetLayouts();
}

LetterOptionsController::~LetterOptionsController() { m_unbinder->UnbindAll(); }

void LetterOptionsController::setLineSpacing(float spacing)
{
    // A spacing no field can show (NaN, 1e30) is held within the sheet's bounds.
    const float usable = std::isfinite(spacing) ? std::clamp(spacing, kMinLineSpacing, kMaxLineSpacing) : kMinLineSpacing;
    Foundation::SetObserved(*this, "lineSpacing", m_lineSpacing, usable);
}

void LetterOptionsController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto panel = letterPanel();
    const lparams* options = panel ? panel->getLetterOptions() : nullptr;
    if (!options)
        return;
    if (auto segments = alignment.lock())
        segments->SetSelectedSegment(options->alignment >= 0 && std::size_t(options->alignment) < segments->SegmentCount()
                                         ? long(options->alignment)
                                         : 0);
    setLineSpacing(options->lineSpacing);
    m_fieldType = options->isMetric ? kMillimetreType : kInchType;
    if (auto field = lineSpacingTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(m_fieldType, shared_from_this(), field, lineSpacingST.lock(),
                                                     "lineSpacing", kMinLineSpacing, kMaxLineSpacing, m_unbinder, true);
}

void LetterOptionsController::letterOptionsOk(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    if (auto panel = letterPanel()) {
        lparams* options = panel->getLetterOptions();
        options->lineSpacing = m_lineSpacing;
        if (auto segments = alignment.lock())
            options->alignment = int(std::max(0L, segments->SelectedSegment()));
    }
    EndOptionSheet(*this, *m_unbinder, 1);
}

void LetterOptionsController::letterOptionsCancel(const std::shared_ptr<Foundation::Object>&)
{
    EndOptionSheet(*this, *m_unbinder, 0);
}

// ---- frame size

void FramePropertiesController::Describe(Foundation::ClassBuilder<FramePropertiesController>& c)
{
    using W = FramePropertiesController;
    c.Property("frameSize", [](const W& w) { return double(w.frameSize()); }, &W::setFrameSize)
        .Outlet("sizeTF", &W::sizeTF)
        .Outlet("sizeST", &W::sizeST)
        .Action("FramePropertiesOk:", &W::FramePropertiesOk)
        .Action("FramePropertiesCancel:", &W::FramePropertiesCancel);
}

FramePropertiesController::FramePropertiesController()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterOptionSheetLayouts();
}

FramePropertiesController::~FramePropertiesController() { m_unbinder->UnbindAll(); }

void FramePropertiesController::setFrameSize(double millimetres)
{
    const double whole = std::isfinite(millimetres) ? std::round(millimetres) : double(kMinFrameSize);
    Foundation::SetObserved(*this, "frameSize", m_frameSize, int(std::clamp(whole, double(kMinFrameSize), double(kMaxFrameSize))));
}

void FramePropertiesController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    auto panel = framePanel();
    const fparams* frame = panel ? panel->getFrameProperties() : nullptr;
    if (!frame)
        return;
    frameHeight = frame->height;
    frameWidth = frame->width;
    setFrameSize(frame->lettersSize);
    m_fieldType = frame->isMetric ? kMillimetreType : kInchType;
    if (auto field = sizeTF.lock())
        QorMeasurementEditHelper::SetFormatterByType(m_fieldType, shared_from_this(), field, sizeST.lock(), "frameSize",
                                                     float(kMinFrameSize), float(kMaxFrameSize), m_unbinder, true);
}

void FramePropertiesController::FramePropertiesOk(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    if (auto panel = framePanel()) {
        fparams* frame = panel->getFrameProperties();
        frame->lettersSize = m_frameSize;
        frame->height = int(std::clamp<int64_t>(frameHeight, INT32_MIN, INT32_MAX));
        frame->width = int(std::clamp<int64_t>(frameWidth, INT32_MIN, INT32_MAX));
    }
    EndOptionSheet(*this, *m_unbinder, 1);
}

void FramePropertiesController::FramePropertiesCancel(const std::shared_ptr<Foundation::Object>&)
{
    EndOptionSheet(*this, *m_unbinder, 0);
}

} // namespace QorSoftware::Studio
