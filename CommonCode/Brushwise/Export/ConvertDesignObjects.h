#pragma once
// A paint-and-draw drawing turned into the digitizer's stitch objects: every path an
// area (pattern fill from its first curve, holes from the others, an outline whose
// stitch follows the line width) with colour changes to the nearest threads, or the
// whole drawing handed to the express embroidery conversion.
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"
#include "CanFileManager/PointTypes.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Data {
class IThreadLookup;
}

namespace QorSoftware::Brushwise {

struct ConvertDesignObjectParams {
    std::uint32_t expressOption = 0xFFFFFFFF; // handed to the express conversion unchanged
    float scaleX = 1.0f; // drawing units to design units
    float scaleY = 1.0f;
};

// Null when the drawing has no path or the scale factors are 0 or not finite.
std::unique_ptr<ShapeListObjects::CShapeList> MakeDesignObjectsFromDrawing(const CNode& node,
                                                                          const ConvertDesignObjectParams& params);
// Null when the scaled drawing is thinner than 0.01 either way, lies beyond the design
// coordinate range, or no express conversion is installed.
std::unique_ptr<ShapeListObjects::CShapeList>
MakeExpressEmbroideryObjectsFromDrawing(const CNode& node, const ConvertDesignObjectParams& params);

namespace DrawingConversion {

// Largest design coordinate a converted point may have (the integer arithmetic of the
// node types stays within 64 bits).
inline constexpr float kDrawingCoordinateLimit = static_cast<float>(1 << 29);
// Line widths (design units) above this, like those of 0 or less, count as no line.
inline constexpr float kMaxConvertedLineWidth = 10000.0f;

using CurveData = std::pair<std::vector<CommonTypes::PointI>, std::vector<ShapeListObjects::ECurvePointType>>;

// The path nodes of the tree, each before its children.
std::vector<const CPathBase*> GrabPaths(const CNode& node);
// Sections of four points as handle-in, node, handle-out triples (3n + 3 points);
// sections of another size are left out.
CurveData GetQorBezierDataOfCurveSection(const CurveSections& sections);
// The nearest thread of the range to the byte-reversed colour (red in bits 8-15), or
// the nearest of the old chart when there is no lookup or no thread of the range.
ColourData FindMatchingColour(std::uint32_t reversedArgb, const std::string& rangeName, Data::IThreadLookup* lookup);

} // namespace DrawingConversion

} // namespace QorSoftware::Brushwise
