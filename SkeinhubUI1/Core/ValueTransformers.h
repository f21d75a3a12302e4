#pragma once
// Value transformers that layouts name in their bindings, and the zoom slider mapping
// the editors also call directly. Each class is found by its own name once
// RegisterQorValueTransformers has run.
#include "Maths/ZoomAdjuster.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <stdexcept>

// Makes every transformer class of the library known by name; call once at start-up.
void RegisterQorValueTransformers();

// Slider positions and zoom percentages, logarithmic with a flat stretch at 100 %.
class QORZoomPercentageTransformer : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QORZoomPercentageTransformer, QorPlatform::Foundation::ValueTransformer)
public:
    static constexpr float kSliderPoints[4] = {1000, 1900, 2100, 3000};
    // 100 − 2⁻¹³ and 100 + 2⁻¹³, exact in single precision.
    static constexpr float kNearHundred[2] = {99.9998779296875f, 100.0001220703125f};

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORZoomPercentageTransformer>& c);
    QORZoomPercentageTransformer() : QORZoomPercentageTransformer(8, 3200) {}
    QORZoomPercentageTransformer(int minimumPercent, int maximumPercent);

    // A percentage number to a slider position number; nil gives nil; anything else
    // the name of its class.
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override;

    // A whole percentage; a position that is not a number gives the smallest one.
    float SliderToPercentage(float slider) const;
    float PercentageToSlider(float percent) const;
    // As the class methods do: a new instance of the class, so with its own range.
    template <class T> static float SliderToPercentageOf(float slider) { return T().SliderToPercentage(slider); }
    template <class T> static float PercentageToSliderOf(float percent) { return T().PercentageToSlider(percent); }

    const QorSoftware::Maths::CZoomAdjuster& ZoomAdjuster() const { return _za; }

private:
    QorSoftware::Maths::CZoomAdjuster _za;
};

class QORZoomPercentageTransformer25to400 : public QORZoomPercentageTransformer {
    QOR_OBJECT(QORZoomPercentageTransformer25to400, QORZoomPercentageTransformer)
public:
    QORZoomPercentageTransformer25to400() : QORZoomPercentageTransformer(25, 400) {}
};

// A number as a whole percentage text ("13%"); anything else the empty text. Numbers
// beyond the 32-bit range give its nearest limit.
class QORZoomStringPercentageTransformer : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QORZoomStringPercentageTransformer, QorPlatform::Foundation::ValueTransformer)
public:
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    // The platform's default reverse: the forward transformation.
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override
    {
        return Transform(v);
    }
};

// Raised by the X of the two base classes below, which are not for direct use.
class QORTransformNotImplemented : public std::logic_error {
public:
    QORTransformNotImplemented();
    static constexpr const char* kName = "QORTransformNotImplemented";
};

// Whether a number's integer value is X (YES or NO); nil reads as 0.
class QORTransformerIsX : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QORTransformerIsX, QorPlatform::Foundation::ValueTransformer)
public:
    virtual int X() const { throw QORTransformNotImplemented(); }
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;

protected:
    virtual bool Negated() const { return false; }
};

class QORTransformerIsNotX : public QORTransformerIsX {
    QOR_OBJECT(QORTransformerIsNotX, QORTransformerIsX)
protected:
    bool Negated() const override { return true; }
};

#define QOR_TRANSFORMER_IS(n)                                                                                      \
    class QORTransformerIs##n : public QORTransformerIsX {                                                         \
        QOR_OBJECT(QORTransformerIs##n, QORTransformerIsX)                                                         \
    public:                                                                                                        \
        int X() const override { return n; }                                                                       \
    };                                                                                                             \
    class QORTransformerIsNot##n : public QORTransformerIsNotX {                                                   \
        QOR_OBJECT(QORTransformerIsNot##n, QORTransformerIsNotX)                                                   \
    public:                                                                                                        \
        int X() const override { return n; }                                                                       \
    };
QOR_TRANSFORMER_IS(0)
QOR_TRANSFORMER_IS(1)
QOR_TRANSFORMER_IS(2)
QOR_TRANSFORMER_IS(3)
QOR_TRANSFORMER_IS(4)
#undef QOR_TRANSFORMER_IS

// YES gives the control text colour, NO the disabled one; nil gives nil; anything
// else the name of its class.
class QorTextEnabledColorForBool : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QorTextEnabledColorForBool, QorPlatform::Foundation::ValueTransformer)
public:
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
};

// Between a stored fill angle and the angle shown, where the two count from different
// directions or turn the other way. Directions are quarter turns 0 to 3.
class QorFillAngleTransformer : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QorFillAngleTransformer, QorPlatform::Foundation::ValueTransformer)
public:
    // (stored, shown) for one reference direction, then for the one a quarter turn away.
    static void GetAngleParameters(int out[4]);
    QorFillAngleTransformer();

    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override;

    // (sign × angle + 90 × quarterTurns) mod 360, the remainder signed as the angle.
    struct AngleMapping {
        int sign = 1;
        int quarterTurns = 4;
        static AngleMapping Make(int a, int b, int c, int d);
        int Apply(int angle) const;
    };
    const AngleMapping& Forward() const { return m_forward; }
    const AngleMapping& Reverse() const { return m_reverse; }

protected:
    // Subclasses with other conventions pass their own parameters.
    explicit QorFillAngleTransformer(const int parameters[4]);

private:
    QorPlatform::Foundation::Value Map(const AngleMapping& m, const QorPlatform::Foundation::Value& v) const;
    AngleMapping m_forward, m_reverse;
};
