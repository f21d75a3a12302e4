#pragma once
// Length fields: a number formatter that reads typed lengths with or without a unit and
// checks them against the field's limits, the transformers between the model's
// millimetres and the field's unit, and one call that wires a field (and a stepper) to
// a model value with a live tool tip, undone later through an unbinder.
#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

using QorSoftware::EmbroideryEditing::MmFormatterType;
using QorSoftware::EmbroideryEditing::QorGetMeasurementStringError;
using QorSoftware::EmbroideryEditing::QorMakeFormatter;
using QorSoftware::EmbroideryEditing::QorMakeHiFormatter;
using QorSoftware::EmbroideryEditing::QorMeasurementGetTooltipString;
using QorSoftware::EmbroideryEditing::QorMeasurementGetValueString;

// The transformer classes of length fields, known by name (RegisterQorValueTransformers
// calls it; the wiring call makes sure of it).
void RegisterMeasurementTransformers();

// Reads a typed length in millimetres, a bare number as millimetres; false (the output
// untouched) when the text is not a finite number.
bool QorGetMeasurementValueFromString(const std::string& text, bool flag, float* outMm);

// Values in the field's unit (inches for inch types); the limits are the formatter's
// minimum and maximum in that unit, an unset one reading as 0.
class NSNumberFormatterWithInchConversion : public QorPlatform::AppKit::NumberFormatter {
    QOR_OBJECT(NSNumberFormatterWithInchConversion, QorPlatform::AppKit::NumberFormatter)
public:
    // Values within this many millimetres of a limit are taken as the limit.
    static constexpr float kLimitTolerance = 0.05f;

    int32_t Type() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    // Given for an empty text that the limits would refuse, in millimetres.
    const std::optional<float>& DefaultValueForNullMm() const { return m_defaultForNull; }
    void SetDefaultValueForNullMm(std::optional<float> mm) { m_defaultForNull = mm; }
    // Strict reading, for fields whose model handles nil: a blank text gives the default
    // above when there is one, else nil (the bound model's SetNilValueForKey decides),
    // instead of reading as 0; a text without a digit, or with the other decimal
    // separator ("4,5" where the point is '.'), is refused instead of read in part.
    bool StrictText() const { return m_strictText; }
    void SetStrictText(bool on) { m_strictText = on; }
    // The locale's decimal separator when it is one character, else '.'.
    wchar_t GetDecimalPoint() const;

    bool GetObjectValue(const std::string& text, QorPlatform::Foundation::Value& value, std::string& error) const override;
    // Any keystroke: units, fractions and signs are all read when the edit ends.
    bool IsPartialStringValid(const std::string& /*partial*/, std::string& error) const override
    {
        error.clear();
        return true;
    }

private:
    int32_t m_type = 0;
    std::optional<float> m_defaultForNull;
    bool m_strictText = false;
};

// Model millimetres shown as millimetres; back, rounded to the class's step.
class QorMmToMmTransformer : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QorMmToMmTransformer, QorPlatform::Foundation::ValueTransformer)
public:
    // (scale, step): the reverse is step × round(v × scale).
    virtual std::pair<float, float> ReverseMultipliers() const { return {1.0f, 1.0f}; }
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override;
};

class QorMmToMmTransform_Hi : public QorMmToMmTransformer {
    QOR_OBJECT(QorMmToMmTransform_Hi, QorMmToMmTransformer)
public:
    std::pair<float, float> ReverseMultipliers() const override { return {10.0f, 0.1f}; }
};

// Model millimetres shown as inches; back, millimetres rounded to a tenth.
class MmToInchTransformer_Hi : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(MmToInchTransformer_Hi, QorPlatform::Foundation::ValueTransformer)
public:
    virtual float ReverseRoundNum() const { return 254.0f; }
    virtual float ReverseRoundDenom() const { return 10.0f; }
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override;
};

// Back to whole millimetres.
class MmToInchTransformer_Lo : public MmToInchTransformer_Hi {
    QOR_OBJECT(MmToInchTransformer_Lo, MmToInchTransformer_Hi)
public:
    float ReverseRoundNum() const override { return 25.4f; }
    float ReverseRoundDenom() const override { return 1.0f; }
};

// A text formatter that refuses edits longer than maxLength UTF-16 units.
class QorMaxLengthFormatter : public QorPlatform::AppKit::Formatter {
    QOR_OBJECT(QorMaxLengthFormatter, QorPlatform::AppKit::Formatter)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorMaxLengthFormatter>& c);
    int32_t MaxLength() const { return m_maxLength; }
    void SetMaxLength(int32_t n) { m_maxLength = n; }

    std::string StringForObjectValue(const QorPlatform::Foundation::Value& v) const override { return v.AsString(); }
    bool IsPartialStringValid(const std::string& partial, std::string& error) const override;

private:
    int32_t m_maxLength = 0;
};

// The live tool tip of a wired field: observes the value and both limits and announces
// its key "tooltip" again on each change.
class QorMeasurementEditTooltip : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorMeasurementEditTooltip, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorMeasurementEditTooltip>& c);
    QorMeasurementEditTooltip() = default;
    static std::shared_ptr<QorMeasurementEditTooltip>
    Make(std::shared_ptr<Object> source, std::string keyPath, std::shared_ptr<Object> limits, std::string minKeyPath,
         std::string maxKeyPath, int32_t type);
    std::string Tooltip() const;

private:
    std::shared_ptr<Object> m_source, m_limits;
    std::string m_keyPath, m_minKeyPath, m_maxKeyPath;
    int32_t m_type = 0;
    std::vector<QorPlatform::Foundation::ObservationToken> m_observations;
};

// What a wiring call bound, by control, so that it can be undone.
class QorMeasurementEditUnbinder : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorMeasurementEditUnbinder, QorPlatform::Foundation::Object)
public:
    // The control's recorded names (found by identity) and its position, or null.
    std::vector<std::string>* ObjectForKey(const std::shared_ptr<Object>& control, size_t* index = nullptr);
    // Appends the name (repeats kept); a new control goes at the end.
    void AddBindWithBoundObject(const std::shared_ptr<Object>& control, const std::string& bindName);
    // Unbinds the control's recorded names in order and forgets the control.
    void UnbindAllForBoundObject(const std::shared_ptr<Object>& control);
    void UnbindAll();
    size_t Count() const { return m_impl.size(); }

private:
    std::vector<std::pair<std::shared_ptr<Object>, std::vector<std::string>>> m_impl;
};

// Wires a length field (and a stepper, which may be null) to a model value in
// millimetres and its limits; answers the formatter installed on the field. The type
// is one of the four base values 0 to 3.
class QorMeasurementEditHelper {
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using FieldPtr = std::shared_ptr<QorPlatform::AppKit::TextField>;
    using StepperPtr = std::shared_ptr<QorPlatform::AppKit::Stepper>;
    using FormatterPtr = std::shared_ptr<NSNumberFormatterWithInchConversion>;
    using UnbinderPtr = std::shared_ptr<QorMeasurementEditUnbinder>;

    // The value from bindTo, the limits from bindTo2.
    static FormatterPtr SetFormatterByType(int32_t type, const ObjectPtr& bindTo, const ObjectPtr& bindTo2,
                                           const FieldPtr& textField, const StepperPtr& stepper,
                                           const std::string& valueBindKeyPath, const std::string& minBindKeyPath,
                                           const std::string& maxBindKeyPath, const UnbinderPtr& unbinder,
                                           bool continuouslyUpdatesValue);
    // The value and the limits from bindTo.
    static FormatterPtr SetFormatterByType(int32_t type, const ObjectPtr& bindTo, const FieldPtr& textField,
                                           const StepperPtr& stepper, const std::string& valueBindKeyPath,
                                           const std::string& minBindKeyPath, const std::string& maxBindKeyPath,
                                           const UnbinderPtr& unbinder, bool continuouslyUpdatesValue = false);
    // Fixed limits in millimetres.
    static FormatterPtr SetFormatterByType(int32_t type, const ObjectPtr& bindTo, const FieldPtr& textField,
                                           const StepperPtr& stepper, const std::string& valueBindKeyPath,
                                           float minValue, float maxValue, const UnbinderPtr& unbinder,
                                           bool continuouslyUpdatesValue = false);

    // The field pattern, transformer name and stepper increment of a base type.
    static const std::string& FormatPattern(int32_t type);
    static const char* TransformerName(int32_t type);
    static double StepperIncrement(int32_t type);
};

// Lengths between objects (whole 0.1 mm) and fields (float millimetres).
namespace QorSoftware::MeasurementTenths {
// Lengths are shown within this many millimetres either side of zero.
inline constexpr float kMaxShownLengthMm = 100000.0f;
// Tenths are rounded as the field shows them: within this of a half counts as the half.
inline constexpr double kRoundingTolerance = 1e-6;

// Millimetres to whole tenths, halves away from zero (4.05 typed gives 41, although the
// float holds 4.0499999); NaN gives 0.
int64_t TenthsFromMmWide(double mm);
template <class T> T TenthsFromMm(double mm)
{
    const int64_t v = TenthsFromMmWide(mm);
    const int64_t lo = int64_t(std::numeric_limits<T>::min()), hi = int64_t(std::numeric_limits<T>::max());
    return T(v < lo ? lo : v > hi ? hi : v);
}
// Tenths to millimetres, clamped to the shown range.
float MmFromTenths(int64_t tenths);
} // namespace QorSoftware::MeasurementTenths

// The lengths a view or sheet read from its object, by key: a length whose shown value
// the user did not change goes back exactly as it was read, so a value the field could
// not show (negative, huge, beyond its limits) survives an edit of other fields.
class QorLengthsShown {
public:
    float Show(const std::string& key, int64_t storedTenths);
    // The shown value moved (clamped into a field's limits) without the user.
    void Reshown(const std::string& key, float before, float after);
    template <class T> T Store(const std::string& key, double mm) const
    {
        if (const auto stored = Untouched(key, mm))
            return T(*stored);
        return QorSoftware::MeasurementTenths::TenthsFromMm<T>(mm);
    }
    // The tenths read for the key while the shown value is still the one read.
    std::optional<int64_t> Untouched(const std::string& key, double mm) const;

private:
    struct Read {
        int64_t stored = 0;
        double shown = 0;
    };
    std::vector<std::pair<std::string, Read>> m_read;
};
