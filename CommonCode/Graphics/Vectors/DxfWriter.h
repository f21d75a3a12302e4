#pragma once
// ASCII DXF drawings of vector shapes: header extents, one layer, one POLYLINE per
// outline with y turned upwards. Numbers are written without regard to the locale.
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/Vectors/SvgWriter.h"
#include "Graphics/Vectors/VectorShape.h"

#include <string>
#include <vector>

namespace QorSoftware::Graphics {

// Each group is the code line and the value line, handed over in one write; false
// when the stream took less.
bool WriteStringGroup(IArchiverStream& stream, int code, const std::string& text);
bool WriteFloatGroup(IArchiverStream& stream, int code, float value);

// False when the stream refused a write or the final flush. Without any point the
// extents are those of the origin.
bool WriteDXF(const std::vector<VectorShape>& shapes, IArchiverStream& stream, const VectorWriteUnits& units);

} // namespace QorSoftware::Graphics
