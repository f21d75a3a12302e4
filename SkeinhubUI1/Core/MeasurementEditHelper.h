#pragma once
// Length fields: a number formatter that reads typed lengths with or without a unit and
// checks them against the field's limits, the transformers between the model's
// millimetres and the field's unit, and one call that wires a field (and a stepper) to
// a model value with a live tool tip, undone later through an unbinder.
#include "EmbroideryEditing/Window/MeasurementFormat.h"
#include "Platform/AppKit/Formatter.h"
#include "Platform/Foundation/ValueTransformer.h"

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
