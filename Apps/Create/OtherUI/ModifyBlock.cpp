/*
 * Lays out two sheets in code and runs their controllers: one scales a block in percent and shows
 * the resulting size, the other takes one new design dimension. The layout functions bind controls
 * to property keys, and each Describe publishes those keys, outlets and actions under the same
 * strings, so both sides must be renamed together. An edited scale reaches its setter, which
 * adjusts the other scale while the lock is on and then announces the size texts, computed on
 * demand. OK commits a pending edit before it ends the sheet with 1; Cancel ends it with 0 and
 * commits nothing.
 */
#include "Apps/Create/OtherUI/ModifyBlock.h"

#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/OtherUI/SettingsPanelBase.h"
#include "Apps/Create/SharedData.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <algorithm>
#include <cmath>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace BlockSheetLayout {

using AppKit::LayoutContext;
using Foundation::MakeRect;

// Binds with default options; the angle field needs a transformer and is therefore put together by
// hand in BuildModifyBlock.
std::shared_ptr<AppKit::TextField> Field(LayoutContext& ctx, AppKit::View& view, Foundation::Rect frame,
                                         const char* identifier, const char* key)
{
    auto field = ctx.Make<AppKit::TextField>(frame);
    field->SetIdentifier(identifier);
    view.AddSubview(field);
    ctx.Bind(field, "value", ctx.Owner(), key);
    return field;
}

void BuildModifyBlock(LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, 340, 200));
    auto owner = ctx.Owner();
    const char* labels[] = {"Width:", "Height:", "Angle:"};
    // Rows go down in steps of 34, so the labels sit at y 160, 126 and 92. The fields beside them
    // repeat that step as plain numbers (157, 123, 89), so a new step must be carried over to
    // them.
    for (int i = 0; i < 3; ++i)
        view->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(labels[i]), MakeRect(16, 160 - 34 * i, 70, 20)));
    Field(ctx, *view, MakeRect(90, 157, 60, 22), "scaleX", "scaleX");
    Field(ctx, *view, MakeRect(90, 123, 60, 22), "scaleY", "scaleY");
    auto angle = ctx.Make<AppKit::TextField>(MakeRect(90, 89, 60, 22));
    angle->SetIdentifier("angleDegrees");
    view->AddSubview(angle);
    AppKit::BindingOptions angleOptions;
    // The binding names its transformer by class; the ModifyBlock constructor has already made one
    // through initialize.
    angleOptions.transformerName = QorFillAngleTransformer::StaticClass().Name();
    ctx.Bind(angle, "value", owner, "angleDegrees", angleOptions);
    // Pass 0 makes the width text at y 160, pass 1 the height text at y 126, each beside its
    // percent field. Their keys have no setter, so they depend on AnnounceSizeTexts for news of a
    // change.
    for (int i = 0; i < 2; ++i) {
        auto size = AppKit::TextField::Label("", MakeRect(160, 160 - 34 * i, 100, 20));
        size->SetIdentifier(i == 0 ? "widthString" : "heightString");
        view->AddSubview(size);
        ctx.Bind(size, "value", owner, i == 0 ? "widthString" : "heightString");
        ctx.Bind(size, "toolTip", owner, i == 0 ? "widthTooltipString" : "heightTooltipString");
    }
    auto lock = ctx.Make<AppKit::Button>(MakeRect(270, 130, 40, 40), AppKit::ButtonType::PushOnPushOff);
    lock->SetIdentifier("proportionLock");
    lock->SetTitle("");
    view->AddSubview(lock);
    // The button needs both links: the binding ties its state to proportionLocked, and the action
    // makes the controller measure the ratio again and change the picture.
    ctx.Bind(lock, "value", owner, "proportionLocked");
    ctx.Connect("lockButton", lock);
    ctx.SetAction(lock, "proportionClicked:", owner);
    DezudizovSettingsPanel::SheetButton(ctx, *view, MakeRect(140, 12, 90, 28), "Cancel", "clickCancel:");
    DezudizovSettingsPanel::SheetButton(ctx, *view, MakeRect(236, 12, 90, 28), "OK", "clickOK:");
    ctx.Connect("view", view);
}

void BuildChangeDesignSize(LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(MakeRect(0, 0, 320, 140));
    auto owner = ctx.Owner();
    auto side = ctx.Make<AppKit::Button>(MakeRect(16, 100, 200, 22), AppKit::ButtonType::Switch);
    side->SetTitle(ProgramLocalizedString("Height instead of width"));
    side->SetIdentifier("heightNotWidth");
    view->AddSubview(side);
    ctx.Bind(side, "value", owner, "heightNotWidth");
    // The number field and the stepper get no binding here. ViewDidLoad ties both to "dimension"
    // once the unit and the limit are known, and finds them through the two outlets connected
    // below.
    auto field = ctx.Make<AppKit::TextField>(MakeRect(16, 64, 90, 22));
    field->SetIdentifier("dimension");
    auto stepper = ctx.Make<AppKit::Stepper>(MakeRect(110, 64, 15, 22));
    view->AddSubview(field);
    view->AddSubview(stepper);
    ctx.Connect("textField", field);
    ctx.Connect("stepper", stepper);
    DezudizovSettingsPanel::SheetButton(ctx, *view, MakeRect(120, 12, 90, 28), "Cancel", "cancel:");
    DezudizovSettingsPanel::SheetButton(ctx, *view, MakeRect(216, 12, 90, 28), "OK", "ok:");
    ctx.Connect("view", view);
}

// Half away from zero, then into the scale range.
int32_t RoundedScale(float value)
{
    // Converting NaN or an infinity to an integer is undefined, so these leave early. Plus
    // infinity gives 1000; minus infinity and NaN, for which the comparison is false, give 10.
    if (!std::isfinite(value))
        return value > 0 ? ModifyBlock::kScaleMax : ModifyBlock::kScaleMin;
    // The clamp stands before the cast so that the number fits: 62.5 becomes 63, 5 becomes 10 and
    // 2500 becomes 1000.
    return int32_t(std::clamp(std::round(value), float(ModifyBlock::kScaleMin), float(ModifyBlock::kScaleMax)));
}

// Asks for the view only once it is loaded; before that the answer is null, which callers take as
// no sheet to act on.
std::shared_ptr<AppKit::Window> WindowOf(AppKit::ViewController& vc)
{
    return vc.IsViewLoaded() ? vc.GetView()->GetWindow() : nullptr;
}

// Giving first responder to the window takes it from the field being edited, which then commits or
// refuses. With no window there is nothing to commit, and that counts as success.
bool CommitEditing(AppKit::ViewController& vc)
{
    const auto window = WindowOf(vc);
    return !window || window->MakeFirstResponder(window);
}

} // namespace BlockSheetLayout

using namespace BlockSheetLayout;

// Both constructors call this. Whichever controller is made first registers both layouts, and
// later calls do nothing.
void RegisterModifyBlockLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout("ModifyBlock", BuildModifyBlock);
        AppKit::RegisterLayout("ChangeDesignSizeVC", BuildChangeDesignSize);
    });
}

void ModifyBlock::Describe(Foundation::ClassBuilder<ModifyBlock>& c)
{
    c.Property("scaleX", &ModifyBlock::scaleX, &ModifyBlock::setScaleX)
        .Property("scaleY", &ModifyBlock::scaleY, &ModifyBlock::setScaleY)
        .Property("scaleXMin", [](const ModifyBlock&) { return kScaleMin; })
        .Property("scaleYMin", [](const ModifyBlock&) { return kScaleMin; })
        .Property("scaleXMax", [](const ModifyBlock&) { return kScaleMax; })
        .Property("scaleYMax", [](const ModifyBlock&) { return kScaleMax; })
        .Property("angleDegrees", &ModifyBlock::angleDegrees, &ModifyBlock::setAngleDegrees)
        .Property("proportionLocked", &ModifyBlock::proportionLocked, &ModifyBlock::setProportionLocked)
        .Property("isMetric", &ModifyBlock::isMetric, &ModifyBlock::setIsMetric)
        .Property("widthString", &ModifyBlock::widthString)
        .Property("heightString", &ModifyBlock::heightString)
        .Property("widthTooltipString", &ModifyBlock::widthTooltipString)
        .Property("heightTooltipString", &ModifyBlock::heightTooltipString)
        .Outlet("lockButton", &ModifyBlock::lockButton)
        .Action("proportionClicked:", &ModifyBlock::proportionClicked)
        .Action("clickOK:", &ModifyBlock::clickOK)
        .Action("clickCancel:", &ModifyBlock::clickCancel);
}

// The function-local static makes the transformer on the first call and keeps it until the program
// ends, so each further ModifyBlock costs nothing here.
void ModifyBlock::initialize()
{
    static const auto transformer = Foundation::Make<QorFillAngleTransformer>();
    (void)transformer;
}

ModifyBlock::ModifyBlock()
    : ViewController("ModifyBlock"),
      m_isMetric(QorSoftware::Create::SharedData::configureSettings()->IsMetricAsBool()),
      m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterModifyBlockLayouts();
    initialize();
}

ModifyBlock::~ModifyBlock()
{
    m_unbinder->UnbindAll();
    Foundation::Log("~%s", Class().Name().c_str());
}

// Takes the ratio from the scales as they stand at load, so a pair set beforehand keeps its own
// proportion: 80 by 40 gives 0.5.
void ModifyBlock::ViewDidLoad()
{
    FixProportion();
    ShowLockImage();
}

// Pictures are no observable values here: the button takes the lock's picture itself.
void ModifyBlock::ShowLockImage()
{
    if (auto lock = lockButton.lock())
        lock->SetImage(imageForProportionLocked());
}

// Height over width. Both are made float first, as integer division would turn 50 / 100 into 0; a
// zero width scale gives 1 instead of a division by zero.
void ModifyBlock::FixProportion() { m_proportion = m_scaleX == 0 ? 1.0f : float(m_scaleY) / float(m_scaleX); }

// Runs on each click, locking or unlocking, so a new lock adopts scales that were edited freely in
// between: 100 by 150 gives 1.5.
void ModifyBlock::proportionClicked(const ObjectPtr&)
{
    FixProportion();
    ShowLockImage();
}

// The given percent is stored as it is; only the derived height scale is rounded and clamped. With
// a ratio of 0.5, a width of 150 makes the height 75.
void ModifyBlock::setScaleX(int32_t percent)
{
    Foundation::SetObserved(*this, "scaleX", m_scaleX, percent);
    if (m_locked && m_proportion > 0) {
        // Writes the member directly, because setScaleY would set the width again and the two
        // setters would call each other. The change object spans the assignment, so observers of
        // the height hear of it too.
        Foundation::KeyValueChange change(*this, "scaleY");
        m_scaleY = RoundedScale(float(m_scaleX) * m_proportion);
    }
    AnnounceSizeTexts();
}

void ModifyBlock::setScaleY(int32_t percent)
{
    Foundation::SetObserved(*this, "scaleY", m_scaleY, percent);
    // The ratio must be above zero here because it is the divisor: with 0.5, a height of 75 gives
    // a width of 150. A clamped result leaves m_proportion alone, so later edits still use the
    // true ratio.
    if (m_locked && m_proportion > 0) {
        Foundation::KeyValueChange change(*this, "scaleX");
        m_scaleX = RoundedScale(float(m_scaleY) / m_proportion);
    }
    AnnounceSizeTexts();
}

// The four texts are computed when read, so there is no stored value to set; opening and closing a
// change for each key is enough to make observers read it again.
void ModifyBlock::AnnounceSizeTexts()
{
    for (const char* key : {"widthString", "heightString", "widthTooltipString", "heightTooltipString"})
        Foundation::KeyValueChange change(*this, key);
}

Foundation::Size ModifyBlock::originalSizeMm() const
{
    std::lock_guard lock(m_sizeLock);
    return m_originalSizeMm;
}

void ModifyBlock::setOriginalSizeMm(Foundation::Size size)
{
    {
        // The lock ends with this block, before the announcement. An observer that reads
        // widthString during it comes back to originalSizeMm, which takes the same non-recursive
        // mutex and would deadlock.
        std::lock_guard lock(m_sizeLock);
        m_originalSizeMm = size;
    }
    AnnounceSizeTexts();
}

void ModifyBlock::setIsMetric(bool on)
{
    Foundation::SetObserved(*this, "isMetric", m_isMetric, on);
    AnnounceSizeTexts();
}

// Percent to factor: an original width of 100 mm at 150 percent gives 150 mm. The result stays in
// millimetres; the formatter is told about the unit.
float ModifyBlock::ScaledWidthMm() const { return float(originalSizeMm().width) * (float(m_scaleX) * 0.01f); }
float ModifyBlock::ScaledHeightMm() const { return float(originalSizeMm().height) * (float(m_scaleY) * 0.01f); }

namespace {
QorSoftware::EmbroideryEditing::MmFormatterType SizeFormat(bool metric)
{
    return QorSoftware::EmbroideryEditing::QorMakeHiFormatter(metric); // one decimal of mm, three of inches
}
// The size texts have no limits to show.
QorSoftware::EmbroideryEditing::MmFormatterType TipFormat(bool metric)
{
    return QorSoftware::EmbroideryEditing::QorMakeFormatter(true, metric, true, true);
}
} // namespace

std::string ModifyBlock::widthString() const { return QorMeasurementGetValueString(ScaledWidthMm(), SizeFormat(m_isMetric), false); }
std::string ModifyBlock::heightString() const { return QorMeasurementGetValueString(ScaledHeightMm(), SizeFormat(m_isMetric), false); }
std::string ModifyBlock::widthTooltipString() const
{
    return QorMeasurementGetTooltipString(ScaledWidthMm(), TipFormat(m_isMetric), 0, 0);
}
std::string ModifyBlock::heightTooltipString() const
{
    return QorMeasurementGetTooltipString(ScaledHeightMm(), TipFormat(m_isMetric), 0, 0);
}

std::shared_ptr<Graphics::Image> ModifyBlock::imageForProportionLocked() const
{
    return AppKit::ImageNamed(m_locked ? kLockedImage : kUnlockedImage);
}

void ModifyBlock::End(long code)
{
    if (const auto window = WindowOf(*this))
        AppKit::EndSheetOf(window, code);
}

// A refused edit returns false and leaves the sheet open, so the user can correct the field. The
// commit has to come before UnbindAll, while the field is still tied to its property.
bool ModifyBlock::doClickOK(const ObjectPtr&)
{
    if (!CommitEditing(*this))
        return false;
    End(1);
    m_unbinder->UnbindAll();
    return true;
}

// Values already written by the fields are not put back; the code 0 is what tells the caller to
// ignore them.
void ModifyBlock::clickCancel(const ObjectPtr&)
{
    End(0);
    m_unbinder->UnbindAll();
}

void ChangeDesignSizeVC::Describe(Foundation::ClassBuilder<ChangeDesignSizeVC>& c)
{
    c.Property("dimension", &ChangeDesignSizeVC::dimension, &ChangeDesignSizeVC::setDimension)
        .Property("heightNotWidth", &ChangeDesignSizeVC::heightNotWidth, &ChangeDesignSizeVC::setHeightNotWidth)
        .Property("longestEdgeMm", &ChangeDesignSizeVC::longestEdgeMm, &ChangeDesignSizeVC::setLongestEdgeMm)
        .Outlet("textField", &ChangeDesignSizeVC::textField)
        .Outlet("stepper", &ChangeDesignSizeVC::stepper)
        .Action("ok:", &ChangeDesignSizeVC::ok)
        .Action("cancel:", &ChangeDesignSizeVC::cancel);
}

ChangeDesignSizeVC::ChangeDesignSizeVC()
    : ViewController("ChangeDesignSizeVC"), m_unbinder(Foundation::Make<QorMeasurementEditUnbinder>())
{
    RegisterModifyBlockLayouts();
}

ChangeDesignSizeVC::~ChangeDesignSizeVC() { m_unbinder->UnbindAll(); }

float ChangeDesignSizeVC::maximumMm() const
{
    return m_longestEdgeMm >= kMinDimensionMm ? m_longestEdgeMm : kMinDimensionMm; // NaN fails the test
}

void ChangeDesignSizeVC::ViewDidLoad()
{
    const bool metric = QorSoftware::Create::SharedData::configureSettings()->IsMetricAsBool();
    // The limits are read once, here, so the longest edge must be set before the view loads.
    // shared_from_this needs an owning shared_ptr, which is why this cannot move into the
    // constructor.
    QorMeasurementEditHelper::SetFormatterByType(metric ? 0 : 2, shared_from_this(), textField.lock(), stepper.lock(),
                                                 "dimension", kMinDimensionMm, maximumMm(), m_unbinder);
}

void ChangeDesignSizeVC::End(long code)
{
    if (const auto window = WindowOf(*this))
        AppKit::EndSheetOf(window, code);
}

// A refused edit keeps the sheet and its bindings as they are, so OK can be pressed again.
void ChangeDesignSizeVC::ok(const ObjectPtr&)
{
    if (!CommitEditing(*this))
        return;
    m_unbinder->UnbindAll();
    End(1);
}

void ChangeDesignSizeVC::cancel(const ObjectPtr&)
{
    m_unbinder->UnbindAll();
    End(0);
}
