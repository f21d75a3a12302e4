#include "Apps/Embroidery/DialogTypeWindow/ModifyDesignController.h"

#include "Apps/Embroidery/DialogTypeWindow/SheetLayout.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using EmbroideryEditing::IResizableDesignElement;
using EmbroideryEditing::IRotatableDesignElement;

namespace {

constexpr double kSizeSheetWidth = 380, kSizeSheetHeight = 230;
constexpr SheetIntegerLimits kPercentLimits{double(kLeastSizePercent), double(kMostSizePercent)};
constexpr SheetIntegerLimits kAngleLimits{double(kLeastSheetAngle), double(kMostSheetAngle)};

// Percent rows for width and height with the size texts beside them, the lock, the angle
// row and the buttons; the names are the sheet's own.
struct SizeSheetNames {
    const char* widthKey;
    const char* heightKey;
    const char* angleKey;
    const char* widthText;
    const char* heightText;
    const char* widthStepper;
    const char* heightStepper;
    bool lockEnabledBinding;
};

void BuildSizeSheet(AppKit::LayoutContext& ctx, const SizeSheetNames& n)
{
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kSizeSheetWidth, kSizeSheetHeight));
    auto content = window->ContentView();
    double y = kSizeSheetHeight - kSheetInset - kSheetRowHeight;
    const struct {
        const char* label;
        const char* key;
        const char* percentField;
        const char* stepper;
        const char* sizeText;
    } rows[] = {{"Width (%):", n.widthKey, "widthPercentTF", n.widthStepper, n.widthText},
                {"Height (%):", n.heightKey, "heightPercentTF", n.heightStepper, n.heightText}};
    for (const auto& row : rows) {
        auto field = AddSheetField(ctx, *content, y, row.label, row.percentField, kPercentLimits, false);
        ctx.Bind(field, "value", ctx.Owner(), row.key);
        auto stepper = Foundation::Make<AppKit::Stepper>(
            Foundation::MakeRect(kSheetInset + kSheetLabelWidth + kSheetFieldWidth + 10, y, 15, kSheetRowHeight));
        stepper->SetMinValue(kPercentLimits.least);
        stepper->SetMaxValue(kPercentLimits.most);
        stepper->SetIncrement(1);
        content->AddSubview(stepper);
        ctx.Bind(stepper, "value", ctx.Owner(), row.key);
        if (row.stepper)
            ctx.Connect(row.stepper, stepper);
        auto size = AppKit::TextField::Label("", Foundation::MakeRect(kSizeSheetWidth - 110, y + 2, 90, 20));
        size->SetIdentifier(row.sizeText);
        content->AddSubview(size);
        ctx.Connect(row.sizeText, size);
        y -= kSheetRowHeight + kSheetRowGap;
    }
    auto lock = ctx.Make<AppKit::Button>(Foundation::MakeRect(kSheetInset, y, 28, kSheetRowHeight));
    lock->SetButtonType(AppKit::ButtonType::PushOnPushOff);
    lock->SetIdentifier(ProportionalSizeSheet::kLockIdentifier);
    ctx.Bind(lock, "value", ctx.Owner(), "isProportionLocked");
    if (n.lockEnabledBinding)
        ctx.Bind(lock, "enabled", ctx.Owner(), "isProportionEnabled");
    content->AddSubview(lock);
    y -= kSheetRowHeight + kSheetRowGap;
    AddBoundIntegerRow(ctx, *content, y, "Rotation (\u00b0):", "angleTF", "angleST", n.angleKey, kAngleLimits, false);
    AddSheetButtons(ctx, *content, kSizeSheetWidth, {{"Cancel", "clickCancel:"}, {"OK", "clickOK:"}});
    ctx.Connect("window", window);
}

void RegisterSizeSheetLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout(ModifyDesignController::kLayoutName, [](AppKit::LayoutContext& ctx) {
            BuildSizeSheet(ctx, {"designWidth", "designHeight", "designAngle", "designWidthTF", "designHeightTF",
                                 "designWidthST", "designHeightST", true});
        });
        AppKit::RegisterLayout(ModifyEditBlockController::kLayoutName, [](AppKit::LayoutContext& ctx) {
            BuildSizeSheet(ctx, {"editWidth", "editHeight", "editAngle", "editWidthTF", "editHeightTF", nullptr,
                                 nullptr, false});
        });
    });
}

int32_t ClampPercent(double v)
{
    if (!std::isfinite(v))
        return kLeastSizePercent;
    return int32_t(std::clamp(std::round(v), double(kLeastSizePercent), double(kMostSizePercent)));
}

int32_t ClampAngle(int32_t degrees) { return std::clamp(degrees, kLeastSheetAngle, kMostSheetAngle); }

// A factor the engine reports as 0 or not finite counts as 1 for the size at 100 %.
float UsableFactor(float f) { return std::isfinite(f) && f != 0 ? f : 1.0f; }

// The element's rotation in degrees, 0 to 360, 359.x read as 0.
float ShownDegrees(const IRotatableDesignElement& rotatable)
{
    const auto r = rotatable.GetRotate();
    float d = float(std::atan2(r.m1, r.m0)) / 0.017453292f;
    if (!std::isfinite(d))
        return 0;
    if (d < 0)
        d += 360;
    if (d > 359)
        d = 0;
    return d;
}

} // namespace

// ---- the shared size machinery

ProportionalSizeSheet::ProportionalSizeSheet(const char* layout, const char* widthKey, const char* heightKey)
    : WindowController(layout), m_widthKey(widthKey), m_heightKey(heightKey)
{
    RegisterSizeSheetLayouts();
}

template <class C> void ProportionalSizeSheet::DescribeSize(Foundation::ClassBuilder<C>& c)
{
    c.Property("isProportionLocked", &C::isProportionLocked, &C::setIsProportionLocked)
        .Property("proportionLockImage",
                  [](const C& w) { return Foundation::Value(std::make_shared<AppKit::ImageValue>(w.proportionLockImage())); })
        .Property("widthToolTip", &C::widthToolTip)
        .Property("heightToolTip", &C::heightToolTip)
        .DependentKeys("proportionLockImage", {"isProportionLocked"})
        .Action("clickOK:", &C::clickOK)
        .Action("clickCancel:", &C::clickCancel);
}

void ProportionalSizeSheet::setIsProportionLocked(bool on)
{
    Foundation::SetObserved(*this, "isProportionLocked", m_locked, on);
    ShowLockImage();
}

void ProportionalSizeSheet::ShowLockImage()
{
    if (!IsWindowLoaded())
        return;
    if (auto lock = std::dynamic_pointer_cast<AppKit::Button>(GetWindow()->ContentView()->ViewWithIdentifier(kLockIdentifier)))
        lock->SetImage(proportionLockImage());
}

std::shared_ptr<QorPlatform::Graphics::Image> ProportionalSizeSheet::proportionLockImage() const
{
    return QorHelpers::MakePadlockImage(m_locked);
}

void ProportionalSizeSheet::clickCancel(const std::shared_ptr<Foundation::Object>&)
{
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, 0);
}

void ProportionalSizeSheet::ResetSize()
{
    recursionCount = 0;
    widthHeightScale = 1;
    setIsProportionLocked(false);
}

void ProportionalSizeSheet::setWidthHeight(int32_t value, bool isWidth)
{
    std::lock_guard guard(m_lock);
    if (recursionCount > 1)
        return;
    const int32_t v = ClampPercent(double(value));
    Foundation::SetObserved(*this, (isWidth ? m_widthKey : m_heightKey).c_str(), isWidth ? m_width : m_height, v);
    if (m_locked) {
        ++recursionCount;
        if (isWidth)
            Foundation::SetObserved(*this, m_heightKey.c_str(), m_height, ClampPercent(double(v) * widthHeightScale));
        else if (widthHeightScale > kLeastLockedRatio)
            Foundation::SetObserved(*this, m_widthKey.c_str(), m_width, ClampPercent(double(v) / widthHeightScale));
        --recursionCount;
    }
    if (m_width > 0)
        widthHeightScale = float(m_height) / float(m_width);
    setWidthHeightText(designRealWidth * float(m_width) / 100, designRealHeight * float(m_height) / 100);
}

void ProportionalSizeSheet::setWidthHeightText(float width, float height)
{
    using namespace QorSoftware::EmbroideryEditing;
    const MmFormatterType type = QorMakeHiFormatter(isMetric);
    const auto noLimits = MmFormatterType(type | MmFormatterNoMinimum | MmFormatterNoMaximum);
    if (auto text = WidthText())
        text->SetStringValue(QorMeasurementGetValueString(width, type, false));
    if (auto text = HeightText())
        text->SetStringValue(QorMeasurementGetValueString(height, type, false));
    Foundation::SetObserved(*this, "widthToolTip", m_widthToolTip, QorMeasurementGetTooltipString(width, noLimits, 0, 0));
    Foundation::SetObserved(*this, "heightToolTip", m_heightToolTip,
                            QorMeasurementGetTooltipString(height, noLimits, 0, 0));
    if (auto text = WidthText())
        text->SetToolTip(m_widthToolTip);
    if (auto text = HeightText())
        text->SetToolTip(m_heightToolTip);
}

// ---- the design size sheet

void ModifyDesignController::Describe(Foundation::ClassBuilder<ModifyDesignController>& c)
{
    using C = ModifyDesignController;
    DescribeSize(c);
    c.Property("designWidth", &C::designWidth, &C::setDesignWidth)
        .Property("designHeight", &C::designHeight, &C::setDesignHeight)
        .Property("designAngle", &C::designAngle, &C::setDesignAngle)
        .Property("isProportionEnabled", &C::isProportionEnabled, &C::setIsProportionEnabled)
        .Outlet("title", &C::title)
        .Outlet("designWidthTF", &C::designWidthTF)
        .Outlet("designHeightTF", &C::designHeightTF)
        .Outlet("designWidthST", &C::designWidthST)
        .Outlet("designHeightST", &C::designHeightST);
}

ModifyDesignController::ModifyDesignController() : ProportionalSizeSheet(kLayoutName, "designWidth", "designHeight") {}

void ModifyDesignController::setDesignAngle(int32_t degrees)
{
    Foundation::SetObserved(*this, "designAngle", m_angle, ClampAngle(degrees));
}

void ModifyDesignController::setIsProportionEnabled(bool on)
{
    Foundation::SetObserved(*this, "isProportionEnabled", m_lockEnabled, on);
}

void ModifyDesignController::WindowDidLoad()
{
    ProportionalSizeSheet::WindowDidLoad();
    ShowLockImage();
    setSelectedDesign();
}

void ModifyDesignController::setSelectedDesign()
{
    setDesignAngle(0);
    ResetSize();
    setIsProportionEnabled(true);
    auto doc = embDocument();
    auto selection = doc ? doc->getCurrentSelection() : nullptr;
    auto resizable = std::dynamic_pointer_cast<IResizableDesignElement>(selection);
    auto rotatable = std::dynamic_pointer_cast<IRotatableDesignElement>(selection);
    if (!resizable || !rotatable)
        return;
    const auto r = selection->GetDisplayRectangle();
    const auto scale = resizable->GetScale();
    m_startScaleX = scale.m0;
    m_startScaleY = scale.m3;
    if (resizable->IsProportionalOnly()) {
        setIsProportionLocked(true);
        setIsProportionEnabled(false);
    }
    designRealWidth = float(double(r.right) - double(r.left)) / (UsableFactor(m_startScaleX) * 10);
    designRealHeight = float(double(r.bottom) - double(r.top)) / (10 * UsableFactor(m_startScaleY));
    const double w = std::isfinite(m_startScaleX) ? std::round(double(m_startScaleX) * 100) : 100;
    const double h = std::isfinite(m_startScaleY) ? std::round(double(m_startScaleY) * 100) : 100;
    // The element's own factors are shown as they are, the lock not moving either side.
    const bool locked = isProportionLocked();
    m_locked = false;
    setDesignWidth(int32_t(std::clamp(w, -1e6, 1e6)));
    setDesignHeight(int32_t(std::clamp(h, -1e6, 1e6)));
    m_locked = locked;
    const float d = ShownDegrees(*rotatable);
    if (designWidth() > 0)
        widthHeightScale = float(designHeight()) / float(designWidth());
    setDesignAngle(int32_t(std::lround(d)));
    setWidthHeightText(designRealWidth * float(designWidth()) / 100, designRealHeight * float(designHeight()) / 100);
    m_startWidth = designWidth();
    m_startHeight = designHeight();
    m_startAngle = designAngle();
}

void ModifyDesignController::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    auto doc = embDocument();
    auto selection = doc ? doc->getCurrentSelection() : nullptr;
    auto resizable = std::dynamic_pointer_cast<IResizableDesignElement>(selection);
    auto rotatable = std::dynamic_pointer_cast<IRotatableDesignElement>(selection);
    if (!resizable || !rotatable)
        return;
    // Only what the user changed is applied: an untouched side keeps its exact factor, an
    // untouched angle its exact rotation.
    const bool widthChanged = designWidth() != m_startWidth, heightChanged = designHeight() != m_startHeight;
    const bool scaleChanged = widthChanged || heightChanged;
    const double nx = widthChanged ? double(designWidth()) / 100 : double(m_startScaleX);
    const double ny = heightChanged ? double(designHeight()) / 100 : double(m_startScaleY);
    if (scaleChanged)
        resizable->SetScale(float(nx), float(ny));
    const bool angleChanged = designAngle() != m_startAngle;
    if (angleChanged)
        rotatable->SetRotateAngle(float(double(designAngle()) * kSheetRadiansPerDegree), nullptr);
    if (scaleChanged || angleChanged) {
        auto outside = [](double n) { return std::fabs(n - 1) > 0.001 * std::max(1.0, std::fabs(n)); };
        if (scaleChanged && (outside(nx) || outside(ny)))
            if (auto list = doc->getCommonDocument()->GetDesignList())
                list->FixMonogramDesignsAsStitches(selection);
        doc->getCommonDocument()->AddUndo(L"Modify Design", false);
    }
    AppKit::EndSheetOf(GetWindow(), 1);
}


// ---- the stitch block sheet

void ModifyEditBlockController::Describe(Foundation::ClassBuilder<ModifyEditBlockController>& c)
{
    using C = ModifyEditBlockController;
    DescribeSize(c);
    c.Property("editWidth", &C::editWidth, &C::setEditWidth)
        .Property("editHeight", &C::editHeight, &C::setEditHeight)
        .Property("editAngle", &C::editAngle, &C::setEditAngle)
        .Outlet("editWidthTF", &C::editWidthTF)
        .Outlet("editHeightTF", &C::editHeightTF);
}

ModifyEditBlockController::ModifyEditBlockController() : ProportionalSizeSheet(kLayoutName, "editWidth", "editHeight")
{
}

void ModifyEditBlockController::setEditAngle(int32_t degrees)
{
    Foundation::SetObserved(*this, "editAngle", m_angle, ClampAngle(degrees));
}

void ModifyEditBlockController::WindowDidLoad()
{
    ProportionalSizeSheet::WindowDidLoad();
    ShowLockImage();
    setSelectedDesign();
}

void ModifyEditBlockController::setSelectedDesign()
{
    setEditAngle(0);
    ResetSize();
    setIsProportionLocked(true);
    // A block without width or height shows 0 mm on that side.
    designRealWidth = std::isfinite(blockWidth) ? blockWidth / 10 : 0;
    designRealHeight = std::isfinite(blockHeight) ? blockHeight / 10 : 0;
    setEditWidth(100);
    setEditHeight(100);
    setEditAngle(0);
    setWidthHeightText(designRealWidth * float(editWidth()) / 100, designRealHeight * float(editHeight()) / 100);
}

void ModifyEditBlockController::clickOK(const std::shared_ptr<Foundation::Object>&)
{
    if (!CommitSheetEditing(*this))
        return;
    blockWidth = float(editWidth()) / 100;
    blockHeight = float(editHeight()) / 100;
    blockAngle = editAngle();
    AppKit::EndSheetOf(GetWindow(), 1);
}


} // namespace QorSoftware::Studio
