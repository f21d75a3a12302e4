#pragma once
// The drawing target that paints hoop graphics into the current drawing context of
// the thread. One object serves one drawing pass: it saves the context's state when
// made and restores it when it goes, undoing every transform of the pass.
#include "Hoops/Graphics.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <memory>
#include <optional>

namespace QorSoftware::Drawing::OSX {

class GraphicsDirect : public IGraphics {
public:
    GraphicsDirect();
    ~GraphicsDirect() override;
    GraphicsDirect(const GraphicsDirect&) = delete;
    GraphicsDirect& operator=(const GraphicsDirect&) = delete;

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

private:
    void BeginAt(const CommonTypes::PointF& point);
    void FillPath();
    void DrawPath();

    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> m_context;
    QorPlatform::Graphics::BezierPath m_path;
    std::optional<SpecialBrush> m_specialBrush;
    bool m_newFigure = true;
    bool m_penVisible = false;
    bool m_brushVisible = false;
    bool m_penWidthSet = false;
    bool m_brushColourSet = false;
    float m_penWidth = 1.0f;
    std::uint32_t m_penColour = 0;
    std::uint32_t m_brushColour = 0;
};

// Over the thread's current drawing context; without one it draws nothing.
std::unique_ptr<IGraphics> MakeOSXGraphics1();

// The graphic rectangle fitted into the target (turned first when asked) and centred
// on it; without a target only the turn.
QorPlatform::Graphics::AffineMatrix FitTransform(const Hoops::FRect& graphic, const Hoops::FRect* target, bool rotate);

// Fills with the overlap checkerboard: cells of one device pixel, white and a faint
// dark grey, whatever the zoom.
void FillPathWithOverlapBrush(QorPlatform::Graphics::GraphicsContext& context,
                              const QorPlatform::Graphics::BezierPath& path);

} // namespace QorSoftware::Drawing::OSX
