#pragma once
// The measuring arrow of the measure tools and the text of a measured length.
#include "EmbroideryEditing/Window/MeasurementFormat.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <string>

namespace QorSoftware::EmbroideryEditing {

// A double-headed arrow between two points with a light outer and a dark inner line,
// and optionally a box with a text beside the end point. Sizes are in screen units,
// divided by the scale (screen units per unit of the context).
class QORMeasurementArrow {
public:
    void DrawArrow(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::PointD from,
                   QorPlatform::Graphics::PointD to, float scale) const;
    void DrawArrow(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::PointD from,
                   QorPlatform::Graphics::PointD to, float scale, const std::wstring& tooltip) const;

    static constexpr QorPlatform::Graphics::Color kGrey{192.0 / 255.0, 192.0 / 255.0, 192.0 / 255.0, 0.7};
    static constexpr QorPlatform::Graphics::Color kDark{25.0 / 255.0, 25.0 / 255.0, 25.0 / 255.0, 0.8};
    static constexpr QorPlatform::Graphics::Color kTooltip{0.96, 1.0, 0.8, 1.0};

private:
    void DrawTooltip(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::PointD at,
                     const std::wstring& text, float scale) const;
};

} // namespace QorSoftware::EmbroideryEditing
