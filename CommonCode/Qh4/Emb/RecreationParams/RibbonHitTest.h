#pragma once
// A ribbon is drawn and picked as the band its attachment stitches cover: triangles
// over that band, and which ribbon (and which of its curve points) lies under a point.
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbRibbonParam;

using Triangle = std::array<CommonTypes::PointF, 3>;

struct RibbonHit {
    bool hit = false;
    uint64_t ribbonIndex = 0;
    int32_t pointIndex = -1;
};

// Turns consecutive stitch positions into triangles covering a band of half-width h:
// two per segment and fans that close the joints on both sides.
class BandStepper {
public:
    BandStepper(float halfWidth, std::function<void(const Triangle&)> sink)
        : m_h(halfWidth), m_sink(std::move(sink))
    {
    }
    void Add(CommonTypes::PointI c);

private:
    void Fan(CommonTypes::PointF from, CommonTypes::PointF to, CommonTypes::PointI centre);

    float m_h;
    std::function<void(const Triangle&)> m_sink;
    bool m_hasPrevious = false;
    CommonTypes::PointI m_previous;
    bool m_hasSegment = false;
    CommonTypes::PointF m_startLeft, m_endLeft, m_endRight, m_startRight;
};

std::vector<Triangle> EnumRibbonsHitTriangles(const CEmbRibbonParam& params, const Maths::AffineTransform& t);

// The stitch positions of every ribbon moved by t, which the hit test walks. They are
// the costly part, so a caller that tests one record under one transform many times may
// keep them.
using RibbonHitPositions = std::vector<std::vector<CommonTypes::PointI>>;
RibbonHitPositions RibbonsHitPositions(const CEmbRibbonParam& params, const Maths::AffineTransform& t);

// `pt` is in transformed coordinates; 2 / scale and 10 / scale are the least band
// half-width and the point pick distance.
RibbonHit RibbonsLineHitTest(CommonTypes::PointI pt, const CEmbRibbonParam& params, const Maths::AffineTransform& t,
                             float scale);
// The same with the positions of params under t made beforehand.
RibbonHit RibbonsLineHitTest(CommonTypes::PointI pt, const CEmbRibbonParam& params, const Maths::AffineTransform& t,
                             float scale, const RibbonHitPositions& positions);

} // namespace QorSoftware::Qh4::RecreationParams
