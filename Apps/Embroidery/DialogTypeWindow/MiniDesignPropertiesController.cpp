#include "Apps/Embroidery/DialogTypeWindow/MiniDesignPropertiesController.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/DialogTypeWindow/SheetLayout.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

constexpr double kMiniWidth = 400, kMiniHeight = 230;

void BuildMiniDesignProperties(AppKit::LayoutContext& ctx)
{
    using C = MiniDesignPropertiesController;
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kMiniWidth, kMiniHeight));
    auto content = window->ContentView();
    auto heading = AppKit::TextField::Label("", Foundation::MakeRect(kSheetInset, kMiniHeight - 36, 300, 20));
    content->AddSubview(heading);
    ctx.Connect("title", heading);
    double y = kMiniHeight - 2 * kSheetInset - 2 * kSheetRowHeight;
    AddSheetField(ctx, *content, y, "Size:", "sizeText");
    AddSheetStepper(ctx, *content, y, "sizeStepper");
    const struct {
        const char* label;
        const char* field;
        const char* stepper;
        const char* key;
        SheetIntegerLimits limits;
    } rows[] = {
        {"Width (%):", "widthTF", "widthST", "width", {double(C::kLeastPercent), double(C::kMostPercent)}},
        {"Height (%):", "heightTF", "heightST", "height", {double(C::kLeastPercent), double(C::kMostPercent)}},
        {"Rotation (\u00b0):", "rotationTF", "rotationST", "rotationAngle", {0, double(C::kMostRotation)}},
    };
    for (const auto& row : rows) {
        y -= kSheetRowHeight + kSheetRowGap;
        AddBoundIntegerRow(ctx, *content, y, row.label, row.field, row.stepper, row.key, row.limits, false);
    }
    AddSheetButtons(ctx, *content, kMiniWidth,
                    {{"Help", "MiniDesignPropertiesHelp:"}, {"Cancel", "MiniDesignPropertiesCancel:"}, {"OK", "MiniDesignPropertiesOk:"}});
    ctx.Connect("window", window);
}

int32_t ClampWhole(int32_t v, int32_t least, int32_t most) { return std::clamp(v, least, most); }

} // namespace

void MiniDesignPropertiesController::Describe(Foundation::ClassBuilder<MiniDesignPropertiesController>& c)
{
    using C = MiniDesignPropertiesController;
    c.Property("size", &C::size, &C::setSize)
        .Property("width", &C::width, &C::setWidth)
        .Property("height", &C::height, &C::setHeight)
        .Property("rotationAngle", &C::rotationAngle, &C::setRotationAngle)
        .Outlet("title", &C::title)
        .Outlet("sizeText", &C::sizeText)
        .Outlet("sizeStepper", &C::sizeStepper)
        .Action("MiniDesignPropertiesOk:", &C::MiniDesignPropertiesOk)
        .Action("MiniDesignPropertiesCancel:", &C::MiniDesignPropertiesCancel)
        .Action("MiniDesignPropertiesHelp:", &C::MiniDesignPropertiesHelp);
}

MiniDesignPropertiesController::MiniDesignPropertiesController()
    : WindowController(kLayoutName), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    static std::once_flag once;
    std::call_once(once, [] { AppKit::RegisterLayout(kLayoutName, BuildMiniDesignProperties); });
}

MiniDesignPropertiesController::~MiniDesignPropertiesController() { m_unbinder->UnbindAll(); }

EmbroideryEditing::LetteringProperties MiniDesignPropertiesController::options() const
{
    std::lock_guard guard(m_optionsLock);
    return m_options;
}

void MiniDesignPropertiesController::setOptions(const EmbroideryEditing::LetteringProperties& options)
{
    std::lock_guard guard(m_optionsLock);
    m_options = options;
}

void MiniDesignPropertiesController::setSize(int32_t millimetres) { Foundation::SetObserved(*this, "size", m_size, millimetres); }
void MiniDesignPropertiesController::setWidth(int32_t percent)
{
    Foundation::SetObserved(*this, "width", m_width, percent);
}
void MiniDesignPropertiesController::setHeight(int32_t percent)
{
    Foundation::SetObserved(*this, "height", m_height, percent);
}
void MiniDesignPropertiesController::setRotationAngle(int32_t degrees)
{
    Foundation::SetObserved(*this, "rotationAngle", m_rotation, degrees);
}

void MiniDesignPropertiesController::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    const auto o = options();
    const float shown = m_lengths.Show("size", o.letterSize);
    setSize(int32_t(std::trunc(float(o.letterSize) / 10)));
    m_lengths.Reshown("size", shown, float(m_size));
    // Values no field can show are brought into the fields' ranges; OK writes back only
    // what the user then changed.
    setHeight(ClampWhole(o.height, kLeastPercent, kMostPercent));
    setWidth(ClampWhole(o.width, kLeastPercent, kMostPercent));
    setRotationAngle(ClampWhole(o.rotation, 0, kMostRotation));
    m_loadedHeight = m_height;
    m_loadedWidth = m_width;
    m_loadedRotation = m_rotation;
    if (auto heading = title.lock())
        heading->SetStringValue(style == 0 ? "Super Design Properties" : "Frame Properties");
    const bool metric = SharedData::Shared().configureSettings().isMetricAsBool();
    if (auto field = sizeText.lock())
        QorMeasurementEditHelper::SetFormatterByType(metric ? 0 : 2, shared_from_this(), field, sizeStepper.lock(), "size",
                                                     kLeastSize, style == 1 ? kMostFrameSize : kMostSuperDesignSize,
                                                     m_unbinder);
}

void MiniDesignPropertiesController::MiniDesignPropertiesOk(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    auto o = options();
    o.letterSize = m_lengths.Store<int32_t>("size", m_size);
    if (m_height != m_loadedHeight)
        o.height = m_height;
    if (m_width != m_loadedWidth)
        o.width = m_width;
    if (m_rotation != m_loadedRotation)
        o.rotation = m_rotation;
    setOptions(o);
    // The field's and the stepper's bindings both hold the sheet.
    m_unbinder->UnbindAll();
    AppKit::EndSheetOf(GetWindow(), 1);
}

void MiniDesignPropertiesController::MiniDesignPropertiesCancel(const std::shared_ptr<Foundation::Object>&)
{
    // The field's and the stepper's bindings both hold the sheet.
    m_unbinder->UnbindAll();
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, 0);
}

const char* MiniDesignPropertiesController::HelpIdentifier() const
{
    return style == 0 ? "SuperDesignProperties" : style == 1 ? "FrameProperties" : nullptr;
}

void MiniDesignPropertiesController::MiniDesignPropertiesHelp(const std::shared_ptr<Foundation::Object>&)
{
    const char* page = HelpIdentifier();
    auto app = AppKit::Application::Shared();
    auto delegate = app ? std::dynamic_pointer_cast<AppDelegate>(app->Delegate()) : nullptr;
    if (page && delegate)
        delegate->actnShowHelpWithIdentifier(page);
}

} // namespace QorSoftware::Studio
