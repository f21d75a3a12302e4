#pragma once
// The vector drawing target of hoop graphics, a recorder that replays its calls onto
// any target, and the one-axis stretch that fits a graphic to an entered hoop size.
// Colours are 0xAARRGGBB; the quarter turn maps (x, y) to (y, -x).
#include "Databases/HoopCatalogue.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Drawing {

enum class FillMode : std::uint32_t { EvenOdd = 0, NonZero = 1 };

class IGraphics {
public:
    enum class SpecialBrush : std::uint32_t { Overlap = 1 };

    virtual ~IGraphics() = default;
    // From now on coordinates are graphic coordinates: with a target the graphic is
    // scaled uniformly to fit it (turned first when asked) and centred on it.
    virtual void SetTransform(Hoops::FRect graphic, const Hoops::FRect* target, bool rotate) = 0;
    virtual void PushTransform() = 0;
    virtual void PopTransform() = 0;
    // Fills with a visible brush, then strokes with a visible pen; keeps the path.
    virtual void RenderPath() = 0;
    virtual void StartFigure(float x, float y) = 0;
    virtual void AddLines(const CommonTypes::PointF* points, int count) = 0;
    // The first point, then groups of control, control and end point.
    virtual void AddBeziers(const CommonTypes::PointF* points, int count) = 0;
    virtual void AddRectangle(const CommonTypes::RectF& rect) = 0;
    virtual void AddEllipse(const CommonTypes::RectF& rect) = 0;
    virtual void Reset() = 0;
    virtual void SetFillMode(FillMode mode) = 0;
    virtual void CloseFigure() = 0;
    virtual void SetPenVisibility(bool visible) = 0;
    virtual void SetPenColor(std::uint32_t argb) = 0;
    virtual void SetPenWidth(float width) = 0;
    virtual void SetBrushVisibility(bool visible) = 0;
    virtual void SetBrushColor(std::uint32_t argb) = 0;
    virtual void SetSpecialBrush(SpecialBrush brush) = 0;
};

// Records every call with copies of its arguments and draws nothing itself.
class CachedGraphics : public IGraphics {
public:
    void SetTransform(Hoops::FRect graphic, const Hoops::FRect* target, bool rotate) override;
    void PushTransform() override;
    void PopTransform() override;
    void RenderPath() override;
    void StartFigure(float x, float y) override;
    void AddLines(const CommonTypes::PointF* points, int count) override;
    void AddBeziers(const CommonTypes::PointF* points, int count) override;
    void AddRectangle(const CommonTypes::RectF& rect) override;
    void AddEllipse(const CommonTypes::RectF& rect) override;
    void Reset() override;
    void SetFillMode(FillMode mode) override;
    void CloseFigure() override;
    void SetPenVisibility(bool visible) override;
    void SetPenColor(std::uint32_t argb) override;
    void SetPenWidth(float width) override;
    void SetBrushVisibility(bool visible) override;
    void SetBrushColor(std::uint32_t argb) override;
    void SetSpecialBrush(SpecialBrush brush) override;

    // Repeats the recorded calls on the target, first recorded first.
    void Replay(IGraphics& target) const;

private:
    std::vector<std::function<void(IGraphics&)>> m_calls;
};

std::unique_ptr<IGraphics> MakeIGraphicsCacher();
// The recording must come from MakeIGraphicsCacher; anything else replays nothing.
void Draw(const IGraphics& recording, IGraphics& target);

namespace Private {

// Within half the nominal size of the origin coordinates are stretched by the ratio;
// beyond it the excess is added on unscaled.
class TransformHoop {
public:
    // A nominal size of 0 stretches nothing.
    TransformHoop(float nominalSize, float newSize);
    virtual ~TransformHoop() = default;
    virtual float T(float v) const;

private:
    float m_half;
    float m_ratio;
};

} // namespace Private

} // namespace QorSoftware::Drawing
