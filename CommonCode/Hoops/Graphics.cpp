/*
 * Records drawing calls as closures and runs them later against another drawing target. Each
 * override of CachedGraphics appends one closure with its own copy of the arguments to m_calls,
 * and Replay, reached through Draw, runs them in that order. Separately, TransformHoop computes
 * the stretch along one axis.
 */
#include "Hoops/Graphics.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Drawing {

using CommonTypes::PointF;
using CommonTypes::RectF;

void CachedGraphics::SetTransform(Hoops::FRect graphic, const Hoops::FRect* target, bool rotate)
{
    // The caller's rectangle may be gone by the time of the replay, so its value is captured and
    // the address of that copy is passed on. A null target is recorded as null, since it means
    // something different to the receiver.
    if (target != nullptr) {
        const Hoops::FRect copy = *target;
        m_calls.push_back([graphic, copy, rotate](IGraphics& g) { g.SetTransform(graphic, &copy, rotate); });
    } else {
        m_calls.push_back([graphic, rotate](IGraphics& g) { g.SetTransform(graphic, nullptr, rotate); });
    }
}

void CachedGraphics::PushTransform() { m_calls.push_back([](IGraphics& g) { g.PushTransform(); }); }
void CachedGraphics::PopTransform() { m_calls.push_back([](IGraphics& g) { g.PopTransform(); }); }
void CachedGraphics::RenderPath() { m_calls.push_back([](IGraphics& g) { g.RenderPath(); }); }
void CachedGraphics::StartFigure(float x, float y) { m_calls.push_back([x, y](IGraphics& g) { g.StartFigure(x, y); }); }

void CachedGraphics::AddLines(const PointF* points, int count)
{
    // A negative count becomes 0, and the call is still recorded, with no points.
    std::vector<PointF> copy(points, points + std::max(count, 0));
    m_calls.push_back([copy = std::move(copy)](IGraphics& g) { g.AddLines(copy.data(), int(copy.size())); });
}

void CachedGraphics::AddBeziers(const PointF* points, int count)
{
    std::vector<PointF> copy(points, points + std::max(count, 0));
    m_calls.push_back([copy = std::move(copy)](IGraphics& g) { g.AddBeziers(copy.data(), int(copy.size())); });
}

void CachedGraphics::AddRectangle(const RectF& rect) { m_calls.push_back([rect](IGraphics& g) { g.AddRectangle(rect); }); }
void CachedGraphics::AddEllipse(const RectF& rect) { m_calls.push_back([rect](IGraphics& g) { g.AddEllipse(rect); }); }
// Reset is recorded like the other calls; it does not clear the recording.
void CachedGraphics::Reset() { m_calls.push_back([](IGraphics& g) { g.Reset(); }); }
void CachedGraphics::SetFillMode(FillMode mode) { m_calls.push_back([mode](IGraphics& g) { g.SetFillMode(mode); }); }
void CachedGraphics::CloseFigure() { m_calls.push_back([](IGraphics& g) { g.CloseFigure(); }); }
void CachedGraphics::SetPenVisibility(bool v) { m_calls.push_back([v](IGraphics& g) { g.SetPenVisibility(v); }); }
void CachedGraphics::SetPenColor(std::uint32_t c) { m_calls.push_back([c](IGraphics& g) { g.SetPenColor(c); }); }
void CachedGraphics::SetPenWidth(float w) { m_calls.push_back([w](IGraphics& g) { g.SetPenWidth(w); }); }
void CachedGraphics::SetBrushVisibility(bool v) { m_calls.push_back([v](IGraphics& g) { g.SetBrushVisibility(v); }); }
void CachedGraphics::SetBrushColor(std::uint32_t c) { m_calls.push_back([c](IGraphics& g) { g.SetBrushColor(c); }); }
void CachedGraphics::SetSpecialBrush(SpecialBrush b) { m_calls.push_back([b](IGraphics& g) { g.SetSpecialBrush(b); }); }

// Leaves the recording as it was, so it can be replayed repeatedly. The target must not be this
// same object, because its calls would then append to m_calls during the loop.
void CachedGraphics::Replay(IGraphics& target) const
{
    for (const auto& call : m_calls)
        call(target);
}

std::unique_ptr<IGraphics> MakeIGraphicsCacher() { return std::make_unique<CachedGraphics>(); }

void Draw(const IGraphics& recording, IGraphics& target)
{
    if (const auto* cached = dynamic_cast<const CachedGraphics*>(&recording))
        cached->Replay(target);
}

namespace Private {

// With a nominal size of 0 the half is 0 too, so T returns its input unchanged.
TransformHoop::TransformHoop(float nominalSize, float newSize)
    : m_half(nominalSize * 0.5f), m_ratio(nominalSize != 0 ? newSize / nominalSize : 1.0f)
{
}

// Works on the absolute value and puts the sign back, so both sides of the origin behave alike.
// With nominal 100 and new size 120, 30 becomes 36, 70 becomes 50 * 1.2 + 20 = 80, and -70 becomes
// -80.
float TransformHoop::T(float v) const
{
    const float a = std::fabs(v);
    const float m = std::min(a, m_half);
    const float r = m * m_ratio + (a - m);
    return v < 0 ? -r : r;
}

} // namespace Private

} // namespace QorSoftware::Drawing
