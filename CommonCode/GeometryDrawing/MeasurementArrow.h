#pragma once
// The measuring arrow of the measure tools and the text of a measured length.
#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <string>

namespace QorSoftware::EmbroideryEditing {

// A double-headed arrow between two points with a light outer and a dark inner line,
// and optionally a box with a text beside the end point. Sizes are in screen units,
// divided by the scale (screen units per unit of the context).
class QORMeasurementArrow {
public:
    struct Shadow {
        double offsetX = 2, offsetY = -2, blurRadius = 4;
        QorPlatform::Graphics::Color colour{1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0};
    };

    void DrawArrow(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::PointD from,
                   QorPlatform::Graphics::PointD to, float scale) const;
    // The arrow, then the text's box at the end point.
    void DrawArrow(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::PointD from,
                   QorPlatform::Graphics::PointD to, float scale, const std::wstring& tooltip) const;
    // The box always lies right of and below the point (y up); the quadrant does not move it.
    void DrawTooltipInQuadrant(QorPlatform::Graphics::GraphicsContext& context, int quadrant,
                               QorPlatform::Graphics::PointD at, const std::wstring& text, float scale) const;
    // The same box without drawing when `actuallyDraw` is false: where the text goes,
    // measured in the context, before any padding round it.
    QorPlatform::Graphics::RectF TooltipBoxInQuadrant(QorPlatform::Graphics::GraphicsContext& context, int quadrant,
                                                      QorPlatform::Graphics::PointD at, const std::wstring& text,
                                                      float scale, bool actuallyDraw) const;

    // Where the second point lies from the first: 0 right and not below, 1 left or above
    // the vertical, 2 left and below, 3 right and below.
    static int OppositeQuadrant(QorPlatform::Graphics::PointD first, QorPlatform::Graphics::PointD second);
    // The box's shadow, the same at every scale.
    static Shadow TipShadowForDrawScale(float scale);
    // The platform's tool-tip colour; this look has none of its own, so the pale yellow.
    static QorPlatform::Graphics::Color ToolTipColor() { return kTooltip; }

    static constexpr QorPlatform::Graphics::Color kGrey{192.0 / 255.0, 192.0 / 255.0, 192.0 / 255.0, 0.7};
    static constexpr QorPlatform::Graphics::Color kDark{25.0 / 255.0, 25.0 / 255.0, 25.0 / 255.0, 0.8};
    // Hue 0.2, saturation 0.2, brightness 1.
    static constexpr QorPlatform::Graphics::Color kTooltip{0.96, 1.0, 0.8, 1.0};
};

} // namespace QorSoftware::EmbroideryEditing
