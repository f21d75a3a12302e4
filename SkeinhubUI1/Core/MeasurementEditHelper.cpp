/*
 * Lets a text field edit a length that its model holds in millimetres. The wiring call picks a
 * pattern, a stepper increment and, for all but type 0, a transformer from the type, then binds
 * value and limits through it, so the field works in its own unit. The formatter compares typed
 * text with the limits in millimetres but answers in the field's unit, and the transformer rounds
 * that back to millimetres. An unbinder records each binding, so wiring a control again first
 * undoes the last wiring. The tenths functions and shown-length records at the end serve objects
 * that store whole 0.1 mm.
 */
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include "Fundamentals/MeasurementText.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/StringFormat.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <mutex>

using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::Object;
using QorPlatform::Foundation::RegisterClass;
using QorPlatform::Foundation::Value;
using QorSoftware::EmbroideryEditing::IsInchFormatter;
using QorSoftware::EmbroideryEditing::kMmPerInch;
using QorSoftware::Maths::RoundHalfAwayFromZeroSingle;

void RegisterMeasurementTransformers()
{
    RegisterClass<QorMmToMmTransformer>();
    RegisterClass<QorMmToMmTransform_Hi>();
    RegisterClass<MmToInchTransformer_Hi>();
    RegisterClass<MmToInchTransformer_Lo>();
    RegisterClass<QorMaxLengthFormatter>();
    RegisterClass<NSNumberFormatterWithInchConversion>();
}

// Reading typed lengths

namespace {
std::string NotUnderstood(const std::string& text)
{
    return QorPlatform::Foundation::LocalizedStringWithFormat(
        QorSoftware::Localization::ProgramLocalizedString("Could not understand the string '%@'"), {Value(text)});
}
} // namespace

wchar_t NSNumberFormatterWithInchConversion::GetDecimalPoint() const
{
    const std::wstring separator = QorSoftware::Utf8ToUtf16(DecimalSeparator());
    // A separator of several characters cannot be handed to the parser as one wchar_t, hence the
    // fallback.
    return separator.size() == 1 ? separator[0] : L'.';
}

// The checks run in a fixed order: the strict refusals, the parse, the range, the tolerance at
// each limit, and last the default for an empty text. Every success gives the value in the field's
// unit, or nil for a blank strict text without a default.
bool NSNumberFormatterWithInchConversion::GetObjectValue(const std::string& text, Value& value, std::string& error) const
{
    error.clear();
    const bool inches = IsInchFormatter(m_type);
    if (m_strictText) {
        if (text.find_first_not_of(" \t") == std::string::npos) {
            // The default is held in millimetres, so an inch field gets it divided: 25.4 becomes
            // 1. It is not checked against the limits.
            value = m_defaultForNull ? Value(inches ? *m_defaultForNull / kMmPerInch : *m_defaultForNull) : Value();
            return true;
        }
        // Whichever of '.' and ',' is not the decimal point is refused anywhere in the text, so
        // "1,000" fails where the point is '.'.
        const char otherSeparator = GetDecimalPoint() == L'.' ? ',' : '.';
        const bool hasDigit = text.find_first_of("0123456789") != std::string::npos;
        if (!hasDigit || text.find(otherSeparator) != std::string::npos) {
            error = NotUnderstood(text);
            return false;
        }
    }
    const std::wstring wide = QorSoftware::Utf8ToUtf16(text);
    const double parsed = QorSoftware::ParseMeasurementTextAsMm(wide.c_str(), !inches, GetDecimalPoint());
    // An infinite result is treated as text that could not be read.
    if (std::isinf(parsed)) {
        error = NotUnderstood(text);
        return false;
    }
    // Unset limits read as 0, so a formatter without them accepts little but zero; set both before
    // use.
    const float minimum = float(Minimum().value_or(0)), maximum = float(Maximum().value_or(0));
    // Limits come in the field's unit and are taken to millimetres for the comparison: a maximum
    // of 2 inches becomes 50.8.
    const float minMm = inches ? minimum * kMmPerInch : minimum;
    const float maxMm = inches ? maximum * kMmPerInch : maximum;
    const float v = float(parsed);
    auto shown = [inches](float mm) { return inches ? mm / kMmPerInch : mm; };
    if (minMm <= v && v <= maxMm) {
        value = Value(shown(v));
        return true;
    }
    // A hair outside a limit is the limit: typed text rarely lands on it exactly.
    if (std::fabs(v - minMm) < kLimitTolerance) {
        value = Value(inches ? minMm / kMmPerInch : minimum);
        return true;
    }
    // With a maximum of 10 mm, 10.04 gives 10, while 10.06 goes on to the error.
    if (std::fabs(v - maxMm) < kLimitTolerance) {
        value = Value(inches ? maxMm / kMmPerInch : maximum);
        return true;
    }
    // Reached by an empty text in non-strict reading only, since the strict branch has already
    // answered a blank one.
    if (text.empty() && m_defaultForNull) {
        value = Value(shown(*m_defaultForNull));
        return true;
    }
    // The message takes the limits in millimetres for inch types as well; the type goes along with
    // them.
    error = QorGetMeasurementStringError(text, MmFormatterType(m_type), minMm, maxMm);
    return false;
}

bool QorGetMeasurementValueFromString(const std::string& text, bool flag, float* outMm)
{
    NSNumberFormatterWithInchConversion formatter;
    // Both limits must be set wide, because unset ones read as 0 and would refuse ordinary
    // lengths.
    formatter.SetMinimum(double(INT_MIN));
    formatter.SetMaximum(double(INT_MAX));
    formatter.SetType(flag ? 1 : 0);
    Value value;
    std::string error;
    if (!formatter.GetObjectValue(text, value, error))
        return false;
    // A null output is allowed, for a caller that just wants to know whether the text can be read.
    if (outMm != nullptr)
        *outMm = float(value.AsDouble());
    return true;
}

// Transformers

Value QorMmToMmTransformer::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    // A value that is not a number gives the class's name as text, neither nil nor an error; the
    // other transforms here do the same.
    if (!v.IsNumber())
        return Value(Class().Name());
    return Value(float(v.AsDouble()));
}

Value QorMmToMmTransformer::ReverseTransform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(Class().Name());
    const auto [scale, step] = ReverseMultipliers();
    // With scale 10 and step 0.1, 3.14 becomes 31.4, rounds to 31 and comes back as 3.1. With 1
    // and 1, 3.6 becomes 4.
    return Value(step * float(RoundHalfAwayFromZeroSingle(float(v.AsDouble()) * scale)));
}

Value MmToInchTransformer_Hi::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(Class().Name());
    return Value(float(v.AsDouble()) / kMmPerInch);
}

Value MmToInchTransformer_Hi::ReverseTransform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(Class().Name());
    // One factor turns inches into the steps to round to, and the denominator turns steps into
    // millimetres. 0.13 inch times 254 is 33.02, so 33 tenths, or 3.3 mm; the Lo class multiplies
    // by 25.4 instead, gets 3.302 and gives 3 mm.
    return Value(float(RoundHalfAwayFromZeroSingle(float(v.AsDouble()) * ReverseRoundNum())) / ReverseRoundDenom());
}

// Text length

void QorMaxLengthFormatter::Describe(ClassBuilder<QorMaxLengthFormatter>& c)
{
    c.Property("maxLength", &QorMaxLengthFormatter::MaxLength, &QorMaxLengthFormatter::SetMaxLength);
}

// The text is counted as UTF-8 bytes without decoding it. The length starts at 0, so until it is
// set only an empty text passes.
bool QorMaxLengthFormatter::IsPartialStringValid(const std::string& partial, std::string& error) const
{
    error.clear();
    // UTF-16 units: one per character, two for a character beyond the first plane.
    int64_t units = 0;
    for (const unsigned char c : partial) {
        // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once, at its lead
        // byte.
        if ((c & 0xC0) != 0x80)
            ++units;
        // A lead byte from 0xF0 starts a four-byte character, which takes a surrogate pair in
        // UTF-16.
        if (c >= 0xF0)
            ++units;
    }
    return units <= m_maxLength;
}

// Tool tip

void QorMeasurementEditTooltip::Describe(ClassBuilder<QorMeasurementEditTooltip>& c)
{
    c.Property("tooltip", &QorMeasurementEditTooltip::Tooltip);
}

std::shared_ptr<QorMeasurementEditTooltip>
QorMeasurementEditTooltip::Make(std::shared_ptr<Object> source, std::string keyPath, std::shared_ptr<Object> limits,
                                std::string minKeyPath, std::string maxKeyPath, int32_t type)
{
    auto tip = std::make_shared<QorMeasurementEditTooltip>();
    tip->m_source = std::move(source);
    tip->m_limits = std::move(limits);
    tip->m_keyPath = std::move(keyPath);
    tip->m_minKeyPath = std::move(minKeyPath);
    tip->m_maxKeyPath = std::move(maxKeyPath);
    tip->m_type = type;
    // The tip owns its observation tokens, so a callback holding the tip strongly could keep it
    // alive through itself; the weak pointer avoids that cycle.
    const std::weak_ptr<QorMeasurementEditTooltip> weak = tip;
    auto announce = [weak](const QorPlatform::Foundation::ObservedChange&) {
        if (auto self = weak.lock()) {
            // No text is stored: the pair of calls announces a change, and Tooltip() works the
            // text out afresh when read.
            self->WillChangeValueForKey("tooltip");
            self->DidChangeValueForKey("tooltip");
        }
    };
    // The members are used from here on, because the parameters have been moved from.
    tip->m_observations.push_back(QorPlatform::Foundation::Observe(tip->m_source, tip->m_keyPath, 0, announce));
    tip->m_observations.push_back(QorPlatform::Foundation::Observe(tip->m_limits, tip->m_minKeyPath, 0, announce));
    tip->m_observations.push_back(QorPlatform::Foundation::Observe(tip->m_limits, tip->m_maxKeyPath, 0, announce));
    return tip;
}

std::string QorMeasurementEditTooltip::Tooltip() const
{
    // A tip made by the default constructor has no objects to read and answers an empty text.
    if (!m_source || !m_limits)
        return {};
    const float value = float(m_source->ValueForKeyPath(m_keyPath).AsDouble());
    const float minimum = float(m_limits->ValueForKeyPath(m_minKeyPath).AsDouble());
    const float maximum = float(m_limits->ValueForKeyPath(m_maxKeyPath).AsDouble());
    return QorMeasurementGetTooltipString(value, MmFormatterType(m_type), minimum, maximum);
}

// Unbinder

std::vector<std::string>* QorMeasurementEditUnbinder::ObjectForKey(const std::shared_ptr<Object>& control, size_t* index)
{
    // The pointer handed back leads into the list, so it holds only until a record is added or
    // erased.
    for (size_t i = 0; i < m_impl.size(); ++i) {
        if (m_impl[i].first.get() == control.get()) {
            if (index != nullptr)
                *index = i;
            return &m_impl[i].second;
        }
    }
    return nullptr;
}

void QorMeasurementEditUnbinder::AddBindWithBoundObject(const std::shared_ptr<Object>& control, const std::string& bindName)
{
    if (auto* names = ObjectForKey(control)) {
        names->push_back(bindName);
        return;
    }
    std::vector<std::string> names;
    names.reserve(5);
    names.push_back(bindName);
    // The record shares ownership of the control, which therefore lives at least until it is
    // unbound.
    m_impl.emplace_back(control, std::move(names));
}

void QorMeasurementEditUnbinder::UnbindAllForBoundObject(const std::shared_ptr<Object>& control)
{
    size_t index = 0;
    if (ObjectForKey(control, &index) == nullptr)
        return;
    // Taken out first, so that what the unbinding releases cannot reach this record.
    auto entry = std::move(m_impl[index]);
    m_impl.erase(m_impl.begin() + std::ptrdiff_t(index));
    for (const std::string& name : entry.second)
        QorPlatform::AppKit::Unbind(entry.first, name);
}

void QorMeasurementEditUnbinder::UnbindAll()
{
    // Each pass removes the front record before unbinding its names, so records added meanwhile
    // are handled too.
    while (!m_impl.empty()) {
        const auto control = m_impl.front().first;
        UnbindAllForBoundObject(control);
    }
}

// Wiring

namespace {
// Indexed by base type: whole millimetres, tenths, then coarse and fine inches. Type 0 has no
// transformer, so nothing rounds what passes between field and model.
constexpr const char* kTransformerNames[4] = {nullptr, "QorMmToMmTransform_Hi", "MmToInchTransformer_Lo",
                                              "MmToInchTransformer_Hi"};
// Steps are in the field's unit, so an inch stepper still moves the model by 1 mm or 0.1 mm: 1 /
// 25.4 is about 0.0394 inch.
constexpr float kStepperIncrements[4] = {1.0f, 0.1f, 1.0f / kMmPerInch, 0.1f / kMmPerInch};

// A type outside the four base values uses the base value of its low bits.
int32_t BaseType(int32_t type) { return type & 3; }
} // namespace

const std::string& QorMeasurementEditHelper::FormatPattern(int32_t type)
{
    static std::once_flag once;
    static std::array<std::string, 4>* patterns = nullptr;
    std::call_once(once, [] {
        // Built once and never freed, so the references handed out stay valid until the process
        // ends.
        patterns = new std::array<std::string, 4>{"# mm;# mm", "#.# mm;#.# mm", "#.## \";#.## \"", "#.### \";#.### \""};
    });
    // The mask keeps the index within 0 to 3 even for a negative type: -1 gives 3, and 5 gives 1.
    return (*patterns)[size_t(BaseType(type))];
}

const char* QorMeasurementEditHelper::TransformerName(int32_t type) { return kTransformerNames[BaseType(type)]; }

double QorMeasurementEditHelper::StepperIncrement(int32_t type) { return kStepperIncrements[BaseType(type)]; }

// The other two forms end up here. The field and the unbinder must not be null; the stepper may
// be.
QorMeasurementEditHelper::FormatterPtr
QorMeasurementEditHelper::SetFormatterByType(int32_t type, const ObjectPtr& bindTo, const ObjectPtr& bindTo2,
                                             const FieldPtr& textField, const StepperPtr& stepper,
                                             const std::string& valueBindKeyPath, const std::string& minBindKeyPath,
                                             const std::string& maxBindKeyPath, const UnbinderPtr& unbinder,
                                             bool continuouslyUpdatesValue)
{
    static std::once_flag registered;
    // The options below name a transformer by its class name, so the classes are registered before
    // the first binding.
    std::call_once(registered, RegisterMeasurementTransformers);

    auto formatter = std::make_shared<NSNumberFormatterWithInchConversion>();
    formatter->SetRoundingMode(QorPlatform::AppKit::RoundingMode::HalfEven);
    formatter->SetType(type);
    formatter->SetFormat(FormatPattern(type));

    QorPlatform::AppKit::BindingOptions options;
    options.continuouslyUpdatesValue = continuouslyUpdatesValue;
    if (const char* name = TransformerName(type))
        options.transformerName = name;

    textField->SetFormatter(formatter);
    // Bindings from an earlier wiring go first, otherwise a change of type would leave two sets on
    // the control. Only those recorded in this unbinder are found, so pass the same one each time.
    unbinder->UnbindAllForBoundObject(textField);
    if (stepper)
        unbinder->UnbindAllForBoundObject(stepper);

    // Row i belongs to names[i]. The limits share the value's options and so pass through the same
    // transformer: in an inch field a limit of 50.8 mm arrives as 2.
    const std::pair<const ObjectPtr*, const std::string*> bindings[3] = {
        {&bindTo, &valueBindKeyPath}, {&bindTo2, &minBindKeyPath}, {&bindTo2, &maxBindKeyPath}};
    const char* names[3] = {"value", "minValue", "maxValue"};
    for (int i = 0; i < 3; ++i) {
        QorPlatform::AppKit::Bind(textField, names[i], *bindings[i].first, *bindings[i].second, options);
        unbinder->AddBindWithBoundObject(textField, names[i]);
        if (stepper) {
            QorPlatform::AppKit::Bind(stepper, names[i], *bindings[i].first, *bindings[i].second, options);
            unbinder->AddBindWithBoundObject(stepper, names[i]);
        }
    }

    // The tip gets the model objects themselves and so reads millimetres; its own binding carries
    // no transformer.
    auto tip = QorMeasurementEditTooltip::Make(bindTo, valueBindKeyPath, bindTo2, minBindKeyPath, maxBindKeyPath, type);
    QorPlatform::AppKit::Bind(textField, "toolTip", tip, "tooltip");
    unbinder->AddBindWithBoundObject(textField, "toolTip");

    if (stepper)
        stepper->SetIncrement(StepperIncrement(type));
    return formatter;
}

QorMeasurementEditHelper::FormatterPtr
QorMeasurementEditHelper::SetFormatterByType(int32_t type, const ObjectPtr& bindTo, const FieldPtr& textField,
                                             const StepperPtr& stepper, const std::string& valueBindKeyPath,
                                             const std::string& minBindKeyPath, const std::string& maxBindKeyPath,
                                             const UnbinderPtr& unbinder, bool continuouslyUpdatesValue)
{
    return SetFormatterByType(type, bindTo, bindTo, textField, stepper, valueBindKeyPath, minBindKeyPath,
                              maxBindKeyPath, unbinder, continuouslyUpdatesValue);
}

QorMeasurementEditHelper::FormatterPtr
QorMeasurementEditHelper::SetFormatterByType(int32_t type, const ObjectPtr& bindTo, const FieldPtr& textField,
                                             const StepperPtr& stepper, const std::string& valueBindKeyPath,
                                             float minValue, float maxValue, const UnbinderPtr& unbinder,
                                             bool continuouslyUpdatesValue)
{
    // Fixed limits are put in a small dictionary so that they bind and are observed just like live
    // ones; the tip shares its ownership.
    auto limits = std::make_shared<QorPlatform::Foundation::DictionaryObject>();
    limits->SetValueForKey(Value(minValue), "minValue");
    limits->SetValueForKey(Value(maxValue), "maxValue");
    return SetFormatterByType(type, bindTo, limits, textField, stepper, valueBindKeyPath, "minValue", "maxValue",
                              unbinder, continuouslyUpdatesValue);
}

// Tenths of millimetres

namespace QorSoftware::MeasurementTenths {

// Rounds the magnitude and puts the sign back afterwards, so -1.15 gives -12 just as 1.15 gives
// 12.
int64_t TenthsFromMmWide(double mm)
{
    // NaN has to leave early, since converting it to an integer is undefined.
    if (std::isnan(mm))
        return 0;
    const double tenths = mm * 10.0;
    constexpr double kWideLimit = 9.0e18;
    // A float 1.15 is really about 1.14999998, or 11.4999998 tenths; adding 0.5 alone would floor
    // to 11, and the tolerance lifts it to 12. The cap stays below the int64_t maximum, so
    // infinity converts as well.
    const double magnitude = std::min(std::floor(std::fabs(tenths) + 0.5 + kRoundingTolerance), kWideLimit);
    return tenths < 0 ? -int64_t(magnitude) : int64_t(magnitude);
}

float MmFromTenths(int64_t tenths)
{
    // The clamp loses information: 2,000,000 tenths is 200,000 mm but comes back as 100,000. The
    // records below keep the stored tenths for that reason.
    return std::clamp(float(double(tenths) * 0.1), -kMaxShownLengthMm, kMaxShownLengthMm);
}

} // namespace QorSoftware::MeasurementTenths

float QorLengthsShown::Show(const std::string& key, int64_t storedTenths)
{
    const float shown = QorSoftware::MeasurementTenths::MmFromTenths(storedTenths);
    // Showing a key again replaces both its tenths and its shown value, so later comparisons use
    // the latest read.
    for (auto& [k, read] : m_read)
        if (k == key) {
            read = Read{storedTenths, shown};
            return shown;
        }
    m_read.emplace_back(key, Read{storedTenths, shown});
    return shown;
}

// Moves the shown value and leaves the stored tenths alone. With -50 tenths shown as -5 and
// clamped by the field to 0, a later store of 0 still gives back -50. Nothing happens when the
// shown value is no longer `before`.
void QorLengthsShown::Reshown(const std::string& key, float before, float after)
{
    for (auto& [k, read] : m_read)
        if (k == key && float(read.shown) == before)
            read.shown = after;
}

std::optional<int64_t> QorLengthsShown::Untouched(const std::string& key, double mm) const
{
    // Both sides are narrowed to float, so a length that went through a double field still
    // matches. A changed value and an unknown key both give nullopt, and Store then converts the
    // millimetres it was given.
    for (const auto& [k, read] : m_read)
        if (k == key)
            return float(read.shown) == float(mm) ? std::optional<int64_t>(read.stored) : std::nullopt;
    return std::nullopt;
}
