/*
 * Converts values between a model and the controls that show them: zoom percentages, integer
 * tests, text colours and fill angles. RegisterQorValueTransformers makes the classes known to the
 * platform. The zoom, colour and angle conversions share a convention: nil stays nil, and a value
 * that isn't a number gives the name of its class.
 */
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include "SkeinhubUI1/Core/MeasurementEditHelper.h"

#include "Maths/Rounding.h"
#include "Platform/AppKit/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using QorPlatform::Foundation::ClassBuilder;
using QorPlatform::Foundation::RegisterClass;
using QorPlatform::Foundation::Value;

// Has to run before a transformer is looked up in the class registry. The measurement transformers
// are added by a function of their own.
void RegisterQorValueTransformers()
{
    RegisterClass<QORZoomPercentageTransformer>();
    RegisterClass<QORZoomPercentageTransformer25to400>();
    RegisterClass<QORZoomStringPercentageTransformer>();
    RegisterClass<QORTransformerIsX>();
    RegisterClass<QORTransformerIsNotX>();
    RegisterClass<QORTransformerIs0>();
    RegisterClass<QORTransformerIs1>();
    RegisterClass<QORTransformerIs2>();
    RegisterClass<QORTransformerIs3>();
    RegisterClass<QORTransformerIs4>();
    RegisterClass<QORTransformerIsNot0>();
    RegisterClass<QORTransformerIsNot1>();
    RegisterClass<QORTransformerIsNot2>();
    RegisterClass<QORTransformerIsNot3>();
    RegisterClass<QORTransformerIsNot4>();
    RegisterClass<QorTextEnabledColorForBool>();
    RegisterClass<QorFillAngleTransformer>();
    RegisterMeasurementTransformers();
}

// Zoom percentages

void QORZoomPercentageTransformer::Describe(ClassBuilder<QORZoomPercentageTransformer>& c)
{
    // Publishes both conversions under names, for callers that hold a Value instead of a float.
    c.Method("sliderToPercentage:", [](QORZoomPercentageTransformer& t, const Value& v) {
         return t.SliderToPercentage(float(v.AsDouble()));
     }).Method("percentageToSlider:", [](QORZoomPercentageTransformer& t, const Value& v) {
        return t.PercentageToSlider(float(v.AsDouble()));
    });
}

QORZoomPercentageTransformer::QORZoomPercentageTransformer(int minimumPercent, int maximumPercent)
{
    // Each scale pairs with the slider point of the same index. The two middle ones are fixed by
    // kNearHundred, so a caller chooses only the ends of the range.
    const float scale[4] = {float(minimumPercent), kNearHundred[0], kNearHundred[1], float(maximumPercent)};
    QorSoftware::Maths::CZoomAdjuster fitted;
    fitted.Calculate(kSliderPoints, scale);
    _za = fitted;
}

float QORZoomPercentageTransformer::SliderToPercentage(float slider) const
{
    const float scale = _za.SliderToScale(slider);
    // A scale that isn't a number falls back to the lowest percentage before it can reach the
    // rounding.
    if (std::isnan(scale))
        return _za.scaleMin;
    // Only this direction rounds to whole percentages. Converting the result back therefore gives
    // the slider position of the rounded percentage, which may differ slightly from the original
    // one.
    return float(QorSoftware::Maths::RoundHalfAwayFromZeroSingle(scale));
}

float QORZoomPercentageTransformer::PercentageToSlider(float percent) const { return _za.ScaleToSlider(percent); }

// The model holds the percentage and the control its slider position; ReverseTransform goes the
// other way.
Value QORZoomPercentageTransformer::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    return Value(PercentageToSlider(float(v.AsDouble())));
}

Value QORZoomPercentageTransformer::ReverseTransform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    return Value(SliderToPercentage(float(v.AsDouble())));
}

Value QORZoomStringPercentageTransformer::Transform(const Value& v) const
{
    // Nil gives an empty text here too, not nil. Otherwise halves round away from zero, so 99.5
    // shows as "100%".
    if (!v.IsNumber())
        return Value("");
    // Saturating: infinite and huge numbers give the nearest 32-bit limit.
    return Value(std::to_string(QorSoftware::Maths::RoundHalfAwayFromZero(v.AsDouble())) + "%");
}

// Integer tests

QORTransformNotImplemented::QORTransformNotImplemented()
    : std::logic_error("You should not use QORTransformerIsX or QORTransformerIsNotX directly")
{
}

Value QORTransformerIsX::Transform(const Value& v) const
{
    // The platform's intValue: the integer value, limited to 32 bits.
    const int64_t n = v.AsInteger();
    // One comparison serves both families of tests. With X() at 2, a value of 2 gives true, or
    // false when Negated() is set.
    const bool equal = n == int64_t(X());
    return Value(equal != Negated());
}

// Text colour

Value QorTextEnabledColorForBool::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    // The palette is looked up at each conversion, so a colour follows the theme in force at that
    // moment; one already handed out doesn't change.
    const auto& palette = QorPlatform::AppKit::Theme::CurrentPalette();
    const auto& c = v.AsBool() ? palette.text : palette.disabledText;
    return Value(QorPlatform::Foundation::Colour{c.red, c.green, c.blue, c.alpha});
}

// Fill angles

void QorFillAngleTransformer::GetAngleParameters(int out[4])
{
    out[0] = 0;
    out[1] = 1;
    out[2] = 1;
    out[3] = 2;
}

QorFillAngleTransformer::QorFillAngleTransformer()
    : QorFillAngleTransformer([] {
          // Static because the lambda returns a pointer to the array, which the delegated
          // constructor reads after the lambda has ended.
          static int parameters[4];
          GetAngleParameters(parameters);
          return parameters;
      }())
{
}

// The reverse mapping is made from the same pairs with source and target exchanged, so it undoes
// the forward one.
QorFillAngleTransformer::QorFillAngleTransformer(const int p[4])
    : m_forward(AngleMapping::Make(p[0], p[1], p[2], p[3])), m_reverse(AngleMapping::Make(p[1], p[0], p[3], p[2]))
{
}

// Finds the direction and the number of quarter turns that take quarter a to b and c to d. The
// forward parameters 0, 1, 1, 2 give sign 1 and 5 quarter turns; the reverse ones 1, 0, 2, 1 give
// sign 1 and 7.
QorFillAngleTransformer::AngleMapping QorFillAngleTransformer::AngleMapping::Make(int a, int b, int c, int d)
{
    AngleMapping m;
    // A step of 3 quarters forward is one quarter back. If just one of the two pairs steps back,
    // the mapping mirrors the direction.
    const bool firstBack = (c - a + 4) % 4 == 3, secondBack = (d - b + 4) % 4 == 3;
    m.sign = firstBack == secondBack ? 1 : -1;
    // Counting from 4 instead of 0 leaves the turn unchanged but keeps the sums from going
    // negative, where the remainder would be negative too.
    for (int q = 4; q <= 7; ++q) {
        if ((m.sign * a + q) % 4 == b && (m.sign * c + q) % 4 == d) {
            m.quarterTurns = q;
            break;
        }
    }
    return m;
}

int QorFillAngleTransformer::AngleMapping::Apply(int angle) const
{
    // Forward, 30 gives (30 + 450) % 360 = 120, and the reverse gives (120 + 630) % 360 = 30. Up
    // to one full turn either way the result lies in 0 to 359; far below that it can be negative,
    // as -720 gives -270. The sum is made in 64 bits so that extreme angles don't overflow.
    return int((int64_t(sign) * angle + 90 * int64_t(quarterTurns)) % 360);
}

Value QorFillAngleTransformer::Map(const AngleMapping& m, const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    const int64_t n = v.AsInteger();
    // Limited before narrowing, so a huge angle is held at the nearest 32-bit limit and doesn't
    // wrap.
    const int angle = int(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return Value(m.Apply(angle));
}

Value QorFillAngleTransformer::Transform(const Value& v) const { return Map(m_forward, v); }

Value QorFillAngleTransformer::ReverseTransform(const Value& v) const { return Map(m_reverse, v); }
