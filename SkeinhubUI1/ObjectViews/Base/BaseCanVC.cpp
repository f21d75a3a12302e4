/*
 * Wires the controls of a property view to the view's own keys and takes the bindings down again.
 * LoadView registers the layouts and loads this view's one, whose outlets supply the title field
 * and the dictionary of limits; the Bind methods may then be called. They share one unbinder,
 * created on first use, through which SetViewIsDoneWith removes the bindings. Lengths pass through
 * a record of what was shown, so that clamping a value for display is not taken for an edit.
 */
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"

#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <algorithm>
#include <cmath>

using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Value;

void BaseCanVC::Describe(ClassBuilder<BaseCanVC>& c)
{
    c.Property("isMetric", &BaseCanVC::IsMetric, &BaseCanVC::SetIsMetric)
        .Property("realsize", &BaseCanVC::Realsize, &BaseCanVC::SetRealsize)
        .Property("altTitle", &BaseCanVC::AltTitle, &BaseCanVC::SetAltTitle)
        .Outlet("titleTextField", &BaseCanVC::m_titleTextField)
        .Outlet("dictionaryLimits", &BaseCanVC::m_limits);
}

BaseCanVC::BaseCanVC(std::string layoutName) : ViewController(std::move(layoutName)) {}

BaseCanVC::~BaseCanVC() = default;

void BaseCanVC::LoadView()
{
    // The layouts have to be registered before the load below can look one up by name.
    QorSoftware::CanObjViews::RegisterObjectViewLayouts();
    LoadQorUIFrameworkLayout(LayoutName(), shared_from_this());
}

void BaseCanVC::AwakeFromLayout()
{
    ViewController::AwakeFromLayout();
    if (auto title = m_titleTextField.lock(); title && !m_altTitle.empty())
        title->SetStringValue(m_altTitle);
}

void BaseCanVC::SetViewIsDoneWith()
{
    if (m_unbinder)
        m_unbinder->UnbindAll();
}

const std::shared_ptr<QorMeasurementEditUnbinder>& BaseCanVC::GetUnbinder()
{
    if (!m_unbinder)
        m_unbinder = QorPlatform::Foundation::Make<QorMeasurementEditUnbinder>();
    return m_unbinder;
}

std::optional<float> BaseCanVC::DictionaryLimit(const std::string& key)
{
    if (const auto& limits = m_limits) {
        const auto& values = limits->Values();
        // An entry that is not a number is treated like a missing one: it is logged and gives no
        // limit.
        if (auto it = values.find(key); it != values.end() && it->second.IsNumber())
            return float(it->second.AsDouble());
    }
    if (!m_loggedMissing[key]) {
        m_loggedMissing[key] = true;
        QorPlatform::Foundation::Log("property view %s: layout has no limit '%s'\n", LayoutName().c_str(), key.c_str());
    }
    return std::nullopt;
}

// A missing limit and a real limit of 0 look the same here; callers that must tell them apart use
// DictionaryLimit.
float BaseCanVC::DictionaryFloatVal(const std::string& key) { return DictionaryLimit(key).value_or(0.0f); }

std::function<void()> BaseCanVC::NullSetterForKey(const std::string& /*key*/) { return {}; }

void BaseCanVC::SetNilValueForKey(const std::string& key)
{
    // The setter is chosen now but runs later. The queued block holds the view only weakly, so a
    // view closed in the meantime is skipped, and the lock keeps it alive while the setter runs.
    auto setter = NullSetterForKey(key);
    // Not inside the key-value call: after the current event the key gets its default,
    // or the field shows the value it kept.
    std::weak_ptr<QorPlatform::Foundation::Object> weak = weak_from_this();
    QorPlatform::Foundation::DispatchAsyncMain([weak, key, setter = std::move(setter)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (setter) {
            setter();
        } else {
            // Nothing changes between the two calls; the pair makes observers read the key again,
            // which puts the kept value back into the emptied field.
            self->WillChangeValueForKey(key);
            self->DidChangeValueForKey(key);
        }
    });
}

std::shared_ptr<NSNumberFormatterWithInchConversion>
BaseCanVC::BindLength(bool highPrecision, const FieldPtr& field, const StepperPtr& stepper, const std::string& key,
                      float minMm, float maxMm, std::optional<float> valueForEmptyMm)
{
    if (!field)
        return nullptr;
    // A value outside the limits is shown at the nearer limit; the object keeps its
    // own value unless the user edits the field.
    const float current = float(ValueForKey(key).AsDouble());
    // NaN is left alone, and limits in the wrong order skip the step because std::clamp is
    // undefined for them. With limits of 0 and 100, a value of 120 is shown as 100.
    if (!std::isnan(current) && minMm <= maxMm && (current < minMm || current > maxMm)) {
        const float clamped = std::clamp(current, minMm, maxMm);
        // Recorded before the key is set, because a setter that calls StoreLength consults this
        // record.
        m_lengths.Reshown(key, current, clamped);
        SetValueForKey(Value(clamped), key);
    }
    // The unit is read once, at wiring: metric gives 0 or 1, inches 2 or 3.
    const int32_t type = (m_isMetric ? 0 : 2) + (highPrecision ? 1 : 0);
    auto self = shared_from_this();
    auto formatter =
        QorMeasurementEditHelper::SetFormatterByType(type, self, field, stepper, key, minMm, maxMm, GetUnbinder());
    if (formatter) {
        formatter->SetStrictText(true);
        formatter->SetDefaultValueForNullMm(valueForEmptyMm);
    }
    return formatter;
}

std::shared_ptr<NSNumberFormatterWithInchConversion>
BaseCanVC::BindLengthToLimits(bool highPrecision, const FieldPtr& field, const StepperPtr& stepper,
                              const std::string& key, const std::string& minKey, const std::string& maxKey)
{
    using QorSoftware::CanObjViews::kOpenLimitMm;
    // Without a minimum the range starts at -1,000,000 mm. No value for an empty field is passed
    // on.
    return BindLength(highPrecision, field, stepper, key, DictionaryLimit(minKey).value_or(-kOpenLimitMm),
                      DictionaryLimit(maxKey).value_or(kOpenLimitMm));
}

void BaseCanVC::BindToSelf(const ObjectPtr& control, const std::string& binding, const std::string& key)
{
    if (!control)
        return;
    QorPlatform::AppKit::Bind(control, binding, shared_from_this(), key);
    GetUnbinder()->AddBindWithBoundObject(control, binding);
}

void BaseCanVC::BindWholeNumber(const FieldPtr& field, const std::string& key, std::optional<double> minimum)
{
    if (!field)
        return;
    auto formatter = QorPlatform::Foundation::Make<QorPlatform::AppKit::NumberFormatter>();
    formatter->SetMaximumFractionDigits(0);
    formatter->SetMinimum(minimum);
    // Set before the binding, so the first value shown is already formatted.
    field->SetFormatter(formatter);
    BindToSelf(field, "value", key);
}

void BaseCanVC::BindChoice(const std::shared_ptr<QorPlatform::AppKit::PopUpButton>& popUp, const std::string& key)
{
    if (!popUp)
        return;
    BindToSelf(popUp, "selectedIndex", key);
    const int64_t value = ValueForKey(key).AsInteger();
    // Negative values are tested first, since the unsigned cast would turn them into huge numbers.
    // With three items, a value of 5 clears the selection. This follows the binding, which would
    // otherwise set the selection after it.
    if (value < 0 || uint64_t(value) >= popUp->NumberOfItems())
        popUp->SelectItemAtIndex(-1);
}

std::shared_ptr<NSNumberFormatterWithInchConversion> MeasurementEditInitializer::SetupFormatter(BaseCanVC& view) const
{
    return view.BindLength(highPrecision != 0, textField, stepper, keyPath, minValue, maxValue, valueForEmpty);
}
