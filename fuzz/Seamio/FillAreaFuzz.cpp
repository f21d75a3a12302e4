// Fill-area lines from fuzzed rectangles and segment lengths, margins wider
// than the rectangle and lengths past the int range included, and spirograph
// figures from fuzzed sizes; both read through the shape interface.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFillArea.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeSpiro.h"

namespace {

unsigned int fuzzLength(QorFuzz::Reader& in)
{
    const std::uint8_t kind = in.byte();
    return kind % 8 == 0 ? in.word() : (in.word() & 0xFFFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorFuzz::Reader in{data, size};
    SDE_AREA_FILL_SETTINGS area;
    area.width = fuzzLength(in);
    area.height = fuzzLength(in);
    area.segmentLength = fuzzLength(in);
    {
        SDE_EmbroideryShapeFillArea shape(area);
        std::list<ifcSDEmbroideryShape::LinePoint_T> line;
        shape.GetLine(line);
        unsigned int length = 0;
        shape.GetLineLength(length);
        ifcSDEmbroideryShape::ControlPoint_T p;
        shape.GetControlPointAt(static_cast<int>(in.byte()) - 2, p);
    }
    SDE_SPIRO_SETTINGS spiro;
    spiro.statorRadius = fuzzLength(in);
    spiro.rotorRadius = fuzzLength(in);
    spiro.rotorPenDistance = fuzzLength(in);
    // turns beyond a few are refused or slow: most inputs stay small
    spiro.rotations = in.byte() % 16 == 0 ? in.word() : in.byte() % 4;
    SDE_EmbroideryShapeSpiro shape(spiro);
    std::list<ifcSDEmbroideryShape::ControlPoint_T> ends;
    shape.GetControlPoints(ends);
    unsigned int length = 0;
    shape.GetLineLength(length);
    return 0;
}
