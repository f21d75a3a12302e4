/*
 * Runs a sheet that collects a block's scales, rotation and slants and shows the size the block
 * would get. The layout binds each control by key to a property published in Describe, so an edit
 * lands in the matching setter, which stores it and notifies observers. With the lock on, changing
 * one scale also moves the other by a ratio retaken when the layout loads and when the lock is
 * clicked. The size texts are not stored: they are computed from the original size and the current
 * percentages, and announced whenever a scale or the original size changes.
 */
#include "Apps/Modify/Sheets/ModifyBlock.h"

#include "Apps/Modify/Sheets/StitchSheets.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Modify {

using namespace QorPlatform;

namespace {

using Foundation::MakeRect;

// A whole-number field and its stepper bound to one property of the owner.
void AddBlockNumberRow(AppKit::LayoutContext& ctx, AppKit::View& content, const char* label, const char* key, double y,
                       int32_t min, int32_t max, const char* unit)
{
    // The labels sit 2 units above the row's base so that their text lines up with the taller
    // field.
    SheetLayouts::AddSheetLabel(content, label, 20, y + 2, 110);
    SheetLayouts::AddWholeNumberControls(ctx, content, ctx.Owner(), key, 136, y, 64, min, max);
    SheetLayouts::AddSheetLabel(content, unit, 224, y + 2, 30);
}

// The keys, outlet and action named here must match the strings in Describe, since the two sides
// meet only by name.
void BuildModifyBlockSheet(AppKit::LayoutContext& ctx)
{
    auto content = SheetLayouts::MakeSheetWindow(ctx, "Modify Block", 420, 290);
    AddBlockNumberRow(ctx, *content, "Width:", "scaleX", 210, ModifyBlock::scaleXMin(), ModifyBlock::scaleXMax(), "%");
    AddBlockNumberRow(ctx, *content, "Height:", "scaleY", 180, ModifyBlock::scaleYMin(), ModifyBlock::scaleYMax(), "%");
    const struct {
        const char* key;
        const char* tooltip;
        double y;
    } sizes[] = {{"widthString", "widthTooltipString", 212}, {"heightString", "heightTooltipString", 182}};
    // These two read-outs have no setter behind them, so they refresh when updateSizeIndicators
    // announces their keys. Text and tooltip are separate keys on the same label.
    for (const auto& s : sizes) {
        auto text = AppKit::TextField::Label("", MakeRect(260, s.y, 140, 20));
        text->SetIdentifier(s.key);
        content->AddSubview(text);
        ctx.Bind(text, "value", ctx.Owner(), s.key);
        ctx.Bind(text, "toolTip", ctx.Owner(), s.tooltip);
    }
    auto lock = ctx.Make<AppKit::Button>(MakeRect(226, 150, 24, 24), AppKit::ButtonType::PushOnPushOff);
    lock->SetIdentifier("proportionLocked");
    lock->SetTitle("");
    content->AddSubview(lock);
    // The binding carries the on/off state, while the action below retakes the ratio and swaps the
    // picture. The handler does not touch the flag itself.
    ctx.Bind(lock, "value", ctx.Owner(), "proportionLocked");
    ctx.SetAction(lock, "proportionClicked:", ctx.Owner());
    ctx.Connect("lockButton", lock);
    // The rotation limits exist only here; the scale and slant limits come from the class
    // constants.
    AddBlockNumberRow(ctx, *content, "Rotate:", "angleDegrees", 116, -360, 360, "°");
    AddBlockNumberRow(ctx, *content, "Slant across:", "skewX", 86, ModifyBlock::skewXMin(), ModifyBlock::skewXMax(), "%");
    AddBlockNumberRow(ctx, *content, "Slant down:", "skewY", 56, ModifyBlock::skewYMin(), ModifyBlock::skewYMax(), "%");
}

// Serves both axes although it reads the X limits, which works while X and Y share the range 10 to
// 1000. If the ranges ever differ, the callers need a clamp each.
int32_t ClampBlockScale(int32_t v) { return std::clamp(v, ModifyBlock::scaleXMin(), ModifyBlock::scaleXMax()); }

// Properties travel as 64-bit integers. Clamping before the cast turns 3000000000 into 2147483647
// instead of letting it wrap to a negative number.
int32_t BlockInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

Foundation::Value BlockImageValue(const std::shared_ptr<QorPlatform::Graphics::Image>& image)
{
    // A missing image becomes an empty value, so observers never receive a wrapper around null.
    return image ? Foundation::Value(std::make_shared<AppKit::ImageValue>(image)) : Foundation::Value();
}

} // namespace

void ModifyBlock::Describe(Foundation::ClassBuilder<ModifyBlock>& c)
{
    using W = ModifyBlock;
    // Properties with one function are read-only to bindings: the limits, the size texts and the
    // padlock image.
    c.Property("scaleX", [](const W& w) { return int64_t(w.scaleX()); }, [](W& w, int64_t v) { w.setScaleX(BlockInt32(v)); })
        .Property("scaleY", [](const W& w) { return int64_t(w.scaleY()); }, [](W& w, int64_t v) { w.setScaleY(BlockInt32(v)); })
        .Property("angleDegrees", [](const W& w) { return int64_t(w.angleDegrees()); },
                  [](W& w, int64_t v) { w.setAngleDegrees(BlockInt32(v)); })
        .Property("skewX", [](const W& w) { return int64_t(w.skewX()); }, [](W& w, int64_t v) { w.setSkewX(BlockInt32(v)); })
        .Property("skewY", [](const W& w) { return int64_t(w.skewY()); }, [](W& w, int64_t v) { w.setSkewY(BlockInt32(v)); })
        .Property("proportionLocked", &W::proportionLocked, &W::setProportionLocked)
        .Property("scaleXMin", [](const W&) { return int64_t(W::scaleXMin()); })
        .Property("scaleXMax", [](const W&) { return int64_t(W::scaleXMax()); })
        .Property("scaleYMin", [](const W&) { return int64_t(W::scaleYMin()); })
        .Property("scaleYMax", [](const W&) { return int64_t(W::scaleYMax()); })
        .Property("skewXMin", [](const W&) { return int64_t(W::skewXMin()); })
        .Property("skewXMax", [](const W&) { return int64_t(W::skewXMax()); })
        .Property("skewYMin", [](const W&) { return int64_t(W::skewYMin()); })
        .Property("skewYMax", [](const W&) { return int64_t(W::skewYMax()); })
        .Property("widthString", &W::widthString)
        .Property("heightString", &W::heightString)
        .Property("widthTooltipString", &W::widthTooltipString)
        .Property("heightTooltipString", &W::heightTooltipString)
        .Property("imageForProportionLocked", [](const W& w) { return BlockImageValue(w.imageForProportionLocked()); })
        .Outlet("lockButton", &W::lockButton)
        .Action("proportionClicked:", &W::proportionClicked);
}

ModifyBlock::ModifyBlock() : ModifyWindowControllerBase(kLayoutName)
{
    // The layout may name the fill-angle transformer.
    static std::once_flag once;
    // Registration happens once per process, on the first sheet made. A layout already registered
    // under this name is kept.
    std::call_once(once, [] {
        RegisterQorValueTransformers();
        if (!AppKit::HasLayout(kLayoutName))
            AppKit::RegisterLayout(kLayoutName, BuildModifyBlockSheet);
    });
    // The defaults go through the setters. The lock starts on with a ratio of 1, so setting scaleX
    // to 100 already brings scaleY to 100.
    setAngleDegrees(0);
    setScaleX(100);
    setScaleY(100);
    setOriginalSizeMm({100, 200});
    setProportionLocked(true);
    setSkewX(0);
    setSkewY(0);
}

void ModifyBlock::AwakeFromLayout()
{
    ModifyWindowControllerBase::AwakeFromLayout();
    // The scales may have been set since construction, so the ratio is taken again from what the
    // sheet will show.
    setProportionValue();
    if (auto lock = lockButton.lock())
        lock->SetImage(imageForProportionLocked());
}

void ModifyBlock::setProportionValue()
{
    // Scales of 100 across and 50 down give 0.5. The fallback of 1 avoids dividing by zero; a
    // scaleY of 0 gives a ratio of 0, which the scale setters treat as no lock.
    m_proportion = 1;
    if (m_scaleX != 0)
        m_proportion = float(m_scaleY) / float(m_scaleX);
}

// The ratio is retaken on unlocking too, which has no effect because it is read only while locked.
// Calling setProportionLocked directly keeps the earlier ratio.
void ModifyBlock::proportionClicked(const std::shared_ptr<Foundation::Object>&)
{
    setProportionValue();
    // The image is computed from the flag, so there is nothing to store between the two calls; the
    // pair just makes observers read it again.
    WillChangeValueForKey("imageForProportionLocked");
    DidChangeValueForKey("imageForProportionLocked");
    if (auto lock = lockButton.lock())
        lock->SetImage(imageForProportionLocked());
}

void ModifyBlock::setScaleX(int32_t percent)
{
    // The given percentage is stored unclamped; the range is enforced by the controls bound to it.
    Foundation::SetObserved(*this, "scaleX", m_scaleX, percent);
    // With a ratio of 0.5, 30 across gives 15 down, while 10 gives 5, which is raised to 10. The
    // ratio itself stays 0.5 after such a clamp, so returning to 100 restores 50.
    if (m_proportionLocked && m_proportion > 0) {
        const int32_t y = ClampBlockScale(Maths::RoundHalfAwayFromZero(double(percent) * double(m_proportion)));
        // The field is written directly rather than through setScaleY. At a ratio of 0.5, 33
        // across rounds to 17 down, and feeding 17 back would turn the user's 33 into 34.
        Foundation::SetObserved(*this, "scaleY", m_scaleY, y);
    }
    updateSizeIndicators();
}

void ModifyBlock::setScaleY(int32_t percent)
{
    Foundation::SetObserved(*this, "scaleY", m_scaleY, percent);
    // The inverse of the step in setScaleX: at a ratio of 0.5, 75 down gives 150 across. The test
    // for a positive ratio also keeps the division from meeting zero.
    if (m_proportionLocked && m_proportion > 0) {
        const int32_t x = ClampBlockScale(Maths::RoundHalfAwayFromZero(double(percent) / double(m_proportion)));
        Foundation::SetObserved(*this, "scaleX", m_scaleX, x);
    }
    updateSizeIndicators();
}

// Rotation and slants do not enter the displayed size, so these setters leave the size texts
// alone.
void ModifyBlock::setAngleDegrees(int32_t degrees) { Foundation::SetObserved(*this, "angleDegrees", m_angleDegrees, degrees); }
void ModifyBlock::setSkewX(int32_t percent) { Foundation::SetObserved(*this, "skewX", m_skewX, percent); }
void ModifyBlock::setSkewY(int32_t percent) { Foundation::SetObserved(*this, "skewY", m_skewY, percent); }
void ModifyBlock::setProportionLocked(bool on) { Foundation::SetObserved(*this, "proportionLocked", m_proportionLocked, on); }

std::pair<double, double> ModifyBlock::originalSizeMm() const
{
    std::lock_guard lock(m_sizeLock);
    return m_originalSizeMm;
}

void ModifyBlock::setOriginalSizeMm(std::pair<double, double> size)
{
    {
        // The lock is released before the announcement. An observer that reads widthString at once
        // comes back through originalSizeMm, which takes the same non-recursive mutex and would
        // deadlock.
        std::lock_guard lock(m_sizeLock);
        m_originalSizeMm = size;
    }
    updateSizeIndicators();
}

void ModifyBlock::updateSizeIndicators()
{
    // Each text is recomputed when read, so an empty will/did pair is enough. A new text derived
    // from the scales must be added to this list.
    for (const char* key : {"widthString", "heightString", "widthTooltipString", "heightTooltipString"}) {
        WillChangeValueForKey(key);
        DidChangeValueForKey(key);
    }
}

double ModifyBlock::NewLengthMm(bool width) const
{
    // The pair is copied once under the lock, so width and height come from the same setting. An
    // original width of 100 mm at 150 percent gives 150 mm.
    const auto size = originalSizeMm();
    return (width ? size.first : size.second) * (width ? m_scaleX : m_scaleY) / 100.0;
}

std::string ModifyBlock::widthString() const
{
    // Types 1 and 3 are the fine metric and inch forms, the same values FormatType(true) returns.
    return QorMeasurementGetValueString(float(NewLengthMm(true)), MmFormatterType(isMetric() ? 1 : 3), false);
}

std::string ModifyBlock::heightString() const
{
    return QorMeasurementGetValueString(float(NewLengthMm(false)), MmFormatterType(isMetric() ? 1 : 3), false);
}

std::string ModifyBlock::widthTooltipString() const
{
    return QorMeasurementGetTooltipString(float(NewLengthMm(true)), MmFormatterType(isMetric() ? 0x30000001 : 0x30000003), 0, 0);
}

std::string ModifyBlock::heightTooltipString() const
{
    return QorMeasurementGetTooltipString(float(NewLengthMm(false)), MmFormatterType(isMetric() ? 0x30000001 : 0x30000003), 0, 0);
}

std::shared_ptr<QorPlatform::Graphics::Image> ModifyBlock::imageForProportionLocked() const
{
    return QorHelpers::MakePadlockImage(m_proportionLocked);
}

} // namespace Modify
