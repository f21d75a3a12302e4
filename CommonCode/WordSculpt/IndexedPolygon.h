#pragma once
// A closed polygon prepared for the many tests of word placement: its segments filed
// by the rows they cover, so that a candidate word or centre meets only the few
// segments near it instead of the whole outline. The answers are those of
// Maths::CheckPointInPolygon and Maths::CheckPolygonIntersectsPolygon (this polygon
// first), which stay the reference.
#include "Fundamentals/CommonTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSoftware::Lettering::WordSculptDetail {

using CommonTypes::PointI;
using CommonTypes::RectI;

class CIndexedPolygon {
public:
    explicit CIndexedPolygon(std::vector<PointI> points);

    const std::vector<PointI>& Points() const { return m_points; }
    // Of the points as given; the inverted empty rectangle without points.
    const RectI& Bounds() const { return m_bounds; }
    bool Contains(PointI point) const;
    // Whether an edge of q crosses or touches an edge of this polygon.
    bool Crosses(const std::vector<PointI>& q) const;

private:
    // Segment k runs from point k to the next one, the last back to the first.
    class SegmentBands {
    public:
        void Build(const std::vector<PointI>& points);
        // The segments of the bands that rows top to bottom fall in (a segment may come
        // more than once when the rows span several bands); false when f stops the walk.
        template <class F>
        bool ForEachNear(int32_t top, int32_t bottom, F f) const;

    private:
        std::size_t BandOf(int64_t y) const;
        int64_t m_top = 0;
        int64_t m_rows = 0;
        std::vector<std::vector<uint32_t>> m_bands;
    };

    std::vector<PointI> m_points;
    RectI m_bounds{};
    // The crossing test works on the polygon without repeated points, turned one way.
    std::vector<PointI> m_normal;
    SegmentBands m_pointBands;
    SegmentBands m_normalBands;
};

} // namespace QorSoftware::Lettering::WordSculptDetail
