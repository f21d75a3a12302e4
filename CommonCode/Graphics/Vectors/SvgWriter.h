#pragma once
// SVG 1.1 documents of vector shapes: one path per shape in one group, outlines filled
// with the even-odd rule, design units converted to the chosen output unit. Numbers
// are written without regard to the process locale.
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/Vectors/VectorShape.h"

#include <string>
#include <vector>

namespace QorSoftware::Graphics {

struct VectorWriteUnits {
    enum Unit : uint32_t { Inches = 0, Millimetres = 1, Points = 2, Pixels = 3 };
    uint32_t unit = Millimetres; // any other code counts as millimetres
    optional<float> dpi;         // pixels only; 72 when absent
};

// Output units per design unit, and the suffix of width and height.
float VectorUnitScale(const VectorWriteUnits& units);
const char* VectorUnitSuffix(const VectorWriteUnits& units);

// v x scale rounded to 3 decimals (half away from zero, float), printed as "%g", or
// as "%.3f" when "%g" needs an exponent.
std::string FloatFormat3dp(float v, float scale);
// Fixed notation with six decimals, as the float's to_string.
std::string FloatToFixed6(float v);

std::string ToSvgStyleString(const VectorRenderParameters& parameters, float scale);

// The whole document is assembled and handed to the stream in one write; false when
// the stream did not take all of it. Without any point and without a view rectangle
// the document is an empty one at the origin with zero size.
bool WriteSVG(const std::vector<VectorShape>& shapes, IArchiverStream& stream, const VectorWriteUnits& units,
              const VectorRenderParameters& parameters, const optional<RectF>& view);
bool WriteSVG(const VectorShape& shape, IArchiverStream& stream, const VectorWriteUnits& units,
              const VectorRenderParameters& parameters, const optional<RectF>& view);

namespace SvgDocument {
// Declaration, svg start tag with the rectangle (output units) and "<g>".
std::string Begin(const RectF& rect, const char* suffix);
// ` style="...fill-rule:evenodd; "` as used on every path element.
std::string StyleAttribute(const VectorRenderParameters& parameters, float scale);
std::string PathElement(const std::string& pathData, const std::string& styleAttribute);
std::string End();
// Writes all of text; false when the stream took less.
bool WriteAll(IArchiverStream& stream, const std::string& text);
} // namespace SvgDocument

} // namespace QorSoftware::Graphics
