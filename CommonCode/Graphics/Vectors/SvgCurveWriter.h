#pragma once
// SVG documents of drawings made of straight and cubic Bézier segments, kept as curves
// (M, L, C, Z); the frame, style and numbers are those of the shape writer.
#include "Graphics/Vectors/SvgWriter.h"

#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

// Points of one segment and whether it is a cubic Bézier (start, two handles, end);
// a line uses its points 0 and 1.
using PathSegment = std::pair<std::vector<PointF>, bool>;
using PathSubPath = std::vector<PathSegment>;

struct PathNodeData {
    std::vector<PathSubPath> subPaths;
    optional<VectorRenderParameters> renderParameters;
};

// p0, p3 and the values of the cubic at its interior extremes.
std::vector<float> collectOneDimensionSignificantPoints(float p0, float p1, float p2, float p3);

// Without a view rectangle the box of all segments grows by 1 mm on every side; with
// no segment at all that box is centred on the origin. False when the stream took
// less than the whole document.
bool WriteCurveDataToSVG(const std::vector<PathNodeData>& paths, IArchiverStream& stream,
                         const VectorWriteUnits& units, const VectorRenderParameters& parameters,
                         const optional<RectF>& view);

} // namespace QorSoftware::Graphics
